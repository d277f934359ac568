#pragma once
// The memory image of a profile (INI) file, read and changed with the rules of the Windows
// profile API. Parse keeps every line as it was, so Serialize gives back the same bytes and a
// change touches only the line it changes. ReadProfileString and friends (profile.h) are
// built on it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class C_PROFILE_FILE {
public:
    // Replaces the contents by the lines of DATA (any bytes; lines end with "\n" or "\r\n").
    // Trimmed lines starting with ';' are comments, "[name]" starts a section (the name runs
    // to the last ']'), "key=value" is a key of the section above it; keys before the first
    // section and other lines are kept but never found.
    void Parse(const char* data, size_t size);
    void Parse(std::string_view data) { Parse(data.data(), data.size()); }

    // The value of KEY in the first section named SECTION (both without regard to case and
    // to blanks around them); within that section the first KEY wins. Blanks around the value
    // are trimmed and one pair of enclosing double quotes removed. Nothing when missing.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;

    // Sets KEY of SECTION to VALUE: the first such key line is rewritten, else the key is
    // added after the last key of the first such section, else the section is appended. False
    // (nothing changed) when a name or the value cannot stand in a line of the file: line
    // breaks or NULs anywhere, an empty key, a key with '=' or starting with '[' or ';'.
    bool Set(std::string_view section, std::string_view key, std::string_view value);

    // The file's bytes: the parsed lines as they were, with the changes made by Set.
    std::string Serialize() const;

private:
    enum class E_LINE { Other, Section, Key };
    struct S_LINE {
        std::string raw;  // the line with its line break
        E_LINE kind = E_LINE::Other;
        std::string name;   // section or key name, trimmed
        std::string value;  // key value, trimmed and unquoted
    };

    static S_LINE Classify(std::string raw, bool firstLine);
    size_t FindSection(std::string_view section) const;
    std::string LineBreak() const;

    std::vector<S_LINE> m_lines;
};

// Parses an integer value as the profile API does: leading blanks, an optional '+' or '-',
// then hexadecimal digits after "0x" (or "0X") or decimal digits, up to the first other
// character. No digits give 0; overflow wraps as a 32-bit unsigned value.
int ParseProfileInt(std::string_view text);

}  // namespace platform
