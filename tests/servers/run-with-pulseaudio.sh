#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command against a private PulseAudio server with a null sink named
# "nullsink"; see sound-server.sh.
#   run-with-pulseaudio.sh <command> [arguments...]
exec "$(dirname "$(readlink -f "$0")")/sound-server.sh" run pulseaudio "$@"
