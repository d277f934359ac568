/*
 * Splits a text into words kept in file order and looks them up by index or by name. Loading from
 * a file ends in LoadFromMemory, which replaces the old entries, while Add appends to them.
 */
#include "io/word_list.h"

#include <memory>

#include "io/file_stream.h"
#include "io/text_scanner.h"
#include "io/warnings.h"
#include "platform/ascii.h"

bool C_WORD_LIST::LoadFromFile(const char* name, int32_t capacity) {
    return ParseWholeFile(name, "a word list",
                          [this, name, capacity](const char* data, uint32_t size) {
                              LoadFromMemory(data, size, capacity, name);
                          });
}

bool C_WORD_LIST::LoadFromMemory(const char* data, uint32_t size, int32_t capacity,
                                 std::string_view file) {
    m_items.clear();
    C_TEXT_SCANNER scanner(data, size);
    const uint32_t expected = capacity < 1 ? scanner.CountLines() : static_cast<uint32_t>(capacity);
    // A word takes at least one byte and one separator, so the file cannot justify more.
    const uint32_t mostWords = size / 2 + 1;
    // A capacity of 1000 for a 10-byte text reserves min(1000, 6) = 6 entries.
    m_items.reserve(expected < mostWords ? expected : mostWords);

    scanner.SetSeparators(" \t\r\n");
    // No word is longer than the file, so a buffer beyond size + 1 bytes would change nothing.
    const uint64_t longest = uint64_t{size} + 1;
    const uint64_t bufferSize = m_maxWordLength < longest ? m_maxWordLength : longest;
    // Five bytes of text under the default limit give a 6-byte buffer. A limit of 0 still gets one
    // byte, so word.data() points at real storage.
    std::vector<char> word(bufferSize == 0 ? 1 : bufferSize);
    // An overlong word stops the loop just as the end of the text does, and the result is true
    // either way.
    while (ReadWordOrWarn(scanner, word.data(), static_cast<uint32_t>(word.size()), file)) {
        m_items.emplace_back(word.data());
    }
    return true;
}

void C_WORD_LIST::Add(const char* text) {
    m_items.emplace_back(text ? text : "");
}

const char* C_WORD_LIST::GetItem(int32_t index) const {
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    // The pointer lasts only until the list is next changed, as growth may move the strings.
    return m_items[static_cast<size_t>(index)].c_str();
}

int32_t C_WORD_LIST::Find(const char* name) const {
    if (!name) {
        return -1;
    }
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (platform::AsciiEqualNoCase(m_items[i].c_str(), name)) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}
