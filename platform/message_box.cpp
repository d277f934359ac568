/*
 * Sends each message to stderr first and then to the presenter, if one is installed.
 */
#include "platform/message_box.h"

#include <cstdio>

namespace platform {
namespace {

// The one process-wide presenter; the window layer sets it once the window exists.
C_MESSAGE_BOX_PRESENTER* g_presenter = nullptr;

}  // namespace

C_MESSAGE_BOX_PRESENTER* SetMessageBoxPresenter(C_MESSAGE_BOX_PRESENTER* presenter) {
    C_MESSAGE_BOX_PRESENTER* const previous = g_presenter;
    g_presenter = presenter;
    return previous;
}

void ShowMessageBox(std::string_view text, std::string_view caption, E_MESSAGE_BOX_KIND kind) {
    // A string_view need not end in a NUL, so each length is passed as the precision.
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
    // Flushed before Show, which returns only once the box is closed.
    std::fflush(stderr);
    if (g_presenter != nullptr) {
        g_presenter->Show(text, caption, kind);
    }
}

void ShowErrorBox(std::string_view text) {
    ShowMessageBox(text, "Error", E_MESSAGE_BOX_KIND::Information);
}

}  // namespace platform
