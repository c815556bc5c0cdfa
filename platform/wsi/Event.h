#pragma once

#include <cstdint>

namespace wsi {

class Window;

enum class MouseButton : std::uint8_t { Left, Right, Middle };

enum class Key : std::uint8_t { Other, Space, Return, Tab, Escape };

// Modifier and button state carried with input, as bit flags.
enum ShiftFlag : std::uint16_t {
    ShiftKey = 1 << 0,
    AltKey = 1 << 1,
    CtrlKey = 1 << 2,
    LeftButtonDown = 1 << 3,
    RightButtonDown = 1 << 4,
    MiddleButtonDown = 1 << 5,
};

// The flag that says `button` is held.
constexpr std::uint16_t ButtonFlag(MouseButton button) {
    switch (button) {
    case MouseButton::Left:
        return LeftButtonDown;
    case MouseButton::Right:
        return RightButtonDown;
    case MouseButton::Middle:
        return MiddleButtonDown;
    }
    return 0;
}

// What the keyboard said of a key, in the X protocol's numbers (xkbcommon's on Wayland, which
// are the same): the symbol it stands for with the modifiers held (keysym), its keycode, the
// modifier mask and the server's time in milliseconds. Assistive technology reads keys so.
struct KeyDetail {
    std::uint32_t Symbol = 0;
    std::uint32_t Code = 0;
    std::uint32_t State = 0;
    std::uint32_t Time = 0;
};

// One input or window-state report. Coordinates are client pixels of the target window.
struct Event {
    enum class Kind : std::uint8_t {
        MouseMove,
        MouseDown,
        MouseUp,
        MouseLeave,
        KeyDown,
        KeyUp,
        Exposed,     // the area X, Y, Width x Height must be presented again
        Resized,     // the client area has a new size: Width x Height
        FocusGained, // the window has the keyboard focus: it is the active window now
        FocusLost,   // the window no longer has the keyboard focus
        // The keyboard's mapping changed while the window had the focus: a key held down may
        // come up under another code or meaning, so no key counts as held any more.
        KeymapChanged,
        CloseRequested,
    };

    Kind Type = Kind::MouseMove;
    Window* Target = nullptr;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    MouseButton Button = MouseButton::Left;
    Key KeyCode = Key::Other;
    std::uint16_t Shift = 0;
    KeyDetail Detail{}; // for KeyDown and KeyUp
};

} // namespace wsi
