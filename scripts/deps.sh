#!/usr/bin/env bash
# Installs the Debian packages that are missing, and only those. Without
# arguments: what building and running the program needs (run.sh). With
# --tests: that, and what the tests, the benchmarks and the fuzzing need
# as well (test.sh).
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-serialport-dev qt6-qpa-plugins
          libgl-dev libxcb1-dev libsndfile1-dev libpulse-dev libxxhash-dev fonts-liberation)
case "${1:-}" in
  "") ;;
  --tests)
    packages+=(libgtest-dev libbenchmark-dev socat xvfb xauth openbox icewm x11-utils xdotool python3
               clang libclang-rt-14-dev direwolf
               pipewire pipewire-pulse wireplumber dbus-daemon pulseaudio-utils) ;;
  *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
