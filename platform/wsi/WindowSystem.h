#pragma once

#include "base/IconImage.h"
#include "gdi/DesktopTextSettings.h"
#include "gdi/Surface.h"
#include "gdi/Types.h"
#include "wsi/Event.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wsi {

// Milliseconds on the backend's clock; only differences mean anything.
using Millis = std::int64_t;

class DescriptorWatch;
class Window;

enum class WindowRole : std::uint8_t {
    Normal,
    // A modal dialog: kept above its owner, placed centred over it (over the screen when it has
    // none) and wholly on the screen.
    Dialog,
};

struct WindowParams {
    std::string Caption; // UTF-8
    int ClientWidth = 0;
    int ClientHeight = 0;
    bool Resizable = true; // a sizeable frame with minimise and maximise
    std::string AppId;     // window class, matching the desktop entry
    WindowRole Role = WindowRole::Normal;
    const Window* Owner = nullptr; // a dialog's owner, or null
};

// A top-level window: created hidden, shown on request. Its pixels live in a surface the size
// of the client area; drawing there shows nothing until the changed part is presented.
class Window {
public:
    virtual ~Window() = default;

    virtual void Show() = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetIcon(const base::IconImage& icon) = 0;
    virtual void SetClientSize(int width, int height) = 0;
    virtual gdi::SIZE ClientSize() const = 0;
    // Where the client area's top-left corner lies on the screen, where the window system can
    // tell (a Wayland compositor tells no client where its windows are).
    virtual std::optional<gdi::POINT> ScreenOrigin() const { return std::nullopt; }

    // The client area's pixels. The surface is replaced when the client size changes.
    virtual gdi::Surface& Pixels() = 0;
    virtual void Present(const gdi::RECT& rect) = 0;

    // Asks the window system to show `colour` itself where the client area has had nothing
    // presented: what a growing window uncovers, what the window system lost and reports exposed,
    // and what ClearToBackground names. Then the program need neither draw nor present plain
    // background. False when the window system shows only what was presented.
    virtual bool SetBackground(gdi::COLORREF colour) {
        (void)colour;
        return false;
    }
    // Shows the background colour over `area`, whatever was presented there; for a window whose
    // SetBackground succeeded.
    virtual void ClearToBackground(const gdi::RECT& area) { (void)area; }
};

// The window system: windows, input, a clock and the screen's resolution.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    virtual std::unique_ptr<Window> CreateWindow(const WindowParams& params) = 0;

    // The next input or window-state report. Sleeps until one arrives, until a watch was served
    // or, when a deadline is given, until the clock reaches it; in the last two cases returns
    // nothing. Never polls.
    virtual std::optional<Event> WaitEvent(std::optional<Millis> deadline) = 0;
    // The next report if one is already waiting; never sleeps.
    virtual std::optional<Event> PollEvent() = 0;
    virtual Millis Now() const = 0;

    // Watches `watch` in every wait from now on, until it is removed; false when this window
    // system cannot watch descriptors of the program's (then nothing was added). A watch must be
    // removed before it is destroyed.
    virtual bool AddWatch(DescriptorWatch& watch) {
        (void)watch;
        return false;
    }
    virtual void RemoveWatch(DescriptorWatch& watch) { (void)watch; }

    virtual int PixelsPerInch() const = 0;
    // What the desktop asks of text rendering; nothing by default.
    virtual gdi::DesktopTextSettings TextSettings() const { return {}; }
    // The size of the screen (the primary display) in pixels.
    virtual gdi::SIZE ScreenSize() const = 0;
};

} // namespace wsi
