#!/usr/bin/env bash
# The real executables, each in a child of its own on the simulated port, against signals and
# broken streams: a pulse cut by Ctrl+C, SIGTERM or a hang-up; a recording started under nohup;
# a recording's file filled while it runs, without a capability left; a quiet recording to a closed pipe or a full disk; a
# closed standard output. A command that hangs is ended by timeout and counted as a failure.
# Usage: streams_and_signals_test.sh PROGRAM...
set -uo pipefail
# Job control, as in an interactive shell: a background job gets SIGINT as from a terminal.
set -m

source "$(dirname "$0")/../../scripts/lib/workdir.sh"
source "$(dirname "$0")/../../scripts/lib/checks.sh"
make_workdir pid
cd "$work" || exit 1
export HOME=$work XDG_RUNTIME_DIR=$work DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus
unset DISPLAY WAYLAND_DISPLAY

# catches SIGNAL PID: waits until the process has its own handler for the signal.
catches() {
  local bit mask
  bit=$(kill -l "$1")
  for _ in $(seq 400); do
    mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$2/status" 2>/dev/null) || return 1
    [[ -n $mask ]] && (((16#$mask >> (bit - 1)) & 1)) && return 0
    sleep 0.05
  done
  return 1
}

for program in "$@"; do
  name=$(basename "$program")

  # A pulse cut short: the register is written back at once and the status names the signal.
  for signal in INT TERM HUP; do
    "$program" --pulse control=0x0E --width 60s --port simulated </dev/null >"$work/out" 2>"$work/err" &
    pid=$!
    catches "$signal" "$pid" || fail "$name --pulse: no handler for SIG$signal"
    started=$SECONDS
    kill "-$signal" "$pid"
    wait "$pid"
    status=$?
    pid=
    [[ $status -eq $((128 + $(kill -l "$signal"))) ]] || fail "$name --pulse cut by SIG$signal: exit $status"
    [[ $(cat "$work/err") == "$name: stopped by SIG$signal: control 0xCC written back after "*" us asked" ]] ||
      fail "$name --pulse cut by SIG$signal: stderr: $(cat "$work/err")"
    ((SECONDS - started < 30)) || fail "$name --pulse cut by SIG$signal: went on for $((SECONDS - started)) s"
  done

  # Under nohup a hang-up leaves the recording running to its end; meanwhile what it recorded
  # is already in the file.
  rm -f rec.vcd
  (
    trap '' HUP
    exec "$program" --record rec.vcd --rate 1000 --for 4s --port simulated </dev/null 2>"$work/err"
  ) &
  pid=$!
  written_while_running=
  for _ in $(seq 200); do
    if [[ -s rec.vcd ]]; then
      kill -0 "$pid" 2>/dev/null && written_while_running=yes
      break
    fi
    sleep 0.02
  done
  # The file is open, so every privilege is gone, the simulated port's run included.
  capabilities=$(awk '/^CapEff:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
  [[ -z $capabilities || $capabilities =~ ^0+$ ]] ||
    fail "$name --record --port simulated keeps the capabilities $capabilities while it writes its file"
  kill -HUP "$pid" 2>/dev/null
  wait "$pid"
  status=$?
  pid=
  [[ $status -eq 0 ]] || fail "$name --record under nohup, hung up: exit $status: $(cat "$work/err")"
  [[ $(cat "$work/err") != *"stopped:"* ]] || fail "$name --record under nohup was stopped by the hang-up"
  [[ -n $written_while_running ]] || fail "$name --record: the file was still empty while recording at 1 kHz"

  # A quiet recording whose reader has gone: a write error at the next flush, not a death by
  # SIGPIPE and not a recording that goes on for ever.
  timeout 20 "$program" --record - --port simulated </dev/null 2>"$work/err" | head -c 50 >/dev/null
  status=${PIPESTATUS[0]}
  [[ $status -eq 1 ]] || fail "$name --record - | head -c 50: exit $status"
  [[ $(tail -n 1 "$work/err") == "$name: write error: Broken pipe" ]] ||
    fail "$name --record - | head -c 50: stderr: $(cat "$work/err")"

  # A quiet recording to a full disk ends by itself and says why.
  timeout 20 "$program" --record /dev/full --rate 100 --port simulated </dev/null 2>"$work/err"
  status=$?
  [[ $status -eq 1 ]] || fail "$name --record /dev/full --rate 100: exit $status"
  [[ $(tail -n 1 "$work/err") == "$name: cannot write /dev/full: No space left on device" ]] ||
    fail "$name --record /dev/full --rate 100: stderr: $(cat "$work/err")"

  # A closed standard output loses the answer: that is a failure, said as GNU tools say it.
  "$program" --read --port simulated </dev/null >&- 2>"$work/err"
  status=$?
  [[ $status -eq 1 && $(cat "$work/err") == "$name: write error: Bad file descriptor" ]] ||
    fail "$name --read >&-: exit $status, stderr: $(cat "$work/err")"
  timeout 20 "$program" --record - --port simulated </dev/null >&- 2>"$work/err"
  status=$?
  [[ $status -eq 1 && $(tail -n 1 "$work/err") == "$name: write error: Bad file descriptor" ]] ||
    fail "$name --record - >&-: exit $status, stderr: $(cat "$work/err")"
done

end_checks "signals and broken streams answered as they should by: $*"
