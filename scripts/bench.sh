#!/usr/bin/env bash
# Measures pinfall and prints one table of figures, targets and pass/fail: the terminal output per
# key against the naive-redraw build (and at 80x24 in the compact layout, no more bytes per changed
# cell than at 120x30), start-up time, peak memory, the benchmarks of bench/ and the
# time from the player's key to a watcher's frame.
# Exits with status 1 when a target is missed, the opponents' goals included.
#   scripts/bench.sh [BUILD_DIR]      (or: make bench)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build-bench}

scripts/setup.sh libbenchmark-dev python3 tmux
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DPINFALL_TESTS=OFF -DPINFALL_BENCH=ON \
    >/dev/null
cmake --build "$build_dir" -j "$(nproc)" \
    --target pinfall pinfall-naive pinfall_perf_keys pinfall_bench pinfall_opponent_bench >/dev/null

echo "== benchmarks"
"$build_dir/bench/pinfall_bench" --benchmark_out="$build_dir/benchmarks.json" \
    --benchmark_out_format=json
echo
echo "== terminal output per key (default and naive builds), start-up and memory"
python3 tools/output_meter.py --game "$build_dir/pinfall" --naive "$build_dir/pinfall-naive" \
    --keys-tool "$build_dir/tests/perf/pinfall_perf_keys" --startups 20 \
    --json "$build_dir/output.json"
echo
echo "== terminal output per key in the compact layout at 80x24, beside the classic at 120x30"
python3 tools/output_meter.py --game "$build_dir/pinfall" --naive "$build_dir/pinfall-naive" \
    --keys-tool "$build_dir/tests/perf/pinfall_perf_keys" --size 80x24 \
    --json "$build_dir/output-80x24.json" --no-worse-than "$build_dir/output.json" ||
    compact_missed=1
echo
echo "== watching a run live: the player's key to the watcher's frame"
python3 tools/follow_latency.py --game "$build_dir/pinfall" \
    --keys-tool "$build_dir/tests/perf/pinfall_perf_keys" --json "$build_dir/follow.json"
echo
echo "== the opponents, from fixed seeds"
opponents=0
"$build_dir/bench/pinfall_opponent_bench" || opponents=$?
echo
echo "== targets"
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
python3 tools/bench_table.py --benchmarks "$build_dir/benchmarks.json" \
    --output "$build_dir/output.json" --follow "$build_dir/follow.json" --compiler "$compiler" \
    --markdown "$build_dir/performance.md"
# The compact layout's target is said above; missing it fails the run once every figure is out.
[ "${compact_missed:-0}" = 0 ] || exit 1
exit "$opponents"
