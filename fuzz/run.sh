#!/usr/bin/env bash
# Runs each fuzz target for a short while on its seed corpus and its regression inputs, and
# fails on any crash, leak, time-out or sanitizer report. Built by the `fuzz` preset first.
#   fuzz/run.sh [TARGET...]        FUZZ_SECONDS (default 30) per target
# New inputs found go to a scratch folder, never into the committed corpus; a failing input
# is kept in build/fuzz/findings/ to be turned into a regression input.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-30}
bin=build/fuzz/fuzz
findings=build/fuzz/findings
all=(scene clip controller ads store_links console settings_store accounts mesh)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")
# The store and console targets write and sync files: on a memory file system a sync is free.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$findings"

# LeakSanitizer needs ptrace; where a sandbox forbids it, leaks cannot be checked.
leaks=1
probe=$(ASAN_OPTIONS=detect_leaks=1 "$bin/fuzz_ads" -runs=1 2>&1 </dev/null)
if grep -q "LeakSanitizer has encountered a fatal error" <<<"$probe"; then
  leaks=0
  echo "fuzz: LeakSanitizer cannot run here; leaks are not checked"
fi
export ASAN_OPTIONS="detect_leaks=$leaks:allocator_may_return_null=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

passed=0 failed=0
for t in "${targets[@]}"; do
  mkdir -p "$work/$t"
  log="$work/$t.log"
  seeds=("fuzz/corpus/$t")
  [ -d "fuzz/regressions/$t" ] && seeds+=("fuzz/regressions/$t")
  "$bin/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 -max_len=16384 -print_final_stats=1 \
    -artifact_prefix="$findings/$t-" "$work/$t" "${seeds[@]}" >"$log" 2>&1
  status=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  corpus=$(ls "$work/$t" | wc -l)
  if [ "$status" -eq 0 ]; then
    passed=$((passed + 1))
    echo "fuzz $t: ok, ${runs} runs in ${seconds} s (${speed}/s), ${corpus} new corpus entries"
  else
    failed=$((failed + 1))
    echo "fuzz $t: FAILED (status $status); the input is in $findings/"
    grep -E "ERROR|SUMMARY|Test unit written|runtime error|==[0-9]+==" "$log" | head -20
    tail -40 "$log"
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
