// VornSetup started as the game starts it, until its dialog has been shown: the program closes
// it at once when asked with --exit-when-shown. Qt's offscreen platform stands in for a display;
// the settings come from an empty store of the benchmark's own.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/process.h"

namespace {

void BM_SetupToFirstDialog(benchmark::State& state) {
    std::string folder = std::filesystem::temp_directory_path() / "vorn_setup_bench_XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("VORN_REGISTRY", (folder + "/registry.ini").c_str(), 1);
    const std::string program = VORN_BINARY_DIR "/dist/Program/VornSetup";
    const std::string args[] = {"--exit-when-shown"};
    for (auto _ : state) {
        int status = -1;
        if (!platform::RunProgramAndWait(program, args, &status) || status != 0) {
            state.SkipWithError("VornSetup did not run");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SetupToFirstDialog)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
