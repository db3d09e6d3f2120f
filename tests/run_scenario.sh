#!/usr/bin/env bash
# Runs one console script and checks what it should do. Header lines of the script:
#   #! exit N          expected exit status (default 0)
#   #! stderr TEXT     standard error must contain TEXT
#   #! stdout TEXT     standard output must contain TEXT
#   #! args ARGS...    extra arguments for `wildscope script` ($TESTS is the tests folder)
#   #! screens W H, W H ...   run the script once at each screen size (`--screen W H`)
set -u
bin=$1
script=$2
TESTS=$(cd "$(dirname "$0")" && pwd)
want_exit=0
want_err=()
want_out=()
args=()
screens=()
while IFS= read -r line; do
  case "$line" in
    "#! exit "*) want_exit=${line#"#! exit "} ;;
    "#! stderr "*) want_err+=("${line#"#! stderr "}") ;;
    "#! stdout "*) want_out+=("${line#"#! stdout "}") ;;
    "#! args "*) eval "args+=(${line#"#! args "})" ;;
    "#! screens "*) IFS=',' read -ra screens <<< "${line#"#! screens "}" ;;
  esac
done < "$script"

out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
[ ${#screens[@]} = 0 ] && screens=("")
status=0
for size in "${screens[@]}"; do
  screen=()
  # shellcheck disable=SC2206
  [ -n "$size" ] && screen=(--screen $size)
  (cd "$(dirname "$script")" && "$bin" script "$(basename "$script")" "${args[@]}" "${screen[@]}") >>"$out" 2>>"$err" </dev/null
  status=$?
  [ "$status" != 0 ] && { echo "at screen size ${size:-default}:" >>"$err"; break; }
done
ok=1
if [ "$status" != "$want_exit" ]; then
  echo "exit status $status, expected $want_exit"; ok=0
fi
for t in "${want_err[@]}"; do
  grep -qF -- "$t" "$err" || { echo "standard error lacks: $t"; ok=0; }
done
for t in "${want_out[@]}"; do
  grep -qF -- "$t" "$out" || { echo "standard output lacks: $t"; ok=0; }
done
if [ $ok = 0 ]; then
  echo "--- stdout"; cat "$out"; echo "--- stderr"; cat "$err"
  exit 1
fi
exit 0
