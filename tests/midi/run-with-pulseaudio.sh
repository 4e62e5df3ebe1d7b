#!/usr/bin/env bash
# Runs a command against a private PulseAudio server with a null sink named
# "nullsink"; see sound-server.sh.
#   run-with-pulseaudio.sh <command> [arguments...]
exec "$(dirname "$(readlink -f "$0")")/sound-server.sh" run pulseaudio "$@"
