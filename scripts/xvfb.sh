# Shared by the scripts that start an X server of their own. Sourced, not run.

XVFB_PID=""

# brindle_start_xvfb FIRST LAST SCREEN LOG [XVFB OPTIONS...]: starts Xvfb on the first display
# number from FIRST to LAST that nobody holds and exports DISPLAY. The lock file names the
# server that holds a number, so a number taken by someone else at the same moment is not used.
brindle_start_xvfb() {
    local first=$1 last=$2 screen=$3 log=$4 n
    shift 4
    for n in $(seq "$first" "$last"); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 "$screen" -nolisten tcp "$@" >"$log" 2>&1 &
        XVFB_PID=$!
        for _ in $(seq 100); do
            kill -0 "$XVFB_PID" 2>/dev/null || break
            if [ -S "/tmp/.X11-unix/X$n" ] &&
                [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$XVFB_PID" ]; then
                export DISPLAY=":$n"
                return 0
            fi
            sleep 0.1
        done
        brindle_stop_xvfb
    done
    return 1
}

# Stops only the server brindle_start_xvfb started.
brindle_stop_xvfb() {
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
        XVFB_PID=""
    fi
}
