#!/usr/bin/env bash
# What a recording costs in bytes and memory on the simulated port, with the real vellix-term:
# bytes written per second on a quiet port and on the demo source (both should follow changes
# and gaps, not samples), and the peak resident set with --pre 10s after 5 s and after 60 s (a
# trigger that is never met keeps the ring full all the while). About 90 s.
# Usage: record_bytes.sh VELLIX_TERM [SECONDS]
set -euo pipefail
program=${1:?usage: $0 VELLIX_TERM [SECONDS]}
seconds=${2:-10}
source "$(dirname "$0")/../scripts/lib/workdir.sh"
make_workdir
mkdir -m 700 "$work/run"
run() { env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/run" "$program" "$@" </dev/null; }

for port in simulated demo; do
  run --record "$work/$port.vcd" --port "$port" --for "${seconds}s" 2>"$work/$port.err"
  bytes=$(stat -c %s "$work/$port.vcd")
  gaps=$(sed -n 's/.* \([0-9]*\) gaps longer than .*/\1/p' "$work/$port.err")
  changes=$(sed -n 's/.* \([0-9]*\) changes, .*/\1/p' "$work/$port.err")
  printf 'bytes/s %-9s %8d  (%d bytes in %d s: %s changes, %s gaps)\n' "$port" $((bytes / seconds)) "$bytes" \
    "$seconds" "$changes" "$gaps"
done
for length in 5 60; do
  /usr/bin/time -f %M -o "$work/peak" env -u DISPLAY XDG_RUNTIME_DIR="$work/run" "$program" --record /dev/null \
    --port demo --trigger nInit=fall --pre 10s --for "${length}s" </dev/null 2>/dev/null || true
  printf 'peak KiB --pre 10s, %2d s %8s\n' "$length" "$(tail -n 1 "$work/peak")"
done
