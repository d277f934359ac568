#!/usr/bin/env bash
# Builds everything and starts the game in a window from its run-time folder.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
    echo "play.sh: no display (DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are all unset)" >&2
    exit 1
fi
bash scripts/deps.sh
# The options of scripts/test.sh: the two share one build, and neither rebuilds what the other built.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_WERROR=ON
cmake --build build -j "$(nproc)"
exec build/dist/Program/VornGame "$@"
