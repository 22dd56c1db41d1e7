#!/bin/sh
# Removal tool of an installation: removes every file listed, one per line, in the log named
# after -n (the list the installation wrote), with the sharing lock the programs leave beside a
# database they opened ("<file>.lck"), then the folders it leaves empty.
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
while IFS= read -r fichero || [ -n "$fichero" ]; do
  [ -n "$fichero" ] || continue
  rm -f -- "$fichero" "$fichero.lck"
  carpeta=$(dirname -- "$fichero")
  rmdir -p -- "$carpeta" 2>/dev/null || true
done < "$log"
