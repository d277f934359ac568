// The games list over arbitrary Games.ini bytes: the profile reader, the list scan and the
// process-wide values it sets.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "game/games.h"
#include "game/process_values.h"
#include "platform/path_resolver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The games list reads a file by name, so the input goes to a private file first.
    static const std::string path = "/tmp/vorn_fuzz_games_" + std::to_string(getpid()) + ".ini";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    platform::ForgetResolvedFolders();

    g_process = C_PROCESS_VALUES{};
    C_VORN_GAMES games;
    const bool listed = games.InitFromFile(path);
    if (listed != !games.Numbers().empty()) {
        __builtin_trap();
    }
    for (const int number : games.Numbers()) {
        const C_VORN_GAME* game = games.Find(number);
        if (game == nullptr || game->first == 0) {
            __builtin_trap();
        }
    }
    if (listed && g_process.currentGame != games.Find(games.Numbers().front())) {
        __builtin_trap();
    }
    return 0;
}
