// A control's canvas outside a paint: it draws where the control is at each use, on the form's
// current surface, and its device context ends with the dispatch.
#include "vcl/controls/TCustomControl.h"
#include "vcl/forms/TApplication.h"
#include "vcl/forms/TForm.h"
#include "vcl/resources/ResourceTable.h"
#include "vcl/startup/Startup.h"
#include "wsi/headless/HeadlessWindowSystem.h"

#include <gtest/gtest.h>
#include <memory>

using namespace vcl;

namespace {

constexpr gdi::COLORREF Red = gdi::RGB(255, 0, 0);
constexpr gdi::COLORREF Blue = gdi::RGB(0, 0, 255);

// Fills itself through its canvas whenever asked, as a program draws outside a paint.
class Swatch : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    void Fill(gdi::COLORREF color) {
        Canvas()->Brush()->SetColor(TColor(color));
        Canvas()->FillRect(ClientRect());
    }
};

class ControlCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform_ = std::make_unique<PlatformScope>(screen_, resources_, ProgramInfo{"", "", ""});
        Application->CreateForm(form_);
        form_->SetBounds(0, 0, 100, 40);
        swatch_ = new Swatch(form_);
        swatch_->SetParent(form_);
        swatch_->SetBounds(0, 0, 10, 10);
        form_->Show();
        Application->ProcessMessages();
    }
    void TearDown() override { platform_.reset(); }

    const gdi::Surface& Drawn() const { return screen_.Windows().front()->Pixels(); }

    wsi::HeadlessWindowSystem screen_;
    ResourceTable resources_;
    std::unique_ptr<PlatformScope> platform_;
    TForm* form_ = nullptr;
    Swatch* swatch_ = nullptr;
};

} // namespace

TEST_F(ControlCanvasTest, AControlMovedAfterItDrewDrawsAtItsNewPlace) {
    swatch_->Fill(Red);
    swatch_->SetBounds(50, 20, 10, 10);
    swatch_->Fill(Blue);
    EXPECT_EQ(Drawn().GetPixel(5, 5), Red);
    EXPECT_EQ(Drawn().GetPixel(55, 25), Blue);
    EXPECT_EQ(Drawn().GetPixel(60, 25), ColorToRGB(form_->Color())) << "nothing beside it";
}

TEST_F(ControlCanvasTest, AfterTheFormShrankTheCanvasDrawsOnTheNewSurfaceOnly) {
    swatch_->SetBounds(0, 0, 100, 40);
    swatch_->Fill(Red);
    form_->SetBounds(0, 0, 30, 20);
    swatch_->Fill(Blue);
    ASSERT_EQ(Drawn().Width(), 30);
    EXPECT_EQ(Drawn().GetPixel(29, 19), Blue);
}

TEST_F(ControlCanvasTest, ItsDeviceContextEndsWithTheDispatchAndWhatItDrewIsShown) {
    swatch_->Fill(Red);
    ASSERT_TRUE(swatch_->Canvas()->HandleAllocated());
    screen_.MouseMove(90, 30);
    Application->ProcessMessages();
    EXPECT_FALSE(swatch_->Canvas()->HandleAllocated());
    EXPECT_EQ(screen_.Windows().front()->Screen().GetPixel(5, 5), Red);
}
