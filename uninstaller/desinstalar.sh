#!/bin/sh
# Removal tool of an installation: removes what the installation's list (named after -n, the
# Desinstalar.log that `cmake --install` wrote) says it installed, and nothing else. One entry a
# line, fields separated by a tab:
#   F <bytes> <SHA-256> <path>   a file installed, with its size and digest as installed: removed
#                                only while it is still that file, with the sharing lock the
#                                programs leave beside a database they opened ("<path>.lck")
#   F - - <path>                 the list itself: removed after the other files
#   D <path>                     a folder the installation created: removed when it is left
#                                empty (a folder that existed before is never on the list)
#   any other line is skipped
# A file inside the user's data or configuration folders (TESVA_DATA_DIR, TESVA_CONFIG_DIR,
# TESVA_WINDOWS_DIR and TESVA_SYSTEM_DIR, as Desinstalar hands them over) is never removed, nor is
# such a folder. The last message names what was left behind and why.
log=""
while [ $# -gt 0 ]; do
  case "$1" in
    -n) log="$2"; shift 2 ;;
    *) shift ;;
  esac
done
if [ -z "$log" ] || [ ! -f "$log" ]; then
  echo "desinstalar: no installation log given" >&2
  exit 1
fi
tab=$(printf '\t')
nl='
'

# The user's folders, with their links resolved.
protegidas=""
for carpeta in "${TESVA_DATA_DIR:-}" "${TESVA_CONFIG_DIR:-}" "${TESVA_WINDOWS_DIR:-}" "${TESVA_SYSTEM_DIR:-}"; do
  [ -n "$carpeta" ] || continue
  real=$(cd -- "$carpeta" 2>/dev/null && pwd -P) || real="$carpeta"
  protegidas="$protegidas${real%/}$nl"
done
# True when the file or folder $1 is one of the user's folders or lies inside one (links of
# its folder resolved).
del_usuario() {
  if [ -d "$1" ] && [ ! -L "$1" ]; then
    ruta=$(cd -- "$1" 2>/dev/null && pwd -P) || ruta="$1"
  else
    ruta=$(cd -- "$(dirname -- "$1")" 2>/dev/null && pwd -P) || ruta=$(dirname -- "$1")
    ruta="${ruta%/}/$(basename -- "$1")"
  fi
  printf '%s' "$protegidas" | while IFS= read -r p; do
    case "$ruta" in "$p" | "$p"/*) exit 3 ;; esac
  done
  [ $? -eq 3 ]
}

quedan=""
ficheros=0
carpetas=""
propia=""
while IFS="$tab" read -r tipo a b c || [ -n "$tipo" ]; do
  case "$tipo" in
    D) case "$a" in /*) carpetas="$carpetas$a$nl" ;; esac ;;
    F)
      case "$c" in /*) ;; *) continue ;; esac
      if [ "$a" = "-" ]; then
        propia="$c"
        continue
      fi
      [ -e "$c" ] || [ -L "$c" ] || continue
      if del_usuario "$c"; then
        quedan="$quedan  $c (en una carpeta de datos o de configuración del usuario)$nl"
      elif [ -L "$c" ] || [ ! -f "$c" ] || [ "$(($(wc -c < "$c")))" != "$a" ] ||
        [ "$(sha256sum < "$c" | cut -d' ' -f1)" != "$b" ]; then
        quedan="$quedan  $c (ha cambiado desde la instalación)$nl"
      else
        rm -f -- "$c" "$c.lck"
        ficheros=$((ficheros + 1))
      fi
      ;;
  esac
done < "$log"
# The list's own entry counts only when it names the list this tool was given.
if [ -n "$propia" ] && [ -f "$propia" ] && [ "$propia" -ef "$log" ]; then
  rm -f -- "$propia"
  ficheros=$((ficheros + 1))
fi

# The folders the installation created, each after the folders inside it.
vacias=0
if [ -n "$carpetas" ]; then
  resto=$(printf '%s' "$carpetas" | LC_ALL=C sort -r -u | while IFS= read -r d; do
    [ -d "$d" ] || continue
    if del_usuario "$d"; then
      printf '  %s/ (carpeta de datos o de configuración del usuario)\n' "$d"
    elif rmdir -- "$d" 2>/dev/null; then
      echo "+"
    else
      printf '  %s/ (no está vacía)\n' "$d"
    fi
  done)
  vacias=$(printf '%s\n' "$resto" | grep -c '^+$')
  quedan="$quedan$(printf '%s\n' "$resto" | grep -v '^+$')"
fi

quedan=$(printf '%s' "$quedan" | sed '/^$/d')
cuenta() { if [ "$1" -eq 1 ]; then echo "1 $2"; else echo "$1 $3"; fi; }
hecho="Desinstalación terminada: se han quitado $(cuenta "$ficheros" fichero ficheros) y $(cuenta "$vacias" carpeta carpetas)."
if [ -z "$quedan" ]; then
  echo "$hecho"
else
  echo "$hecho Se ha dejado:$nl$quedan"
fi
