/*
 * Builds a message box whose layout is computed once, in the constructor. The controls get their
 * text and parent first; Arrange then measures the text and derives the place of the icon, label
 * and button, and the size of the form, from it. It also records where the button strip begins,
 * which EraseBackground needs on each later paint.
 */
#include "vcl/forms/TMessageForm.h"

#include "base/MulDiv.h"
#include "vcl/controls/TButton.h"
#include "vcl/controls/TImage.h"
#include "vcl/controls/TLabel.h"
#include "vcl/forms/TApplication.h"
#include "vcl/forms/TScreen.h"
#include "vcl/graphics/StyleServices.h"

#include <algorithm>

namespace vcl {
namespace {

// Measures of the box at 96 pixels per inch.
constexpr int Margin = 12;
constexpr int IconSize = 32;
constexpr int TextWidthLimit = 400;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 23;
constexpr int StripPadding = 10;
constexpr int MinimumClientWidth = 180;

} // namespace

TMessageForm::TMessageForm(const std::string& caption, const std::string& message, TMsgDlgType type)
    : TForm(nullptr), message_(Utf8ToUtf16(message)), type_(type), icon_(new TImage(this)),
      text_(new TLabel(this)), ok_(new TButton(this)) {
    SetBorderStyle(bsDialog);
    SetCaption(Utf8ToUtf16(caption));
    SetColor(TColor(StyleServices::MessageAreaColor()));
    icon_->SetParent(this);
    text_->SetParent(this);
    text_->SetWordWrap(true);
    text_->SetCaption(message_);
    ok_->SetParent(this);
    ok_->SetCaption(u"OK");
    ok_->SetModalResult(mrOk);
    ok_->SetCancel(true);
    // Runs after the caption, word wrap and colour are set, because it measures the label's text
    // and copies the form's colour to the icon and label.
    Arrange();
    SetActiveControl(ok_);
}

AccessibleDescription TMessageForm::Describe() const {
    AccessibleDescription description = TForm::Describe();
    description.Role = AccessibleRole::Alert;
    return description;
}

int TMessageForm::Scaled(int pixelsAt96) const {
    return base::MulDiv(pixelsAt96, Screen().PixelsPerInch(), 96);
}

void TMessageForm::Arrange() {
    const int margin = Scaled(Margin);
    const int iconSize = Scaled(IconSize);
    // Application must exist by now, so a message form cannot be built before it.
    const gdi::SIZE screen = Application->WindowSystem().ScreenSize();
    int widthLimit = Scaled(TextWidthLimit);
    // Four margins are set aside: left, between icon and text, right, and one to spare. At 96
    // pixels per inch a screen 400 wide gives 400 - 32 - 48 = 320, so the box is at most 56 + 320
    // + 12 = 388 wide. A width of 0 leaves the limit as it is.
    if (screen.cx > 0)
        widthLimit = std::clamp(screen.cx - iconSize - 4 * margin, 1, widthLimit);
    gdi::SIZE text = text_->TextExtent(widthLimit);

    icon_->SetBounds(margin, margin, iconSize, iconSize);
    icon_->SetColor(Color());
    icon_->Picture().Surface() = gdi::Surface(iconSize, iconSize, ColorToRGB(Color()));
    PaintMessageIcon(icon_->Picture().Surface(), type_);

    // A single line sits level with the middle of the icon; longer text starts at its top.
    const int textLeft = 2 * margin + iconSize;
    const int textTop = margin + std::max(0, (iconSize - text.cy) / 2);
    const int buttonWidth = Scaled(ButtonWidth);
    const int buttonHeight = Scaled(ButtonHeight);
    const int padding = Scaled(StripPadding);
    // The box fits the screen: text that would push OK below its bottom is cut short there.
    if (screen.cy > 0)
        text.cy = std::min(text.cy,
                           std::max(1, screen.cy - textTop - margin - 2 * padding - buttonHeight));
    text_->SetBounds(textLeft, textTop, text.cx, text.cy);
    text_->SetColor(Color());
    text_->Font()->SetColor(clWindowText);

    const int width = std::max(
        {textLeft + text.cx + margin, buttonWidth + 2 * margin, Scaled(MinimumClientWidth)});
    // The strip starts one margin below the icon or the text, whichever reaches lower. For a 15
    // pixel line at 96 pixels per inch, textTop is 20 and this gives max(44, 35) + 12 = 56; the
    // form is then 56 + 20 + 23 = 99 high.
    stripTop_ = std::max(margin + iconSize, textTop + text.cy) + margin;
    ok_->SetBounds((width - buttonWidth) / 2, stripTop_ + padding, buttonWidth, buttonHeight);
    SetBounds(Left(), Top(), width, stripTop_ + 2 * padding + buttonHeight);
}

void TMessageForm::EraseBackground(gdi::HDC dc) {
    StyleServices::PaintMessageBackground(*dc, ClientRect(), stripTop_);
}

} // namespace vcl
