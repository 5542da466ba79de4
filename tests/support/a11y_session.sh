# Sourced by the runs against real programs' accessibility trees. run_on_a11y_session SECONDS PROGRAM [ARGS...]:
# runs the program on a private session bus with its own accessibility bus (up before the program starts), at most
# SECONDS, and exits with the program's status.
run_on_a11y_session() {
  local limit=$1
  shift
  exec timeout "$limit" dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    B=$!
    for _ in $(seq 50); do
      dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true && break
      sleep 0.1
    done
    "$@"
    rc=$?
    kill "$B" 2>/dev/null
    wait "$B" 2>/dev/null
    exit $rc' run_on_a11y_session "$@"
}
