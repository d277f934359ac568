// The six profiles over a scratch registry store, and the language list of Lang.txt.

#include "hud/profiles.h"

#include <gtest/gtest.h>

#include <string>

#include "hud/languages.h"
#include "platform/file_io.h"
#include "platform/registry.h"
#include "tests/io/temp_folder.h"

namespace {

using platform::C_REGISTRY_KEY;
using platform::E_REGISTRY_TYPE;

// Every test gets its own scratch folder. m_profiles knows only the path of the store, which does
// not exist yet, so a test has to write registry.ini before it calls Load.
class Profiles : public ::testing::Test {
protected:
    // A store whose key holds TEXT's values (one "NAME=TYPE:DATA" a line).
    void WriteStore(const std::string& values) {
        // Empty VALUES still writes the section line, so the key exists and holds nothing; that is
        // a different case from a store without the key.
        m_folder.Write("registry.ini", "[SOFTWARE\\Talmeck\\Vorn4]\n" + values);
    }
    // Opens the key again from the store's path, so a test compares with what was stored and not
    // with what m_profiles holds. A failed open is recorded but does not stop the test.
    C_REGISTRY_KEY Key() const {
        C_REGISTRY_KEY key;
        EXPECT_TRUE(key.Open(C_PROFILES::kKey, false, m_store));
        return key;
    }

    // The order of these members matters: the folder has to exist before m_store takes a path in
    // it, and m_store before m_profiles is given it.
    C_TEMP_FOLDER m_folder;
    std::string m_store = m_folder.Path("registry.ini");
    C_PROFILES m_profiles{m_store};
};

TEST_F(Profiles, MissingOrMistypedValuesReadEmptyAndAreWrittenBackAsStrings) {
    // Slot 0 is complete, slot 1 has both values of the wrong type, slot 2 lacks its code and the
    // later slots lack both. %20 in a stored string reads back as a space.
    WriteStore(
        "PF00Name=sz:Anna%20B.\n"
        "PF00LastCode=sz:BAKODEFIGO\n"
        "PF01Name=dword:00000007\n"
        "PF01LastCode=binary:00ff\n"
        "PF02Name=sz:Bo\n"
        "Lang=sz:ee\n");
    ASSERT_TRUE(m_profiles.Load());
    EXPECT_EQ(m_profiles.At(0).name, "Anna B.");
    EXPECT_EQ(m_profiles.At(0).lastCode, "BAKODEFIGO");
    EXPECT_EQ(m_profiles.At(1).name, "");
    EXPECT_EQ(m_profiles.At(1).lastCode, "");
    EXPECT_EQ(m_profiles.At(2).name, "Bo");
    EXPECT_EQ(m_profiles.FirstFreeSlot(), 1);

    // No Save is called in this test, so the strings found here were written by Load itself, also
    // for slots that had no values. Lang belongs to no slot and must come through untouched.
    const C_REGISTRY_KEY key = Key();
    for (int32_t slot = 0; slot < C_PROFILES::kCount; ++slot) {
        for (const std::string& value :
             {C_PROFILES::NameValue(slot), C_PROFILES::LastCodeValue(slot)}) {
            EXPECT_EQ(key.TypeOf(value), E_REGISTRY_TYPE::String) << value;
        }
    }
    EXPECT_EQ(key.ReadString("PF00Name", 256), "Anna B.");
    EXPECT_EQ(key.ReadString("PF01Name", 256), "");
    EXPECT_EQ(key.ReadString("Lang", 8), "ee");
}

TEST_F(Profiles, WithoutTheKeyNothingIsLoadedNorSaved) {
    m_folder.Write("registry.ini", "[SOFTWARE\\Other]\nPF00Name=sz:X\n");
    EXPECT_FALSE(m_profiles.Load());
    EXPECT_EQ(m_profiles.FirstFreeSlot(), 0);
    m_profiles.At(0).name = "Y";
    // Save fails without the key and must not create it, which the failing Open below confirms.
    EXPECT_FALSE(m_profiles.Save(0));
    C_REGISTRY_KEY key;
    EXPECT_FALSE(key.Open(C_PROFILES::kKey, false, m_store));
}

TEST_F(Profiles, DeletingFreesTheSlotTheNextProfileTakesAndAllSixFillTheStore) {
    WriteStore({});
    ASSERT_TRUE(m_profiles.Load());
    for (int32_t slot = 0; slot < C_PROFILES::kCount; ++slot) {
        // A slot counts as free while its name is empty, so each save moves the first free slot up
        // by one, until -1 says that none is left.
        ASSERT_EQ(m_profiles.FirstFreeSlot(), slot);
        m_profiles.At(slot) = {"P" + std::to_string(slot), "CODE" + std::to_string(slot)};
        ASSERT_TRUE(m_profiles.Save(slot));
    }
    EXPECT_EQ(m_profiles.FirstFreeSlot(), -1);

    // A delete empties the name and keeps the code; the lowest free slot is taken again.
    m_profiles.At(2).name.clear();
    ASSERT_TRUE(m_profiles.Save(2));
    // A second object on the same store sees just what was saved, not what m_profiles has in
    // memory.
    C_PROFILES again(m_store);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.FirstFreeSlot(), 2);
    EXPECT_EQ(again.At(2).lastCode, "CODE2");
    EXPECT_EQ(again.At(5).name, "P5");
    again.At(2) = {"New", {}};
    // -1 names no slot, yet the change to slot 2 is in the store afterwards, as the third object
    // shows. An index of kCount is refused.
    ASSERT_TRUE(again.Save(-1));
    C_PROFILES third(m_store);
    ASSERT_TRUE(third.Load());
    EXPECT_EQ(third.At(2).name, "New");
    EXPECT_EQ(third.At(2).lastCode, "");
    EXPECT_EQ(third.FirstFreeSlot(), -1);
    EXPECT_FALSE(third.Save(C_PROFILES::kCount));
}

// A typed name is data: the store keeps every byte of it and no other value or key comes of it.
TEST_F(Profiles, ANameOfAnyBytesIsKeptAsItsOwnValue) {
    WriteStore({});
    ASSERT_TRUE(m_profiles.Load());
    // The bytes are those with a meaning in the store's text: the equals sign, line ends, brackets
    // and the percent sign. The literal %00 must return as three characters, not as a decoded zero
    // byte.
    const std::string name = "a=b\n[SOFTWARE]\r\n#%00 \xE9]";
    m_profiles.At(0).name = name;
    ASSERT_TRUE(m_profiles.Save(0));
    C_PROFILES again(m_store);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.At(0).name, name);
    EXPECT_EQ(again.At(1).name, "");
    // Parsing the raw file checks the store without going through C_PROFILES: the line breaks in
    // the name must not have opened a section of their own.
    platform::C_REGISTRY_STORE store;
    std::string text;
    ASSERT_TRUE(platform::ReadWholeFile(m_store, text));
    store.Parse(text);
    EXPECT_FALSE(store.HasKey("SOFTWARE\\a=b"));
    EXPECT_EQ(store.Find(C_PROFILES::kKey, "PF00Name")->data, name);
}

TEST(Languages, LinesOfThreeWordsSortedByNameUntilTheFirstOtherLine) {
    struct C_CASE {
        const char* text;
        const char* expected;  // name:code pairs, comma after each
    };
    // Commas and tabs part words as blanks do, and words after the third are ignored. A line with
    // fewer than three, even an empty one, ends the list, so D is never reached after "C cc". A
    // repeated name keeps its later code. Sorting is by byte, which puts B before b. The literal
    // is split after \xE7 because the escape would otherwise take the following a as another hex
    // digit.
    const C_CASE cases[] = {
        {"Fran\xE7"
         "ais ff 1\r\nEnglish ee 1\r\n",
         "English:ee,Fran\xE7"
         "ais:ff,"},
        {"B bb 1\nA aa 1\nC cc\nD dd 1\n", "A:aa,B:bb,"},
        {"B,bb,\t1\n\nA aa 1\n", "B:bb,"},
        {"A aa 1\nA xx 2\n", "A:xx,"},
        {"A aa 1 more words\n", "A:aa,"},
        {"", ""},
        {"\n", ""},
        {"Z zz 1", "Z:zz,"},
        {"b bb 1\nB BB 1\n", "B:BB,b:bb,"},
    };
    for (const C_CASE& c : cases) {
        C_LANGUAGES languages;
        languages.Parse(c.text);
        // Joining the list into one string checks its order, length and contents in a single
        // comparison.
        std::string got;
        for (const C_LANGUAGE& language : languages.List()) {
            got += language.name + ":" + language.code + ",";
        }
        EXPECT_EQ(got, c.expected) << c.text;
    }
    C_LANGUAGES longWord;
    // An overlong word is cut to kMaxWord, and its line still counts as one entry.
    longWord.Parse(std::string(300, 'x') + " ee 1\n");
    ASSERT_EQ(longWord.List().size(), 1u);
    EXPECT_EQ(longWord.List()[0].name.size(), C_LANGUAGES::kMaxWord);
}

TEST(Languages, AFileThatCannotBeReadKeepsTheList) {
    C_TEMP_FOLDER folder;
    C_LANGUAGES languages;
    ASSERT_TRUE(languages.Load(folder.Write("Lang.txt", "English ee 1\n").c_str()));
    EXPECT_EQ(languages.List().size(), 1u);
    EXPECT_FALSE(languages.Load(folder.Path("Missing.txt").c_str()));
    EXPECT_EQ(languages.List().size(), 1u);
}

}  // namespace
