#!/usr/bin/env bash
# Install check: installs a build with the README's own install command into scratch prefixes
# and homes, runs the installations as a user would and removes them with their own uninstaller.
#   1. Into a scratch prefix (the README's command with that prefix): every file installed is on
#      the installation's list of files (the uninstaller's) with its size and digest as
#      installed, and the programs carry no debug information.
#   2. The journey over the installation: the journey's program beside the installed TESVA_2003
#      finds the installed program folder and print module by itself; with an empty home it
#      answers the first run and goes through presenter, declarant, summary, perceptors, the
#      printed forms to PDF, the diskette file in the default folder, the Internet file, the
#      viewer and the rest (its record under <build>/install-check/journey/).
#   3. The installed TESVA_2003 itself started with an empty home under Xvfb: the first-run
#      question answered, the main window shown and closed from its menu.
#   4. The installed Desinstalar: its question answered Yes; every installed file is gone.
#   5. The README's order of steps, in a scratch home that already holds empty ~/.local/bin and
#      ~/.local/share/applications (HOME that home, no XDG variable): the build's program started
#      as scripts/run.sh starts it, its first run answered and the presenter typed into its
#      window; then the README's install command as written, into ~/.local; the installed
#      TESVA_2003 started: no first-run question, it opens the data database the build's run
#      wrote and finds the presenter there (its presentation window opens); an installed file
#      changed by hand; the uninstaller as in 4. The user's data and settings stay, the folders
#      that were there before stay, the changed file stays and the removal tool's last message
#      names it; everything else installed is gone.
#   6. An installation into ~/.local made before the program folder moved to lib/ (its program
#      folder ~/.local/share/tesva2003, with its uninstaller's settings and list): the build's
#      program beside it keeps the data in tesva2003-datos and leaves that program folder as it
#      was; a file of the user's put into that program folder stops the README's install command
#      before anything is written; without it, the command replaces the earlier installation
#      (its program folder goes, tesva2003-datos becomes ~/.local/share/tesva2003) and the
#      installed TESVA_2003 finds the presenter typed before.
#   7. An installation into a prefix whose program folder holds a file that no installation put
#      there: refused, nothing written.
# Screenshots and logs in <build>/install-check/ (those of 5 in its local/, of 6 in earlier/).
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

# The README's install command, as written: run from a tree whose build/ is the build checked.
readme_install="$(grep -m1 -E '^    cmake --install build ' "$here/README.md" | sed 's/#.*//; s/ *$//; s/^ *//')"
[ -n "$readme_install" ] || fail "no install command in the README"
case "$readme_install" in *'~/.local'*) ;; *) fail "the README's install command does not install into ~/.local: $readme_install" ;; esac
mkdir -p "$work/tree"
ln -s "$build" "$work/tree/build"
# Runs the README's install command with HOME=$1 (and ~/.local replaced by $2 when given); its
# output into $3.
readme_command() {
  local cmd="$readme_install"
  [ -z "${2:-}" ] || cmd="${cmd//'~/.local'/$2}"
  (cd "$work/tree" && env -i PATH="$PATH" HOME="$1" bash -c "$cmd") > "$3" 2>&1
}

# 1. The installation and its list of files: installs (HOME $1, into $2, or ~/.local when $2 is
# empty) and checks that every file under the prefix is on the list with its size and digest,
# and nothing else; the files, one a line, in $3/installed.txt.
install_into() {
  local home="$1" prefix="${2:-$1/.local}" out="$3"
  # The user's data folder, left out of what the installation put there; the installation
  # leaves it as it was (the one an earlier installation kept beside its program folder
  # becomes it, whole).
  local datos="$home/.local/share/tesva2003"
  local antes="$datos"
  [ -d "$datos-datos" ] && antes="$datos-datos"
  snapshot "$antes" > "$out/data-before.txt"
  readme_command "$home" "${2:-}" "$out/install.log" || fail "the installation failed (see $out/install.log)"
  snapshot "$datos" > "$out/data-after.txt"
  diff -u "$out/data-before.txt" "$out/data-after.txt" > "$out/data.diff" ||
    fail "the installation changed the user's data folder (see $out/data.diff)"
  local f lista="$prefix/lib/tesva2003/Desinstalar.log"
  for f in bin/TESVA_2003 bin/Desinstalar lib/tesva2003/ModImp/XWMODIMP lib/tesva2003/TESVA_BDL.MDB \
    lib/tesva2003/TESVA_BDE.MDB lib/tesva2003/Desinstalar.Ini lib/tesva2003/desinstalar.sh \
    share/applications/tesva2003.desktop; do
    [ -e "$prefix/$f" ] || fail "not installed: $f"
  done
  [ -f "$lista" ] || fail "no list of installed files"
  (cd "$prefix" && find . -type f | sed "s|^\.|$prefix|" | grep -v "^$datos/" | sort) > "$out/installed.txt"
  # The list's files: "F <bytes> <SHA-256> <path>" with tabs.
  grep $'^F\t' "$lista" | cut -f4- | sort > "$out/list.txt"
  if ! diff -u "$out/list.txt" "$out/installed.txt" > "$out/list.diff"; then
    fail "the installation's list of files is not what was installed (see $out/list.diff)"
  fi
  local bytes suma ruta
  while IFS=$'\t' read -r _ bytes suma ruta; do
    [ "$bytes" = "-" ] && continue
    [ "$(stat -c %s "$ruta")" = "$bytes" ] && [ "$(sha256sum < "$ruta" | cut -d' ' -f1)" = "$suma" ] ||
      fail "the list does not record $ruta as installed"
  done < <(grep $'^F\t' "$lista")
  for f in bin/TESVA_2003 bin/Desinstalar lib/tesva2003/ModImp/XWMODIMP; do
    if readelf -S "$prefix/$f" | grep -q '\.debug_info'; then
      fail "installed with its debug information: $f ($(stat -c %s "$prefix/$f") bytes)"
    fi
  done
}
# The files under the folder $1, with their digests, one a line ("" when it does not exist).
snapshot() {
  [ -d "$1" ] || return 0
  (cd "$1" && find . -type f -exec sha256sum {} + | sort -k2)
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
# The presenter in the data database $1: what the build's run typed.
has_presenter() {
  sqlite3 "file:$1?mode=ro" "SELECT NIF FROM PRESENTADOR" 2>/dev/null | grep -qx 12345678Z
}
mkdir -p "$work/home-prefix"
install_into "$work/home-prefix" "$prefix" "$out"
programa="$prefix/lib/tesva2003"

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
grep -q "Carpeta del programa: $programa;" "$out/journey/index.html" ||
  fail "the journey did not run over the installed program folder"
rm -f "$prefix/bin/recorrido_test"

# The programs driven with xdotool, each run inside an X server of its own:
#   drive.sh <out> <program> [steps...]   TESVA_2003 started; steps, in this order:
#     primera      the first-run question is asked and answered (else it must not be asked)
#     presentador  the presenter typed into its window and accepted
#     seleccion    the presentation's selection window opens (a presenter is stored): closed
#     abre=<file>  the running program has <file> open
#   drive.sh <out> desinstalar <prefix> [changed file]   the file changed by hand, then
#     <prefix>/bin/Desinstalar, its question answered Yes
cat > "$work/drive.sh" <<'EOF'
#!/usr/bin/env bash
set -uo pipefail
out="$1"
shift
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
# Types $1 into the field with the focus (when not empty), then Tab.
field() {
  [ -z "$1" ] || xdotool type --delay 50 "$1"
  xdotool key Tab
  sleep 0.3
}

if [ "$1" = "desinstalar" ]; then
  prefix="$2"
  changed="${3:-}"
  # A file of the installation changed by hand: the uninstaller must leave it.
  [ -z "$changed" ] || echo "# cambiado a mano" >> "$changed"
  : > "$out/uninstall.log"
  "$prefix/bin/Desinstalar" >> "$out/uninstall.log" 2>&1 &
  pid=$!
  d="$(wait_window '^Desinstalador de Aplicaciones$' 60)" || fail "the uninstaller's question did not appear (see $out/uninstall.log)"
  sleep 3  # its first paint
  import -window root "$out/04_uninstaller.png"
  CHECK="ended" press_until "$d" alt+s || fail "the uninstaller did not end after its question was answered"
  wait "$pid"
  rc=$?
  echo "uninstaller ended with $rc" >> "$out/uninstall.log"
  [ "$rc" -eq 0 ] || fail "the uninstaller ended with $rc"
  exit 0
fi

program="$1"
shift
"$program" > "$out/run.log" 2>&1 &
pid=$!
if [ "${1:-}" = "primera" ]; then
  shift
  q="$(wait_window '^Instalaci.* en Red$' 120)" || fail "the first-run question did not appear (see $out/run.log)"
  sleep 1
  import -window root "$out/01_first_run_question.png"
  CHECK="! visible '^Instalaci.* en Red$'" press_until "$q" Return || fail "the first-run question was not answered"
fi
m="$(wait_window '^Retenciones e ingresos' 120)" || fail "the main window did not appear (see $out/run.log)"
visible '^Instalaci.* en Red$' && fail "the first-run question was asked again"
# The notice shown when the main window is first activated: a window of the program without a
# title of its own (an empty WM_NAME), accepted; up to 20 s for it.
notice() {
  comm -12 <(xdotool search --onlyvisible --class '^TESVA_2003$' 2>/dev/null | sort) \
    <(xdotool search --onlyvisible --name '^$' 2>/dev/null | sort) | head -n1
}
xdotool windowfocus --sync "$m" 2>/dev/null
for ((i = 0; i < 20; i++)); do
  n="$(notice)"
  if [ -n "$n" ]; then
    sleep 1
    import -window root "$out/02_notice.png"
    CHECK='[ -z "$(notice)" ]' press_until "$n" Return || fail "the notice was not accepted"
    break
  fi
  sleep 1
done
sleep 1
import -window root "$out/03_main_window.png"
for paso in "$@"; do
  case "$paso" in
    presentador)
      # Presenter (Alt+R): NIF, name, street type, its list's button, street, number, letter,
      # stair, floor, door, province, its list's button, municipality, postcode; the contact is
      # the presenter (its name then filled in), then three more stops to the telephone.
      CHECK="visible '^Datos del presentador$'" press_until "$m" alt+r || fail "the presenter's window did not open"
      p="$(wait_window '^Datos del presentador$' 5)"
      sleep 1
      for v in 12345678z "arana etxeberria, jon" CL "" "KALEA NAGUSIA" 1 "" "" "" "" VANT "" BILBO 48001; do
        field "$v"
      done
      xdotool key space
      sleep 1
      field ""
      field ""
      field ""
      xdotool type --delay 50 944000000
      sleep 1
      import -window root "$out/05_presenter.png"
      CHECK="! visible '^Datos del presentador$'" press_until "$p" alt+a ||
        fail "the presenter's window did not take the presenter (see $out/failure.png)"
      ;;
    seleccion)
      # Presentation (Alt+P) opens its selection window only over a stored presenter.
      CHECK="visible '^Selecci.*n de declaraciones$'" press_until "$m" alt+p ||
        fail "the presentation did not open: no presenter stored where the program looked"
      s="$(wait_window '^Selecci.*n de declaraciones$' 5)"
      sleep 1
      import -window root "$out/06_selection.png"
      CHECK="! visible '^Selecci.*n de declaraciones$'" press_until "$s" alt+s || fail "the selection window did not close"
      ;;
    abre=*)
      f="${paso#abre=}"
      abiertos="$(for d in "/proc/$pid/fd/"*; do readlink "$d"; done 2>/dev/null)"
      printf '%s\n' "$abiertos" | grep -qxF -- "$f" ||
        fail "the program does not have $f open; its databases: $(printf '%s\n' "$abiertos" | grep 'MDB$' | tr '\n' ' ')"
      ;;
    *) fail "unknown step $paso" ;;
  esac
done
# Closes the main window from its menu: Declarant, Exit.
CHECK="ended" press_until "$m" alt+d s || fail "the program did not end when its main window was closed"
wait "$pid"
rc=$?
echo "program ended with $rc" >> "$out/run.log"
[ "$rc" -eq 0 ] || fail "the program ended with $rc"
exit 0
EOF
# drive <home> <out> <arguments of drive.sh>
drive() {
  local home="$1" o="$2"
  shift 2
  env -i "${san[@]}" PATH="$PATH" HOME="$home" LANG=C.UTF-8 LC_ALL=C.UTF-8 \
    bash "$here/scripts/xvfb.sh" 1280x800x24 bash "$work/drive.sh" "$o" "$@"
}

# 3 and 4.
mkdir -p "$work/home"
drive "$work/home" "$out" "$prefix/bin/TESVA_2003" primera abre="$programa/TESVA_BDL.MDB"
# The data folder was empty: the first run must have put the working data there.
test -f "$work/home/.local/share/tesva2003/TESVA_BDE.MDB" || fail "no data database written"
drive "$work/home" "$out" desinstalar "$prefix"
# The removal tool runs on its own: every installed file goes, and the folders it created.
wait_removed "$programa/Desinstalar.log" "$out/uninstall.log" || fail "the removal tool did not end (see $out/uninstall.log)"
while IFS= read -r f; do
  [ -e "$f" ] && fail "still there after the uninstaller: $f"
done < "$out/installed.txt"
[ ! -e "$prefix" ] || fail "the prefix, which the installation created, is still there: $(find "$prefix" ! -type d | head -5)"

# 5. The README's order of steps: the build's run, the installation into ~/.local over folders
# that were there before, the installed program over the same data.
home="$work/home-local"
local_out="$out/local"
mkdir -p "$local_out/build-run" "$home/.local/bin" "$home/.local/share/applications"
datos="$home/.local/share/tesva2003"
drive "$home" "$local_out/build-run" "$build/bin/TESVA_2003" primera presentador
has_presenter "$datos/TESVA_BDE.MDB" || fail "the build's run did not store the presenter in $datos"
(cd "$home" && find . -type d | sort) > "$local_out/folders-before.txt"
install_into "$home" "" "$local_out"
drive "$home" "$local_out" "$home/.local/bin/TESVA_2003" abre="$datos/TESVA_BDE.MDB" \
  abre="$home/.local/lib/tesva2003/TESVA_BDL.MDB" seleccion
cambiado="$home/.local/share/applications/tesva2003.desktop"
drive "$home" "$local_out" desinstalar "$home/.local" "$cambiado"
wait_removed "$home/.local/lib/tesva2003/Desinstalar.log" "$local_out/uninstall.log" ||
  fail "the removal tool did not end (see $local_out/uninstall.log)"
has_presenter "$datos/TESVA_BDE.MDB" || fail "the uninstaller removed the user's data in $datos"
for f in "$datos/XW03RED.MDB" "$home/.config/tesva2003/TESVA_2003.INI" "$cambiado"; do
  test -f "$f" || fail "the uninstaller removed $f"
done
while IFS= read -r d; do
  test -d "$home/$d" || fail "the uninstaller removed the folder $d, which was there before the installation"
done < "$local_out/folders-before.txt"
while IFS= read -r f; do
  [ "$f" = "$cambiado" ] && continue
  [ -e "$f" ] && fail "still there after the uninstaller: $f"
done < "$local_out/installed.txt"
[ ! -e "$home/.local/lib/tesva2003" ] || fail "the program folder is still there: $(find "$home/.local/lib/tesva2003" | head -5)"
[ ! -e "$datos-datos" ] || fail "a second data folder was made: $datos-datos"
grep -qF "  $cambiado (ha cambiado desde la instalación)" "$local_out/uninstall.log" ||
  fail "the removal tool's last message does not name the changed file (see $local_out/uninstall.log)"

# 6. An installation made before the program folder moved: its program folder in
# ~/.local/share/tesva2003 with its settings and its list, as its `cmake --install` wrote them
# (here made of a current installation moved there).
home="$work/home-earlier"
earlier_out="$out/earlier"
mkdir -p "$earlier_out/build-run" "$earlier_out/refused"
readme_command "$home" "$work/staging" "$earlier_out/staging.log" || fail "no installation to make the earlier one of"
anterior="$home/.local/share/tesva2003"
mkdir -p "$home/.local/share/applications" "$home/.local/bin"
mv "$work/staging/lib/tesva2003" "$anterior"
mv "$work/staging/bin/TESVA_2003" "$work/staging/bin/Desinstalar" "$home/.local/bin/"
mv "$work/staging/share/applications/tesva2003.desktop" "$home/.local/share/applications/"
rm -rf "$work/staging"
printf '[Configuracion]\r\nAppRemovalLog=%s\r\nAppRemovalExe=%s\r\nAplicacion=TESVA 2003 - Modelo 188\r\n' \
  "$anterior/Desinstalar.log" "$anterior/desinstalar.sh" > "$anterior/Desinstalar.Ini"
{
  (cd "$home/.local" && find . -type f ! -name Desinstalar.log | sed "s|^\.|$home/.local|" | sort) | while IFS= read -r f; do
    printf 'F\t%s\t%s\t%s\n' "$(stat -c %s "$f")" "$(sha256sum < "$f" | cut -d' ' -f1)" "$f"
  done
  printf 'F\t-\t-\t%s\n' "$anterior/Desinstalar.log"
  (cd "$home" && find .local -type d | sed "s|^|$home/|" | sort) | while IFS= read -r d; do printf 'D\t%s\n' "$d"; done
} > "$work/earlier.log"
mv "$work/earlier.log" "$anterior/Desinstalar.log"
cp "$anterior/Desinstalar.log" "$earlier_out/earlier-list.txt"
# The build's program beside it: the data beside that program folder, which stays as installed.
drive "$home" "$earlier_out/build-run" "$build/bin/TESVA_2003" primera presentador
has_presenter "$anterior-datos/TESVA_BDE.MDB" || fail "the build's run beside an earlier installation did not keep the data in $anterior-datos"
# A file of the user's in that program folder: nothing installed, nothing replaced.
echo "notas del usuario" > "$anterior/notas.txt"
sha_bin="$(sha256sum < "$home/.local/bin/TESVA_2003")"
if readme_command "$home" "" "$earlier_out/refused/install.log"; then
  fail "replaced an earlier installation whose program folder holds a user's file (see $earlier_out/refused/install.log)"
fi
grep -q "Nothing installed" "$earlier_out/refused/install.log" || fail "no reason given (see $earlier_out/refused/install.log)"
grep -qF "$anterior/notas.txt" "$earlier_out/refused/install.log" || fail "the refusal does not name the user's file"
[ ! -e "$home/.local/lib" ] && [ "$(sha256sum < "$home/.local/bin/TESVA_2003")" = "$sha_bin" ] &&
  [ -f "$anterior/Desinstalar.Ini" ] && [ -f "$anterior-datos/TESVA_BDE.MDB" ] ||
  fail "the refused installation changed something"
rm "$anterior/notas.txt"
# Replaced: the earlier program folder goes, its data folder becomes the data folder.
install_into "$home" "" "$earlier_out"
[ ! -e "$anterior-datos" ] && [ ! -e "$anterior/Desinstalar.Ini" ] && [ ! -e "$anterior/ModImp" ] ||
  fail "the earlier installation was not replaced: $(ls "$home/.local/share")"
has_presenter "$anterior/TESVA_BDE.MDB" || fail "the data of the earlier installation are not in $anterior"
grep -qxF "D	$home/.local/bin" "$home/.local/lib/tesva2003/Desinstalar.log" ||
  fail "the folders the earlier installation created are not on the new list"
drive "$home" "$earlier_out" "$home/.local/bin/TESVA_2003" abre="$anterior/TESVA_BDE.MDB" seleccion

# 7. A program folder holding a file that no installation put there: nothing installed.
home="$work/home-foreign"
mkdir -p "$home/.local/lib/tesva2003"
printf 'datos del usuario' > "$home/.local/lib/tesva2003/TESVA_BDE.MDB"
if readme_command "$home" "" "$out/install-over-data.log"; then
  fail "installed over a file that no installation put there (see $out/install-over-data.log)"
fi
[ "$(cat "$home/.local/lib/tesva2003/TESVA_BDE.MDB")" = "datos del usuario" ] ||
  fail "the refused installation changed the user's file"
[ ! -e "$home/.local/bin" ] || fail "the refused installation installed something: $(find "$home/.local/bin" | head -3)"
grep -q "Nothing installed" "$out/install-over-data.log" || fail "no reason given (see $out/install-over-data.log)"
echo "check-install: passed; screenshots in $out"
