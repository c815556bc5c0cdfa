// A control's canvas outside a paint: it draws where the control is at each use, on the form's
// current surface, and its device context ends with the dispatch.
#include "support/ControlOnForm.h"
#include "vcl/controls/TCustomControl.h"

using namespace vcl;

namespace {

constexpr gdi::COLORREF Red = gdi::RGB(255, 0, 0);
constexpr gdi::COLORREF Blue = gdi::RGB(0, 0, 255);

// Fills itself through its canvas whenever asked, as a program draws outside a paint.
class Swatch : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    // ClientRect is in the control's own coordinates, so where the fill lands on the form depends
    // on the place the canvas takes from the control.
    void Fill(gdi::COLORREF color) {
        Canvas()->Brush()->SetColor(TColor(color));
        Canvas()->FillRect(ClientRect());
    }
};

class ControlCanvasTest : public ControlOnForm<Swatch> {
protected:
    // The control starts in the top left 10 by 10 pixels, so (5, 5) lies inside it and (99, 39)
    // far from it.
    ControlCanvasTest() : ControlOnForm({100, 40}, {0, 0, 10, 10}) {}

    // The surface drawn on, which the tests read straight after a fill; what Shown() gives is read
    // once messages have been processed.
    const gdi::Surface& Drawn() const { return screen_.Windows().front()->Pixels(); }
    const gdi::Surface& Shown() const { return screen_.Windows().front()->Screen(); }
};

} // namespace

TEST_F(ControlCanvasTest, AControlMovedAfterItDrewDrawsAtItsNewPlace) {
    control_->Fill(Red);
    control_->SetBounds(50, 20, 10, 10);
    control_->Fill(Blue);
    EXPECT_EQ(Drawn().GetPixel(5, 5), Red);
    EXPECT_EQ(Drawn().GetPixel(55, 25), Blue);
    // The control now covers columns 50 to 59, so column 60 is the first one past its right edge.
    EXPECT_NE(Drawn().GetPixel(60, 25), Blue) << "nothing beside it";
}

TEST_F(ControlCanvasTest, WhereAControlNoLongerLiesTheFormsColourShows) {
    control_->Fill(Red);
    // The move gives ProcessMessages an event to dispatch, and (90, 30) lies outside the control
    // at both its old and its new place.
    screen_.MouseMove(90, 30);
    Application->ProcessMessages();
    ASSERT_EQ(Shown().GetPixel(5, 5), Red);
    control_->SetBounds(50, 20, 10, 10);
    screen_.MouseMove(91, 30);
    Application->ProcessMessages();
    EXPECT_EQ(Shown().GetPixel(5, 5), ColorToRGB(form_->Color())) << "its old place";
    EXPECT_EQ(Shown().GetPixel(99, 39), ColorToRGB(form_->Color())) << "beyond every control";
}

TEST_F(ControlCanvasTest, AFormGivenAnotherColourShowsItAllAround) {
    Application->ProcessMessages();
    form_->SetColor(clRed);
    Application->ProcessMessages();
    EXPECT_EQ(Shown().GetPixel(99, 39), Red);
    EXPECT_EQ(Shown().GetPixel(30, 5), Red);
}

TEST_F(ControlCanvasTest, AfterTheFormShrankTheCanvasDrawsOnTheNewSurfaceOnly) {
    control_->SetBounds(0, 0, 100, 40);
    control_->Fill(Red);
    // The control was given 100 by 40, more than the form now has, so (29, 19) is the last pixel
    // of the new surface that its fill can reach.
    form_->SetBounds(0, 0, 30, 20);
    control_->Fill(Blue);
    ASSERT_EQ(Drawn().Width(), 30);
    EXPECT_EQ(Drawn().GetPixel(29, 19), Blue);
}

TEST_F(ControlCanvasTest, ItsDeviceContextEndsWithTheDispatchAndWhatItDrewIsShown) {
    control_->Fill(Red);
    // Without this, the check after the dispatch would also pass if the canvas had never held a
    // device context.
    ASSERT_TRUE(control_->Canvas()->HandleAllocated());
    screen_.MouseMove(90, 30);
    Application->ProcessMessages();
    EXPECT_FALSE(control_->Canvas()->HandleAllocated());
    EXPECT_EQ(screen_.Windows().front()->Screen().GetPixel(5, 5), Red);
}
