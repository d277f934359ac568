// VornSetupLang: the choice of the game's language, stored as the registry's "Lang".

#include <QApplication>
#include <cstdio>

#include "setup/lang_dialog.h"
#include "setup/registry_store.h"
#include "setup/setup_program.h"
#include "setup/setup_settings.h"

// Offers the languages together with the code stored so far, and calls SaveLanguage only when the
// dialog is accepted with a non-empty choice. Cancelling therefore returns 0 without a save, while
// a refused start or a failed write returns 1.
int main(int argc, char** argv) {
    if (!setup::StartSetupProgram("VornSetupLang")) {
        return 1;
    }
    QApplication application(argc, argv);
    const std::string store = setup::C_REGISTRY_STORE_FILE::DefaultPath();
    setup::C_VORN_SETUP_LANG_DLG dialog(setup::OfferedLanguages(), setup::StoredLanguage(store));
    setup::CloseOnceShownWhenAsked(dialog, argc, argv);
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen().empty()) {
        return 0;
    }
    if (!setup::SaveLanguage(store, dialog.Chosen())) {
        std::fprintf(stderr, "VornSetupLang: %s cannot be written\n", store.c_str());
        return 1;
    }
    return 0;
}
