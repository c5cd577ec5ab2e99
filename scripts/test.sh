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
cmake --preset release
cmake --build --preset release -j "$jobs"
scripts/lint.sh build/release "$jobs"
QT_QPA_PLATFORM=offscreen ctest --preset release -j "$jobs"
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"
