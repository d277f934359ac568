// The scenario runtime over the scripted world: launches, the choice of a character's action,
// reservation and occupancy, periodic timing and the effects of every phase.

#include <gtest/gtest.h>

#include <string>

#include "tests/scenario/scenario_test_world.h"

namespace {

// Runs loaded scenarios against a scripted world and compares its log of effects with the expected
// order of calls. The script is loaded first, then the runtime is built over the filled container,
// and the log is emptied so a test starts from silence. A test launches actions, then steps time
// with Frame, which stands in for the game loop and moves characters, running actions and periodic
// records in a fixed order. Take returns the log joined by semicolons and clears it, so each check
// covers just what happened since the previous one.
struct C_GAME {
    C_TEST_LEVEL level;
    C_INVENTORY inventory;
    C_VORN_LEVELACTIONS actions{level, inventory};
    C_TEST_WORLD world{level};
    // The fixed seed makes the random periods repeatable from run to run.
    C_RANDOM15 random{7};
    // The runtime is created in the constructor body, after the script is loaded.
    std::unique_ptr<C_SCENARIO_RUNTIME> runtime;
    uint32_t now = 1000;

    explicit C_GAME(const std::string& script) {
        actions.LoadFromMemory(script.data(), static_cast<uint32_t>(script.size()));
        runtime = std::make_unique<C_SCENARIO_RUNTIME>(actions, world, inventory, random);
        runtime->SetTime(now, 0);
        world.Take();
    }
    C_ACTION_ACTOR_USE& Action(size_t i) { return *actions.Actions().at(i); }
    // One frame of DELTA ms: occupancy, the characters' action commands (a walk on top ends
    // at once: the character arrives), the running actions and the periodic records.
    void Frame(uint32_t delta) {
        now += delta;
        runtime->SetTime(now, delta);
        // Occupancy comes first because a starting action consults it: a character's action on an
        // occupied zone is dropped on arrival.
        runtime->ComputeOccupancy();
        for (int32_t c = 0; c < 3; ++c) {
            auto& stack = world.characters[c].stack;
            // Walks take no time here. Removing one uncovers the action below it, which starts in
            // this same frame.
            while (!stack.empty() && stack.back().kind == "walk") {
                stack.pop_back();
                if (!stack.empty() && stack.back().kind == "action") {
                    runtime->StartActionCommand(c, *stack.back().action);
                }
            }
            if (world.IsActionCommandOnTop(c)) {
                // An action pushed without a walk has not started yet and starts here. One that
                // has just started after a walk is already busy, so it gets its first update in
                // the same frame.
                if (!runtime->IsBusy(c)) {
                    runtime->StartActionCommand(c, *stack.back().action);
                } else {
                    runtime->UpdateActionCommand(c);
                    runtime->DriveCharacterAction(c);
                }
            }
        }
        // Running actions are updated before the periodic records, so an action launched by a
        // periodic record stays in the list until the next frame.
        runtime->UpdateRunningActions();
        runtime->UpdatePeriodics();
    }
};

TEST(ScenarioRuntime, ActorlessLaunchRunsAllPhases) {
    C_GAME game(
        "VAR OPENED 0\n"
        "ACTION\nSetAction(OPEN_DOOR, ACTOR_NONE)\nSetText(T_DOOR)\nSetSound(\"CREAK\")\n"
        "SetObjectAnimation(KEYOBJ, OPEN)\nAddInstruction(OPENED, 1)\n"
        "SetPassageToOpen(\"P_DOOR\")\nSetGRToHide(\"HIDDEN\")\nSetGRToUnhide(\"HOLDER\")\n"
        "SetDisableZone(KEY)\nAddEnableZone(LAMP)\nLaunchActionEnd(AFTER)\n"
        "LaunchVideo(\"door.wmv\")\nSetVideoAsFullScreen\nLaunchMusicAtEnd\n"
        "SetLevelAsFinished(2)\nEnableClickGreyAsWhite\n}\n"
        "ACTION\nSetAction(AFTER, ACTOR_NONE)\nAddCondition(OPENED, 1)\nSetText(T_LATE)\n}\n");
    // The node is hidden beforehand so that the unhide in the end phase makes a visible
    // difference.
    game.level.Node("HOLDER")->SetHidden(true);
    game.runtime->LaunchNamedActions("OPEN_DOOR", kActorNone, -1, -1);
    // The begin phase runs inside the launch, before any frame. The passage, the zones and the
    // variable wait for the end phase.
    EXPECT_EQ(game.world.Take(),
              "text T_DOOR; animate KEYOBJ; video ..\\Data\\Levels\\Level01\\Videos\\door.wmv "
              "full; sound CREAK");
    ASSERT_EQ(game.runtime->RunningActions().size(), 1u);
    game.Frame(16);
    EXPECT_EQ(game.world.Take(), "");  // the object's animation plays
    EXPECT_EQ(game.world.drives, 1);
    // The object's animation is what holds the action open; marking it finished lets the next
    // frame run the end phase.
    game.world.finishedNodes.insert(game.level.Node("KEYOBJ"));
    game.Frame(16);
    EXPECT_EQ(game.world.Take(),
              "open 0; disable 1; enable 2; text T_LATE; music; advance 2; grey as white");
    // AFTER shows its text only if OPENED is 1, so its text in the log above proves that the
    // instructions run before the end launch.
    EXPECT_EQ(game.actions.VariableValue(0), 1);
    EXPECT_TRUE(game.level.Node("HIDDEN")->IsHidden());
    EXPECT_FALSE(game.level.Node("HOLDER")->IsHidden());
    // AFTER was launched from the end phase: it joins the running list after the walk.
    ASSERT_EQ(game.runtime->RunningActions().size(), 1u);
    game.Frame(16);
    EXPECT_TRUE(game.runtime->RunningActions().empty());
}

TEST(ScenarioRuntime, SelfRelaunchAndBeginCyclesCannotHang) {
    C_GAME game(
        "ACTION\nSetAction(LOOP, ACTOR_NONE)\nLaunchActionEnd(LOOP)\n}\n"
        "ACTION\nSetAction(A, ACTOR_NONE)\nLaunchActionBgn(B)\n}\n"
        "ACTION\nSetAction(B, ACTOR_NONE)\nLaunchActionBgn(A)\n}\n");
    game.runtime->LaunchNamedActions("LOOP", kActorNone, -1, -1);
    // LOOP ends and launches itself within this frame. The list must hold it once afterwards, and
    // the update must not process it again without end.
    game.Frame(16);
    EXPECT_EQ(game.runtime->RunningActions().size(), 1u);
    // Each launch of the other restarts it; neither record joins the list twice.
    game.runtime->LaunchNamedActions("A", kActorNone, -1, -1);
    // The three are LOOP, A and B. A and B launch each other in their begin phases, so a launch
    // that entered a running record anew would recurse forever.
    EXPECT_EQ(game.runtime->RunningActions().size(), 3u);
}

TEST(ScenarioRuntime, RelaunchedRunningRecordJoinsTheListOnce) {
    // Two records of one name that launch that name at their end: each end launches both,
    // so records in the list twice would double it every frame.
    C_GAME game(
        "ACTION\nSetAction(DOOR, ACTOR_ALL)\nLaunchActionEnd(DOOR, ACTOR_ALL)\n}\n"
        "ACTION\nSetAction(DOOR, ACTOR_ALL)\nLaunchActionEnd(DOOR, ACTOR_ALL)\n}\n");
    // The records' end launches keep just the actorless bit, because the load removes an action's
    // own characters from ACTOR_ALL. The chain therefore stays in the running list and needs no
    // character.
    game.runtime->LaunchNamedActions("DOOR", kActorNone, -1, -1);
    for (int frame = 0; frame < 24; ++frame) {
        game.Frame(16);
        // Doubling would be hard to miss: two records doubled over 24 frames would be more than 33
        // million.
        EXPECT_LE(game.runtime->RunningActions().size(), 2u);
    }
}

TEST(ScenarioRuntime, DelaysOfObjectAndText) {
    C_GAME game(
        "ACTION\nSetAction(A, ACTOR_NONE)\nSetObjectAnimation(NULL, NULL, 500)\n"
        "SetSound(\"CREAK\")\n}\n"
        "ACTION\nSetAction(B, ACTOR_NONE)\nSetText(T_LATE, 2000)\n}\n");
    game.runtime->LaunchNamedActions("A", kActorNone, -1, -1);
    game.runtime->LaunchNamedActions("B", kActorNone, -1, -1);
    int texts = 0;
    int frames = 0;
    // The frame limit turns an action that does not end into a failed check instead of an endless
    // loop.
    while (!game.runtime->RunningActions().empty() && frames < 400) {
        game.Frame(10);
        ++frames;
        const std::string log = game.world.Take();
        EXPECT_EQ(log.find("sound"), std::string::npos);  // no object: the sound never plays
        if (log == "text T_LATE") {
            ++texts;
            // The elapsed time has no overshoot here, because 2000 is a multiple of the 10 ms
            // frame.
            EXPECT_EQ(game.Action(1).elapsed, 2000u);
        }
    }
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(frames, 200);  // B ends in the frame its text shows

    // A character's action goes on past its text's time while the character's animation
    // plays: the frame after the one that reached the delay exactly shows nothing again.
    C_GAME talk(
        "ACTION\nSetAction(C, ACTOR_ZIMPET)\nSetActorAnimation(NULL, ANM_ACTION)\n"
        "SetText(T_SAID, 200)\n}\n");
    // The action has no dummy, so no walk is pushed and the first frame starts it.
    talk.runtime->PerformNamedAction(0, "C", false, -1, {});
    int said = 0;
    for (int frame = 0; frame < 40; ++frame) {
        talk.Frame(10);
        // The log is searched, not compared, since the start of the action writes other entries in
        // the same run.
        said += talk.world.Take().find("text T_SAID") != std::string::npos ? 1 : 0;
    }
    // The animation is not marked finished, so the action is still going. This confirms that the
    // frames after the text's time were really part of the test.
    EXPECT_TRUE(talk.runtime->IsBusy(0));
    EXPECT_EQ(said, 1);
}

TEST(ScenarioRuntime, DelayedTextOfALongerCharacterActionShowsOnce) {
    // The action outlives its text's delay, which a frame reaches exactly: the frame after
    // it must not show the text again.
    C_GAME game(
        "ACTION\nSetAction(TALK, ACTOR_ZIMPET)\nSetActorAnimation(NULL, ANM_TALK01)\n"
        "DisableActorAnimationBlend\nSetText(T_LATE, 100)\n}\n");
    game.runtime->PerformNamedAction(0, "TALK", false, -1, {});
    int texts = 0;
    for (int frame = 0; frame < 40; ++frame) {
        // The delay of 100 ms passes long before frame 30, so many updates follow the text while
        // the action is still active.
        game.world.characters[0].animationFinished = frame >= 30;
        game.Frame(10);
        const std::string log = game.world.Take();
        texts += log.find("text T_LATE") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(texts, 1);
    // With the text shown and the animation finished, nothing holds the character any longer.
    EXPECT_FALSE(game.runtime->IsBusy(0));
}

TEST(ScenarioRuntime, CancelledActionHasNoEndPhase) {
    C_GAME game(
        "VAR V 0\nACTION\nSetAction(LONG, ACTOR_NONE)\nSetText(T_LATE, 5000)\n"
        "AddInstruction(V, 9)\n}\n"
        "ACTION\nSetAction(STOP, ACTOR_NONE)\nCancelActionBgn(LONG)\n}\n");
    game.runtime->LaunchNamedActions("LONG", kActorNone, -1, -1);
    game.runtime->LaunchNamedActions("STOP", kActorNone, -1, -1);
    game.Frame(10);
    game.Frame(10);
    EXPECT_TRUE(game.runtime->RunningActions().empty());
    // The instruction belongs to the end phase. V would be 9 if the cancel had merely ended the
    // action early.
    EXPECT_EQ(game.actions.VariableValue(0), 0);
    // The cancel request is used up and does not stay in the list.
    EXPECT_TRUE(game.runtime->CancelList().empty());
}

// DOOR has three records in a fixed order: one for OPEN 1, the value a condition takes when none
// is written, one for OPEN 2 and one that requires the KEY object. TABLE belongs to Ravosh alone,
// LAMP and CURTAIN fail while OPEN is 0, and EXIT has neither condition nor dummy. The tests
// address records by position, so the order matters.
const char* kChoiceScript =
    "VAR OPEN 0\n"
    "ReactionOnImpossible(\"LAMP\", DONTMANIFEST)\n"
    "ReactionOnImpossible(\"CURTAIN\", MANIFESTBUTDONTMOVE)\n"
    "ACTION\nSetAction(DOOR, ACTOR_ZIMPET)\nAddCondition(OPEN)\nSetActorAnimation(D_DOOR)\n}\n"
    "ACTION\nSetAction(DOOR, ACTOR_ZIMPET)\nAddCondition(OPEN, 2)\n"
    "SetActorAnimation(D_KEY)\n}\n"
    "ACTION\nSetAction(DOOR, ACTOR_ZIMPET, KEY)\nSetActorAnimation(D_KEY, ANM_ACTION)\n}\n"
    "ACTION\nSetAction(TABLE, ACTOR_RAVOSH)\nSetActorAnimation(D_NEAR, ANM_ACTION)\n}\n"
    "ACTION\nSetAction(LAMP, ACTOR_ZIMPET)\nAddCondition(OPEN)\n}\n"
    "ACTION\nSetAction(CURTAIN, ACTOR_ZIMPET)\nAddCondition(OPEN)\nSetActorAnimation(D_DOOR)\n}\n"
    "ACTION\nSetAction(EXIT, ACTOR_ZIMPET)\n}\n";

TEST(ScenarioRuntime, ChoiceOfTheCharactersAction) {
    const struct {
        const char* name;
        int32_t open;
        int32_t held;
        const char* expected;
    } cases[] = {
        {"DOOR", 1, -1, "0 push DOOR; 0 walk"},
        {"DOOR", 2, -1, "0 push DOOR; 0 walk"},
        // Both fail: the first failing action's dummy, then the reaction.
        {"DOOR", 0, -1, "0 reaction at D_DOOR; 0 walk"},
        {"DOOR", 0, 0, "0 push DOOR; 0 walk"},
        // Nothing for Zimpet: Ravosh's action gives the place.
        {"TABLE", 0, -1, "0 reaction at D_NEAR; 0 walk"},
        {"LAMP", 0, -1, ""},
        {"CURTAIN", 0, -1, "0 reaction"},
        {"EXIT", 0, 1, "0 push EXIT"},
        {"NOTHING", 0, -1, "0 reaction"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.open));
        C_GAME game(kChoiceScript);
        // Index 0 is OPEN, the script's one variable. It is set after the load, so one script
        // serves all cases.
        game.actions.SetVariableValue(0, c.open);
        game.world.characters[0].held = c.held;
        game.runtime->PerformNamedAction(0, c.name, false, -1, {});
        // A chosen action is pushed first and the walk to its dummy goes on top. EXIT has no
        // dummy, so there is no walk. A failed choice logs a reaction instead, or nothing for LAMP
        // with its DONTMANIFEST mode.
        EXPECT_EQ(game.world.Take(), c.expected);
        if (c.open == 2) {
            // The log is the same for the first two DOOR cases, so the record itself has to be
            // compared. It lies at the front of the stack, under the walk.
            EXPECT_EQ(game.world.characters[0].stack.front().action, &game.Action(1));
        }
    }
}

TEST(ScenarioRuntime, NearestDummyAndBusyCharacters) {
    C_GAME game(
        "ACTION\nSetAction(DOOR, ACTOR_ZIMPET)\nAddNearestDummyCondition(D_NEAR, D_FAR)\n}\n"
        "ACTION\nSetAction(KEY, ACTOR_ZIMPET)\nSetText(T_KEY)\n}\n"
        "ACTION\nSetAction(KEY, ACTOR_ZIMPET)\nSetAsCanAlwaysAct\n}\n");
    game.level.Node("D_NEAR")->LocalMatrix().SetTranslation({1, 0, 0});
    game.level.Node("D_FAR")->LocalMatrix().SetTranslation({9, 0, 0});
    // At x = 8 the character is 1 from D_FAR and 7 from D_NEAR, so the near dummy is not the
    // nearest and the launch is refused. At x = 2 the distances are 1 and 7 the other way round,
    // and it succeeds.
    game.world.characters[0].position = {8, 0, 0};
    EXPECT_FALSE(game.runtime->LaunchAction(0, game.Action(0), false));
    game.world.characters[0].position = {2, 0, 0};
    EXPECT_TRUE(game.runtime->LaunchAction(0, game.Action(0), false));
    game.world.Take();
    // A busy character only takes an action that can always act.
    game.world.characters[0].stack.clear();
    game.runtime->PerformNamedAction(0, "KEY", false, -1, {});
    // Pushing an action does not make the character busy. It takes a frame to start it.
    game.Frame(10);
    EXPECT_TRUE(game.runtime->IsBusy(0));
    game.world.Take();
    game.runtime->PerformNamedAction(0, "KEY", false, -1, {.checkCanAct = true});
    // The first KEY record fits by name and actor but is passed over, because it lacks
    // SetAsCanAlwaysAct.
    EXPECT_EQ(game.world.characters[0].stack.back().action, &game.Action(2));
}

TEST(ScenarioRuntime, LaunchMasks) {
    C_GAME game(
        "ACTION\nSetAction(HI, ACTOR_ANYONE)\n}\n"
        "ACTION\nSetAction(HI, ACTOR_NONE)\n}\n");
    // A character that is absent gets no action, although the masks below would include it.
    game.world.characters[2].present = false;
    // The last argument is the character that the current and others bits refer to. With 1,
    // current means character 1, and others leaves character 0, as 2 is absent.
    game.runtime->LaunchNamedActions("HI", kActorCurrent, -1, 1);
    EXPECT_EQ(game.world.Take(), "1 push HI");
    game.runtime->LaunchNamedActions("HI", kActorOthers, -1, 1);
    EXPECT_EQ(game.world.Take(), "0 push HI");
    game.runtime->LaunchNamedActions("HI", kActorCurrent | kActorNone, -1, 1);
    EXPECT_EQ(game.world.Take(), "");
    // The actorless bit starts the second record, which goes to the running list. It has no
    // effects of its own, so the log stays empty.
    EXPECT_EQ(game.runtime->RunningActions().size(), 1u);
    // The value is set by hand so that a restart, which puts it back to 0, can be told from a
    // launch that was ignored.
    game.Action(1).elapsed = 700;
    game.runtime->LaunchNamedActions("HI", kActorLot, -1, -1);
    // The lot launches the actorless record as well: it was running, so it restarts.
    EXPECT_EQ(game.runtime->RunningActions().size(), 1u);
    EXPECT_EQ(game.Action(1).elapsed, 0u);
    game.runtime->LaunchNamedActions("HI", 0, -1, -1);
    // An empty mask launches nothing. The log was last emptied before the lot was launched, so
    // this check covers both launches.
    EXPECT_EQ(game.world.Take(), "");
}

TEST(ScenarioRuntime, EnteringMakesEveryoneReact) {
    C_GAME game("ACTION\nSetAction(ENTERING, ACTOR_ZIMPET)\nSetText(T_HELLO)\n}\n");
    game.runtime->EnterLevel();
    // Zimpet has an ENTERING action and takes it; the other two have none and show the reaction
    // for an impossible action.
    EXPECT_EQ(game.world.Take(), "0 push ENTERING; 1 reaction; 2 reaction");
}

TEST(ScenarioRuntime, CharacterActionCommand) {
    C_GAME game(
        "ACTION\nSetAction(KEY, ACTOR_ZIMPET)\nSetActorAnimation(D_KEY, ANM_ACTION, D_NEAR)\n"
        "SetObjectAction(E_TAKE, KEY)\nSetObjectAnimation(KEYOBJ)\nSetText(T_KEY)\n"
        "SetActorFacialAnimation(\"SMILE\")\nSetFakeDistance(3)\nSetActorAsOut\n"
        "EnableAllActionsAnnihilation\n}\n");
    game.runtime->PerformNamedAction(0, "KEY", false, 4, {});
    // The zone passed to the call is written into the record itself, so it remains there after the
    // launch.
    EXPECT_EQ(game.Action(0).reserveZone, 4);
    // The walk leads to D_KEY. The character is then placed at D_NEAR, the third word of
    // SetActorAnimation, when the action starts.
    EXPECT_EQ(game.world.Take(), "0 push KEY; 0 walk");
    game.Frame(10);
    // Dummy and place dummy differ: no blend, and the begin phase runs at once.
    EXPECT_EQ(game.world.Take(),
              "close inventory; 0 place D_NEAR; 0 play ANM_ACTION; text T_KEY; "
              "0 facial; 0 offset");
    game.Frame(10);
    // The end phase waits for the character's animation, so a further frame changes nothing.
    EXPECT_TRUE(game.runtime->IsBusy(0));
    game.world.characters[0].animationFinished = true;
    game.Frame(10);
    EXPECT_EQ(game.world.Take(), "0 pop; 0 cut; 0 state 1");
    // Object 0 is KEY. E_TAKE puts it into the inventory and hides its node, both at the end of
    // the action.
    EXPECT_EQ(game.inventory.CountOf(1 - 1), 1);
    EXPECT_TRUE(game.level.Node("KEYOBJ")->IsHidden());
    EXPECT_FALSE(game.runtime->IsBusy(0));
}

TEST(ScenarioRuntime, InventoryEffects) {
    const struct {
        const char* line;
        int32_t key, scroll;
        bool hidden;
    } cases[] = {
        {"SetObjectAction(E_MUTE, KEY, SCROLL)", 0, 1, false},
        {"SetObjectAction(E_USE_AND_HIDE, KEY)", 0, 0, true},
        {"SetObjectAction(E_KEEP_AND_HIDE)", 1, 0, true},
        {"SetObjectAction(E_USE_AND_LET, KEY)\nSetObjectToBeLinkedOnLetAtEnd(HOLDER)", 0, 0, false},
        {"SetObjectAction(E_NONE, KEY)", 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        C_GAME game(
            std::string("ACTION\nSetAction(USE, ACTOR_ZIMPET)\nSetObjectAnimation(KEYOBJ)\n") +
            c.line + "\n}\n");
        game.inventory.Add(0);
        game.runtime->PerformNamedAction(0, "USE", false, -1, {.ignoreHeldObject = true});
        // The first frame starts the action, and the second ends it because no character animation
        // holds it open. The inventory changes at the end.
        game.Frame(10);
        game.Frame(10);
        EXPECT_EQ(game.inventory.CountOf(0), c.key);
        EXPECT_EQ(game.inventory.CountOf(2), c.scroll);
        EXPECT_EQ(game.level.Node("KEYOBJ")->IsHidden(), c.hidden);
    }
    C_GAME let(
        "ACTION\nSetAction(USE, ACTOR_ZIMPET)\nSetObjectAnimation(KEYOBJ)\n"
        "SetObjectAction(E_USE_AND_LET, KEY)\nSetObjectToBeLinkedOnLetAtEnd(HOLDER)\n}\n");
    let.runtime->PerformNamedAction(0, "USE", false, -1, {.ignoreHeldObject = true});
    let.Frame(10);
    let.Frame(10);
    // E_USE_AND_LET leaves the object in the scene and hangs it under the given node. The
    // inventory is empty here, so this does not depend on owning the KEY.
    EXPECT_EQ(let.level.Node("KEYOBJ")->Parent(), let.level.Node("HOLDER"));
}

TEST(ScenarioRuntime, OccupiedZonesAndLinks) {
    C_GAME game(
        "AssociateZone(\"DOOR\", \"KEY\")\n"
        "ACTION\nSetAction(DOOR, ACTOR_NONE)\nSetText(T_LATE, 100000)\n}\n"
        "ACTION\nSetAction(KEY, ACTOR_ZIMPET)\n}\n"
        "PERIODIC\nSetPeriodMinMaxS(1)\nAddConnectedZone(\"KEY\")\nAddAction(\"TICK\")\n}\n");
    // The text delay of 100000 ms keeps DOOR running through the whole test, so its zone stays
    // active.
    game.runtime->LaunchNamedActions("DOOR", kActorNone, 0, -1);
    game.Frame(10);
    EXPECT_TRUE(game.runtime->IsZoneOccupied(0));
    EXPECT_TRUE(game.runtime->IsZoneOccupied(1));  // DOOR active makes KEY occupied
    // The link reaches KEY and no further; LAMP has no link to DOOR.
    EXPECT_FALSE(game.runtime->IsZoneOccupied(2));
    // The record is connected to KEY, which is occupied through the link alone. While paused it
    // gathers no time, so it does not fire at once when the zone becomes free.
    EXPECT_TRUE(game.actions.Periodics()[0].paused);
    EXPECT_EQ(game.actions.Periodics()[0].accumulated, 0u);
    // Zimpet's KEY action is dropped on arrival: its zone counts as occupied.
    game.runtime->PerformNamedAction(0, "KEY", false, -1, {});
    game.world.Take();
    game.Frame(10);
    EXPECT_EQ(game.world.Take(), "close inventory; 0 pop");
    EXPECT_FALSE(game.runtime->IsBusy(0));
}

TEST(ScenarioRuntime, DisabledZoneStopsTheStart) {
    C_GAME game("ACTION\nSetAction(LAMP, ACTOR_NONE)\nSetText(T_HELLO)\n}\n");
    // Zone 2 is LAMP. It is switched off after the load and before the launch, since the launch is
    // what tests it.
    game.world.zoneEnabled[2] = false;
    game.runtime->LaunchNamedActions("LAMP", kActorNone, -1, -1);
    // No begin phase, but it runs and ends.
    EXPECT_EQ(game.world.Take(), "");
    EXPECT_EQ(game.runtime->RunningActions().size(), 1u);
    game.Frame(10);
    EXPECT_TRUE(game.runtime->RunningActions().empty());
}

TEST(ScenarioRuntime, PeriodicTimingUnderASeed) {
    C_GAME game(
        "PERIODIC\nSetGR(\"LAMPOBJ\")\nAddAnimation(\"FLICKER\", \"HUM\")\n"
        "SetPeriodMinMaxS(10, 10)\n}\n"
        "PERIODIC\nSetGR(\"CURTAINOBJ\")\nAddAnimation(\"SWING\")\nSetPeriodMinMaxS(5, 15)\n"
        "AddAction(\"GUST\")\n}\n"
        "ACTION\nSetAction(GUST, ACTOR_NONE)\n}\n");
    std::vector<uint32_t> lamp, curtain;
    // 6000 frames of 10 ms are 60 s, which leaves room for five lamp periods and at least three of
    // the curtain's longest.
    for (int i = 0; i < 6000; ++i) {
        game.Frame(10);
        for (const std::string& line : game.world.log) {
            if (line == "animate LAMPOBJ") {
                lamp.push_back(game.now);
            }
            if (line == "animate CURTAINOBJ" || line.empty()) {
                curtain.push_back(game.now);
            }
        }
        // The curtain record either plays its animation or launches GUST, which logs nothing.
        // GUST's presence in the running list therefore marks the firing; it ends in the next
        // frame's update, so it is counted once.
        if (!game.runtime->RunningActions().empty()) {
            curtain.push_back(game.now);
        }
        game.world.log.clear();
    }
    // Fires in the first frame where the accumulated time exceeds 10000 ms; the excess is
    // dropped, so each interval is 10010 ms at 10 ms a frame.
    ASSERT_GE(lamp.size(), 5u);
    // The expected interval is 1002 frames of 10 ms. The clock starts at 1000, so the first firing
    // is at 11020.
    EXPECT_EQ(lamp[0], 1000u + 10020u);
    EXPECT_EQ(lamp[1] - lamp[0], 10020u);
    ASSERT_GE(curtain.size(), 3u);
    // The first wait is the minimum, without a random part. Later waits add between 0 and 10000
    // ms, hence the bounds 5020 and 15020 below.
    EXPECT_EQ(curtain[0], 1000u + 5020u);
    for (size_t i = 1; i < curtain.size(); ++i) {
        EXPECT_GE(curtain[i] - curtain[i - 1], 5020u);
        EXPECT_LE(curtain[i] - curtain[i - 1], 15020u);
    }
    // The same seed gives the same life.
    C_GAME again(
        "PERIODIC\nSetGR(\"CURTAINOBJ\")\nAddAnimation(\"SWING\")\nSetPeriodMinMaxS(5, 15)\n}\n");
    C_GAME twin(
        "PERIODIC\nSetGR(\"CURTAINOBJ\")\nAddAnimation(\"SWING\")\nSetPeriodMinMaxS(5, 15)\n}\n");
    for (int i = 0; i < 3000; ++i) {
        again.Frame(10);
        twin.Frame(10);
    }
    // Each fixture has its own generator with the same seed, so the logs must agree entry for
    // entry over 30 s.
    EXPECT_EQ(again.world.Take(), twin.world.Take());
}

}  // namespace
