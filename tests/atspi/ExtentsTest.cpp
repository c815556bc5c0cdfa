// Where points a client gives land among the real program's controls: any int a client sends,
// in any of the coordinate types, is a point, and one beyond every edge lies in no control.
#include "atspi/Extents.h"

#include "support/ProgramFixture.h"
#include "vcl/controls/TLabel.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <vector>

using atspi::CoordType;

namespace {

class ExtentsTest : public ProgramFixture {};

// The two ends of int, where adding or taking off even a small origin can leave the range.
constexpr int Least = std::numeric_limits<int>::min();
constexpr int Most = std::numeric_limits<int>::max();

TEST_F(ExtentsTest, PointsAtTheEndsOfIntLieInNoControl) {
    const std::vector<const vcl::TControl*> controls = {Form1, Form1->Button1, &Panel()};
    // Four of the points keep one coordinate at an ordinary 5, so that only the extreme one can
    // put them outside.
    const std::vector<gdi::POINT> points = {{Least, 5}, {Most, 5},      {5, Least},
                                            {5, Most},  {Least, Least}, {Most, Most}};
    for (const CoordType type : {CoordType::Screen, CoordType::Window, CoordType::Parent})
        for (const vcl::TControl* control : controls)
            for (const gdi::POINT p : points) {
                // If a conversion wrapped around, Most plus an offset would turn up at the other
                // end of the range and might land inside the control.
                const gdi::POINT client = atspi::ToClient(*control, p.x, p.y, type);
                EXPECT_FALSE(control->ClientRect().Contains(client.x, client.y))
                    << "(" << p.x << ", " << p.y << ") in coordinates " << int(type);
            }
}

TEST_F(ExtentsTest, APointInsideAControlComesBackToItsClientCoordinates) {
    const vcl::TControl& button = *Form1->Button1;
    for (const CoordType type : {CoordType::Screen, CoordType::Window, CoordType::Parent}) {
        // The round trip needs no knowledge of where the window lies: the corner (3, 4) goes out
        // in each coordinate type and must come back as (3, 4).
        const gdi::RECT onType = atspi::FromClient(button, {3, 4, 5, 6}, type);
        const gdi::POINT client = atspi::ToClient(button, onType.left, onType.top, type);
        EXPECT_EQ(client.x, 3) << int(type);
        EXPECT_EQ(client.y, 4) << int(type);
    }
}

TEST_F(ExtentsTest, AControlsExtentsAreWhatItsWindowShowsOfIt) {
    const vcl::TControl& strip = Panel();
    // Without this the next check would prove nothing, because a strip that fits would never be
    // cut at the form's client height.
    ASSERT_GT(strip.Height(), Form1->ClientHeight()) << "the strip runs below the client area";
    EXPECT_EQ(atspi::ExtentsOf(strip, CoordType::Window),
              (gdi::RECT{0, 0, strip.Width(), Form1->ClientHeight()}));
    EXPECT_EQ(atspi::ExtentsOf(*Form1->Button1, CoordType::Window), Form1->Button1->BoundsRect())
        << "the button shows whole";
}

TEST_F(ExtentsTest, ALabelsCharactersHaveTheBoxesItDrawsThemIn) {
    auto* label = new vcl::TLabel(Form1);
    label->SetParent(Form1);
    label->SetWordWrap(true);
    label->SetCaption(u"ab cd");
    // One pixel less than the text needs on a single line forces a break at the space, while the
    // height of 40 has to hold both lines.
    label->SetBounds(0, 0, label->TextExtent(1000).cx - 1, 40);
    const std::optional<vcl::AccessibleText> text = label->AccessibleContent();
    ASSERT_TRUE(text.has_value());
    // One box per character, the space included, so index 3 is the "c" that begins the second
    // line.
    ASSERT_EQ(text->Boxes.size(), 5u);
    EXPECT_EQ(text->Boxes[0].left, 0);
    EXPECT_GT(text->Boxes[0].Width(), 0);
    EXPECT_EQ(text->Boxes[1].left, text->Boxes[0].right);
    EXPECT_EQ(text->Boxes[3].left, 0) << "cd wraps to the second line";
    EXPECT_EQ(text->Boxes[3].top, text->Boxes[0].bottom);
    for (const gdi::RECT& box : text->Boxes) {
        // A box without width covers no pixels, so only boxes with some width must lie wholly
        // inside the label.
        if (box.Width() > 0) {
            EXPECT_EQ(gdi::IntersectRect(box, label->ClientRect()), box);
        }
    }
}

} // namespace
