#pragma once

#include "vcl/Unicode.h"
#include "vcl/controls/TCustomControl.h"

namespace vcl {

// A plain panel: the button-face colour, a raised outer bevel one pixel wide and a centred
// caption. Its background is erased before Paint: with the panel colour, or with the parent's
// background while visual styles are on.
class TCustomPanel : public TCustomControl {
public:
    explicit TCustomPanel(TComponent* owner);

    static const ClassInfo& StaticClass();
    const ClassInfo& ClassType() const override { return StaticClass(); }

    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& caption);
    bool ParentBackground() const { return parentBackground_; }
    void SetParentBackground(bool parentBackground) { parentBackground_ = parentBackground; }

protected:
    void EraseBackground(gdi::HDC dc) override;
    void Paint() override;

private:
    UnicodeString caption_;
    static constexpr int BevelWidth = 1;
    bool parentBackground_ = true;
};

} // namespace vcl
