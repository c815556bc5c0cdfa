#pragma once

#include "gdi/DeviceContext.h"
#include "gdi/Types.h"

namespace vcl {

// The active look: themed controls when the executable's manifest asks for them, the classic
// flat-bevel look otherwise. It also gives the system colours, which differ between the two.
class StyleServices {
public:
    static bool Enabled() { return enabled_; }
    static void SetEnabled(bool enabled) { enabled_ = enabled; }

    // A system colour by index (the low byte of a system TColor).
    static gdi::COLORREF SystemColor(int index);

    // What a push button shows of its state; `Behind` is the colour around it.
    struct ButtonState {
        bool Pressed = false;
        bool Hot = false;
        bool Focused = false;
        gdi::COLORREF Behind = 0;
    };
    // A push button's face and frame over all of `rect`, in the active look.
    static void PaintButtonFrame(gdi::DeviceContext& dc, const gdi::RECT& rect,
                                 const ButtonState& state);
    // Where its caption goes: the classic look moves a pressed button's caption down and right.
    static gdi::RECT ButtonContentRect(const gdi::RECT& rect, const ButtonState& state);
    // The dotted frame of the focused control, every other pixel along the inside of `rect`.
    static void PaintFocusRect(gdi::DeviceContext& dc, const gdi::RECT& rect);
    // A message box's background: the themed look puts the message on the window colour over a
    // strip of the face colour from `stripTop` down, which holds the buttons.
    static void PaintMessageBackground(gdi::DeviceContext& dc, const gdi::RECT& client,
                                       int stripTop);
    // The colour behind a message box's icon and text.
    static gdi::COLORREF MessageAreaColor();

private:
    static inline bool enabled_ = false;
};

} // namespace vcl
