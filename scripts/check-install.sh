#!/usr/bin/env bash
# Install check: installs a build with `cmake --install` into a scratch prefix, runs the
# installation as a user would and removes it with its own uninstaller.
#   1. Every file installed is on the installation's list of files (the uninstaller's).
#   2. The journey over the installation: the journey's program beside the installed TESVA_2003
#      finds the installed program folder and print module by itself; with an empty home it
#      answers the first run and goes through presenter, declarant, summary, perceptors, the
#      printed forms to PDF, the diskette file in the default folder, the Internet file, the
#      viewer and the rest (its record under <build>/install-check/journey/).
#   3. The installed TESVA_2003 itself started with an empty home under Xvfb: the first-run
#      question answered, the main window shown and closed from its menu.
#   4. The installed Desinstalar: its question answered Yes; every installed file is gone.
#   5. The README's own example, an installation into ~/.local of a home that already holds
#      empty ~/.local/bin and ~/.local/share/applications (HOME the scratch home, no XDG
#      variable): the first run as in 3, an installed file changed by hand, the uninstaller as
#      in 4. The user's databases (in the data folder beside the program folder) and settings
#      stay, the folders that were there before stay, the changed file stays and the removal
#      tool's last message names it; everything else installed is gone.
#   6. An installation into a ~/.local whose share/tesva2003 holds a user's database (the data
#      folder of an earlier version or of a build's run): refused, nothing written.
# Screenshots and logs in <build>/install-check/ (those of 5 in its local/).
# Usage: check-install.sh [build folder]   (default: build/ of this tree)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
out="$build/install-check"
rm -rf "$out"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "check-install: $*" >&2; exit 1; }

# 1. The installation and its list of files: installs into $1 and checks that every file under
# $1 is on the list and nothing else; the files, one a line, in $2/installed.txt.
install_into() {
  local prefix="$1" out="$2"
  cmake --install "$build" --prefix "$prefix" > "$out/install.log"
  local f lista="$prefix/share/tesva2003/Desinstalar.log"
  for f in bin/TESVA_2003 bin/Desinstalar share/tesva2003/ModImp/XWMODIMP share/tesva2003/TESVA_BDL.MDB \
    share/tesva2003/TESVA_BDE.MDB share/tesva2003/Desinstalar.Ini share/tesva2003/desinstalar.sh \
    share/applications/tesva2003.desktop; do
    [ -e "$prefix/$f" ] || fail "not installed: $f"
  done
  [ -f "$lista" ] || fail "no list of installed files"
  (cd "$prefix" && find . -type f | sed "s|^\.|$prefix|" | sort) > "$out/installed.txt"
  # The list's files: "F <bytes> <SHA-256> <path>" with tabs.
  grep $'^F\t' "$lista" | cut -f4- | sort > "$out/list.txt"
  if ! diff -u "$out/list.txt" "$out/installed.txt" > "$out/list.diff"; then
    fail "the installation's list of files is not what was installed (see $out/list.diff)"
  fi
}
# Waits (up to 30 s) for the removal tool, which runs on its own, to remove the list $1 and
# write its last message into the log $2 (it removes the folders after the list).
wait_removed() {
  local i
  for ((i = 0; i < 30; i++)); do
    [ ! -e "$1" ] && grep -q '^Desinstalación terminada' "$2" 2>/dev/null && return 0
    sleep 1
  done
  return 1
}
install_into "$prefix" "$out"
share="$prefix/share/tesva2003"

# The sanitizers' settings of a sanitized build reach the programs started with a clean
# environment below.
san=()
for v in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
  [ -n "${!v:-}" ] && san+=("$v=${!v}")
done

# 2. The journey over the installation, from the installation's bin/.
cp "$build/bin/recorrido_test" "$prefix/bin/recorrido_test"
mkdir -p "$work/journey-home"
if ! env -i "${san[@]}" PATH="$PATH" HOME="$work/journey-home" LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen \
  RECORRIDO_SALIDA="$out/journey" \
  bash "$here/scripts/xvfb.sh" 1280x1024x24 "$prefix/bin/recorrido_test" > "$out/journey.log" 2>&1; then
  fail "the journey over the installation failed (see $out/journey.log)"
fi
grep -q "Carpeta del programa: $share;" "$out/journey/index.html" ||
  fail "the journey did not run over the installed program folder"
rm -f "$prefix/bin/recorrido_test"

# 3 and 4, inside one X server: the installed programs driven with xdotool.
mkdir -p "$work/home"
cat > "$work/drive.sh" <<'EOF'
#!/usr/bin/env bash
set -uo pipefail
out="$1"
prefix="$2"
changed="${3:-}"
# Waits (up to $2 seconds) for a visible window whose title matches $1; prints its id.
wait_window() {
  local i id
  for ((i = 0; i < $2; i++)); do
    id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)"
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    [ -z "${pid:-}" ] || kill -0 "$pid" 2>/dev/null || return 1
    sleep 1
  done
  return 1
}
fail() { echo "check-install: $*" >&2; import -window root "$out/failure.png" 2>/dev/null; [ -z "${pid:-}" ] || kill "$pid" 2>/dev/null; exit 1; }

# Presses keys on a window until what they should bring about is true (a loaded machine may
# let the first press go by before the window takes it): presses $2... on window $1, then waits
# up to ten seconds for the check in $CHECK; five tries.
press_until() {
  local w="$1" try i
  shift
  for ((try = 0; try < 5; try++)); do
    xdotool windowfocus --sync "$w" 2>/dev/null
    for k in "$@"; do xdotool key "$k"; sleep 1; done
    for ((i = 0; i < 10; i++)); do
      eval "$CHECK" && return 0
      sleep 1
    done
    xdotool key Escape 2>/dev/null
  done
  return 1
}
ended() { ! kill -0 "$pid" 2>/dev/null; }
visible() { [ -n "$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)" ]; }

"$prefix/bin/TESVA_2003" > "$out/run.log" 2>&1 &
pid=$!
q="$(wait_window '^Instalaci.* en Red$' 120)" || fail "the first-run question did not appear (see $out/run.log)"
sleep 1
import -window root "$out/01_first_run_question.png"
CHECK="! visible '^Instalaci.* en Red$'" press_until "$q" Return || fail "the first-run question was not answered"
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
CHECK="ended" press_until "$m" alt+d s || fail "the program did not end when its main window was closed"
wait "$pid"
rc=$?
echo "program ended with $rc" >> "$out/run.log"
[ "$rc" -eq 0 ] || fail "the program ended with $rc"

# A file of the installation changed by hand: the uninstaller must leave it.
[ -z "$changed" ] || echo "# cambiado a mano" >> "$changed"
# The uninstaller: its question, answered Yes.
: > "$out/uninstall.log"
"$prefix/bin/Desinstalar" >> "$out/uninstall.log" 2>&1 &
pid=$!
d="$(wait_window '^Desinstalador de Aplicaciones$' 60)" || fail "the uninstaller's question did not appear (see $out/uninstall.log)"
sleep 1
import -window root "$out/04_uninstaller.png"
CHECK="ended" press_until "$d" alt+s || fail "the uninstaller did not end after its question was answered"
wait "$pid"
rc=$?
echo "uninstaller ended with $rc" >> "$out/uninstall.log"
[ "$rc" -eq 0 ] || fail "the uninstaller ended with $rc"
exit 0
EOF

env -i "${san[@]}" PATH="$PATH" HOME="$work/home" LANG=C.UTF-8 LC_ALL=C.UTF-8 \
  bash "$here/scripts/xvfb.sh" 1280x800x24 bash "$work/drive.sh" "$out" "$prefix"
# The data folder was empty: the first run must have put the working data there.
test -f "$work/home/.local/share/tesva2003/TESVA_BDE.MDB" || fail "no data database written"
# The removal tool runs on its own: every installed file goes, and the folders it created.
wait_removed "$share/Desinstalar.log" "$out/uninstall.log" || fail "the removal tool did not end (see $out/uninstall.log)"
while IFS= read -r f; do
  [ -e "$f" ] && fail "still there after the uninstaller: $f"
done < "$out/installed.txt"
[ ! -e "$prefix" ] || fail "the prefix, which the installation created, is still there: $(find "$prefix" ! -type d | head -5)"

# 5. Into ~/.local, as the README says, over folders that were there before.
home="$work/home-local"
local_out="$out/local"
mkdir -p "$local_out" "$home/.local/bin" "$home/.local/share/applications"
(cd "$home" && find . -type d | sort) > "$local_out/folders-before.txt"
install_into "$home/.local" "$local_out"
cambiado="$home/.local/share/applications/tesva2003.desktop"
env -i "${san[@]}" PATH="$PATH" HOME="$home" LANG=C.UTF-8 LC_ALL=C.UTF-8 \
  bash "$here/scripts/xvfb.sh" 1280x800x24 bash "$work/drive.sh" "$local_out" "$home/.local" "$cambiado"
datos="$home/.local/share/tesva2003-datos"
for f in TESVA_BDE.MDB XW03RED.MDB; do
  test -f "$datos/$f" || fail "no data database $f written into $datos"
done
wait_removed "$home/.local/share/tesva2003/Desinstalar.log" "$local_out/uninstall.log" ||
  fail "the removal tool did not end (see $local_out/uninstall.log)"
for f in "$datos/TESVA_BDE.MDB" "$datos/XW03RED.MDB" "$home/.config/tesva2003/TESVA_2003.INI" "$cambiado"; do
  test -f "$f" || fail "the uninstaller removed $f"
done
while IFS= read -r d; do
  test -d "$home/$d" || fail "the uninstaller removed the folder $d, which was there before the installation"
done < "$local_out/folders-before.txt"
while IFS= read -r f; do
  [ "$f" = "$cambiado" ] && continue
  [ -e "$f" ] && fail "still there after the uninstaller: $f"
done < "$local_out/installed.txt"
[ ! -e "$home/.local/share/tesva2003" ] || fail "the program folder is still there: $(find "$home/.local/share/tesva2003" | head -5)"
grep -qF "  $cambiado (ha cambiado desde la instalación)" "$local_out/uninstall.log" ||
  fail "the removal tool's last message does not name the changed file (see $local_out/uninstall.log)"
# 6. Into a ~/.local whose share/tesva2003 is a user's data folder (an earlier version's, or a
# build's run): nothing is installed and the user's database stays as it was.
home="$work/home-data"
mkdir -p "$home/.local/share/tesva2003"
printf 'datos del usuario' > "$home/.local/share/tesva2003/TESVA_BDE.MDB"
if cmake --install "$build" --prefix "$home/.local" > "$out/install-over-data.log" 2>&1; then
  fail "installed over a user's data folder (see $out/install-over-data.log)"
fi
[ "$(cat "$home/.local/share/tesva2003/TESVA_BDE.MDB")" = "datos del usuario" ] ||
  fail "the installation over a user's data folder changed its database"
[ ! -e "$home/.local/bin" ] || fail "the refused installation installed something: $(find "$home/.local/bin" | head -3)"
grep -q "Nothing installed" "$out/install-over-data.log" || fail "no reason given (see $out/install-over-data.log)"
echo "check-install: passed; screenshots in $out"
