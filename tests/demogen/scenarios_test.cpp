// The scenarios of the demo levels as the game reads them: read over their own levels without
// a finding, every text they show in both languages, and the scenarios of levels 1 and 2 as
// vorntool scenario prints them, the same as their golden files.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/morph_path.h"
#include "engine/render/render_context.h"
#include "io/text_table.h"
#include "level/vorn_level.h"
#include "scenario/inventory.h"
#include "scenario/level_actions.h"
#include "scenario/level_binding.h"
#include "tests/engine/golden.h"
#include "tests/tools/tool_command_runner.h"
#include "tools/vorntool/scenario_command.h"

extern const C_TOOL_COMMAND kScenarioCommand;

namespace {

namespace fs = std::filesystem;

// A level folder of the build's demo game, ending with a separator.
std::string LevelFolder(int number) {
    char folder[32];
    std::snprintf(folder, sizeof folder, "Level%02d/", number);
    return (fs::path(VORN_BINARY_DIR) / "dist" / "Data" / "Levels" / folder).string();
}

TEST(DemoScenarios, ReadWithoutAFinding) {
    for (const int number : {0, 1, 2, 3}) {
        SCOPED_TRACE(number);
        C_RENDER_CONTEXT context;
        // Level 3 morphs a character's face, found in the character's folder as the game finds it.
        context.SetMorphTargetPathRule(&ResolveMorphTargetPath);
        C_VORN_LEVEL level(context);
        ASSERT_TRUE(level.Load(nullptr, LevelFolder(number)));
        ASSERT_TRUE(fs::exists(LevelFolder(number) + "rscenar.vra"));
        EXPECT_EQ(ScenarioFindings(level), std::vector<std::string>());
    }
}

// Each text key an action of level 1 shows is in the tables of both languages.
TEST(DemoScenarios, LevelOneTextsAreInBothLanguages) {
    C_RENDER_CONTEXT context;
    C_VORN_LEVEL level(context);
    ASSERT_TRUE(level.Load(nullptr, LevelFolder(1)));
    C_LEVEL_SCENARIO_BINDING binding(level, nullptr, -1);
    C_INVENTORY inventory;
    C_VORN_LEVELACTIONS actions(binding, inventory);
    ASSERT_TRUE(actions.LoadFromFile((LevelFolder(1) + "rscenar.vra").c_str()));
    std::vector<C_TEXT_TABLE> tables(2);
    ASSERT_TRUE(tables[0].LoadFromFile((LevelFolder(1) + "lang/ee.vcs").c_str()));
    ASSERT_TRUE(tables[1].LoadFromFile((LevelFolder(1) + "lang/ff.vcs").c_str()));
    int32_t shown = 0;
    for (const auto& action : actions.Actions()) {
        if (action->textKey.empty()) {
            continue;
        }
        ++shown;
        for (const C_TEXT_TABLE& table : tables) {
            EXPECT_TRUE(table.Has(action->textKey.c_str())) << action->textKey;
        }
    }
    EXPECT_GE(shown, 10);
}

// After a deliberate change of a demo level's scenario, regenerate the golden files with
//     VORN_UPDATE_GOLDEN=1 ctest --test-dir build -R Golden
// and read their difference before committing them.
TEST(DemoScenarioGolden, LevelsOneToThree) {
    for (const int number : {1, 2, 3}) {
        SCOPED_TRACE(number);
        const std::string folder = LevelFolder(number);
        const C_TOOL_RUN run = RunToolCommand(kScenarioCommand, {folder});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // Video paths begin with the level folder, which is wherever the build lies.
        std::string out = run.out;
        for (size_t at = out.find(folder); at != std::string::npos; at = out.find(folder, at)) {
            out.erase(at, folder.size());
        }
        char golden[32];
        std::snprintf(golden, sizeof golden, "scenario/Level%02d.json", number);
        EXPECT_TRUE(MatchesGoldenText(golden, out));
    }
}

}  // namespace
