#pragma once

#include "wsi/WindowSystem.h"

namespace wsi {

class HeadlessWindowRecord;
class HeadlessWindowSystem;

// The window object the program owns. Its record stays with the window system, so what the
// window showed outlives it.
class HeadlessWindow final : public Window {
public:
    HeadlessWindow(HeadlessWindowSystem& system, HeadlessWindowRecord& record);
    ~HeadlessWindow() override;
    HeadlessWindow(const HeadlessWindow&) = delete;
    HeadlessWindow& operator=(const HeadlessWindow&) = delete;

    void Show() override;
    void SetCaption(const std::string& caption) override;
    void SetIcon(const base::IconImage& icon) override;
    void SetClientSize(int width, int height) override;
    gdi::SIZE ClientSize() const override;
    std::optional<gdi::POINT> ScreenOrigin() const override;
    gdi::Surface& Pixels() override;
    void Present(const gdi::RECT& rect) override;
    bool SetBackground(gdi::COLORREF colour) override;
    void ClearToBackground(const gdi::RECT& area) override;

private:
    HeadlessWindowSystem& system_;
    HeadlessWindowRecord& record_;
};

} // namespace wsi
