#include "vcl/forms/TScreen.h"

namespace vcl {

TScreen& Screen() {
    static TScreen screen;
    return screen;
}

} // namespace vcl
