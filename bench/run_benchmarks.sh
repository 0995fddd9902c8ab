#!/usr/bin/env bash
# Runs the benchmarks of an existing build and checks each figure against its budget.
# Builds nothing: build first, e.g. with BRINDLE_WITH_BENCH=ON in RelWithDebInfo.
#
#   bench/run_benchmarks.sh [BUILD_DIR]      (default: build)
#
# Writes bench/data/largest.ini, the file every figure is measured on. Exit status: 0 when
# every budget holds, 1 when one is over or could not be measured, 2 when a program is missing.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build}"
# A relative build folder may be meant from here or from the repository.
[[ -d "$build" ]] || build="$root/$build"
bin="$build/bin"
ini="$root/bench/data/largest.ini"

for program in bench_reader bench_window bench_overview bench_memory bench_startup bench_bare_window brindle; do
  if [[ ! -x "$bin/$program" ]]; then
    echo "run_benchmarks: $bin/$program is missing; build with the benchmark package installed" >&2
    exit 2
  fi
done

work="$(mktemp -d)"
x_pids=() # the X server and window manager started here for the start-up figure
cleanup() {
  for pid in "${x_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  export XDG_RUNTIME_DIR="$work/runtime" # Qt warns on every start without one
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

echo "== $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg); build: $build"
mkdir -p "$(dirname "$ini")"
"$bin/bench_reader" --write-ini "$ini"

# The median of a benchmark's repetitions in ms, from Google Benchmark's JSON file (one
# member a line, so awk reads it).
median_ms() { # JSON NAME
  awk -v want="\"$2_median\"," '
    $1 == "\"name\":" { inside = $2 == want }
    inside && $1 == "\"real_time\":" { time = $2 + 0 }
    inside && $1 == "\"time_unit\":" {
      unit = $2; gsub(/[",]/, "", unit)
      scale = unit == "ns" ? 1e-6 : unit == "us" ? 1e-3 : unit == "s" ? 1e3 : 1
      printf "%.2f", time * scale; found = 1; inside = 0
    }
    END { exit found ? 0 : 1 }' "$1"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Runs "$@" once with its output dropped; REPLY is the wall time in microseconds.
time_us() {
  local start end
  if [[ -n "${EPOCHREALTIME:-}" ]]; then
    start=${EPOCHREALTIME/[.,]/}
    "$@" >/dev/null 2>&1
    end=${EPOCHREALTIME/[.,]/}
  else
    start=$(($(date +%s%N) / 1000))
    "$@" >/dev/null 2>&1
    end=$(($(date +%s%N) / 1000))
  fi
  REPLY=$((end - start))
}

repeat=(--benchmark_report_aggregates_only=true --benchmark_out_format=json)

echo "== reading the largest INI (bench_reader)"
"$bin/bench_reader" --benchmark_repetitions=10 "${repeat[@]}" \
  --benchmark_out="$work/reader.json"

echo "== the main window and its debug log (bench_window)"
"$bin/bench_window" --ini "$ini" --benchmark_repetitions=5 "${repeat[@]}" \
  --benchmark_out="$work/window.json"

echo "== the map with the largest INI's spawns and vehicles (bench_overview)"
"$bin/bench_overview" --benchmark_repetitions=5 "${repeat[@]}" \
  --benchmark_out="$work/overview.json"

echo "== brindle --dump against brindle --version"
dump=("$bin/brindle" --dump "$ini")
version=("$bin/brindle" --version)
if ! "${dump[@]}" >/dev/null || ! "${version[@]}" >/dev/null; then
  echo "run_benchmarks: brindle --dump or --version failed" >&2
  dump_ms="" version_ms=""
elif command -v hyperfine >/dev/null; then
  hyperfine --shell=none --warmup 5 --runs 40 --export-csv "$work/startup.csv" \
    "$(printf '%q --version' "$bin/brindle")" "$(printf '%q --dump %q' "$bin/brindle" "$ini")"
  # Rows in command order: command,mean,stddev,median,... in seconds.
  version_ms=$(awk -F, 'NR == 2 { printf "%.2f", $4 * 1000 }' "$work/startup.csv")
  dump_ms=$(awk -F, 'NR == 3 { printf "%.2f", $4 * 1000 }' "$work/startup.csv")
else
  # Alternating runs, so a change in machine load hits both sides alike.
  for _ in 1 2 3 4 5; do
    time_us "${version[@]}"
    time_us "${dump[@]}"
  done
  : >"$work/version.txt"
  : >"$work/dump.txt"
  for _ in $(seq 40); do
    time_us "${version[@]}" && echo "$REPLY" >>"$work/version.txt"
    time_us "${dump[@]}" && echo "$REPLY" >>"$work/dump.txt"
  done
  version_ms=$(median <"$work/version.txt" | awk '{ printf "%.2f", $1 / 1000 }')
  dump_ms=$(median <"$work/dump.txt" | awk '{ printf "%.2f", $1 / 1000 }')
  echo "40 runs each: median --version ${version_ms} ms, --dump ${dump_ms} ms"
fi

echo "== resident memory (bench_memory)"
: >"$work/bare.txt"
: >"$work/loaded.txt"
for _ in 1 2 3 4 5; do
  "$bin/bench_memory" bare 2>/dev/null >>"$work/bare.txt" || true
  "$bin/bench_memory" loaded "$ini" 2>/dev/null >>"$work/loaded.txt" || true
done
bare_kib="" loaded_kib=""
[[ -s "$work/bare.txt" ]] && bare_kib=$(median <"$work/bare.txt")
[[ -s "$work/loaded.txt" ]] && loaded_kib=$(median <"$work/loaded.txt")
echo "5 runs each: median bare ${bare_kib:-?} KiB, loaded ${loaded_kib:-?} KiB"

echo "== start-up to the main window on screen, against a bare Qt Widgets window (bench_startup)"
# A display of its own, so nothing else on it draws; openbox, when there, for a second figure
# with a window manager (its frames, reparenting and focus).
startup_ms="" startup_bare_ms="" startup_wm="" sample_ratio="" largest_ratio=""
sample="$root/tests/data/basic/input.ini" # a server's INI as users have them
if command -v Xvfb >/dev/null; then
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  x_pids+=($!)
  for _ in $(seq 100); do
    [[ -s "$work/display" ]] && break
    sleep 0.1
  done
  if [[ -s "$work/display" ]]; then
    display=":$(head -n1 "$work/display")"
    if DISPLAY="$display" "$bin/bench_startup" --runs 40 --ini "$sample" --ini "$ini" \
      "$bin/brindle" "$bin/bench_bare_window" | tee "$work/startup.txt"; then
      read -r _ startup_ms startup_bare_ms _ < <(grep '^startup ' "$work/startup.txt") || true
      # Started with a file, as from a file manager: the file shown against the bare window.
      sample_ratio=$(awk -v f="$sample" '$1 == "startup-ini" && $2 == f && $4 > 0 { printf "%.2f", $9 / $4 }' "$work/startup.txt")
      largest_ratio=$(awk -v f="$ini" '$1 == "startup-ini" && $2 == f && $4 > 0 { printf "%.2f", $9 / $4 }' "$work/startup.txt")
    fi
    if command -v openbox >/dev/null; then
      DISPLAY="$display" openbox >/dev/null 2>&1 &
      x_pids+=($!)
      sleep 1
      echo "-- the same under openbox"
      if DISPLAY="$display" "$bin/bench_startup" --runs 20 "$bin/brindle" \
        "$bin/bench_bare_window" | tee "$work/startup-wm.txt"; then
        startup_wm=$(awk '/^startup / { if ($3 > 0) printf "%.2f", $2 / $3 }' "$work/startup-wm.txt")
      fi
    fi
  else
    echo "run_benchmarks: Xvfb did not start" >&2
  fi
else
  echo "run_benchmarks: no Xvfb, so no start-up figure" >&2
fi

over=0
# One line per budget: the figure, the budget, PASS or OVER (or ERROR with no figure).
report() { # LABEL FIGURE BUDGET SHOWN_FIGURE SHOWN_BUDGET
  local verdict
  if [[ -z "$2" ]]; then
    verdict=ERROR
    over=1
  elif awk -v f="$2" -v b="$3" 'BEGIN { exit !(f <= b) }'; then
    verdict=PASS
  else
    verdict=OVER
    over=1
  fi
  printf '%-46s %-34s %-20s %s\n' "$1" "${4:-not measured}" "$5" "$verdict"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a != "" && b > 0) printf "%.2f", a / b }'; }

reader_ms=$(median_ms "$work/reader.json" BM_ParseLargest || true)
check_ms=$(median_ms "$work/reader.json" BM_CheckLargest || true)
window_ms=$(median_ms "$work/window.json" BM_WindowParseLargest/manual_time || true)
log_ms=$(median_ms "$work/window.json" BM_DebugLogAppend10k/manual_time || true)
# The slowest zoom is the figure for "a repaint at any zoom".
repaint_ms=""
for zoom in 8 16 32 64 128 256; do
  ms=$(median_ms "$work/overview.json" "BM_OverviewRepaint/$zoom" || true)
  if [[ -n "$ms" ]] && { [[ -z "$repaint_ms" ]] || awk -v a="$ms" -v b="$repaint_ms" 'BEGIN { exit !(a > b) }'; }; then
    repaint_ms=$ms
  fi
done
largest_ms=$(median_ms "$work/overview.json" BM_OverviewRepaintLargest || true)
drag_ms=$(median_ms "$work/overview.json" BM_OverviewMarkerDragMove || true)
box_ms=$(median_ms "$work/overview.json" BM_OverviewBoxDragMove || true)
zoom_ms=$(median_ms "$work/overview.json" BM_OverviewZoomStep || true)
startup_ratio=$(ratio "$dump_ms" "$version_ms")
memory_ratio=$(ratio "$loaded_kib" "$bare_kib")
shown_ratio=$(ratio "$startup_ms" "$startup_bare_ms")

echo
echo "== budgets (medians)"
report "1 read, organise, build tree (largest INI)" "$reader_ms" 50 \
  "${reader_ms:+$reader_ms ms}" "<= 50 ms"
report "2 MainWindow::ParseINI (largest INI)" "$window_ms" 50 \
  "${window_ms:+$window_ms ms}" "<= 50 ms"
report "3 debug log, 10,000 lines appended" "$log_ms" 100 \
  "${log_ms:+$log_ms ms}" "<= 100 ms"
report "4 brindle --dump vs --version" "$startup_ratio" 1.3 \
  "${startup_ratio:+${startup_ratio}x ($dump_ms / $version_ms ms)}" "<= 1.3x"
report "5 RSS loaded window vs bare window" "$memory_ratio" 1.5 \
  "${memory_ratio:+${memory_ratio}x ($loaded_kib / $bare_kib KiB)}" "<= 1.5x"
report "6 main window on screen vs bare window" "$shown_ratio" 1.3 \
  "${shown_ratio:+${shown_ratio}x ($startup_ms / $startup_bare_ms ms)${startup_wm:+, ${startup_wm}x wm}}" \
  "<= 1.3x"
report "6 the file shown, started with the sample INI" "$sample_ratio" 1.3 \
  "${sample_ratio:+${sample_ratio}x}" "<= 1.3x"
report "6 the file shown, started with the largest INI" "$largest_ratio" 1.4 \
  "${largest_ratio:+${largest_ratio}x}" "<= 1.4x"
report "7 map repaint, largest INI, slowest zoom" "$repaint_ms" 8 \
  "${repaint_ms:+$repaint_ms ms}" "<= 8 ms"
report "7 the same, the map window maximised at 1920x1080" "$largest_ms" 8 \
  "${largest_ms:+$largest_ms ms}" "<= 8 ms"
report "8 map marker drag, one mouse move" "$drag_ms" 2 \
  "${drag_ms:+$drag_ms ms}" "<= 2 ms"
report "8 the same, drawing a box over the markers" "$box_ms" 2 \
  "${box_ms:+$box_ms ms}" "<= 2 ms"
report "9 map zoom step, picture drawn anew" "$zoom_ms" 16 \
  "${zoom_ms:+$zoom_ms ms}" "<= 16 ms"
report "10 the server's check of the largest INI" "$check_ms" 2 \
  "${check_ms:+$check_ms ms}" "<= 2 ms"
# Every timing here is wall-clock: other work on the machine inflates it.
load=$(cut -d' ' -f1 /proc/loadavg)
if awk -v l="$load" -v n="$(nproc)" 'BEGIN { exit !(l > n / 2) }'; then
  echo "note: load average $load on $(nproc) CPUs; the times above are inflated, rerun when idle"
fi
exit "$over"
