#!/usr/bin/env bash
# A recording of known signals, read by programs that no one here wrote: sigrok-cli must see
# every edge at its nanosecond as the signals were played, from the VCD and from the CSV;
# GTKWave's vcd2fst must convert it without a word, and its fst2vcd give back the same edges;
# Python's csv module must parse the CSV into the same edges. Exits 77 (skipped) when one of them is not installed.
# Usage: clients_test.sh <make_recordings>
set -euo pipefail

maker=${1:?usage: $0 <make_recordings>}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/lib/checks.sh"
need_tools sigrok-cli vcd2fst fst2vcd python3

source "$(dirname "$0")/../../scripts/lib/workdir.sh"
make_workdir
"$maker" "$work"

# sigrok-cli: the channels by name, then one row per nanosecond, whose edges must be the edges played, at the same nanoseconds.
sigrok-cli -I vcd -i "$work/recording.vcd" -O csv >"$work/sigrok.csv" 2>"$work/sigrok.err"
if [[ -s $work/sigrok.err ]]; then
  fail "sigrok-cli complained: $(cat "$work/sigrok.err")"
fi
channels=$(grep '^; Channels' "$work/sigrok.csv" | sed 's/^; Channels ([0-9/]*): //')
want="nStrobe_pin1, D0_pin2, D1_pin3, D2_pin4, D3_pin5, D4_pin6, D5_pin7, D6_pin8, D7_pin9, nAck_pin10, Busy_pin11, PaperEnd_pin12, Select_pin13, nAutoFeed_pin14, nError_pin15, nInit_pin16, nSelectIn_pin17, gap"
if [[ $channels != "$want" ]]; then
  fail "sigrok-cli's channels: $channels; expected: $want"
fi
python3 "$here/read_recording.py" sigrok "$work/sigrok.csv" >"$work/sigrok.edges"
grep -v ' gap ' "$work/sigrok.edges" >"$work/sigrok.pin-edges" || true
if ! diff "$work/expected_edges.txt" "$work/sigrok.pin-edges"; then
  fail "sigrok-cli's edges differ (expected < > sigrok-cli)"
fi
gap=$(grep ' gap ' "$work/sigrok.edges" | tr '\n' ';')
if [[ $gap != "199100 gap 1;300200 gap 0;" ]]; then
  fail "sigrok-cli's gap wire: $gap; expected high from 199.1 us to 300.2 us"
fi

# Our own VCD read back: the same edges.
python3 "$here/read_recording.py" vcd "$work/recording.vcd" >"$work/vcd.edges"
grep -v -e ' gap ' -e ' data ' "$work/vcd.edges" >"$work/vcd.pin-edges" || true
diff "$work/expected_edges.txt" "$work/vcd.pin-edges" || fail "the VCD's edges differ (expected < > VCD)"

# GTKWave: converted without a word, and back to the same edges.
if ! vcd2fst "$work/recording.vcd" "$work/recording.fst" >"$work/vcd2fst.log" 2>&1 || [[ -s $work/vcd2fst.log ]]; then
  fail "vcd2fst complained: $(cat "$work/vcd2fst.log")"
fi
fst2vcd "$work/recording.fst" >"$work/back.vcd" 2>"$work/fst2vcd.err" || fail "fst2vcd: $(cat "$work/fst2vcd.err")"
python3 "$here/read_recording.py" vcd "$work/back.vcd" >"$work/fst.edges"
grep -v -e ' gap ' -e ' data ' "$work/fst.edges" >"$work/fst.pin-edges" || true
if ! diff "$work/expected_edges.txt" "$work/fst.pin-edges"; then
  fail "the edges GTKWave gives back differ (expected < > GTKWave)"
fi
gap=$(grep ' gap ' "$work/fst.edges" | tr '\n' ';')
if [[ $gap != "199100 gap 1;300200 gap 0;" ]]; then
  fail "GTKWave's gap wire: $gap; expected high from 199.1 us to 300.2 us"
fi

# Python's csv module: the same edges, the gap with its length, and the end.
python3 "$here/read_recording.py" csv "$work/recording.csv" >"$work/csv.edges"
grep -v -e ' gap ' -e ' data ' "$work/csv.edges" >"$work/csv.pin-edges" || true
if ! diff "$work/expected_edges.txt" "$work/csv.pin-edges"; then
  fail "the edges of the CSV differ (expected < > CSV)"
fi
if [[ $(grep ' gap ' "$work/csv.edges") != "300200 gap 101100 " ]]; then
  fail "the CSV's gap: $(grep ' gap ' "$work/csv.edges" || echo none); expected 101.1 us unseen before 300.2 us"
fi
# sigrok-cli reading our CSV (one sample a row, the pin columns as logic): the same edges at
# the rows whose time_us says the same nanoseconds.
sigrok-cli -I "csv:column_formats=-,-,-,-,-,-,17l" -i "$work/recording.csv" -O csv >"$work/sigrok-in.csv" \
  2>"$work/sigrok-in.err" || fail "sigrok-cli cannot read the CSV: $(cat "$work/sigrok-in.err")"
[[ -s $work/sigrok-in.err ]] && fail "sigrok-cli complained of the CSV: $(cat "$work/sigrok-in.err")"
python3 "$here/read_recording.py" sigrok "$work/sigrok-in.csv" >"$work/sigrok-in.rows"
tail -n +2 "$work/recording.csv" | cut -d, -f1 | awk -F. '{ print $1 * 1000 + $2 }' >"$work/row-times"
awk 'NR == FNR { time[FNR - 1] = $1; next } { print time[$1], $2, $3 }' "$work/row-times" "$work/sigrok-in.rows" \
  >"$work/sigrok-in.edges"
if ! diff "$work/expected_edges.txt" "$work/sigrok-in.edges"; then
  fail "sigrok-cli's edges of the CSV differ (expected < > sigrok-cli)"
fi

end=$(tail -n 1 "$work/recording.csv" | cut -d, -f1)
[[ $end == 400.000 ]] || fail "the CSV's last row is not the end, 400 us: $end"

end_checks "sigrok-cli, vcd2fst, fst2vcd and Python's csv read the recording as played"
