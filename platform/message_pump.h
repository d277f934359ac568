#pragma once
// Dispatching the window messages that are waiting, for long loads that must keep the window
// responsive between their steps. The window layer installs the real pump; until then (and in
// tests and tools without a window) pumping does nothing.

namespace platform {

// Handles every waiting message and returns; it must not wait for new ones.
using F_MESSAGE_PUMP = void (*)();

// Installs PUMP; null restores the default, which does nothing.
void SetMessagePump(F_MESSAGE_PUMP pump);
// The installed pump, or null when none is.
F_MESSAGE_PUMP MessagePump();
// Dispatches the waiting window messages through the installed pump.
void PumpMessages();

}  // namespace platform
