#pragma once

#include "vcl/Unicode.h"
#include "vcl/controls/TCustomControl.h"

namespace vcl {

enum TBevelCut { bvNone, bvLowered, bvRaised };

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
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut bevel);
    int BevelWidth() const { return bevelWidth_; }
    bool ParentBackground() const { return parentBackground_; }
    void SetParentBackground(bool parentBackground) { parentBackground_ = parentBackground; }

protected:
    void EraseBackground(gdi::DeviceContext& dc) override;
    void Paint() override;

private:
    UnicodeString caption_;
    TBevelCut bevelOuter_ = bvRaised;
    int bevelWidth_ = 1;
    bool parentBackground_ = true;
};

} // namespace vcl
