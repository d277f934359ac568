// What vorntool check --coverage counts of a script: every command, record field, effect, video
// kind and decoder once in a script that uses the whole language, and, a line taken away or
// spoilt, exactly what that line alone used told as unused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/json_writer.h"
#include "io/warnings.h"
#include "tests/scenario/scenario_test_world.h"
#include "tools/vorntool/scenario_coverage.h"

namespace {

// Every command, every field of both records with another value than a new record's, every
// effect, the three video kinds and both decoders, over the names of the test level.
const char* const kWholeLanguage[] = {
    "// the whole language once",
    "/* a block comment",
    "*/",
    "VAR V 0",
    "VAR W 5",
    "DisableZone(LAMP)",
    "InventoryAdd(COIN)",
    "InventorySub(COIN)",
    "DisableVarOnGo(V, ACTOR_ZIMPET)",
    "ReactionOnImpossible(\"KEY\", DONTMANIFEST)",
    "DefaultObjectAnimation(\"LAMPOBJ\", \"IDLE_LAMP\")",
    "DeclareGround(\"HOLDER\", true, false)",
    "AddOldCheat(\"x\")",
    "AssociateZones(\"DOOR\", \"KEY\")",
    "AssociateZone(\"LAMP\", \"TABLE\")",
    "ConstantText(\"T_HELLO\")",
    "ACTION",
    "{",
    "SetAction(KEY, ACTOR_ZIMPET, COIN)",
    "AddCondition(V, 0)",
    "AddNearestDummyCondition(D_NEAR, D_FAR)",
    "SetActorAnimation(D_KEY, ANM_GLAD, D_DOOR)",
    "SetActorAnimationToDo(ANM_ACTION)",
    "SetActorFacialAnimation(\"SMILE\")",
    "SetDummyForEnd(D_DOOR)",
    "SetObjectAnimation(LAMPOBJ, OPEN, 200)",
    "SetObjectMorphAnimation(\"SMILE\")",
    "AddObjectAnimation(CURTAINOBJ, SWING)",
    "SetObjectAsLinked(HOLDER)",
    "SetObjectToBeLinkedOnLetAtEnd(HOLDER)",
    "SetObjectAction(E_TAKE, KEY, SCROLL)",
    "SetText(T_KEY, 300)",
    "AddInstruction(V, W, ADD)",
    "SetPassageToOpen(\"P_DOOR\")",
    "SetPassageToClose(\"P_HALL\")",
    "SetGRToUnhideMesh(\"HIDDEN\")",
    "SetGRToUnhide(\"HIDDEN\")",
    "SetGRToHide(\"KEYOBJ\")",
    "EnableAllActionsAnnihilation",
    "LaunchActionBgn(X, ACTOR_RAVOSH)",
    "CancelActionBgn(Y, ACTOR_QUIMBEL)",
    "LaunchActionEnd(Z, ACTOR_ANYONE)",
    "SetDisableZone(LAMP)",
    "AddDisableZone(TABLE)",
    "SetEnableZone(DOOR)",
    "AddEnableZone(CURTAIN)",
    "DisableActorAnimationBlend",
    "LaunchVideo(\"clip.wmv\", 100, false)",
    "SetVideoMeshFromGR(SCREEN)",
    "SetActorAsOut",
    "SetSound(\"CREAK\")",
    "LaunchMusicAtEnd",
    "ForceNoActorHoldAnimation",
    "SetAsCanAlwaysAct",
    "SetFakeDistance(2.5)",
    "ChangeDefaultObjectAnimation(LAMPOBJ, FLICKER)",
    "SetLevelAsFinished(2)",
    "EnableClickGreyAsWhite",
    "WaitingActorAction(X)",
    "}",
    "ACTION",
    "SetAction(DOOR, ACTOR_RAVOSH)",
    "SetObjectAction(E_NONE)",
    "SetObjectAction(E_USE_AND_LET)",
    "SetObjectAction(E_USE_AND_HIDE)",
    "SetObjectAction(E_KEEP_AND_HIDE)",
    "SetObjectAction(E_MUTE)",
    "LaunchVideo(\"intro.avi\")",
    "SetVideoAsFullScreen",
    "DisableActorAnimationBlendBgn",
    "SetActorAsUnselectable",
    "SetActorAsSelectable",
    "SetActorAsOutAndHidden",
    "SetActorAsFrozen",
    "SetGameAsFinished",
    "DontReserve",
    "}",
    "ACTION",
    "SetAction(LAMP, ACTOR_QUIMBEL)",
    "LaunchVideo(\"note.mpg\")",
    "}",
    "PERIODIC",
    "SetGR(\"LAMPOBJ\")",
    "AddAnimation(\"FLICKER\", \"HUM\")",
    "SetPeriodMinMaxS(5, 15)",
    "AddConnectedZone(\"LAMP\")",
    "AddAction(\"X\")",
    "}",
};

// The whole-language script with line DROP left out, or line CHANGE replaced by WITH.
std::string Script(const std::string& drop, const std::string& change = "",
                   const std::string& with = "") {
    std::string script;
    for (const char* line : kWholeLanguage) {
        if (line == drop) {
            continue;
        }
        script += (line == change ? with : std::string(line)) + "\r\n";
    }
    return script;
}

C_SCENARIO_COVERAGE CoverageOf(const std::string& script, std::string* warnings = nullptr) {
    C_TEST_LEVEL level;
    C_INVENTORY inventory;
    C_VORN_LEVELACTIONS actions(level, inventory);
    C_WARNING_LIST list;
    {
        const C_WARNING_SCOPE scope(&list);
        actions.LoadFromMemory(script.data(), static_cast<uint32_t>(script.size()));
    }
    if (warnings != nullptr) {
        *warnings = list.Text();
    }
    C_SCENARIO_COVERAGE coverage;
    coverage.Add(actions);
    return coverage;
}

std::string Report(const C_SCENARIO_COVERAGE& coverage) {
    std::string text;
    for (const std::string& line : coverage.ReportLines()) {
        text += line + "\n";
    }
    return text;
}

TEST(ScenarioCoverage, TheWholeLanguageIsAllUsed) {
    std::string warnings;
    const C_SCENARIO_COVERAGE coverage = CoverageOf(Script(""), &warnings);
    EXPECT_EQ(warnings, "");
    EXPECT_TRUE(coverage.AllUsed()) << Report(coverage);
    // Each group is the language's own list: the 71 commands among them.
    EXPECT_EQ(coverage.Groups().front().names.size(), C_VORN_LEVELACTIONS::Commands().size());
    EXPECT_EQ(C_VORN_LEVELACTIONS::Commands().size(), 71u);
    EXPECT_EQ(Report(coverage).find("unused"), std::string::npos);
}

TEST(ScenarioCoverage, WhatOneLineAloneUsesIsToldUnused) {
    struct C_CASE {
        const char* drop;
        const char* change;
        const char* with;
        // The report's lines that change, in its order.
        std::vector<std::string> lines;
    };
    const C_CASE cases[] = {
        // The comment line is the "//" command; the block comment runs nothing.
        {"// the whole language once", "", "", {"commands: 70 of 71 used; unused: //"}},
        {"SetObjectAction(E_NONE)", "", "", {"effects: 5 of 6 used; unused: E_NONE"}},
        // A word that is no effect is not E_NONE written.
        {"",
         "SetObjectAction(E_NONE)",
         "SetObjectAction(E_NOTHING)",
         {"effects: 5 of 6 used; unused: E_NONE"}},
        // The mesh stays named, but no video goes on it, and no .wmv is shown.
        {"LaunchVideo(\"clip.wmv\", 100, false)",
         "",
         "",
         {"action fields: 57 of 59 used; unused: videoDelay, videoFlag",
          "video kinds: 2 of 3 used; unused: mesh", "video decoders: 1 of 2 used; unused: wmv"}},
        {"SetVideoAsFullScreen",
         "",
         "",
         {"commands: 70 of 71 used; unused: SetVideoAsFullScreen",
          "action fields: 58 of 59 used; unused: videoFullScreen",
          "video kinds: 2 of 3 used; unused: fullscreen"}},
        // Named but resolving to nothing: the command ran, the field holds nothing.
        {"",
         "SetGRToHide(\"KEYOBJ\")",
         "SetGRToHide(\"NOSUCH\")",
         {"action fields: 58 of 59 used; unused: hideNode"}},
        {"AddConnectedZone(\"LAMP\")",
         "",
         "",
         {"commands: 70 of 71 used; unused: AddConnectedZone",
          "periodic fields: 5 of 6 used; unused: connectedZones"}},
    };
    const std::vector<std::string> all = CoverageOf(Script("")).ReportLines();
    for (const C_CASE& c : cases) {
        SCOPED_TRACE(std::string(c.drop) + c.with);
        const C_SCENARIO_COVERAGE coverage = CoverageOf(Script(c.drop, c.change, c.with));
        EXPECT_FALSE(coverage.AllUsed());
        std::vector<std::string> changed;
        const std::vector<std::string> lines = coverage.ReportLines();
        ASSERT_EQ(lines.size(), all.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] != all[i]) {
                changed.push_back(lines[i]);
            }
        }
        EXPECT_EQ(changed, c.lines);
    }
}

// Two levels count together: what one lacks the other may use.
TEST(ScenarioCoverage, LevelsAddUp) {
    C_TEST_LEVEL level;
    C_INVENTORY inventory;
    C_SCENARIO_COVERAGE coverage;
    for (const std::string& script :
         {Script("SetVideoAsFullScreen"), Script("AddConnectedZone(\"LAMP\")")}) {
        C_VORN_LEVELACTIONS actions(level, inventory);
        actions.LoadFromMemory(script.data(), static_cast<uint32_t>(script.size()));
        coverage.Add(actions);
    }
    EXPECT_TRUE(coverage.AllUsed()) << Report(coverage);

    C_JSON_WRITER json;
    json.BeginObject();
    CoverageOf("VAR V 1\n").WriteJson(json);
    json.EndObject();
    EXPECT_NE(json.Text().find("\"commands\":{\"used\":[\"VAR\"],\"unused\":[\"{\",\"//\","),
              std::string::npos)
        << json.Text();
    EXPECT_NE(json.Text().find("\"videoDecoders\":{\"used\":[],\"unused\":[\"wmv\",\"other\"]}"),
              std::string::npos);
}

}  // namespace
