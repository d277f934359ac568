#!/usr/bin/env bash
# Soaks the game with the random player: each SEED (default 1 2 3 4) plays the whole demo
# headless for SOAK_UNTIL ms of game time (default 7200000, two hours), SOAK_JOBS at a time
# (default: the number of cores). Each run records what it did; a seed that fails keeps its
# output and its replay under the soak folder (SOAK_DIR, default build/soak/DATE-TIME), so that
# the failure can be played again:
#     VORN_REGISTRY=$(mktemp -u) build/dist/Program/vorntool play --headless \
#         --replay DIR/seed-N/monkey.replay --until MS      (a fresh store, as the run had)
# Exit status 0 when every seed passed, 1 when one failed, 2 on a usage error.
set -uo pipefail

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
vorntool="${VORNTOOL:-$top/build/dist/Program/vorntool}"
until_ms="${SOAK_UNTIL:-7200000}"
jobs="${SOAK_JOBS:-$(nproc)}"
dir="${SOAK_DIR:-$top/build/soak/$(date -u +%Y%m%d-%H%M%S)}"
seeds=("$@")
[ ${#seeds[@]} -eq 0 ] && seeds=(1 2 3 4)

for value in "$until_ms" "$jobs" "${seeds[@]}"; do
    if ! [[ "$value" =~ ^[0-9]+$ ]]; then
        echo "soak.sh: '$value' is not a number (seeds, SOAK_UNTIL and SOAK_JOBS are)" >&2
        exit 2
    fi
done
if [ ! -x "$vorntool" ]; then
    echo "soak.sh: $vorntool does not exist: build first (cmake --build build)" >&2
    exit 2
fi
mkdir -p "$dir" || exit 2

# One seed, in its own folder; the folder stays only when the run failed.
soak_one() {
    local seed="$1" out="$dir/seed-$1" start status
    mkdir -p "$out"
    start=$(date +%s)
    # Each run keeps its profiles in a store of its own (vorntool play makes one when
    # VORN_REGISTRY names none), so that parallel runs neither share nor race.
    env -u VORN_REGISTRY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
        "$vorntool" play --headless --monkey "$seed" --until "$until_ms" \
        --record "$out/monkey.replay" >"$out/stdout.txt" 2>"$out/stderr.txt"
    status=$?
    local took=$(($(date +%s) - start))
    local summary
    summary="$(grep -o 'levels visited:.*' "$out/stderr.txt" | tail -n 1)"
    if [ "$status" -eq 0 ]; then
        echo "seed $seed: passed in ${took} s real; ${summary:-no summary}"
        rm -rf "$out"
    else
        echo "seed $seed: FAILED with status $status after ${took} s real; kept in $out"
        echo "    $(grep -v 'levels visited:' "$out/stderr.txt" | tail -n 1)"
    fi
    return "$status"
}

echo "soak: ${#seeds[@]} seeds, ${until_ms} ms of game time each, ${jobs} at a time, in $dir"
failed=0
running=0
for seed in "${seeds[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
    soak_one "$seed" &
    running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
done
rmdir "$dir" 2>/dev/null
[ "$failed" -eq 0 ] && echo "soak: every seed passed" || echo "soak: a seed failed (see above)"
exit "$failed"
