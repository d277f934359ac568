#pragma once
// The table form of the tests that run a reader over a broken copy of a file made in the test
// (cut short, emptied, header zeroed, counts raised): each case gives what must still come
// through and every warning the reader must give, in order.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "io/warnings.h"

namespace broken_file {

struct C_CASE {
    const char* name;
    std::function<std::string()> read;  // what comes through
    std::string through;
    std::string warnings;  // every line, in order
};

// Reads the case with a sink, then without one: the reader must read the same either way.
inline void ExpectCase(const C_CASE& c) {
    C_WARNING_LIST warnings;
    std::string through;
    {
        const C_WARNING_SCOPE scope(&warnings);
        through = c.read();
    }
    EXPECT_EQ(through, c.through);
    EXPECT_EQ(warnings.Text(), c.warnings);
    EXPECT_EQ(c.read(), c.through);
}

// The test name of a case in a parameterised table.
inline std::string CaseName(const testing::TestParamInfo<C_CASE>& info) {
    return info.param.name;
}

inline std::string Cut(const std::string& bytes, size_t keep) {
    return bytes.substr(0, keep);
}

inline std::string ZeroedFrom(std::string bytes, size_t from, size_t count) {
    for (size_t i = from; i < from + count && i < bytes.size(); ++i) {
        bytes[i] = '\0';
    }
    return bytes;
}

}  // namespace broken_file
