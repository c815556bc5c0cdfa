// A control whose painting fails: the error is shown and the control can still draw afterwards.
#include "support/ProgramFixture.h"
#include "vcl/controls/TCustomPanel.h"

#include <utility>

using namespace vcl;

namespace {

// A red panel whose first Paint fails halfway, after it has used its canvas.
class FailingPanel : public TCustomPanel {
public:
    using TCustomPanel::TCustomPanel;

protected:
    void Paint() override {
        Canvas()->Brush()->SetColor(clRed);
        Canvas()->FillRect(ClientRect());
        if (std::exchange(fail_, false))
            throw Exception("the panel could not paint");
    }

private:
    bool fail_ = true;
};

class PaintFaultTest : public ProgramFixture {};

} // namespace

TEST_F(PaintFaultTest, AFailedPaintLeavesTheCanvasFreeToDrawAgain) {
    auto* panel = new FailingPanel(Form1);
    panel->SetParent(Form1);
    panel->SetBounds(540, 0, 20, 20);
    Settle();
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_EQ(boxes_.Boxes()[0].Text, "the panel could not paint");
    EXPECT_FALSE(panel->Canvas()->HandleAllocated())
        << "the canvas still holds the device context of the paint that failed";

    panel->Canvas()->Brush()->SetColor(clBlue);
    panel->Canvas()->FillRect({0, 0, 20, 20});
    EXPECT_EQ(Window().Pixels().GetPixel(545, 5), gdi::RGB(0, 0, 255));
}
