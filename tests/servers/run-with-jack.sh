#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command against a private JACK server with the dummy backend (no sound
# card), started under a name of its own so that it never meets the user's
# server or another test's. Its clients find it through JACK_DEFAULT_SERVER.
#   run-with-jack.sh <command> [arguments...]
set -euo pipefail

if ! command -v jackd >/dev/null; then
    echo "jackd is needed (package jackd2)" >&2
    exit 1
fi

name="fretlark-test-$$-$RANDOM"
log="$(mktemp "${TMPDIR:-/tmp}/fretlark-jack.XXXXXX")"
server=""
cleanup() {
    if [[ -n "$server" ]]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -f "$log"
}
trap cleanup EXIT

export JACK_DEFAULT_SERVER="$name"
# No realtime scheduling, which a test machine need not grant; long periods, so
# that a busy machine does not make the server miss cycles and drop messages.
jackd --no-realtime --name "$name" -d dummy -r 48000 -p 1024 >"$log" 2>&1 &
server=$!

if ! jack_wait --server "$name" --wait --timeout 15 >/dev/null 2>&1; then
    cat "$log" >&2
    echo "the private JACK server did not start" >&2
    exit 1
fi

"$@"
