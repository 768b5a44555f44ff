#!/usr/bin/env bash
# Rewrites the golden bout transcript (tests/data/bout_transcript.txt) after an intended change to
# the rules or to the order of the draws. Review the difference before committing it.
set -euo pipefail

cd "$(dirname "$0")/.."
build_dir="${BUILD_DIR:-build-test}"

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPINFALL_WERROR=ON >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target pinfall_tests
PINFALL_REGENERATE_TRANSCRIPT=1 "$build_dir/tests/pinfall_tests" \
    --gtest_filter='GoldenBout.*' >/dev/null
"$build_dir/tests/pinfall_tests" --gtest_filter='GoldenBout.*' --gtest_brief=1
echo "Rewrote tests/data/bout_transcript.txt"
