#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb) and ends the server after it. The server picks
# its display number itself (-displayfd), so that servers started at the same moment (two test
# runs on one machine) never take the same display. With --wm, a window manager (openbox) runs
# on the server first, as on a user's desktop: the command starts once it manages the screen.
# Usage: xvfb.sh [--wm] <width>x<height>x<depth> command [arguments...]
set -euo pipefail
gestor=""
if [ "${1:-}" = "--wm" ]; then
  gestor=openbox
  shift
fi
screen="$1"
shift
numero="$(mktemp)"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$numero" 2>/dev/null &
servidor=$!
wm=""
ajustes=""
trap '[ -n "$wm" ] && kill "$wm" 2>/dev/null; kill "$servidor" 2>/dev/null; wait "$servidor" 2>/dev/null; rm -f "$numero"; [ -n "$ajustes" ] && rm -rf "$ajustes"' EXIT
for ((i = 0; i < 300; i++)); do
  [ -s "$numero" ] && grep -q $'\n' "$numero" && break
  kill -0 "$servidor" 2>/dev/null || { echo "xvfb.sh: the X server did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$numero" ] || { echo "xvfb.sh: the X server gave no display" >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' < "$numero")"
if [ -n "$gestor" ]; then
  # Its own empty configuration folder: the user's settings of the machine play no part.
  ajustes="$(mktemp -d)"
  XDG_CONFIG_HOME="$ajustes" "$gestor" --sm-disable >/dev/null 2>&1 &
  wm=$!
  for ((i = 0; i < 100; i++)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "$wm" 2>/dev/null || { echo "xvfb.sh: $gestor did not start" >&2; exit 1; }
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    { echo "xvfb.sh: $gestor does not manage the screen" >&2; exit 1; }
fi
set +e
"$@"
rc=$?
exit "$rc"
