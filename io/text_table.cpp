/*
 * Fills and queries a map from keys to texts that keeps insertion order. Loading runs a scanner
 * over the bytes entry by entry, switching its separator set between key and value, and hands each
 * accepted pair to Set. m_entries holds the texts and m_index maps a key to its place there, so
 * the two must change together.
 */
#include "io/text_table.h"

#include <memory>

#include "io/file_stream.h"
#include "io/text_scanner.h"
#include "io/warnings.h"

bool C_TEXT_TABLE::LoadFromFile(const char* name) {
    return ParseWholeFile(name, "a text table", [this, name](const char* data, uint32_t size) {
        LoadFromMemory(data, size, name);
    });
}

bool C_TEXT_TABLE::LoadFromMemory(const char* data, uint32_t size, std::string_view file) {
    C_TEXT_SCANNER scanner(data, size);
    char key[kMaxKeyLength + 1];
    std::string value(kMaxValueLength + 1, '\0');
    for (;;) {
        scanner.SetSeparators(" \t\r\n=");
        if (!scanner.SkipSeparators()) {
            break;
        }
        // Kept for the warnings, because the cursor has moved on by the time they are given.
        const uint32_t keyStart = scanner.Position();
        // SkipSeparators has left a byte to read, so failure here means the key and its NUL exceed
        // 128 bytes: 127 characters fit, 128 do not.
        if (!scanner.ReadWord(key, sizeof(key), true)) {
            WarnInText(file, scanner, keyStart,
                       "a key of %u characters or more: the rest of the file is skipped",
                       static_cast<unsigned>(kMaxKeyLength + 1));
            break;
        }
        // The value must start on the key's line: without line ends among the separators the
        // search for the quote stops at the line end, so a key alone on its line gets an empty
        // value and the next line is still read as a line of its own.
        scanner.SetSeparators(" \t=");
        bool store = true;
        // Clears the previous entry's value for a key without a quoted text.
        value[0] = '\0';
        if (scanner.SkipSeparatorsToQuote() && *scanner.Cursor() == '"') {
            store = scanner.ReadQuoted(value.data(), static_cast<uint32_t>(value.size()), true);
            if (!store && scanner.AtEnd()) {
                WarnInText(file, scanner, keyStart, "the value of %s has no closing quote: skipped",
                           key);
            } else if (!store) {
                WarnInText(file, scanner, keyStart, "the value of %s is longer than %u: skipped",
                           key, static_cast<unsigned>(kMaxValueLength));
            }
        }
        if (store) {
            Set(key, value.c_str());
        }
        if (!scanner.NextLine()) {
            break;
        }
    }
    return true;
}

bool C_TEXT_TABLE::Has(const char* key) const {
    return key && m_index.find(std::string_view(key)) != m_index.end();
}

const char* C_TEXT_TABLE::Get(const char* key) const {
    if (!key) {
        return nullptr;
    }
    const auto found = m_index.find(std::string_view(key));
    // The pointer refers to the stored string; a later Set or Clear can invalidate it.
    return found == m_index.end() ? kUnknown : m_entries[found->second].second.c_str();
}

void C_TEXT_TABLE::Set(std::string_view key, std::string_view value) {
    const auto found = m_index.find(key);
    if (found != m_index.end()) {
        m_entries[found->second].second.assign(value);
        return;
    }
    // The size before the append is the new entry's index, so this comes first: the third key gets
    // 2.
    m_index.emplace(std::string(key), static_cast<uint32_t>(m_entries.size()));
    m_entries.emplace_back(key, value);
}

void C_TEXT_TABLE::Clear() {
    m_entries.clear();
    m_index.clear();
}
