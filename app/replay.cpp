/*
 * Converts replay text to events, events back to text, and events to input messages. ParseReplay()
 * cuts the text into lines and hands each one with content to ParseLine(), stopping at the first
 * that is refused. FormatReplayEvent() does the reverse for C_REPLAY_WRITER, and both directions
 * use the kKinds table, so event names agree. ExpandReplayEvent() serves playback and needs no
 * text at all.
 */
#include "app/replay.h"

#include <charconv>

#include "platform/file_io.h"
#include "platform/keys.h"

namespace {

constexpr int kViewWidth = 1024;
constexpr int kViewHeight = 768;

struct C_KIND_NAME {
    E_REPLAY_KIND kind;
    const char* name;
    bool point;  // takes X Y
};

constexpr C_KIND_NAME kKinds[] = {
    {E_REPLAY_KIND::Move, "move", true},
    {E_REPLAY_KIND::Down, "down", true},
    {E_REPLAY_KIND::Up, "up", true},
    {E_REPLAY_KIND::Click, "click", true},
    {E_REPLAY_KIND::DoubleClick, "dclick", true},
    {E_REPLAY_KIND::RightClick, "rclick", true},
    {E_REPLAY_KIND::Key, "key", false},
    {E_REPLAY_KIND::Char, "char", false},
};

// The match is exact and case-sensitive, so "Move" is unknown while "move" is found.
const C_KIND_NAME* KindNamed(std::string_view name) {
    for (const C_KIND_NAME& kind : kKinds) {
        if (name == kind.name) {
            return &kind;
        }
    }
    return nullptr;
}

// A kind missing from the table falls back to the first entry, "move", so a new kind needs its own
// row to be written correctly.
const C_KIND_NAME& KindOf(E_REPLAY_KIND kind) {
    for (const C_KIND_NAME& k : kKinds) {
        if (k.kind == kind) {
            return k;
        }
    }
    return kKinds[0];
}

// Splits at runs of spaces and tabs and never yields an empty word. The results are views into
// LINE, whose text must outlive them.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// At most kQuoteLimit characters of TEXT, for an error line: a refused line may be megabytes
// long, and the terminal needs only enough of it to find the line. A cut never splits a UTF-8
// character.
constexpr size_t kQuoteLimit = 80;

std::string Excerpt(std::string_view text) {
    if (text.size() <= kQuoteLimit) {
        return std::string(text);
    }
    // Starting at 77 leaves room for the three dots within the limit. Bytes of the form 10xxxxxx
    // continue a UTF-8 character, so the cut moves back to its first byte: a character filling
    // bytes 76 to 78 moves the cut from 77 to 76.
    size_t cut = kQuoteLimit - 3;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return std::string(text.substr(0, cut)) + "...";
}

// Accepts plain decimal digits up to LIMIT inclusive. Ten characters hold the largest 32-bit
// value, 4294967295, and cannot overflow the 64-bit one. Signs are refused by from_chars, and
// "12a" is refused because parsing stops before the end of the word.
bool Number(std::string_view word, uint64_t limit, uint64_t* value) {
    if (word.empty() || word.size() > 10) {
        return false;
    }
    uint64_t v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size() || v > limit) {
        return false;
    }
    *value = v;
    return true;
}

// The reason LINE is refused, or empty when *event holds it.
std::string ParseLine(std::string_view line, uint32_t lastTime, C_REPLAY_EVENT* event) {
    const std::vector<std::string_view> words = Words(line);
    uint64_t time = 0;
    // LINE must hold at least one word; ParseReplay() skips blank lines before calling.
    if (!Number(words[0], UINT32_MAX, &time)) {
        return "time \"" + Excerpt(words[0]) + "\" is not a number of milliseconds";
    }
    // Equal times are allowed, so several events can fall in the same millisecond.
    if (time < lastTime) {
        return "time " + std::to_string(time) + " comes before the line above";
    }
    if (words.size() < 2) {
        return "an event is missing after the time";
    }
    const C_KIND_NAME* kind = KindNamed(words[1]);
    if (kind == nullptr) {
        return "unknown event \"" + Excerpt(words[1]) + "\"";
    }
    event->timeMs = uint32_t(time);
    event->kind = kind->kind;
    // The count includes the time and the event name: "120 move 5 6" has four words and "120 key"
    // with its argument has three.
    const size_t wanted = kind->point ? 4 : 3;
    if (words.size() != wanted) {
        return std::string(kind->name) + (kind->point ? " needs X and Y" : " needs one argument");
    }
    if (kind->point) {
        uint64_t x = 0;
        uint64_t y = 0;
        if (!Number(words[2], kViewWidth - 1, &x) || !Number(words[3], kViewHeight - 1, &y)) {
            return "position " + Excerpt(std::string(words[2]) + " " + std::string(words[3])) +
                   " is not within the 1024 x 768 view";
        }
        event->x = int(x);
        event->y = int(y);
    } else if (kind->kind == E_REPLAY_KIND::Key) {
        event->key = keys::FromName(words[2]);
        if (event->key == 0) {
            return "unknown key \"" + Excerpt(words[2]) + "\"";
        }
    } else {
        uint64_t code = 0;
        // A single byte stands for itself, even a digit: "7" is the character with code 55, while
        // "007" is code 7. Two-digit codes are refused, as is "300", which is above 255.
        if (words[2].size() == 1) {
            event->key = static_cast<unsigned char>(words[2][0]);
        } else if (words[2].size() == 3 && Number(words[2], 255, &code)) {
            event->key = int(code);
        } else {
            return "character \"" + Excerpt(words[2]) +
                   "\" is neither one byte nor a three-digit code";
        }
    }
    return {};
}

}  // namespace

bool ParseReplay(std::string_view text, std::string_view fileName,
                 std::vector<C_REPLAY_EVENT>* events, std::string* error) {
    events->clear();
    // Editors may begin a UTF-8 file with a byte-order mark; it is no part of the first line.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    uint32_t lastTime = 0;
    size_t lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack a newline. Setting start to end + 1 then puts it past the text
        // and ends the loop.
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Blank and comment lines count too, so the number in an error matches what an editor
        // shows.
        ++lineNumber;
        // The cut applies anywhere in the line, even in an argument, which is why a "#" character
        // has to be written as 035.
        const size_t comment = line.find('#');
        if (comment != std::string_view::npos) {
            line = line.substr(0, comment);
        }
        // Without this, the carriage return of a CRLF line would stick to the last word and spoil
        // its parse. On a line with a comment it has already gone with the comment.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (Words(line).empty()) {
            continue;
        }
        C_REPLAY_EVENT event;
        const std::string reason = ParseLine(line, lastTime, &event);
        if (!reason.empty()) {
            if (error != nullptr) {
                *error = std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + reason;
            }
            // Events parsed before the refused line stay in *events, so the caller must go by the
            // result.
            return false;
        }
        lastTime = event.timeMs;
        events->push_back(event);
    }
    return true;
}

bool ReadReplayFile(const std::string& path, std::vector<C_REPLAY_EVENT>* events,
                    std::string* error) {
    std::string text;
    if (!platform::ReadWholeFile(path, text)) {
        if (error != nullptr) {
            *error = path + ": cannot be read";
        }
        // ParseReplay() is not reached here, so the list is emptied to keep old events from
        // surviving a failed read.
        events->clear();
        return false;
    }
    return ParseReplay(text, path, events, error);
}

std::string FormatReplayEvent(const C_REPLAY_EVENT& event) {
    const C_KIND_NAME& kind = KindOf(event.kind);
    std::string line = std::to_string(event.timeMs) + " " + kind.name + " ";
    if (kind.point) {
        line += std::to_string(event.x) + " " + std::to_string(event.y);
    } else if (event.kind == E_REPLAY_KIND::Key) {
        const char* name = keys::Name(event.key);
        // The recorder already drops keys without a name, so the placeholder is left for events
        // that come from elsewhere.
        line += name != nullptr ? name : "?";
    } else {
        const int byte = event.key & 0xFF;
        // Only visible ASCII is written as itself. A space would vanish between words and "#"
        // would start a comment, so they become 032 and 035; "A" stays "A".
        if (byte > 0x20 && byte < 0x7F && byte != '#') {
            line += char(byte);
        } else {
            char code[4];
            // The mask above keeps the value at 255 or less, so three digits and the terminator
            // fill the buffer exactly.
            std::snprintf(code, sizeof(code), "%03d", byte);
            line += code;
        }
    }
    return line;
}

// One message object is reused for the whole sequence, so position and key carry over from one
// added message to the next.
void ExpandReplayEvent(const C_REPLAY_EVENT& event, std::vector<C_INPUT_EVENT>* out) {
    C_INPUT_EVENT e;
    e.x = event.x;
    e.y = event.y;
    const auto add = [&](E_INPUT_KIND kind) {
        e.kind = kind;
        out->push_back(e);
    };
    switch (event.kind) {
        case E_REPLAY_KIND::Key:
            e.key = event.key;
            add(E_INPUT_KIND::KeyDown);
            // The character sits between press and release. The recorder leaves out the character
            // of such keys, otherwise playback would give it twice.
            if (keys::GivesCharacter(event.key)) {
                add(E_INPUT_KIND::Char);
            }
            add(E_INPUT_KIND::KeyUp);
            return;
        case E_REPLAY_KIND::Char:
            e.key = event.key & 0xFF;
            add(E_INPUT_KIND::Char);
            return;
        default:
            break;
    }
    // Each pointer event first moves the pointer to its position; for Move itself this is the
    // whole result.
    add(E_INPUT_KIND::MouseMove);
    switch (event.kind) {
        case E_REPLAY_KIND::Down:
            add(E_INPUT_KIND::ButtonDown);
            break;
        case E_REPLAY_KIND::Up:
            add(E_INPUT_KIND::ButtonUp);
            break;
        case E_REPLAY_KIND::Click:
            add(E_INPUT_KIND::ButtonDown);
            add(E_INPUT_KIND::ButtonUp);
            break;
        // Gives only the double-click message: the first click before it and the release after it
        // must be events of their own.
        case E_REPLAY_KIND::DoubleClick:
            add(E_INPUT_KIND::DoubleClick);
            break;
        case E_REPLAY_KIND::RightClick:
            add(E_INPUT_KIND::RightButtonDown);
            add(E_INPUT_KIND::RightButtonUp);
            break;
        default:
            break;
    }
}

C_REPLAY_WRITER::~C_REPLAY_WRITER() {
    Close();
}

bool C_REPLAY_WRITER::Open(const std::string& path) {
    // Reopening closes the earlier file first, so its handle is not lost.
    Close();
    m_file = std::fopen(path.c_str(), "wb");
    if (m_file == nullptr) {
        return false;
    }
    // The heading begins with "#", so ParseReplay() skips it when the file is read back.
    std::fputs("# Vorn input replay: TIME_MS EVENT ARGS, in game time and view pixels\n", m_file);
    return std::fflush(m_file) == 0;
}

bool C_REPLAY_WRITER::Write(const C_REPLAY_EVENT& event) {
    if (m_file == nullptr) {
        return false;
    }
    const std::string line = FormatReplayEvent(event) + "\n";
    // Flushing after each event hands it to the system at once, so a run that ends abruptly keeps
    // the lines already written.
    return std::fwrite(line.data(), 1, line.size(), m_file) == line.size() &&
           std::fflush(m_file) == 0;
}

void C_REPLAY_WRITER::Close() {
    if (m_file != nullptr) {
        std::fclose(m_file);
        // Clearing the pointer lets the destructor run after an explicit Close() without closing
        // twice, and makes later writes return false.
        m_file = nullptr;
    }
}
