/*
 * Warnings go straight from a reader to a sink: the free functions look up the calling thread's
 * sink, Send turns format and arguments into a C_WARNING, and the sink's Warn runs before the
 * reader goes on. Scopes swap the thread's pointer and put it back. One sink prints, holding back
 * repeats and overflow by state it keeps between warnings; the other stores them and joins them
 * into text.
 */
#include "io/warnings.h"

#include <algorithm>

#include "io/text_scanner.h"

namespace {

// The one piece of global state of the channel: each thread's current sink.
thread_local C_WARNING_SINK* t_sink = nullptr;

// Hands the warning at LINE or OFFSET to SINK with the message FORMAT makes of ARGUMENTS.
void Send(C_WARNING_SINK* sink, std::string_view file, uint32_t line, const uint64_t* offset,
          const char* format, va_list arguments) {
    C_WARNING warning;
    warning.file.assign(file);
    warning.line = line;
    if (offset != nullptr) {
        warning.hasOffset = true;
        warning.offset = *offset;
    }
    char text[512];
    const int length = std::vsnprintf(text, sizeof text, format, arguments);
    // vsnprintf returns the length the whole message would need, not what fitted, and a negative
    // value on an error. A 600-byte message is thus cut to min(600, 511) = 511 bytes, and a failed
    // one is sent empty.
    warning.message.assign(text, length < 0 ? 0 : std::min<size_t>(length, sizeof text - 1));
    sink->Warn(warning);
}

}  // namespace

std::string C_WARNING::Text() const {
    std::string text = file;
    if (line != 0) {
        text += ':' + std::to_string(line);
    }
    text += ": ";
    if (hasOffset) {
        text += "offset " + std::to_string(offset) + ": ";
    }
    return text + message;
}

C_WARNING_SCOPE::C_WARNING_SCOPE(C_WARNING_SINK* sink) : m_previous(t_sink) {
    t_sink = sink;
}

// Scopes of one thread must end in the reverse order of their making, or the sink of an ended
// scope would become current again.
C_WARNING_SCOPE::~C_WARNING_SCOPE() {
    t_sink = m_previous;
}

C_WARNING_SINK* CurrentWarningSink() {
    return t_sink;
}

void WarnAtLine(std::string_view file, uint32_t line, const char* format, ...) {
    if (C_WARNING_SINK* sink = t_sink) {
        va_list arguments;
        va_start(arguments, format);
        Send(sink, file, line, nullptr, format, arguments);
        va_end(arguments);
    }
}

void WarnAtOffset(std::string_view file, uint64_t offset, const char* format, ...) {
    if (C_WARNING_SINK* sink = t_sink) {
        va_list arguments;
        va_start(arguments, format);
        Send(sink, file, 0, &offset, format, arguments);
        va_end(arguments);
    }
}

void WarnInText(std::string_view file, const C_TEXT_SCANNER& text, uint32_t position,
                const char* format, ...) {
    if (t_sink != nullptr) {
        va_list arguments;
        va_start(arguments, format);
        WarnInTextV(file, text, position, format, arguments);
        va_end(arguments);
    }
}

void WarnInTextV(std::string_view file, const C_TEXT_SCANNER& text, uint32_t position,
                 const char* format, va_list arguments) {
    if (C_WARNING_SINK* sink = t_sink) {
        Send(sink, file, text.LineAt(position), nullptr, format, arguments);
    }
}

bool ReadWordOrWarn(C_TEXT_SCANNER& scanner, char* word, uint32_t size, std::string_view file,
                    const char* after) {
    // Taken before the read: after a failure, nothing but separators from here on means the text
    // ran out, while anything else means a word too long for the buffer.
    const uint32_t from = scanner.Position();
    if (scanner.ReadWord(word, size)) {
        return true;
    }
    if (!scanner.OnlySeparatorsFrom(from)) {
        WarnInText(file, scanner, scanner.Position(),
                   "a word of %u characters or more ends the file", size);
    } else if (after != nullptr) {
        WarnInText(file, scanner, from, "the file ends after %s", after);
    }
    return false;
}

C_STDERR_WARNINGS::~C_STDERR_WARNINGS() {
    Flush();
}

void C_STDERR_WARNINGS::Warn(const C_WARNING& warning) {
    // The pair is recorded even when the cap then hides the warning, so a repeat never raises
    // leftOut. Ten different messages for one file print eight and count two.
    if (!m_seen.emplace(warning.file, warning.message).second) {
        return;
    }
    C_FILE_COUNT& count = m_files[warning.file];
    if (count.shown >= kShownPerFile) {
        ++count.leftOut;
        return;
    }
    ++count.shown;
    std::fprintf(m_out, "%s\n", warning.Text().c_str());
}

void C_STDERR_WARNINGS::Flush() {
    for (auto& [file, count] : m_files) {
        if (count.leftOut != 0) {
            std::fprintf(m_out, "%s: %u more warning%s not shown\n", file.c_str(), count.leftOut,
                         count.leftOut == 1 ? "" : "s");
            // Only leftOut restarts. The shown count and m_seen stay, so a file at its cap prints
            // no further warnings after a Flush.
            count.leftOut = 0;
        }
    }
    std::fflush(m_out);
}

std::string C_WARNING_LIST::Text() const {
    std::string text;
    for (const C_WARNING& warning : m_warnings) {
        text += warning.Text();
        text += '\n';
    }
    return text;
}
