/*
 * Moves values between a dialog's controls and the caller's variables while the platform runs the
 * template. OnInit fills the controls, OnCommand stores a control's state as its commands arrive,
 * and list boxes are read once more on OK. Because values are stored at once, Cancel does not
 * restore them.
 */
#include "gui/dialog.h"

#include <cstdlib>

#include "platform/dialog_window.h"
#include "platform/message_box.h"

using platform::C_DIALOG_SCREEN;
using platform::E_DIALOG_CONTROL;

namespace {

// The auto check box and auto radio button styles.
bool IsAutoMark(uint32_t style) {
    return (style & 0xF) == 3 || (style & 0xF) == 9;
}

}  // namespace

void C_DIALOG::Bind(int id, int* variable) {
    m_bindings.push_back(S_BINDING{id, variable, nullptr, 256});
}

void C_DIALOG::Bind(int id, std::string* variable, size_t size) {
    // At least 1, since Store subtracts one and a size of 0 would wrap to no limit at all.
    m_bindings.push_back(S_BINDING{id, nullptr, variable, size == 0 ? 1 : size});
}

int C_DIALOG::RunModal() {
    m_closed = false;
    m_result = 0;
    std::string error;
    const int result =
        platform::RunDialogTemplate(m_template.data(), m_template.size(), *this, &error);
    if (result < 0) {
        platform::ShowErrorBox(error);
    }
    return result;
}

void C_DIALOG::OnInit(C_DIALOG_SCREEN& dialog) {
    for (const S_BINDING& binding : m_bindings) {
        const E_DIALOG_CONTROL kind = dialog.Kind(binding.id);
        // Tick marks are set only for the automatic styles. A push button's number starts at 0, so
        // that 1 afterwards means it was pressed in this run.
        if (kind == E_DIALOG_CONTROL::Edit) {
            dialog.SetText(binding.id, binding.text != nullptr ? *binding.text
                                                               : std::to_string(*binding.number));
        } else if ((kind == E_DIALOG_CONTROL::CheckBox || kind == E_DIALOG_CONTROL::RadioButton) &&
                   IsAutoMark(dialog.Style(binding.id)) && binding.number != nullptr) {
            dialog.SetChecked(binding.id, *binding.number != 0);
        } else if (kind == E_DIALOG_CONTROL::PushButton && binding.number != nullptr) {
            *binding.number = 0;
        }
    }
    // Runs after the bindings, so the caller can change what they have just shown.
    if (onInit) {
        onInit(dialog);
    }
}

void C_DIALOG::Store(C_DIALOG_SCREEN& dialog, const S_BINDING& binding) {
    switch (dialog.Kind(binding.id)) {
        case E_DIALOG_CONTROL::Edit: {
            // Leaves room for a terminating zero: with size 4, "12345" is stored as "123". A
            // numeric edit without leading digits gives 0.
            const std::string text = dialog.Text(binding.id).substr(0, binding.size - 1);
            if (binding.text != nullptr) {
                *binding.text = text;
            } else {
                *binding.number = std::atoi(text.c_str());
            }
            break;
        }
        case E_DIALOG_CONTROL::ListBox:
            if (binding.number != nullptr) {
                *binding.number = dialog.ListSelection(binding.id);
            }
            break;
        case E_DIALOG_CONTROL::CheckBox:
        case E_DIALOG_CONTROL::RadioButton:
            if (binding.number != nullptr) {
                *binding.number = dialog.Checked(binding.id) ? 1 : 0;
            }
            break;
        default:
            break;
    }
}

void C_DIALOG::OnCommand(C_DIALOG_SCREEN& dialog, int id) {
    if (id == kDialogIdOk || id == kDialogIdCancel) {
        // What a list shows selected is what "OK" takes, even when no command carried it.
        for (const S_BINDING& binding : m_bindings) {
            if (id == kDialogIdOk && dialog.Kind(binding.id) == E_DIALOG_CONTROL::ListBox) {
                Store(dialog, binding);
            }
        }
        // OK and Cancel end here, so the onCommand hook is not called for them.
        m_result = id == kDialogIdOk ? 1 : 0;
        dialog.End(m_result);
        return;
    }
    for (const S_BINDING& binding : m_bindings) {
        if (binding.id != id) {
            continue;
        }
        if (dialog.Kind(id) == E_DIALOG_CONTROL::PushButton && binding.number != nullptr) {
            *binding.number = 1;
            if (m_closesWithOk) {
                // The nested call takes the OK branch above, which stores the lists and ends the
                // dialog. The return then skips the remaining bindings and the onCommand hook.
                OnCommand(dialog, kDialogIdOk);
                return;
            }
        } else {
            Store(dialog, binding);
        }
    }
    if (onCommand) {
        onCommand(dialog, id);
    }
}

void C_DIALOG::OnClose(C_DIALOG_SCREEN& dialog) {
    // Tells closing apart from Cancel, as both give result 0.
    m_closed = true;
    m_result = 0;
    dialog.End(0);
    if (onClose) {
        onClose(dialog);
    }
}
