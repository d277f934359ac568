#include "tools/demogen/demo_output.h"

bool GenerateLevels(C_DEMO_OUTPUT&) {
    return true;
}
