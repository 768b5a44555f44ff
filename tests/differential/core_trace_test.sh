#!/bin/sh
# Runs the core's trace over COUNT sequences from FIRST and compares each sequence's hash with the
# recorded one; names the first sequence that differs and how to see its keys.
#
#   core_trace_test.sh CORE_TRACE RECORDED.txt.gz FIRST COUNT
set -eu
if [ $# -ne 4 ]; then
    echo "usage: $0 CORE_TRACE RECORDED.txt.gz FIRST COUNT" >&2
    exit 2
fi
trace=$1 recorded=$2 first=$3 count=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

gzip -dc "$recorded" | awk -v first="$first" -v count="$count" \
    '$1 >= first && $1 < first + count' >"$work/recorded"
if [ "$(wc -l <"$work/recorded")" -ne "$count" ]; then
    echo "$recorded holds no hash for some of the sequences $first..$((first + count - 1))" >&2
    exit 1
fi
status=0
"$trace" "$first" "$count" >"$work/traced" 2>"$work/reached" || status=$?
cat "$work/reached"

# The first line that differs, by sequence index.
difference=$(awk 'NR == FNR { want[$1] = $0; next }
                  want[$1] != $0 { print $1; exit }' "$work/recorded" "$work/traced")
if [ -n "$difference" ]; then
    echo "sequence $difference ends in another state or told other events than recorded:" >&2
    echo "  recorded: $(awk -v i="$difference" '$1 == i' "$work/recorded")" >&2
    echo "  now:      $(awk -v i="$difference" '$1 == i' "$work/traced")" >&2
    echo "  its keys: $trace --keys $difference" >&2
    echo "  against a revision: scripts/core-differential.sh REV $difference 1" >&2
    exit 1
fi
if [ "$status" -ne 0 ] || [ "$(wc -l <"$work/traced")" -ne "$count" ]; then
    echo "the trace stopped (status $status) after $(wc -l <"$work/traced") of $count sequences" >&2
    exit 1
fi
echo "sequences $first..$((first + count - 1)) as recorded"
