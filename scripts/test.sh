#!/usr/bin/env bash
# Builds the logger and its tests with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer, runs every test headless, then fuzzes the file
# readers for a short while (scripts/fuzz.sh).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/deps.sh" --tests
build="$top/build/test"
# Line tables are all a sanitizer report needs to name the line; the
# whole debug information would cost the build a tenth of its time.
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DZQP_SANITIZE=ON -DZQP_TESTS=ON -DZQP_BENCH=ON >/dev/null
# ZQP_JOBS, else CMAKE_BUILD_PARALLEL_LEVEL, limits the build and the tests
# run at once (the fuzzing build too), for a busy machine.
jobs="${ZQP_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}"
cmake --build "$build" -j "$jobs"
for tool_test in "$top"/tools/test_*.py; do python3 "$tool_test" -q; done
# Every test, with the tests' set-up (scripts/test_env.sh): a sound server
# of their own, the offscreen display and the sanitizers' options.
"$top/scripts/test_env.sh" ctest --test-dir "$build" --output-on-failure -j "$jobs"
# Every reader of outside input under libFuzzer, ten seconds each.
"$top/scripts/fuzz.sh"
