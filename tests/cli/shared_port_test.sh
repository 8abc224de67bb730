#!/usr/bin/env bash
# One simulated port per user: what one process writes another reads, in the same runtime
# directory and only there; --port demo plays its signals for the recorder, and a quiet
# simulated port recorded leaves a file of a few kilobytes at most.
# Usage: shared_port_test.sh PROGRAM
set -uo pipefail

source "$(dirname "$0")/../../scripts/lib/workdir.sh"
source "$(dirname "$0")/../../scripts/lib/checks.sh"
make_workdir
program=${1:?usage: $0 PROGRAM}
mkdir -m 700 "$work/home" "$work/one" "$work/two"
run() { local dir=$1; shift; env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/$dir" \
  DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent "$program" "$@" </dev/null; }

run one --write data=0x41 --write control=0x0D --port simulated 2>"$work/err" || fail "--write: $(cat "$work/err")"
[[ $(run one --read --port simulated 2>/dev/null) == "data=0x41 status=0xEF control=0xCD" ]] ||
  fail "another process reads: $(run one --read --port simulated 2>&1)"
[[ $(run two --read --port simulated 2>/dev/null) == "data=0x00 status=0xF7 control=0xCC" ]] ||
  fail "another runtime directory's port is not this one: $(run two --read --port simulated 2>&1)"
[[ $(stat -c %a "$work/one/vellix-simulated-port") == 600 ]] || fail "mode $(stat -c %a "$work/one/vellix-simulated-port")"

# The demo, recorded for 1 s: a new byte every 100 ms. Only the byte is asked for here: on a
# loaded machine a gap may swallow the short pulses, which the test clock's recording checks.
run one --record "$work/demo.csv" --port demo --for 1s 2>"$work/err" || fail "--port demo: $(cat "$work/err")"
python3 "$(dirname "$0")/../record/read_recording.py" csv "$work/demo.csv" >"$work/demo.edges" ||
  fail "the demo's CSV does not read"
grep -q " D[0-7]_pin[2-9] " "$work/demo.edges" || fail "no byte in the demo's recording: $(head "$work/demo.edges")"
[[ $(run one --read --port simulated 2>/dev/null) == "data=0x41 "* ]] || fail "the demo did not stop with its recorder"

# Waiting for a line: the demo's switch (PaperEnd) falls every cycle, and a quiet port's Busy
# never rises, so that wait runs out with status 1.
out=$(run one --wait PaperEnd=fall --port demo --for 2s 2>"$work/err") || fail "--wait on the demo: $? $(cat "$work/err")"
[[ $out =~ ^PaperEnd\ fall\ after\ [0-9]+\ us$ ]] || fail "--wait on the demo said: $out"
out=$(run two --wait Busy=rise --port simulated --for 200ms 2>"$work/err")
status=$?
((status == 1)) && [[ $out == "Busy did not rise within 200.00 ms" ]] || fail "--wait on a quiet port: $status $out $(cat "$work/err")"

# A quiet port: the header and the gap marks, nothing for the samples themselves (a loaded
# machine makes more gaps; each is in the file).
run two --record "$work/quiet.vcd" --port simulated --for 2s 2>"$work/err" || fail "quiet: $(cat "$work/err")"
size=$(stat -c %s "$work/quiet.vcd")
gaps=$(sed -n 's/.* \([0-9]*\) gaps longer than .*/\1/p' "$work/err")
# The header, then about 25 bytes for each gap's two marks.
((size <= 1200 + 50 * gaps)) || fail "a quiet port left $size bytes for $gaps gaps"
end_checks "one simulated port per user, its demo recorded, a quiet port's file small"
