#include "tools/demogen/demo_output.h"

bool GenerateBaseData(C_DEMO_OUTPUT&) {
    return true;
}
