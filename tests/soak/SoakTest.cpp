// The real main form under a long, reproducible run of timer ticks, mouse moves, clicks, window
// resizes and repaint requests. GLYPHSTRIP_SOAK_TICKS sets the number of ticks (default 3000).
#include "gdi/FontSystem.h"
#include "support/Button1.h"
#include "support/GlyphRow.h"
#include "support/ProgramFixture.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr gdi::COLORREF White = gdi::RGB(255, 255, 255);
constexpr long DefaultTicks = 3000;
constexpr std::uint32_t Seed = 20240611; // the test's own generator; the program's is untouched
constexpr gdi::SIZE DesignedSize{572, 54};

long SoakTicks() {
    const char* setting = std::getenv("GLYPHSTRIP_SOAK_TICKS");
    const long ticks = setting != nullptr ? std::strtol(setting, nullptr, 10) : DefaultTicks;
    return ticks >= 4 ? ticks : DefaultTicks;
}

// What memory the program holds at one point of the run.
struct Sample {
    std::size_t HeapBytes = 0;
    std::size_t GlyphCacheBytes = 0;
};

class SoakTest : public ProgramFixture {
protected:
    int Uniform(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }

    void Tick() {
        screen_.Advance(200);
        Settle();
    }

    // One piece of input other than time passing; resizes are rare, as each paints a new
    // surface of up to 12 million pixels.
    void Act() {
        const int choice = Uniform(0, 99);
        const std::size_t kind = choice < 45 ? 0 : choice < 80 ? 1 : choice < 95 ? 2 : 3;
        if (kind == 0)
            MoveMouse();
        else if (kind == 1)
            Click();
        else if (kind == 2)
            Expose();
        else
            Resize();
        ++actionCounts_[kind];
        Settle();
    }

    void MoveMouse() {
        const gdi::SIZE size = Window().ClientSize();
        screen_.MouseMove(Uniform(-20, size.cx + 20), Uniform(-20, size.cy + 20));
    }

    // On the button near its centre, on the columns the strip panel covers, or anywhere.
    void Click() {
        const int where = Uniform(0, 2);
        if (where == 0) {
            const gdi::POINT centre = Button1Centre();
            screen_.Click(centre.x + Uniform(-30, 30), centre.y + Uniform(-10, 10));
        } else if (where == 1) {
            screen_.Click(448 + Uniform(0, 1), Uniform(13, 45));
        } else {
            const gdi::SIZE size = Window().ClientSize();
            screen_.Click(Uniform(-20, size.cx + 20), Uniform(-20, size.cy + 20));
        }
    }

    void Expose() {
        const gdi::SIZE size = Window().ClientSize();
        wsi::Event exposed{.Type = wsi::Event::Kind::Exposed};
        exposed.X = Uniform(0, size.cx);
        exposed.Y = Uniform(0, size.cy);
        exposed.Width = Uniform(0, size.cx - exposed.X);
        exposed.Height = Uniform(0, size.cy - exposed.Y);
        screen_.Push(exposed);
    }

    // Any size from nothing to 4000 x 3000, the extremes among them.
    void Resize() {
        static constexpr std::array<gdi::SIZE, 3> Extremes{{{0, 0}, {4000, 3000}, {1, 1}}};
        const int pick = Uniform(0, 9);
        const gdi::SIZE size = pick < int(Extremes.size())
                                   ? Extremes[std::size_t(pick)]
                                   : gdi::SIZE{Uniform(0, 4000), Uniform(0, 3000)};
        screen_.Resize(size.cx, size.cy);
    }

    // Memory at the designed size after one more tick, so that samples compare like with like.
    Sample Measure() {
        screen_.Resize(DesignedSize.cx, DesignedSize.cy);
        Settle();
        Tick();
        return {mallinfo2().uordblks, gdi::FontSystem::Current().Statistics().GlyphCacheBytes};
    }

    // A line for the record: what the run did and the memory samples.
    void Report(long ticks, const std::vector<Sample>& quarters) const {
        std::printf("%ld ticks, %d moves, %d clicks, %d exposes, %d resizes; heap/glyph cache:",
                    ticks, actionCounts_[0], actionCounts_[1], actionCounts_[2], actionCounts_[3]);
        for (const Sample& sample : quarters)
            std::printf(" %zu/%zu", sample.HeapBytes, sample.GlyphCacheBytes);
        std::printf("\n");
    }

    std::mt19937 random_{Seed};
    std::array<int, 4> actionCounts_{};
};

bool InsideSomeCell(const ODrawPanel& panel, int x, int y) {
    for (const ODrawPanel::Item& item : panel.Glyphs)
        if (x >= item.BoxLeft && x < item.BoxLeft + item.BoxWidth && y >= item.BoxTop &&
            y < item.BoxTop + item.BoxHeight)
            return true;
    return false;
}

void ExpectWhiteOutsideCells(const ODrawPanel& panel) {
    const gdi::Surface& picture = panel.Bitmap->Surface();
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            if (!InsideSomeCell(panel, x, y)) {
                ASSERT_EQ(picture.GetPixel(x, y), White) << "at " << x << "," << y;
            }
        }
    }
}

} // namespace

TEST_F(SoakTest, ManyTicksAmidRandomInputLeaveAWholeStripAndFlatMemory) {
    const long ticks = SoakTicks();
    std::vector<Sample> quarters;
    for (long tick = 1; tick <= ticks; ++tick) {
        for (int actions = Uniform(0, 2); actions > 0; --actions)
            Act();
        Tick();
        if (tick % (ticks / 4) == 0 && quarters.size() < 4)
            quarters.push_back(Measure());
    }
    Report(ticks, quarters);
    ClickButton1(screen_); // the timer may never have started if no click hit the button
    Tick();

    const ODrawPanel& panel = Panel();
    ASSERT_EQ(panel.Glyphs.size(), 17u);
    EXPECT_TRUE(TilesOneRow(panel.Glyphs));
    EXPECT_TRUE(AllAsTallAsTheFirst(panel.Glyphs));
    for (const ODrawPanel::Item& item : panel.Glyphs)
        EXPECT_GT(item.BoxWidth, 0);
    ExpectWhiteOutsideCells(panel);
    EXPECT_TRUE(Form1->Timer1->Enabled());
    EXPECT_TRUE(boxes_.Boxes().empty());

    ASSERT_EQ(quarters.size(), 4u);
    const std::size_t heapTolerance = 256 * 1024 + quarters[1].HeapBytes / 50;
    EXPECT_LE(quarters[3].HeapBytes, quarters[1].HeapBytes + heapTolerance)
        << "heap in use grew from " << quarters[1].HeapBytes << " to " << quarters[3].HeapBytes;
    EXPECT_LE(quarters[3].GlyphCacheBytes, quarters[1].GlyphCacheBytes + 64 * 1024)
        << "glyph cache grew from " << quarters[1].GlyphCacheBytes << " to "
        << quarters[3].GlyphCacheBytes;
}
