#!/usr/bin/env bash
# Runs every fuzz target of a sanitizer build.
#   fuzz/run.sh [BUILD_DIR] [SECONDS_PER_TARGET]     (defaults: build/sanitize, 30)
#   fuzz/run.sh BUILD_DIR --runs N                    N inputs per target from a fixed seed
# Both forms start from a fixed seed and, where the system allows it, fixed addresses
# (libFuzzer's choices follow the code's addresses), so a slower machine walks a prefix of the
# inputs a faster one tries in the same time, and a CI run repeats what passed here; the --runs
# form repeats a run exactly. Tables hashed by pointer still vary a little.
#   VORN_FUZZ_SEED   another seed, to dig where the fixed one does not go (0: a new one each run)
# A target's dictionary is BUILD_DIR/fuzz/dict/TARGET.dict when the build makes one, else
# fuzz/dict/TARGET.dict.
# Each target starts from a copy of its seed corpus in BUILD_DIR/fuzz-work/, so what a run
# finds does not change the committed corpus; crashes are written there as crash-* files.
# Targets run in parallel, one per core.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build/sanitize}
seed=${VORN_FUZZ_SEED:-1}
[[ "$seed" =~ ^[0-9]+$ ]] || { echo "fuzz/run.sh: VORN_FUZZ_SEED must be a number" >&2; exit 2; }
if [ "${2:-}" = "--runs" ]; then
    [[ "${3:-}" =~ ^[0-9]+$ ]] || { echo "fuzz/run.sh: --runs needs a count" >&2; exit 2; }
    limit=(-runs="$3" -seed="$seed")
else
    limit=(-max_total_time="${2:-30}" -seed="$seed")
fi
if setarch "$(uname -m)" -R true 2>/dev/null; then
    launcher="setarch $(uname -m) -R"
fi
[ -d "$build/fuzz" ] || { echo "fuzz/run.sh: no fuzz targets in $build/fuzz (configure with -DVORN_SANITIZE=ON)" >&2; exit 1; }
work="$build/fuzz-work"
mkdir -p "$work"

run_one() {
    local target=$1 name
    name=$(basename "$target")
    rm -rf "$work/$name"
    mkdir -p "$work/$name/corpus"
    cp -r "$here/corpus/$name/." "$work/$name/corpus/" 2>/dev/null || true
    local args=($fuzz_limit -timeout=10 -rss_limit_mb=2048
                -artifact_prefix="$work/$name/" "$work/$name/corpus")
    # A dictionary made at build time (from a table of the code) comes before a committed one.
    local dict="$build/fuzz/dict/$name.dict"
    [ -f "$dict" ] || dict="$here/dict/$name.dict"
    [ -f "$dict" ] && args=(-dict="$dict" "${args[@]}")
    if ASAN_OPTIONS=detect_leaks=1 $fuzz_launcher "$target" "${args[@]}" >"$work/$name/log" 2>&1; then
        echo "ok    $name ($(grep -o 'Done [0-9]* runs in [0-9]* second' "$work/$name/log" | tail -n 1))"
    else
        echo "FAIL  $name: see $work/$name/log"
        tail -n 30 "$work/$name/log"
        return 1
    fi
}
export -f run_one
export work here build
export fuzz_limit="${limit[*]}" fuzz_launcher="${launcher:-}"

find "$build/fuzz" -maxdepth 1 -type f -executable -print0 | sort -z |
    xargs -0 -r -n 1 -P "$(nproc)" bash -c 'run_one "$0"'
