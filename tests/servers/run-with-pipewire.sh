#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command against a private PipeWire with its PulseAudio server and a
# null sink named "nullsink"; see sound-server.sh.
#   run-with-pipewire.sh <command> [arguments...]
exec "$(dirname "$(readlink -f "$0")")/sound-server.sh" run pipewire "$@"
