#!/usr/bin/env bash
# make_from_scratch.sh SOURCE WORK: the README's `make run` in a build folder
# of its own with the test libraries out of reach (GoogleTest not found,
# pkg-config seeing every library but libvterm). A configure that failed, and one
# interrupted half-way, are both done again by the next make; make run then
# builds the checker alone, without any test library, and shows its first
# screen.
set -uo pipefail
src=${1:?source folder}
work=${2:?scratch folder}
rm -rf "$work"
mkdir -p "$work/pkgconfig"
build=$work/build
hide="-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON"
# pkg-config's own folders, every file but libvterm's linked into one.
IFS=: read -r -a pc_dirs <<<"$(pkg-config --variable pc_path pkg-config)"
for dir in "${pc_dirs[@]}"; do
  for pc in "$dir"/*.pc; do
    [ -e "$pc" ] && [ "${pc##*/}" != vterm.pc ] && [ ! -e "$work/pkgconfig/${pc##*/}" ] &&
      ln -s "$pc" "$work/pkgconfig/"
  done
done
export PKG_CONFIG_LIBDIR=$work/pkgconfig
fail() { echo "FAILED: $*" >&2; exit 1; }
mk() { make -C "$src" --no-print-directory BUILD="$build" JOBS=4 "$@"; }

# A configure that fails: the tests asked for, their libraries missing.
mk configure CMAKE_ARGS="$hide -DBUILD_TESTING=ON" >"$work/failed.log" 2>&1 &&
  fail "a configure without GoogleTest asked for the tests and succeeded"
grep -q "The tests need GoogleTest and libvterm" "$work/failed.log" || fail "no reason given: $(cat "$work/failed.log")"
[ -e "$build/build.ninja" ] && fail "the failed configure left build files"

# A configure interrupted half-way: SIGINT to make and all it started, as
# Ctrl-C at the terminal sends it, once CMake has read the top-level file.
cat >"$work/interrupt.cmake" <<'HOOK'
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL execute_process COMMAND kill -INT 0)
HOOK
setsid make -C "$src" --no-print-directory BUILD="$build" configure \
  CMAKE_ARGS="$hide -DCMAKE_PROJECT_INCLUDE=$work/interrupt.cmake" >"$work/interrupted.log" 2>&1
[ -d "$build/CMakeFiles" ] || fail "the interrupted configure had not begun: $(cat "$work/interrupted.log")"
[ -e "$build/build.ninja" ] && fail "the interrupted configure got to its end"

# make run configures again, builds, and runs the checker; its standard
# output no terminal, it writes its pages there, after make's own lines.
DOSCON_DATE=2026-12-22 mk run CMAKE_ARGS="$hide" </dev/null >"$work/run.log" 2>"$work/err.log" ||
  fail "make run failed: $(cat "$work/run.log" "$work/err.log")"
grep -q "Tests: off, GoogleTest or libvterm is missing" "$work/run.log" || fail "the tests were not left out: $(cat "$work/run.log")"
grep -q "CMAKE_PROJECT_INCLUDE" "$build/CMakeCache.txt" && fail "the interrupted configure's settings stuck"
ninja -C "$build" -t targets all | grep -q 'checker_tests' && fail "test programs were configured"
for other in doscmd plnsetup vnt diskette; do
  [ -e "$build/$other" ] && fail "make run built $other, which it does not run"
done
for text in "DUEWATCH - Duewatcher by MOXIL           Date: 12/22/2026    Day of year: 356" \
            "Christmas Eve                                       2        12/24" \
            "Press a key - PgUp, PgDn, Home, or End.  Press the Esc key to exit"; do
  grep -qF "$text" "$work/run.log" || fail "the checker's first screen lacks \"$text\": $(cat "$work/run.log")"
done
rm -rf "$work"
echo "make run: configured again after a failed and an interrupted configure, built without test libraries"
