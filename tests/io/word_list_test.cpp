/*
 * Loads word lists from a fixture file, from temporary files and from memory, and checks which
 * words arrive and in what order. Loading replaces what the list held, and an empty file succeeds
 * with no words while a missing one fails. A word that is too long ends the reading without making
 * it fail, so the tests look at the count and the words as well as at the result.
 */
#include "io/word_list.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/io/temp_folder.h"

namespace {

const std::string kFixtures = VORN_FIXTURES_DIR "/io/";

TEST(WordList, MoreWordsThanLinesGrowsTheList) {
    C_WORD_LIST list;
    ASSERT_TRUE(list.LoadFromFile((kFixtures + "words_more_than_lines.vni").c_str()));
    const char* expected[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta"};
    ASSERT_EQ(list.Count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_STREQ(list.GetItem(i), expected[i]);
    }
    EXPECT_EQ(list.GetItem(6), nullptr);
    EXPECT_EQ(list.GetItem(-1), nullptr);
}

TEST(WordList, GivenCapacityIsOnlyAHint) {
    const std::string text = "a b c d e";
    // Below zero, too small, exact or far too big: the count comes from the text, not from this
    // number.
    for (int32_t capacity : {-3, 0, 1, 2, 5, 1000000000}) {
        C_WORD_LIST list;
        ASSERT_TRUE(list.LoadFromMemory(text.data(), uint32_t(text.size()), capacity));
        EXPECT_EQ(list.Count(), 5) << capacity;
    }
}

TEST(WordList, OverlongWordEndsTheLoadingAndKeepsTheWordsBeforeIt) {
    C_WORD_LIST list;
    // The limit counts the ending null: 5 takes "four" and refuses "five5", and "after" behind it
    // is not reached.
    list.SetMaxWordLength(5);
    const std::string text = "four\nfive5 after";
    ASSERT_TRUE(list.LoadFromMemory(text.data(), uint32_t(text.size())));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_STREQ(list.GetItem(0), "four");
}

TEST(WordList, DefaultMaximumTakes1023Bytes) {
    C_WORD_LIST list;
    EXPECT_EQ(list.MaxWordLength(), 1024u);
    // The 1024 bytes of x stop the reading, so y is lost too.
    const std::string text = std::string(1023, 'w') + " " + std::string(1024, 'x') + " y";
    ASSERT_TRUE(list.LoadFromMemory(text.data(), uint32_t(text.size())));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(std::string(list.GetItem(0)).size(), 1023u);
}

TEST(WordList, LoadingReplacesTheList) {
    C_WORD_LIST list;
    list.Add("old");
    const std::string text = "new";
    ASSERT_TRUE(list.LoadFromMemory(text.data(), uint32_t(text.size())));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_STREQ(list.GetItem(0), "new");
}

TEST(WordList, FindIsFirstMatchWithoutRegardToCase) {
    C_WORD_LIST list;
    list.Add("Door");
    list.Add("key");
    list.Add("DOOR");
    EXPECT_EQ(list.Find("door"), 0);
    EXPECT_EQ(list.Find("KEY"), 1);
    EXPECT_EQ(list.Find("window"), -1);
    EXPECT_EQ(list.Find(nullptr), -1);
    // The whole word must match; a beginning is not enough.
    EXPECT_EQ(list.Find("doo"), -1);
}

TEST(WordList, MissingFileFails) {
    C_TEMP_FOLDER folder;
    C_WORD_LIST list;
    EXPECT_FALSE(list.LoadFromFile(folder.Path("none.vni").c_str()));
    EXPECT_EQ(list.Count(), 0);
}

TEST(WordList, EmptyFileGivesAnEmptyList) {
    C_TEMP_FOLDER folder;
    C_WORD_LIST list;
    ASSERT_TRUE(list.LoadFromFile(folder.Write("empty.vni", "").c_str()));
    EXPECT_EQ(list.Count(), 0);
}

}  // namespace
