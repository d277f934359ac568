/*
 * Keeps an INI file as a list of lines, each holding its raw bytes beside the kind, name and value
 * read from them. Parse cuts the bytes after each '\n' and has Classify read each piece. Find and
 * Set search the parsed fields, while Serialize joins only the raw bytes. A changed line is
 * therefore built anew through Classify, which keeps both halves in step; direct edits of raw only
 * add a missing line break.
 */
#include "platform/profile_file.h"

#include <cstdint>

#include "platform/ascii.h"

namespace platform {
namespace {

// Lines are classified with their line break, which counts as a blank.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool HasLineBreakOrNul(std::string_view text) {
    // The explicit length 3 keeps the NUL in the set; a plain literal would end before it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace

C_PROFILE_FILE::S_LINE C_PROFILE_FILE::Classify(std::string raw, bool firstLine) {
    S_LINE line;
    std::string_view text(raw);
    if (firstLine && text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);  // a UTF-8 byte order mark written by some editors
    }
    text = Trim(text);
    // The order of the tests matters: "; a=1" is a comment and not a key, while a '[' line without
    // ']' can still be a key if it has a '='.
    if (!text.empty() && text.front() == ';') {
        // a comment
    } else if (!text.empty() && text.front() == '[' && text.find(']') != std::string_view::npos) {
        line.kind = E_LINE::Section;
        // With the last ']' as the end, "[a]b] x" names the section "a]b".
        line.name = Trim(text.substr(1, text.rfind(']') - 1));
    } else if (const size_t equals = text.find('='); equals != std::string_view::npos) {
        line.kind = E_LINE::Key;
        line.name = Trim(text.substr(0, equals));
        std::string_view value = Trim(text.substr(equals + 1));
        // The size test keeps a lone quote from counting as both the opening and the closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        line.value = value;
    }
    // Moved last, because text is a view into raw until name and value are copied.
    line.raw = std::move(raw);
    return line;
}

void C_PROFILE_FILE::Parse(const char* data, size_t size) {
    m_lines.clear();
    const std::string_view bytes(data, data == nullptr ? 0 : size);
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        end = (end == std::string_view::npos) ? bytes.size() : end + 1;
        m_lines.push_back(Classify(std::string(bytes.substr(pos, end - pos)), m_lines.empty()));
        pos = end;
    }
}

// Gives m_lines.size() when no section matches.
size_t C_PROFILE_FILE::FindSection(std::string_view section) const {
    section = Trim(section);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == E_LINE::Section && AsciiEqualNoCase(m_lines[i].name, section)) {
            return i;
        }
    }
    return m_lines.size();
}

std::optional<std::string_view> C_PROFILE_FILE::Find(std::string_view section,
                                                     std::string_view key) const {
    key = Trim(key);
    // For a missing section this starts at size() + 1, so the loop is skipped.
    for (size_t i = FindSection(section) + 1; i < m_lines.size(); ++i) {
        const S_LINE& line = m_lines[i];
        if (line.kind == E_LINE::Section) {
            break;
        }
        if (line.kind == E_LINE::Key && AsciiEqualNoCase(line.name, key)) {
            // A view into m_lines, so a later Parse or Set can invalidate it.
            return std::string_view(line.value);
        }
    }
    return std::nullopt;
}

// The first line that has a break decides the style for lines that Set adds or rewrites.
std::string C_PROFILE_FILE::LineBreak() const {
    for (const S_LINE& line : m_lines) {
        if (line.raw.ends_with("\r\n")) {
            return "\r\n";
        }
        if (line.raw.ends_with('\n')) {
            return "\n";
        }
    }
    return "\n";
}

bool C_PROFILE_FILE::Set(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    if (HasLineBreakOrNul(section) || HasLineBreakOrNul(key) || HasLineBreakOrNul(value) ||
        key.empty() || key.front() == '[' || key.front() == ';' ||
        key.find('=') != std::string_view::npos) {
        return false;
    }
    const std::string lineBreak = LineBreak();
    const std::string keyLine = std::string(key) + "=" + std::string(value) + lineBreak;

    const size_t sectionIndex = FindSection(section);
    if (sectionIndex == m_lines.size()) {
        // Without a break the new header would be glued to the last line.
        if (!m_lines.empty() && !m_lines.back().raw.ends_with('\n')) {
            m_lines.back().raw += lineBreak;
        }
        m_lines.push_back(Classify("[" + std::string(section) + "]" + lineBreak, false));
        m_lines.push_back(Classify(keyLine, false));
        return true;
    }
    // Ends up just after the section's last key, so blank lines and comments before the next
    // header stay below the new key. For "[a]", "x=1", "", "[b]" a new key of "a" goes in at index
    // 2.
    size_t insertAt = sectionIndex + 1;
    for (size_t i = sectionIndex + 1; i < m_lines.size(); ++i) {
        S_LINE& line = m_lines[i];
        if (line.kind == E_LINE::Section) {
            break;
        }
        if (line.kind != E_LINE::Key) {
            continue;
        }
        if (AsciiEqualNoCase(line.name, key)) {
            // Keep the line break this line had (none when it was the last line).
            const bool hadBreak = line.raw.ends_with('\n');
            // The key keeps the file's spelling: setting "VOL" to 5 turns "Vol=3" into "Vol=5".
            line =
                Classify(line.name + "=" + std::string(value) + (hadBreak ? lineBreak : ""), false);
            return true;
        }
        insertAt = i + 1;
    }
    if (!m_lines[insertAt - 1].raw.ends_with('\n')) {
        m_lines[insertAt - 1].raw += lineBreak;
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                   Classify(keyLine, false));
    return true;
}

std::string C_PROFILE_FILE::Serialize() const {
    std::string bytes;
    for (const S_LINE& line : m_lines) {
        bytes += line.raw;
    }
    return bytes;
}

int ParseProfileInt(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // Unsigned, so overflow wraps instead of being undefined: "4294967295" comes out as -1.
    uint32_t value = 0;
    if (pos + 1 < text.size() && text[pos] == '0' &&
        (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        pos += 2;
        for (int digit; pos < text.size() && (digit = AsciiHexValue(text[pos])) >= 0; ++pos) {
            value = value * 16u + static_cast<uint32_t>(digit);
        }
    } else {
        for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
            value = value * 10u + static_cast<uint32_t>(text[pos] - '0');
        }
    }
    if (negative) {
        value = 0u - value;
    }
    return static_cast<int>(value);
}

}  // namespace platform
