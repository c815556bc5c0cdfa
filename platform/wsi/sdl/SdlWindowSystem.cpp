/*
 * Takes raw reports off SDL's queue and turns them into the program's events. WaitEvent, PollEvent
 * and WaitUntil differ only in how long they block; each hands its reports to Accept, which
 * translates them, finds the target window and may drop them, in which case the caller goes back
 * to the queue. Windows add and remove themselves through Register and Forget, and the list of
 * plain pointers that results decides where an event goes.
 */
#include "wsi/sdl/SdlWindowSystem.h"

#include "wsi/sdl/SdlWindow.h"
#include "wsi/sdl/X11Support.h"

#include <SDL.h>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <stdexcept>

namespace wsi {

namespace {

constexpr int DefaultPixelsPerInch = 96;

} // namespace

std::unique_ptr<WindowSystem> OpenSdlWindowSystem(const std::string& appId) {
    return std::make_unique<SdlWindowSystem>(appId);
}

SdlWindowSystem::SdlWindowSystem(const std::string& appId) : video_(appId) {
    // The resource is read only under X11. A result of 0 means no usable value, so 144 is kept as
    // 144 while 0 becomes 96.
    const int xftDpi = video_.IsX11() ? x11::ReadXftDpi() : 0;
    pixelsPerInch_ = xftDpi > 0 ? xftDpi : DefaultPixelsPerInch;
}

std::unique_ptr<Window> SdlWindowSystem::CreateWindow(const WindowParams& params) {
    auto window = std::make_unique<SdlWindow>(*this, params);
    if (video_.IsX11()) {
        x11::SetWindowClass(window->Native(), params.AppId);
    }
    return window;
}

std::optional<Event> SdlWindowSystem::WaitEvent(std::optional<Millis> deadline) {
    if (deadline) {
        return WaitUntil(*deadline);
    }
    for (;;) {
        SDL_Event report;
        if (SDL_WaitEvent(&report) == 0) {
            throw std::runtime_error(std::string("waiting for events failed: ") + SDL_GetError());
        }
        if (auto event = Accept(report)) {
            return event;
        }
    }
}

std::optional<Event> SdlWindowSystem::PollEvent() {
    SDL_Event report;
    // Runs on past dropped reports, so an empty result means the queue is drained.
    while (SDL_PollEvent(&report)) {
        if (auto event = Accept(report)) {
            return event;
        }
    }
    return std::nullopt;
}

Millis SdlWindowSystem::Now() const {
    return Millis(SDL_GetTicks64());
}

gdi::SIZE SdlWindowSystem::ScreenSize() const {
    SDL_DisplayMode mode;
    // Asks about display 0 only; a failed query gives a default SIZE.
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        return {};
    }
    return {mode.w, mode.h};
}

void SdlWindowSystem::Register(SdlWindow& window) {
    windows_.push_back(&window);
}

void SdlWindowSystem::Forget(SdlWindow& window) {
    // Erasing keeps the order of the rest, so the front stays the oldest window still registered.
    std::erase(windows_, &window);
}

std::optional<Event> SdlWindowSystem::WaitUntil(Millis deadline) {
    for (;;) {
        // Measured afresh on each turn, so dropped reports do not push the deadline back.
        const Millis remaining = deadline - Now();
        if (remaining <= 0) {
            // A deadline already past still takes an event that is waiting.
            return PollEvent();
        }
        SDL_Event report;
        // SDL can report an empty queue a little early after an interrupted wait; then the
        // queue is looked at again and the rest of the time waited out.
        if (SDL_WaitEventTimeout(&report, int(std::min<Millis>(remaining, INT_MAX))) == 0) {
            continue;
        }
        if (auto event = Accept(report)) {
            return event;
        }
    }
}

std::optional<Event> SdlWindowSystem::Accept(const SDL_Event& report) {
    std::optional<Event> event = translator_.Translate(report);
    // A report that translates to nothing needs no target, and one without a target is dropped
    // even if it translated.
    SdlWindow* window = event ? TargetOf(report) : nullptr;
    if (!window) {
        return std::nullopt;
    }
    event->Target = window;
    // An exposed event covers the whole client area, whatever the report said.
    if (event->Type == Event::Kind::Exposed) {
        event->Width = window->ClientSize().cx;
        event->Height = window->ClientSize().cy;
    }
    // The window takes the new size before the program hears of it, so its surface already fits
    // when the event is handled. A report of the size it already has goes no further.
    if (event->Type == Event::Kind::Resized &&
        !window->AdoptClientSize(event->Width, event->Height)) {
        return std::nullopt;
    }
    return event;
}

SdlWindow* SdlWindowSystem::TargetOf(const SDL_Event& report) const {
    const std::uint32_t id = SdlEventTranslator::WindowIdOf(report);
    if (id == 0) {
        // A quit request closes the program's first window.
        return windows_.empty() ? nullptr : windows_.front();
    }
    // A report can still be queued for a window that has since been forgotten; it matches nothing
    // here and Accept drops it.
    const auto found = std::find_if(windows_.begin(), windows_.end(),
                                    [id](const SdlWindow* window) { return window->Id() == id; });
    return found == windows_.end() ? nullptr : *found;
}

} // namespace wsi
