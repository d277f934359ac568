/*
 * Offers a choice of starting level in a modal dialog when the profile setting is not 0, and
 * otherwise lets the program go on at once. The dialog is built from a description, filled when it
 * initialises, and its list position becomes the level number.
 */
#include "app/level_chooser.h"

#include "game/process_values.h"
#include "gui/dialog.h"
#include "platform/profile.h"

namespace {

constexpr int kLevelList = 100;
// UTF-8, as the dialog's list takes its lines.
constexpr const char* kLevelTitles[] = {
    "01 - Le bureau",        "02 - La cour",    "03 - Les quais", "04 - La halle",
    "05 - Le march\xC3\xA9", "06 - La tour",    "07 - Les toits", "08 - L'atelier",
    "09 - La crypte",        "10 - Le jardin",  "11 - La serre",  "12 - Le port",
    "13 - Le phare",         "14 - La falaise", "15 - Le pont",   "16 - La citadelle",
    "17 - Le retour",
};

}  // namespace

C_DIALOG_DESCRIPTION LevelChooserDescription() {
    C_DIALOG_DESCRIPTION description;
    description.SetTitle("Choix du level");
    description.Add("listbox", kLevelList, "", {.width = 3, .height = 8});
    description.NextRow(8);
    description.SkipColumns(2);
    description.Add("button", kDialogIdOk, "Go !", {});
    return description;
}

bool RunLevelChooserWhenAsked() {
    if (platform::ReadProfileInt("Setup.ini", "Config", "Choice", 0) == 0) {
        return true;
    }
    C_DIALOG dialog(LevelChooserDescription());
    int position = 0;
    dialog.Bind(kLevelList, &position);
    dialog.onInit = [](platform::C_DIALOG_SCREEN& screen) {
        // The titles must stay in level order, because only the position is stored, not the text.
        for (const char* title : kLevelTitles) {
            screen.AddListItem(kLevelList, title);
        }
        screen.SetListSelection(kLevelList, 0);
    };
    // Positions count from 0 and levels from 1: choosing the fifth line gives position 4 and
    // stores 5.
    if (dialog.RunModal() != 1 || position < 0) {
        return false;
    }
    g_process.newGameFirstLevel = position + 1;
    return true;
}
