# shellcheck shell=bash
# Sourced by the scripts and test scripts that need a private working directory.
# make_workdir [VARIABLE...]: sets `work` to a new private directory and, on exit, ends the
# processes whose pids the named variables hold then (those still empty are passed over), waits
# for them and removes the directory. A script that starts a server sets its variable later.
# Every program the script starts gets a home and a runtime directory of its own, and no session
# bus of the desktop's (see private_environment).
make_workdir() {
  work=$(mktemp -d)
  _workdir_pid_vars=("$@")
  trap _leave_workdir EXIT
  private_environment "$work"
}

# private_environment DIR: what a started program finds of the desktop it runs on, kept inside
# DIR. No session bus: where dbus-x11 is installed, a program that finds none autolaunches one
# that stays connected to the X server, so that a server meant to end with its last client never
# does; an address that can never be reached makes the program go on without one. A test that
# wants a bus starts its own with dbus-run-session, which sets the address again.
private_environment() {
  export HOME=$1/home XDG_RUNTIME_DIR=$1/runtime
  export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share
  export DBUS_SESSION_BUS_ADDRESS=unix:path=/dev/null/no-session-bus
  unset DBUS_SESSION_BUS_PID DBUS_SESSION_BUS_WINDOWID AT_SPI_BUS_ADDRESS SESSION_MANAGER
  mkdir -p -m 700 "$HOME" "$XDG_RUNTIME_DIR"
}

_leave_workdir() {
  local name
  for name in "${_workdir_pid_vars[@]}"; do
    [[ -n ${!name:-} ]] && kill "${!name}" 2>/dev/null
  done
  wait 2>/dev/null
  rm -rf "$work"
}
