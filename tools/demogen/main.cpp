// demogen: writes the whole demo game, generated from code, into a run-time folder.
//   demogen DIST_FOLDER

#include <cstdio>

#include "tools/demogen/demo_output.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: demogen DIST_FOLDER\n", stderr);
        return 2;
    }
    C_DEMO_OUTPUT out(argv[1]);
    const struct {
        const char* what;
        bool (*generate)(C_DEMO_OUTPUT&);
    } kParts[] = {
        {"program files", GenerateProgramFiles},
        {"base data", GenerateBaseData},
        {"characters", GenerateCharacters},
        {"levels", GenerateLevels},
    };
    for (const auto& part : kParts) {
        if (!part.generate(out)) {
            std::fprintf(stderr, "demogen: the %s could not be made\n", part.what);
            return 1;
        }
    }
    return 0;
}
