// The setup programs' readers over arbitrary bytes. Their registry store must keep exactly what
// the game's keeps (both write the same file back), and Options.ini as the setup tool reads it
// writes back a file that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/registry.h"
#include "setup/ini_file.h"
#include "setup/registry_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    setup::C_REGISTRY_STORE_FILE store;
    store.Parse(bytes);
    platform::C_REGISTRY_STORE game;
    game.Parse(bytes);
    if (store.Serialize() != game.Serialize()) {
        std::abort();
    }

    setup::C_INI_FILE ini;
    if (ini.Parse(bytes)) {
        const std::string written = ini.Serialize();
        setup::C_INI_FILE again;
        if (!again.Parse(written) || again.Serialize() != written) {
            std::abort();
        }
    }
    return 0;
}
