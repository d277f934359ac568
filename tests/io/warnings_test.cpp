// The warning channel: scopes and their nesting per thread, the place a warning names, the
// stderr sink's sparing of repeats and the scanner's word reading that tells why it failed.
#include "io/warnings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <thread>

#include "io/text_scanner.h"

namespace {

// A scope's constructor puts its sink in force for the thread and its destructor brings back the
// one before, so "outer again" lands in the outer list. A warning goes to the innermost sink
// alone: the outer text holds no "inner". The lists are declared ahead of the scopes so that they
// outlive them and can be read afterwards.
TEST(Warnings, ScopesNestAndStayOnTheirThread) {
    C_WARNING_LIST outer;
    C_WARNING_LIST inner;
    WarnAtLine("none.txt", 1, "heard by nobody");
    EXPECT_FALSE(WarningsWanted());
    {
        const C_WARNING_SCOPE outerScope(&outer);
        WarnAtLine("a.txt", 1, "outer %d", 1);
        {
            const C_WARNING_SCOPE innerScope(&inner);
            WarnAtLine("a.txt", 2, "inner");
            {
                // A null sink mutes this block; the warning does not fall through to the scopes
                // around it.
                const C_WARNING_SCOPE silence(nullptr);
                EXPECT_FALSE(WarningsWanted());
                WarnAtLine("a.txt", 3, "silenced");
            }
            // Another thread has no sink of its own.
            std::thread([] {
                // The new thread starts without a sink although innerScope is open on the one that
                // made it. join() waits for it, so its warning has been raised before the lists
                // are compared.
                EXPECT_EQ(CurrentWarningSink(), nullptr);
                WarnAtLine("thread.txt", 1, "elsewhere");
            }).join();
        }
        WarnAtLine("a.txt", 4, "outer again");
    }
    EXPECT_EQ(CurrentWarningSink(), nullptr);
    EXPECT_EQ(outer.Text(), "a.txt:1: outer 1\na.txt:4: outer again\n");
    EXPECT_EQ(inner.Text(), "a.txt:2: inner\n");
}

TEST(Warnings, NamesTheLineOrTheOffset) {
    // Line ends as the text's first one is: "\r\n" here.
    const std::string text = "first\r\nsecond word\r\n\r\nfourth";
    C_TEXT_SCANNER scanner(text.data(), static_cast<uint32_t>(text.size()));
    C_WARNING_LIST list;
    {
        const C_WARNING_SCOPE scope(&list);
        WarnInText("t.txt", scanner, 0, "at the start");
        WarnInText("t.txt", scanner, static_cast<uint32_t>(text.find("word")), "on %s", "two");
        WarnInText("t.txt", scanner, static_cast<uint32_t>(text.size()), "at the end");
        // The text has 28 bytes; an offset beyond them is told as the last line, 4.
        WarnInText("t.txt", scanner, 1000, "past the end");
        WarnAtOffset("b.bin", 4096, "a binary place");
        WarnAtLine("whole.txt", 0, "no line");
    }
    EXPECT_EQ(list.Text(),
              "t.txt:1: at the start\n"
              "t.txt:2: on two\n"
              "t.txt:4: at the end\n"
              "t.txt:4: past the end\n"
              "b.bin: offset 4096: a binary place\n"
              "whole.txt: no line\n");
    ASSERT_EQ(list.Warnings().size(), 6u);
    EXPECT_EQ(list.Warnings()[1].line, 2u);
    EXPECT_EQ(list.Warnings()[1].message, "on two");
    EXPECT_TRUE(list.Warnings()[4].hasOffset);
}

TEST(Warnings, StderrSinkPrintsEachWarningOnceAndCapsAFile) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    {
        // The block closes the sink before the stream is read back, because the line that counts
        // the held-back warnings comes last, after other.x's.
        C_STDERR_WARNINGS sink(out);
        const C_WARNING_SCOPE scope(&sink);
        // The same fault on many lines (or a file read twice) shows once, at its first line.
        for (uint32_t line = 1; line <= 3; ++line) {
            WarnAtLine("same.x", line, "unknown block 'Gizmo' ignored");
        }
        // The number makes each message new, so it is the cap that holds warnings back here and
        // not the sparing of repeats: three go over it.
        for (uint32_t i = 0; i < C_STDERR_WARNINGS::kShownPerFile + 3; ++i) {
            WarnAtLine("many.x", i + 1, "fault %u", i);
        }
        WarnAtLine("many.x", 99, "fault 0");  // a repeat: neither shown nor counted
        WarnAtLine("other.x", 1, "fault 0");
    }
    std::rewind(out);
    std::string printed;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) {
        printed += buffer;
    }
    std::fclose(out);
    std::string expected = "same.x:1: unknown block 'Gizmo' ignored\n";
    for (uint32_t i = 0; i < C_STDERR_WARNINGS::kShownPerFile; ++i) {
        expected += "many.x:" + std::to_string(i + 1) + ": fault " + std::to_string(i) + "\n";
    }
    expected += "other.x:1: fault 0\nmany.x: 3 more warnings not shown\n";
    EXPECT_EQ(printed, expected);
}

TEST(Warnings, ReadWordOrWarnTellsWhyNoWordCame) {
    struct C_CASE {
        const char* text;
        const char* after;
        const char* expected;
    };
    const C_CASE cases[] = {
        {"NAME", nullptr, ""},
        {"NAME  \n", "NAME", "w.vni:1: the file ends after NAME\n"},
        {"NAME\n0123456789ABCDEF", "NAME",
         "w.vni:2: a word of 8 characters or more ends the file\n"},
    };
    for (const C_CASE& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        C_TEXT_SCANNER scanner(text.data(), static_cast<uint32_t>(text.size()));
        scanner.SetSeparators(" \t\r\n");
        // Seven characters and the ending null fit, hence the refusal of the 16-character word
        // with "8 characters or more".
        char word[8];
        C_WARNING_LIST list;
        const C_WARNING_SCOPE scope(&list);
        ASSERT_TRUE(ReadWordOrWarn(scanner, word, sizeof word, "w.vni"));
        // The first read took NAME; this one finds no further word. With a null last argument the
        // end of the file is an ordinary end and stays silent, while a word given there makes it a
        // fault.
        EXPECT_FALSE(ReadWordOrWarn(scanner, word, sizeof word, "w.vni", c.after));
        EXPECT_EQ(list.Text(), c.expected);
    }
}

}  // namespace
