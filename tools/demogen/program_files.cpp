#include "tools/demogen/demo_output.h"

bool GenerateProgramFiles(C_DEMO_OUTPUT&) {
    return true;
}
