// Loading level 1 of the demo game (or the folder in VORN_LEVEL_DIR): the whole Load, with a
// counter of milliseconds per file of the set and the process's peak resident memory.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/render/recording_device.h"
#include "engine/render/render_context.h"
#include "engine/render/view.h"
#include "level/vorn_level.h"

namespace {

std::string LevelFolder() {
    if (const char* dir = std::getenv("VORN_LEVEL_DIR")) {
        return dir;
    }
    return std::string(VORN_DATA_DIR) + "/Levels/Level01/";
}

// The peak resident set of the process in MiB (VmHWM), 0 when it cannot be read.
double PeakMemoryMiB() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) {
        return 0.0;
    }
    char line[256];
    double kib = 0.0;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            kib = std::atof(line + 6);
        }
    }
    std::fclose(status);
    return kib / 1024.0;
}

void BM_LoadLevel(benchmark::State& state) {
    const std::string folder = LevelFolder();
    if (!std::filesystem::is_directory(folder)) {
        state.SkipWithError(("no level folder " + folder).c_str());
        return;
    }
    C_VIEW_SETTINGS settings;
    C_RENDER_CONTEXT context;
    C_VIEW* view = context.CreateView(std::make_unique<C_RECORDING_DEVICE>(), settings);
    view->SetReady(true);
    using C_CLOCK = std::chrono::steady_clock;
    std::map<std::string, double> stepMs;
    for (auto _ : state) {
        C_VORN_LEVEL level(context);
        C_CLOCK::time_point last = C_CLOCK::now();
        level.SetStepObserver([&](const char* file) {
            const C_CLOCK::time_point now = C_CLOCK::now();
            stepMs[file] += std::chrono::duration<double, std::milli>(now - last).count();
            last = now;
        });
        level.Load(view, folder);
        benchmark::DoNotOptimize(level.SceneMesh());
    }
    for (const auto& [file, ms] : stepMs) {
        state.counters[file + " ms"] = ms / static_cast<double>(state.iterations());
    }
    state.counters["peak MiB"] = PeakMemoryMiB();
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
