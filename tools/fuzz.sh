#!/usr/bin/env bash
# Builds the fuzz targets of the platform-free code (clang, libFuzzer, address and undefined-
# behaviour sanitizers) and runs every one of them for SECONDS (default 60) over its corpus,
# printing per target the executions, the coverage (cov/ft) and the crashes found.
#   QM_BUILD=/some/dir tools/fuzz.sh [SECONDS] [TARGET ...]
# QM_FUZZ_JOBS targets run side by side (default 4). New inputs go to the build folder's working
# corpus (QM_FUZZ_WORK, default $QM_BUILD/fuzz/work), never into the tree; crashes, hangs and
# out-of-memory inputs are kept in $QM_BUILD/fuzz/findings. Exits non-zero when a target found
# something.
set -u
. "$(dirname "$0")/common.sh"
qm_install_packages || exit 1
seconds=${1:-60}
shift $(( $# > 0 ? 1 : 0 ))
jobs=${QM_FUZZ_JOBS:-4}
build=$QM_BUILD/fuzz
src=$QM_ROOT/fuzz
work_root=${QM_FUZZ_WORK:-$build/work}

echo "== fuzz build (clang, libFuzzer)"
CXX=clang++ cmake -S "$src" -B "$build/bin" -DCMAKE_BUILD_TYPE=Debug >/dev/null &&
  cmake --build "$build/bin" -j"$(nproc)" -- --no-print-directory >"$build.log" 2>&1 ||
  { cat "$build.log"; echo "== fuzz build failed"; exit 1; }

targets=("$@")
if [ ${#targets[@]} = 0 ]; then
  for f in "$src"/*_fuzz.cpp; do n=$(basename "$f" .cpp); targets+=("${n%_fuzz}"); done
fi

# One target: the working corpus starts from the tree's seeds plus long inputs made of them, so
# that texts past the program's buffers (600, 4,096 and 70,000 bytes) are met from the first run
# on: the seeds end to end (many lines, past 70,000 bytes); the same bytes with the line feeds
# taken out, cut just past each buffer size, so that the first text a target reads is the long
# one; and each seed with that long text added to its last line, so that a long value stands
# where the seed put its last one (in its section, after its key).
long_seeds() {
  local t=$1 work=$2 joined=$build/$1.joined seed n
  ls "$src/corpus/$t"/* >/dev/null 2>&1 || return 0
  cat "$src/corpus/$t"/* >"$work/long-seed"
  while [ "$(stat -c %s "$work/long-seed")" -le 71000 ]; do
    cat "$work/long-seed" "$work/long-seed" >"$work/long-seed.2" &&
      mv "$work/long-seed.2" "$work/long-seed"
  done
  tr -d '\r\n' <"$work/long-seed" >"$joined"
  while [ -s "$joined" ] && [ "$(stat -c %s "$joined")" -le 70010 ]; do
    cat "$joined" "$joined" >"$joined.2" && mv "$joined.2" "$joined"
  done
  for n in 610 4110 70010; do
    head -c "$n" "$joined" >"$work/long-line-$n"
    for seed in "$src/corpus/$t"/*; do
      { perl -0777 -pe 's/\n\z//' "$seed"; head -c "$n" "$joined"; } \
        >"$work/long-tail-$(basename "$seed")-$n"
    done
  done
  rm -f "$joined"
}

run_target() {
  local t=$1 work=$work_root/$1 found=$build/findings/$1
  mkdir -p "$work" "$found"
  [ -f "$work/long-seed" ] && ls "$work"/long-tail-* >/dev/null 2>&1 || long_seeds "$t" "$work"
  local stamp=$build/$t.start
  touch "$stamp"
  "$build/bin/$t" -max_total_time="$seconds" -max_len=72000 -timeout=10 -rss_limit_mb=2048 \
    -malloc_limit_mb=2048 -dict="$src/qm.dict" -print_final_stats=1 \
    -artifact_prefix="$found/" "$work" "$src/corpus/$t" >"$build/$t.log" 2>&1
  local rc=$? line execs crashes
  line=$(grep -aE '^#[0-9]+' "$build/$t.log" | tail -1)
  execs=$(grep -a 'stat::number_of_executed_units' "$build/$t.log" | awk '{print $2}')
  crashes=$(find "$found" -type f -newer "$stamp" | wc -l)
  printf '  %-18s %10s execs  cov %-6s ft %-6s crashes %s%s\n' "$t" "${execs:-?}" \
    "$(echo "$line" | sed -n 's/.*cov: \([0-9]*\).*/\1/p')" \
    "$(echo "$line" | sed -n 's/.*ft: \([0-9]*\).*/\1/p')" "$crashes" \
    "$([ $rc = 0 ] || echo "  FAILED (exit $rc, log $build/$t.log)")"
  return $rc
}

echo "== fuzzing ${#targets[@]} targets for ${seconds} s each, $jobs at a time"
status=0
pids=()
for t in "${targets[@]}"; do
  [ -x "$build/bin/$t" ] || { echo "  $t: no such target"; status=1; continue; }
  run_target "$t" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
[ $status = 0 ] && echo "== fuzzing found nothing" || echo "== FUZZING FOUND FAILURES"
exit $status
