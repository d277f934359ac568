/*
 * Pins how C_TEXT_TABLE turns lines of a key and a quoted value into entries, and how it goes on
 * after a line it cannot take. TableOf loads a text from memory, and the tests then look at the
 * entries by key or by index. An oversized value costs its own line, but an oversized key or an
 * unclosed quote ends the loading, with the entries before it kept and success still reported.
 */
#include "io/text_table.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/io/temp_folder.h"

namespace {

// Joined by literal concatenation, so VORN_FIXTURES_DIR must expand to a string literal.
const std::string kFixtures = VORN_FIXTURES_DIR "/io/";

// The check is an EXPECT because a fatal ASSERT can't be used in a function that returns a value.
// Callers pass temporary texts that are gone before the table is read, so the table must own
// copies of its keys and values.
C_TEXT_TABLE TableOf(const std::string& text) {
    C_TEXT_TABLE table;
    EXPECT_TRUE(table.LoadFromMemory(text.data(), static_cast<uint32_t>(text.size())));
    return table;
}

TEST(TextTable, MixedFileKeepsKeysInFileOrder) {
    C_TEXT_TABLE table;
    ASSERT_TRUE(table.LoadFromFile((kFixtures + "table_mixed.vcs").c_str()));
    const std::pair<const char*, const char*> expected[] = {
        {"TITLE", "Replaced"},      {"EMPTY", ""},   {"GREETING", "Say \"hi\""},
        {"MULTI", "first\nsecond"}, {"SPACED", "x"},
    };
    ASSERT_EQ(table.Count(), 5u);
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(table.KeyAt(i), expected[i].first);
        EXPECT_EQ(table.ValueAt(i), expected[i].second);
        EXPECT_STREQ(table.Get(expected[i].first), expected[i].second);
    }
}

// The search for a value must stop at the line end, whichever convention the text uses. If it ran
// on, LONELY would take "v" from the next line and NEXT would be lost.
TEST(TextTable, KeyAloneOnItsLineGetsAnEmptyValueAndTheNextLineIsRead) {
    for (const char* lineEnd : {"\n", "\r\n", "\n\r", "\r"}) {
        const std::string le = lineEnd;
        const C_TEXT_TABLE table = TableOf("LONELY" + le + "NEXT \"v\"" + le);
        EXPECT_TRUE(table.Has("LONELY"));
        EXPECT_STREQ(table.Get("LONELY"), "");
        EXPECT_STREQ(table.Get("NEXT"), "v");
    }
}

// Get answers an absent key with a fixed text instead of null, so Has is the way to tell whether a
// key is there. A null key gives null back.
TEST(TextTable, AbsentKeyReadsAsUnknown) {
    const C_TEXT_TABLE table = TableOf("A \"1\"");
    EXPECT_FALSE(table.Has("B"));
    EXPECT_STREQ(table.Get("B"), "<unknown CS>");
    EXPECT_FALSE(table.Has("a"));  // keys are case-sensitive
    EXPECT_EQ(table.Get(nullptr), nullptr);
    EXPECT_FALSE(table.Has(nullptr));
}

// The entry before the 128-character key stays, but LATER is not loaded, although its own line is
// well formed.
TEST(TextTable, KeyOver127CharactersEndsTheLoading) {
    const std::string ok(127, 'k');
    const C_TEXT_TABLE table =
        TableOf(ok + " \"fits\"\n" + std::string(128, 'x') + " \"no\"\nLATER \"no\"\n");
    ASSERT_EQ(table.Count(), 1u);
    EXPECT_STREQ(table.Get(ok.c_str()), "fits");
}

// B's value has 4096 characters and is dropped with its key; reading goes on at C.
TEST(TextTable, ValueOver4095CharactersSkipsItsLine) {
    const std::string fits(4095, 'v');
    const C_TEXT_TABLE table = TableOf("A \"" + fits + "\"\nB \"" + fits + "w\"\nC \"c\"\n");
    EXPECT_EQ(std::string(table.Get("A")), fits);
    EXPECT_FALSE(table.Has("B"));
    EXPECT_STREQ(table.Get("C"), "c");
}

// Values may span lines, so the unclosed quote takes in the line of C as well.
TEST(TextTable, UnterminatedValueEndsTheFileWithoutAnEntry) {
    const C_TEXT_TABLE table = TableOf("A \"a\"\nB \"never closed\nC c\n");
    EXPECT_STREQ(table.Get("A"), "a");
    EXPECT_FALSE(table.Has("B"));
    EXPECT_FALSE(table.Has("C"));
}

// The value must be the first thing after the key. The rest of the line is dropped, so "x" is not
// mistaken for the next key.
TEST(TextTable, WordsBeforeTheQuoteLeaveTheValueEmpty) {
    const C_TEXT_TABLE table = TableOf("A junk \"x\"\nB \"b\"");
    EXPECT_STREQ(table.Get("A"), "");
    EXPECT_STREQ(table.Get("B"), "b");
}

// A repeated key takes the new value but keeps its old place: A stays at index 0, and the count is
// 3, not 4.
TEST(TextTable, LoadingAddsToTheTableAndClearEmptiesIt) {
    C_TEXT_TABLE table = TableOf("A \"1\"\nB \"2\"");
    const std::string more = "C \"3\"\nA \"4\"";
    ASSERT_TRUE(table.LoadFromMemory(more.data(), uint32_t(more.size())));
    ASSERT_EQ(table.Count(), 3u);
    EXPECT_EQ(table.KeyAt(0), "A");
    EXPECT_EQ(table.ValueAt(0), "4");
    EXPECT_EQ(table.KeyAt(2), "C");
    table.Clear();
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_FALSE(table.Has("A"));
}

TEST(TextTable, MissingFileFails) {
    C_TEMP_FOLDER folder;
    C_TEXT_TABLE table;
    EXPECT_FALSE(table.LoadFromFile(folder.Path("none.vcs").c_str()));
}

}  // namespace
