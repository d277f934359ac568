#pragma once
// A small streaming JSON writer for vorntool's output and the game's state dumps: commas and
// nesting are tracked, strings are escaped, and 8-bit game text is written as the Unicode code
// points of the same numbers.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class C_JSON_WRITER {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The key of the next value inside an object.
    void Key(std::string_view key);
    // A string of 8-bit text: bytes 0x80..0xFF become the code points U+0080..U+00FF.
    void String(std::string_view text);
    void Int(int64_t value);
    // Written with the shortest form that reads back as the same float.
    void Float(double value);
    void Bool(bool value);
    void Null();

    const std::string& Text() const { return m_text; }

private:
    void BeforeValue();

    std::string m_text;
    // One entry per open container: whether a value has already been written in it.
    std::vector<bool> m_hasValue;
    bool m_afterKey = false;
};
