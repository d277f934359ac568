/*
 * Checks how a 1024x768 frame is fitted into a drawable of another size and how pointer positions
 * in the window map back into that frame. The expected positions come from scaling window units to
 * drawable pixels, subtracting the box's offset and dividing by its scale. The remaining tests
 * turn typed UTF-8 into single-byte text and swap the clock shared by the whole process.
 */
#include "platform/letterbox.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "platform/time_source.h"

namespace {

struct C_FIT_CASE {
    int drawableWidth, drawableHeight;
    int x, y, width, height;
};

// The smaller scale wins: 1920x1080 allows 1.875 across but 1080/768 = 1.40625 down, so the width
// is 1440 and the spare 480 pixels give x = 240. At 1x1000 the height works out at 0.75 and is
// raised to 1.
TEST(Letterbox, FitKeepsTheAspectAndCentres) {
    const C_FIT_CASE cases[] = {
        {1024, 768, 0, 0, 1024, 768},      // the frame's own size: no bar
        {2048, 1536, 0, 0, 2048, 1536},    // HiDPI, same aspect
        {1920, 1080, 240, 0, 1440, 1080},  // wide: bars left and right
        {1024, 1000, 0, 116, 1024, 768},   // tall: bars above and below
        {800, 600, 0, 0, 800, 600},        // smaller, same aspect
        {1, 1000, 0, 499, 1, 1},           // degenerate but never empty
    };
    for (const C_FIT_CASE& c : cases) {
        const platform::C_LETTERBOX box =
            platform::FitFrame(1024, 768, c.drawableWidth, c.drawableHeight);
        EXPECT_EQ(box.x, c.x) << c.drawableWidth << "x" << c.drawableHeight;
        EXPECT_EQ(box.y, c.y) << c.drawableWidth << "x" << c.drawableHeight;
        EXPECT_EQ(box.width, c.width) << c.drawableWidth << "x" << c.drawableHeight;
        EXPECT_EQ(box.height, c.height) << c.drawableWidth << "x" << c.drawableHeight;
    }
    const platform::C_LETTERBOX none = platform::FitFrame(1024, 768, 0, 768);
    EXPECT_EQ(none.width, 0);
}

struct C_POINT_CASE {
    const char* what;
    double windowX, windowY;
    int windowWidth, windowHeight, drawableWidth, drawableHeight;
    int frameX, frameY;
};

// Each axis is clamped by itself. Over the left bar x 100 lies before the box's 240 and gives 0,
// while y still follows the pointer: 500 / 1.40625 = 355.6, cut to 355.
TEST(Letterbox, PointerMapsIntoTheFrameAndClampsOverBars) {
    const C_POINT_CASE cases[] = {
        {"same size", 100, 200, 1024, 768, 1024, 768, 100, 200},
        {"bottom-right pixel", 1023, 767, 1024, 768, 1024, 768, 1023, 767},
        {"twice the size", 200, 400, 2048, 1536, 2048, 1536, 100, 200},
        {"HiDPI: window units are half the pixels", 100, 200, 1024, 768, 2048, 1536, 100, 200},
        {"wide window, over the left bar", 100, 500, 1920, 1080, 1920, 1080, 0, 355},
        {"wide window, over the right bar", 1800, 0, 1920, 1080, 1920, 1080, 1023, 0},
        {"wide window, frame centre", 960, 540, 1920, 1080, 1920, 1080, 512, 384},
        {"tall window, over the top bar", 512, 10, 1024, 1000, 1024, 1000, 512, 0},
        {"tall window, over the bottom bar", 512, 990, 1024, 1000, 1024, 1000, 512, 767},
        {"outside the window", -50, 5000, 1024, 768, 1024, 768, 0, 767},
        {"empty window", 10, 10, 0, 0, 0, 0, 0, 0},
    };
    for (const C_POINT_CASE& c : cases) {
        // -1 is no valid result, so an output left unset fails the case.
        int x = -1;
        int y = -1;
        platform::WindowToFrame(c.windowX, c.windowY, c.windowWidth, c.windowHeight,
                                c.drawableWidth, c.drawableHeight, 1024, 768, &x, &y);
        EXPECT_EQ(x, c.frameX) << c.what;
        EXPECT_EQ(y, c.frameY) << c.what;
    }
}

TEST(CodePage, TypedTextBecomesTheEditionsBytes) {
    EXPECT_STREQ(platform::GameCodePage(1), "CP1252");
    EXPECT_STREQ(platform::GameCodePage(5), "CP1251");
    // é, the euro sign (0x80 in 1252), and a character 1252 lacks (dropped alone).
    EXPECT_EQ(platform::Utf8ToCodePage("a\xC3\xA9\xE2\x82\xAC\xE4\xB8\x80z", "CP1252"),
              "a\xE9\x80z");
    // Cyrillic Д is 0xC4 in 1251.
    EXPECT_EQ(platform::Utf8ToCodePage("\xD0\x94", "CP1251"), "\xC4");
    // A broken sequence is dropped, not read past.
    EXPECT_EQ(platform::Utf8ToCodePage("x\xC3", "CP1252"), "x");
}

TEST(TimeSource, VirtualClockStepsPerFrameAndIsInstalledForAll) {
    platform::C_VIRTUAL_TIME_SOURCE clock(20, 1000);
    EXPECT_EQ(clock.NowMs(), 1000u);
    clock.NextFrame();
    clock.NextFrame();
    EXPECT_EQ(clock.NowMs(), 1040u);
    // The call returns the source it replaces; nullptr means none was installed before.
    EXPECT_EQ(platform::SetTimeSource(&clock), nullptr);
    EXPECT_EQ(&platform::TimeSource(), &clock);
    // The clock is a local object, so it has to be uninstalled before the test ends.
    EXPECT_EQ(platform::SetTimeSource(nullptr), &clock);
    EXPECT_NE(&platform::TimeSource(), &clock);
}

}  // namespace
