#pragma once

#include "gdi/Surface.h"
#include "gdi/Types.h"
#include "wsi/WindowSystem.h"

#include <optional>
#include <string>

namespace wsi {

// What an in-memory window shows and has been told. The window system keeps these for its
// whole life, so a test can still read a window after the program has destroyed it.
class HeadlessWindowRecord {
public:
    explicit HeadlessWindowRecord(const WindowParams& params);

    const std::string& Caption() const { return caption_; }
    const std::string& AppId() const { return appId_; }
    bool Resizable() const { return resizable_; }
    WindowRole Role() const { return role_; }
    bool IsShown() const { return shown_; }
    const std::optional<base::IconImage>& Icon() const { return icon_; }
    gdi::SIZE ClientSize() const { return {pixels_.Width(), pixels_.Height()}; }
    // Where the client area lies on the screen: the top-left corner unless a test moves it.
    gdi::POINT ScreenOrigin() const { return screenOrigin_; }
    void SetScreenOrigin(gdi::POINT origin) { screenOrigin_ = origin; }

    // The program's back buffer, and what a person sees: the parts presented so far.
    gdi::Surface& Pixels() { return pixels_; }
    const gdi::Surface& Pixels() const { return pixels_; }
    const gdi::Surface& Screen() const { return screen_; }
    int PresentCount() const { return presentCount_; }
    // The last presented rectangle, clipped to the client area.
    gdi::RECT LastPresented() const { return lastPresented_; }

    // The window object the program owns; null once the program has destroyed it.
    Window* Handle() const { return handle_; }
    bool IsOpen() const { return handle_ != nullptr; }

    // Returns whether the window was hidden until now; `order` counts the windows shown so far.
    bool Show(int order);
    // Among the windows of one system, a window shown later has a higher number; 0: hidden.
    int ShownOrder() const { return shownOrder_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }
    void SetIcon(const base::IconImage& icon) { icon_ = icon; }
    // A new size gets a new, black back buffer and a screen showing the background (black while
    // none was set); the same size keeps them.
    void SetClientSize(int width, int height);
    void Present(const gdi::RECT& rect);
    // The colour the screen shows where nothing was presented: all of it when first shown, all
    // of it after a resize, and what ClearToBackground names.
    void SetBackground(gdi::COLORREF colour) { background_ = colour; }
    void ClearToBackground(const gdi::RECT& area);
    void Attach(Window* handle) { handle_ = handle; }

private:
    std::string caption_;
    std::string appId_;
    bool resizable_ = true;
    WindowRole role_ = WindowRole::Normal;
    int shownOrder_ = 0;
    bool shown_ = false;
    std::optional<base::IconImage> icon_;
    gdi::POINT screenOrigin_{};
    gdi::Surface pixels_;
    gdi::Surface screen_;
    gdi::COLORREF background_ = gdi::RGB(0, 0, 0);
    int presentCount_ = 0;
    gdi::RECT lastPresented_;
    Window* handle_ = nullptr;
};

} // namespace wsi
