// VornSetup: the display and volume settings of the game.

#include <QApplication>
#include <cstdio>

#include "setup/display_modes_sdl.h"
#include "setup/setup_dialog.h"
#include "setup/setup_program.h"

// Loads the choices, shows them in the dialog and hands the same object to the save only after
// acceptance. Cancelling returns 0 without saving; a failed save prints its one-line reason and
// returns 1.
int main(int argc, char** argv) {
    if (!setup::StartSetupProgram("VornSetup")) {
        return 1;
    }
    QApplication application(argc, argv);
    // Fetched once, so loading and saving work on the same two paths.
    const setup::S_SETUP_FILES files = setup::S_SETUP_FILES::Default();
    setup::S_SETUP_CHOICES choices =
        setup::LoadSetupChoices(files, setup::C_SDL_DISPLAY_MODES().Modes());
    setup::C_VORN_SETUP_DLG dialog(choices);
    setup::CloseOnceShownWhenAsked(dialog, argc, argv);
    if (dialog.exec() != QDialog::Accepted) {
        return 0;
    }
    std::string error;
    if (!setup::SaveSetupChoices(choices, files, &error)) {
        std::fprintf(stderr, "VornSetup: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
