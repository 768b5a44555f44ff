#!/usr/bin/env bash
# Feeds any number of random keys to the game through the invariant fuzzer and prints the speed.
#   scripts/soak.sh KEYS [BUILD_DIR]      (or: make soak KEYS=N)
set -euo pipefail
cd "$(dirname "$0")/.."

keys=${1:?usage: scripts/soak.sh KEYS [BUILD_DIR]}
build_dir=${2:-build-test}
case $keys in
    '' | *[!0-9]*) echo "soak: KEYS must be a number, not '$keys'" >&2; exit 2 ;;
esac

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPINFALL_WERROR=ON >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target pinfall_tests >/dev/null
start=$(date +%s.%N)
PINFALL_FUZZ_KEYS=$keys "$build_dir/tests/pinfall_tests" --gtest_filter='*FuzzTest.*' --gtest_brief=1
end=$(date +%s.%N)
awk -v keys="$keys" -v start="$start" -v end="$end" 'BEGIN {
    seconds = end - start
    if (seconds <= 0) seconds = 1e-9
    printf "soak: %d keys in %.2f s, %.0f keys per second\n", keys, seconds, keys / seconds
}'
