/*
 * Wraps a program's run in set-up and tear-down. RunProgram builds a PlatformScope, lets setUp
 * adjust Application, then calls the entry function; the scope's destructor undoes the set-up once
 * the result is taken.
 */
#include "vcl/startup/Startup.h"

#include "vcl/forms/AccessibilityStart.h"
#include "vcl/forms/TApplication.h"
#include "vcl/forms/TScreen.h"
#include "vcl/graphics/StyleServices.h"
#include "vcl/resources/IconLoader.h"
#include "vcl/resources/ModuleResources.h"

#include <utility>
#include <vector>

namespace vcl {

// The old text settings are saved here, before the body replaces them; fonts_ must stay declared
// first because that read uses it.
PlatformScope::PlatformScope(wsi::WindowSystem& windowSystem, const ResourceTable& resources,
                             const ProgramInfo& info, AccessibilityStarter accessibility)
    : fonts_(gdi::FontSystem::Current()), previousTextSettings_(fonts_.DesktopSettings()) {
    SetModuleResources(&resources);
    StyleServices::SetEnabled(resources.Manifest().VisualStyles);
    Screen().SetPixelsPerInch(windowSystem.PixelsPerInch());
    fonts_.SetDesktopSettings(windowSystem.TextSettings());
    Application = new TApplication(windowSystem);
    Application->SetTitle(info.Title);
    Application->SetAppId(info.AppId);
    Application->SetIcon(LoadIconImage(resources, "MAINICON"));
    if (accessibility)
        Application->AddIdleHook(AccessibilityStartHook(*Application, std::move(accessibility)));
}

PlatformScope::~PlatformScope() {
    // Components are destroyed while Application still points to a live object.
    Application->DestroyComponents();
    delete Application;
    Application = nullptr;
    SetModuleResources(nullptr);
    fonts_.SetDesktopSettings(previousTextSettings_);
}

int RunProgram(wsi::WindowSystem& windowSystem, const ResourceTable& resources, EntryFunction entry,
               const ProgramInfo& info, AccessibilityStarter accessibility,
               const ApplicationSetUp& setUp) {
    const PlatformScope platform(windowSystem, resources, info, std::move(accessibility));
    if (setUp)
        setUp(*Application);
    // The entry takes a writable, null-terminated char*, so it gets its own copy, which lasts
    // until it returns.
    std::vector<char> commandLine(info.CommandLine.begin(), info.CommandLine.end());
    commandLine.push_back('\0');
    return entry(nullptr, nullptr, commandLine.data(), SW_SHOWDEFAULT);
}

} // namespace vcl
