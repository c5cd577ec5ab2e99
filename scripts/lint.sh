#!/usr/bin/env bash
# The house's checks of the code itself: every C++ file of src/, tests/ and bench/ formatted as
# .clang-format says, and, with FERROVANE_TIDY=1, clang-tidy clean under .clang-tidy. The tree
# does not pass clang-tidy yet (about sixty findings remain, listed by a run), so the test command
# runs the format check alone until they are mended. Needs the compile commands of a
# configured build (the release one by default: `cmake --preset release`, and a build, so the
# generated headers exist). Usage: scripts/lint.sh [build folder] [jobs]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build="${1:-build/release}"
jobs="${2:-$(nproc 2>/dev/null || echo 2)}"

mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
                                     'bench/*.cpp' 'bench/*.h')
echo "format check: ${#files[@]} files"
clang-format --dry-run -Werror "${files[@]}"

if [ "${FERROVANE_TIDY:-0}" != 1 ]; then
    echo "format clean (clang-tidy on demand: FERROVANE_TIDY=1 scripts/lint.sh)"
    exit 0
fi
echo "clang-tidy: the files of $build/compile_commands.json under src, tests and bench"
run-clang-tidy -quiet -p "$build" -j "$jobs" "^$root/(src|tests|bench)/" > "$build/clang-tidy.log" 2>&1 ||
  {
    grep -E 'warning:|error:' "$build/clang-tidy.log" | sort -u || true
    echo "clang-tidy found the above (the whole output: $build/clang-tidy.log)"
    exit 1
  }
echo "lint clean"
