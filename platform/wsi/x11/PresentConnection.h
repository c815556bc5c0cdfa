#pragma once

#include "wsi/x11/Presenter.h"
#include "wsi/x11/PutImagePresenter.h"
#include "wsi/x11/SharedSegment.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace wsi::x11 {

// A second connection to the server, used only to draw on windows: puts, clears and the
// background pixel the clears use. Its socket is never waited on, so nothing the server sends
// on it wakes the program: what came (the completions of puts, errors) is read without waiting
// by a present that finds both segments busy; until then it waits in the socket, one event or
// error at most for each request sent since the last read.
//
// Puts go through two memfd segments (MIT-SHM 1.2) with ShmPutImage asking for a completion: a
// segment may be written again once the completion of its put, or any later report on this
// connection, has been read. A present that finds neither segment free, even after reading,
// puts its pixels inside PutImage requests instead, never waiting for the server.
//
// The server orders requests within a connection only: a window's drawing must go either all
// through this connection or all through the main one (X11WindowSystem decides which). Errors
// (a window destroyed meanwhile on the main connection) are read and dropped.
class PresentConnection {
public:
    // Connects to `display` again, for windows on the screen whose root is `root`. Null when it
    // cannot, or the server does not take a memfd segment on it. Waits for the server, bounded
    // as opening the display is (StartupDeadline, ending the process with `silence`).
    static std::unique_ptr<PresentConnection> Open(const std::string& display, xcb_window_t root,
                                                   ImageFormat format, const std::string& silence);
    PresentConnection(const PresentConnection&) = delete;
    PresentConnection& operator=(const PresentConnection&) = delete;

    void Put(xcb_window_t window, const gdi::Surface& pixels, const gdi::RECT& area);
    void SetBackground(xcb_window_t window, std::uint32_t pixel);
    void Clear(xcb_window_t window, const gdi::RECT& area);
    // Sends what is buffered; false once the connection has broken.
    bool Flush();
    // Puts whose completion has not been read yet: at most one a segment.
    int PutsInFlight() const;

private:
    struct Disconnector {
        void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
    };
    struct Slot {
        SharedSegment Segment;
        std::optional<std::uint32_t> PendingPut; // sequence number of its put not yet done
    };

    PresentConnection(xcb_connection_t* connection, xcb_gcontext_t gc, ImageFormat format,
                      SharedSegment first);
    // Reads what the server sent without waiting, freeing the segments it proves read.
    void TakeReports();
    // A free segment of at least `bytes`, made or replaced if need be; null when there is none.
    Slot* FreeSlot(std::size_t bytes);

    std::unique_ptr<xcb_connection_t, Disconnector> connection_;
    xcb_gcontext_t gc_;
    ImageFormat format_;
    std::array<std::optional<Slot>, 2> slots_;
    PutImagePresenter fallback_;
};

} // namespace wsi::x11
