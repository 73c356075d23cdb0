#!/usr/bin/env bash
# Starts the program; without a display it runs on a virtual X server so that
# `make run` still works on a headless machine (a screenshot can be taken there).
set -euo pipefail
program="$1"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program"
fi
echo "start: no display found; running on a virtual X server (xvfb-run)." >&2
exec xvfb-run -a -s "-screen 0 1600x900x24" "$program"
