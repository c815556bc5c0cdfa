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
    return vcl::ResourceTable(std::move(entries), vcl::EmbeddedResources().Manifest());
}

// A person's first moments with the form: a click on where the button was meant to be and on
// where the layout put it, a move over the strip, one tick. The handlers need both components,
// which a layout may leave out.
void UseForm(wsi::HeadlessWindowSystem& screen) {
    if (Form1->Button1 == nullptr || Form1->Timer1 == nullptr)
        return;
    const vcl::TButton& button = *Form1->Button1;
    screen.Click(492, 29);
    screen.Click(button.Left() + button.Width() / 2, button.Top() + button.Height() / 2);
    screen.MouseMove(30, 5);
    vcl::Application->ProcessMessages();
    screen.Advance(200);
    vcl::Application->ProcessMessages();
}

void CreateAndUse(wsi::HeadlessWindowSystem& screen, std::size_t size) {
    try {
        vcl::Application->CreateForm(Form1);
    } catch (const vcl::EReadError& error) {
        RequireOffsetMessage(error.Message(), size);
        return;
    }
    Form1->Show();
    vcl::Application->ProcessMessages();
    UseForm(screen);
}

} // namespace

void CheckProgramForm(std::span<const std::uint8_t> bytes) {
    wsi::HeadlessWindowSystem screen;
    const vcl::ResourceTable resources = WithLayout(bytes);
    {
        const vcl::PlatformScope platform(screen, resources,
                                          vcl::ProgramInfo{"glyphstrip", "", ""});
        CreateAndUse(screen, bytes.size());
    }
    Form1 = nullptr;
}

} // namespace fuzzcheck
