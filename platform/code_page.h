#pragma once
// The game's texts are single bytes of a Windows code page: Windows-1252, and Windows-1251
// for the Russian edition (the bitmap font strips cover exactly those). Text typed on this
// platform arrives as UTF-8 and is converted here.

#include <string>
#include <string_view>

namespace platform {

// The code page of EDITION: "CP1251" for edition 5, else "CP1252".
const char* GameCodePage(int edition);

// UTF8 in CODE_PAGE; characters the code page lacks, and malformed bytes, are dropped.
std::string Utf8ToCodePage(std::string_view utf8, const char* codePage);

}  // namespace platform
