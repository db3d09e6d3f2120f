#!/usr/bin/env bash
# Runs each fuzz target for a short while on its seed corpus and its regression inputs, and
# fails on any crash, leak, time-out or sanitizer report. Built by the `fuzz` preset first.
#   fuzz/run.sh [TARGET...]        FUZZ_SECONDS (default 30) per target, FUZZ_JOBS (the cores)
#                                  targets side by side
# New inputs found go to a scratch folder, never into the committed corpus; a failing input
# is kept in build/fuzz/findings/ to be turned into a regression input.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-30}
bin=build/fuzz/fuzz
findings=build/fuzz/findings
# The targets are the build's own list (fuzz/CMakeLists.txt), so the two never part.
read -r -a all <<<"$(sed -n 's/^set(WS_FUZZ_TARGETS \(.*\))$/\1/p' fuzz/CMakeLists.txt)"
[ ${#all[@]} -gt 0 ] || { echo "fuzz: no target list in fuzz/CMakeLists.txt" >&2; exit 1; }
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

# One target per core at a time: each libFuzzer process is single-threaded.
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 1)}
[ "$jobs" -ge 1 ] 2>/dev/null || jobs=1

# run_one TARGET: fuzzes it and writes its verdict line (and, on failure, the excerpt) to
# $work/TARGET.verdict and the fuzzer's exit status to $work/TARGET.status.
run_one() {
  local t=$1 log="$work/$1.log" out="$work/$1.verdict"
  mkdir -p "$work/$t"
  local seeds=("fuzz/corpus/$t")
  [ -d "fuzz/regressions/$t" ] && seeds+=("fuzz/regressions/$t")
  "$bin/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 -max_len=16384 -print_final_stats=1 \
    -artifact_prefix="$findings/$t-" "$work/$t" "${seeds[@]}" >"$log" 2>&1
  local status=$?
  local runs speed corpus
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  corpus=$(ls "$work/$t" | wc -l)
  if [ "$status" -eq 0 ]; then
    echo "fuzz $t: ok, ${runs} runs in ${seconds} s (${speed}/s), ${corpus} new corpus entries" >"$out"
  else
    {
      echo "fuzz $t: FAILED (status $status); the input is in $findings/"
      grep -E "ERROR|SUMMARY|Test unit written|runtime error|==[0-9]+==" "$log" | head -20
      tail -40 "$log"
    } >"$out"
  fi
  echo "$status" >"$work/$t.status"
}

running=0
for t in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  run_one "$t" &
  running=$((running + 1))
done
wait
passed=0 failed=0
for t in "${targets[@]}"; do
  if [ "$(cat "$work/$t.status" 2>/dev/null)" = 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
  cat "$work/$t.verdict" 2>/dev/null || echo "fuzz $t: FAILED (no verdict)"
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
