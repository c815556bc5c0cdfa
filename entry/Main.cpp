#include "app/WinMain.h"
#include "atspi/ApplicationHost.h"
#include "base/UserCache.h"
#include "gdi/ScopedFontSystem.h"
#include "vcl/forms/AccessibilityStart.h"
#include "vcl/forms/TApplication.h"
#include "vcl/forms/TForm.h"
#include "vcl/startup/EmbeddedResources.h"
#include "vcl/startup/Startup.h"
#include "wsi/DisplayUnavailable.h"
#include "wsi/OpenWindowSystem.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

// The application's one id: its X11 window class and Wayland app id, the name of its desktop
// entry and icon, and its AppStream id.
constexpr const char* AppId = "org.glyphstrip.glyphstrip";
// The folder the program keeps its cache in, under the user's cache directory.
constexpr const char* CacheFolder = "glyphstrip";

// The system's fonts, with the faces chosen kept in the user's cache between runs: a start whose
// font configuration has not changed reads them there rather than loading the configuration.
std::unique_ptr<gdi::FontSystem> ProgramFonts() {
    if (const auto cache = base::UserCacheDirectory(CacheFolder))
        return gdi::FontSystem::FromSystemConfigRemembered(*cache / "font-choices");
    return gdi::FontSystem::FromSystemConfig();
}

// Whenever the loop goes to sleep, the fonts are checked and what they learnt is kept; the hooks
// before this one (the bridge's start) have the first frame sent first. Fonts that no longer hold
// (kept choices whose configuration changed) have every form painted again before the loop
// sleeps, so that a frame drawn with them is followed at once by one drawn right.
vcl::IdleHook CheckAndKeepFontChoices(gdi::FontSystem& fonts, vcl::TApplication& application) {
    return [&fonts, &application](vcl::IdleTurn turn) {
        if (turn != vcl::IdleTurn::BeforeSleep)
            return vcl::IdleAnswer::Sleep;
        if (!fonts.VerifyChoices()) {
            for (vcl::TForm* form : application.Forms())
                form->Invalidate();
            return vcl::IdleAnswer::SendBeforeSleeping;
        }
        fonts.SaveChoices();
        return vcl::IdleAnswer::Sleep;
    };
}

} // namespace

// The process entry: opens the display, then runs the program on it, with the bridge to the
// desktop's accessibility bus once its first frame is shown and the font choices kept. Without a
// display the program cannot show anything, so it says so and stops before any of its own code
// runs.
int main(int argc, char** argv) {
    const std::string name = std::filesystem::path(argc > 0 ? argv[0] : "glyphstrip").stem();
    std::unique_ptr<wsi::WindowSystem> windowSystem;
    try {
        windowSystem = wsi::OpenWindowSystem();
    } catch (const wsi::DisplayUnavailable& e) {
        std::cerr << name << ": " << e.what() << '\n';
        return 1;
    } catch (const std::exception& e) {
        // What the process itself lacks to start (descriptors, memory), said as it failed.
        std::cerr << name << ": cannot open a display: " << e.what() << '\n';
        return 1;
    }
    const gdi::ScopedFontSystem fonts(ProgramFonts());
    vcl::ProgramInfo info;
    info.Title = name;
    info.AppId = AppId;
    for (int i = 1; i < argc; ++i)
        info.CommandLine += (i > 1 ? " " : "") + std::string(argv[i]);
    // The bridge is given the application it speaks for; its start comes before the fonts' hook,
    // which then finds the first frame sent.
    const auto setUp = [&name, &fonts](vcl::TApplication& application) {
        application.AddIdleHook(
            vcl::AccessibilityStartHook(application, atspi::AtspiStarter(name, application)));
        application.AddIdleHook(CheckAndKeepFontChoices(fonts.System(), application));
    };
    return vcl::RunProgram(*windowSystem, vcl::EmbeddedResources(), WinMain, info, {}, setUp);
}
