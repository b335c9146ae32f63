#!/bin/sh
# Runs the fuzz targets of a build folder, each for a number of seconds and a few at a
# time, from its seed corpus in fuzz/corpus/<name>; what they add to it stays in the build
# folder. Prints one line per target and exits non-zero when any target found something.
# Usage: run-fuzzers.sh BUILD SECONDS PARALLEL [NAME...]
set -u
build=$1 seconds=$2 parallel=$3
shift 3
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "$build" = --one ]; then
  # One target: run-fuzzers.sh --one BUILD SECONDS NAME
  build=$seconds seconds=$parallel name=$1
  out="$build/fuzz-runs"
  mkdir -p "$out/corpus/$name" "$out/findings/$name" "$out/logs"
  log="$out/logs/$name.log"
  "$build/bin/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 -timeout=30 \
    -rss_limit_mb=2048 -artifact_prefix="$out/findings/$name/" \
    "$out/corpus/$name" "$root/fuzz/corpus/$name" >"$log" 2>&1
  rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  cov=$(grep -E '^#[0-9]+' "$log" | tail -n 1 | sed -n 's/.*\(cov: [0-9]*\) *\(ft: [0-9]*\).*/\1 \2/p')
  if [ $rc -eq 0 ]; then
    echo "$name: ok, ${runs:-?} runs, $cov"
  else
    echo "$name: FINDING (exit $rc), see $log and $out/findings/$name/"
    grep -m 3 -E 'ERROR|oracle failed|runtime error' "$log" | sed 's/^/    /'
  fi
  exit $rc
fi
if [ $# -eq 0 ]; then
  set -- $(cd "$root/fuzz" && ls ./*.cpp | sed 's|^\./||; s|\.cpp$||')
fi
# xargs exits non-zero when any of the runs did.
printf '%s\n' "$@" | xargs -P "$parallel" -I NAME "$0" --one "$build" "$seconds" NAME
