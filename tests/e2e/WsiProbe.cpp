// A small program on the desktop session's window system for end-to-end tests: one 320 x 200 window
// in a known colour; a click draws a square in another colour there; closing the window ends it
// with 0. Every event it gets is written to stdout, one line each, so tests can follow it.
//   wsi_probe [--background]
// With --background the window system shows the colour (SetBackground), the probe paints only
// the squares and a right click clears the square there back to the colour (ClearToBackground);
// it says "ShowsBackground" or, where the window system cannot, "PaintsBackground".
#include "wsi/DisplayUnavailable.h"
#include "wsi/OpenWindowSystem.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr gdi::COLORREF Background = gdi::RGB(0x20, 0x60, 0xA0);
constexpr gdi::COLORREF Marker = gdi::RGB(0xF0, 0xC0, 0x10);
// Kept even: MarkerAt takes half of it to each side of the click with integer division, so an odd
// size would give a square one pixel smaller.
constexpr int MarkerSize = 10;

// The switch has no default, and the return after it catches a value outside the listed kinds, so
// Log still prints a whole line.
const char* KindName(wsi::Event::Kind kind) {
    using Kind = wsi::Event::Kind;
    switch (kind) {
    case Kind::MouseMove:
        return "MouseMove";
    case Kind::MouseDown:
        return "MouseDown";
    case Kind::MouseUp:
        return "MouseUp";
    case Kind::MouseLeave:
        return "MouseLeave";
    case Kind::KeyDown:
        return "KeyDown";
    case Kind::KeyUp:
        return "KeyUp";
    case Kind::Exposed:
        return "Exposed";
    case Kind::Resized:
        return "Resized";
    case Kind::FocusGained:
        return "FocusGained";
    case Kind::FocusLost:
        return "FocusLost";
    case Kind::KeymapChanged:
        return "KeymapChanged";
    case Kind::CloseRequested:
        return "CloseRequested";
    }
    return "Unknown";
}

const char* ButtonName(wsi::MouseButton button) {
    switch (button) {
    case wsi::MouseButton::Left:
        return "Left";
    case wsi::MouseButton::Right:
        return "Right";
    case wsi::MouseButton::Middle:
        return "Middle";
    }
    return "Unknown";
}

const char* KeyName(wsi::Key key) {
    switch (key) {
    case wsi::Key::Other:
        return "Other";
    case wsi::Key::Space:
        return "Space";
    case wsi::Key::Return:
        return "Return";
    case wsi::Key::Tab:
        return "Tab";
    case wsi::Key::Escape:
        return "Escape";
    }
    return "Unknown";
}

// Writes the same fields for every kind of event, so a reader can parse each line alike. std::endl
// flushes, which lets a test reading through a pipe see the line at once.
void Log(const wsi::Event& event) {
    std::cout << KindName(event.Type) << " x=" << event.X << " y=" << event.Y
              << " width=" << event.Width << " height=" << event.Height
              << " button=" << ButtonName(event.Button) << " key=" << KeyName(event.KeyCode)
              << " shift=" << event.Shift << std::endl;
}

// Clips `rect` to the surface first, so callers may pass squares that hang over an edge. Pixels
// are then asked for one row at a time, so nothing here depends on how far apart rows lie in
// memory.
void Fill(gdi::Surface& surface, const gdi::RECT& rect, gdi::COLORREF colour) {
    const gdi::RECT area = gdi::IntersectRect(rect, surface.Bounds());
    for (int y = area.top; y < area.bottom; ++y) {
        std::fill_n(surface.WriteArea({area.left, y, area.right, y + 1}), area.Width(),
                    gdi::Surface::ToPixel(colour));
    }
}

void Repaint(wsi::Window& window) {
    Fill(window.Pixels(), window.Pixels().Bounds(), Background);
    window.Present(window.Pixels().Bounds());
}

// The right and bottom edges are exclusive: a click at (100, 50) gives {95, 45, 105, 55}, ten
// pixels each way. A click at (2, 3) gives a left of -3 and a top of -2, which Fill clips.
gdi::RECT MarkerAt(int x, int y) {
    return {x - MarkerSize / 2, y - MarkerSize / 2, x + MarkerSize / 2, y + MarkerSize / 2};
}

void DrawMarker(wsi::Window& window, int x, int y) {
    Fill(window.Pixels(), MarkerAt(x, y), Marker);
    window.Present(MarkerAt(x, y));
}

// The right button clears only when the window system shows the background. Without that, a right
// click draws a square as the other buttons do.
void Clicked(wsi::Window& window, const wsi::Event& click, bool showsBackground) {
    if (showsBackground && click.Button == wsi::MouseButton::Right)
        window.ClearToBackground(MarkerAt(click.X, click.Y));
    else
        DrawMarker(window, click.X, click.Y);
}

// All 256 pixels are 0xFF2060A0, the same three colour bytes as Background.
base::IconImage MakeIcon() {
    constexpr int Size = 16;
    return {Size, Size, std::vector<std::uint32_t>(Size * Size, 0xFF000000 | 0x2060A0)};
}

int Run(wsi::WindowSystem& system, bool askForBackground) {
    std::cout << "PixelsPerInch " << system.PixelsPerInch() << std::endl;
    const auto window = system.CreateWindow({"wsi-probe", 320, 200, true, "wsi-probe"});
    window->SetIcon(MakeIcon());
    // SetBackground is called only when asked for, and a refusal falls back to painting the colour
    // here.
    const bool showsBackground = askForBackground && window->SetBackground(Background);
    if (askForBackground)
        std::cout << (showsBackground ? "ShowsBackground" : "PaintsBackground") << std::endl;
    // Done before Show, so the window already holds its colour when it first appears.
    if (!showsBackground)
        Repaint(*window);
    window->Show();
    std::cout << "Shown" << std::endl;
    // An empty result ends the loop and gives 2, apart from 0 for a requested close and 1 for no
    // display.
    while (const auto event = system.WaitEvent(std::nullopt)) {
        Log(*event);
        switch (event->Type) {
        case wsi::Event::Kind::Exposed:
            // The event carries a position and a size while Present takes edges: x=10 with
            // width=20 becomes a right edge of 30. The pixels still hold the squares, so nothing
            // is drawn again.
            window->Present(
                {event->X, event->Y, event->X + event->Width, event->Y + event->Height});
            break;
        case wsi::Event::Kind::Resized:
            // Covers the whole window at its new size, and with it any squares drawn earlier.
            if (!showsBackground)
                Repaint(*window);
            break;
        case wsi::Event::Kind::MouseDown:
            Clicked(*window, *event, showsBackground);
            break;
        case wsi::Event::Kind::CloseRequested:
            return 0;
        default:
            break;
        }
    }
    std::cerr << "wsi_probe: the event wait returned without an event\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const bool askForBackground = argc > 1 && std::string_view(argv[1]) == "--background";
    try {
        // Declared outside Run, so the window, which is local to Run, is destroyed before its
        // window system.
        const auto system = wsi::OpenWindowSystem();
        return Run(*system, askForBackground);
    } catch (const wsi::DisplayUnavailable& e) {
        std::cerr << "wsi_probe: " << e.what() << '\n';
        return 1;
    }
}
