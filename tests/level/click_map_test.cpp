/*
 * Checks the click map's pixel values, the files it accepts and the walk from a clicked pixel to
 * ground one can walk on. The maps come from text art that a helper turns into bitmaps, so the
 * strings in a test show the map as it lies, top row first. On a walk the colour sets the
 * direction: black goes down, blue up, green right and red left, and white is the ground looked
 * for. Grey goes down like black unless the caller has it count as white.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "io/vz_codec.h"
#include "level/click_map.h"
#include "tests/level/click_map_bitmap.h"

namespace {

TEST(ClickMap, ValuesAreTheFileBytesWithTheFirstHighest) {
    // Bottom-up in the file, top-down here.
    const std::unique_ptr<C_CLICK_MAP> map = ClickMapFromArt({"BGRW", "KYX."});
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Width(), 4);
    EXPECT_EQ(map->Height(), 2);
    const uint32_t top[] = {kClickBlue, kClickGreen, kClickRed, kClickWhite};
    for (int32_t x = 0; x < 4; ++x) {
        EXPECT_EQ(map->Value(x, 0), top[x]) << x;
    }
    EXPECT_EQ(map->Value(0, 1), kClickBlack);
    EXPECT_EQ(map->Value(1, 1), kClickGrey);
    EXPECT_EQ(map->Value(2, 1), 0x123456u);
    // Columns run from 0 to 3, so 4 is already outside; a negative row is answered the same way.
    EXPECT_EQ(map->Value(4, 0), kClickOutside);
    EXPECT_EQ(map->Value(0, -1), kClickOutside);
}

TEST(ClickMap, ReadsOnlyCompressed24BitBitmaps) {
    const std::vector<uint8_t> bmp = ClickBitmap({"WK", "KW"});
    std::vector<uint8_t> vz;
    ASSERT_TRUE(Compress(bmp.data(), static_cast<uint32_t>(bmp.size()), &vz));
    const std::string path = testing::TempDir() + "m_click" + std::to_string(getpid()) + ".vz";
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(vz.data(), 1, vz.size(), file);
    std::fclose(file);
    const std::unique_ptr<C_CLICK_MAP> map = C_CLICK_MAP::CreateFromFile(path.c_str());
    // Removed before the checks, so a failing one leaves no file behind.
    std::remove(path.c_str());
    ASSERT_NE(map, nullptr);
    // The right pixel of the top row "WK"; with the rows upside down it would be white.
    EXPECT_EQ(map->Value(1, 0), kClickBlack);

    EXPECT_EQ(C_CLICK_MAP::CreateFromFile((path + ".missing").c_str()), nullptr);
    // The bitmap itself is not the click map's file form.
    EXPECT_EQ(C_CLICK_MAP::CreateFromVz(bmp.data(), bmp.size()), nullptr);
    std::vector<uint8_t> wide = ClickBitmap({"WK"}, 32);
    EXPECT_EQ(C_CLICK_MAP::CreateFromBmp(wide.data(), wide.size()), nullptr);
    // One byte short of the full pixel rows is enough for a refusal.
    EXPECT_EQ(C_CLICK_MAP::CreateFromBmp(bmp.data(), bmp.size() - 1), nullptr);
}

// The end position counts only where lands is true.
struct C_WALK {
    const char* what;
    std::vector<std::string> art;
    int32_t x, y;
    bool greyAsWhite;
    bool lands;
    int32_t endX, endY;
};

TEST(ClickMap, WalksToWalkableGround) {
    // A run goes on until it meets another of the six colours and stops one step past that pixel;
    // the colour there rules next. In the first circle black goes down from y = 0, meets blue at 2
    // and stops at 3; blue goes up, meets black at 1 and stops at 0, where it all began. Such a
    // walk has to give up and report no landing instead of running for ever.
    const C_WALK walks[] = {
        {"white lands where it is", {"W"}, 0, 0, false, true, 0, 0},
        // The run reads the first white pixel (y = 3) and stops one step past it.
        {"black walks down into the ground",
         {"K", "K", "K", "W", "W", "W"},
         0,
         0,
         false,
         true,
         0,
         4},
        {"blue walks up", {"W", "W", "B", "B"}, 0, 3, false, true, 0, 0},
        {"green walks right", {"KGGWW"}, 1, 0, false, true, 4, 0},
        {"red walks left", {"WWRR"}, 3, 0, false, true, 0, 0},
        {"grey as white lands on the grey pixel", {"Y", "W"}, 0, 0, true, true, 0, 0},
        {"grey walks down otherwise", {"Y", "Y", "W", "W"}, 0, 0, false, true, 0, 3},
        {"grey met on the way ends one past it", {"K", "Y", "W"}, 0, 0, true, true, 0, 2},
        // The black run starts where the green one stopped: one step past the turn.
        {"a run changes direction", {"GGKK", "...K", "...W", "...W"}, 0, 0, false, true, 3, 3},
        {"another colour ends the walk", {"K", "X", "W"}, 0, 0, false, false, 0, 0},
        {"leaving the picture", {"K", "K"}, 0, 0, false, false, 0, 0},
        {"leaving to the left", {"RRW"}, 1, 0, false, false, 0, 0},
        // The ground is the last row: the step past it is off the picture.
        {"landing past the last row", {"K", "W"}, 0, 0, false, false, 0, 0},
        {"a click off the picture", {"W"}, 1, 0, false, false, 0, 0},
        {"a click at a negative position", {"W"}, 0, -1, false, false, 0, 0},
        // Black runs down onto blue, blue runs back up onto black: round and round.
        {"a circle", {"K", "K", "B", "B", "W"}, 0, 0, false, false, 0, 0},
        {"a circle sideways", {"GGRR", "WWWW"}, 0, 0, false, false, 0, 0},
    };
    for (const C_WALK& walk : walks) {
        const std::unique_ptr<C_CLICK_MAP> map = ClickMapFromArt(walk.art);
        ASSERT_NE(map, nullptr) << walk.what;
        // No map has a pixel at -7, so a failed walk that wrote to x would show.
        int32_t x = -7, y = -7;
        EXPECT_EQ(map->Walk(walk.x, walk.y, walk.greyAsWhite, &x, &y), walk.lands) << walk.what;
        if (walk.lands) {
            EXPECT_EQ(x, walk.endX) << walk.what;
            EXPECT_EQ(y, walk.endY) << walk.what;
        } else {
            EXPECT_EQ(x, -7) << walk.what;
        }
    }
}

}  // namespace
