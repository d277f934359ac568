/*
 * Checks for a display, moves to the program's folder and can close a dialog by itself once it is
 * up. StartSetupProgram asks HaveDisplay first and leaves the working directory alone when there
 * is none. It has to run before anything opens a file by a relative name, as OfferedLanguages does
 * with Lang.txt.
 */
#include "setup/setup_program.h"

#include <unistd.h>

#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace setup {
namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

class C_CLOSE_WHEN_SHOWN : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* dialog = static_cast<QDialog*>(watched);
            // Waits for the event loop, so the dialog is not rejected in the middle of its own
            // show event. With the dialog as context, the call is dropped if the dialog is
            // destroyed first.
            QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
        }
        return false;
    }
};

}  // namespace

bool HaveDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string name = platform != nullptr ? platform : "";
    // Only the start is compared, so "wayland-egl" needs WAYLAND_DISPLAY too, while "offscreen"
    // needs neither variable.
    if (name.rfind("xcb", 0) == 0) {
        return Set("DISPLAY");
    }
    if (name.rfind("wayland", 0) == 0) {
        return Set("WAYLAND_DISPLAY");
    }
    return !name.empty() || Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

bool StartSetupProgram(std::string_view name) {
    if (!HaveDisplay()) {
        std::fprintf(stderr, "%.*s: no display to show its window on\n",
                     static_cast<int>(name.size()), name.data());
        return false;
    }
    char path[4096];
    // readlink adds no NUL, so one byte is kept back for it.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0) {
        path[length] = '\0';
        if (char* slash = std::strrchr(path, '/')) {
            *slash = '\0';
            if (::chdir(path) != 0) {
                std::fprintf(stderr, "%.*s: its program folder cannot be entered\n",
                             static_cast<int>(name.size()), name.data());
            }
        }
    }
    return true;
}

void CloseOnceShownWhenAsked(QDialog& dialog, int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--exit-when-shown") == 0) {
            dialog.installEventFilter(new C_CLOSE_WHEN_SHOWN(&dialog));
        }
    }
}

}  // namespace setup
