#!/usr/bin/env bash
# Runs every benchmark program and prints its results.
set -eu
build=$1
status=0
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true || status=1
done
# Whole-program figures.
for script in "$(dirname "$0")"/../bench/*/*.sh; do
  [ -x "$script" ] || continue
  echo "== $(basename "$script")"
  "$script" "$build" || status=1
done
exit $status
