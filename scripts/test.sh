#!/usr/bin/env bash
# Sets up the machine, builds everything in release mode and runs every test; then builds the game
# and its tests again with clang's address and undefined-behaviour sanitizers and runs them once
# more, so memory errors, leaks and undefined behaviour (an integer that overflows, a real that
# does not fit its integer) fail the run too.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
scripts/setup.sh
jobs="$(nproc 2>/dev/null || echo 2)"
# The model tests compute: one per core. The window tests mostly wait (on timers, on a game they
# started, on the compositor), so several share a core: on two cores sixteen at once take a quarter
# of the time two do, and more than 32 at once gain nothing but memory.
ui_jobs=$((jobs * 8 < 32 ? jobs * 8 : 32))

run_tests() {
    ctest --preset "$1" -LE ui -j "$jobs"
    ctest --preset "$1" -L ui -j "$ui_jobs"
}

cmake --preset release
cmake --build --preset release -j "$jobs"
QT_QPA_PLATFORM=offscreen run_tests release
cmake --preset asan
cmake --build --preset asan -j "$jobs"
run_tests asan
