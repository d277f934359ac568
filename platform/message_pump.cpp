#include "platform/message_pump.h"

namespace platform {

namespace {

// The one pump of the process, installed by the window layer.
F_MESSAGE_PUMP g_pump = nullptr;

}  // namespace

void SetMessagePump(F_MESSAGE_PUMP pump) {
    g_pump = pump;
}

F_MESSAGE_PUMP MessagePump() {
    return g_pump;
}

void PumpMessages() {
    if (g_pump != nullptr) {
        g_pump();
    }
}

}  // namespace platform
