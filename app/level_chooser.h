#pragma once
// The debug level chooser that Setup.ini's [Config] Choice asks for: "Choix du level", a list of
// the seventeen levels and "Go !". Its description is laid out by the dialog builder and shown
// by the platform's dialog presenter.

#include "gui/dialog_template.h"

// The chooser's description: the list (control 100) 3 cells wide and 8 high, and the "Go !"
// button (control 1) 8 rows down and 2 columns on.
C_DIALOG_DESCRIPTION LevelChooserDescription();

// Shows the chooser when Setup.ini (in the working directory) asks for it and stores the chosen
// position + 1 as the new-game first level. False when the player closed it without choosing,
// or it could not be shown (the error box says why): the program then ends.
bool RunLevelChooserWhenAsked();
