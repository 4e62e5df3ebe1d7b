#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A private sound server for tests and benchmarks: PulseAudio, or PipeWire with
# its PulseAudio server, whose one output is a null sink named "nullsink",
# recordable at "nullsink.monitor". Nothing of the user's own sound session is
# used or changed (whatever the caller's environment says), and no sound card
# is needed.
#   sound-server.sh run pulseaudio|pipewire <command> [arguments...]
# Inside the command, $FRETLARK_SOUND_SERVER_CTL stops and starts the server
# again (its PulseAudio protocol part, for PipeWire), as a crash and a restart
# of the user's audio session would:
#   "$FRETLARK_SOUND_SERVER_CTL" stop
#   "$FRETLARK_SOUND_SERVER_CTL" start
set -euo pipefail

self="$(readlink -f "$0")"

need() {
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "$tool is needed (packages: pulseaudio pulseaudio-utils for PulseAudio;" \
                "pipewire pipewire-pulse wireplumber dbus-daemon pulseaudio-utils for PipeWire)" >&2
            exit 1
        fi
    done
}

# Succeeds once the server answers; fails at once if its process ended.
wait_for_server() {
    local pid="$1"
    for _ in $(seq 100); do
        pactl info >/dev/null 2>&1 && return 0
        if ! kill -0 "$pid" 2>/dev/null; then
            return 1
        fi
        sleep 0.1
    done
    return 1
}

server_did_not_start() {
    cat "$FRETLARK_SOUND_RUNTIME"/*.log >&2 || true
    echo "the private $FRETLARK_SOUND_SERVER server did not start" >&2
    return 1
}

# The part of the server that speaks the PulseAudio protocol.
start_pulse_part() {
    local runtime="$FRETLARK_SOUND_RUNTIME"
    case "$FRETLARK_SOUND_SERVER" in
    pulseaudio)
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
            --load="module-native-protocol-unix auth-anonymous=1" \
            --load="module-null-sink sink_name=nullsink rate=48000" \
            >>"$runtime/pulseaudio.log" 2>&1 &
        echo $! >"$runtime/pulse.pid"
        wait_for_server "$!" || server_did_not_start
        ;;
    pipewire)
        # Started just after PipeWire itself, its PulseAudio server may find
        # the daemon not ready yet and end: it is started again then.
        local started=""
        for _ in 1 2 3; do
            pipewire-pulse >>"$runtime/pipewire-pulse.log" 2>&1 &
            echo $! >"$runtime/pulse.pid"
            if wait_for_server "$!"; then
                started=yes
                break
            fi
            stop_pid_file pulse
            sleep 0.3
        done
        [[ -n "$started" ]] || server_did_not_start
        # Right after start-up PipeWire may still refuse the module ("Not
        # supported") while its factories are being loaded: ask again a while.
        local loaded=""
        for _ in $(seq 50); do
            if pactl load-module module-null-sink sink_name=nullsink rate=48000 >/dev/null 2>&1; then
                loaded=yes
                break
            fi
            sleep 0.1
        done
        if [[ -z "$loaded" ]]; then
            cat "$runtime"/*.log >&2 || true
            echo "the private PipeWire server refused a null sink" >&2
            return 1
        fi
        pactl set-default-sink nullsink
        ;;
    esac
}

stop_pid_file() {
    local file="$FRETLARK_SOUND_RUNTIME/$1.pid"
    [[ -f "$file" ]] || return 0
    local pid
    pid="$(cat "$file")"
    rm -f "$file"
    kill "$pid" 2>/dev/null || true
    # Reaped by the shell that started it; here only wait until it is gone.
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
}

start_all() {
    local runtime="$FRETLARK_SOUND_RUNTIME"
    if [[ "$FRETLARK_SOUND_SERVER" == pipewire ]]; then
        pipewire >>"$runtime/pipewire.log" 2>&1 &
        echo $! >"$runtime/pipewire.pid"
        for _ in $(seq 50); do
            [[ -S "$runtime/pipewire-0" ]] && break
            sleep 0.1
        done
        wireplumber >>"$runtime/wireplumber.log" 2>&1 &
        echo $! >"$runtime/wireplumber.pid"
    fi
    start_pulse_part
}

stop_all() {
    stop_pid_file pulse
    stop_pid_file wireplumber
    stop_pid_file pipewire
}

run() {
    local kind="$1"
    shift
    case "$kind" in
    pulseaudio) need pulseaudio pactl ;;
    pipewire)
        need pipewire pipewire-pulse wireplumber pactl dbus-run-session
        # WirePlumber needs a session bus: a private one, gone with the run.
        if [[ -z "${FRETLARK_PRIVATE_BUS:-}" ]]; then
            FRETLARK_PRIVATE_BUS=1 exec dbus-run-session -- "$self" run "$kind" "$@"
        fi
        ;;
    *)
        echo "usage: $0 run pulseaudio|pipewire <command> [arguments...]" >&2
        exit 2
        ;;
    esac

    local runtime
    runtime="$(mktemp -d "${TMPDIR:-/tmp}/fretlark-sound.XXXXXX")"
    chmod 700 "$runtime"
    mkdir -p "$runtime/home" "$runtime/config" "$runtime/state"
    : >"$runtime/client.conf"

    # Whatever the caller's shell points at (another server, another runtime
    # directory, a client configuration) is set aside: everything meets here.
    unset PULSE_RUNTIME_PATH PULSE_STATE_PATH PULSE_CONFIG_PATH PULSE_COOKIE PULSE_SINK \
        PULSE_SOURCE PULSE_PROP PULSE_PROP_OVERRIDE PIPEWIRE_REMOTE PIPEWIRE_RUNTIME_DIR \
        PIPEWIRE_CONFIG_DIR PIPEWIRE_CONFIG_NAME PIPEWIRE_PROPS WIREPLUMBER_CONFIG_DIR
    export XDG_RUNTIME_DIR="$runtime"
    export HOME="$runtime/home"
    export XDG_CONFIG_HOME="$runtime/config"
    export XDG_STATE_HOME="$runtime/state"
    export PULSE_SERVER="unix:$runtime/pulse/native"
    export PULSE_CLIENTCONFIG="$runtime/client.conf"
    export FRETLARK_SOUND_RUNTIME="$runtime"
    export FRETLARK_SOUND_SERVER="$kind"
    export FRETLARK_SOUND_SERVER_CTL="$self"

    trap 'stop_all; rm -rf "$FRETLARK_SOUND_RUNTIME"' EXIT
    start_all
    "$@"
}

case "${1:-}" in
run)
    shift
    run "$@"
    ;;
stop)
    : "${FRETLARK_SOUND_RUNTIME:?only inside sound-server.sh run}"
    stop_pid_file pulse
    ;;
start)
    : "${FRETLARK_SOUND_RUNTIME:?only inside sound-server.sh run}"
    start_pulse_part
    ;;
*)
    echo "usage: $0 run pulseaudio|pipewire <command> [arguments...] | stop | start" >&2
    exit 2
    ;;
esac
