// The setup programs' registry store against the game's, for every value type; Options.ini as
// the setup tool reads and writes it; the level mapping and the offered modes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/options_file.h"
#include "platform/registry.h"
#include "setup/ini_file.h"
#include "setup/registry_store.h"
#include "setup/setup_settings.h"

namespace {

namespace fs = std::filesystem;

// Gives a test a folder of its own with Program inside as the current folder, so that relative
// paths such as Options.ini land there. The current folder belongs to the whole process, so two of
// these must not be alive in different threads at once.
class C_SCRATCH {
public:
    C_SCRATCH() {
        std::string pattern = fs::temp_directory_path() / "vorn_setup_XXXXXX";
        // mkdtemp writes the real name over the six X's in place, which is why it gets the
        // string's own buffer. The condition runs before the copy, so m_root receives the finished
        // name.
        m_root = ::mkdtemp(pattern.data()) != nullptr ? pattern : "";
        // Taken before the change below, as the destructor needs the old folder to go back to.
        m_before = fs::current_path();
        fs::create_directories(m_root + "/Program");
        fs::current_path(m_root + "/Program");
    }
    ~C_SCRATCH() {
        // Leaves the folder first, so that the process does not stay in a folder that is then
        // deleted.
        fs::current_path(m_before);
        std::error_code ignored;
        // A test may have taken the write permission from Program, and without it files inside
        // could not be deleted. The calls with an error code do not throw on a file system error,
        // which matters in a destructor.
        fs::permissions(m_root + "/Program", fs::perms::owner_all, ignored);
        fs::remove_all(m_root, ignored);
    }
    std::string Path(const std::string& name) const { return m_root + "/" + name; }
    static std::string Read(const std::string& path) {
        std::string bytes;
        setup::ReadFileBytes(path, bytes);
        return bytes;
    }
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

private:
    std::string m_root;
    fs::path m_before;
};

constexpr const char* kKey = "SOFTWARE\\Talmeck\\Vorn4";

TEST(SetupStore, TheGameAndTheSetupReadWhatTheOtherWrote) {
    C_SCRATCH scratch;
    const std::string file = scratch.Path("store/registry.ini");
    // A zero byte, a byte above 127, the percent sign and a line feed: bytes that a line-based
    // text file cannot simply hold as they are.
    const std::vector<uint8_t> blob = {0x00, 0xFF, 0x25, 0x0A};
    // An empty string between others must not end the list early, and the last one is made of
    // marks the file's own syntax uses.
    const std::vector<std::string> strings = {"one", "two words", "", "%=[]#"};
    {
        // The block ends the key's life before the setup's store loads the file, so the test does
        // not depend on when the key writes.
        platform::C_REGISTRY_KEY game;
        ASSERT_TRUE(game.Open(kKey, true, file));
        ASSERT_TRUE(game.WriteString("Lang", "ee"));
        ASSERT_TRUE(game.WriteString("PF00Name", "Anna B. \xE9t\xE9=[x]#%"));
        ASSERT_TRUE(game.WriteDword("Count", 0xDEADBEEF));
        ASSERT_TRUE(game.WriteBinary("Blob", blob));
        ASSERT_TRUE(game.WriteBinary("Empty", {}));
        ASSERT_TRUE(game.WriteMultiString("List", strings));
    }
    setup::C_REGISTRY_STORE_FILE store;
    ASSERT_TRUE(store.Load(file));
    // A missing value gives a text of its own, since an empty result is the right answer for
    // "Empty" below. The key is asked for in other letter case than it was written, so the lookup
    // must ignore case.
    const auto bytes = [&](const char* name) {
        const setup::S_STORE_VALUE* value = store.Find("software\\talmeck\\VORN4", name);
        return value == nullptr ? std::string("(missing)") : value->bytes;
    };
    EXPECT_EQ(bytes("lang"), "ee");
    EXPECT_EQ(bytes("PF00Name"), "Anna B. \xE9t\xE9=[x]#%");
    // Dwords are kept as four bytes, lowest first: 0xDEADBEEF becomes EF BE AD DE.
    EXPECT_EQ(bytes("Count"), std::string("\xEF\xBE\xAD\xDE", 4));
    // ReadInt hands back the same 32 bits as a signed number, here -559038737.
    EXPECT_EQ(store.ReadInt(kKey, "Count"), static_cast<int>(0xDEADBEEF));
    EXPECT_EQ(bytes("Blob"), std::string(blob.begin(), blob.end()));
    EXPECT_EQ(bytes("Empty"), "");
    // Each string is followed by one zero and the list has no extra zero at its end: 4 + 10 + 1 +
    // 6 = 21 bytes. The length is passed because the literal would otherwise be cut at its first
    // zero.
    EXPECT_EQ(bytes("List"), std::string("one\0two words\0\0%=[]#\0", 21));
    EXPECT_EQ(store.Find(kKey, "Blob")->type, setup::E_VALUE_TYPE::Binary);
    EXPECT_EQ(store.Find(kKey, "List")->type, setup::E_VALUE_TYPE::MultiString);

    // And back: the setup's writer, every type, read by the game.
    store.SetString(kKey, "X", "1024");
    // Lowest byte first again, so the game must read 0x04030201 further down.
    store.Set(kKey, "Flags", setup::E_VALUE_TYPE::Dword, std::string("\x01\x02\x03\x04", 4));
    store.Set(kKey, "Raw", setup::E_VALUE_TYPE::Binary, std::string("\x00\x80", 2));
    store.Set(kKey, "Names", setup::E_VALUE_TYPE::MultiString, std::string("a b\0c\0", 6));
    store.SetString("SOFTWARE\\Other", "Z", "z");
    ASSERT_TRUE(store.Save());
    // Save puts exactly the bytes of Serialize into the file.
    EXPECT_EQ(store.Serialize(), scratch.Read(file));

    platform::C_REGISTRY_KEY game;
    ASSERT_TRUE(game.Open(kKey, false, file));
    EXPECT_EQ(game.ReadString("X", 32), "1024");
    EXPECT_EQ(game.ReadString("Lang", 8), "ee");
    EXPECT_EQ(game.ReadString("PF00Name", 64), "Anna B. \xE9t\xE9=[x]#%");
    EXPECT_EQ(game.ReadDword("Flags"), 0x04030201u);
    EXPECT_EQ(game.ReadDword("Count"), 0xDEADBEEFu);
    EXPECT_EQ(game.ReadBinary("Raw"), (std::vector<uint8_t>{0x00, 0x80}));
    EXPECT_EQ(game.ReadBinary("Blob"), blob);
    EXPECT_EQ(game.ReadMultiString("Names"), (std::vector<std::string>{"a b", "c"}));
    EXPECT_EQ(game.ReadMultiString("List"), strings);
    // Both writers give the same bytes for the same store.
    platform::C_REGISTRY_STORE gameStore;
    gameStore.Parse(scratch.Read(file));
    EXPECT_EQ(gameStore.Serialize(), scratch.Read(file));
}

TEST(SetupStore, BrokenLinesAreSkippedAsTheGameSkipsThem) {
    // Among good lines stand an unescaped blank, a value without type, nine hex digits for a
    // dword, an odd number of binary digits, an escape cut short and a header without its closing
    // bracket. The key then comes again in small letters.
    const std::string text =
        "# comment\n[SOFTWARE\\Talmeck\\Vorn4]\nGood=sz:1\nBad=sz:a b\nNoType=1\n"
        "Hex=dword:123456789\nOdd=binary:abc\nEsc=sz:%4\n[broken\nLost=sz:2\n"
        "[software\\talmeck\\vorn4]\ngood=sz:second\nLater=dword:ff\n";
    setup::C_REGISTRY_STORE_FILE store;
    store.Parse(text);
    platform::C_REGISTRY_STORE game;
    game.Parse(text);
    EXPECT_EQ(store.Serialize(), game.Serialize());
    // The name occurs twice, apart from case, and the first value counts. It is an sz value, so
    // ReadInt also reads numbers from text.
    EXPECT_EQ(store.ReadInt(kKey, "good"), 1);
    EXPECT_EQ(store.ReadInt(kKey, "Later"), 255);
    // After the broken header, values do not fall back to the key that was open before it.
    EXPECT_EQ(store.Find(kKey, "Lost"), nullptr);
}

TEST(SetupStore, AStoreThatCannotBeReadIsNeverReplaced) {
    C_SCRATCH scratch;
    const std::string folder = scratch.Path("store");
    fs::create_directories(folder);
    setup::C_REGISTRY_STORE_FILE store;
    EXPECT_FALSE(store.Load(folder));  // a folder where the file should be
    // The failed Load is remembered: Save refuses, so an unreadable store is not overwritten with
    // an empty one.
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(fs::is_directory(folder));
    // A missing store is an empty one, made on saving with its folders.
    EXPECT_TRUE(store.Load(scratch.Path("new/a/registry.ini")));
    // The same object can save again, because the successful Load has lifted the earlier refusal.
    store.SetString(kKey, "Lang", "ff");
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(setup::StoredLanguage(scratch.Path("new/a/registry.ini")), "ff");
}

TEST(SetupOptions, IniFileRules) {
    setup::C_INI_FILE ini;
    // Blanks around a header are ignored, lines without '=' or without a key are dropped, and the
    // second [MUSIC] continues the first section.
    ASSERT_TRUE(
        ini.Parse("; comment\r\n  [Music]  \r\nVOLUME=-1500\r\njunk\r\n=x\r\n"
                  "[sound]\r\nvolume = 3\r\n[MUSIC]\r\nOther=a=b\r\n"));
    EXPECT_EQ(ini.Get("music", "volume"), "-1500");
    // The line is split at its first '=', so the value may contain more of them.
    EXPECT_EQ(ini.Get("Music", "Other"), "a=b");
    // Blanks around '=' are not trimmed: the key is "volume " and the value " 3".
    EXPECT_EQ(ini.Get("Sound", "volume "), " 3");
    ini.Set("Music", "Volume", "-2000");
    ini.Set("New", "Key", "v");
    // Set keeps the spelling a key already has, VOLUME here. Comments are lost, the two music
    // sections become one, and CR LF turns into LF.
    EXPECT_EQ(ini.Serialize(),
              "[Music]\nVOLUME=-2000\nOther=a=b\n[sound]\nvolume = 3\n[New]\nKey=v\n");
    // A key ahead of the first section fails the whole parse, and what the object held before is
    // gone too.
    EXPECT_FALSE(ini.Parse("KEY=1\n[Music]\nVOLUME=0\n"));  // "Key could not be created"
    EXPECT_EQ(ini.Serialize(), "");
}

TEST(SetupOptions, LevelsAndVolumes) {
    const struct {
        int volume;
        // Most pairs sit on both sides of a limit: -4001 is still level 0 and -4000 already level
        // 1. Values above 0 count as level 5.
        int level;
    } reads[] = {{-10000, 0}, {-4001, 0},      {-4000, 1},      {-3001, 1}, {-3000, 2},
                 {-1500, 3},  {-1001, 3},      {-1000, 4},      {-1, 4},    {0, 5},
                 {250, 5},    {2147483647, 5}, {-2147483647, 0}};
    for (const auto& c : reads) {
        EXPECT_EQ(setup::LevelOfVolume(c.volume), c.level) << c.volume;
    }
    const int written[] = {-10000, -4000, -3000, -2000, -1000, 0};
    for (int level = 0; level <= 5; ++level) {
        EXPECT_EQ(setup::VolumeOfLevel(level), written[level]);
        // Each written volume must lie in the band that reads back as its level, or a level would
        // move between saving and loading.
        EXPECT_EQ(setup::LevelOfVolume(setup::VolumeOfLevel(level)), level);
    }
    EXPECT_EQ(setup::LevelTip(0), "Disabled");
    EXPECT_EQ(setup::LevelTip(3), "");
    EXPECT_EQ(setup::LevelTip(5), "Maximum");
}

TEST(SetupOptions, OfferedModes) {
    using setup::S_DISPLAY_MODE;
    const std::vector<S_DISPLAY_MODE> modes = {
        {32, 1024, 768, 60}, {32, 1280, 720, 60}, {8, 1024, 768, 60},
        {16, 1024, 768, 75}, {32, 1024, 768, 60},  // the same mode again, as with other display
                                                   // flags
        {32, 1024, 768, 85},
    };
    // The 1280 x 720 mode, the 8-bit mode and the repeated one drop out. The rest keep the order
    // of the input and are not sorted by depth or rate.
    const std::vector<S_DISPLAY_MODE> offered = {
        {32, 1024, 768, 60}, {16, 1024, 768, 75}, {32, 1024, 768, 85}};
    EXPECT_EQ(setup::OfferedModes(modes), offered);
    EXPECT_EQ(setup::ModeText(offered[0]), "1024 x 768, 32 bits 60 Hz");
}

TEST(SetupOptions, TheGameAndTheSetupFindTheSameOptionsFile) {
    C_SCRATCH scratch;
    const std::string store = scratch.Path("config/Talmeck/Vorn4/registry.ini");
    // The setup's function gets the store path as an argument, while the game's takes none and
    // depends on this variable.
    setenv("VORN_REGISTRY", store.c_str(), 1);
    EXPECT_EQ(setup::OptionsIniPath(store), "Options.ini");
    EXPECT_EQ(platform::OptionsFilePath(), "Options.ini");
    // Read and search rights stay, only writing goes. Both programs must then leave the current
    // folder for the one beside the store.
    fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(".", W_OK) != 0) {  // root writes anywhere
        EXPECT_EQ(setup::OptionsIniPath(store), scratch.Path("config/Talmeck/Vorn4/Options.ini"));
        EXPECT_EQ(platform::OptionsFilePath(), setup::OptionsIniPath(store));
    }
    // The environment outlives the test. The checks above are EXPECTs, so this line is reached
    // even when one of them fails.
    unsetenv("VORN_REGISTRY");
}

}  // namespace
