#pragma once

// The X11 backend (wsi/x11): what it implements and what it leaves out.
//
// Implements:
//  - windows on the screen's default visual, TrueColor of depth 15, 16, 24, 30 or 32;
//  - presents through MIT-SHM segments (memfd, on a local connection) on a second connection
//    the loop never waits on (x11::PresentConnection), once a window's drawing has moved there;
//    until then, and where that connection cannot be had, through a segment on the main
//    connection once the server has shown it read the last put, else inside PutImage;
//  - keys through the core keyboard mapping (xcb-keysyms): Space, Return, Tab, Escape, Shift,
//    Ctrl and Alt told apart, the keysym of every key for assistive technology, and the
//    server's key repeat as it sends it, a release and a press for each repeat;
//  - buttons 1 to 3, motion and leaving, focus in and out;
//  - the window manager's protocols: WM_DELETE_WINDOW, _NET_WM_PING, _NET_WM_USER_TIME, the
//    caption (_NET_WM_NAME), the icon (_NET_WM_ICON), size hints, dialogs transient for their
//    owner, placed over it and modal;
//  - the window's background pixel, which the server shows where nothing was presented;
//  - the desktop's resolution and text settings from its X resources (Xft.*), the monitors
//    from RandR, followed as they change, and freedesktop startup notification.
// Leaves out:
//  - XKB: no compose sequences, dead keys or input methods (XIM), only the core mapping's
//    symbols;
//  - the wheel and buttons 4 and up, XInput 2 (touch, smooth scrolling);
//  - cursors: a window shows the one its parent, the root window, has;
//  - selections, the clipboard, drag and drop;
//  - XSETTINGS: the resolution and text settings come from the X resources alone;
//  - any visual but the default one, so no transparency.

#include "wsi/EventWait.h"
#include "wsi/TerminationSignals.h"
#include "wsi/WindowSystem.h"
#include "wsi/x11/Atoms.h"
#include "wsi/x11/DesktopResources.h"
#include "wsi/x11/DialogPlacement.h"
#include "wsi/x11/Keyboard.h"
#include "wsi/x11/PresentConnection.h"
#include "wsi/x11/Presenter.h"
#include "wsi/x11/ReportHandler.h"
#include "wsi/x11/WindowProperties.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <xcb/randr.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace wsi {

class X11Window;
struct DrawingRoute;

// The window system on an X server, over one XCB connection: windows on the screen's default
// visual (TrueColor of depth 15, 16, 24, 30 or 32), input, the desktop's resolution and text
// settings from its X resources, and the screen's size from RandR, followed as it changes. The
// first normal window ends the launch DESKTOP_STARTUP_ID names (freedesktop startup notification)
// once it is shown.
//
// Waiting is the backends' one wait (EventWait) on the connection; a termination signal
// (SIGTERM, SIGINT, SIGHUP) becomes a close request for the first window. A lost
// connection ends the process with a message and status 1. Windows must be destroyed before
// their window system.
//
// Drawing goes on a second connection, the present connection, opened once the first frame is
// out (off its path): the server orders requests within a connection only, so a window's
// drawing moves there once a report on the main connection proves the window's last drawing
// there carried out, and goes back to the main connection, painted again, if the present
// connection breaks.
class X11WindowSystem final : public WindowSystem {
public:
    // Opens the display `displayName`, or DISPLAY's when it is empty. Throws DisplayUnavailable,
    // with a message for stderr, when it cannot be opened or its visual is not one of the above.
    explicit X11WindowSystem(const std::string& displayName = {});
    ~X11WindowSystem() override;
    X11WindowSystem(const X11WindowSystem&) = delete;
    X11WindowSystem& operator=(const X11WindowSystem&) = delete;

    std::unique_ptr<Window> CreateWindow(const WindowParams& params) override;
    std::optional<Event> WaitEvent(std::optional<Millis> deadline) override;
    std::optional<Event> PollEvent() override;
    Millis Now() const override { return clock_.Now(); }
    int PixelsPerInch() const override;
    gdi::DesktopTextSettings TextSettings() const override { return resources_.Text; }
    gdi::SIZE ScreenSize() const override;
    // The root window's size: all monitors.
    gdi::SIZE RootSize() const { return {layout_.Root.Width(), layout_.Root.Height()}; }
    bool AddWatch(DescriptorWatch& watch) override;
    void RemoveWatch(DescriptorWatch& watch) override { wait_.Watches().Remove(watch); }

    // Whether presents on the main connection may go through shared memory: the server takes
    // memfd segments (MIT-SHM 1.2, on a local connection) and has not refused one. Even then
    // such a present goes through PutImage while the segment waits to be proven read
    // (x11::ShmPresenter); the present connection has segments of its own.
    bool SharedMemoryAvailable() const;

    // Whether `window`'s drawing goes through the present connection, and the puts there whose
    // completion has not been read yet (nothing while there is no present connection).
    bool DrawsThroughPresentConnection(const Window& window) const;
    std::optional<int> PresentPutsInFlight() const {
        return present_ ? std::optional<int>(present_->PutsInFlight()) : std::nullopt;
    }

    // For the windows.
    xcb_connection_t* Connection() const { return connection_.get(); }
    // Creates the window, setting where its drawing goes.
    xcb_window_t CreateNativeWindow(const WindowParams& params, DrawingRoute& route);
    x11::WindowProperties PropertiesOf(xcb_window_t window) const {
        return {connection_.get(), atoms_, window};
    }
    std::size_t MaximumRequestBytes() const;
    // `colour` as a pixel value of the windows' visual.
    std::uint32_t ServerPixel(gdi::COLORREF colour) const {
        return format_.Pixels.Convert(gdi::Surface::ToPixel(colour));
    }
    // What draws on `window`, each on the connection its drawing goes on.
    void Present(X11Window& window, const gdi::RECT& area);
    void SetBackground(X11Window& window, std::uint32_t pixel);
    void Clear(X11Window& window, const gdi::RECT& area);
    // Sends what is buffered; a main connection that has gone ends the process.
    void Flush();
    void Register(X11Window& window);
    void Forget(X11Window& window);
    // The window is mapped: the launch it came up for, if any, has ended.
    void Shown(const X11Window& window);
    // Where `window`'s client area lies on the root window, asked of the server.
    std::optional<gdi::RECT> ClientAreaOnRoot(const Window* window) const;

private:
    struct Disconnector {
        void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
    };

    // The next report XCB has queued or, when `readSocket`, reads from the socket.
    std::optional<Event> NextEvent(bool readSocket);
    // Takes RandR's report of a new screen size, and asks for the monitors again.
    bool FollowScreenChange(const xcb_generic_event_t& report);
    // Takes the monitors asked for, once their answer has come.
    void TakeMonitors();
    // Takes the answers to start-up's questions of the extensions (the monitors, whether the
    // server takes memfd segments, the longest request), waiting as long as opening the
    // display may for those that have not come, and chooses the presenter.
    void TakeAnswers() const;
    void CheckConnection() const;
    // Tells the launcher that the program is up (the startup-notification remove message).
    void EndLaunch();
    // Opens the present connection once, after the first frame.
    void OpenPresentConnection();
    // Asks the main connection for an answer that proves the drawing sent before it done.
    void AskProof();
    // Takes that answer, once it has come.
    void TakeProof();
    // The main connection has carried out `sequence`: windows whose drawing there is done move.
    void MoveDrawing(std::uint32_t sequence);
    // The present connection broke: its windows draw on the main one again, painted anew.
    void DropPresentConnection();

    // Start-up's questions of the extensions, until their answers are taken.
    struct ExtensionQuestions {
        std::optional<xcb_shm_query_version_cookie_t> ShmVersion;
        std::optional<xcb_randr_get_monitors_cookie_t> Monitors;
    };

    std::string display_; // as given, for the present connection
    std::string silence_; // what ends a start whose display stops answering
    std::unique_ptr<xcb_connection_t, Disconnector> connection_;
    xcb_screen_t* screen_ = nullptr;
    x11::ImageFormat format_;
    x11::Atoms atoms_;
    x11::DesktopResources resources_;
    // Filled by TakeAnswers, from the const questions that need them first.
    mutable std::optional<ExtensionQuestions> asked_;
    mutable x11::ScreenLayout layout_;
    std::optional<std::uint8_t> screenChangeEvent_; // RandR's, where the server has it
    std::optional<unsigned> monitorsAsked_;         // the sequence number of the question
    std::unique_ptr<x11::Keyboard> keyboard_;
    std::unique_ptr<x11::ReportHandler> reports_;
    xcb_gcontext_t gc_ = 0;
    mutable std::unique_ptr<x11::Presenter> presenter_;
    mutable bool shmDescriptors_ = false; // whether the server takes memfd segments
    std::unique_ptr<x11::PresentConnection> present_;
    bool presentTried_ = false;
    bool presented_ = false;                  // whether a first frame is out
    std::optional<std::uint32_t> proofAsked_; // the sequence number of the question
    TerminationSignals signals_;
    MonotonicClock clock_;
    EventWait wait_{clock_, &signals_};
    std::vector<X11Window*> windows_;             // in creation order
    std::string startupId_;                       // of a launch not yet ended
    xcb_window_t launchWindow_ = XCB_WINDOW_NONE; // the window that ends it
    // Whether a wait has slept and looked at the socket since the last PollEvent.
    bool socketJustWatched_ = false;
};

} // namespace wsi
