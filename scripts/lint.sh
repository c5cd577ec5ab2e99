#!/usr/bin/env bash
# The house's checks of the code itself: every C++ file of src/, tests/ and bench/ formatted as
# .clang-format says, and clang-tidy clean under .clang-tidy over every file of the build. Needs
# the compile commands of a configured build (the release one by default: `cmake --preset
# release`, and a build, so the generated headers exist). FERROVANE_TIDY=0 checks the format
# alone; FERROVANE_TIDY=changed runs clang-tidy only over the source files changed since the
# branch left main (and those not committed yet), for a quick look before a commit; the test
# command and CI run it over the whole tree. Usage: scripts/lint.sh [build folder] [jobs]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build="${1:-build/release}"
jobs="${2:-$(nproc 2>/dev/null || echo 2)}"

# The files on disk, not git's list: a copied tree with no git (a fresh machine's check) is
# checked whole too.
mapfile -t files < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
if [ "${#files[@]}" = 0 ]; then
    echo "format check: no C++ files found under src, tests and bench of $root"
    exit 1
fi
echo "format check: ${#files[@]} files"
clang-format --dry-run -Werror "${files[@]}"

tidy="${FERROVANE_TIDY:-1}"
if [ "$tidy" = 0 ]; then
    echo "format clean (clang-tidy skipped: FERROVANE_TIDY=0)"
    exit 0
fi
pattern="^$root/(src|tests|bench)/"
if [ "$tidy" = changed ]; then
    base="$(git merge-base HEAD main 2>/dev/null || git rev-parse HEAD)"
    mapfile -t changed < <({ git diff --name-only "$base" -- 'src/*.cpp' 'tests/*.cpp' 'bench/*.cpp'
                             git ls-files --others --exclude-standard -- 'src/*.cpp' 'tests/*.cpp' \
                                 'bench/*.cpp'; } | sort -u)
    if [ "${#changed[@]}" = 0 ]; then
        echo "format clean; no source file changed since main"
        exit 0
    fi
    pattern="^$root/($(printf '%s|' "${changed[@]}" | sed 's/[.]/[.]/g; s/|$//'))$"
    echo "clang-tidy: the ${#changed[@]} source files changed since main"
else
    echo "clang-tidy: the files of $build/compile_commands.json under src, tests and bench"
fi
run-clang-tidy -quiet -p "$build" -j "$jobs" "$pattern" > "$build/clang-tidy.log" 2>&1 ||
  {
    grep -E 'warning:|error:' "$build/clang-tidy.log" | sort -u || true
    echo "clang-tidy found the above (the whole output: $build/clang-tidy.log)"
    exit 1
  }
echo "lint clean"
