#pragma once

#include "wsi/headless/HeadlessWindowSystem.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

// The headless window system with faults to switch on: while drawing fails, asking a window
// for its pixels throws, as a display that has run out of drawing surfaces would; a failing
// read throws out of the next look at the queue, as a report that cannot be translated does.
// A shortage lasts until the program makes its next window, the error box: the box and the
// repaint of the focus cue once it is dismissed draw again.
class FaultyWindowSystem final : public wsi::WindowSystem {
public:
    explicit FaultyWindowSystem(wsi::HeadlessWindowSystem& inner) : inner_(inner) {}

    void FailDrawingUntilNextWindow() { failing_ = true; }
    // Only the next request for a window's pixels throws, as a passing shortage would.
    void FailNextDrawing() { failOnce_ = true; }
    void FailNextRead() { failRead_ = true; }

    std::unique_ptr<wsi::Window> CreateWindow(const wsi::WindowParams& params) override {
        failing_ = false;
        auto window = std::make_unique<FaultyWindow>(*this, inner_.CreateWindow(params));
        wrappers_[window->Inner()] = window.get();
        return window;
    }
    std::optional<wsi::Event> WaitEvent(std::optional<wsi::Millis> deadline) override {
        ReadFault();
        return Retarget(inner_.WaitEvent(deadline));
    }
    std::optional<wsi::Event> PollEvent() override {
        ReadFault();
        return Retarget(inner_.PollEvent());
    }
    wsi::Millis Now() const override { return inner_.Now(); }
    int PixelsPerInch() const override { return inner_.PixelsPerInch(); }
    gdi::SIZE ScreenSize() const override { return inner_.ScreenSize(); }

private:
    class FaultyWindow final : public wsi::Window {
    public:
        FaultyWindow(FaultyWindowSystem& system, std::unique_ptr<wsi::Window> inner)
            : system_(system), inner_(std::move(inner)) {}
        ~FaultyWindow() override { system_.wrappers_.erase(inner_.get()); }

        wsi::Window* Inner() const { return inner_.get(); }
        void Show() override { inner_->Show(); }
        void SetCaption(const std::string& caption) override { inner_->SetCaption(caption); }
        void SetIcon(const base::IconImage& icon) override { inner_->SetIcon(icon); }
        void SetClientSize(int width, int height) override { inner_->SetClientSize(width, height); }
        gdi::SIZE ClientSize() const override { return inner_->ClientSize(); }
        gdi::Surface& Pixels() override {
            if (system_.failing_ || std::exchange(system_.failOnce_, false))
                throw std::runtime_error("the display has no drawing surface left");
            return inner_->Pixels();
        }
        void Present(const gdi::RECT& rect) override { inner_->Present(rect); }

    private:
        FaultyWindowSystem& system_;
        std::unique_ptr<wsi::Window> inner_;
    };

    void ReadFault() {
        if (std::exchange(failRead_, false))
            throw std::runtime_error("no memory for the window's new surface");
    }

    std::optional<wsi::Event> Retarget(std::optional<wsi::Event> event) const {
        if (event && event->Target != nullptr) {
            auto it = wrappers_.find(event->Target);
            event->Target = it == wrappers_.end() ? nullptr : it->second;
        }
        return event;
    }

    wsi::HeadlessWindowSystem& inner_;
    bool failing_ = false;
    bool failOnce_ = false;
    bool failRead_ = false;
    std::map<const wsi::Window*, wsi::Window*> wrappers_;
};
