#pragma once
// The warning channel: how a reader tells what it skipped in malformed data while it goes on
// reading. A caller that wants to hear sets a sink for a scope (C_WARNING_SCOPE) on its thread;
// readers call the free functions below. Without a sink a warning costs one check of a
// thread-local pointer and goes nowhere: no line is counted and no text is formatted.
//
// A warning names its file and where in it: "FILE:LINE: what" for text formats, "FILE: offset
// N: what" for binary ones, "FILE: what" when the place is the whole file.

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class C_TEXT_SCANNER;

struct C_WARNING {
    std::string file;
    // The line from 1 for a text format; 0 when the warning has none.
    uint32_t line = 0;
    // The byte offset for a binary format, when HAS_OFFSET.
    bool hasOffset = false;
    uint64_t offset = 0;
    std::string message;

    // The one-line form: "FILE:LINE: message", "FILE: offset N: message" or "FILE: message".
    std::string Text() const;
};

// Receives the warnings of the thread that set it, one call each, in the order they were made.
class C_WARNING_SINK {
public:
    virtual ~C_WARNING_SINK() = default;
    virtual void Warn(const C_WARNING& warning) = 0;
};

// Makes SINK (null: none) the current sink of this thread until the scope ends, then restores
// the one before it, so scopes nest. The sink must outlive the scope.
class C_WARNING_SCOPE {
public:
    explicit C_WARNING_SCOPE(C_WARNING_SINK* sink);
    ~C_WARNING_SCOPE();
    C_WARNING_SCOPE(const C_WARNING_SCOPE&) = delete;
    C_WARNING_SCOPE& operator=(const C_WARNING_SCOPE&) = delete;

private:
    C_WARNING_SINK* m_previous;
};

// The current sink of this thread, or null.
C_WARNING_SINK* CurrentWarningSink();
// Whether a sink listens: a reader may test it before working out what a warning would say.
inline bool WarningsWanted() {
    return CurrentWarningSink() != nullptr;
}

// A warning at LINE (from 1; 0 for none) of the text file FILE.
[[gnu::format(printf, 3, 4)]] void WarnAtLine(std::string_view file, uint32_t line,
                                              const char* format, ...);
// A warning at byte OFFSET of the binary file FILE.
[[gnu::format(printf, 3, 4)]] void WarnAtOffset(std::string_view file, uint64_t offset,
                                                const char* format, ...);
// A warning at byte POSITION of the text that TEXT scans, read from FILE: its line is counted
// only when a sink listens.
[[gnu::format(printf, 4, 5)]] void WarnInText(std::string_view file, const C_TEXT_SCANNER& text,
                                              uint32_t position, const char* format, ...);
// WarnInText for readers that pass on their own arguments.
[[gnu::format(printf, 4, 0)]] void WarnInTextV(std::string_view file, const C_TEXT_SCANNER& text,
                                               uint32_t position, const char* format,
                                               va_list arguments);

// C_TEXT_SCANNER::ReadWord for readers of FILE that tell why it failed: a word of SIZE
// characters or more always, the end of the text when AFTER names what the word was wanted
// after ("the file ends after AFTER").
bool ReadWordOrWarn(C_TEXT_SCANNER& scanner, char* word, uint32_t size, std::string_view file,
                    const char* after = nullptr);

// Prints warnings to a stream (stderr by default), one line each, sparing the reader of the
// output repeats: a warning with the file and message of one printed before is left out (the
// same fault on many lines shows once, at its first line), and of each file only the first
// kShownPerFile warnings show. How many of a file were left out for the cap is told once per
// file by Flush, which the destructor calls.
class C_STDERR_WARNINGS : public C_WARNING_SINK {
public:
    static constexpr uint32_t kShownPerFile = 8;

    explicit C_STDERR_WARNINGS(std::FILE* out = stderr) : m_out(out) {}
    ~C_STDERR_WARNINGS() override;
    C_STDERR_WARNINGS(const C_STDERR_WARNINGS&) = delete;
    C_STDERR_WARNINGS& operator=(const C_STDERR_WARNINGS&) = delete;

    void Warn(const C_WARNING& warning) override;
    // Prints "FILE: N more warnings not shown" for each file past the cap since the last Flush.
    void Flush();

private:
    struct C_FILE_COUNT {
        uint32_t shown = 0;
        uint32_t leftOut = 0;
    };
    std::FILE* m_out;
    std::set<std::pair<std::string, std::string>> m_seen;
    std::map<std::string, C_FILE_COUNT> m_files;
};

// Keeps every warning, for tools and tests.
class C_WARNING_LIST : public C_WARNING_SINK {
public:
    void Warn(const C_WARNING& warning) override { m_warnings.push_back(warning); }
    const std::vector<C_WARNING>& Warnings() const { return m_warnings; }
    // Every warning's Text, one line each.
    std::string Text() const;
    void Clear() { m_warnings.clear(); }

private:
    std::vector<C_WARNING> m_warnings;
};
