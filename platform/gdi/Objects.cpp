/*
 * Builds the stock font, pen and brush descriptions afresh on each call; the font's unset fields
 * keep LogFont's defaults.
 */
#include "gdi/Objects.h"

namespace gdi {

LogFont StockFont() {
    LogFont font;
    font.Height = 16;
    font.Weight = FW_BOLD;
    font.FaceName = "System";
    return font;
}

LogPen StockPen() {
    return {PS_SOLID, RGB(0, 0, 0)};
}

LogBrush StockBrush() {
    return {BS_SOLID, RGB(255, 255, 255)};
}

} // namespace gdi
