#pragma once
// C_PROFILES: the six player profiles, each a name and the last level code it was given, kept in
// the registry store as "PF00Name" .. "PF05Name" and "PF00LastCode" .. "PF05LastCode" of
// "SOFTWARE\Talmeck\Vorn4". The key is opened, never created: without it nothing is loaded or
// saved. A typed name is stored as a value's data only, which the store escapes.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct C_PROFILE {
    std::string name;  // empty: a free slot
    std::string lastCode;
};

class C_PROFILES {
public:
    static constexpr int32_t kCount = 6;
    // Values are read as into buffers of this many bytes.
    static constexpr size_t kValueBuffer = 256;
    static constexpr std::string_view kKey = "SOFTWARE\\Talmeck\\Vorn4";

    // STORE_FILE: the registry store file (empty: the game's own, from the environment).
    explicit C_PROFILES(std::string storeFile = {}) : m_storeFile(std::move(storeFile)) {}

    // Reads all six slots; a value that is missing or of another type than a string is taken as
    // empty and written back as an empty string. False, with every slot empty, when the key
    // cannot be opened.
    bool Load();
    // Writes the name and last code of SLOT, or of all six slots for -1. False when the key
    // cannot be opened or the store not written.
    bool Save(int32_t slot);

    // The lowest slot with an empty name, or -1.
    int32_t FirstFreeSlot() const;
    // SLOT must be 0 .. kCount - 1.
    const C_PROFILE& At(int32_t slot) const { return m_slots[static_cast<size_t>(slot)]; }
    C_PROFILE& At(int32_t slot) { return m_slots[static_cast<size_t>(slot)]; }
    static bool IsSlot(int32_t slot) { return slot >= 0 && slot < kCount; }

    // The value names of SLOT.
    static std::string NameValue(int32_t slot);
    static std::string LastCodeValue(int32_t slot);

private:
    std::string m_storeFile;
    std::array<C_PROFILE, kCount> m_slots;
};
