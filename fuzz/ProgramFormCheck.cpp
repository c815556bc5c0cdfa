#include "ProgramFormCheck.h"

#include "ErrorMessageChecks.h"
#include "app/Unit1.h"
#include "vcl/Exceptions.h"
#include "vcl/forms/TApplication.h"
#include "vcl/startup/EmbeddedResources.h"
#include "vcl/startup/Startup.h"
#include "wsi/headless/HeadlessWindowSystem.h"

#include <vector>

namespace fuzzcheck {
namespace {

// The program's own resources with the main form's layout replaced.
vcl::ResourceTable WithLayout(std::span<const std::uint8_t> bytes) {
    std::vector<vcl::ResourceEntry> entries = vcl::EmbeddedResources().Entries();
    for (vcl::ResourceEntry& entry : entries)
        if (entry.Name == vcl::ResourceId("TFORM1"))
            entry.Data = bytes;
    return vcl::ResourceTable(std::move(entries));
}

void CreateAndShow(std::size_t size) {
    try {
        vcl::Application->CreateForm(Form1);
    } catch (const vcl::EReadError& error) {
        RequireOffsetMessage(error.Message(), size);
        return;
    }
    Form1->Show();
    vcl::Application->ProcessMessages();
}

} // namespace

void CheckProgramForm(std::span<const std::uint8_t> bytes) {
    wsi::HeadlessWindowSystem screen;
    const vcl::ResourceTable resources = WithLayout(bytes);
    {
        const vcl::PlatformScope platform(screen, resources,
                                          vcl::ProgramInfo{"glyphstrip", "", ""});
        CreateAndShow(bytes.size());
    }
    Form1 = nullptr;
}

} // namespace fuzzcheck
