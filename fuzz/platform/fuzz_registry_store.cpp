// The registry store parser over arbitrary bytes: what it keeps writes back to a file that
// parses to the same store, and values set in memory read back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    platform::C_REGISTRY_STORE store;
    store.Parse(bytes);
    const std::string written = store.Serialize();
    platform::C_REGISTRY_STORE reread;
    reread.Parse(written);
    if (reread.Serialize() != written) {
        std::abort();
    }

    // Names and data of any bytes survive a round trip through the file.
    const std::string_view name = bytes.substr(0, std::min<size_t>(size, 9));
    const std::string_view text = bytes.substr(std::min<size_t>(size, 9));
    const char* const keyPath = "SOFTWARE\\Talmeck\\Vorn4";
    if (!reread.Set(keyPath, name, platform::E_REGISTRY_TYPE::Binary, text)) {
        std::abort();
    }
    platform::C_REGISTRY_STORE again;
    again.Parse(reread.Serialize());
    const platform::S_REGISTRY_VALUE* value = again.Find(keyPath, name);
    if (value == nullptr || value->type != platform::E_REGISTRY_TYPE::Binary ||
        value->data != text || !again.HasKey("software\\TALMECK")) {
        std::abort();
    }
    if (!again.Erase(keyPath, name) || again.Find(keyPath, name) != nullptr) {
        std::abort();
    }
    return 0;
}
