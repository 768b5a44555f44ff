#!/usr/bin/env bash
# Compares the core of another revision with the working tree's, key by key: builds the core's
# trace (tests/differential/core_trace.cpp) at REV in a temporary worktree and in the working tree,
# compares the hashes of the sequences FIRST..FIRST+COUNT-1 and shows where the first sequence that
# differs parts ways: the first differing lines of its per-key texts.
#   scripts/core-differential.sh REV [FIRST [COUNT [BUILD_DIR]]]   (defaults: 0, 1000, build-test)
set -euo pipefail
cd "$(dirname "$0")/.."

rev=${1:?usage: scripts/core-differential.sh REV [FIRST [COUNT [BUILD_DIR]]]}
first=${2:-0}
count=${3:-1000}
build_dir=${4:-build-test}
for number in "$first" "$count"; do
    case $number in
        '' | *[!0-9]*) echo "core-differential: FIRST and COUNT are numbers, not '$number'" >&2; exit 2 ;;
    esac
done
commit=$(git rev-parse --verify "$rev^{commit}")
if ! git cat-file -e "$commit:tests/differential/core_trace.cpp" 2>/dev/null; then
    echo "core-differential: $rev has no tests/differential/core_trace.cpp to build" >&2
    exit 2
fi

work=$(mktemp -d)
cleanup() {
    git worktree remove --force "$work/source" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD/..} CCACHE_NOHASHDIR=1
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

# The trace program of one source tree, built into its build directory.
build_trace() {
    cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPINFALL_WERROR=ON "${launcher[@]}" \
        >/dev/null
    nice cmake --build "$2" -j 2 --target pinfall_core_trace >/dev/null
}

echo "core-differential: building the trace at $rev (${commit:0:7}) and in the working tree" >&2
git worktree add --detach "$work/source" "$commit" >/dev/null 2>&1
build_trace "$work/source" "$work/build"
build_trace . "$build_dir"
theirs=$work/build/tests/pinfall_core_trace
ours=$build_dir/tests/pinfall_core_trace

"$theirs" "$first" "$count" >"$work/theirs" 2>/dev/null
"$ours" "$first" "$count" >"$work/ours" 2>/dev/null
difference=$(paste -d ' ' "$work/theirs" "$work/ours" | awk '$3 != $6 { print $1; exit }')
if [ -z "$difference" ]; then
    echo "core-differential: sequences $first..$((first + count - 1)) agree with $rev"
    exit 0
fi
echo "core-differential: sequence $difference differs from $rev; its first differing lines" \
    "(- $rev, + working tree):"
"$theirs" --keys "$difference" >"$work/theirs.keys"
"$ours" --keys "$difference" >"$work/ours.keys"
diff -u -F '^key ' "$work/theirs.keys" "$work/ours.keys" | sed -n '3,60p' || true
echo "core-differential: whole texts: $ours --keys $difference (and the same at $rev)"
exit 1
