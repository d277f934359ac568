// Dialog templates of arbitrary bytes: the reader never reads past them, and what it reads makes
// a screen that lays out, takes clicks and keys and draws within its bounds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/dialog_screen.h"
#include "platform/dialog_template_reader.h"

namespace {

// Ends the dialog on OK and Cancel, as the shared dialog procedure does.
class C_ENDING_PROCEDURE : public platform::C_DIALOG_PROCEDURE {
public:
    void OnInit(platform::C_DIALOG_SCREEN& dialog) override {
        for (const platform::S_TEMPLATE_CONTROL& control : m_controls) {
            dialog.AddListItem(control.id, control.text);
            dialog.SetListSelection(control.id, 0);
        }
    }
    void OnCommand(platform::C_DIALOG_SCREEN& dialog, int id) override {
        if (id == 1 || id == 2) {
            dialog.End(id == 1 ? 1 : 0);
        }
    }
    void OnClose(platform::C_DIALOG_SCREEN& dialog) override { dialog.End(0); }
    std::vector<platform::S_TEMPLATE_CONTROL> m_controls;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::S_DIALOG_TEMPLATE dialog;
    if (!platform::ReadDialogTemplate(data, size, &dialog)) {
        return 0;
    }
    // Keep the pictures small: the fuzzer looks for faults, not for large dialogs.
    dialog.width = dialog.width % 400;
    dialog.height = dialog.height % 400;
    C_ENDING_PROCEDURE procedure;
    procedure.m_controls = dialog.controls;
    platform::C_DIALOG_SCREEN screen(dialog, procedure);
    screen.Start();
    for (const platform::S_TEMPLATE_CONTROL& control : dialog.controls) {
        int x = 0;
        int y = 0;
        screen.CentreOf(control.id, &x, &y);
        screen.Click(x, y);
        screen.Wheel(x, y, -3);
    }
    screen.Key(platform::E_DIALOG_KEY::Tab);
    screen.Type("ab\xC3");
    screen.Key(platform::E_DIALOG_KEY::Backspace);
    screen.Key(platform::E_DIALOG_KEY::End);
    std::vector<uint32_t> pixels;
    screen.Draw(pixels);
    screen.Key(platform::E_DIALOG_KEY::Return);
    screen.Close();
    return 0;
}
