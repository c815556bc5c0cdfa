#include "vcl/startup/Startup.h"

#include "vcl/forms/TApplication.h"
#include "vcl/forms/TScreen.h"
#include "vcl/graphics/StyleServices.h"
#include "vcl/resources/IconLoader.h"
#include "vcl/resources/Manifest.h"
#include "vcl/resources/ModuleResources.h"

#include <vector>

namespace vcl {
namespace {

bool ManifestAsksForStyles(const ResourceTable& resources) {
    const auto manifest = resources.FindResource(RT_MANIFEST, std::uint16_t(1));
    return manifest && ManifestRequestsVisualStyles(*manifest);
}

} // namespace

int RunProgram(std::unique_ptr<wsi::WindowSystem> windowSystem, const ResourceTable& resources,
               EntryFunction entry, const ProgramInfo& info) {
    SetModuleResources(&resources);
    StyleServices::SetEnabled(ManifestAsksForStyles(resources));
    Screen().SetPixelsPerInch(windowSystem->PixelsPerInch());

    Application = new TApplication(std::move(windowSystem));
    Application->SetTitle(info.Title);
    Application->SetAppId(info.AppId);
    Application->SetIcon(LoadIconImage(resources, "MAINICON"));

    std::vector<char> commandLine(info.CommandLine.begin(), info.CommandLine.end());
    commandLine.push_back('\0');
    const int result = entry(nullptr, nullptr, commandLine.data(), SW_SHOWDEFAULT);

    Application->DestroyComponents();
    delete Application;
    Application = nullptr;
    SetModuleResources(nullptr);
    return result;
}

} // namespace vcl
