#!/usr/bin/env bash
# Runs every fuzz target of a sanitizer build for a while.
#   fuzz/run.sh [BUILD_DIR] [SECONDS_PER_TARGET]     (defaults: build/sanitize, 30)
# Each target starts from a copy of its seed corpus in BUILD_DIR/fuzz-work/, so what a run
# finds does not change the committed corpus; crashes are written there as crash-* files.
# Targets run in parallel, one per core.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build/sanitize}
seconds=${2:-30}
[ -d "$build/fuzz" ] || { echo "fuzz/run.sh: no fuzz targets in $build/fuzz (configure with -DVORN_SANITIZE=ON)" >&2; exit 1; }
work="$build/fuzz-work"
mkdir -p "$work"

run_one() {
    local target=$1 name
    name=$(basename "$target")
    rm -rf "$work/$name"
    mkdir -p "$work/$name/corpus"
    cp -r "$here/corpus/$name/." "$work/$name/corpus/" 2>/dev/null || true
    local args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048
                -artifact_prefix="$work/$name/" "$work/$name/corpus")
    [ -f "$here/dict/$name.dict" ] && args=(-dict="$here/dict/$name.dict" "${args[@]}")
    if ASAN_OPTIONS=detect_leaks=1 "$target" "${args[@]}" >"$work/$name/log" 2>&1; then
        echo "ok    $name ($(grep -c . "$work/$name/log") log lines)"
    else
        echo "FAIL  $name: see $work/$name/log"
        tail -n 30 "$work/$name/log"
        return 1
    fi
}
export -f run_one
export work seconds here

find "$build/fuzz" -maxdepth 1 -type f -executable -print0 |
    xargs -0 -r -n 1 -P "$(nproc)" bash -c 'run_one "$0"'
