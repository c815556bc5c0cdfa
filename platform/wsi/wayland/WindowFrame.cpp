/*
 * Draws a window's title bar and border on a subsurface beneath the window's own surface, and
 * turns button input there into frame actions. Show compares the wanted look with the last one,
 * and on a change Draw paints it into pixels_ and Commit copies that into a shared-memory buffer
 * for the compositor. When both buffers are held, the drawing stays in pixels_ with pending_ set
 * until a release calls Commit again. Button and ResizeEdges work on layout_ as Show last left it,
 * so hits follow the frame as last drawn.
 */
#include "wsi/wayland/WindowFrame.h"

#include "base/Utf8.h"
#include "gdi/Gdi.h"
#include "wsi/wayland/WaylandConnection.h"

#include <algorithm>

namespace wsi {

namespace {

// Draw fills the whole surface with Outline first and then lays Face over it, so Outline survives
// only as a thin rim.
struct FrameColours {
    gdi::COLORREF Face;
    gdi::COLORREF Outline;
    gdi::COLORREF Text;
};
constexpr FrameColours ActiveColours{gdi::RGB(240, 240, 240), gdi::RGB(130, 135, 144),
                                     gdi::RGB(0, 0, 0)};
constexpr FrameColours InactiveColours{gdi::RGB(250, 250, 250), gdi::RGB(190, 193, 198),
                                       gdi::RGB(150, 150, 150)};
constexpr int CaptionPoints = 9;
// One buffer can take a new drawing while the compositor still holds the other; a drawing beyond
// that waits in pixels_.
constexpr std::size_t MaxBuffers = 2;

} // namespace

// The initialisers rely on the members' declaration order: surface_ must exist before subsurface_
// is made from it. The empty layout_ only stands in until the first Show.
WindowFrame::WindowFrame(const WaylandConnection& connection, wl_surface& parent, int scale,
                         bool resizable)
    : connection_(connection), scale_(scale), resizable_(resizable), layout_(0, 0, resizable),
      surface_(wl_compositor_create_surface(connection.Compositor())),
      subsurface_(
          wl_subcompositor_get_subsurface(connection.Subcompositor(), surface_.get(), &parent)) {
    wl_surface_set_buffer_scale(surface_.get(), scale_);
    wl_subsurface_set_position(subsurface_.get(), -FrameLayout::Border, -FrameLayout::Title);
    // The window's surface covers the middle of the frame, so Draw can fill the full rectangle
    // without cutting out the client area.
    wl_subsurface_place_below(subsurface_.get(), &parent);
    // The frame changes by itself (a new caption) as well as with the window.
    wl_subsurface_set_desync(subsurface_.get());
}

WindowFrame::~WindowFrame() {
    // The subsurface role goes before the surface it was made for, and the buffers go last, once
    // no surface uses them.
    subsurface_.reset();
    surface_.reset();
    buffers_.clear();
}

void WindowFrame::Show(int clientWidth, int clientHeight, const std::string& caption, bool active,
                       bool bordered) {
    const FrameLayout layout(clientWidth, clientHeight, resizable_, bordered);
    std::u16string text = base::Utf8ToUtf16(caption);
    const bool sameBorder = layout.BorderWidth() == layout_.BorderWidth();
    // Before the first Show there are no buffers, so that call draws even if all else happens to
    // compare equal.
    if (layout.Size() == layout_.Size() && sameBorder && text == caption_ && active == active_ &&
        !buffers_.empty())
        return;
    // Buffers are made in the size of pixels_, so those of the old size cannot take the new
    // drawing; Commit makes fresh ones.
    if (layout.Size() != layout_.Size())
        buffers_.clear();
    if (!sameBorder) {
        // Taken with the window's next commit, which brings the client area's new size.
        wl_subsurface_set_position(subsurface_.get(), -layout.BorderWidth(), -FrameLayout::Title);
    }
    layout_ = layout;
    caption_ = std::move(text);
    active_ = active;
    Draw();
    Commit();
}

WindowFrame::Press WindowFrame::Button(double x, double y, MouseButton button, bool pressed,
                                       std::uint32_t time) {
    if (button == MouseButton::Right) {
        return pressed && y < FrameLayout::Title ? Press{FrameLayout::Action::WindowMenu} : Press{};
    }
    if (button != MouseButton::Left) {
        return {};
    }
    const Press target = layout_.HitTest(x, y);
    if (target.What == FrameLayout::Action::Close) {
        // Closing takes a press and a release both on the box. A press elsewhere that is released
        // on the box finds closePressed_ false and does nothing.
        const bool clicked = closePressed_ && !pressed;
        closePressed_ = pressed;
        return clicked ? target : Press{};
    }
    // Any left press or release off the close box disarms it, so sliding off before letting go
    // cancels the close.
    closePressed_ = false;
    if (!pressed) {
        return {};
    }
    // The order of the tests matters: titleClicks_ sees only presses on the title of a resizable
    // window, so presses on an edge do not count towards a double click.
    if (target.What == FrameLayout::Action::Move && resizable_ && titleClicks_.Press(time, x, y)) {
        return {FrameLayout::Action::ToggleMaximized};
    }
    return target;
}

std::uint32_t WindowFrame::ResizeEdges(double x, double y) const {
    const Press target = layout_.HitTest(x, y);
    return target.What == FrameLayout::Action::Resize ? target.Edges : 0;
}

void WindowFrame::Draw() {
    const FrameColours& colours = active_ ? ActiveColours : InactiveColours;
    const gdi::SIZE size = layout_.Size();
    // Layout sizes are logical, so each is multiplied by scale_: a frame 200 wide at scale 2 gets
    // 400 pixels.
    pixels_ = gdi::Surface(size.cx * scale_, size.cy * scale_, colours.Outline);
    gdi::DeviceContext dc(pixels_);
    // A frame without a border has no outline either: it lies against the screen's edges.
    const int inset = layout_.BorderWidth() > 0 ? scale_ : 0;
    dc.FillRect({inset, inset, pixels_.Width() - inset, pixels_.Height() - inset},
                gdi::LogBrush{gdi::BS_SOLID, colours.Face});
    gdi::LogFont font = gdi::StockFont();
    font.FaceName = "Sans";
    // A negative height asks for the character height rather than the cell height. Nine points
    // give -12 pixels at scale 1 and -24 at scale 2; multiplying before dividing keeps the integer
    // result exact.
    font.Height = -CaptionPoints * 96 * scale_ / 72;
    dc.SelectFont(font);
    dc.SetBkMode(gdi::TRANSPARENT);
    dc.SetTextColor(colours.Text);
    const gdi::RECT text = layout_.TitleText();
    gdi::RECT title{text.left * scale_, text.top * scale_, text.right * scale_,
                    text.bottom * scale_};
    gdi::DrawTextW(&dc, caption_.c_str(), int(caption_.size()), &title,
                   gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_SINGLELINE | gdi::DT_NOPREFIX);
    const gdi::RECT close = layout_.CloseBox();
    gdi::RECT box{close.left * scale_, close.top * scale_, close.right * scale_,
                  close.bottom * scale_};
    const std::u16string cross = u"\u00D7";
    gdi::DrawTextW(&dc, cross.c_str(), 1, &box,
                   gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE | gdi::DT_NOPREFIX);
}

void WindowFrame::Commit() {
    // Set before looking for a buffer, so that a return without one leaves the mark for the
    // release callback.
    pending_ = true;
    auto free = std::find_if(buffers_.begin(), buffers_.end(),
                             [](const auto& buffer) { return !buffer->Busy(); });
    ShmBuffer* buffer = free != buffers_.end() ? free->get() : nullptr;
    if (!buffer && buffers_.size() < MaxBuffers) {
        buffer =
            buffers_
                .emplace_back(MakeShownBuffer(*connection_.Shm(), pixels_.Width(), pixels_.Height(),
                                              [this] {
                                                  if (pending_)
                                                      Commit();
                                              }))
                .get();
    }
    if (!buffer) {
        return; // a release commits
    }
    // Copies the latest pixels_, whatever was drawn meanwhile: if three captions arrive while both
    // buffers are busy, only the third is shown after a release.
    buffer->CopyFrom(pixels_, pixels_.Bounds());
    wl_surface_attach(surface_.get(), buffer->Handle(), 0, 0);
    wl_surface_damage_buffer(surface_.get(), 0, 0, pixels_.Width(), pixels_.Height());
    wl_surface_commit(surface_.get());
    // From here until its release the buffer must not be written, and the search above passes over
    // it.
    buffer->MarkBusy();
    pending_ = false;
}

} // namespace wsi
