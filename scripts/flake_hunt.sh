#!/usr/bin/env bash
# Hunts the tests that fail now and then, the way they were found: on a
# fresh clone, on a busy machine, and again and again.
#
#   scripts/flake_hunt.sh [STAGE...]
#
# The stages, all three when none is named, in this order:
#
#   clone    a fresh clone of this repository's HEAD (what is committed, not
#            the working tree) runs the README's test command,
#            scripts/test.sh, as a new user would; run it on a quiet machine
#            (the load is printed first). Its time and its disk are printed.
#   doubled  the clone's tests again with twice as many jobs as cores, as
#            when a build runs beside them.
#   groups   the tests that use the sound server, desktop sessions, ptys and
#            threads, each repeated until it fails or has passed
#            ZQP_HUNT_REPEAT times (20): ctest --repeat until-fail:20.
#
# doubled and groups use the clone made by clone, or, when clone is not
# among the stages, the build in ZQP_HUNT_BUILD (default: build/test of this
# checkout, built as test.sh builds it). ZQP_HUNT_DIR is where the clone
# goes (default: a new folder under the system's temporary folder, removed
# at the end unless ZQP_HUNT_KEEP=1); ZQP_HUNT_GROUPS chooses groups among
# "sound desktop pty threads". Each stage's failing tests are listed at the
# end; the exit status is 1 when any stage failed.
set -uo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cores="$(nproc)"
repeat="${ZQP_HUNT_REPEAT:-20}"
groups="${ZQP_HUNT_GROUPS:-sound desktop pty threads}"
stages=("$@")
[ "${#stages[@]}" -gt 0 ] || stages=(clone doubled groups)
for stage in "${stages[@]}"; do
  case "$stage" in
    clone | doubled | groups) ;;
    *) echo "unknown stage: $stage (clone, doubled, groups)" >&2; exit 2 ;;
  esac
done
wants() { [[ " ${stages[*]} " == *" $1 "* ]]; }

summary=()
failed=0
note() { summary+=("$1"); echo "== $1"; }
elapsed() { local s=$(($(date +%s) - $1)); printf '%d min %02d s' $((s / 60)) $((s % 60)); }
# The tests CTest found failing in a build's last run, one a line (the
# list is removed before each run, so an old one is never shown).
failed_list() { echo "$1/Testing/Temporary/LastTestsFailed.log"; }
forget_failures() { rm -f "$(failed_list "$1")"; }
failures_of() {
  if [ -s "$(failed_list "$1")" ]; then
    sed 's/^[0-9]*:/     /' "$(failed_list "$1")"
  else
    echo "     (no list of failing tests: see the output above)"
  fi
}

source_dir="$top"
build="${ZQP_HUNT_BUILD:-$top/build/test}"
if wants clone; then
  hunt_dir="${ZQP_HUNT_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/flake-hunt.XXXXXX")}"
  mkdir -p "$hunt_dir"
  [ "${ZQP_HUNT_KEEP:-0}" = 1 ] || [ -n "${ZQP_HUNT_DIR:-}" ] || trap 'rm -rf "$hunt_dir"' EXIT
  source_dir="$hunt_dir/clone"
  build="$source_dir/build/test"
  rm -rf "$source_dir"
  git clone --quiet "$top" "$source_dir" || { echo "the clone failed" >&2; exit 1; }
  echo "== clone: $(git -C "$source_dir" log --oneline -1) in $source_dir"
  echo "   load before it: $(cut -d' ' -f1-3 /proc/loadavg) on $cores cores"
  load="$(cut -d' ' -f1 /proc/loadavg)"
  if awk -v l="$load" -v c="$cores" 'BEGIN { exit !(l > c / 4) }'; then
    echo "   (not a quiet machine: the time measured is not the README's)"
  fi
  start="$(date +%s)"
  forget_failures "$build"
  if (cd "$source_dir" && ./scripts/test.sh); then
    note "clone: the test command passed in $(elapsed "$start")"
  else
    note "clone: the test command FAILED after $(elapsed "$start"):"
    failed=1
    summary+=("$(failures_of "$build")")
  fi
  summary+=("     disk: $(du -sh "$source_dir/build" | cut -f1) in build/ ($(du -sh "$source_dir/build/test" 2>/dev/null | cut -f1) test, $(du -sh "$source_dir/build/fuzz" 2>/dev/null | cut -f1) fuzz)")
fi

if [ ! -f "$build/CTestTestfile.cmake" ]; then
  if wants doubled || wants groups; then
    echo "no test build in $build: run test.sh first, or the clone stage" >&2
    exit 1
  fi
fi

if wants doubled; then
  start="$(date +%s)"
  forget_failures "$build"
  if "$source_dir/scripts/test_env.sh" ctest --test-dir "$build" --output-on-failure -j $((2 * cores)); then
    note "doubled: every test passed with $((2 * cores)) jobs in $(elapsed "$start")"
  else
    note "doubled: tests FAILED with $((2 * cores)) jobs ($(elapsed "$start")):"
    failed=1
    summary+=("$(failures_of "$build")")
  fi
fi

# The suites of the test files that use what a group uses, directly or
# through the test headers that do, as a CTest name pattern.
group_pattern() {
  local uses files previous names suites
  case "$1" in
    sound) uses='private_sound_server\.h|PULSE_SERVER' ;;
    desktop) uses='desktop_session\.h|DesktopSession' ;;
    pty) uses='pty_peer\.h|PtyPeer|PtyEmulator' ;;
    threads) uses='std::thread|std::jthread|std::async|QThread' ;;
    *) echo "unknown group: $1 (sound, desktop, pty, threads)" >&2; return 1 ;;
  esac
  files="$(grep -rlE "$uses" "$source_dir/tests" --include='*.h' --include='*.cpp' | sort -u)"
  previous=""
  while [ "$files" != "$previous" ]; do
    previous="$files"
    names="$(grep '\.h$' <<<"$files" | xargs -r -n1 basename | sed 's/\./\\./g' | paste -sd'|')"
    [ -n "$names" ] || break
    files="$( (printf '%s\n' "$previous"; grep -rlE "#include \"[^\"]*($names)\"" "$source_dir/tests" --include='*.h' --include='*.cpp') | sort -u)"
  done
  suites="$(grep '_test\.cpp$' <<<"$files" | xargs -r grep -ohE '^(TEST|TEST_F|TEST_P)\( *[A-Za-z0-9_]+' |
    sed -E 's/.*\( *//' | sort -u | paste -sd'|')"
  [ -n "$suites" ] && echo "(^|/)($suites)\."
}

if wants groups; then
  patterns=()
  for group in $groups; do
    pattern="$(group_pattern "$group")" || exit 2
    count="$(ctest --test-dir "$build" -N -R "$pattern" 2>/dev/null | sed -n 's/^Total Tests: //p')"
    echo "== group $group: ${count:-0} tests"
    patterns+=("$pattern")
  done
  # A test in several groups runs once a round, not once for each.
  union="$(printf '%s\n' "${patterns[@]}" | sed -E 's/^\(\^\|\/\)\((.*)\)\\\.$/\1/' | tr '|' '\n' | sort -u | paste -sd'|')"
  start="$(date +%s)"
  forget_failures "$build"
  if "$source_dir/scripts/test_env.sh" ctest --test-dir "$build" --output-on-failure -j "$cores" \
    -R "(^|/)($union)\." --repeat until-fail:"$repeat"; then
    note "groups ($groups): every test passed $repeat times in $(elapsed "$start")"
  else
    note "groups ($groups): tests FAILED within $repeat rounds ($(elapsed "$start")):"
    failed=1
    summary+=("$(failures_of "$build")")
  fi
fi

echo
echo "Flake hunt, $(date -u '+%Y-%m-%d %H:%M UTC'), $cores cores:"
printf '%s\n' "${summary[@]}"
exit "$failed"
