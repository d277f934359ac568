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
# The game itself is not built yet: show what the content tool can do on the built data.
echo "VornGame is not part of this build yet; the content tool is:"
./vorntool --help
echo
echo "Games list of the run-time folder:"
./vorntool games Games.ini
