#pragma once
// C_DIALOG: a dialog built from a description and run with the shared dialog procedure, which
// binds controls to the caller's variables: at initialisation each bound control shows its
// variable, and each command of a bound control stores the control's state back. "OK" (id 1)
// ends the dialog with 1, "Cancel" (id 2) and closing with 0.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gui/dialog_template.h"
#include "platform/dialog_screen.h"

class C_DIALOG : public platform::C_DIALOG_PROCEDURE {
public:
    explicit C_DIALOG(const C_DIALOG_DESCRIPTION& description) : m_template(description.Build()) {}

    // VARIABLE must outlive the dialog. A number for list boxes (the selection), check boxes
    // and radio buttons (ticked or not), push buttons (1 once pressed) and edits (as text); a
    // text for edits, of at most SIZE - 1 bytes.
    void Bind(int id, int* variable);
    void Bind(int id, std::string* variable, size_t size = 256);
    // Pressing a bound push button then ends the dialog as "OK" does.
    void SetClosesWithOk(bool closes) { m_closesWithOk = closes; }

    std::function<void(platform::C_DIALOG_SCREEN&)> onInit;
    std::function<void(platform::C_DIALOG_SCREEN&, int id)> onCommand;
    std::function<void(platform::C_DIALOG_SCREEN&)> onClose;

    // Runs the dialog modally and returns its result. When it cannot be shown the error box
    // says why and the result is -1.
    int RunModal();
    int Result() const { return m_result; }
    bool Closed() const { return m_closed; }
    const std::vector<uint8_t>& Template() const { return m_template; }

    void OnInit(platform::C_DIALOG_SCREEN& dialog) override;
    void OnCommand(platform::C_DIALOG_SCREEN& dialog, int id) override;
    void OnClose(platform::C_DIALOG_SCREEN& dialog) override;

private:
    struct S_BINDING {
        int id = 0;
        int* number = nullptr;
        std::string* text = nullptr;
        size_t size = 256;
    };
    void Store(platform::C_DIALOG_SCREEN& dialog, const S_BINDING& binding);

    std::vector<uint8_t> m_template;
    std::vector<S_BINDING> m_bindings;
    bool m_closesWithOk = false;
    bool m_closed = false;
    int m_result = 0;
};
