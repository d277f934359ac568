#include "tools/demogen/demo_output.h"

bool GenerateCharacters(C_DEMO_OUTPUT&) {
    return true;
}
