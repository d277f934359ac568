// The scenario script reader: the lexicon, the commands and their records, over a small level.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "io/warnings.h"
#include "scenario/lexicon.h"
#include "tests/scenario/scenario_test_world.h"

namespace {

// Loads small scenario scripts from memory into the level's action container and compares the
// resulting records, variables, level log and warnings with expected values. A script passes
// through LoadFromMemory under a warning scope, so the records and the messages of one load end up
// side by side in one fixture object. The lexicon tests call the word parsers directly, without a
// script. Line numbers in the expected warnings count from the first line of the script text, so a
// line added to a script shifts them. The container is built from the level and the inventory,
// which must therefore be declared before it.
struct C_READ {
    C_TEST_LEVEL level;
    C_INVENTORY inventory;
    C_VORN_LEVELACTIONS actions{level, inventory};
    C_WARNING_LIST warnings;

    explicit C_READ(const std::string& script) {
        // The scope must be open before the load, because it directs the reader's messages into
        // this fixture's list. It closes with the constructor, so the list holds what the load
        // itself reported.
        const C_WARNING_SCOPE scope(&warnings);
        actions.LoadFromMemory(script.data(), static_cast<uint32_t>(script.size()));
    }
    // at() throws when the script gave fewer records than the test expects, so a lost block shows
    // up as a failed test and not as a read past the end.
    const C_ACTION_ACTOR_USE& Action(size_t i = 0) const { return *actions.Actions().at(i); }
};

// An ACTION block around BODY.
std::string Block(const std::string& body) {
    return "VAR V 0\nVAR W 5\nACTION\n{\n" + body + "\n}\n";
}

TEST(ScenarioLexicon, ActorMasks) {
    // The masks are sums of single bits: Zimpet 0x100, Ravosh 0x200 and Quimbel 0x400, so the
    // first case gives 0x400 + 0x200 = 0x600. ACTOR_ALL is these three plus the actorless bit
    // 0x1000. ACTOR_ALLX still gives 0x1700, so trailing letters after a known word do not spoil
    // the match, while an unknown or empty word adds nothing.
    const struct {
        const char* word;
        uint32_t mask;
    } cases[] = {
        {"ACTOR_QUIMBEL|ACTOR_RAVOSH", 0x600},
        {"ACTOR_ALL|ACTOR_CURRENT", 0x3700},
        {"actor_zimpet", 0x100},
        {"ACTOR_ALLX", 0x1700},
        {"ACTOR_LOT", 0x9000},
        {"ACTOR_FOO", 0},
        {"ACTOR_NONE||ACTOR_OTHERS", 0x5000},
        {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseActorMask(c.word), c.mask) << c.word;
    }
    // The optional list collects the words that matched no actor. ZIMPET lacks the ACTOR_ prefix
    // and is reported, while the valid word beside it is not.
    std::vector<std::string> unmatched;
    ParseActorMask("ACTOR_ZIMPET|ZIMPET", &unmatched);
    EXPECT_EQ(unmatched, std::vector<std::string>{"ZIMPET"});
}

TEST(ScenarioLexicon, KeywordsAndValues) {
    // Keywords match in either case, and what comes back is the number the records store.
    EXPECT_EQ(ParseEffect("e_use_and_hide"), 3);
    EXPECT_EQ(ParseEffect("E_TAKEN"), 0);
    EXPECT_EQ(ParseOperator("mod"), 4);
    EXPECT_EQ(ParseOperator("PLUS"), 1);
    EXPECT_EQ(ParseReactionMode("ManifestButDontMove"), 2);
    EXPECT_EQ(ParseLiteral("true"), 1);
    EXPECT_EQ(ParseLiteral("FALSE"), 0);
    // A number is read up to the first character that is not a digit, so -12abc gives -12, and a
    // word without leading digits gives 0.
    EXPECT_EQ(ParseLiteral("-12abc"), -12);
    EXPECT_EQ(ParseLiteral("abc"), 0);
    // Numbers beyond 32 bits stop at the nearest limit; they do not wrap to the opposite sign.
    EXPECT_EQ(AtoI("99999999999"), INT32_MAX);
    EXPECT_EQ(AtoI("-99999999999"), INT32_MIN);
    C_TEST_LEVEL level;
    EXPECT_EQ(ParseAnimationRef("ANM_TALK", level).slot, 11);
    EXPECT_EQ(ParseAnimationRef("anm_talk01", level).slot, 11);
    // TALKO begins with TALK but has its own slot. A match that stopped at the shorter name would
    // give 11 here instead of 17.
    EXPECT_EQ(ParseAnimationRef("ANM_TALKO02", level).slot, 17);
    EXPECT_FALSE(ParseAnimationRef("ANM_FOO", level).IsSet());
    // A word without the ANM_ prefix is looked up among the level's own animations. That lookup
    // minds the case, unlike the slot names above: OPEN is found and open is not.
    EXPECT_EQ(ParseAnimationRef("OPEN", level).animation, level.FindAnimation("OPEN"));
    EXPECT_FALSE(ParseAnimationRef("open", level).IsSet());
}

// Lines that must give the same records, and lines that must change one field only.
TEST(ScenarioReader, PunctuationIsDecorative) {
    const C_READ a(Block("SetAction(DOOR,ACTOR_QUIMBEL,NULL);"));
    // Brackets, commas and the semicolon merely separate words, and the command name matches in
    // either case, so both spellings must fill identical records.
    const C_READ b(Block("setaction DOOR ACTOR_QUIMBEL NULL"));
    for (const C_READ* r : {&a, &b}) {
        EXPECT_EQ(r->Action().name, "DOOR");
        EXPECT_EQ(r->Action().actors, 0x400u);
        EXPECT_EQ(r->Action().zone, 0);
        // SetAction writes the zone of the named place into reserveZone too. DOOR is zone 0, so a
        // zero here is a real zone and -1 is the value for none.
        EXPECT_EQ(r->Action().reserveZone, 0);
        EXPECT_EQ(r->Action().requiredObject, -1);
    }
}

// Each case wraps its body in an ACTION block, loads it into a fresh fixture and checks the one
// record that results. Several cases repeat a command on purpose, to show whether the later one
// replaces, extends or leaves the earlier value; a second SetAction with an unknown actor, for
// example, keeps the mask 0x100 of the first.
TEST(ScenarioReader, ActionFields) {
    using F_CHECK = std::function<void(const C_READ&)>;
    const C_TEST_LEVEL level;
    const struct {
        const char* body;
        F_CHECK check;
    } cases[] = {
        {"SetAction(ENTERING, ACTOR_ALL, KEY)",
         [](const C_READ& r) {
             // ENTERING is an action name without a zone of that name, so the zone stays -1 while
             // the name is still valid. The object KEY has index 0, which differs from the zone
             // KEY with index 1.
             EXPECT_EQ(r.Action().zone, -1);
             EXPECT_EQ(r.Action().requiredObject, 0);
             EXPECT_EQ(r.Action().actors, 0x1700u);
         }},
        {"SetAction(DOOR, ACTOR_ZIMPET)\nSetAction(DOOR, ACTOR_FOO)",
         [](const C_READ& r) { EXPECT_EQ(r.Action().actors, 0x100u); }},
        {"SetAction(DOOR, ACTOR_QUIMBEL | ACTOR_RAVOSH)",
         [](const C_READ& r) {
             // Spaces end a word, so the mask written with spaces falls into three words and just
             // the first, 0x400, lands in the actor position.
             EXPECT_EQ(r.Action().actors, 0x400u);
             EXPECT_EQ(r.Action().requiredObject, -1);  // "|" names no object
         }},
        {"SetActorAnimation(D_DOOR, ANM_TALK01)",
         [](const C_READ& r) {
             EXPECT_STREQ(r.Action().actorDummy->Name(), "D_DOOR");
             // With no third word the place dummy takes the same node as the actor dummy, so later
             // code can read it without a special case.
             EXPECT_EQ(r.Action().actorPlaceDummy.target, r.Action().actorDummy.target);
             EXPECT_EQ(r.Action().actorAnimation.slot, 11);
         }},
        {"SetActorAnimation(D_DOOR, ANM_TALK01, NOSUCHNODE)",
         [](const C_READ& r) {
             // An unknown place node falls back to the actor dummy in the same way as a missing
             // one.
             EXPECT_EQ(r.Action().actorPlaceDummy.target, r.Action().actorDummy.target);
         }},
        {"SetActorAnimation(D_DOOR, OPEN, D_KEY)",
         [](const C_READ& r) {
             EXPECT_STREQ(r.Action().actorPlaceDummy->Name(), "D_KEY");
             // OPEN is not a slot name, so the reference carries an animation pointer where ANM_
             // words carry a slot number.
             EXPECT_NE(r.Action().actorAnimation.animation, nullptr);
         }},
        {"SetActorAnimation(NULL, ANM_GLAD)",
         [](const C_READ& r) {
             // NULL clears neither command nor animation: both dummies stay unset, yet the
             // ANM_GLAD slot is still stored.
             EXPECT_FALSE(r.Action().actorDummy);
             EXPECT_FALSE(r.Action().actorPlaceDummy);
             EXPECT_EQ(r.Action().actorAnimation.slot, 15);
         }},
        {"SetObjectAnimation(KEYOBJ, OPEN)\nSetObjectAnimation(KEYOBJ, NULL, 500)",
         [](const C_READ& r) {
             // NULL in the second command keeps the OPEN animation set by the first, so a delay
             // can be added afterwards without losing what plays.
             EXPECT_TRUE(r.Action().objectAnimation);
             EXPECT_EQ(r.Action().objectDelay, 500u);
         }},
        {"SetObjectMorphAnimation(\"SMILE\")\nSetObjectAnimation(LAMPOBJ, OPEN)",
         [](const C_READ& r) { EXPECT_FALSE(r.Action().morph); }},
        {"SetObjectAnimation(LAMPOBJ, OPEN)\nSetObjectMorphAnimation(\"SMILE\")",
         [](const C_READ& r) {
             // The morph is looked up on the object's mesh, so the object must already be set. The
             // case above has the same two commands in reverse order and stores no morph.
             EXPECT_TRUE(r.Action().morph);
             EXPECT_TRUE(r.Action().morphMesh);
         }},
        // A node without a mesh cannot be morphed: nothing is stored, so the action cannot
        // wait for a morph that never starts.
        {"SetObjectAnimation(KEYOBJ, OPEN)\nSetObjectMorphAnimation(\"SMILE\")",
         [](const C_READ& r) { EXPECT_FALSE(r.Action().morph); }},
        {"AddObjectAnimation(KEYOBJ, OPEN)\nAddObjectAnimation(NULL, SWING)\n"
         "AddObjectAnimation(LAMPOBJ)",
         [](const C_READ& r) {
             // The third command names no animation and takes no entry. The second has an
             // animation but a NULL node, and it does take one, with the node left empty.
             EXPECT_EQ(r.Action().extraCount, 2);
             EXPECT_FALSE(r.Action().extraNode[1]);
         }},
        {"SetObjectAsLinked",
         [](const C_READ& r) {
             // Without an argument the flag is set and the node stays empty; the two fields have
             // to be read separately.
             EXPECT_TRUE(r.Action().objectLinked);
             EXPECT_FALSE(r.Action().linkNode);
         }},
        {"SetObjectAction(E_MUTE, KEY, SCROLL)",
         [](const C_READ& r) {
             EXPECT_EQ(r.Action().objectEffect, 5);
             EXPECT_EQ(r.Action().usedObject, 0);
             EXPECT_EQ(r.Action().resultObject, 2);
         }},
        {"SetDisableZone(KEY)\nAddDisableZone(NULL)\nAddDisableZone(NOZONE)\nSetEnableZone(LAMP)",
         [](const C_READ& r) {
             // NULL and the unknown NOZONE still take a place in the table, each stored as -1.
             // Code that walks disableZone up to disableCount must expect -1 among the indices.
             EXPECT_EQ(r.Action().disableCount, 3);
             EXPECT_EQ(r.Action().disableZone[0], 1);
             EXPECT_EQ(r.Action().disableZone[1], -1);
             EXPECT_EQ(r.Action().disableZone[2], -1);
             EXPECT_EQ(r.Action().enableCount, 1);
             EXPECT_EQ(r.Action().enableZone[0], 2);
         }},
        {"AddEnableZone(DOOR)\nAddEnableZone(DOOR)\nAddEnableZone(DOOR)\nAddEnableZone(DOOR)\n"
         "AddEnableZone(DOOR)\nSetDisableZone(KEY)\nSetDisableZone(LAMP)",
         [](const C_READ& r) {
             // Five additions leave four entries, the size of the enable table. Set replaces the
             // entry where Add appends: KEY then LAMP leaves one entry, zone 2.
             EXPECT_EQ(r.Action().enableCount, 4);
             EXPECT_EQ(r.Action().disableCount, 1);
             EXPECT_EQ(r.Action().disableZone[0], 2);
         }},
        {"SetText(T_HELLO) // a note\nSetText T_KEY 2000",
         [](const C_READ& r) {
             // The later SetText wins for both key and delay. The trailing note on the first line
             // must not reach the words of the command.
             EXPECT_EQ(r.Action().textKey, "T_KEY");
             EXPECT_EQ(r.Action().textDelay, 2000u);
         }},
        {"LaunchActionBgn(X)\nLaunchActionEnd(Y, ACTOR_FOO)\nCancelActionBgn(Z, ACTOR_RAVOSH)",
         [](const C_READ& r) {
             EXPECT_EQ(r.Action().beginLaunchName, "X");
             // A missing mask and a wrong one differ: without a mask the launch is for actorless
             // actions, 0x1000, but the unknown ACTOR_FOO leaves 0, which selects nobody.
             EXPECT_EQ(r.Action().beginLaunchActors, 0x1000u);
             EXPECT_EQ(r.Action().endLaunchActors, 0u);
             EXPECT_EQ(r.Action().cancelName, "Z");
             EXPECT_EQ(r.Action().cancelActors, 0x200u);
         }},
        {"AddCondition(V)\nAddCondition(UNDECLARED, 3)\nAddCondition(w, V)\nAddCondition(V, 7)",
         [](const C_READ& r) {
             // The condition on the undeclared variable is dropped, so the entries close up: V at
             // index 0, W at index 1 and V again at index 2. A condition without a value compares
             // with 1.
             EXPECT_EQ(r.Action().conditionCount, 3);
             EXPECT_EQ(r.Action().conditionValue[0], 1);
             EXPECT_EQ(r.Action().conditionVar[1], 1);
             // A variable name in the value position is not read as that variable's value. It is
             // stored as -1, although V itself holds 0.
             EXPECT_EQ(r.Action().conditionValue[1], -1);
             EXPECT_EQ(r.Action().conditionValue[2], 7);
         }},
        {"AddInstruction(V, W, ADD)\nAddInstruction(V)\nAddInstruction(NOVAR, 3, INC)",
         [](const C_READ& r) {
             const C_ACTION_ACTOR_USE& a = r.Action();
             // Unlike a condition, an instruction on an unknown variable keeps its entry, with the
             // variable index -1, so the count is 3.
             EXPECT_EQ(a.instructionCount, 3);
             // W in the value position is kept as the variable's index, 1, so its value is fetched
             // when the instruction runs and not while the script is read.
             EXPECT_EQ(a.instructionValueVar[0], 1);
             EXPECT_EQ(a.instructionOp[0], kOpAdd);
             // The missing words default to the value 1 and the set operation, so
             // AddInstruction(V) means V = 1.
             EXPECT_EQ(a.instructionValue[1], 1);
             EXPECT_EQ(a.instructionOp[1], kOpSet);
             EXPECT_EQ(a.instructionVar[2], -1);
         }},
        {"LaunchVideo(\"intro.wmv\", 300)\nSetVideoMeshFromGR(SCREEN)\nSetVideoAsFullScreen",
         [](const C_READ& r) {
             // The reader puts the level's video folder in front of the quoted name. The name must
             // be quoted: the unquoted intro.wmv in the next case leaves the path empty.
             EXPECT_EQ(r.Action().videoPath, "..\\Data\\Levels\\Level01\\Videos\\intro.wmv");
             EXPECT_EQ(r.Action().videoDelay, 300u);
             EXPECT_TRUE(r.Action().videoFlag);
             EXPECT_TRUE(r.Action().videoMesh);
             EXPECT_TRUE(r.Action().videoFullScreen);
         }},
        {"LaunchVideo(intro.wmv)",
         [](const C_READ& r) { EXPECT_TRUE(r.Action().videoPath.empty()); }},
        {"SetPassageToOpen(\"P_HALL\")\nSetPassageToClose(\"\")\nSetGRToHide(\"HIDDEN\")\n"
         "SetSound(\"CREAK\")\nSetActorFacialAnimation(\"SMILE\")",
         [](const C_READ& r) {
             EXPECT_EQ(r.Action().passageToOpen, 1);
             // An empty name gives -1, no passage, and does not fall back to passage 0.
             EXPECT_EQ(r.Action().passageToClose, -1);
             EXPECT_TRUE(r.Action().hideNode);
             EXPECT_EQ(r.Action().sound.name, "CREAK");
             EXPECT_TRUE(r.Action().facialMorph);
         }},
        {"SetActorAsOut\nSetActorAsFrozen\nDisableActorAnimationBlendBgn\nDontReserve\n"
         "SetAsCanAlwaysAct\nForceNoActorHoldAnimation\nLaunchMusicAtEnd\nEnableClickGreyAsWhite\n"
         "EnableAllActionsAnnihilation",
         [](const C_READ& r) {
             const C_ACTION_ACTOR_USE& a = r.Action();
             // Both state commands write the same field, so the last one in the block decides.
             EXPECT_EQ(a.actorState, kStateFrozen);
             EXPECT_FALSE(a.blend);
             EXPECT_EQ(a.reserveZone, -1);
             EXPECT_TRUE(a.canAlwaysAct && a.noHoldAnimation && a.musicAtEnd &&
                         a.clickGreyAsWhite && a.annihilation);
         }},
        {"SetFakeDistance(2.5)\nSetLevelAsFinished\nWaitingActorAction(TALK)",
         [](const C_READ& r) {
             EXPECT_FLOAT_EQ(r.Action().fakeDistance, 2.5f);
             // A missing argument means one level onward. In the next case SetGameAsFinished comes
             // after SetLevelAsFinished(2) and overwrites the 2 with -1.
             EXPECT_EQ(r.Action().levelAdvance, 1);
             EXPECT_EQ(r.Action().waitForAction, "TALK");
         }},
        {"SetLevelAsFinished(2)\nSetGameAsFinished",
         [](const C_READ& r) { EXPECT_EQ(r.Action().levelAdvance, -1); }},
        {"ChangeDefaultObjectAnimation(LAMPOBJ)\nSetDummyForEnd(D_KEY)\n"
         "AddNearestDummyCondition(D_NEAR, D_FAR)",
         [](const C_READ& r) {
             // The command gives a node but no animation, so nothing is stored, not even the node.
             EXPECT_FALSE(r.Action().defaultAnimationNode);
             EXPECT_STREQ(r.Action().endDummy->Name(), "D_KEY");
             EXPECT_STREQ(r.Action().farDummy->Name(), "D_FAR");
         }},
        // The // cuts the quoted text: the closing quote is missing and the command skipped.
        {"SetSound(\"CRE//AK\")", [](const C_READ& r) { EXPECT_FALSE(r.Action().sound); }},
    };
    for (const auto& c : cases) {
        // The trace prints the script body with any failure; otherwise the lambdas would give no
        // hint which case failed.
        SCOPED_TRACE(c.body);
        const C_READ read(Block(c.body));
        // This has to stop the test on failure, because the check reads record 0 and would throw
        // without it.
        ASSERT_EQ(read.actions.Actions().size(), 1u);
        c.check(read);
    }
}

TEST(ScenarioReader, Defaults) {
    // A closing brace is enough to store a block; the opening brace is optional. Neither block
    // holds a command, so the fields show the starting values.
    const C_READ read("ACTION\n}\nPERIODIC\n}\n");
    const C_ACTION_ACTOR_USE& a = read.Action();
    // An action starts with nobody in its own mask, while its launch and cancel masks start with
    // the actorless bit. Zero and kActorNone are different states.
    EXPECT_EQ(a.actors, 0u);
    EXPECT_EQ(a.zone, -1);
    EXPECT_EQ(a.beginLaunchActors, kActorNone);
    EXPECT_EQ(a.cancelActors, kActorNone);
    EXPECT_TRUE(a.blend);
    EXPECT_TRUE(a.videoFlag);
    EXPECT_EQ(a.reserveZone, -1);
    const C_PERIODIC_ACTION& p = read.actions.Periodics().at(0);
    // The unset period is 216000000 ms, which is 60 hours, and the range adds up to as much again.
    EXPECT_EQ(p.period, 216000000u);
    EXPECT_EQ(p.periodRange, 216000000u);
}

TEST(ScenarioReader, BlocksAndComments) {
    const C_READ read(
        "SetText(T_HELLO)\n"  // an action command outside any block: ignored
        "/* a comment\n"
        "ACTION\n"
        "x */\n"  // not the whole first word: the block stays open
        "   */ closes\n"
        "ACTION\nSetAction(A, ACTOR_ZIMPET)\n"
        "ACTION\nSetAction(B, ACTOR_ZIMPET)\nVAR G 3\n}\n"  // A is lost; VAR runs inside
        "}\n"                                               // nothing open
        "ACTION\nSetAction(C, ACTOR_ZIMPET)\nPERIODIC\nSetGR(\"LAMPOBJ\")\n}\n"
        "/*x\n*/\nPERIODIC\n");  // still open at the end
    ASSERT_EQ(read.actions.Actions().size(), 2u);
    // The second ACTION discards the open block A and starts afresh. PERIODIC inside C does not
    // discard it: C and the periodic record are both stored.
    EXPECT_EQ(read.Action(0).name, "B");
    EXPECT_EQ(read.Action(1).name, "C");
    // The last PERIODIC is open when the script ends, so it is reported and not stored.
    EXPECT_EQ(read.actions.Periodics().size(), 1u);
    EXPECT_EQ(read.actions.VariableIndex("g"), 0);
    const std::string warnings = read.warnings.Text();
    EXPECT_NE(warnings.find("rscenar.vra:1: SetText is an action command, used outside an ACTION "
                            "block"),
              std::string::npos)
        << warnings;
    EXPECT_NE(warnings.find("rscenar.vra:8: ACTION: the ACTION block of line 6 is never closed"),
              std::string::npos)
        << warnings;
    EXPECT_NE(warnings.find("rscenar.vra:20: the PERIODIC block is never closed"),
              std::string::npos)
        << warnings;
}

TEST(ScenarioReader, LongLinesAndWords) {
    // 1100 characters: the line is seen as its first 1023, so the key is cut.
    std::string line = "ACTION\nSetText " + std::string(1100 - 8, 'K') + "\n}\n";
    const C_READ read(line);
    // After the cut 1023 - 8 = 1015 letters of the key remain, still above the 255 a word may
    // have. The word is dropped whole, not shortened to something that could match another key.
    EXPECT_EQ(read.Action().textKey, "");  // a word of 1015 characters counts as missing
    const C_READ quoted(Block("SetSound(\"" + std::string(300, 'S') + "\")"));
    EXPECT_FALSE(quoted.Action().sound);
    EXPECT_NE(quoted.warnings.Text().find("longer than 255"), std::string::npos);
}

TEST(ScenarioReader, GlobalCommands) {
    const C_READ read(
        "VAR A TRUE\nVAR B 12\nVAR C A\nVAR\n"
        "DisableZone(LAMP)\nDisableZone(NOZONE)\n"
        "InventoryAdd(KEY)\nInventoryAdd(KEY)\nInventoryAdd(coin)\nInventorySub(COIN)\n"
        "DisableVarOnGo(A, ACTOR_ZIMPET)\nDisableVarOnGo(B, ACTOR_FOO)\n"
        "ReactionOnImpossible(\"DOOR\", DONTMANIFEST)\nReactionOnImpossible(\"LAMP\")\n"
        "ReactionOnImpossible(\"DOOR\", MANIFESTBUTDONTMOVE)\n"
        "DefaultObjectAnimation(\"LAMPOBJ\", \"FLICKER\")\n"
        "DeclareGround(\"HOLDER\", false)\nDeclareGround(\"SCREEN\")\n"
        "AssociateZones(\"DOOR\", \"KEY\")\nAssociateZone(\"LAMP\", \"CURTAIN\")\n"
        "AssociateZone(\"LAMP\", \"NOZONE\")\nConstantText(\"T_HELLO\")\nAddOldCheat(\"x\")\n");
    const C_VORN_LEVELACTIONS& a = read.actions;
    // The VAR without a name declares nothing, so three variables remain.
    ASSERT_EQ(a.VariableCount(), 3);
    EXPECT_EQ(a.VariableValue(0), 1);
    EXPECT_EQ(a.VariableValue(1), 12);
    // A starting value is a literal. The name A is not looked up, so C starts at 0 although A
    // holds 1.
    EXPECT_EQ(a.VariableValue(2), 0);
    EXPECT_EQ(a.DisabledZones(), std::vector<int32_t>{2});
    ASSERT_EQ(read.inventory.Entries().size(), 1u);
    // KEY was added twice and still counts once.
    EXPECT_EQ(read.inventory.CountOf(0), 1);
    // The entry for B is dropped because ACTOR_FOO gives an empty mask.
    ASSERT_EQ(a.DisableOnGo().size(), 1u);
    // The last command for a name replaces the earlier mode, from DONTMANIFEST to 2. Names mind
    // the case here, so door has no entry and reads as 0, and LAMP without a mode adds none.
    EXPECT_EQ(a.ReactionMode("DOOR"), 2);
    EXPECT_EQ(a.ReactionMode("door"), 0);
    EXPECT_EQ(a.Reactions().size(), 1u);
    // AssociateZones links both directions. AssociateZone links one: for LAMP (2) and CURTAIN (3)
    // the link is found as (3, 2), second zone first, and not as (2, 3).
    EXPECT_TRUE(a.ZoneLink(0, 1) && a.ZoneLink(1, 0));
    EXPECT_TRUE(a.ZoneLink(3, 2));
    EXPECT_FALSE(a.ZoneLink(2, 3));
    EXPECT_EQ(a.ConstantText(), "T_HELLO");
    // These commands act on the level while the script is read, so the log follows the script's
    // order. The unknown zone leaves no trace in it.
    const std::vector<std::string> expected = {"disable 2",
                                               "loop",
                                               "background LAMPOBJ now",
                                               "ground HOLDER height",
                                               "ground SCREEN click height",
                                               "constant T_HELLO"};
    EXPECT_EQ(read.level.log, expected);
}

TEST(ScenarioReader, PeriodicCommands) {
    const C_READ read(
        "PERIODIC\nAddAnimation(\"SWING\")\nSetGR(\"CURTAINOBJ\")\nAddAnimation(\"SWING\", "
        "\"CREAK\")\nAddAnimation(\"NOANIM\")\nAddAnimation(\"FLICKER\", \"NOSOUND\")\n"
        "SetPeriodMinMaxS(5, 15)\nAddConnectedZone(\"CURTAIN\")\nAddConnectedZone(\"NOZONE\")\n"
        "AddConnectedZone(\"\")\nAddAction(\"A\")\nAddAction(\"B\")\n}\n"
        "PERIODIC\nSetPeriodMinMaxS(10)\n}\nPERIODIC\nSetPeriodMinMaxS(-3, -9)\n}\n");
    ASSERT_EQ(read.actions.Periodics().size(), 3u);
    const C_PERIODIC_ACTION& p = read.actions.Periodics()[0];
    // The first SWING comes before SetGR, when there is no node to search, and NOANIM does not
    // exist; both are dropped. FLICKER stays, with an empty sound, since NOSOUND is unknown.
    EXPECT_EQ(p.animationCount, 2);
    EXPECT_EQ(p.sounds[0].name, "CREAK");
    EXPECT_FALSE(p.sounds[1]);
    EXPECT_EQ(p.period, 5000u);
    // The range is the maximum minus the minimum, in milliseconds: (15 - 5) * 1000 = 10000, added
    // on top of the 5000.
    EXPECT_EQ(p.periodRange, 10000u);
    EXPECT_EQ(p.connectedCount, 2);
    EXPECT_EQ(p.connectedZones[1], -1);
    EXPECT_EQ(p.actionCount, 2);
    // With one number the range is 0, so the period is fixed.
    EXPECT_EQ(read.actions.Periodics()[1].periodRange, 0u);
    // Negative seconds would wrap into periods of weeks: they count as 0.
    EXPECT_EQ(read.actions.Periodics()[2].period, 0u);
    EXPECT_EQ(read.actions.Periodics()[2].periodRange, 0u);
}

TEST(ScenarioReader, FullTablesDropTheExtra) {
    std::string script;
    // V1 and V2, used further down, are among the first 40 names, so they stay known when the
    // variable table overflows.
    for (int i = 0; i < 45; ++i) {
        script += "VAR V" + std::to_string(i) + " " + std::to_string(i) + "\n";
    }
    script += "ACTION\n";
    for (int i = 0; i < 10; ++i) {
        script +=
            "AddCondition(V1, 1)\nAddInstruction(V1, 1, INC)\nAddObjectAnimation(KEYOBJ, "
            "OPEN)\nAddDisableZone(DOOR)\n";
    }
    // The node must be set first, or the animations would be dropped for another reason than a
    // full table.
    script += "}\nPERIODIC\nSetGR(\"LAMPOBJ\")\n";
    for (int i = 0; i < 10; ++i) {
        script += "AddAnimation(\"OPEN\")\nAddAction(\"X\")\nAddConnectedZone(\"DOOR\")\n";
    }
    script += "}\n";
    for (int i = 0; i < 10; ++i) {
        script += "DisableVarOnGo(V2, ACTOR_ALL)\n";
    }
    const C_READ read(script);
    // The reader stops adding at the table's size and keeps the earliest entries. The sizes differ
    // by table: 40 variables, 4 conditions and instructions, 6 disabled zones, 8 for the others
    // here.
    EXPECT_EQ(read.actions.VariableCount(), 40);
    const C_ACTION_ACTOR_USE& a = read.Action();
    EXPECT_EQ(a.conditionCount, 4);
    EXPECT_EQ(a.instructionCount, 4);
    EXPECT_EQ(a.extraCount, 8);
    EXPECT_EQ(a.disableCount, 6);
    const C_PERIODIC_ACTION& p = read.actions.Periodics()[0];
    EXPECT_EQ(p.animationCount, 8);
    EXPECT_EQ(p.actionCount, 8);
    EXPECT_EQ(p.connectedCount, 8);
    EXPECT_EQ(read.actions.DisableOnGo().size(), 8u);
}

TEST(ScenarioReader, PostPassRemovesTheActorsFromAll) {
    const C_READ read(
        "ACTION\nSetAction(A, ACTOR_RAVOSH)\nLaunchActionBgn(B, ACTOR_ALL)\n}\n"
        "ACTION\nSetAction(A, ACTOR_NONE)\nLaunchActionBgn(B, ACTOR_ALL)\n}\n"
        "ACTION\nSetAction(A, ACTOR_ALL)\nLaunchActionBgn(B, ACTOR_ALL)\n}\n");
    // Ravosh is taken out of the launch mask: 0x1700 without 0x200 is 0x1500. An action for
    // ACTOR_NONE removes no character, so the next record keeps 0x1700.
    EXPECT_EQ(read.Action(0).beginLaunchActors, 0x1500u);
    EXPECT_EQ(read.Action(1).beginLaunchActors, 0x1700u);
    // Everybody but the actors, plus the actorless actions.
    EXPECT_EQ(read.Action(2).beginLaunchActors, 0x1000u);
}

TEST(ScenarioReader, LintFindings) {
    const C_READ read(
        "VAR V 0\nSetTxt(T)\nDisableZone(NOZONE)\nACTION\nSetAction(DOOR, ACTOR_ZIMPET|ZIM)\n"
        "SetText(T_NONE)\nSetSound(\"NOPE)\nSetActorAnimation(D_NONE, ANM_FOO)\n"
        "AddCondition(NOVAR)\nSetPassageToOpen(\"P_NONE\")\nSetObjectAction(E_TAKE, NOOBJ)\n"
        "SetGR(\"X\")\n}\n");
    const std::vector<std::string> expected = {
        "rscenar.vra:2: unknown command SetTxt (nearest known: SetText)",
        "rscenar.vra:3: DisableZone: no zone NOZONE",
        "rscenar.vra:5: SetAction: \"ZIM\" is not an actor",
        "rscenar.vra:6: SetText: no text T_NONE in the level's texts",
        "rscenar.vra:7: SetSound: the quoted text never closes",
        "rscenar.vra:8: SetActorAnimation: no node D_NONE",
        "rscenar.vra:8: SetActorAnimation: no animation ANM_FOO",
        "rscenar.vra:9: AddCondition: no variable NOVAR",
        "rscenar.vra:10: SetPassageToOpen: no passage P_NONE",
        "rscenar.vra:11: SetObjectAction: no object NOOBJ",
        "rscenar.vra:12: SetGR is a periodic command, used outside a PERIODIC block",
    };
    std::vector<std::string> lines;
    for (const C_WARNING& warning : read.warnings.Warnings()) {
        lines.push_back(warning.Text());
    }
    EXPECT_EQ(lines, expected);
}

TEST(ScenarioReader, MissingFileLeavesTheContainerEmpty) {
    C_TEST_LEVEL level;
    C_INVENTORY inventory;
    C_VORN_LEVELACTIONS actions(level, inventory);
    // Failure is told by the return value, and the container can still be queried afterwards.
    EXPECT_FALSE(actions.LoadFromFile("no/such/folder/rscenar.vra"));
    EXPECT_TRUE(actions.Actions().empty());
    EXPECT_EQ(actions.VariableCount(), 0);
}

TEST(ScenarioReader, SearchAndInstructions) {
    C_READ read(
        "VAR V 7\nVAR W 3\n"
        "ACTION\nSetAction(DOOR, ACTOR_ZIMPET)\n}\n"
        "ACTION\nSetAction(DOOR, ACTOR_ZIMPET, KEY)\nAddInstruction(V, W, MOD)\n"
        "AddInstruction(W, 0, MOD)\nAddInstruction(V, 0, DEC)\nAddInstruction(W, W, ADD)\n}\n"
        "ACTION\nSetAction(door, ACTOR_ANYONE)\n}\n");
    C_VORN_LEVELACTIONS& a = read.actions;
    // The search keeps its place between calls, which is how repeated calls walk through the
    // records of one name. It has to be rewound before a new search.
    a.ResetActionCursor();
    EXPECT_EQ(a.FindNextAction(0x100, "DOOR"), a.Actions()[0].get());
    EXPECT_EQ(a.FindNextAction(0x100, "DOOR"), a.Actions()[1].get());
    // The third record is named door and is not found under DOOR, so the search runs out after
    // two.
    EXPECT_EQ(a.FindNextAction(0x100, "DOOR"), nullptr);
    a.ResetActionCursor();
    // The search by object skips record 0, which asks for none, and returns the one that requires
    // object 0.
    EXPECT_EQ(a.FindNextActionWithObject(0x100, "DOOR", 0), a.Actions()[1].get());
    // Instructions run in order and each works on the result of the one before. DEC takes off 1
    // although its operand is 0.
    a.ApplyInstructions(*a.Actions()[1]);
    EXPECT_EQ(a.VariableValue(0), 0);  // 7 mod 3 = 1, then 1 - 1
    EXPECT_EQ(a.VariableValue(1), 6);  // mod 0 skipped, then 3 + 3
    a.SetVariableValue(0, INT32_MAX);
    C_ACTION_ACTOR_USE inc;
    inc.instructionCount = 1;
    inc.instructionVar[0] = 0;
    inc.instructionOp[0] = kOpInc;
    // The -1 says that the operand is no variable; index 0 would mean V.
    inc.instructionValueVar[0] = -1;
    a.ApplyInstructions(inc);
    EXPECT_EQ(a.VariableValue(0), INT32_MIN);
}

}  // namespace
