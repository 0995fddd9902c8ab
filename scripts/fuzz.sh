#!/usr/bin/env bash
# A fuzzing campaign of MINUTES (default 10) on each of the three fuzz targets, side by side,
# from random seeds. It starts from the committed corpus and seeds, grows a corpus of its own in
# build-san/fuzz-campaign/TARGET, and saves what makes a target fail in
# build-san/fuzz-campaign/found/. Non-zero when a target failed.
#   scripts/fuzz.sh [MINUTES]
# A reproducer is run again with `build-san/bin/TARGET FILE`; once its fault is mended it
# belongs in fuzz/seeds, and the campaign's corpus can be folded into the committed one with
# `build-san/bin/TARGET -merge=1 fuzz/corpus/TARGET build-san/fuzz-campaign/TARGET`.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes="${1:-10}"
[[ "$minutes" =~ ^[0-9]+$ && "$minutes" -gt 0 ]] || { echo "usage: $0 [MINUTES]" >&2; exit 2; }

targets=(fuzz_reader fuzz_val fuzz_roundtrip)
if ! for t in "${targets[@]}"; do [ -x "build-san/bin/$t" ] || exit 1; done; then
  source scripts/setup.sh
  brindle_install_missing
  CC=clang CXX=clang++ brindle_build build-san -- -DBRINDLE_WITH_TESTS=ON \
    -DBRINDLE_WITH_BENCH=OFF -DBRINDLE_SANITIZE=ON -DBRINDLE_FUZZ=ON -DBRINDLE_WERROR=ON
fi

campaign=build-san/fuzz-campaign
mkdir -p "$campaign/found"
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$campaign/$target"
  # -seed=0 draws a seed; the log's "Seed:" line tells which, to replay a run.
  "build-san/bin/$target" -seed=0 -max_total_time=$((minutes * 60)) -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$campaign/found/$target-" \
    "$campaign/$target" "fuzz/corpus/$target" fuzz/seeds 2>"$campaign/$target.log" &
  pids+=("$!")
done

status=0
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  if wait "${pids[$i]}"; then
    echo "$target: $(grep -E '^Done' "$campaign/$target.log" || echo done), $(grep -m1 -o 'Seed: [0-9]*' "$campaign/$target.log")"
  else
    status=1
    tail -n 40 "$campaign/$target.log"
    echo "$target found a problem: $(grep -o "$campaign/found/$target-[^ ]*" "$campaign/$target.log" | tail -n 1)"
  fi
done
exit "$status"
