/*
 * Translates SDL reports by sending each kind to its own helper, which builds one event or returns
 * nothing. Translate lends buttons_ to the helpers: motion replaces the whole state, a button
 * report changes one flag, and a key report only reads it. Reports must therefore be translated in
 * the order they arrive. WindowIdOf reads the window id separately and touches no state.
 */
#include "wsi/sdl/SdlEventTranslator.h"

#include <SDL.h>

namespace wsi {

namespace {

Event MakeEvent(Event::Kind type) {
    Event event;
    event.Type = type;
    return event;
}

// The KMOD masks cover the left and right key of each pair; modifiers such as Caps Lock are left
// out.
std::uint16_t ModifierFlags(std::uint16_t modifiers) {
    std::uint16_t flags = 0;
    if (modifiers & KMOD_SHIFT) {
        flags |= ShiftKey;
    }
    if (modifiers & KMOD_ALT) {
        flags |= AltKey;
    }
    if (modifiers & KMOD_CTRL) {
        flags |= CtrlKey;
    }
    return flags;
}

std::uint16_t ButtonFlags(std::uint32_t mask) {
    std::uint16_t flags = 0;
    if (mask & SDL_BUTTON_LMASK) {
        flags |= LeftButtonDown;
    }
    if (mask & SDL_BUTTON_RMASK) {
        flags |= RightButtonDown;
    }
    if (mask & SDL_BUTTON_MMASK) {
        flags |= MiddleButtonDown;
    }
    return flags;
}

// Extra buttons, such as the side buttons, give nothing, so their reports are dropped before they
// touch the button state.
std::optional<MouseButton> ButtonOf(std::uint8_t button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
        return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

// Both Enter keys become Return. A key without a name here is still reported, as Other.
Key KeyOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_ESCAPE:
        return Key::Escape;
    default:
        return Key::Other;
    }
}

// SDL's mouse reports carry no modifiers, so the keyboard state is read at the time of
// translation.
std::uint16_t MouseShift(std::uint16_t buttons) {
    return ModifierFlags(std::uint16_t(SDL_GetModState())) | buttons;
}

Event TranslateMotion(const SDL_MouseMotionEvent& motion, std::uint16_t& buttons) {
    // The report's mask is complete, so it replaces the stored state and corrects it if a press or
    // release went unseen.
    buttons = ButtonFlags(motion.state);
    Event move = MakeEvent(Event::Kind::MouseMove);
    move.X = motion.x;
    move.Y = motion.y;
    move.Shift = MouseShift(buttons);
    return move;
}

std::optional<Event> TranslateButton(const SDL_MouseButtonEvent& button, std::uint16_t& buttons) {
    const std::optional<MouseButton> which = ButtonOf(button.button);
    if (!which) {
        return std::nullopt;
    }
    const bool down = button.type == SDL_MOUSEBUTTONDOWN;
    // SDL_BUTTON turns a button number into its mask bit: the right button, 3, becomes 1 << 2 = 4,
    // which is SDL_BUTTON_RMASK.
    const std::uint16_t flag = ButtonFlags(SDL_BUTTON(button.button));
    // Updated before Shift is built, so a press includes its own button and a release does not.
    // Releasing the right button while the left is held leaves just LeftButtonDown.
    buttons = down ? std::uint16_t(buttons | flag) : std::uint16_t(buttons & ~flag);
    Event press = MakeEvent(down ? Event::Kind::MouseDown : Event::Kind::MouseUp);
    press.X = button.x;
    press.Y = button.y;
    press.Button = *which;
    press.Shift = MouseShift(buttons);
    return press;
}

Event TranslateKey(const SDL_KeyboardEvent& key, std::uint16_t buttons) {
    Event press = MakeEvent(key.type == SDL_KEYDOWN ? Event::Kind::KeyDown : Event::Kind::KeyUp);
    press.KeyCode = KeyOf(key.keysym.sym);
    // Key reports bring their own modifiers, so these match the moment of the key press, unlike
    // those in MouseShift.
    press.Shift = ModifierFlags(key.keysym.mod) | buttons;
    return press;
}

std::optional<Event> TranslateWindow(const SDL_WindowEvent& window) {
    switch (window.event) {
    case SDL_WINDOWEVENT_LEAVE:
        return MakeEvent(Event::Kind::MouseLeave);
    case SDL_WINDOWEVENT_EXPOSED:
        return MakeEvent(Event::Kind::Exposed);
    // SDL sends this for size changes made by the program as well as by the user; data1 and data2
    // are the new width and height.
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        Event resized = MakeEvent(Event::Kind::Resized);
        resized.Width = window.data1;
        resized.Height = window.data2;
        return resized;
    }
    case SDL_WINDOWEVENT_CLOSE:
        return MakeEvent(Event::Kind::CloseRequested);
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<Event> SdlEventTranslator::Translate(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        return TranslateMotion(event.motion, buttons_);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return TranslateButton(event.button, buttons_);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return TranslateKey(event.key, buttons_);
    case SDL_WINDOWEVENT:
        return TranslateWindow(event.window);
    // A quit names no window, so WindowIdOf gives 0 for it, an id SDL gives to no window.
    case SDL_QUIT:
        return MakeEvent(Event::Kind::CloseRequested);
    default:
        return std::nullopt;
    }
}

std::uint32_t SdlEventTranslator::WindowIdOf(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return event.button.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return event.key.windowID;
    case SDL_WINDOWEVENT:
        return event.window.windowID;
    default:
        return 0;
    }
}

} // namespace wsi
