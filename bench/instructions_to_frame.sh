#!/usr/bin/env bash
# User-space instructions executed by vellix and by its peer from exec until the window is drawn
# and has rested for a second, over all of their threads (valgrind's callgrind). Instructions,
# unlike milliseconds, do not move with the machine's load: the same binaries, environment and
# server give the same count within a fraction of a percent, so a difference of 1 % between the
# two programs is a real one. What the count leaves out is the kernel's share (page faults,
# system calls) and what threads running side by side cost the processor; the process
# benchmark's CPU rows include both.
# Prints "instructions_to_frame_at_rest <vellix> <peer>" in millions.
# Usage: instructions_to_frame.sh <vellix> <peer_qt_panel>
set -euo pipefail
vellix=$(realpath "$1") peer=$(realpath "$2")
command -v valgrind >/dev/null && command -v callgrind_control >/dev/null \
  || { echo "instructions_to_frame: valgrind is not installed (scripts/deps.sh bench)" >&2; exit 1; }

source "$(dirname "$0")/../scripts/lib/workdir.sh"
xvfb_pid="" run_pid=""
make_workdir xvfb_pid run_pid
source "$(dirname "$0")/../scripts/lib/xvfb.sh"
start_xvfb "$work" 1024x768x24 || { echo "instructions_to_frame: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }

# Sets result to the millions of instructions to the window drawn and at rest. The window is
# seen mapped by polling every 0.1 s; one second later (some 20 ms of the program's own time,
# under callgrind's fifty-fold slowdown) it has been drawn and both panels are idle, their caret
# blinking and their 300 ms timer running. The dump is asked for then, and the program ends.
count() {
  local exe=$1 title=$2 name=$3 tries
  mkdir -p "$work/$name"
  (cd "$work/$name" && exec valgrind --tool=callgrind --callgrind-out-file="$work/$name/cg.%p" "$exe" \
    >"$work/$name.log" 2>&1) &
  run_pid=$!
  for ((tries = 0; tries < 600; tries++)); do
    xdotool search --onlyvisible --name "$title" >/dev/null 2>&1 && break
    kill -0 "$run_pid" 2>/dev/null || { echo "instructions_to_frame: $exe ended without a window" >&2; cat "$work/$name.log" >&2; exit 1; }
    sleep 0.1
  done
  ((tries < 600)) || { echo "instructions_to_frame: no window '$title' in 60 s" >&2; exit 1; }
  sleep 1
  callgrind_control --dump "$run_pid" >/dev/null 2>&1
  kill "$run_pid" 2>/dev/null || true
  wait "$run_pid" 2>/dev/null || true
  # The program's dump. A child it forked (the D-Bus library's autolaunch, where no session bus
  # is set) writes a file of its own that counts the parent's instructions before the fork again,
  # so it is left out, as is the program's end-of-run file, which counts on to its end.
  result=$(awk '/^summary:/ { printf "%.2f", $2 / 1e6 }' "$work/$name/cg.$run_pid.1")
  run_pid=""
}

# Run in this shell, not in a command substitution, so that the cleanup sees run_pid.
result=""
count "$vellix" '^Vellix' vellix
v=$result
count "$peer" '^Qt peer of Vellix$' peer
echo "instructions_to_frame_at_rest $v $result"
