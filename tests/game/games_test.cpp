/*
 * Feeds small ini texts to the games list reader and checks the records it keeps and the
 * process-wide values it sets. A test writes its text with Write, passes the returned path to
 * InitFromFile, then looks at the games object and at g_process. Since g_process is shared by the
 * whole program, it is reset before each test and again before each table case.
 */
#include "game/games.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/process_values.h"

namespace {

class GamesTest : public testing::Test {
protected:
    void SetUp() override {
        g_process = C_PROCESS_VALUES{};
        // The process id and test name keep tests that run at the same time out of each other's
        // folder.
        m_folder = std::filesystem::temp_directory_path() /
                   ("vorn_games_" + std::to_string(::getpid()) + "_" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string Write(const std::string& text) {
        const auto path = m_folder / "Games.ini";
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the path is returned. Each call replaces the previous text.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::filesystem::path m_folder;
};

struct C_LEVEL_CASE {
    const char* name;
    const char* ini;
    bool listed;
    int current;  // game number made current, or -1
    int mainLevel, newGameFirst, currentLevel;
};

// The first listed game with a usable BGN becomes current: "x,4" reads as 0 and 4, game 0 has no
// section, so 4 is taken. MAIN, when not negative, also sets the current level, otherwise BGN
// does: BGN=3 with MAIN=9 gives 9, BGN=5 alone gives 5. In the last case the 2 is the 32nd
// character of the list, so it is lost.
const C_LEVEL_CASE kCases[] = {
    {"first listed wins", "[GAMES]\nLIST=3, 1\n[1]\nBGN=1\nEND=9\n[3]\nBGN=4\nEND=7\nMAIN=0\n",
     true, 3, 0, 4, 0},
    {"no main starts at BGN", "[games]\nlist=2\n[2]\nbgn=5\nend=8\n", true, 2, -1, 5, 5},
    {"main 0 starts at 0", "[GAMES]\nLIST=1\n[1]\nBGN=1\nEND=3\nMAIN=0\n", true, 1, 0, 1, 0},
    {"BGN 0 is skipped", "[GAMES]\nLIST=1 2\n[1]\nBGN=0\n[2]\nBGN=6\nMAIN=-1\n", true, 2, -1, 6, 6},
    {"words read as 0", "[GAMES]\nLIST=x,4\n[4]\nBGN=2\n", true, 4, -1, 2, 2},
    {"nothing listed", "[GAMES]\nLIST=7\n[8]\nBGN=1\n", false, -1, -1, 1, 0},
    {"default list is game 0", "[0]\nEND=4\n", false, -1, -1, 1, 0},
    {"default list with game 0", "[0]\nBGN=3\nMAIN=9\n", true, 0, 9, 3, 9},
    {"list cut at 31 characters", "[GAMES]\nLIST=1,1,1,1,1,1,1,1,1,1,1,1,1,1,1, 2\n[2]\nBGN=2\n",
     false, -1, -1, 1, 0},
};

TEST_F(GamesTest, SetsTheProcessWideLevels) {
    for (const C_LEVEL_CASE& c : kCases) {
        SCOPED_TRACE(c.name);
        g_process = C_PROCESS_VALUES{};
        C_VORN_GAMES games;
        EXPECT_EQ(games.InitFromFile(Write(c.ini)), c.listed);
        if (c.current < 0) {
            EXPECT_EQ(g_process.currentGame, nullptr);
        } else {
            ASSERT_NE(g_process.currentGame, nullptr);
            EXPECT_EQ(g_process.currentGame->number, c.current);
        }
        EXPECT_EQ(g_process.mainLevel, c.mainLevel);
        EXPECT_EQ(g_process.newGameFirstLevel, c.newGameFirst);
        EXPECT_EQ(g_process.currentLevel, c.currentLevel);
        EXPECT_EQ(g_process.lastLoadedLevel, c.currentLevel);
    }
}

TEST_F(GamesTest, MissingFileKeepsTheInitialValues) {
    C_VORN_GAMES games;
    EXPECT_FALSE(games.InitFromFile((m_folder / "none.ini").string()));
    EXPECT_TRUE(games.Numbers().empty());
    EXPECT_EQ(g_process.newGameFirstLevel, 1);
    EXPECT_EQ(g_process.mainLevel, -1);
    EXPECT_EQ(g_process.currentLevel, 0);
}

TEST_F(GamesTest, RecordsKeepTheirFieldsAndALaterDuplicateReplaces) {
    C_VORN_GAMES games;
    ASSERT_TRUE(games.InitFromFile(
        Write("[GAMES]\nLIST=5,6,5\n[5]\nBGN=1\nEND=3\nENDSCREEN=12\nMAIN=0\n[6]\nBGN=4\n")));
    // The list keeps its order and its repeated 5, although both entries lead to one record.
    EXPECT_EQ(games.Numbers(), (std::vector<int>{5, 6, 5}));
    const C_VORN_GAME* five = games.Find(5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->first, 1);
    EXPECT_EQ(five->last, 3);
    EXPECT_EQ(five->endScreen, 12);
    EXPECT_EQ(five->main, 0);
    const C_VORN_GAME* six = games.Find(6);
    ASSERT_NE(six, nullptr);
    // A missing END reads as 0, while a missing ENDSCREEN or MAIN reads as -1.
    EXPECT_EQ(six->last, 0);
    EXPECT_EQ(six->endScreen, -1);
    EXPECT_EQ(six->main, -1);
    EXPECT_EQ(games.Find(7), nullptr);
    EXPECT_EQ(g_process.currentGame, games.Find(5));

    games.Clear();
    // currentGame points at a record held by games, so clearing the records must also reset it.
    EXPECT_EQ(g_process.currentGame, nullptr);
    EXPECT_TRUE(games.Numbers().empty());
}

// What vorntool play --level accepts: a level some game plays.
TEST_F(GamesTest, PlaysTheLevelsFromFirstToLastAndTheMainLevel) {
    C_VORN_GAMES games;
    ASSERT_TRUE(games.InitFromFile(
        Write("[GAMES]\nLIST=1,2\n[1]\nBGN=2\nEND=4\nMAIN=0\n[2]\nBGN=9\n[3]\nBGN=20\n")));
    // Level 0 is game 1's MAIN, 2 to 4 run from its BGN to its END inclusive, and 9 is game 2's
    // BGN.
    for (const int level : {0, 2, 3, 4, 9}) {
        EXPECT_TRUE(games.PlaysLevel(level)) << level;
    }
    // Game 3 is not in the list; a game without END plays its first level alone.
    for (const int level : {1, 5, 7, 10, 20, -1}) {
        // Game 2 has no MAIN and so stores -1, which must not make -1 a playable level.
        EXPECT_FALSE(games.PlaysLevel(level)) << level;
    }
    C_VORN_GAMES none;
    EXPECT_FALSE(none.InitFromFile((m_folder / "none.ini").string()));
    EXPECT_FALSE(none.PlaysLevel(0));
}

}  // namespace
