// Reading a large scenario script, and choosing and launching one action among many.

#include <benchmark/benchmark.h>

#include <string>

#include "tests/scenario/scenario_test_world.h"

namespace {

// One action block of about 300 bytes, numbered I.
std::string ActionBlock(int i) {
    const std::string n = std::to_string(i);
    // V and W must be declared ahead of the blocks, as both benchmarks do with their VAR lines.
    // The number goes into the action's name and the script comment alone, so the blocks otherwise
    // read the same.
    return "ACTION\n{\n  SetAction(ACT" + n +
           ", ACTOR_ZIMPET|ACTOR_RAVOSH)  // the action of zone " + n +
           "\n  SetActorAnimation(D_DOOR, ANM_TALK01, D_KEY)\n  SetText(T_HELLO, 200)\n"
           "  SetObjectAnimation(KEYOBJ, OPEN, 0)\n  AddCondition(V, 1)\n"
           "  AddInstruction(V, W, ADD)\n  SetSound(\"CREAK\")\n  SetPassageToOpen(\"P_DOOR\")\n"
           "  LaunchActionEnd(NEXT, ACTOR_NONE)\n}\n";
}

void BM_ReadOneMegabyteScript(benchmark::State& state) {
    std::string script = "VAR V 1\nVAR W 2\n";
    // The size is tested before each append, so the script ends at 1 MiB or less than one block
    // above it.
    for (int i = 0; script.size() < 1024 * 1024; ++i) {
        script += ActionBlock(i);
    }
    for (auto _ : state) {
        // Fresh objects let each pass read into an empty action list; level and inventory come
        // first so that they outlive the actions built from them.
        C_TEST_LEVEL level;
        C_INVENTORY inventory;
        C_VORN_LEVELACTIONS actions(level, inventory);
        actions.LoadFromMemory(script.data(), static_cast<uint32_t>(script.size()));
        benchmark::DoNotOptimize(actions.Actions().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * script.size()));
}
BENCHMARK(BM_ReadOneMegabyteScript)->Unit(benchmark::kMillisecond);

// 500 actions; the one asked for is the last, so the search walks them all.
void BM_ChooseAndLaunchAmong500(benchmark::State& state) {
    std::string script = "VAR V 1\nVAR W 2\n";
    for (int i = 0; i < 500; ++i) {
        script += ActionBlock(i);
    }
    C_TEST_LEVEL level;
    C_INVENTORY inventory;
    C_VORN_LEVELACTIONS actions(level, inventory);
    actions.LoadFromMemory(script.data(), static_cast<uint32_t>(script.size()));
    C_TEST_WORLD world(level);
    // A fixed seed starts each run from the same random sequence.
    C_RANDOM15 random(1);
    C_SCENARIO_RUNTIME runtime(actions, world, inventory, random);
    for (auto _ : state) {
        // ACT499 is the last name the loop above makes, so a change to the count of 500 has to
        // change it too.
        runtime.PerformNamedAction(1, "ACT499", false, -1, {});
        // Emptying the stack of character 1 and the log keeps entries from piling up over the
        // passes, which would make later ones differ from the first.
        world.characters[1].stack.clear();
        world.log.clear();
    }
}
BENCHMARK(BM_ChooseAndLaunchAmong500)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
