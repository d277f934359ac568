#pragma once
// C_TEXT_TABLE: the keys and quoted values of a text-table file (.vcs), one `KEY "value"` or
// `KEY = "value"` per line. Keys compare byte-wise; they keep the order in which they first
// appeared, and a key loaded again takes the new value in its first place.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class C_TEXT_TABLE {
public:
    static constexpr uint32_t kMaxKeyLength = 127;
    static constexpr uint32_t kMaxValueLength = 4095;
    // What Get gives for a key the table does not hold.
    static constexpr const char* kUnknown = "<unknown CS>";

    // Adds the entries of the file NAME (a game path) to the table. A key longer than 127
    // characters ends the loading; a line whose value runs past 4095 characters or never ends
    // is skipped; both are told on the warning channel. False only when the file cannot be
    // opened.
    bool LoadFromFile(const char* name);
    // The same over a file's bytes in memory, told under FILE.
    bool LoadFromMemory(const char* data, uint32_t size, std::string_view file = {});

    bool Has(const char* key) const;
    // The value of KEY, kUnknown when the table lacks it, null for a null KEY.
    const char* Get(const char* key) const;
    // Stores KEY -> VALUE, replacing an earlier value of KEY in its place.
    void Set(std::string_view key, std::string_view value);
    void Clear();

    // The entries in the order their keys first appeared.
    uint32_t Count() const { return static_cast<uint32_t>(m_entries.size()); }
    const std::string& KeyAt(uint32_t index) const { return m_entries[index].first; }
    const std::string& ValueAt(uint32_t index) const { return m_entries[index].second; }

private:
    // Lets lookups by a plain text find a key without building a string first.
    struct C_KEY_HASH {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    std::vector<std::pair<std::string, std::string>> m_entries;
    // Key -> index into m_entries.
    std::unordered_map<std::string, uint32_t, C_KEY_HASH, std::equal_to<>> m_index;
};
