#!/usr/bin/env bash
# Builds everything and starts the game from its run-time folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
cd build/dist/Program
if [ -x ./VornGame ]; then
    exec ./VornGame "$@"
fi
# The game itself is not built yet: show the demo game through the content tool instead.
echo "VornGame is not part of this build yet; here is the demo game as the engine sees it."
echo
echo "Games list:"
./vorntool games Games.ini
echo
echo "Level 1:"
./vorntool level ../Data/Levels/Level01 | cut -c1-400
echo
picture="$(pwd)/Level01.png"
if SDL_VIDEODRIVER=offscreen ./vorntool render ../Data/Levels/Level01 "$picture" \
    --overlay zones,roads; then
    echo "Level 1 as the game draws it, with its zones and roads: $picture"
fi
echo "More: build/dist/Program/vorntool --help"
