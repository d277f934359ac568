#pragma once
// The languages the front end offers: "Lang.txt" of the program folder, one language a line as
// three words (display name, language code, and a word kept but not used), separated by blanks,
// commas or tabs. Reading stops at the first line without three words; the list is ordered by
// display name, byte-wise, and a later line with a name already listed replaces that entry.

#include <string>
#include <string_view>
#include <vector>

struct C_LANGUAGE {
    std::string name;
    std::string code;
    std::string extra;
};

class C_LANGUAGES {
public:
    static constexpr const char* kFile = "Lang.txt";
    // Longer words are cut to this many characters.
    static constexpr size_t kMaxWord = 255;

    // Replaces the list by the languages of the file NAME (a game path); false, with the list
    // as it was, when the file cannot be read.
    bool Load(const char* name = kFile);
    // The same over a file's bytes.
    void Parse(std::string_view data);
    void Clear() { m_list.clear(); }

    const std::vector<C_LANGUAGE>& List() const { return m_list; }
    bool Empty() const { return m_list.empty(); }

private:
    std::vector<C_LANGUAGE> m_list;
};
