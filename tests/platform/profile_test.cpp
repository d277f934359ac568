/*
 * Checks reading and writing of INI files with the rules of the Windows profile functions. Read
 * tests look up values in fixture files or small files written on the spot, covering name
 * matching, defaults, cutting to a buffer size and integer parsing. Write tests work on a fresh
 * copy of a commented fixture and compare the whole file afterwards, so an unintended change
 * elsewhere in it is caught too. Several also count the folder's entries, because a write goes
 * through a temporary file beside the target that must not remain.
 */
#include "platform/profile.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/profile_file.h"
#include "test_support.h"

namespace {

using platform_test::C_TEMP_FOLDER;
using platform_test::CountEntries;
using platform_test::ReadFile;

// Adjacent string literals are joined at compile time, so VORN_FIXTURES_DIR has to be a literal
// itself. The closing slash lets the tests append bare file names.
const std::string kFixtures = VORN_FIXTURES_DIR "/platform/";

TEST(ProfileReadTest, MissingFileSectionOrKeyGivesTheDefault) {
    const C_TEMP_FOLDER folder;
    const std::string missing = folder / "Nothing.ini";
    EXPECT_EQ(platform::ReadProfileString(missing, "GAMES", "LIST", "0", 32), "0");
    EXPECT_EQ(platform::ReadProfileInt(missing, "Music", "VOLUME", -1500), -1500);
    const std::string file = kFixtures + "lookups.ini";
    EXPECT_EQ(platform::ReadProfileString(file, "NoSuchSection", "Choice", "d", 32), "d");
    EXPECT_EQ(platform::ReadProfileString(file, "Config", "NoSuchKey", "d", 32), "d");
    EXPECT_EQ(platform::ReadProfileInt(file, "Config", "NoSuchKey", 7), 7);
}

// The default "<default>" cannot be confused with a value in the table, which separates a key that
// was not found from one that is present but empty.
TEST(ProfileReadTest, LookupRules) {
    struct S_CASE {
        const char* section;
        const char* key;
        const char* expected;
    };
    const S_CASE cases[] = {
        {"config", "CHOICE", "1"},                // names in another case; blanks trimmed
        {"Config", "Quoted", "  spaced text  "},  // quotes removed, blanks inside kept
        {"Config", "Half", "\"open"},             // a lone quote stays
        {"Config", "choice", "1"},                // the first key of a name wins
        {"Config", "Second", "<default>"},        // only the first section of a name is searched
        {"Config", "Hidden", "<default>"},        // comment line
        {"Config", "NoEquals", "<default>"},      // a line without '=' is no key
        {"", "Orphan", "<default>"},              // keys before any section are never found
        {"Broken", "Lost", "<default>"},          // "[Broken" without ']' starts no section
        {"Spaced Name", "key", "found"},
        {"  spaced name ", " Key ", "found"},  // the caller's names are trimmed too
        {"Empty", "Blank", ""},                // present but empty: not the default
    };
    for (const S_CASE& c : cases) {
        EXPECT_EQ(platform::ReadProfileString(kFixtures + "lookups.ini", c.section, c.key,
                                              "<default>", 64),
                  c.expected)
            << c.section << " / " << c.key;
    }
}

// Where the default differs from the expected number, the value must have come from the file: BGN
// is 1 against 0, MAIN is 0 against -1. The exact match on "3, 1" also shows that the carriage
// return is not part of the value.
TEST(ProfileReadTest, GamesListAsTheGamesListReadsIt) {
    const std::string file = kFixtures + "games.ini";  // Windows line breaks
    EXPECT_EQ(platform::ReadProfileString(file, "GAMES", "LIST", "0", 32), "3, 1");
    EXPECT_EQ(platform::ReadProfileInt(file, "3", "BGN", 0), 1);
    EXPECT_EQ(platform::ReadProfileInt(file, "3", "END", 0), 17);
    EXPECT_EQ(platform::ReadProfileInt(file, "3", "ENDSCREEN", -1), -1);
    EXPECT_EQ(platform::ReadProfileInt(file, "3", "MAIN", -1), 0);
    EXPECT_EQ(platform::ReadProfileInt(file, "1", "BGN", 0), 2);
    EXPECT_EQ(platform::ReadProfileInt(file, "0", "BGN", 0), 0);
}

// The size counts a terminating null, as in the Windows call: 6 holds all five letters of "found",
// 5 leaves four, and 1 or 0 leaves none. A default is cut in the same way, so "default" at size 4
// becomes "def".
TEST(ProfileReadTest, TextIsCutToTheBufferSize) {
    const std::string file = kFixtures + "lookups.ini";
    EXPECT_EQ(platform::ReadProfileString(file, "Spaced Name", "Key", "d", 6), "found");
    EXPECT_EQ(platform::ReadProfileString(file, "Spaced Name", "Key", "d", 5), "foun");
    EXPECT_EQ(platform::ReadProfileString(file, "Spaced Name", "Key", "d", 1), "");
    EXPECT_EQ(platform::ReadProfileString(file, "Spaced Name", "Key", "d", 0), "");
    EXPECT_EQ(platform::ReadProfileString(file, "Spaced Name", "Nope", "default", 4), "def");
}

// Only a missing or empty value gives the default 77; text without digits, such as "abc", gives 0.
// Large numbers are reduced modulo 2^32: 99999999999 - 23 * 4294967296 = 1215752191. In the last
// case the 30 characters include the terminating null, so 28 zeros and the "1" fit.
TEST(ProfileReadTest, IntegersParseAsTheProfileApiParsesThem) {
    struct S_CASE {
        std::string text;
        int expected;
    };
    const S_CASE cases[] = {
        {"12", 12},
        {" -5", -5},
        {"0x1F", 31},
        {"abc", 0},
        {"", 77},  // empty: the default
        {"7up", 7},
        {"+3", 3},
        {"-1500", -1500},
        {"-0x10", -16},
        {"0x", 0},
        {"\"42\"", 42},
        {"4294967295", -1},  // wraps as a 32-bit unsigned value
        {"99999999999", 1215752191},
        {std::string(28, '0') + "12", 1},  // read into 30 characters: the "2" is cut off
    };
    const C_TEMP_FOLDER folder;
    std::string ini = "[Ints]\n";
    // Each text gets its own key, K0, K1 and so on, so one file serves all the cases and the index
    // links a key to its expected number.
    for (size_t i = 0; i < std::size(cases); ++i) {
        ini += "K" + std::to_string(i) + "=" + cases[i].text + "\n";
    }
    folder.Write("ints.ini", ini);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(
            platform::ReadProfileInt(folder / "ints.ini", "ints", "K" + std::to_string(i), 77),
            cases[i].expected)
            << '"' << cases[i].text << '"';
    }
    // Blanks before the sign count as blanks when the parser sees them.
    EXPECT_EQ(platform::ParseProfileInt(" \t-5"), -5);
}

TEST(ProfileReadTest, FileNamesGoThroughTheResolver) {
    const C_TEMP_FOLDER folder;
    folder.Write("Program/OPTIONS.INI", "[Music]\nVOLUME=-3000\n");
    const std::string gamePath = folder.Path() + "\\program\\options.ini";
    EXPECT_EQ(platform::ReadProfileInt(gamePath, "MUSIC", "volume", 0), -3000);
    ASSERT_TRUE(platform::WriteProfileString(gamePath, "Music", "VOLUME", "-2000"));
    EXPECT_EQ(ReadFile(folder / "Program/OPTIONS.INI"), "[Music]\nVOLUME=-2000\n");
    // One entry means that the write found OPTIONS.INI despite the lower-case path and did not
    // create a second file beside it.
    EXPECT_EQ(CountEntries(folder / "Program"), 1u);
}

// Gives each test its own copy of the commented fixture, so that writing never alters the original
// and no test depends on another's changes.
class ProfileWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("Options.ini", ReadFile(kFixtures + "options_commented.ini"));
    }
    std::string File() const { return folder / "Options.ini"; }
    C_TEMP_FOLDER folder;
};

// The three writes cover the three outcomes: an existing key has its value replaced and keeps the
// file's spelling VOLUME, a new key goes to the end of its section, and a new section goes to the
// end of the file.
TEST_F(ProfileWriteTest, KeepsCommentsAndOtherSections) {
    ASSERT_TRUE(platform::WriteProfileString(File(), "music", "volume", "-2000"));
    ASSERT_TRUE(platform::WriteProfileString(File(), "Sound", "Extra", "1"));
    ASSERT_TRUE(platform::WriteProfileString(File(), "Video", "Mode", "2"));
    EXPECT_EQ(ReadFile(File()),
              "; Volume levels, in hundredths of a decibel\n"
              "[Music]\n"
              "VOLUME=-2000\n"
              "\n"
              "; the voices\n"
              "[Sound]\n"
              "VOLUME=0\n"
              "Extra=1\n"
              "[Video]\n"
              "Mode=2\n");
    EXPECT_EQ(CountEntries(folder.Path()), 1u);  // no temporary file left behind
}

TEST_F(ProfileWriteTest, CreatesTheFileAndKeepsItsLineBreaks) {
    const std::string created = folder / "New.ini";
    ASSERT_TRUE(platform::WriteProfileString(created, "Music", "VOLUME", "0"));
    ASSERT_TRUE(platform::WriteProfileString(created, "Sound", "VOLUME", "0"));
    EXPECT_EQ(ReadFile(created), "[Music]\nVOLUME=0\n[Sound]\nVOLUME=0\n");

    // The unfinished last line must be ended before anything is added, or the result would read
    // "x=1y=2". The added lines take over the file's \r\n, whereas a new file gets \n.
    folder.Write("crlf.ini", "[A]\r\nx=1");  // Windows line breaks, none at the end
    ASSERT_TRUE(platform::WriteProfileString(folder / "crlf.ini", "A", "y", "2"));
    ASSERT_TRUE(platform::WriteProfileString(folder / "crlf.ini", "B", "z", "3"));
    EXPECT_EQ(ReadFile(folder / "crlf.ini"), "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n");
}

// Renaming a new file onto the link's own path would replace the link with a plain file and leave
// Real/Setup.ini unchanged, so the link has to be followed first.
TEST_F(ProfileWriteTest, ReplacesTheFileALinkNames) {
    folder.Write("Real/Setup.ini", "[Config]\nChoice=0\n");
    std::filesystem::create_symlink(folder / "Real/Setup.ini", folder / "Setup.ini");
    ASSERT_TRUE(platform::WriteProfileString(folder / "Setup.ini", "Config", "Choice", "1"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "Setup.ini"));
    EXPECT_EQ(ReadFile(folder / "Real/Setup.ini"), "[Config]\nChoice=1\n");
}

// A line break in a value would start a line of its own, here a new section, and "A=B" as a key
// would read back as key A. Such input is refused before the file is touched, which the byte
// comparison confirms.
TEST_F(ProfileWriteTest, RefusesWhatCannotStandInALine) {
    const std::string before = ReadFile(File());
    EXPECT_FALSE(platform::WriteProfileString(File(), "Music", "VOLUME", "1\n[Evil]"));
    EXPECT_FALSE(platform::WriteProfileString(File(), "Music", "A=B", "1"));
    EXPECT_FALSE(platform::WriteProfileString(File(), "Music", "", "1"));
    EXPECT_FALSE(platform::WriteProfileString(File(), "Mu\rsic", "A", "1"));
    EXPECT_EQ(ReadFile(File()), before);
    // A folder where the file should be is not replaced.
    std::filesystem::create_directories(folder / "Dir.ini");
    EXPECT_FALSE(platform::WriteProfileString(folder / "Dir.ini", "A", "B", "1"));
    EXPECT_FALSE(platform::WriteProfileString(folder / "NoFolder/x.ini", "A", "B", "1"));
}

TEST_F(ProfileWriteTest, AnInterruptedWriteLeavesTheOldFile) {
    const std::string before = ReadFile(File());
    // A leftover temporary file of an earlier crash is ignored when reading.
    const std::string leftover =
        "Options.ini.tmp." + std::to_string(platform_test::EndedProcessId()) + ".0";
    folder.Write(leftover, "[Music]\nVOLUME=-10000\n");
    EXPECT_EQ(platform::ReadProfileInt(File(), "Music", "VOLUME", 0), -1500);
    // The disk fills up in the middle of writing the new contents.
    const std::string longValue(4096, '7');
    // The 4096-character value cannot fit within the 64-byte limit, so the write has to fail
    // partway. The old contents survive because the new ones are not written over them in place.
    EXPECT_EQ(
        platform_test::RunWithFileSizeLimit(
            64, [&] { return platform::WriteProfileString(File(), "Music", "Big", longValue); }),
        0);
    EXPECT_EQ(ReadFile(File()), before);
    // The next write removed the leftover and left nothing of its own.
    EXPECT_EQ(CountEntries(folder.Path()), 1u);
}

// A temporary name is the file's name, ".tmp.", the writer's process id, a dot and a number. It
// counts as a leftover only if the whole pattern fits and that process has ended; removing one of
// a running process would break its write.
TEST_F(ProfileWriteTest, AWriteRemovesOnlyTheLeftoversOfEndedWrites) {
    const std::string ended = std::to_string(platform_test::EndedProcessId());
    const std::string parent = std::to_string(::getppid());
    const std::string self = std::to_string(::getpid());
    const std::string removed = "Options.ini.tmp." + ended + ".3";
    const std::string kept[] = {
        "Options.ini.tmp." + parent + ".0",  // a write still going on elsewhere
        "Options.ini.tmp." + self + ".7",    // or in this process
        "Options.ini.tmp." + ended,          // not a name the writer gives
        "Options.ini.tmp." + ended + ".x",
        "Other.ini.tmp." + ended + ".0",  // another file's
    };
    folder.Write(removed, "x");
    for (const std::string& name : kept) {
        folder.Write(name, "x");
    }
    ASSERT_TRUE(platform::WriteProfileString(File(), "Music", "VOLUME", "-1"));
    EXPECT_FALSE(std::filesystem::exists(folder / removed));
    for (const std::string& name : kept) {
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    }
    // The profile itself and the five kept files make six; the writer's own temporary file would
    // be a seventh.
    EXPECT_EQ(CountEntries(folder.Path()), 1u + std::size(kept));
}

// Parsing must lose nothing, since a write serializes the whole file again. The last sample is
// given its length, 10, because a string built from the bare literal would end at the leading null
// byte.
TEST(ProfileFileTest, ParseKeepsEveryByte) {
    const std::string samples[] = {
        "", "\n", "no newline", "[A]\r\nk=v\r\n\r\n;c\n", std::string("\0[x]\n=\n\xEF\xBB\xBF", 10),
    };
    for (const std::string& bytes : samples) {
        platform::C_PROFILE_FILE profile;
        profile.Parse(bytes);
        EXPECT_EQ(profile.Serialize(), bytes);
    }
    // A byte order mark before the first section must not hide that section from lookups.
    platform::C_PROFILE_FILE bom;
    bom.Parse("\xEF\xBB\xBF[Music]\nVOLUME=-1\n");
    EXPECT_EQ(bom.Find("music", "volume").value_or("missing"), "-1");
}

}  // namespace
