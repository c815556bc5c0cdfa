#pragma once

#include "app/Unit1.h"
#include "gdi/Types.h"
#include "wsi/headless/HeadlessWindowSystem.h"

// Where a person clicks to press the main form's Button1: the centre of its bounds, wherever
// the layout and the screen's resolution put it.
inline gdi::POINT Button1Centre() {
    const gdi::RECT bounds = Form1->Button1->BoundsRect();
    return {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
}

// That click on the headless screen; the program takes it at its next look at the queue.
inline void ClickButton1(wsi::HeadlessWindowSystem& screen) {
    const gdi::POINT centre = Button1Centre();
    screen.Click(centre.x, centre.y);
}
