// The profile (INI) parser over arbitrary bytes: parsing keeps every byte, and a key set in
// memory reads back after writing and parsing again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/profile_file.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// What reading gives back for a written VALUE: blanks trimmed, one pair of quotes removed.
std::string_view AsRead(std::string_view value) {
    while (!value.empty() && IsBlank(value.front())) {
        value.remove_prefix(1);
    }
    while (!value.empty() && IsBlank(value.back())) {
        value.remove_suffix(1);
    }
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

// Takes a piece of up to LIMIT bytes, its length from the next byte.
std::string_view Take(std::string_view& bytes, size_t limit) {
    if (bytes.empty()) {
        return {};
    }
    const size_t length =
        std::min<size_t>(static_cast<uint8_t>(bytes[0]) % (limit + 1), bytes.size() - 1);
    const std::string_view piece = bytes.substr(1, length);
    bytes.remove_prefix(1 + length);
    return piece;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    platform::C_PROFILE_FILE profile;
    profile.Parse(bytes);
    if (profile.Serialize() != bytes) {
        std::abort();
    }
    (void)profile.Find("Music", "VOLUME");

    // The last bytes name a section, a key and a value to set.
    std::string_view tail = bytes.substr(size - std::min<size_t>(size, 48));
    const std::string section(Take(tail, 12));
    const std::string key(Take(tail, 12));
    const std::string value(Take(tail, 20));
    if (!profile.Set(section, key, value)) {
        return 0;
    }
    const std::string written = profile.Serialize();
    platform::C_PROFILE_FILE reread;
    reread.Parse(written);
    const auto found = reread.Find(section, key);
    if (!found || *found != AsRead(value) || reread.Serialize() != written) {
        std::abort();
    }
    return 0;
}
