#!/bin/sh
# A stand-in of a printer family's driver program for the tests, copied beside the "executable" under the
# program's name. It records its arguments (one call a line, each argument followed by "|"), waits when asked
# and leaves the result and error files the test prepared: "skrypt_wyn" becomes df_wyn<ns>.txt and
# "skrypt_err" df_err<ns>.txt; without "skrypt_err" it leaves no error file.
dir=$(dirname "$0")
ns=
for a in "$@"; do
  case $a in
    ns=*) ns=${a#ns=} ;;
  esac
done
for a in "$@"; do
  printf '%s|' "$a"
done >> "$dir/wywolania"
printf '\n' >> "$dir/wywolania"
if [ -f "$dir/skrypt_czekaj" ]; then
  sleep "$(cat "$dir/skrypt_czekaj")"
fi
if [ -f "$dir/skrypt_wyn" ]; then
  cp "$dir/skrypt_wyn" "$dir/df_wyn$ns.txt"
fi
if [ -f "$dir/skrypt_err" ]; then
  cp "$dir/skrypt_err" "$dir/df_err$ns.txt"
fi
exit 0
