#!/usr/bin/env bash
# What the Signals view saves, read by programs no one here wrote: sigrok-cli reads each VCD
# (the whole ring and what is shown) and Python's csv module each CSV, and both give the edges
# played at the same nanoseconds. Exits 77 (skipped) when sigrok-cli or python3 is missing.
# Usage: save_clients_test.sh <make_saves>
set -euo pipefail

maker=${1:?usage: $0 <make_saves>}
here=$(cd "$(dirname "$0")" && pwd)
reader=$here/../record/read_recording.py
source "$here/../../scripts/lib/checks.sh"
need_tools sigrok-cli python3
source "$here/../../scripts/lib/workdir.sh"
make_workdir

mapfile -t saved < <("$maker" "$work")
((${#saved[@]} == 4)) || fail "the view saved ${#saved[@]} files: ${saved[*]}"
for file in "${saved[@]}"; do
  [[ -s $file ]] || fail "$file is missing or empty"
  case $file in
    *.vcd)
      sigrok-cli -I vcd -i "$file" -O csv >"$work/sigrok.csv" 2>"$work/sigrok.err" || fail "sigrok-cli: $(cat "$work/sigrok.err")"
      [[ ! -s $work/sigrok.err ]] || fail "sigrok-cli complained about $file: $(cat "$work/sigrok.err")"
      python3 "$reader" sigrok "$work/sigrok.csv" >"$work/edges"
      ;;
    *.csv) python3 "$reader" csv "$file" >"$work/edges" ;;
    *) fail "a save that is neither VCD nor CSV: $file" ;;
  esac
  grep -v -e ' gap ' -e ' data ' "$work/edges" >"$work/pin-edges" || true
  diff "$work/expected_edges.txt" "$work/pin-edges" || fail "the edges of $file differ (played < > read)"
done
end_checks "the Signals view's saves read by sigrok-cli and Python's csv"
