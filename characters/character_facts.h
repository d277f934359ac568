#pragma once
// The three playable characters, by index (0 Zimpet, 1 Ravosh, 2 Quimbel): the names the
// game, the levels, the scenario's data and the demo generator know each one by. A character's
// folder is kCharacterBaseFolder + name + "\"; the nodes of its model are named after it.

#include <cstdint>
#include <string>
#include <string_view>

#include "scenario/scenario_records.h"

struct C_CHARACTER_FACTS {
    // Its internal name: its folder under kCharacterBaseFolder and its model's root node.
    const char* name;
    // The interface text of its display name.
    const char* displayKey;
    // The name its node is registered under in a level's resources.
    const char* resourceName;
    // The level node it enters a level at.
    const char* arrivalDummy;
    // A morph target whose name begins with this (any case) comes from its folder, and so do
    // those of a level's morph file whose path contains the fragment (case-sensitive).
    const char* morphTargetPrefix;
    const char* morphPathFragment;
};

inline constexpr int32_t kZimpet = 0;
inline constexpr int32_t kRavosh = 1;
inline constexpr int32_t kQuimbel = 2;

inline constexpr C_CHARACTER_FACTS kCharacters[kCharacterCount] = {
    {"Zimpet", "ZIMPET", "GR_ZIMPET", "DUMMY_ZIMPET_ARRIVEE", "M_Zimpet", "impet"},
    {"Ravosh", "RAVOSH", "GR_RAVOSH", "DUMMY_RAVOSH_ARRIVEE", "M_Ravosh", "avosh"},
    {"Quimbel", "QUIMBEL", "GR_QUIMBEL", "DUMMY_QUIMBEL_ARRIVEE", "M_Quimbel", "uimbel"},
};

// Where the characters' folders lie, and the folder under a data root.
inline constexpr const char* kCharacterBaseFolder = "..\\DATA\\Base\\";
inline constexpr const char* kCharacterBaseSubfolder = "Base\\";

// The nodes of a character's model named NAME: the skeleton root and the node whose first mesh
// is the head the facial morphs move.
inline std::string SkeletonRootName(std::string_view name) {
    return "Bip" + std::string(name);
}
inline std::string HeadNodeName(std::string_view name) {
    return std::string(name) + "Tete";
}
// Quimbel's staff, and the node at its tip the sparkles come from.
inline constexpr const char* kStaffNode = "QuimbelStick";
inline constexpr const char* kStaffTipNode = "StickExtremity";
