#!/usr/bin/env bash
# Runs a command with the tests' set-up, as the test command runs the tests:
#
#   scripts/test_env.sh ctest --test-dir build/test -R SoundDevice -j4 --output-on-failure
#
# The set-up: a sound server of the tests' own (scripts/sound_server.sh:
# PipeWire with a null sink that plays in real time, spoken to through its
# PulseAudio protocol), so the voice keyer, the spoken prompts and the beep
# play through a real device, as on an operator's desktop, with no sound
# card and no login session needed, and a message ends when its last sample
# has played; the offscreen display; and the sanitizers' options. The
# server and everything it started end with this script, however it ends.
# Its exit status is the command's.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
[ "$#" -gt 0 ] || { echo "usage: test_env.sh COMMAND [ARGUMENT...]" >&2; exit 2; }
export QT_QPA_PLATFORM=offscreen
sound_dir="$(mktemp -d)"
"$top/scripts/sound_server.sh" "$sound_dir" &
sound_server=$!
trap 'kill "$sound_server" 2>/dev/null; wait "$sound_server" 2>/dev/null || true; rm -rf "$sound_dir"' EXIT
for _ in $(seq 600); do
  [ -s "$sound_dir/address" ] && break
  kill -0 "$sound_server" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$sound_dir/address" ]; then
  # The server prints its logs when it gives up; these are for a server
  # that neither came nor gave up in time.
  echo "The test sound server did not start within 60 s."
  for log in "$sound_dir"/*.log; do [ -e "$log" ] && { echo "--- ${log##*/}"; cat "$log"; }; done
  exit 1
fi
PULSE_SERVER="$(cat "$sound_dir/address")"
export PULSE_SERVER
export ZQP_REQUIRE_SOUND=1
# Leaks are reported; the suppressions name only what the system's own
# libraries keep for the life of the process. The sanitizer runtime of this
# compiler takes a thread's dynamic TLS block (a library loaded later that
# has thread-local data, as the JPEG reader has) for one with the header of
# a glibc older than 2.25 whenever the block happens to start at a certain
# offset in its page, and the leak check at the end then reads a wild range
# and dies; with the interception off, those blocks are scanned as the heap
# memory they are.
export ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0
export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp:print_suppressions=0"
status=0
"$@" || status=$?
exit "$status"
