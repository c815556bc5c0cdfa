/*
 * Runs the program's windows on an X server: it opens the connection, turns the server's reports
 * into events and sends out the drawing. The constructor leaves the extensions' answers pending in
 * asked_, and TakeAnswers collects them and makes the presenter, which is why several methods
 * begin by calling it. WaitEvent alternates between NextEvent, flushing and sleeping. Drawing
 * starts on the main connection and moves, window by window, to a second one once a sequence
 * number from the server shows that the window's last drawing on the main one has been processed.
 */
#include "wsi/x11/X11WindowSystem.h"

#include "base/ScreenResolution.h"
#include "wsi/DisplayUnavailable.h"
#include "wsi/LaunchTokens.h"
#include "wsi/LostConnection.h"
#include "wsi/StartupDeadline.h"
#include "wsi/x11/PutImagePresenter.h"
#include "wsi/x11/Sequence.h"
#include "wsi/x11/ShmPresenter.h"
#include "wsi/x11/StartupNotification.h"
#include "wsi/x11/X11Window.h"
#include "wsi/x11/XcbReply.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <xcb/bigreq.h>
#include <xcb/randr.h>
#include <xcb/shm.h>
#include <xcb/xcbext.h>

namespace wsi {

namespace {

// That is 4,194,304 units or 16 MiB; a longer property would be cut off there.
constexpr std::uint32_t LongestResourceText = 1 << 22; // in 4-byte units, as GetProperty counts

// A name given by the caller wins over the environment. A missing variable becomes an empty text,
// as a std::string must not be built from a null pointer.
std::string DisplayNameFor(const std::string& displayName) {
    const char* fromEnvironment = std::getenv("DISPLAY");
    return !displayName.empty() ? displayName : fromEnvironment ? fromEnvironment : "";
}

std::string Silence(const std::string& displayName) {
    return "cannot open a display: the X display DISPLAY=\"" + DisplayNameFor(displayName) +
           "\" did not answer within " + std::to_string(StartupDeadlineSeconds) + " s";
}

// Whether the process has run out of descriptors, which XCB reports only as a connection that
// failed: a socket of its own tells.
bool OutOfDescriptors() {
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe >= 0) {
        close(probe);
        return false;
    }
    // On failure errno stays as the probe left it, and ConnectionFailure puts its text in the
    // message.
    return errno == EMFILE || errno == ENFILE;
}

std::string ConnectionFailure(int error) {
    switch (error) {
    case XCB_CONN_CLOSED_PARSE_ERR:
        return "not a valid display name";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return "the display has no such screen";
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
        return "out of memory";
    default:
        if (OutOfDescriptors())
            return std::string("no descriptor was left for its socket: ") + std::strerror(errno) +
                   ", see ulimit -n";
        return "no X server accepted the connection";
    }
}

xcb_connection_t* Connect(const std::string& displayName, int& screenNumber) {
    xcb_connection_t* connection =
        xcb_connect(displayName.empty() ? nullptr : displayName.c_str(), &screenNumber);
    // XCB returns a connection object even when it could not connect, so the error has to be asked
    // for, and the failed object still has to be released.
    if (const int error = xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        throw DisplayUnavailable(
            "cannot open a display: the display named by DISPLAY=\"" + DisplayNameFor(displayName) +
            "\" could not be opened (" + ConnectionFailure(error) +
            "); to run without a screen use: xvfb-run " + program_invocation_name);
    }
    return connection;
}

xcb_screen_t* ScreenOf(xcb_connection_t* connection, int number) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < number && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    // Stepping past the last screen leaves rem at 0: with one screen, number 1 takes one step and
    // ends here, while number 0 takes none and returns that screen.
    if (screens.rem == 0)
        throw DisplayUnavailable("cannot open a display: the display has no screen " +
                                 std::to_string(number));
    return screens.data;
}

const char* VisualClassName(std::uint8_t visualClass) {
    constexpr const char* Names[] = {"StaticGray",  "GrayScale", "StaticColor",
                                     "PseudoColor", "TrueColor", "DirectColor"};
    // The index comes from the server, so a class beyond the six names must not reach the table.
    return visualClass < std::size(Names) ? Names[visualClass] : "unknown";
}

std::optional<x11::ImageFormat> FormatOfVisual(const xcb_setup_t& setup,
                                               const xcb_visualtype_t& visual, int depth) {
    const bool supportedDepth =
        depth == 15 || depth == 16 || depth == 24 || depth == 30 || depth == 32;
    if (visual._class != XCB_VISUAL_CLASS_TRUE_COLOR || !supportedDepth)
        return std::nullopt;
    // The visual gives the colour masks but not how wide a stored pixel is; that comes from the
    // server's pixmap format for the same depth. Depth 24, for instance, is commonly stored in 32
    // bits.
    for (auto formats = xcb_setup_pixmap_formats_iterator(&setup); formats.rem > 0;
         xcb_format_next(&formats)) {
        if (formats.data->depth != depth)
            continue;
        auto pixels = x11::PixelFormat::Make(depth, formats.data->bits_per_pixel, visual.red_mask,
                                             visual.green_mask, visual.blue_mask,
                                             setup.image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST);
        if (!pixels)
            return std::nullopt;
        // The server states the row padding in bits and the image format wants bytes: 32 becomes
        // 4.
        return x11::ImageFormat{*pixels, std::uint8_t(depth), formats.data->scanline_pad / 8};
    }
    return std::nullopt;
}

// The image format of the screen's default visual; any visual the program cannot draw on
// correctly is refused here, so that no window ever shows black or blank.
x11::ImageFormat FormatOf(xcb_connection_t* connection, const xcb_screen_t& screen) {
    for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem > 0;
         xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0;
             xcb_visualtype_next(&visuals)) {
            // A visual does not name its own depth, so the search goes through the depths and
            // remembers under which one the root's visual was found.
            if (visuals.data->visual_id != screen.root_visual)
                continue;
            if (auto format =
                    FormatOfVisual(*xcb_get_setup(connection), *visuals.data, depths.data->depth))
                return *format;
            throw DisplayUnavailable(
                std::string("the display's default visual is ") +
                VisualClassName(visuals.data->_class) + " of depth " +
                std::to_string(depths.data->depth) +
                "; only TrueColor visuals of depth 15, 16, 24, 30 or 32 are supported");
        }
    }
    throw DisplayUnavailable("the display's default visual is not among its visuals");
}

// Descriptors can be passed over a Unix socket only. A TCP connection fails this test even when
// the server runs on the same machine.
bool IsLocal(xcb_connection_t* connection) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    return getsockname(xcb_get_file_descriptor(connection), reinterpret_cast<sockaddr*>(&address),
                       &length) == 0 &&
           address.ss_family == AF_UNIX;
}

x11::DesktopResources ReadResources(xcb_connection_t* connection,
                                    xcb_get_property_cookie_t cookie) {
    const x11::XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, cookie, nullptr));
    // A property that does not exist comes back with format 0, so a desktop without resources gets
    // the defaults, as does a failed request.
    if (!reply || reply->format != 8)
        return {};
    // The value has no zero byte at its end, so its length goes along with it.
    const auto* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const auto resources =
        x11::ParseDesktopResources({text, std::size_t(xcb_get_property_value_length(reply.get()))});
    if (resources.RejectedDpi)
        std::fprintf(stderr, "%s: ignoring Xft.dpi \"%s\": not a resolution from %d to %d ppi\n",
                     program_invocation_short_name, resources.RejectedDpi->c_str(),
                     x11::LowestPixelsPerInch, x11::HighestPixelsPerInch);
    return resources;
}

// The layout of a root window `root` large with the monitors of `reply`, when there is one.
x11::ScreenLayout LayoutOf(const gdi::RECT& root, const xcb_randr_get_monitors_reply_t* reply) {
    x11::ScreenLayout layout;
    layout.Root = root;
    if (reply == nullptr)
        return layout;
    for (auto monitors = xcb_randr_get_monitors_monitors_iterator(reply); monitors.rem > 0;
         xcb_randr_monitor_info_next(&monitors)) {
        const xcb_randr_monitor_info_t& monitor = *monitors.data;
        // The index is taken before the monitor is appended, so it is the position this monitor is
        // about to get.
        if (monitor.primary)
            layout.Primary = layout.Monitors.size();
        // The server gives position and size while a rectangle holds edges: x 1920 and width 1280
        // give a right edge of 3200.
        layout.Monitors.push_back(
            {monitor.x, monitor.y, monitor.x + monitor.width, monitor.y + monitor.height});
    }
    return layout;
}

x11::ScreenLayout ReadMonitors(xcb_connection_t* connection, const gdi::RECT& root,
                               std::optional<xcb_randr_get_monitors_cookie_t> cookie) {
    if (!cookie)
        return LayoutOf(root, nullptr);
    // An error leaves the reply null, and the layout then consists of the root alone, as it does
    // without the extension.
    const x11::XcbReply<xcb_randr_get_monitors_reply_t> reply(
        xcb_randr_get_monitors_reply(connection, *cookie, nullptr));
    return LayoutOf(root, reply.get());
}

bool ServerTakesShmDescriptors(xcb_connection_t* connection,
                               std::optional<xcb_shm_query_version_cookie_t> cookie) {
    if (!cookie)
        return false;
    const x11::XcbReply<xcb_shm_query_version_reply_t> reply(
        xcb_shm_query_version_reply(connection, *cookie, nullptr));
    // Passing descriptors came with version 1.2 of the extension: 1.1 fails, 1.2 and 2.0 pass.
    return reply &&
           (reply->major_version > 1 || (reply->major_version == 1 && reply->minor_version >= 2));
}

} // namespace

// Failing to connect, to find the screen or to support its visual throws DisplayUnavailable before
// any window can exist. The silence text is made up front because TakeAnswers and the present
// connection need it again later.
X11WindowSystem::X11WindowSystem(const std::string& displayName)
    : display_(DisplayNameFor(displayName)), silence_(Silence(displayName)) {
    int screenNumber = 0;
    connection_.reset(Connect(displayName, screenNumber));
    xcb_connection_t* connection = connection_.get();
    screen_ = ScreenOf(connection, screenNumber);
    format_ = FormatOf(connection, *screen_);
    layout_.Root = {0, 0, screen_->width_in_pixels, screen_->height_in_pixels};
    // Start-up waits once: the core questions and the extensions' presence go out together,
    // the presence last, so that its answers come after all the others. The extensions' own
    // questions then go out unanswered; they are answered while the program reads its fonts and
    // makes its forms, and taken when first needed (TakeAnswers).
    x11::AtomRequests atoms(connection);
    const xcb_get_property_cookie_t resources =
        xcb_get_property(connection, 0, screen_->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING,
                         0, LongestResourceText);
    keyboard_ = std::make_unique<x11::Keyboard>(connection);
    xcb_prefetch_extension_data(connection, &xcb_shm_id);
    xcb_prefetch_extension_data(connection, &xcb_randr_id);
    xcb_prefetch_extension_data(connection, &xcb_big_requests_id);
    ExtensionQuestions asked;
    // The first such call waits for the answers of the batch; the next one finds its answer
    // already there.
    if (const auto* shm = xcb_get_extension_data(connection, &xcb_shm_id);
        shm && shm->present && IsLocal(connection))
        asked.ShmVersion = xcb_shm_query_version(connection);
    if (const auto* randr = xcb_get_extension_data(connection, &xcb_randr_id);
        randr && randr->present) {
        // RandR expects a client to state its version before it uses the extension, and 1.5 is the
        // first that knows monitors. The reply itself is not needed, so XCB is told to throw it
        // away.
        xcb_discard_reply(connection, xcb_randr_query_version(connection, 1, 5).sequence);
        asked.Monitors = xcb_randr_get_monitors(connection, screen_->root, 1);
        xcb_randr_select_input(connection, screen_->root, XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE);
        // Extension events get their numbers from the server at run time. Without RandR this stays
        // unset and FollowScreenChange takes no report.
        screenChangeEvent_ = std::uint8_t(randr->first_event + XCB_RANDR_SCREEN_CHANGE_NOTIFY);
    }
    // Sends the question without waiting; TakeAnswers picks up the answer.
    xcb_prefetch_maximum_request_length(connection);
    asked_ = asked;
    atoms_ = atoms.Collect();
    resources_ = ReadResources(connection, resources);
    CheckConnection();

    // Made after atoms_ has been filled and the keyboard created, as it is given both.
    reports_ = std::make_unique<x11::ReportHandler>(connection, screen_->root, atoms_, *keyboard_,
                                                    windows_);
    gc_ = xcb_generate_id(connection);
    // With exposures left on, a CopyArea through this context would bring back an event even when
    // nothing was missing.
    const std::uint32_t noExposures = 0;
    xcb_create_gc(connection, gc_, screen_->root, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    // The id is kept until the window that carries it is shown or forgotten; EndLaunch then clears
    // it.
    startupId_ = TakeLaunchTokens().StartupId;
    Flush();
}

// Runs once: the first caller empties asked_ and waits for whatever has not arrived, and later
// callers return at once. After it, presenter_ is set and layout_ holds the monitors. It is const
// so that plain queries such as ScreenSize can trigger it.
void X11WindowSystem::TakeAnswers() const {
    if (!asked_)
        return;
    const ExtensionQuestions asked = *std::exchange(asked_, std::nullopt);
    // Answers that have not come yet are waited for as the display's first answers were.
    const StartupDeadline deadline(silence_);
    xcb_connection_t* connection = connection_.get();
    layout_ = ReadMonitors(connection, layout_.Root, asked.Monitors);
    // The value is dropped on purpose. The call takes in the prefetched answer under the deadline,
    // so that MaximumRequestBytes does not have to wait for it later.
    xcb_get_maximum_request_length(connection);
    shmDescriptors_ = ServerTakesShmDescriptors(connection, asked.ShmVersion);
    if (shmDescriptors_)
        presenter_ = std::make_unique<x11::ShmPresenter>(connection, gc_, format_);
    else
        presenter_ = std::make_unique<x11::PutImagePresenter>(connection, gc_, format_);
    // On a broken connection the replies above are merely null and look like missing extensions,
    // so the connection itself is checked last.
    CheckConnection();
}

X11WindowSystem::~X11WindowSystem() {
    // The presenters go before the graphics context and the connection that the main one was
    // given.
    present_.reset();
    presenter_.reset();
    xcb_free_gc(connection_.get(), gc_);
    xcb_flush(connection_.get());
}

std::unique_ptr<Window> X11WindowSystem::CreateWindow(const WindowParams& params) {
    return std::make_unique<X11Window>(*this, params);
}

// Returns an event, or nothing when the deadline has passed or a descriptor watch was served, so
// an empty result does not by itself mean that the time is up. Without a deadline it sleeps until
// something happens.
std::optional<Event> X11WindowSystem::WaitEvent(std::optional<Millis> deadline) {
    // The socket is read only once the wait has found something on it: a caller looks with
    // PollEvent before it waits, and a wait that ends on the deadline reads nothing.
    bool readSocket = false;
    for (;;) {
        if (auto event = NextEvent(readSocket))
            return event;
        // Done here, when no event is ready, so that opening the second connection does not hold
        // up one that is.
        OpenPresentConnection();
        // Writing out requests can read what the server sent meanwhile into XCB's queue, where
        // the poll below would not see it.
        Flush();
        if (auto event = NextEvent(false))
            return event;
        // Tested after both looks for events, so an event already queued is delivered even when
        // the deadline has passed.
        if (deadline && Now() >= *deadline)
            return std::nullopt;
        const EventWait::Wake wake =
            wait_.Sleep(xcb_get_file_descriptor(connection_.get()), POLLIN, deadline);
        socketJustWatched_ = true;
        if (wait_.ServeWatches())
            return std::nullopt;
        // If something other than the connection ended the sleep, the next round looks at the
        // queue alone.
        readSocket = wake.Connection != 0;
    }
}

// The flag is cleared as it is read: the first poll after a sleep looks at the queue only, and the
// next one reads the socket again.
std::optional<Event> X11WindowSystem::PollEvent() {
    // Right after a sleep, whose wake read what the socket held (or found it empty), another
    // read would find nothing: a tick would pay for a second read per wake-up.
    return NextEvent(!std::exchange(socketJustWatched_, false));
}

// Looks in a fixed order: a termination signal, then the server's reports, then answers that are
// still outstanding. Reports that make no event are used up in the loop, so one call may handle
// many of them.
std::optional<Event> X11WindowSystem::NextEvent(bool readSocket) {
    // The monitors a screen change asks for again come after the first ones.
    TakeAnswers();
    if (signals_.TakeRequest()) {
        Event close;
        close.Type = Event::Kind::CloseRequested;
        // The first window in the list is the one registered longest ago. With no window left the
        // request goes out without a target.
        close.Target = windows_.empty() ? nullptr : windows_.front();
        return close;
    }
    // XCB hands out what it has queued first, then, when asked to, reads what the socket holds.
    const auto next = readSocket ? xcb_poll_for_event : xcb_poll_for_queued_event;
    while (const x11::XcbReply<xcb_generic_event_t> report{next(connection_.get())}) {
        // A report carries the number of the last request the server had processed when it sent
        // it. Even a report that gives no event is therefore proof of progress for the presenter
        // and the drawing routes.
        presenter_->Seen(report->full_sequence);
        MoveDrawing(report->full_sequence);
        if (FollowScreenChange(*report))
            continue;
        if (auto event = reports_->Handle(*report)) {
            // What handling the report wrote (a ping's answer, the user time) goes out now: the
            // program may handle this event for long, or never wait again.
            Flush();
            return event;
        }
    }
    TakeMonitors();
    TakeProof();
    // Checked only once the queue is empty, so events received before the connection broke still
    // reach the program.
    CheckConnection();
    return std::nullopt;
}

bool X11WindowSystem::FollowScreenChange(const xcb_generic_event_t& report) {
    // The top bit marks events sent by another client; masking it leaves the event number.
    if (!screenChangeEvent_ || (report.response_type & 0x7F) != *screenChangeEvent_)
        return false;
    const auto& change = reinterpret_cast<const xcb_randr_screen_change_notify_event_t&>(report);
    // The size is reported before rotation.
    const bool turned =
        change.rotation & (XCB_RANDR_ROTATION_ROTATE_90 | XCB_RANDR_ROTATION_ROTATE_270);
    layout_.Root = {0, 0, turned ? change.height : change.width,
                    turned ? change.width : change.height};
    // Until the monitors are known again, none reaches past the new root window.
    for (gdi::RECT& monitor : layout_.Monitors)
        monitor = gdi::IntersectRect(monitor, layout_.Root);
    // If two 1920 wide monitors stood side by side and the root shrinks to 1920, the second is cut
    // to nothing and goes.
    std::erase_if(layout_.Monitors, [](const gdi::RECT& monitor) { return monitor.IsEmpty(); });
    // This is an index into the list, which may just have lost entries.
    layout_.Primary.reset();
    // An answer still on its way describes the screen before this change, so only the newest
    // question is kept.
    if (monitorsAsked_)
        xcb_discard_reply(connection_.get(), *monitorsAsked_);
    monitorsAsked_ = xcb_randr_get_monitors(connection_.get(), screen_->root, 1).sequence;
    return true;
}

// Does not wait. An empty result means that the answer has not come and the question stays open.
// An answer that holds no reply closes the question and leaves the clipped monitors from
// FollowScreenChange in place.
void X11WindowSystem::TakeMonitors() {
    if (!monitorsAsked_)
        return;
    const auto reply =
        x11::ReadAnswer<xcb_randr_get_monitors_reply_t>(connection_.get(), *monitorsAsked_);
    if (!reply)
        return;
    monitorsAsked_.reset();
    if (*reply)
        layout_ = LayoutOf(layout_.Root, reply->get());
}

int X11WindowSystem::PixelsPerInch() const {
    return resources_.PixelsPerInch.value_or(base::DefaultPixelsPerInch);
}

// The size of the layout's main area, not of the whole root, which can span several monitors.
gdi::SIZE X11WindowSystem::ScreenSize() const {
    TakeAnswers();
    const gdi::RECT main = layout_.Main();
    return {main.Width(), main.Height()};
}

// Needs both the shared memory presenter and its word that the memory works; the choice of
// presenter alone does not settle it.
bool X11WindowSystem::SharedMemoryAvailable() const {
    TakeAnswers();
    const auto* shm = dynamic_cast<const x11::ShmPresenter*>(presenter_.get());
    return shm != nullptr && shm->SharedMemoryAvailable();
}

// Called while the X11Window is still being constructed, so it gets the parameters and the route
// instead of the window. It queues the creation and the first properties but does not map or
// flush.
xcb_window_t X11WindowSystem::CreateNativeWindow(const WindowParams& params, DrawingRoute& route) {
    TakeAnswers();
    xcb_connection_t* connection = connection_.get();
    // The same range as X11Window::SetClientSize uses; the protocol's 16-bit fields could not
    // carry arbitrary values.
    const gdi::SIZE size{std::clamp(params.ClientWidth, 1, 32767),
                         std::clamp(params.ClientHeight, 1, 32767)};
    std::optional<gdi::POINT> position;
    std::optional<xcb_window_t> owner;
    // Only a dialog gets a position. For a normal window the creation request carries 0,0, but the
    // size hints state no position, which leaves the placement to the window manager. Finding the
    // owner's area costs a round trip.
    if (params.Role == WindowRole::Dialog) {
        position = x11::PlaceDialog(layout_, ClientAreaOnRoot(params.Owner), size);
        if (const auto* ownerWindow = dynamic_cast<const X11Window*>(params.Owner))
            owner = ownerWindow->Id();
    }
    const xcb_window_t id = xcb_generate_id(connection);
    // Without a background the server leaves exposed parts as they are until the program
    // presents them, instead of flashing a colour first.
    const std::uint32_t values[] = {
        XCB_BACK_PIXMAP_NONE,
        XCB_GRAVITY_NORTH_WEST,
        XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_KEY_PRESS |
            XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_BUTTON_PRESS |
            XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
            XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_FOCUS_CHANGE,
    };
    const gdi::POINT at = position.value_or(gdi::POINT{});
    // Creation counts as the window's first drawing on the main connection. The present connection
    // must not name the window before the server has made it.
    route.LastOnMain =
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, id, screen_->root, std::int16_t(at.x),
                          std::int16_t(at.y), std::uint16_t(size.cx), std::uint16_t(size.cy), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                          XCB_CW_BACK_PIXMAP | XCB_CW_BIT_GRAVITY | XCB_CW_EVENT_MASK, values)
            .sequence;
    x11::WindowProperties properties = PropertiesOf(id);
    properties.SetInitial(params, owner);
    properties.SetCaption(params.Caption);
    properties.SetSizeHints(size, params.Resizable, position);
    // One window carries the launch: the first normal one. launchWindow_ is not reset afterwards,
    // so a later window cannot take it over.
    if (params.Role == WindowRole::Normal && !startupId_.empty() &&
        launchWindow_ == XCB_WINDOW_NONE) {
        properties.SetLaunch(startupId_);
        launchWindow_ = id;
    }
    return id;
}

std::size_t X11WindowSystem::MaximumRequestBytes() const {
    TakeAnswers();
    // XCB counts in 4-byte units: 65535 units are 262140 bytes.
    return std::size_t(xcb_get_maximum_request_length(connection_.get())) * 4;
}

// Puts the area on the connection the window's route names. On the main one, the put's sequence
// number becomes the mark that a proof has to reach before the window may move.
void X11WindowSystem::Present(X11Window& window, const gdi::RECT& area) {
    TakeAnswers();
    if (present_ && window.Drawing().OnPresentConnection) {
        present_->Put(window.Id(), window.Pixels(), area);
    } else {
        window.Drawing().LastOnMain = presenter_->Put(window.Id(), window.Pixels(), area);
        // Lets WaitEvent open the present connection; until something has been presented there is
        // no use for it.
        presented_ = true;
        AskProof();
    }
    Flush();
}

// Follows the same route as the puts, because the server keeps requests in order within one
// connection but not between two. On the main one it notes the number without asking for proof; a
// later report or answer that reaches it will do.
void X11WindowSystem::SetBackground(X11Window& window, std::uint32_t pixel) {
    if (present_ && window.Drawing().OnPresentConnection)
        return present_->SetBackground(window.Id(), pixel);
    window.Drawing().LastOnMain =
        xcb_change_window_attributes(connection_.get(), window.Id(), XCB_CW_BACK_PIXEL, &pixel)
            .sequence;
}

void X11WindowSystem::Clear(X11Window& window, const gdi::RECT& area) {
    if (present_ && window.Drawing().OnPresentConnection)
        return present_->Clear(window.Id(), area);
    // The 0 asks for no exposure events: the program wanted this area cleared and need not be told
    // to repaint it.
    window.Drawing().LastOnMain =
        xcb_clear_area(connection_.get(), 0, window.Id(), std::int16_t(area.left),
                       std::int16_t(area.top), std::uint16_t(area.Width()),
                       std::uint16_t(area.Height()))
            .sequence;
}

bool X11WindowSystem::DrawsThroughPresentConnection(const Window& window) const {
    const auto* x11Window = dynamic_cast<const X11Window*>(&window);
    return present_ && x11Window != nullptr && x11Window->Drawing().OnPresentConnection;
}

// Losing the main connection is final and goes to EndForLostConnection. Losing the present
// connection only sends its windows back to the main one.
void X11WindowSystem::Flush() {
    if (xcb_flush(connection_.get()) <= 0)
        EndForLostConnection();
    if (present_ && !present_->Flush())
        DropPresentConnection();
}

void X11WindowSystem::OpenPresentConnection() {
    if (!presented_ || presentTried_)
        return;
    // Set before the checks below, so there is a single attempt: neither a failed opening nor a
    // later loss leads to another.
    presentTried_ = true;
    if (!shmDescriptors_)
        return;
    present_ = x11::PresentConnection::Open(display_, screen_->root, format_, silence_);
    AskProof();
}

// Asks a small question whose answer the server can send only after carrying out the requests
// before it. The answer's value is not used, and one question is open at a time.
void X11WindowSystem::AskProof() {
    if (present_ && !proofAsked_)
        proofAsked_ = xcb_get_input_focus(connection_.get()).sequence;
}

// Suppose the last puts of two windows are numbers 40 and 42 and the question is 41. The answer
// moves the first window; the second stays on the main connection until a later number reaches 42.
void X11WindowSystem::TakeProof() {
    if (!proofAsked_ ||
        !x11::ReadAnswer<xcb_get_input_focus_reply_t>(connection_.get(), *proofAsked_))
        return;
    const std::uint32_t done = *std::exchange(proofAsked_, std::nullopt);
    presenter_->Seen(done);
    MoveDrawing(done);
}

// A window changes over only when its last drawing on the main connection is known to be done.
// Moving earlier could let an old put land on top of a newer one.
void X11WindowSystem::MoveDrawing(std::uint32_t sequence) {
    if (!present_)
        return;
    for (X11Window* window : windows_) {
        DrawingRoute& route = window->Drawing();
        if (!route.OnPresentConnection && x11::Reached(sequence, route.LastOnMain))
            route.OnPresentConnection = true;
    }
}

void X11WindowSystem::DropPresentConnection() {
    present_.reset();
    // What was sent on it may never have been carried out: the server's exposures of the whole
    // window have the program paint it again.
    for (X11Window* window : windows_) {
        DrawingRoute& route = window->Drawing();
        // A window that had not moved yet has all its drawing on the main connection and needs no
        // repaint.
        if (!std::exchange(route.OnPresentConnection, false))
            continue;
        // The 1 asks for exposure events, and zero width and height reach to the window's edges.
        // The clear also becomes the last drawing on the main connection.
        route.LastOnMain = xcb_clear_area(connection_.get(), 1, window->Id(), 0, 0, 0, 0).sequence;
    }
    // Flushed directly, as Flush is what may have called this method and the present connection is
    // already gone.
    if (xcb_flush(connection_.get()) <= 0)
        EndForLostConnection();
}

// The list does not own its windows, so X11Window's destructor must call Forget. Its order decides
// which window a termination signal asks to close.
void X11WindowSystem::Register(X11Window& window) {
    windows_.push_back(&window);
}

void X11WindowSystem::Forget(X11Window& window) {
    std::erase(windows_, &window);
    // A launch whose window goes unseen has ended as well.
    if (window.Id() == launchWindow_)
        EndLaunch();
}

void X11WindowSystem::Shown(const X11Window& window) {
    if (window.Id() == launchWindow_)
        EndLaunch();
}

// Both showing and forgetting the launch window lead here. Clearing the id makes a second call do
// nothing, so the launch is ended once.
void X11WindowSystem::EndLaunch() {
    if (startupId_.empty())
        return;
    x11::BroadcastStartupMessage(connection_.get(), screen_->root, atoms_,
                                 x11::RemoveMessage(startupId_));
    startupId_.clear();
    Flush();
}

bool X11WindowSystem::AddWatch(DescriptorWatch& watch) {
    wait_.Watches().Add(watch);
    return true;
}

// Null, and any window that is not an X11Window, gives no area, so a dialog without an owner can
// pass its null pointer straight in.
std::optional<gdi::RECT> X11WindowSystem::ClientAreaOnRoot(const Window* window) const {
    const auto* x11Window = dynamic_cast<const X11Window*>(window);
    if (x11Window == nullptr)
        return std::nullopt;
    // The server is asked because a window manager may have put the window inside a frame, and a
    // position relative to that frame says nothing about the root.
    const x11::XcbReply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        connection_.get(),
        xcb_translate_coordinates(connection_.get(), x11Window->Id(), screen_->root, 0, 0),
        nullptr));
    if (!origin)
        return std::nullopt;
    const gdi::SIZE size = x11Window->ClientSize();
    // An origin of 100,50 and a client size of 300x200 give the edges 100, 50, 400 and 250.
    return gdi::RECT{origin->dst_x, origin->dst_y, origin->dst_x + size.cx,
                     origin->dst_y + size.cy};
}

// XCB keeps an error on the connection instead of raising it, so this is called after a run of
// requests or reads to notice a break.
void X11WindowSystem::CheckConnection() const {
    if (xcb_connection_has_error(connection_.get()))
        EndForLostConnection();
}

} // namespace wsi
