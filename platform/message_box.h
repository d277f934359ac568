#pragma once
// Message boxes for start-up problems. The text always goes to stderr as "caption: text";
// the window layer installs a presenter that also shows a real box. Until then (and in tests
// and tools) stderr is all there is.

#include <string_view>

namespace platform {

enum class E_MESSAGE_BOX_KIND { Information, Warning, Error };

// Shows a message box with one OK button and returns when it is closed. Implemented by the
// window layer; it must not call ShowMessageBox itself.
class C_MESSAGE_BOX_PRESENTER {
public:
    virtual ~C_MESSAGE_BOX_PRESENTER() = default;
    virtual void Show(std::string_view text, std::string_view caption, E_MESSAGE_BOX_KIND kind) = 0;
};

// Installs PRESENTER (not owned; it must outlive its installation) or, with nullptr, goes
// back to stderr only. Returns the presenter installed before.
C_MESSAGE_BOX_PRESENTER* SetMessageBoxPresenter(C_MESSAGE_BOX_PRESENTER* presenter);

// Writes "caption: text" to stderr, then shows the box through the installed presenter, if
// any, and returns when the player has closed it.
void ShowMessageBox(std::string_view text, std::string_view caption,
                    E_MESSAGE_BOX_KIND kind = E_MESSAGE_BOX_KIND::Information);

// The error box: TEXT (what the system said of the failure) with caption "Error" and the
// information icon.
void ShowErrorBox(std::string_view text);

}  // namespace platform
