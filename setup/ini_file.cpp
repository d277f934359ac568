/*
 * Turns ini text into sections held in memory, looks up and changes values there, and builds the
 * text again; reading and writing the file is left to the caller. Parse, Get and Set find sections
 * through FindSection and compare names with SameNoCase, so a lookup and an insertion agree on
 * which names are equal. OptionsIniPath uses none of this state and only picks a path.
 */
#include "setup/ini_file.h"

#include <unistd.h>

#include <strings.h>

namespace setup {
namespace {

bool SameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    // For "  x=1\r" first is 2 and the last kept index is 4, so the length is 4 - 2 + 1 = 3.
    // Having '\r' among the blanks makes CRLF text work, since Parse splits at '\n' alone.
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

bool C_INI_FILE::Parse(std::string_view data) {
    m_sections.clear();
    // Points into m_sections, whose elements may move when it grows, so it is set again after each
    // push_back.
    S_SECTION* section = nullptr;
    while (!data.empty()) {
        const size_t end = data.find('\n');
        const std::string_view line = Trimmed(data.substr(0, end));
        data.remove_prefix(end == std::string_view::npos ? data.size() : end + 1);
        if (line.empty()) {
            continue;
        }
        // Tested before the '=', so "[a=b]" opens a section. A repeated header continues the
        // section already there.
        if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
            const std::string_view name = line.substr(1, line.size() - 2);
            section = FindSection(name);
            if (section == nullptr) {
                m_sections.push_back(S_SECTION{std::string(name), {}});
                section = &m_sections.back();
            }
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0) {
            continue;
        }
        if (section == nullptr) {
            m_sections.clear();
            return false;
        }
        // Blanks around the '=' stay: "a = 1" gives the name "a " and the value " 1".
        const std::string_view name = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        bool known = false;
        for (S_KEY& key : section->keys) {
            if (!known && SameNoCase(key.name, name)) {
                // For a repeated key the last value wins, in the place and spelling of the first.
                key.value = value;
                known = true;
            }
        }
        if (!known) {
            section->keys.push_back(S_KEY{std::string(name), std::string(value)});
        }
    }
    return true;
}

std::string C_INI_FILE::Serialize() const {
    std::string out;
    for (const S_SECTION& section : m_sections) {
        out += "[" + section.name + "]\n";
        for (const S_KEY& key : section.keys) {
            out += key.name + "=" + key.value + "\n";
        }
    }
    return out;
}

// The pointer holds only until a section is added.
C_INI_FILE::S_SECTION* C_INI_FILE::FindSection(std::string_view name) {
    for (S_SECTION& section : m_sections) {
        if (SameNoCase(section.name, name)) {
            return &section;
        }
    }
    return nullptr;
}

// A key with an empty value gives an empty string, not nullopt.
std::optional<std::string> C_INI_FILE::Get(std::string_view section, std::string_view key) const {
    if (const S_SECTION* found = const_cast<C_INI_FILE*>(this)->FindSection(section)) {
        for (const S_KEY& entry : found->keys) {
            if (SameNoCase(entry.name, key)) {
                return entry.value;
            }
        }
    }
    return std::nullopt;
}

void C_INI_FILE::Set(std::string_view section, std::string_view key, std::string_view value) {
    S_SECTION* found = FindSection(section);
    if (found == nullptr) {
        m_sections.push_back(S_SECTION{std::string(section), {}});
        found = &m_sections.back();
    }
    for (S_KEY& entry : found->keys) {
        if (SameNoCase(entry.name, key)) {
            entry.value = value;
            return;
        }
    }
    found->keys.push_back(S_KEY{std::string(key), std::string(value)});
}

std::string OptionsIniPath(const std::string& storeFile) {
    const std::string local = "Options.ini";
    const size_t slash = storeFile.rfind('/');
    if (::access(".", W_OK) == 0 || slash == std::string::npos) {
        return local;
    }
    // The slash is kept: "/a/b/store" gives "/a/b/Options.ini".
    return storeFile.substr(0, slash + 1) + local;
}

}  // namespace setup
