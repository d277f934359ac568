#!/usr/bin/env bash
# Builds everything and runs every test: the g++ build with its unit tests, then the clang
# build with AddressSanitizer and UndefinedBehaviorSanitizer running the same tests, the fuzz
# corpora and a short run of every fuzz target.
#   VORN_FUZZ_SECONDS   seconds per fuzz target (default 30; 0 skips the fuzz runs)
#   VORN_FUZZ_RUNS      instead, this many inputs per target from a fixed seed, which repeats
#                       a run on another machine as closely as coverage feedback allows
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

jobs=$(nproc)

echo "== build (g++)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_WERROR=ON
cmake --build build -j "$jobs"
echo "== tests (g++)"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== build (clang, sanitizers)"
CC=clang CXX=clang++ cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DVORN_WERROR=ON -DVORN_SANITIZE=ON
cmake --build build/sanitize -j "$jobs"
echo "== tests (sanitizers)"
# intercept_tls_get_addr=0: see vorn_add_test in cmake/VornTargets.cmake.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

if [ -n "${VORN_FUZZ_RUNS:-}" ]; then
    echo "== fuzzing, ${VORN_FUZZ_RUNS} inputs per target"
    bash fuzz/run.sh build/sanitize --runs "$VORN_FUZZ_RUNS"
elif [ "${VORN_FUZZ_SECONDS:-30}" != "0" ]; then
    echo "== fuzzing, ${VORN_FUZZ_SECONDS:-30}s per target"
    bash fuzz/run.sh build/sanitize "${VORN_FUZZ_SECONDS:-30}"
fi
echo "== all tests passed"
