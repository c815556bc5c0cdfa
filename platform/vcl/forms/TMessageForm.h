#pragma once

#include "vcl/forms/TForm.h"
#include "vcl/graphics/MessageIcon.h"

#include <string>

namespace vcl {

class TButton;
class TImage;
class TLabel;

// The platform's message box: a fixed dialog with the icon of its type, the message wrapped to
// a readable width beside it and an OK button below, which has the focus. Enter or Space on OK,
// Escape, a click on OK and the window's close button all end it. Everything is sized for the
// screen's resolution and kept within the screen.
class TMessageForm : public TForm {
public:
    // `caption` and `message` in UTF-8.
    TMessageForm(const std::string& caption, const std::string& message, TMsgDlgType type);

    const UnicodeString& Message() const { return message_; }
    TMsgDlgType DialogType() const { return type_; }

    // An alert named by its caption. The message is its label's text, which a screen reader
    // reads with the alert; as its description too it would be read twice.
    AccessibleDescription Describe() const override;

protected:
    // The style's message background, with a strip for the button.
    void EraseBackground(gdi::HDC dc) override;
    bool PlainBackground() const override { return false; }

private:
    void Arrange();
    int Scaled(int pixelsAt96) const;

    UnicodeString message_;
    TMsgDlgType type_;
    TImage* icon_;
    TLabel* text_;
    TButton* ok_;
    int stripTop_ = 0;
};

} // namespace vcl
