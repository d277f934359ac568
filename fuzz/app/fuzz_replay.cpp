// Arbitrary bytes as a replay file: read, and what was read written back and read again, which
// must give the same events.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<C_REPLAY_EVENT> events;
    std::string error;
    ParseReplay(text, "fuzz.replay", &events, &error);
    std::string written;
    std::vector<C_INPUT_EVENT> messages;
    for (const C_REPLAY_EVENT& event : events) {
        written += FormatReplayEvent(event);
        written += '\n';
        ExpandReplayEvent(event, &messages);
    }
    std::vector<C_REPLAY_EVENT> again;
    if (!ParseReplay(written, "again.replay", &again, &error) || again != events) {
        std::abort();
    }
    return 0;
}
