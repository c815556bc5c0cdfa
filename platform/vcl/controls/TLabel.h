#pragma once

#include "vcl/Unicode.h"
#include "vcl/controls/TWinControl.h"

namespace vcl {

// Static text on its own colour, wrapped at spaces to the label's width when WordWrap is set.
// An ampersand is an ordinary character.
class TLabel : public TWinControl {
public:
    explicit TLabel(TComponent* owner);

    static const ClassInfo& StaticClass();
    const ClassInfo& ClassType() const override { return StaticClass(); }

    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& caption);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wordWrap);

    // The size the text takes in the label's font when it may be `maxWidth` wide.
    gdi::SIZE TextExtent(int maxWidth) const;

    // A label named by its caption, whose text is the caption with each character's box as
    // it is drawn.
    AccessibleDescription Describe() const override;
    std::optional<AccessibleText> AccessibleContent() const override;

protected:
    void PaintWindow(gdi::HDC dc) override;

private:
    gdi::UINT Format() const;

    UnicodeString caption_;
    bool wordWrap_ = false;
};

} // namespace vcl
