#pragma once
// A character's 18 animation slots, numbered as the scenario's ANM_ words, and their names.
// Slots 0..15 name their files in the character's folder: the animation "HOLD.x", the facial
// morph "HOLD.vmh" and the sound "Sounds\HOLD.wav" (the walk and the run read "Walk.x" and
// "Run.x" first). TALKO01 and TALKO02 name no file: they are second instances of TALK01 and
// TALK02 that do not turn the character to the camera.

#include <cstdint>

enum : int32_t {
    kSlotWalk = 0,
    kSlotHold = 1,
    kSlotAnnoy01 = 2,
    kSlotAnnoy02 = 3,
    kSlotAnnoy03 = 4,
    kSlotAnnoy04 = 5,
    kSlotAnnoy05 = 6,
    kSlotRun = 7,
    kSlotReady = 8,
    kSlotAction = 9,
    kSlotCantDo = 10,
    kSlotTalk01 = 11,
    kSlotTalk02 = 12,
    kSlotLaugh = 13,
    kSlotAngry = 14,
    kSlotGlad = 15,
    kSlotTalkO01 = 16,
    kSlotTalkO02 = 17,
    kSlotCount = 18,
    kNoSlot = -1,
};

// The slots that name files: 0..kSlotFileCount - 1.
inline constexpr int32_t kSlotFileCount = 16;

inline constexpr const char* kSlotNames[kSlotCount] = {
    "WALK",    "HOLD",  "ANNOY01", "ANNOY02", "ANNOY03", "ANNOY04",
    "ANNOY05", "RUN",   "READY",   "ACTION",  "CANTDO",  "TALK01",
    "TALK02",  "LAUGH", "ANGRY",   "GLAD",    "TALKO01", "TALKO02"};

// The files the walk and the run are read from before their slot-name files.
inline constexpr const char* kWalkFile = "Walk.x";
inline constexpr const char* kRunFile = "Run.x";
