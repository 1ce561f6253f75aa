# A virtual X server with a light window manager, for driving the real
# program. Source it, then call start_x_session WORK_FOLDER; the server and
# the window manager end with stop_x_session (or the caller's EXIT trap).

x_session_pids=()

# Runs a command until it succeeds, for up to SECONDS of the clock: a busy
# machine slows the window manager, never the deadline's length. Fails
# when the time ran out.
poll_seconds() {
    local seconds=$1 deadline
    shift
    deadline=$(( $(date +%s%N) + seconds * 1000000000 ))
    until "$@"; do
        (( $(date +%s%N) < deadline )) || return 1
        sleep 0.05
    done
}

start_x_session() {
    local work=$1
    local tool
    for tool in Xvfb openbox xdotool import; do
        command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-deps test" >&2; return 1; }
    done
    # -displayfd lets the server pick a free display number.
    Xvfb -displayfd 1 -screen 0 1600x900x24 -nolisten tcp >"$work/display" 2>/dev/null &
    x_session_pids+=($!)
    poll_seconds 10 test -s "$work/display" || { echo "Xvfb did not start within 10 s" >&2; return 1; }
    export DISPLAY=":$(head -n1 "$work/display")"
    openbox >/dev/null 2>&1 &
    x_session_pids+=($!)
    sleep 0.5
}

stop_x_session() {
    local pid
    for pid in "${x_session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait "${x_session_pids[@]}" 2>/dev/null || true
    x_session_pids=()
}

# Closes a window as the user does, with alt+F4 to the window manager, which
# closes the window that has the focus: the window is given it first, and a
# moment to settle, or the keys may close nothing on a busy machine.
close_with_alt_f4() {
    xdotool windowactivate --sync "$1"
    sleep 0.3
    xdotool key alt+F4
}

# Waits up to 10 s for a process to end; returns its exit status, or 124.
wait_for_exit() {
    local pid=$1
    poll_seconds 10 eval "! kill -0 $pid 2>/dev/null" || return 124
    wait "$pid"
}
