#!/usr/bin/env bash
# Install check: clones the current commit into an empty folder and runs the README's run
# command there under xvfb-run, with an empty home and empty data and configuration folders.
# It answers the first-run question, takes screenshots of the question and of the main window
# (build/install-check/ of this tree), closes the main window and checks that the program ended.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$here/build/install-check"
rm -rf "$out"
mkdir -p "$out"
commit="$(git -C "$here" rev-parse HEAD)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
git clone -q --no-checkout "$here" "$work/src"
git -C "$work/src" checkout -q "$commit"
mkdir -p "$work/home"

# The run itself, inside the X server: the program in the background, driven with xdotool.
cat > "$work/drive.sh" <<'EOF'
#!/usr/bin/env bash
set -uo pipefail
out="$1"
cd "$2"
bash scripts/run.sh > "$out/run.log" 2>&1 &
pid=$!
# Waits (up to $2 seconds) for a visible window whose title matches $1; prints its id.
wait_window() {
  local i id
  for ((i = 0; i < $2; i++)); do
    id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)"
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 1
  done
  return 1
}
fail() { echo "check-install: $*" >&2; import -window root "$out/failure.png" 2>/dev/null; kill "$pid" 2>/dev/null; exit 1; }

# Building from scratch takes most of the time.
q="$(wait_window '^Instalaci.* en Red$' 3600)" || fail "the first-run question did not appear (see $out/run.log)"
sleep 1
import -window root "$out/01_first_run_question.png"
xdotool windowfocus --sync "$q" 2>/dev/null
xdotool key Return
m="$(wait_window '^Retenciones e ingresos' 120)" || fail "the main window did not appear"
# The notice shown when the main window is first activated (a window without a title of its
# own), accepted.
xdotool windowfocus --sync "$m" 2>/dev/null
if n="$(wait_window '^$' 20)"; then
  sleep 1
  import -window root "$out/02_notice.png"
  xdotool windowfocus --sync "$n" 2>/dev/null
  xdotool key Return
fi
sleep 1
import -window root "$out/03_main_window.png"
# Closes the main window from its menu: Declarant, Exit.
xdotool windowfocus --sync "$m" 2>/dev/null
xdotool key alt+d
sleep 1
xdotool key s
for ((i = 0; i < 30; i++)); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 1
done
if kill -0 "$pid" 2>/dev/null; then fail "the program did not end when its main window was closed"; fi
wait "$pid"
rc=$?
echo "program ended with $rc" >> "$out/run.log"
[ "$rc" -eq 0 ] || { echo "check-install: the program ended with $rc" >&2; exit 1; }
exit 0
EOF

env -i PATH="$PATH" HOME="$work/home" LANG=C.UTF-8 LC_ALL=C.UTF-8 \
  XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config" \
  ${CMAKE_CXX_COMPILER_LAUNCHER:+CMAKE_CXX_COMPILER_LAUNCHER="$CMAKE_CXX_COMPILER_LAUNCHER"} \
  ${CCACHE_DIR:+CCACHE_DIR="$CCACHE_DIR"} ${CCACHE_BASEDIR:+CCACHE_BASEDIR="$CCACHE_BASEDIR"} \
  xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/drive.sh" "$out" "$work/src"
# The data folder was empty: the first run must have put the working data there.
test -f "$work/home/data/tesva2003/TESVA_BDE.MDB" || { echo "check-install: no data database written" >&2; exit 1; }
echo "check-install: passed; screenshots in $out"
