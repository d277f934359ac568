// The scenario scripts of the demo levels. They name only what the levels' generator makes:
// zones, passages, resources and animations of the resource scripts, sounds of the sound lists,
// objects of the object list, and the text keys the levels' tables hold or that come from here.

#include "tools/demogen/scenarios.h"

// The title scene shows no dialogue, so texts stays empty and only the script is filled. A SetText
// added to this script would need its key either in texts or in the level's own tables.
C_DEMO_SCENARIO Level0Scenario() {
    C_DEMO_SCENARIO scenario;
    // The script opens on the same line as the raw literal, so its text starts with its own
    // comment line and not with a blank one. Everything up to the closing mark goes into the
    // script as it stands, line breaks and // lines included. A closing parenthesis directly
    // followed by a double quote inside the script would end the literal early.
    scenario.script = R"(// Level 0, the title scene behind the front end.
// The characters the front end shows do nothing on entering, and show nothing for it.
ReactionOnImpossible("ENTERING", DONTMANIFEST)

// Entering: the chime, then the music.
ACTION
{
    SetAction(ENTERING, ACTOR_NONE)
    SetSound("TITLECHIME")
    LaunchMusicAtEnd
}

// Now and then the crystal over the dais turns once.
PERIODIC
{
    SetGR("CRYSTAL")
    AddAnimation("CRYSTAL_TURN")
    SetPeriodMinMaxS(6, 14)
}
)";
    return scenario;
}

// The actions are tied together by name. Entering runs a chain, ENTERING to RAVOSH_ANSWERS to
// QUIMBEL_SEES_KEY, in which each action names the next in LaunchActionEnd, so renaming one means
// changing its launch too. The way out hangs on the KEY object and the DOOR_OPEN variable:
// Zimpet's KEY action takes the object, the DOOR action that lists KEY uses it up and sets
// DOOR_OPEN to TRUE.
C_DEMO_SCENARIO Level1Scenario() {
    C_DEMO_SCENARIO scenario;
    // DOOR_OPEN starts as FALSE, which selects the knocking DOOR action for someone without the
    // key; after the unlocking it is TRUE and selects the one that leads out. The two conditions
    // must stay opposite, so that exactly one of them holds. SCREEN_LIGHTS and CURTAIN_SWAYS
    // belong to ACTOR_NONE and are started by name, from the lamp's action and from a PERIODIC
    // block.
    scenario.script =
        R"(// Level 1, the study of old Master Ormund: Zimpet takes the brass key from the
// table, the key opens the door, and whoever goes through it first leads the others out.
VAR DOOR_OPEN FALSE

// Characters without an entering action of their own stay quiet.
ReactionOnImpossible("ENTERING", DONTMANIFEST)
// The chest cannot be opened: who has nothing to do with it shows so where he stands.
ReactionOnImpossible("CHEST", MANIFESTBUTDONTMOVE)

// ---- entering: the three talk in turn, over the room's ambience ----
ACTION
{
    SetAction(ENTERING, ACTOR_ZIMPET)
    SetActorAnimation(NULL, ANM_TALK01)
    SetText(ZIMPET_WHERE)
    LaunchActionEnd(RAVOSH_ANSWERS, ACTOR_RAVOSH)
}
ACTION
{
    SetAction(RAVOSH_ANSWERS, ACTOR_RAVOSH)
    SetActorAnimation(NULL, ANM_TALK02)
    SetText(RAVOSH_LOCKED)
    LaunchActionEnd(QUIMBEL_SEES_KEY, ACTOR_QUIMBEL)
}
ACTION
{
    SetAction(QUIMBEL_SEES_KEY, ACTOR_QUIMBEL)
    SetActorAnimation(NULL, ANM_GLAD)
    SetText(QUIMBEL_KEY)
}

// ---- the key: Zimpet takes it, the others leave it to him ----
ACTION
{
    SetAction(KEY, ACTOR_ZIMPET)
    SetActorAnimation(DUMMY_TABLE, ANM_ACTION)
    SetObjectAnimation(KEY)
    SetObjectAction(E_TAKE, KEY)
    SetSound("KEYTAKEN")
    SetText(KEY_TAKEN)
    SetDisableZone(KEY)
}
ACTION
{
    SetAction(KEY, ACTOR_RAVOSH|ACTOR_QUIMBEL)
    SetActorAnimation(NULL, ANM_TALK01)
    SetText(KEY_NOT_ME)
}

// ---- the door: the key opens it, then it leads out ----
ACTION
{
    SetAction(DOOR, ACTOR_ANYONE, KEY)
    SetActorAnimation(DUMMY_DOOR, ANM_ACTION)
    SetObjectAction(E_USE_AND_HIDE, KEY)
    SetSound("DOOROPEN")
    SetText(DOOR_OPENS)
    SetPassageToOpen("DoorPassage")
    AddInstruction(DOOR_OPEN, TRUE, SET)
}
ACTION
{
    SetAction(DOOR, ACTOR_ANYONE)
    AddCondition(DOOR_OPEN, FALSE)
    SetActorAnimation(DUMMY_DOOR, ANM_CANTDO)
    SetSound("DOORKNOCK")
    SetText(DOOR)
}
ACTION
{
    SetAction(DOOR, ACTOR_ANYONE)
    AddCondition(DOOR_OPEN, TRUE)
    SetActorAnimation(DUMMY_BEYOND)
    SetSound("STEPS")
    SetText(DOOR_OUT)
    LaunchActionBgn(FOLLOW, ACTOR_OTHERS)
    SetActorAsOutAndHidden
    SetGameAsFinished
}
ACTION
{
    SetAction(FOLLOW, ACTOR_ANYONE)
    SetActorAnimation(DUMMY_BEYOND)
    SetActorAsOutAndHidden
}

// ---- the chest: Ravosh tries it, in vain ----
ACTION
{
    SetAction(CHEST, ACTOR_RAVOSH)
    SetActorAnimation(DUMMY_CHEST, ANM_CANTDO)
    SetSound("CHESTCREAK")
    SetText(CHEST)
}

// ---- looking around ----
// The book of stars shows a vision, full screen, timed by the music it starts.
ACTION
{
    SetAction(SHELF, ACTOR_ANYONE)
    SetActorAnimation(NULL, ANM_TALK01)
    SetText(SHELF)
    LaunchVideo("Vision.avi")
    SetVideoAsFullScreen
    LaunchMusicAtEnd
}
// The lamp is a magic lantern: its light wakes the screen on the wall, which shows the crystal.
ACTION
{
    SetAction(LAMP, ACTOR_ANYONE)
    SetActorAnimation(NULL, ANM_TALK02)
    SetSound("LANTERN")
    SetText(LAMP)
    LaunchVideo("Lantern.wmv")
    SetVideoMeshFromGR(SCREEN_SHEET)
    LaunchActionBgn(SCREEN_LIGHTS)
}
ACTION
{
    SetAction(SCREEN_LIGHTS, ACTOR_NONE)
    SetGRToUnhideMesh("SCREEN_SHEET")
}
// Far away through the window, the hall of Vorn, in a framed picture.
ACTION
{
    SetAction(WINDOW, ACTOR_ANYONE)
    SetActorAnimation(NULL, ANM_TALK01)
    SetText(WINDOW)
    LaunchVideo("Towers.avi", 300)
}

// ---- life in the room ----
// A draught sways the curtain, unless someone is busy at the window.
ACTION
{
    SetAction(CURTAIN_SWAYS, ACTOR_NONE)
    SetObjectAnimation(CURTAIN)
    SetObjectMorphAnimation("CURTAIN_SWAY")
}
PERIODIC
{
    SetPeriodMinMaxS(8, 20)
    AddAction("CURTAIN_SWAYS")
    AddConnectedZone("WINDOW")
}
// The key on the table catches the light and turns, until it is taken.
PERIODIC
{
    SetGR("KEY")
    AddAnimation("KEY_TURN")
    SetPeriodMinMaxS(12, 25)
    AddConnectedZone("KEY")
}
)";
    // Seven of the keys used by SetText are given here. DOOR, CHEST, SHELF, LAMP and WINDOW are
    // used as well but are not in this list, so they have to come from the level's tables. The
    // strings are plain ASCII, which keeps their bytes the same in any single-byte code page.
    scenario.texts = {
        {"ZIMPET_WHERE",
         {"Where are we? It smells of old books.", "Ou sommes-nous ? Ca sent les vieux livres."}},
        {"RAVOSH_LOCKED",
         {"In Master Ormund's study. And the door is locked.",
          "Dans le cabinet de maitre Ormund. Et la porte est fermee a cle."}},
        {"QUIMBEL_KEY", {"Look, a key on the table!", "Regardez, une cle sur la table !"}},
        {"KEY_TAKEN", {"Got it!", "Je l'ai !"}},
        {"KEY_NOT_ME",
         {"Zimpet has the nimblest fingers.", "Zimpet a les doigts les plus agiles."}},
        {"DOOR_OPENS", {"Click! The door is open.", "Clic ! La porte est ouverte."}},
        {"DOOR_OUT", {"Come on, this way out!", "Venez, c'est par ici la sortie !"}},
    };
    return scenario;
}
