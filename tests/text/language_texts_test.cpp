// The language tables over the hand-made data tree of tests/fixtures/text: level texts with
// their fallback and wrapping, interface texts, the object catalogue with its icons, and the
// language change.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/recording_device.h"
#include "engine/render/render_context.h"
#include "engine/render/texture.h"
#include "engine/render/view.h"
#include "gui/bitmap_font.h"
#include "io/text_table.h"
#include "platform/registry.h"
#include "tests/gui/font_strip.h"
#include "text/interface_texts.h"
#include "text/language_change.h"
#include "text/level_texts.h"
#include "text/object_catalogue.h"
#include "text/text_wrap.h"

namespace {

// The macro must be a string literal, as it is joined with the next one at compile time. The two
// paths below are built from this string and have to stay after it.
const std::string kData = VORN_FIXTURES_DIR "/text/Data/";
const std::string kBase = kData + "Base/";
const std::string kLevel = kData + "Levels/Level01/";
// What the lookups return for a key that is not in the table, so a missing text is a visible
// string and not a null pointer.
constexpr const char* kUnknown = C_TEXT_TABLE::kUnknown;

// The values of both tables, key by key.
void ExpectSameTables(const C_TEXT_TABLE& a, const C_TEXT_TABLE& b) {
    // Stops here when the sizes differ, so the loop does not ask the shorter table for entries it
    // lacks. ASSERT leaves only this function, and the calling test goes on.
    ASSERT_EQ(a.Count(), b.Count());
    for (uint32_t i = 0; i < a.Count(); ++i) {
        // Entries are compared by position, so both tables must also hold their keys in the same
        // order.
        EXPECT_EQ(a.KeyAt(i), b.KeyAt(i));
        EXPECT_EQ(a.ValueAt(i), b.ValueAt(i));
    }
}

class LevelTexts : public ::testing::Test {
protected:
    void SetUp() override {
        m_font = MakeUniformFont(m_context, 9);
        ASSERT_NE(m_font, nullptr);
    }
    // Declared before the font, and therefore destroyed after it.
    C_RENDER_CONTEXT m_context;  // without a view: the glyphs only measure
    std::unique_ptr<C_BITMAP_FONT> m_font;
    C_LEVEL_TEXTS m_texts;
};

TEST_F(LevelTexts, SecondaryTableFallsBackOnThePrimaryFile) {
    struct Case {
        const char* code;
        const char* title;
        const char* title2;
    };
    const Case cases[] = {
        {"ee", "The cellar", "Cellar"},  // its own second file
        {"ru", "Podval", "Podval"},      // no "ru2.vcs"
        {"fr", "La cave", "La cave"},    // no "fr2.vcs"
        {"de", kUnknown, kUnknown},      // no file at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // One object serves all the cases, so each load must replace the texts of the one before.
        // With "de" nothing of the French texts may remain.
        m_texts.LoadForLanguage(kLevel, c.code, m_font.get());
        EXPECT_STREQ(m_texts.LevelText("TITLE"), c.title);
        EXPECT_STREQ(m_texts.LevelText2("TITLE"), c.title2);
        // Equal titles mark the cases without a second file of their own; there the whole tables
        // must agree, not just the title. One side is made a std::string so that the characters
        // are compared and not the pointers.
        if (std::string(c.title) == c.title2) {
            ExpectSameTables(m_texts.Primary(), m_texts.Secondary());
        }
    }
}

TEST_F(LevelTexts, WrapsOnlyThePrimaryValuesWithoutLineFeeds) {
    m_texts.LoadForLanguage(kLevel, "ee", m_font.get());
    const std::string wrapped = m_texts.LevelText("LONG");
    EXPECT_NE(wrapped.find('\n'), std::string::npos);
    size_t start = 0;
    // The last line has no line feed, so its end is clamped to the size; start then becomes size +
    // 1 and the loop stops.
    while (start <= wrapped.size()) {
        const size_t end = std::min(wrapped.find('\n', start), wrapped.size());
        EXPECT_LE(m_font->TextWidth(wrapped.substr(start, end - start)), kLevelTextWidth);
        start = end + 1;
    }
    // The second table holds the same key, but its value stays on one line.
    EXPECT_EQ(std::string(m_texts.LevelText2("LONG")).find('\n'), std::string::npos);
    // A value with a line feed of its own keeps the breaks it was written with.
    EXPECT_STREQ(m_texts.LevelText("POEM"), "Roses are red,\nViolets are blue.");
    EXPECT_STREQ(m_texts.LevelText("TITLE"), "The cellar");

    // Without a font nothing is wrapped.
    m_texts.LoadForLanguage(kLevel, "ee", nullptr);
    EXPECT_EQ(std::string(m_texts.LevelText("LONG")).find('\n'), std::string::npos);
}

TEST_F(LevelTexts, LoadsNamedFilesAndFindsFoldersWithoutSeparator) {
    const std::string lang = kLevel + "lang/";
    // The second file does not exist, so the secondary table is filled from the first, just as
    // when loading by language.
    m_texts.LoadLevelTexts((lang + "ee.vcs").c_str(), (lang + "none.vcs").c_str(), nullptr);
    ExpectSameTables(m_texts.Primary(), m_texts.Secondary());
    // A second file that exists is used whatever its language, without mixing in the first.
    m_texts.LoadLevelTexts((lang + "ee.vcs").c_str(), (lang + "fr.vcs").c_str(), nullptr);
    EXPECT_STREQ(m_texts.LevelText2("TITLE"), "La cave");

    // The folder is given with a backslash, in other letter case and without a separator at its
    // end, and must still lead to Levels/Level01 on a file system that tells case apart.
    m_texts.LoadForLanguage(kData + "Levels\\LEVEL01", "ee", nullptr);
    EXPECT_STREQ(m_texts.LevelText("TITLE"), "The cellar");
    m_texts.Clear();
    EXPECT_STREQ(m_texts.LevelText("TITLE"), kUnknown);
    EXPECT_FALSE(m_texts.HasLevelText("TITLE"));
}

TEST_F(LevelTexts, ConstantTextComesFromThePrimaryTable) {
    m_texts.LoadForLanguage(kLevel, "ee", m_font.get());
    // No key set gives null, which differs from a key the table lacks: that one gives the unknown
    // text. Setting an empty key returns to the first state.
    EXPECT_EQ(m_texts.LevelConstantText(), nullptr);
    m_texts.SetConstantTextKey("TITLE");
    EXPECT_STREQ(m_texts.LevelConstantText(), "The cellar");
    m_texts.SetConstantTextKey("NOSUCHKEY");
    EXPECT_STREQ(m_texts.LevelConstantText(), kUnknown);
    m_texts.SetConstantTextKey("");
    EXPECT_EQ(m_texts.LevelConstantText(), nullptr);
}

TEST(InterfaceTexts, LoadsTheLanguageTable) {
    C_INTERFACE_TEXTS texts;
    ASSERT_TRUE(texts.Load("ee", kBase));
    EXPECT_STREQ(texts.InterfaceText("NOUVELLEPARTIE"), "New game");
    EXPECT_STREQ(texts.InterfaceText("ZIMPET"), "Zimpet");
    EXPECT_TRUE(texts.HasInterfaceText("QUIMBEL"));
    // "LOADING" belongs to the level tables.
    EXPECT_FALSE(texts.HasInterfaceText("LOADING"));
    EXPECT_STREQ(texts.InterfaceText("LOADING"), kUnknown);
    ASSERT_TRUE(texts.Load("fr", kBase));
    EXPECT_STREQ(texts.InterfaceText("NOUVELLEPARTIE"), "Nouvelle partie");
    // A failed load also empties the table, so the French texts do not stay behind.
    EXPECT_FALSE(texts.Load("xx", kBase));
    EXPECT_EQ(texts.Table().Count(), 0u);
}

TEST(ObjectCatalogue, NumbersNamesAndTexts) {
    C_RENDER_CONTEXT context;
    C_OBJECT_CATALOGUE catalogue;
    ASSERT_TRUE(catalogue.LoadObjectCatalogue(context, "ee", kBase));
    ASSERT_EQ(catalogue.Count(), 4);
    struct Case {
        const char* asked;
        int32_t number;
    };
    // Numbers are positions from 0, and names are found in any letter case. An unknown name, an
    // empty one and null all give -1.
    const Case cases[] = {{"Key", 0},  {"key", 0},    {"LAMP", 1}, {"rOPE", 2},
                          {"Coin", 3}, {"Sword", -1}, {"", -1},    {nullptr, -1}};
    for (const Case& c : cases) {
        // Streaming a null char pointer is not allowed, hence the replacement text in the message.
        EXPECT_EQ(catalogue.ObjectNumber(c.asked), c.number) << (c.asked ? c.asked : "null");
    }
    EXPECT_STREQ(catalogue.ObjectName(2), "Rope");
    // With four objects the valid numbers are 0 to 3, so 4 is the first one past the end. Names
    // and icons answer null there, while texts answer the unknown text.
    EXPECT_EQ(catalogue.ObjectName(4), nullptr);
    EXPECT_EQ(catalogue.ObjectName(-1), nullptr);
    EXPECT_STREQ(catalogue.ObjectText(0), "a brass key");
    EXPECT_STREQ(catalogue.ObjectText2(0), "the key");
    EXPECT_STREQ(catalogue.ObjectText(3), kUnknown);  // Coin has no text
    EXPECT_STREQ(catalogue.ObjectText(-1), kUnknown);
    EXPECT_STREQ(catalogue.ObjectText2(99), kUnknown);
    // Without a view no icon can be made.
    EXPECT_EQ(catalogue.ObjectIcon(0), nullptr);

    // French has no second file: both texts come from the first.
    catalogue.LoadObjectTexts("fr", kBase);
    // Texts are single-byte: \xe0 is an a with a grave accent in Latin-1. Only the texts were
    // loaded again, so the objects and their numbers stay as they were.
    EXPECT_STREQ(catalogue.ObjectText(1), "une lampe \xe0 huile");
    EXPECT_STREQ(catalogue.ObjectText2(1), "une lampe \xe0 huile");
    EXPECT_EQ(catalogue.Count(), 4);

    catalogue.Clear();
    EXPECT_EQ(catalogue.Count(), 0);
    // A base folder without data makes the load fail and leaves the catalogue empty.
    EXPECT_FALSE(catalogue.LoadObjectCatalogue(context, "ee", kData + "Nowhere/"));
    EXPECT_EQ(catalogue.Count(), 0);
}

class WithView : public ::testing::Test {
protected:
    void SetUp() override {
        m_view = m_context.CreateView(std::make_unique<C_RECORDING_DEVICE>(), C_VIEW_SETTINGS{});
        ASSERT_NE(m_view, nullptr);
        // Counted once the view exists, so textures that came with the view are part of the
        // starting number.
        m_textures = m_context.TextureCount();
    }
    void TearDown() override {
        // The global tables outlive the test and may still hold icons made in this context, so
        // they are emptied before the count and before the view goes. A catalogue local to a test
        // body is already destroyed by then.
        g_objectCatalogue.Clear();
        g_interfaceTexts.Clear();
        EXPECT_EQ(m_context.TextureCount(), m_textures);
        m_context.DestroyView();
    }
    C_RENDER_CONTEXT m_context;
    // Not owned here: the context creates the view and destroys it.
    C_VIEW* m_view = nullptr;
    size_t m_textures = 0;
};

TEST_F(WithView, IconsArePicturesNamedByTheIconTable) {
    C_OBJECT_CATALOGUE catalogue;
    // The load succeeds although one icon file is missing and one object has no icon entry; those
    // objects simply have a null icon.
    ASSERT_TRUE(catalogue.LoadObjectCatalogue(m_context, "ee", kBase));
    const C_TEXTURE* key = catalogue.ObjectIcon(0);
    const C_TEXTURE* lamp = catalogue.ObjectIcon(1);
    ASSERT_NE(key, nullptr);
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(key->Width(), 4u);
    EXPECT_EQ(key->Height(), 4u);
    // The lamp's picture is 4 x 2 and the key's 4 x 4, so icons given to the wrong object would
    // show.
    EXPECT_EQ(lamp->Width(), 4u);
    EXPECT_EQ(lamp->Height(), 2u);
    EXPECT_EQ(catalogue.ObjectIcon(2), nullptr);  // its file does not exist
    EXPECT_EQ(catalogue.ObjectIcon(3), nullptr);  // no entry in the icon table
    EXPECT_EQ(catalogue.ObjectIcon(4), nullptr);
    EXPECT_EQ(catalogue.ObjectIcon(-1), nullptr);
    // Loading again releases the icons it replaces (TearDown counts the textures).
    ASSERT_TRUE(catalogue.LoadObjectCatalogue(m_context, "ee", kBase));
    EXPECT_NE(catalogue.ObjectIcon(0), nullptr);
}

// Language changes go to a registry store of the test's own.
class LanguageChange : public WithView {
protected:
    void SetUp() override {
        // Comes first, as it creates the view and takes the texture count before the font is made.
        WithView::SetUp();
        m_folder = (std::filesystem::temp_directory_path() / "vorn_texts_XXXXXX").string();
        ASSERT_NE(::mkdtemp(m_folder.data()), nullptr);
        m_store = m_folder + "/registry.ini";
        ::setenv("VORN_REGISTRY", m_store.c_str(), 1);
        m_font = MakeUniformFont(m_context, 9);
        ASSERT_NE(m_font, nullptr);
    }
    void TearDown() override {
        ::unsetenv("VORN_REGISTRY");
        std::filesystem::remove_all(m_folder);
        // The font was made after the count, so it must be gone before the base class compares the
        // number of textures.
        m_font.reset();
        WithView::TearDown();
    }
    // Opens the store anew on each call, so it sees what was written to the file. The two texts in
    // brackets tell a missing key from a missing value.
    std::string StoredLanguage() const {
        platform::C_REGISTRY_KEY key;
        if (!key.Open(kLanguageKey, false, m_store)) {
            return "(no key)";
        }
        return key.ReadString(kLanguageValue, 8).value_or("(no value)");
    }

    std::string m_folder;
    std::string m_store;
    std::unique_ptr<C_BITMAP_FONT> m_font;
};

TEST_F(LanguageChange, SwitchesEveryTableAndStoresTheCode) {
    ASSERT_TRUE(g_objectCatalogue.LoadObjectCatalogue(m_context, "ee", kBase));
    ASSERT_TRUE(g_interfaceTexts.Load("ee", kBase));
    C_LEVEL_TEXTS level;
    level.LoadForLanguage(kLevel, "ee", m_font.get());
    level.SetConstantTextKey("TITLE");
    // Kept as a pointer: finding the same address later shows that the icon was not loaded again.
    const C_TEXTURE* keyIcon = g_objectCatalogue.ObjectIcon(0);
    ASSERT_NE(keyIcon, nullptr);

    // The level is handed over with its folder and font, because its texts have to be read and
    // wrapped anew for the new language.
    ASSERT_TRUE(ChangeLanguage("fr", {&level, kLevel, m_font.get()}, kBase));
    // The constant text is kept as a key, so it follows the language by itself: TITLE was "The
    // cellar" and is now "La cave".
    EXPECT_STREQ(level.LevelConstantText(), "La cave");
    EXPECT_STREQ(level.LevelText2("TITLE"), "La cave");
    EXPECT_STREQ(g_interfaceTexts.InterfaceText("NOUVELLEPARTIE"), "Nouvelle partie");
    // The blank after \xe9 also ends the escape, which would otherwise swallow the letters d and
    // e.
    EXPECT_STREQ(g_objectCatalogue.ObjectText(0), "une cl\xe9 de laiton");
    EXPECT_STREQ(g_objectCatalogue.ObjectText2(0), "une cl\xe9 de laiton");
    // Names and icons stay.
    EXPECT_EQ(g_objectCatalogue.ObjectIcon(0), keyIcon);
    EXPECT_EQ(g_objectCatalogue.ObjectNumber("lamp"), 1);
    EXPECT_EQ(StoredLanguage(), "fr");

    // Without a level only the shared tables change.
    ASSERT_TRUE(ChangeLanguage("ee", {}, kBase));
    EXPECT_STREQ(g_objectCatalogue.ObjectText2(0), "the key");
    // The level was not passed this time, so it still has its French texts while the shared tables
    // are back in "ee".
    EXPECT_STREQ(level.LevelConstantText(), "La cave");
    EXPECT_EQ(StoredLanguage(), "ee");
}

TEST_F(LanguageChange, AStoreThatCannotBeWrittenFailsAfterSwitchingTheTexts) {
    // The store's folder is a file, so nothing can be written there.
    std::ofstream(m_folder + "/file") << "x";
    ::setenv("VORN_REGISTRY", (m_folder + "/file/registry.ini").c_str(), 1);
    ASSERT_TRUE(g_interfaceTexts.Load("ee", kBase));
    // The texts are switched before the code is stored, so false here means only that the choice
    // was not saved; the new language is already in use.
    EXPECT_FALSE(ChangeLanguage("fr", {}, kBase));
    EXPECT_STREQ(g_interfaceTexts.InterfaceText("NOUVELLEPARTIE"), "Nouvelle partie");
}

}  // namespace
