#!/usr/bin/env bash
# Plays a scripted session under valgrind's memcheck: the title menu, a match with steps and
# actions, a match lost to the Enemy, the title menu again and exit. Fails on any memory error
# and on any block definitely lost. The game runs in a private tmux server on a 120x30 terminal.
#
#   scripts/memcheck.sh            (or: make memcheck)
#   PINFALL_MEMCHECK_SEED=N scripts/memcheck.sh   to play another seed
set -euo pipefail
cd "$(dirname "$0")/.."

seed=${PINFALL_MEMCHECK_SEED:-7}
build_dir=${MEMCHECK_DIR:-build-memcheck}
max_rounds=${PINFALL_MEMCHECK_ROUNDS:-400}

scripts/setup.sh valgrind tmux
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPINFALL_TESTS=OFF >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target pinfall >/dev/null
game=$(realpath "$build_dir/pinfall")

work=$(mktemp -d)
socket="$work/tmux.sock"
valgrind_log="$work/valgrind.log"
status_file="$work/status"
tmux_cmd() { tmux -S "$socket" "$@"; }
cleanup() {
    tmux_cmd kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

screen() { tmux_cmd capture-pane -p -t memcheck; }
fail() {
    echo "memcheck: $*" >&2
    echo "--- last screen" >&2
    screen >&2 || true
    [ -f "$valgrind_log" ] && { echo "--- valgrind" >&2; tail -n 40 "$valgrind_log" >&2; }
    exit 1
}
send() { tmux_cmd send-keys -t memcheck "$@"; }
# Waits until the game has handled every key sent so far: the pass of each key ends in a redraw,
# and the terminal goes quiet while the game waits for the next key.
settle() {
    local before after
    after=$(screen)
    for _ in $(seq 1 600); do
        sleep 0.2
        before=$after
        after=$(screen)
        [ "$before" = "$after" ] && return 0
    done
    fail "the screen kept changing"
}

valgrind_cmd=(valgrind --tool=memcheck --error-exitcode=1 --errors-for-leak-kinds=definite
    --leak-check=full --show-leak-kinds=definite --track-origins=yes
    --log-file="$valgrind_log" "$game" --seed "$seed" --state-dir "$work/state")
printf -v pane_cmd '%q ' "${valgrind_cmd[@]}"
tmux_cmd -f /dev/null new-session -d -s memcheck -x 120 -y 30 \
    "export TERM=xterm-256color ESCDELAY=25; $pane_cmd; echo \$? > $(printf '%q' "$status_file")"

# The game is ready for keys once curses has switched the keypad on.
for _ in $(seq 1 300); do
    [ "$(tmux_cmd display -p -t memcheck '#{keypad_cursor_flag}' 2>/dev/null)" = 1 ] && break
    [ -f "$status_file" ] && fail "the game ended before the first key"
    sleep 0.1
done

# Title menu: play. Then a match: target the Enemy's Back, use the Left Hand, grab and push,
# step about, back to the main choice.
send 1
send 1 4 Escape 2 0 Escape 3 1 2 1 Escape Left Up Right
settle
screen | grep -q 'STATS' || fail "no match screen after the opening keys"
[ -n "${PINFALL_MEMCHECK_SHOW:-}" ] && screen

# Let the Enemy win: in the action list, Resist and Hold Down cost time whatever they do, so
# every two or three keys end a turn and the Enemy acts.
send 3
lost=
for round in $(seq 1 "$max_rounds"); do
    send 9 - 9 - 9 -
    settle
    if screen | grep -q 'YOU LOST'; then
        lost=$round
        break
    fi
    screen | grep -q 'YOU WON' && fail "the Player won the match; try another PINFALL_MEMCHECK_SEED"
done
[ -n "$lost" ] || fail "the Enemy did not pin the Player within $max_rounds rounds"
echo "memcheck: the Enemy won the match after $lost rounds of six keys"

# The lost match: back to the title menu, then exit.
send 1
settle
send 2
for _ in $(seq 1 600); do
    [ -f "$status_file" ] && break
    sleep 0.2
done
[ -f "$status_file" ] || fail "the game did not exit"

status=$(cat "$status_file")
grep -E 'ERROR SUMMARY|definitely lost|indirectly lost|still reachable' "$valgrind_log" || true
if [ "$status" != 0 ]; then
    cat "$valgrind_log" >&2
    echo "memcheck: valgrind reported errors (exit status $status)" >&2
    exit 1
fi
echo "memcheck: title, match, lost match and exit ran clean under valgrind (seed $seed)"
