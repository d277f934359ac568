/*
 * Checks how the text of a road file becomes landmarks, roads, walls and user types, and how much
 * survives when the text is broken. Most cases go through Load and Describe, which squeeze a
 * network into one short string, so a table of texts and expected strings covers the reader's
 * rules. The fixture tests add what that string leaves out, such as positions, properties, names
 * and colours. The last tests cover lookup by name and moving a landmark.
 */
#include "navigation/road_network.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

namespace {

const std::string kFolder = VORN_FIXTURES_DIR "/navigation/";

void Load(C_ROAD_NETWORK& roads, const std::string& text) {
    roads.LoadFromMemory(text.data(), static_cast<uint32_t>(text.size()));
}

// "id:usertype" per landmark, then "a-b:usertype" per road, then the number of user types.
std::string Describe(const C_ROAD_NETWORK& roads) {
    // Two landmarks joined by a road of user type 2 give "1:0 2:0 | 1-2:2 | 3", and an empty
    // network gives "| | 0". The ends of a road keep the order of the file, so 2-1 and 1-2 are
    // different results.
    std::string out;
    for (const auto& landmark : roads.Landmarks()) {
        out += std::to_string(landmark->uniqueId) + ":" + std::to_string(landmark->userType) + " ";
    }
    out += "|";
    for (const auto& road : roads.Roads()) {
        out += " " + std::to_string(road->a->uniqueId) + "-" + std::to_string(road->b->uniqueId) +
               ":" + std::to_string(road->userType);
    }
    return out + " | " + std::to_string(roads.UserTypes().size());
}

// Ends with an empty line, so a block appended to it starts fresh instead of running on in
// landmark 2.
const std::string kTwo =
    "LANDMARK\nPOSITION 0 0 0\nUNIQUEID 1\n\nLANDMARK\nPOSITION 5 0 0\nUNIQUEID 2\n\n";

struct C_READ_CASE {
    const char* what;
    std::string text;
    const char* expected;
};

// GoogleTest finds this by argument type and uses it to show a case; otherwise it would print the
// raw bytes of the struct.
void PrintTo(const C_READ_CASE& c, std::ostream* out) {
    *out << c.what;
}

class RoadReaderTest : public testing::TestWithParam<C_READ_CASE> {};

TEST_P(RoadReaderTest, ReadsAsFarAsSound) {
    C_ROAD_NETWORK roads;
    Load(roads, GetParam().text);
    EXPECT_EQ(Describe(roads), GetParam().expected) << GetParam().what;
}

// One character over the longest word the reader accepts; kLongestWord sits exactly on that limit.
const std::string kLongWord(512, 'x');
const std::string kLongestWord(511, 'x');

// The last number is the size of the user type list, which is filled up until the highest type in
// use has an entry: type 2 on a road gives 3. A block that breaks off still counts if it already
// has what it needs, so a landmark with POSITION and UNIQUEID survives a bad PROPERTIES, while a
// bad POSITION ahead of UNIQUEID loses it. Roads look up their ends when they are read, so they
// must follow their landmarks. USERTYPE beats LIMIT unless it is negative.
INSTANTIATE_TEST_SUITE_P(
    Blocks, RoadReaderTest,
    testing::Values(
        C_READ_CASE{"empty", "", "| | 0"},
        C_READ_CASE{"one landmark", "LANDMARK\nPOSITION 1 2 3\nUNIQUEID 7\n", "7:0 | | 1"},
        C_READ_CASE{"keywords in any case", "landmark\nPosition 1 2 3\nuniqueID 7\n", "7:0 | | 1"},
        C_READ_CASE{"no UNIQUEID", "LANDMARK\nPOSITION 1 2 3\nPROPERTIES \"x\"\n", "| | 0"},
        C_READ_CASE{"no POSITION", "LANDMARK\nUNIQUEID 7\n", "| | 0"},
        C_READ_CASE{"LIMIT gives 1", "LANDMARK\nPOSITION 0 0 0\nUNIQUEID 1\nLIMIT 3\n",
                    "1:1 | | 2"},
        C_READ_CASE{"USERTYPE wins over LIMIT",
                    "LANDMARK\nPOSITION 0 0 0\nUNIQUEID 1\nLIMIT 1\nUSERTYPE 0\n", "1:0 | | 1"},
        C_READ_CASE{"negative USERTYPE is none",
                    "LANDMARK\nPOSITION 0 0 0\nUNIQUEID 1\nUSERTYPE -4\nLIMIT 1\n", "1:1 | | 2"},
        C_READ_CASE{"unknown entries are skipped",
                    "LANDMARK\nCOLOUR 1 2\nPOSITION 0 0 0\nUNIQUEID 1\n", "1:0 | | 1"},
        C_READ_CASE{"the keyword's line is not part of the block",
                    "LANDMARK UNIQUEID 9\nPOSITION 0 0 0\nUNIQUEID 1\n", "1:0 | | 1"},
        C_READ_CASE{"an empty line ends the block", "LANDMARK\nPOSITION 0 0 0\n\nUNIQUEID 1\n",
                    "| | 0"},
        C_READ_CASE{"a line of blanks ends the block",
                    "LANDMARK\nPOSITION 0 0 0\n  \t, \nUNIQUEID 1\n", "| | 0"},
        C_READ_CASE{"a value must be on its keyword's line",
                    "LANDMARK\nPOSITION 0 0 0\nUNIQUEID\n7\n", "| | 0"},
        C_READ_CASE{"a value that fails ends the block, whose later entries are not blocks",
                    "LANDMARK\nPOSITION 0 0 0\nUNIQUEID 1\nPROPERTIES unquoted\nUSERTYPE 2\n"
                    "NAME x\n\nLANDMARK\nPOSITION 0 0 0\nUNIQUEID 2\n",
                    "1:0 2:0 | | 1"},
        C_READ_CASE{"a position that is not a number of this world fails",
                    "LANDMARK\nPOSITION 0 nan 0\nUNIQUEID 1\n", "| | 0"},
        C_READ_CASE{"an infinite position fails", "LANDMARK\nPOSITION 0 1e39 0\nUNIQUEID 1\n",
                    "| | 0"},
        C_READ_CASE{"properties over 255 characters fail",
                    "LANDMARK\nPOSITION 0 0 0\nUNIQUEID 1\nPROPERTIES \"" + std::string(256, 'p') +
                        "\"\n\nLANDMARK\nPOSITION 0 0 0\nUNIQUEID 2\nPROPERTIES \"" +
                        std::string(255, 'p') + "\"\n",
                    "1:0 2:0 | | 1"},
        C_READ_CASE{"a long word in a block ends the block",
                    "LANDMARK\nPOSITION 0 0 0\n" + kLongWord + "\nUNIQUEID 1\n\n" + kTwo,
                    "1:0 2:0 | | 1"},
        C_READ_CASE{"a long word outside blocks ends the reading",
                    "LANDMARK\nPOSITION 0 0 0\nUNIQUEID 3\n\n" + kLongWord + "\n" + kTwo,
                    "3:0 | | 1"},
        C_READ_CASE{"a 511-character word is only skipped", kLongestWord + "\n" + kTwo,
                    "1:0 2:0 | | 1"},
        C_READ_CASE{"roads", kTwo + "ROAD\nLANDMARK1 1\nLANDMARK2 2\nUSERTYPE 2\n",
                    "1:0 2:0 | 1-2:2 | 3"},
        C_READ_CASE{"a road naming an id that no landmark has",
                    kTwo + "ROAD\nLANDMARK1 1\nLANDMARK2 3\n", "1:0 2:0 | | 1"},
        C_READ_CASE{"a road with identical ends", kTwo + "ROAD\nLANDMARK1 2\nLANDMARK2 2\n",
                    "1:0 2:0 | | 1"},
        C_READ_CASE{"a road without its second end", kTwo + "ROAD\nLANDMARK1 1\n", "1:0 2:0 | | 1"},
        C_READ_CASE{"a road before its landmarks", "ROAD\nLANDMARK1 1\nLANDMARK2 2\n\n" + kTwo,
                    "1:0 2:0 | | 1"},
        C_READ_CASE{"a wall road", kTwo + "ROAD\nLANDMARK1 2\nLANDMARK2 1\nLIMIT 1\n",
                    "1:0 2:0 | 2-1:1 | 2"},
        C_READ_CASE{"a later landmark with the same id takes the roads",
                    kTwo + "LANDMARK\nPOSITION 9 9 9\nUNIQUEID 1\nUSERTYPE 3\n\n"
                           "ROAD\nLANDMARK1 1\nLANDMARK2 2\n",
                    "1:0 2:0 1:3 | 1-2:0 | 4"},
        C_READ_CASE{"a huge user type pads a bounded number of names",
                    "LANDMARK\nPOSITION 0 0 0\nUNIQUEID 1\nUSERTYPE 2000000000\n",
                    "1:2000000000 | | 4096"}),
    [](const testing::TestParamInfo<C_READ_CASE>& info) {
        // The case's description, as a test name: letters and digits joined by underscores.
        std::string name;
        // GoogleTest allows no spaces or punctuation in these names. A run of other characters
        // becomes one underscore, and the index keeps names unique: "no UNIQUEID" at index 3
        // becomes no_UNIQUEID_3.
        for (const char c : std::string(info.param.what)) {
            // The cast matters because isalnum is undefined for negative values, which a plain
            // char can hold.
            if (std::isalnum(static_cast<unsigned char>(c))) {
                name += c;
            } else if (!name.empty() && name.back() != '_') {
                name += '_';
            }
        }
        return name + "_" + std::to_string(info.index);
    });

TEST(RoadReader, LaterLandmarkWithTheSameIdReplacesItInTheMapOnly) {
    C_ROAD_NETWORK roads;
    Load(roads, kTwo + "LANDMARK\nPOSITION 9 9 9\nUNIQUEID 1\n\nROAD\nLANDMARK1 1\nLANDMARK2 2\n");
    ASSERT_EQ(roads.Landmarks().size(), 3u);
    // The network owns its landmarks, so this pointer is good only while the network stays loaded.
    C_ROAD_LANDMARK* const later = roads.Landmarks()[2].get();
    EXPECT_EQ(roads.FindLandmarkById(1), later);
    ASSERT_EQ(roads.Roads().size(), 1u);
    EXPECT_EQ(roads.Roads()[0]->a, later);
    // A road is entered at both of its ends. The later landmark 1 and landmark 2 have it, while
    // the earlier landmark 1 stays in the list without any road.
    EXPECT_EQ(later->roads.size(), 1u);
    EXPECT_TRUE(roads.Landmarks()[0]->roads.empty());
    EXPECT_EQ(roads.Landmarks()[1]->roads.size(), 1u);
}

TEST(RoadReader, FixtureWithSeparatorsPropertiesAndUserTypes) {
    C_ROAD_NETWORK roads;
    ASSERT_TRUE(roads.LoadFromFile((kFolder + "square_with_wall.VRD").c_str()));
    EXPECT_EQ(Describe(roads), "1:0 2:2 3:2 4:0 10:1 11:1 | 1-2:0 2-3:2 3-4:0 4-1:0 10-11:1 | 3");
    EXPECT_EQ(roads.Landmarks()[0]->properties, "corner \"south west\"");
    const C_VECTOR3 p = roads.Landmarks()[2]->position;
    EXPECT_EQ(p, (C_VECTOR3{100, 0, 100}));
    EXPECT_EQ(roads.Roads()[1]->properties, "east rail");
    ASSERT_EQ(roads.Walls().size(), 1u);
    // Walls point at entries of the road list and are not copies; the fifth road, 10-11, is the
    // only one of user type 1.
    EXPECT_EQ(roads.Walls()[0], roads.Roads()[4].get());
    // Two are defined; the rail's user type 2 gets the padding.
    ASSERT_EQ(roads.UserTypes().size(), 3u);
    EXPECT_EQ(roads.UserTypes()[0].name, "Ground");
    EXPECT_EQ(roads.UserTypes()[0].color, 0x00FF00u);
    EXPECT_EQ(roads.UserTypes()[1].name, "Wall");
    EXPECT_EQ(roads.UserTypes()[1].color, 0xFF0000u);
    EXPECT_EQ(roads.UserTypes()[2].name, "Unamed");
    EXPECT_EQ(roads.UserTypes()[2].color, 0xFF0000u);
}

TEST(RoadReader, CrlfFileWithUserType3GetsFourUnamedTypes) {
    C_ROAD_NETWORK roads;
    ASSERT_TRUE(roads.LoadFromFile((kFolder + "crlf_usertype3.VRD").c_str()));
    EXPECT_EQ(Describe(roads), "5:3 6:0 | 5-6:0 | 4");
    EXPECT_EQ(roads.Landmarks()[0]->position, (C_VECTOR3{1.5f, -2.0f, 3.0f}));
    // The file defines no user types, so all four come from the padding: green for type 0 and red
    // for those after it.
    const uint32_t colors[] = {0x00FF00, 0xFF0000, 0xFF0000, 0xFF0000};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(roads.UserTypes()[i].name, "Unamed");
        EXPECT_EQ(roads.UserTypes()[i].color, colors[i]) << i;
    }
}

TEST(RoadReader, BrokenIdsCreateOnlyWhatIsSound) {
    C_ROAD_NETWORK roads;
    // Loading still succeeds; entries with unusable ids are left out and the rest is kept.
    ASSERT_TRUE(roads.LoadFromFile((kFolder + "broken_ids.VRD").c_str()));
    EXPECT_EQ(Describe(roads), "1:0 2:0 | 1-2:0 | 1");
}

TEST(RoadReader, UserTypeBlocksDefaultAndArePaddedAfterThem) {
    C_ROAD_NETWORK roads;
    // USERTYPE opens a block when it stands outside one and is a plain value inside a landmark.
    // The first block is empty and gets the default name unamed, while the padding up to type 3
    // uses Unamed, so the spelling tells the two apart.
    Load(roads,
         "USERTYPE\n\nUSERTYPE\nNAME Stairs\nCOLOR 255\n\n"
         "LANDMARK\nPOSITION 0 0 0\nUNIQUEID 1\nUSERTYPE 3\n");
    ASSERT_EQ(roads.UserTypes().size(), 4u);
    EXPECT_EQ(roads.UserTypes()[0].name, "unamed");
    EXPECT_EQ(roads.UserTypes()[0].color, 0x00FF00u);
    EXPECT_EQ(roads.UserTypes()[1].name, "Stairs");
    EXPECT_EQ(roads.UserTypes()[1].color, 255u);
    EXPECT_EQ(roads.UserTypes()[2].name, "Unamed");
    EXPECT_EQ(roads.UserTypes()[2].color, 0xFF0000u);
}

TEST(RoadReader, MissingFileGivesAnEmptyNetwork) {
    C_ROAD_NETWORK roads;
    // Filled first, so that the failed load below has something to clear.
    Load(roads, kTwo);
    EXPECT_FALSE(roads.LoadFromFile((kFolder + "none.VRD").c_str()));
    EXPECT_TRUE(roads.Landmarks().empty());
    EXPECT_EQ(roads.FindLandmarkById(1), nullptr);
}

TEST(RoadNetwork, FindLandmarkByNameIsAFirstCaseSensitiveSubstringMatch) {
    C_ROAD_NETWORK roads;
    Load(roads,
         "LANDMARK\nPOSITION 0 0 0\nUNIQUEID 1\n\n"
         "LANDMARK\nPOSITION 0 0 0\nUNIQUEID 2\nPROPERTIES \"DoorNorth\"\n\n"
         "LANDMARK\nPOSITION 0 0 0\nUNIQUEID 3\nPROPERTIES \"BigDoorNorth2\"\n");
    // Landmarks are tried in file order, so DoorNorth finds 2 although 3 contains it as well. An
    // empty name matches the first landmark that has properties, which is 2, because landmark 1
    // has none.
    struct {
        const char* name;
        int32_t id;  // 0: none
    } const cases[] = {{"DoorNorth", 2}, {"Door", 2}, {"North2", 3},
                       {"doornorth", 0}, {"", 2},     {"Gate", 0}};
    for (const auto& c : cases) {
        const C_ROAD_LANDMARK* found = roads.FindLandmarkByName(c.name);
        EXPECT_EQ(found ? found->uniqueId : 0, c.id) << c.name;
    }
    EXPECT_EQ(roads.FindLandmarkByName(nullptr), nullptr);
}

TEST(RoadNetwork, SetLandmarkPositionRefusesWhatIsNotFinite) {
    C_ROAD_NETWORK roads;
    Load(roads, kTwo);
    C_ROAD_LANDMARK* const landmark = roads.FindLandmarkById(2);
    EXPECT_TRUE(roads.SetLandmarkPosition(landmark, 1, 2, 3));
    EXPECT_EQ(landmark->position, (C_VECTOR3{1, 2, 3}));
    // One bad coordinate refuses the whole call, so y is still 2 at the end.
    EXPECT_FALSE(roads.SetLandmarkPosition(landmark, 1, std::nanf(""), 3));
    EXPECT_FALSE(roads.SetLandmarkPosition(nullptr, 1, 2, 3));
    EXPECT_EQ(landmark->position, (C_VECTOR3{1, 2, 3}));
}

}  // namespace
