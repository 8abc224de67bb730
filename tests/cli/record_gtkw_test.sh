#!/usr/bin/env bash
# --gtkw: GTKWave itself (on a private virtual screen) opens the save file written beside a
# recording and shows every line in pin order, the data lines under their bus, the gap last.
# Exits 77 (skipped) when gtkwave or xvfb-run is not installed.
# Usage: record_gtkw_test.sh PROGRAM
set -uo pipefail

source "$(dirname "$0")/../../scripts/lib/workdir.sh"
source "$(dirname "$0")/../../scripts/lib/checks.sh"
need_tools gtkwave xvfb-run
make_workdir
program=${1:?usage: $0 PROGRAM}
mkdir -m 700 "$work/home" "$work/run"
run() { env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
  DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent "$@"; }

run "$program" --record "$work/rec.vcd" --gtkw "$work/rec.gtkw" --port simulated --for 50ms </dev/null \
  >"$work/out" 2>&1 || fail "--record --gtkw: $(cat "$work/out")"
cat >"$work/list.tcl" <<'TCL'
puts "shown: [gtkwave::getDisplayedSignals]"
gtkwave::/File/Quit
TCL
(cd "$work" && run timeout 60 xvfb-run -a gtkwave -S list.tcl rec.gtkw >"$work/gtkwave.log" 2>&1)
shown=$(sed -n 's/^shown: //p' "$work/gtkwave.log" | sed 's/ *$//')
d=(D0_pin2 D1_pin3 D2_pin4 D3_pin5 D4_pin6 D5_pin7 D6_pin8 D7_pin9)
bus=""; lines=""
for ((i = 7; i >= 0; i--)); do bus+=" lpt.${d[i]}"; done
for ((i = 0; i <= 7; i++)); do lines+=" lpt.${d[i]}"; done
want="lpt.nStrobe_pin1${bus}${lines} lpt.nAck_pin10 lpt.Busy_pin11 lpt.PaperEnd_pin12 lpt.Select_pin13 lpt.nAutoFeed_pin14 lpt.nError_pin15 lpt.nInit_pin16 lpt.nSelectIn_pin17 lpt.gap"
[[ $shown == "$want" ]] || fail "GTKWave shows: $shown
expected: $want
$(tail -5 "$work/gtkwave.log")"

run "$program" --record - --gtkw "$work/x.gtkw" --port simulated --for 10ms </dev/null >/dev/null 2>"$work/err"
status=$?
[[ $status -eq 2 && $(cat "$work/err") == *"--gtkw needs a VCD recording in a file"* ]] ||
  fail "--gtkw with standard output: exit $status: $(cat "$work/err")"
end_checks "GTKWave opens the save file with every line in pin order"
