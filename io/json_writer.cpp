/*
 * Builds JSON text by appending to one string as the calls come in. Each value first passes
 * through BeforeValue, which decides on a comma from a stack with one flag per open container and
 * from whether a key was just written. The caller must pair each Begin with its End and put a Key
 * before each value in an object; neither is checked.
 */
#include "io/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

void C_JSON_WRITER::BeforeValue() {
    // The comma, if needed, went in before the key, so the value after the colon takes none.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_hasValue.empty()) {
        if (m_hasValue.back()) {
            m_text += ',';
        }
        m_hasValue.back() = true;
    }
}

void C_JSON_WRITER::BeginObject() {
    BeforeValue();
    m_text += '{';
    // Pushed after BeforeValue, so that the comma is decided by the enclosing container and not by
    // this new, empty one.
    m_hasValue.push_back(false);
}

void C_JSON_WRITER::EndObject() {
    m_hasValue.pop_back();
    m_text += '}';
}

void C_JSON_WRITER::BeginArray() {
    BeforeValue();
    m_text += '[';
    m_hasValue.push_back(false);
}

void C_JSON_WRITER::EndArray() {
    m_hasValue.pop_back();
    m_text += ']';
}

void C_JSON_WRITER::Key(std::string_view key) {
    String(key);
    m_text += ':';
    // Set after String, whose own BeforeValue would otherwise use up the flag.
    m_afterKey = true;
}

void C_JSON_WRITER::String(std::string_view text) {
    BeforeValue();
    m_text += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (byte) {
            case '"':
                m_text += "\\\"";
                break;
            case '\\':
                m_text += "\\\\";
                break;
            case '\n':
                m_text += "\\n";
                break;
            case '\r':
                m_text += "\\r";
                break;
            case '\t':
                m_text += "\\t";
                break;
            default:
                if (byte < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", byte);
                    m_text += escape;
                } else if (byte < 0x80) {
                    m_text += c;
                } else {
                    // U+0080..U+00FF in UTF-8.
                    m_text += static_cast<char>(0xC0 | (byte >> 6));
                    // Byte 0xE9, for example, becomes 0xC3 0xA9.
                    m_text += static_cast<char>(0x80 | (byte & 0x3F));
                }
        }
    }
    m_text += '"';
}

void C_JSON_WRITER::Int(int64_t value) {
    BeforeValue();
    m_text += std::to_string(value);
}

void C_JSON_WRITER::Float(double value) {
    BeforeValue();
    if (!std::isfinite(value)) {
        m_text += "null";  // JSON has no infinities or NaNs
        return;
    }
    char buffer[32];
    // Narrowed to float first, so that 0.1f passed in as a double prints as 0.1 and not with the
    // double's extra digits.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
    m_text.append(buffer, result.ptr);
}

void C_JSON_WRITER::Bool(bool value) {
    BeforeValue();
    m_text += value ? "true" : "false";
}

void C_JSON_WRITER::Null() {
    BeforeValue();
    m_text += "null";
}
