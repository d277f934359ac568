#include <gtest/gtest.h>

#include <string>

#include "level/zone_table.h"

namespace {

C_ZONE_TABLE Zones(const std::string& text) {
    C_ZONE_TABLE zones;
    zones.LoadZonesFromMemory(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return zones;
}

TEST(ZoneName, CleansCaptions) {
    struct C_CASE {
        const char* caption;
        const char* name;
    };
    const C_CASE cases[] = {
        {"exit\\t", "EXIT"},
        {"Door", "DOOR"},
        {"two\\r\\nlines", "TWOLINES"},
        {"back\\\\slash", "BACK\\SLASH"},
        {"keep\\q", "KEEP\\"},         // the backslash stays, the q goes
        {"end\\", "END\\"},            // a backslash with nothing after it stays
        {"a\\\\tb", "A\\TB"},          // the pair makes one backslash; the t is a letter again
        {"tab\there\x01", "TABHERE"},  // control characters go
        {"caf\xE9 \xC9t\xE9", "CAF\xE9 \xC9T\xE9"},  // only ASCII letters change case
        {"", ""},
    };
    for (const C_CASE& c : cases) {
        EXPECT_EQ(CleanZoneName(c.caption), c.name) << c.caption;
    }
}

// Zone 0 is given corner by corner the wrong way round, zone 1 overlaps it, zone 2 is a
// circle over zone 3, zone 4 shares zone 1's name in another letter case and zone 5 repeats it.
constexpr char kZones[] =
    "GTM t 1\n"
    "RECTANGLE 10 10 0 0 0 0 0\nCAPTION = first\n"
    "RECTANGLE 5 5 20 20 0 0 0\nCAPTION = door\n"
    "CIRCLE 100 100 50 0 0 0\nCAPTION = round\n"
    "RECTANGLE 90 90 110 110 0 0 0\nCAPTION = under\n"
    "SEGMENT 0 0 30 30 0 0 0\nCAPTION = Door\n"
    "LINEP1P2 0 0 30 30 0 0 0\nCAPTION = door\n";

TEST(ZoneTable, ZoneAtTakesTheFirstEnabledRectangle) {
    const C_ZONE_TABLE zones = Zones(kZones);
    ASSERT_EQ(zones.ZoneCount(), 6);
    struct C_CASE {
        int32_t x, y;
        int32_t zone;
    };
    const C_CASE cases[] = {
        {0, 0, 0},      {10, 10, 0},  {0, 10, 0},   {5, 5, 0},  // edges count, lower number wins
        {11, 5, 1},     {20, 20, 1},  {21, 20, -1}, {-1, 0, -1},
        {100, 100, 3},                 // the circle never matches; the rectangle under it does
        {130, 100, -1}, {30, 30, -1},  // inside the circle, on the lines: no rectangle
    };
    for (const C_CASE& c : cases) {
        EXPECT_EQ(zones.ZoneAt(c.x, c.y), c.zone) << c.x << "," << c.y;
    }
    EXPECT_STREQ(zones.ZoneNameAt(100, 100), "UNDER");
    EXPECT_EQ(zones.ZoneNameAt(130, 100), nullptr);
}

TEST(ZoneTable, DisabledZonesLetThePointerFallThrough) {
    C_ZONE_TABLE zones = Zones(kZones);
    for (int32_t i = 0; i < zones.ZoneCount(); ++i) {
        EXPECT_TRUE(zones.IsZoneEnabled(i));
    }
    zones.SetZoneEnabled(0, false);
    EXPECT_FALSE(zones.IsZoneEnabled(0));
    EXPECT_EQ(zones.ZoneAt(5, 5), 1);
    EXPECT_STREQ(zones.ZoneNameAt(5, 5), "DOOR");
    EXPECT_EQ(zones.ZoneAt(0, 0), -1);
    zones.SetZoneEnabled(0, true);
    EXPECT_EQ(zones.ZoneAt(5, 5), 0);

    // Numbers outside the table change nothing and are never enabled.
    for (const int32_t number : {-1, 6, 1000}) {
        zones.SetZoneEnabled(number, true);
        EXPECT_FALSE(zones.IsZoneEnabled(number));
        EXPECT_EQ(zones.Zone(number), nullptr);
        EXPECT_EQ(zones.ZoneName(number), nullptr);
    }
}

TEST(ZoneTable, NamesMapToTheHighestNumber) {
    const C_ZONE_TABLE zones = Zones(kZones);
    EXPECT_EQ(zones.ZoneNumber("FIRST"), 0);
    EXPECT_EQ(zones.ZoneNumber("DOOR"), 5);   // zones 1, 4 and 5 clean to DOOR
    EXPECT_EQ(zones.ZoneNumber("door"), -1);  // names are matched exactly
    EXPECT_EQ(zones.ZoneNumber("ROUND"), 2);
    EXPECT_EQ(zones.ZoneNumber("NOWHERE"), -1);
}

TEST(ZoneTable, LoadsTheDrawingFileAndReplacesOnReload) {
    C_ZONE_TABLE zones;
    const std::string folder = std::string(VORN_FIXTURES_DIR) + "/level/";
    ASSERT_TRUE(zones.LoadZones((folder + "zones_coded.gtm").c_str()));
    EXPECT_EQ(zones.ZoneCount(), 4);
    EXPECT_STREQ(zones.ZoneNameAt(50, 100), "EXIT");  // given as 100 200 10 20
    EXPECT_STREQ(zones.ZoneNameAt(500, 500), "FLOOR");
    zones.SetZoneEnabled(0, false);

    ASSERT_TRUE(zones.LoadZones((folder + "zones_text.gtm").c_str()));
    EXPECT_TRUE(zones.IsZoneEnabled(0));
    EXPECT_STREQ(zones.ZoneName(1), "");  // a shape without caption is a nameless zone

    EXPECT_FALSE(zones.LoadZones((folder + "missing.gtm").c_str()));
    EXPECT_EQ(zones.ZoneCount(), 0);
    EXPECT_EQ(zones.ZoneAt(500, 500), -1);
}

}  // namespace
