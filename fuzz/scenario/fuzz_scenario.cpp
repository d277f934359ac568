// Arbitrary bytes as a level's "rscenar.vra" over a small scripted level: read, then the level
// entered, a few of its actions launched for everybody and some frames run.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/scenario/scenario_test_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    C_TEST_LEVEL level;
    C_INVENTORY inventory;
    C_VORN_LEVELACTIONS actions(level, inventory);
    actions.LoadFromMemory(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));
    C_TEST_WORLD world(level);
    // Seeded from the input's length, so the same bytes give the same run again.
    C_RANDOM15 random(static_cast<uint32_t>(size));
    C_SCENARIO_RUNTIME runtime(actions, world, inventory, random);
    uint32_t now = 0;
    runtime.SetTime(now, 0);
    runtime.EnterLevel();
    size_t launched = 0;
    for (const auto& action : actions.Actions()) {
        // The count is compared before it is raised: eight actions are launched and the ninth ends
        // the loop.
        if (launched++ == 8) {
            break;
        }
        runtime.LaunchNamedActions(action->name, kActorAll, action->zone, 0);
        runtime.PerformNamedAction(1, action->name, true, -1, {});
    }
    // Time moves first in each frame, and the last of the 20 frames runs at 20 * 500 = 10000.
    for (int frame = 0; frame < 20; ++frame) {
        now += 500;
        runtime.SetTime(now, 500);
        runtime.ComputeOccupancy();
        for (int32_t c = 0; c < 3; ++c) {
            auto& stack = world.characters[c].stack;
            // Drops whatever lies above the topmost action, leaving the stack empty if it holds
            // none.
            while (!stack.empty() && stack.back().kind != "action") {
                stack.pop_back();
            }
            if (!stack.empty()) {
                if (runtime.IsBusy(c)) {
                    // The animation is marked finished by hand before the update, so a command
                    // waiting for it can go on. An action started in the other branch is driven in
                    // a later frame at the earliest.
                    world.characters[c].animationFinished = true;
                    runtime.UpdateActionCommand(c);
                    runtime.DriveCharacterAction(c);
                } else {
                    runtime.StartActionCommand(c, *stack.back().action);
                }
            }
        }
        runtime.UpdateRunningActions();
        runtime.UpdatePeriodics();
        // Emptied every frame so that the log does not grow over the run.
        world.log.clear();
    }
    return 0;
}
