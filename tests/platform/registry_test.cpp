/*
 * Checks a registry-like key stored in a text file, through its public calls and through the bytes
 * it leaves on disk. The fixture gives a test its own temporary folder, and a key must be opened
 * on the store there before it can read or write. Several tests write through one handle and read
 * through another, or read the file itself, so that a value merely held in memory would not pass.
 * The last two tests set environment variables, through a guard that puts the old values back, to
 * see which store is chosen when no path is given.
 */
#include "platform/registry.h"

#include <stdlib.h>

#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

using platform::C_REGISTRY_KEY;
using platform::E_REGISTRY_TYPE;
using platform_test::C_TEMP_FOLDER;
using platform_test::CountEntries;
using platform_test::ReadFile;

constexpr const char* kVornKey = "SOFTWARE\\Talmeck\\Vorn4";
// The macro must expand to a string literal, since it is joined to "/platform/" by literal
// concatenation.
const std::string kFixtures = VORN_FIXTURES_DIR "/platform/";

// GoogleTest builds a new fixture object for each test, so the folder starts empty and is removed
// with the object; no store passes from one test to the next.
class RegistryTest : public ::testing::Test {
protected:
    // This builds the path and creates nothing; the folders below the temporary one appear when a
    // key is opened with create set, or when a test writes the file itself.
    std::string Store() const { return folder / "Talmeck/Vorn4/registry.ini"; }
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. After a
    // failed open the caller still gets a key, a closed one, and its later checks fail too.
    C_REGISTRY_KEY OpenVorn(bool create = true) const {
        C_REGISTRY_KEY key;
        EXPECT_TRUE(key.Open(kVornKey, create, Store()));
        return key;
    }
    C_TEMP_FOLDER folder;
};

TEST_F(RegistryTest, AMissingKeyOpensOnlyWhenCreated) {
    C_REGISTRY_KEY key;
    EXPECT_FALSE(key.Open(kVornKey, false, Store()));
    EXPECT_FALSE(key.IsOpen());
    EXPECT_FALSE(key.ReadString("Lang", 8).has_value());
    // A key that failed to open refuses writes by returning false, so callers need not test IsOpen
    // first.
    EXPECT_FALSE(key.WriteString("Lang", "ee"));

    ASSERT_TRUE(key.Open(kVornKey, true, Store()));  // creates the folders and the file
    EXPECT_TRUE(std::filesystem::exists(Store()));
    EXPECT_FALSE(key.ReadString("Lang", 8).has_value());

    // Key paths compare without regard to case; a key exists when one below it does.
    struct S_CASE {
        const char* path;
        bool exists;
    };
    // Leading, doubled and trailing backslashes make no difference. Parents match by whole parts
    // of the path: "SOFTWARE\\Tal" is a prefix of the stored text but not of its parts, so it does
    // not exist. A path without any part names no key.
    const S_CASE cases[] = {
        {"Software\\Talmeck\\Vorn4", true},
        {"\\software\\\\TALMECK\\vorn4\\", true},
        {"SOFTWARE\\Talmeck", true},
        {"SOFTWARE", true},
        {"SOFTWARE\\Tal", false},
        {"SOFTWARE\\Talmeck\\Vorn4\\Sub", false},
        {"", false},
        {"\\", false},
    };
    for (const S_CASE& c : cases) {
        C_REGISTRY_KEY other;
        EXPECT_EQ(other.Open(c.path, false, Store()), c.exists) << c.path;
    }
    // Asking for creation does not help an empty path.
    EXPECT_FALSE(key.Open("", true, Store()));
}

TEST_F(RegistryTest, ValuesKeepTheirTypes) {
    C_REGISTRY_KEY key = OpenVorn();
    std::vector<uint8_t> allBytes;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int b = 0; b < 256; ++b) {
        allBytes.push_back(static_cast<uint8_t>(b));
    }
    // The empty string in the middle must survive as an element of its own. The last one holds
    // bytes that have a meaning in the store's text, such as the line break, '=' and '%', so it
    // reads back whole only if they are escaped.
    const std::vector<std::string> strings = {"first", "", std::string("\xFF\n=%[]#; \t", 10)};
    ASSERT_TRUE(key.WriteString("X", "1024"));
    ASSERT_TRUE(key.WriteDword("D3DF", 22));
    ASSERT_TRUE(key.WriteBinary("Blob", allBytes));
    ASSERT_TRUE(key.WriteMultiString("List", strings));
    ASSERT_TRUE(key.WriteMultiString("NoStrings", {}));

    // Opened without create, so this also shows that the writes made the key findable in the file.
    const C_REGISTRY_KEY again = OpenVorn(false);
    EXPECT_EQ(again.ReadString("X", 32), "1024");
    EXPECT_EQ(again.ReadDword("D3DF"), 22u);
    EXPECT_EQ(again.ReadBinary("Blob"), allBytes);
    EXPECT_EQ(again.ReadMultiString("List"), strings);
    EXPECT_EQ(again.ReadMultiString("NoStrings"), std::vector<std::string>());
    EXPECT_EQ(again.TypeOf("D3DF"), E_REGISTRY_TYPE::Dword);
    EXPECT_FALSE(again.TypeOf("Missing").has_value());

    // A value of another type reads as missing, as the profile loader relies on.
    EXPECT_FALSE(again.ReadString("D3DF", 256).has_value());
    // The text "1024" is not converted to a number; the stored type decides.
    EXPECT_FALSE(again.ReadDword("X").has_value());
    EXPECT_FALSE(again.ReadBinary("List").has_value());
    EXPECT_FALSE(again.ReadMultiString("Blob").has_value());

    // A write replaces a value of any type.
    ASSERT_TRUE(key.WriteString("D3DF", ""));
    // The handle was opened before this write and still sees it, so reads must not rest on values
    // captured at Open. The empty string is a present value, unlike a missing one.
    EXPECT_EQ(again.ReadString("D3DF", 256), "");
    // Strings of a list are each ended by a NUL in the store, so one with a NUL inside could not
    // be told from two strings, and the write is refused.
    EXPECT_FALSE(key.WriteMultiString("Bad", std::vector<std::string>{std::string("a\0b", 3)}));
}

TEST_F(RegistryTest, NamesCompareWithoutRegardToCaseAndKeepTheirSpelling) {
    C_REGISTRY_KEY key = OpenVorn();
    ASSERT_TRUE(key.WriteString("PF00Name", "Anna"));
    ASSERT_TRUE(key.WriteString("pf00name", "Bert"));
    EXPECT_EQ(key.ReadString("PF00NAME", 256), "Bert");
    const std::string text = ReadFile(Store());
    // The line break in the searched text makes sure that the value ends after "Bert". The second
    // write replaced the value but kept the spelling of the first.
    EXPECT_NE(text.find("PF00Name=sz:Bert\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("pf00name"), std::string::npos) << text;

    // Names may hold any byte.
    const std::string oddName("a =\n%#[x]\0\x80", 11);
    // The name's length of 11 is given explicitly so that the NUL and the byte after it belong to
    // it.
    ASSERT_TRUE(key.WriteString(oddName, "odd"));
    EXPECT_EQ(OpenVorn(false).ReadString(oddName, 256), "odd");
    // These are the first nine bytes of the odd name, up to its NUL, in another case. Finding
    // nothing shows that names are compared over their full length.
    EXPECT_FALSE(key.ReadString("a =\n%#[X]", 256).has_value());
}

TEST_F(RegistryTest, TextIsCutAtItsNulAndToTheBuffer) {
    C_REGISTRY_KEY key = OpenVorn();
    ASSERT_TRUE(key.WriteString("Lang", "english"));
    ASSERT_TRUE(key.WriteString("Nul", std::string("ab\0cd", 5)));
    // The size counts the closing NUL as a C buffer would: "english" needs 8, a size of 4 leaves
    // room for "eng", and 0 gives an empty string rather than a missing value.
    EXPECT_EQ(key.ReadString("Lang", 8), "english");
    EXPECT_EQ(key.ReadString("Lang", 4), "eng");
    EXPECT_EQ(key.ReadString("Lang", 0), "");
    EXPECT_EQ(key.ReadString("Nul", 256), "ab");
}

TEST_F(RegistryTest, DeleteValue) {
    C_REGISTRY_KEY key = OpenVorn();
    ASSERT_TRUE(key.WriteString("A", "1"));
    ASSERT_TRUE(key.WriteString("B", "2"));
    ASSERT_TRUE(key.WriteString("C", "3"));
    EXPECT_TRUE(key.DeleteValue("b"));
    // The second deletion reports false because the first, spelled in the other case, already
    // removed the value.
    EXPECT_FALSE(key.DeleteValue("B"));
    EXPECT_FALSE(key.ReadString("B", 8).has_value());
    EXPECT_EQ(key.ReadString("C", 8), "3");
    ASSERT_TRUE(key.WriteString("C", "4"));
    EXPECT_EQ(key.ReadString("C", 8), "4");
}

TEST_F(RegistryTest, TheFileFormat) {
    C_REGISTRY_KEY key = OpenVorn();
    ASSERT_TRUE(key.WriteString("Lang", "ee"));
    ASSERT_TRUE(key.WriteString("PF00Name", "Anna B."));
    ASSERT_TRUE(key.WriteDword("D3DF", 22));
    ASSERT_TRUE(key.WriteBinary("Blob", std::vector<uint8_t>{0x00, 0xFF}));
    ASSERT_TRUE(key.WriteMultiString("List", std::vector<std::string>{"a", "b"}));
    // The whole file is compared, so the order of writing counts too. The number 22 is 16 in
    // hexadecimal, padded to eight digits; a space becomes %20 while the full stop stays; each
    // string of the list ends with %00.
    EXPECT_EQ(ReadFile(Store()),
              "# Vorn registry store\n"
              "\n"
              "[SOFTWARE\\Talmeck\\Vorn4]\n"
              "Lang=sz:ee\n"
              "PF00Name=sz:Anna%20B.\n"
              "D3DF=dword:00000016\n"
              "Blob=binary:00ff\n"
              "List=multi_sz:a%00b%00\n");
}

TEST_F(RegistryTest, AMalformedStoreIsReadAsFarAsItIsSound) {
    folder.Write("Talmeck/Vorn4/registry.ini", ReadFile(kFixtures + "registry_malformed.ini"));
    C_REGISTRY_KEY key = OpenVorn(false);
    EXPECT_EQ(key.ReadString("Lang", 8), "ee");  // the first of two values of a name
    EXPECT_EQ(key.ReadString("X", 32), "1024");
    EXPECT_EQ(key.ReadString("Y", 32), "768");  // a key named twice is one key
    EXPECT_EQ(key.ReadDword("FPS"), 60u);
    EXPECT_EQ(key.ReadString("Tail", 32), "no line break");
    for (const char* broken : {"Orphan", "BadEscape", "BadHex", "BadType", "NoType", "Wide", "Odd",
                               "Spaced", "Hidden", "Hidden2"}) {
        // TypeOf is asked rather than one of the readers, because a reader would also give nothing
        // for a value that was kept with another type.
        EXPECT_FALSE(key.TypeOf(broken).has_value()) << broken;
    }
    // Writing keeps what was sound.
    ASSERT_TRUE(key.WriteString("New", "1"));
    EXPECT_EQ(key.ReadString("X", 32), "1024");
    EXPECT_EQ(key.ReadDword("FPS"), 60u);
}

TEST_F(RegistryTest, AnInterruptedWriteLeavesTheOldStore) {
    C_REGISTRY_KEY key = OpenVorn();
    ASSERT_TRUE(key.WriteString("Lang", "ee"));
    const std::string before = ReadFile(Store());
    const std::string storeFolder = folder / "Talmeck/Vorn4";
    // A leftover temporary file of an earlier crash is ignored when reading.
    folder.Write(
        "Talmeck/Vorn4/registry.ini.tmp." + std::to_string(platform_test::EndedProcessId()) + ".0",
        "[SOFTWARE\\Talmeck\\Vorn4]\nLang=sz:ru\n");
    EXPECT_EQ(key.ReadString("Lang", 8), "ee");
    // The disk fills up while the new store is written.
    EXPECT_EQ(platform_test::RunWithFileSizeLimit(
                  32, [&] { return key.WriteString("PF00Name", std::string(1000, 'n')); }),
              0);
    // The 0 expected above is WriteString returning false; a child that died would give -1. The
    // limit holds in the child alone, but both processes see the same files, so the store can be
    // compared here.
    EXPECT_EQ(ReadFile(Store()), before);
    // The next write removed the leftover and left nothing of its own.
    EXPECT_EQ(CountEntries(storeFolder), 1u);
    // A store that exists but cannot be read is never replaced.
    std::filesystem::create_directories(folder / "Dir.ini");
    // A folder stands where the store file should be: the path exists but has no contents to read,
    // and even create must not get past that.
    C_REGISTRY_KEY blocked;
    EXPECT_FALSE(blocked.Open(kVornKey, true, folder / "Dir.ini"));
}

// Restores one environment variable when it goes out of scope.
class C_SCOPED_ENV {
public:
    // The old value is saved before the new one is set. The name is kept as a pointer, so it must
    // outlive the object, as string literals do.
    C_SCOPED_ENV(const char* name, const char* value) : m_name(name) {
        if (const char* old = ::getenv(name)) {
            // The text is copied because a later setenv may invalidate the pointer that getenv
            // returned.
            m_old = old;
        }
        Set(name, value);
    }
    // An empty optional means that the variable was not set, and it is then removed again rather
    // than left as an empty string.
    ~C_SCOPED_ENV() { Set(m_name, m_old ? m_old->c_str() : nullptr); }

private:
    static void Set(const char* name, const char* value) {
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(RegistryStoreFileTest, ComesFromTheEnvironment) {
    struct S_CASE {
        const char* registry;
        const char* config;
        const char* home;
        const char* expected;
    };
    // An empty VORN_REGISTRY counts as unset, a relative XDG_CONFIG_HOME is passed over for HOME,
    // and with none of the three the path is empty.
    const S_CASE cases[] = {
        {"/x/reg.ini", "/cfg", "/home/u", "/x/reg.ini"},
        {"", "/cfg", "/home/u", "/cfg/Talmeck/Vorn4/registry.ini"},
        {nullptr, "relative", "/home/u", "/home/u/.config/Talmeck/Vorn4/registry.ini"},
        {nullptr, nullptr, "/home/u", "/home/u/.config/Talmeck/Vorn4/registry.ini"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const S_CASE& c : cases) {
        // The guards end with each pass of the loop, so a row's values do not leak into the next.
        const C_SCOPED_ENV registry("VORN_REGISTRY", c.registry);
        const C_SCOPED_ENV config("XDG_CONFIG_HOME", c.config);
        const C_SCOPED_ENV home("HOME", c.home);
        EXPECT_EQ(C_REGISTRY_KEY::DefaultStoreFile(), c.expected);
    }
}

TEST(RegistryStoreFileTest, OpenUsesTheDefaultStore) {
    const C_TEMP_FOLDER folder;
    // The temporary string lives until the end of this statement, long enough because setenv
    // copies the value. Declared after the folder, the guard restores the variable before the
    // folder is removed.
    const C_SCOPED_ENV registry("VORN_REGISTRY", (folder / "reg.ini").c_str());
    C_REGISTRY_KEY key;
    ASSERT_TRUE(key.Open(kVornKey, true));
    ASSERT_TRUE(key.WriteString("Lang", "ru"));
    EXPECT_NE(ReadFile(folder / "reg.ini").find("Lang=sz:ru"), std::string::npos);
}

}  // namespace
