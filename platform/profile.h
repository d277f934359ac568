#pragma once
// Profile (INI) files with the semantics of the Windows profile API: sections and keys compare
// without regard to case, missing values give the caller's default, texts are cut to the
// caller's buffer size, integers parse as the profile API parses them.

#include <string>
#include <string_view>

namespace platform {

// The value of KEY in SECTION of FILE (a game path), or DEFAULT when the file, the section or
// the key is missing. At most MAX_CHARS - 1 characters are returned, as a buffer of MAX_CHARS
// bytes would hold them.
std::string ReadProfileString(std::string_view file, std::string_view section, std::string_view key,
                              std::string_view defaultValue, size_t maxChars);

// The value of KEY as an integer: leading blanks, an optional sign, then decimal digits (or
// hexadecimal after "0x"); parsing stops at the first other character and no digits give 0. A
// missing or empty value gives DEFAULT.
int ReadProfileInt(std::string_view file, std::string_view section, std::string_view key,
                   int defaultValue);

// Sets KEY in SECTION, creating the file, the section and the key as needed, and rewrites the
// file atomically. False when the file could not be written; the old file is then intact.
bool WriteProfileString(std::string_view file, std::string_view section, std::string_view key,
                        std::string_view value);

}  // namespace platform
