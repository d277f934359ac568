// Drives every text-scanner operation over arbitrary text, in an order and with buffer sizes
// chosen by the input's first byte, then loads the same text as a text table and a word list.
// The scanner must stay inside its buffer and every text it hands out must be terminated.

#include <cstdlib>
#include <cstring>

#include "io/text_scanner.h"
#include "io/text_table.h"
#include "io/word_list.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A small deterministic sequence of choices from the control byte.
class C_CHOICES {
public:
    explicit C_CHOICES(uint32_t seed) : m_state(seed * 2654435761u + 1) {}
    uint32_t Next(uint32_t below) {
        m_state = m_state * 1103515245u + 12345u;
        return (m_state >> 16) % below;
    }

private:
    uint32_t m_state;
};

constexpr uint32_t kSizes[] = {0, 1, 2, 3, 8, 128, 4096};
const char* const kSeparatorSets[] = {" \t\r\n", " \t\r\n=", " \t=", "\"", ",;", "", " \"\\"};

void CheckText(const char* buffer, uint32_t size) {
    if (size != 0) {
        Check(std::memchr(buffer, '\0', size) != nullptr);
    }
}

void DriveScanner(const char* text, uint32_t length, C_CHOICES& choices) {
    C_TEXT_SCANNER scanner(text, length);
    scanner.SetSeparators(kSeparatorSets[choices.Next(7)]);
    char buffer[4096];
    // Some operations do not move the cursor; the step budget ends the run all the same.
    const uint32_t steps = 4 * length + 16;
    for (uint32_t step = 0; step < steps && !scanner.AtEnd(); ++step) {
        const uint32_t size = kSizes[choices.Next(7)];
        std::memset(buffer, 'x', size);
        const uint32_t before = scanner.Position();
        switch (choices.Next(14)) {
            case 0:
                scanner.SkipSeparators();
                break;
            case 1:
                scanner.SkipSeparatorsToQuote();
                break;
            case 2:
            case 3: {
                const bool noSkip = choices.Next(2) == 0;
                if (scanner.ReadWord(buffer, size, noSkip)) {
                    // The word is the bytes just before the cursor, after nothing but
                    // separators, and a separator, the line end or the end follows it.
                    const uint32_t count = static_cast<uint32_t>(std::strlen(buffer));
                    const uint32_t end = scanner.Position();
                    Check(count <= end - before);
                    const uint32_t begin = end - count;
                    Check(std::memcmp(text + begin, buffer, count) == 0);
                    Check(!noSkip || begin == before);
                    for (uint32_t i = before; i < begin; ++i) {
                        Check(scanner.IsSeparator(text[i]));
                    }
                    for (uint32_t i = begin; i < end; ++i) {
                        Check(!scanner.IsSeparator(text[i]) && text[i] != scanner.LineEndFirst());
                    }
                    Check(end == length || scanner.IsSeparator(text[end]) ||
                          text[end] == scanner.LineEndFirst());
                }
                CheckText(buffer, size);
                break;
            }
            case 4:
                scanner.ReadQuoted(buffer, size, choices.Next(2) == 0);
                CheckText(buffer, size);
                break;
            case 5: {
                int32_t value = 0;
                scanner.ReadInt(&value);
                break;
            }
            case 6: {
                float value = 0.0f;
                scanner.ReadFloat(&value);
                break;
            }
            case 7: {
                bool value = false;
                scanner.ReadBool(&value);
                break;
            }
            case 8:
            case 9:
                scanner.NextLine();
                break;
            case 10:
                scanner.ReadLine(buffer, size);
                CheckText(buffer, size);
                Check(scanner.Position() == before);
                break;
            case 11:
                scanner.ReadRestOfLine(buffer, size);
                CheckText(buffer, size);
                break;
            case 12:
                Check(scanner.CountLines() >= 1);
                Check(scanner.Position() == 0);
                break;
            case 13:
                scanner.SetSeparators(kSeparatorSets[choices.Next(7)]);
                break;
        }
        Check(scanner.Position() <= length);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    C_CHOICES choices(data[0]);
    // An exact copy on the heap, so that any read past the end is caught.
    const uint32_t length = static_cast<uint32_t>(size - 1);
    char* text = new char[length == 0 ? 1 : length];
    std::memcpy(text, data + 1, length);
    DriveScanner(text, length, choices);

    C_TEXT_TABLE table;
    Check(table.LoadFromMemory(text, length));
    for (uint32_t i = 0; i < table.Count(); ++i) {
        Check(table.Has(table.KeyAt(i).c_str()));
        Check(table.KeyAt(i).size() <= C_TEXT_TABLE::kMaxKeyLength);
        Check(table.ValueAt(i).size() <= C_TEXT_TABLE::kMaxValueLength);
    }

    C_WORD_LIST words;
    words.SetMaxWordLength(1 + choices.Next(64));
    Check(words.LoadFromMemory(text, length, static_cast<int32_t>(choices.Next(4))));
    for (int32_t i = 0; i < words.Count(); ++i) {
        Check(std::strlen(words.GetItem(i)) < words.MaxWordLength());
        Check(words.Find(words.GetItem(i)) <= i);
    }
    delete[] text;
    return 0;
}
