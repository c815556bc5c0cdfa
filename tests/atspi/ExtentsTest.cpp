// Where points a client gives land among the real program's controls: any int a client sends,
// in any of the coordinate types, is a point, and one beyond every edge lies in no control.
#include "atspi/Extents.h"

#include "support/ProgramFixture.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

using atspi::CoordType;

namespace {

class ExtentsTest : public ProgramFixture {};

constexpr int Least = std::numeric_limits<int>::min();
constexpr int Most = std::numeric_limits<int>::max();

TEST_F(ExtentsTest, PointsAtTheEndsOfIntLieInNoControl) {
    const std::vector<const vcl::TControl*> controls = {Form1, Form1->Button1, &Panel()};
    const std::vector<gdi::POINT> points = {{Least, 5}, {Most, 5},      {5, Least},
                                            {5, Most},  {Least, Least}, {Most, Most}};
    for (const CoordType type : {CoordType::Screen, CoordType::Window, CoordType::Parent})
        for (const vcl::TControl* control : controls)
            for (const gdi::POINT p : points) {
                const gdi::POINT client = atspi::ToClient(*control, p.x, p.y, type);
                EXPECT_FALSE(control->ClientRect().Contains(client.x, client.y))
                    << "(" << p.x << ", " << p.y << ") in coordinates " << int(type);
            }
}

TEST_F(ExtentsTest, APointInsideAControlComesBackToItsClientCoordinates) {
    const vcl::TControl& button = *Form1->Button1;
    for (const CoordType type : {CoordType::Screen, CoordType::Window, CoordType::Parent}) {
        const gdi::RECT onType = atspi::FromClient(button, {3, 4, 5, 6}, type);
        const gdi::POINT client = atspi::ToClient(button, onType.left, onType.top, type);
        EXPECT_EQ(client.x, 3) << int(type);
        EXPECT_EQ(client.y, 4) << int(type);
    }
}

} // namespace
