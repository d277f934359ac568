#pragma once
// C_WORD_LIST: an ordered list of words read from a word-list file (.vni): every run of
// characters between blanks and line ends is one entry, in file order.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class C_WORD_LIST {
public:
    static constexpr uint32_t kDefaultMaxWordLength = 1024;

    // Replaces the list with the words of the file NAME (a game path). CAPACITY is how many
    // entries to expect (below 1: one per line); the list grows past it when the file holds
    // more. A word of MaxWordLength() bytes or more (with its NUL) ends the loading and the
    // words before it stay; that is told on the warning channel. False only when the file
    // cannot be opened.
    bool LoadFromFile(const char* name, int32_t capacity = 0);
    // The same over a file's bytes in memory, told under FILE.
    bool LoadFromMemory(const char* data, uint32_t size, int32_t capacity = 0,
                        std::string_view file = {});

    void Add(const char* text);
    // The entry at INDEX, or null when there is none.
    const char* GetItem(int32_t index) const;
    int32_t Count() const { return static_cast<int32_t>(m_items.size()); }
    // The index of the first entry equal to NAME without regard to case, or -1.
    int32_t Find(const char* name) const;
    void Clear() { m_items.clear(); }

    // The longest word the loader takes, in bytes including the terminating NUL.
    uint32_t MaxWordLength() const { return m_maxWordLength; }
    void SetMaxWordLength(uint32_t length) { m_maxWordLength = length; }

private:
    std::vector<std::string> m_items;
    uint32_t m_maxWordLength = kDefaultMaxWordLength;
};
