#pragma once
// The theme folders of the demo game (Data/Base/Themes/...).

#include "tools/demogen/demo_output.h"

// Writes every theme folder; false when a file cannot be written.
bool GenerateThemes(C_DEMO_OUTPUT& out);
