#!/usr/bin/env bash
# fuzz/run.sh SECONDS [TARGET...]: runs each fuzz program of build-fuzz/ (all of them when none is
# named) for SECONDS, one after the other, each on one process. The corpus it grows is kept in
# build-fuzz/corpus/TARGET; the seeds are fuzz/corpus/TARGET, the inputs that once crashed a reader
# (fuzz/crashes/TARGET) and the shipped content files. A crash, a sanitizer report, a failed check
# or a missing program makes the run exit 1; the input that did it is written to
# build-fuzz/artifacts/TARGET/.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(level_reader bicycle_reader theme ad_settings scenario_script json_record daily_content)

seeds_of() {
  echo "fuzz/corpus/$1"
  [ -d "fuzz/crashes/$1" ] && echo "fuzz/crashes/$1"
  case $1 in
    level_reader) echo content/levels ;;
    bicycle_reader) echo content/bicycles ;;
    theme) echo content/ui ;;
    scenario_script) echo docs ;;
    daily_content) echo content/daily ;;
  esac
}

failed=()
summary=()
for t in "${targets[@]}"; do
  program=build-fuzz/fuzz/fuzz_$t
  corpus=build-fuzz/corpus/$t
  artifacts=build-fuzz/artifacts/$t/
  log=build-fuzz/fuzz-$t.log
  mkdir -p "$corpus" "$artifacts"
  if [ ! -x "$program" ]; then
    echo "fuzz: $program is missing (make fuzz builds it)" >&2
    failed+=("$t")
    continue
  fi
  echo "fuzz: $t for $seconds s"
  mapfile -t seeds < <(seeds_of "$t")
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
    "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts" "$corpus" "${seeds[@]}" >"$log" 2>&1
  status=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ $status -ne 0 ]; then
    failed+=("$t")
    summary+=("$t: FAILED (exit $status) after ${execs:-?} executions; see $log and $artifacts")
    grep -a -m1 -E "ERROR: |runtime error|json_record: |deadly signal" "$log" >&2 || tail -5 "$log" >&2
  else
    summary+=("$t: ${execs:-?} executions in $seconds s, no failure")
  fi
done
printf 'fuzz: %s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
