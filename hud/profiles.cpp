/*
 * Moves the player profiles between memory and string values under one registry key, two values
 * per slot. Load replaces the whole table in memory and Save writes one slot or the full table
 * from it. Both get their value names from the same two helpers, so what Save writes is what Load
 * looks for.
 */
#include "hud/profiles.h"

#include <cstdio>
#include <optional>

#include "platform/registry.h"

std::string C_PROFILES::NameValue(int32_t slot) {
    char name[16];
    std::snprintf(name, sizeof name, "PF%02uName", static_cast<unsigned>(slot));
    return name;
}

std::string C_PROFILES::LastCodeValue(int32_t slot) {
    char name[20];
    std::snprintf(name, sizeof name, "PF%02uLastCode", static_cast<unsigned>(slot));
    return name;
}

bool C_PROFILES::Load() {
    // Cleared before the open, so a failed Load leaves no profiles from an earlier one.
    m_slots = {};
    platform::C_REGISTRY_KEY key;
    if (!key.Open(kKey, false, m_storeFile)) {
        return false;
    }
    // A value that cannot be read is rewritten as an empty string, so that the next run finds
    // every value in its form.
    const auto read = [&key](const std::string& value) {
        std::optional<std::string> text = key.ReadString(value, kValueBuffer);
        if (!text) {
            key.WriteString(value, {});
            return std::string();
        }
        return std::move(*text);
    };
    for (int32_t slot = 0; slot < kCount; ++slot) {
        At(slot).name = read(NameValue(slot));
        At(slot).lastCode = read(LastCodeValue(slot));
    }
    return true;
}

bool C_PROFILES::Save(int32_t slot) {
    if (slot != -1 && !IsSlot(slot)) {
        return false;
    }
    platform::C_REGISTRY_KEY key;
    if (!key.Open(kKey, false, m_storeFile)) {
        return false;
    }
    bool written = true;
    for (int32_t i = 0; i < kCount; ++i) {
        if (slot == -1 || slot == i) {
            // The write stands left of &&, so it is still made after an earlier one failed; a
            // single failure is enough to make the result false.
            written = key.WriteString(NameValue(i), At(i).name) && written;
            written = key.WriteString(LastCodeValue(i), At(i).lastCode) && written;
        }
    }
    return written;
}

int32_t C_PROFILES::FirstFreeSlot() const {
    for (int32_t slot = 0; slot < kCount; ++slot) {
        if (At(slot).name.empty()) {
            return slot;
        }
    }
    return -1;
}
