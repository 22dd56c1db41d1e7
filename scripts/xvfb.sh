#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb) and ends the server after it. The server picks
# its display number itself (-displayfd), so that servers started at the same moment (two test
# runs on one machine) never take the same display.
# Usage: xvfb.sh <width>x<height>x<depth> command [arguments...]
set -euo pipefail
screen="$1"
shift
numero="$(mktemp)"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$numero" 2>/dev/null &
servidor=$!
trap 'kill "$servidor" 2>/dev/null; wait "$servidor" 2>/dev/null; rm -f "$numero"' EXIT
for ((i = 0; i < 300; i++)); do
  [ -s "$numero" ] && grep -q $'\n' "$numero" && break
  kill -0 "$servidor" 2>/dev/null || { echo "xvfb.sh: the X server did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$numero" ] || { echo "xvfb.sh: the X server gave no display" >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' < "$numero")"
set +e
"$@"
rc=$?
exit "$rc"
