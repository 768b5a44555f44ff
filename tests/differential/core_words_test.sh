#!/bin/sh
# Compares the core's words (every message pattern and each screen between matches, one line each)
# with the recorded ones: a rewording shows as the lines it changes.
#
#   core_words_test.sh CORE_TRACE RECORDED.txt
set -eu
if [ $# -ne 2 ]; then
    echo "usage: $0 CORE_TRACE RECORDED.txt" >&2
    exit 2
fi
trace=$1 recorded=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$trace" --words >"$work/words"
if ! diff -u "$recorded" "$work/words"; then
    echo "the core's words differ from $recorded (- recorded, + now);" \
        "when the rewording is meant, record them again: $trace --words >$recorded" >&2
    exit 1
fi
echo "the core's words as recorded"
