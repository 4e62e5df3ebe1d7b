#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command against a private X server (Xvfb) on a display number that
# the server picks itself, so that it neither uses nor disturbs the user's.
#   run-with-xvfb.sh <command> [arguments...]
set -euo pipefail

if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is needed (package xvfb)" >&2
    exit 1
fi

runtime="$(mktemp -d "${TMPDIR:-/tmp}/fretlark-xvfb.XXXXXX")"
server=""
cleanup() {
    if [[ -n "$server" ]]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$runtime"
}
trap cleanup EXIT

Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$runtime/display" \
    >"$runtime/server.log" 2>&1 &
server=$!

for _ in $(seq 200); do
    [[ -s "$runtime/display" ]] && break
    if ! kill -0 "$server" 2>/dev/null; then
        cat "$runtime/server.log" >&2
        echo "the private X server did not start" >&2
        exit 1
    fi
    sleep 0.1
done
if [[ ! -s "$runtime/display" ]]; then
    echo "the private X server gave no display number" >&2
    exit 1
fi

export DISPLAY=":$(head -n1 "$runtime/display")"
"$@"
