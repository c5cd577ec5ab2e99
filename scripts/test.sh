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
# of the time two do. More than 32 at once gain nothing but memory; in the sanitizer build, whose
# games start several times slower, more than 16 at once on a loaded machine let a started game
# miss its minute to quit.
ui_jobs() {
    local cap="$1"
    echo $((jobs * 8 < cap ? jobs * 8 : cap))
}

run_tests() {
    ctest --preset "$1" -LE ui -j "$jobs"
    ctest --preset "$1" -L ui -j "$(ui_jobs "$2")"
}

cmake --preset release
cmake --build --preset release -j "$jobs"
scripts/lint.sh build/release "$jobs"
QT_QPA_PLATFORM=offscreen run_tests release 32
cmake --preset asan
cmake --build --preset asan -j "$jobs"
run_tests asan 16
