#pragma once
// C_SCENARIO_LINE: one line of the scenario script being read, for the reader and the command
// handlers: its scanner and number, the command it holds, the argument readers and the name
// look-ups, each telling the warning channel what it could not make sense of.

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "io/text_scanner.h"
#include "io/warnings.h"
#include "platform/ascii.h"
#include "scenario/lexicon.h"
#include "scenario/scenario_commands.h"
#include "scenario/scenario_level.h"
#include "scenario/scenario_records.h"

// How an optional word argument turned out.
enum C_PRESENCE { kMissing, kNullWord, kPresent };

class C_SCENARIO_LINE {
public:
    // How much of a word or quoted text is seen.
    static constexpr uint32_t kWordSize = 256;

    C_SCENARIO_LINE(C_TEXT_SCANNER& scanner, const C_SCENARIO_LEVEL& level, std::string_view file,
                    uint32_t number)
        : m_scanner(scanner), m_level(level), m_file(file), m_number(number) {}

    uint32_t Number() const { return m_number; }
    // The command the line holds, once its first word is known; empty before.
    const char* Command() const { return m_command != nullptr ? m_command->name : ""; }
    void SetCommand(const C_SCENARIO_COMMAND* command) { m_command = command; }

    [[gnu::format(printf, 2, 3)]] void Warn(const char* format, ...) const {
        if (!WarningsWanted()) {
            return;
        }
        char text[512];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(text, sizeof text, format, arguments);
        va_end(arguments);
        WarnAtLine(m_file, m_number, "%s", text);
    }

    // The next word; false when the line has no more (or the word is longer than 255).
    bool Word(std::string* out) {
        char buffer[kWordSize];
        const uint32_t start = m_scanner.Position();
        if (!m_scanner.ReadWord(buffer, sizeof buffer)) {
            if (!m_scanner.OnlySeparatorsFrom(start)) {
                Warn("%s: a word longer than 255 characters", Command());
            }
            return false;
        }
        *out = buffer;
        return true;
    }
    // A word that may be NULL.
    C_PRESENCE Optional(std::string* out) {
        if (!Word(out)) {
            return kMissing;
        }
        return platform::AsciiEqualNoCase(*out, "NULL") ? kNullWord : kPresent;
    }
    // A double-quoted text; false when the next thing is not a quote, the quote never closes
    // or the text is longer than 255 characters.
    bool Quoted(std::string* out) {
        if (!m_scanner.SkipSeparatorsToQuote()) {
            return false;
        }
        if (*m_scanner.Cursor() != '"') {
            std::string word;
            Word(&word);
            Warn("%s: \"%s\" should be a quoted text; the command is skipped", Command(),
                 word.c_str());
            return false;
        }
        char buffer[kWordSize];
        if (!m_scanner.ReadQuoted(buffer, sizeof buffer)) {
            if (m_scanner.AtEnd()) {
                Warn("%s: the quoted text never closes", Command());
            } else {
                Warn("%s: a quoted text longer than 255 characters", Command());
            }
            return false;
        }
        *out = buffer;
        return true;
    }
    bool Int(int32_t* value) {
        std::string word;
        if (!Word(&word)) {
            return false;
        }
        *value = AtoI(word);
        return true;
    }
    bool Float(float* value) { return m_scanner.ReadFloat(value); }
    bool Bool(bool* value) { return m_scanner.ReadBool(value); }
    // An actor mask; false when the word is missing.
    bool Mask(uint32_t* mask) {
        std::string word;
        if (!Word(&word)) {
            return false;
        }
        std::vector<std::string> unmatched;
        *mask = ParseActorMask(word, WarningsWanted() ? &unmatched : nullptr);
        for (const std::string& item : unmatched) {
            Warn("%s: \"%s\" is not an actor", Command(), item.c_str());
        }
        return true;
    }
    // Argument INDEX of the command, read as the table shapes it, and what it names stored in
    // *OUT: when the word was read (an optional word that is not NULL), when the quoted text
    // is not empty, when the number could be read. False when nothing was stored.
    template <class T>
    bool Argument(size_t index, T* out) {
        const C_ARGUMENT& argument = m_command->arguments[index];
        if constexpr (std::is_same_v<T, float>) {
            return argument.form == kFormFloat && Float(out);
        } else {
            std::string word;
            switch (argument.form) {
                case kFormWord:
                    if (!Word(&word)) {
                        return false;
                    }
                    break;
                case kFormOptional:
                    if (Optional(&word) != kPresent) {
                        return false;
                    }
                    break;
                case kFormQuoted:
                    if (!Quoted(&word) || word.empty()) {
                        return false;
                    }
                    break;
                default:
                    return false;
            }
            return Named(argument.type, word, out);
        }
    }

    // Reads the command's arguments as the table shapes them and keeps none; stops at the
    // first one that is not there.
    void SkipArguments() {
        for (size_t i = 0; i < m_command->ArgumentCount(); ++i) {
            std::string word;
            const bool read =
                m_command->arguments[i].form == kFormQuoted ? Quoted(&word) : Word(&word);
            if (!read) {
                return;
            }
        }
    }

    // ---- look-ups ----
    int32_t Zone(const std::string& name) const {
        const int32_t zone = m_level.ZoneIndex(name);
        if (zone < 0) {
            Warn("%s: no zone %s", Command(), name.c_str());
        }
        return zone;
    }
    int32_t Passage(const std::string& name) const {
        const int32_t passage = m_level.PassageIndex(name);
        if (passage < 0) {
            Warn("%s: no passage %s", Command(), name.c_str());
        }
        return passage;
    }
    int32_t Object(const std::string& name) const {
        const int32_t object = m_level.ObjectIndex(name);
        if (object < 0) {
            Warn("%s: no object %s", Command(), name.c_str());
        }
        return object;
    }
    C_NODE_REF Node(const std::string& name) const {
        return Resolved<C_NODE_REF>(m_level.FindNode(name), name, "node");
    }
    C_ANIMATION_LEVEL_REF Animation(const std::string& name) const {
        return Resolved<C_ANIMATION_LEVEL_REF>(m_level.FindAnimation(name), name, "animation");
    }
    C_ANIMATION_REF AnimationRef(const std::string& name) const {
        C_ANIMATION_REF ref = ParseAnimationRef(name, m_level);
        if (!name.empty() && !ref.IsSet()) {
            Warn("%s: no animation %s", Command(), name.c_str());
        }
        return ref;
    }
    C_MORPH_REF Morph(const std::string& name) const {
        return Resolved<C_MORPH_REF>(m_level.FindMorph(name), name, "morph");
    }
    C_SOUND_REF Sound(const std::string& name) const {
        return Resolved<C_SOUND_REF>(m_level.FindSound(name), name, "sound");
    }
    void CheckTextKey(const std::string& key) const {
        if (WarningsWanted() && !m_level.HasTextKey(key)) {
            Warn("%s: no text %s in the level's texts", Command(), key.c_str());
        }
    }

private:
    // A reference to FOUND, what NAME names (null for nothing), told when it is nothing.
    template <class REF, class FOUND>
    REF Resolved(FOUND found, const std::string& name, const char* kind) const {
        REF ref{found, name};
        if (!ref) {
            Warn("%s: no %s %s", Command(), kind, name.c_str());
        }
        return ref;
    }

    // What WORD, an argument of TYPE, names, by the field it goes into.
    bool Named(C_ARGUMENT_TYPE, const std::string& word, std::string* out) const {
        *out = word;
        return true;
    }
    bool Named(C_ARGUMENT_TYPE type, const std::string& word, int32_t* out) const {
        switch (type) {
            case kTypeZone:
                *out = Zone(word);
                return true;
            case kTypePassage:
                *out = Passage(word);
                return true;
            case kTypeObject:
                *out = Object(word);
                return true;
            default:
                return false;
        }
    }
    bool Named(C_ARGUMENT_TYPE, const std::string& word, C_NODE_REF* out) const {
        *out = Node(word);
        return true;
    }
    bool Named(C_ARGUMENT_TYPE, const std::string& word, C_ANIMATION_LEVEL_REF* out) const {
        *out = Animation(word);
        return true;
    }
    bool Named(C_ARGUMENT_TYPE, const std::string& word, C_ANIMATION_REF* out) const {
        *out = AnimationRef(word);
        return true;
    }
    bool Named(C_ARGUMENT_TYPE, const std::string& word, C_MORPH_REF* out) const {
        *out = Morph(word);
        return true;
    }
    bool Named(C_ARGUMENT_TYPE, const std::string& word, C_SOUND_REF* out) const {
        *out = Sound(word);
        return true;
    }

    C_TEXT_SCANNER& m_scanner;
    const C_SCENARIO_LEVEL& m_level;
    std::string_view m_file;
    uint32_t m_number;
    const C_SCENARIO_COMMAND* m_command = nullptr;
};
