#!/usr/bin/env bash
# Runs a command against a private PulseAudio server whose one output is a null
# sink named "nullsink", recordable at "nullsink.monitor". Nothing of the user's
# own sound session is used or changed, and no sound card is needed.
#   run-with-pulseaudio.sh <command> [arguments...]
set -euo pipefail

if ! command -v pulseaudio >/dev/null || ! command -v pactl >/dev/null; then
    echo "pulseaudio and pactl are needed (packages pulseaudio, pulseaudio-utils)" >&2
    exit 1
fi

runtime="$(mktemp -d "${TMPDIR:-/tmp}/fretlark-pulse.XXXXXX")"
server=""
cleanup() {
    if [[ -n "$server" ]]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$runtime"
}
trap cleanup EXIT

# The server and its clients meet in the private runtime directory; HOME is
# private to the server too, so that it writes no cookie into the real one.
export XDG_RUNTIME_DIR="$runtime"
export PULSE_SERVER="unix:$runtime/pulse/native"
HOME="$runtime" pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --load="module-native-protocol-unix auth-anonymous=1" \
    --load="module-null-sink sink_name=nullsink rate=48000" \
    >"$runtime/server.log" 2>&1 &
server=$!

for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    if ! kill -0 "$server" 2>/dev/null; then
        cat "$runtime/server.log" >&2
        echo "the private PulseAudio server did not start" >&2
        exit 1
    fi
    sleep 0.1
done
pactl info >/dev/null

"$@"
