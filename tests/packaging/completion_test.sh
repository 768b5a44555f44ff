#!/usr/bin/env bash
# The bash completion as bash runs it: the game's options and what they take from its own --help,
# the journals of the state directory after --replay (the directory --state-dir names on the line,
# else XDG_STATE_HOME's), directories after --state-dir, files after --export-cast, the opponents
# after --opponent and nothing after an option that takes a number. The built game is `pinfall` on PATH; the state directories
# are private.
#   tests/packaging/completion_test.sh GAME_BINARY SOURCE_DIR
set -uo pipefail

game=$(realpath "${1:?usage: completion_test.sh GAME_BINARY SOURCE_DIR}")
source_dir=$(realpath "${2:?usage: completion_test.sh GAME_BINARY SOURCE_DIR}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/bin" "$work/xdg/pinfall/runs" "$work/other/runs" "$work/other/sub dir" \
    "$work/cwd/saved" "$work/home/st"
ln -s "$game" "$work/bin/pinfall"
touch "$work/xdg/pinfall/current.journal" "$work/xdg/pinfall/current-2.journal" \
    "$work/xdg/pinfall/runs/20261216T031043Z-42.journal" \
    "$work/xdg/pinfall/runs/20261216T031043Z-42.journal.summary" \
    "$work/xdg/pinfall/current.journal.broken-20261216T040000Z" \
    "$work/other/runs/20261201T120000Z-7.journal" "$work/other/notes.txt" \
    "$work/cwd/bug.journal" "$work/cwd/readme.txt" "$work/home/st/current.journal"

# Completes the line (the cursor at its end) in a fresh bash and prints the candidates, sorted,
# one a line, with the work folder written as W.
complete_line() {
    (cd "$work/cwd" && env -i PATH="$work/bin:/usr/bin:/bin" HOME="$work/home" \
        XDG_STATE_HOME="$work/xdg" LINE="$1" bash --norc --noprofile -c '
        source /usr/share/bash-completion/bash_completion
        source "$0"
        read -ra COMP_WORDS <<<"$LINE"
        [[ $LINE == *" " ]] && COMP_WORDS+=("")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE=$LINE
        COMP_POINT=${#LINE}
        _pinfall pinfall "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        [[ ${#COMPREPLY[@]} -eq 0 ]] || printf "%s\n" "${COMPREPLY[@]}"' "$source_dir/packaging/pinfall.bash-completion") |
        sed "s|$work|W|g" | sort | tr '\n' ' '
}

state=$work/xdg/pinfall
x=W/xdg/pinfall
# the line typed | the candidates, sorted, each followed by a space
cases=(
    "pinfall --st|--state-dir "
    "pinfall --re|--records --replay "
    "pinfall --replay |$x/current-2.journal $x/current.journal $x/runs/20261216T031043Z-42.journal bug.journal saved "
    "pinfall --replay=|$x/current-2.journal $x/current.journal $x/runs/20261216T031043Z-42.journal bug.journal saved "
    "pinfall --replay $state/cu|$x/current-2.journal $x/current.journal "
    "pinfall --replay $state/r|$x/runs $x/runs/20261216T031043Z-42.journal "
    "pinfall --state-dir $work/other --replay |W/other/runs/20261201T120000Z-7.journal bug.journal saved "
    "pinfall --state-dir=$work/other --replay $work/other/r|W/other/runs W/other/runs/20261201T120000Z-7.journal "
    "pinfall --replay b|bug.journal "
    "pinfall --replay cu|$x/current-2.journal $x/current.journal "
    "pinfall --replay 2026|$x/runs/20261216T031043Z-42.journal "
    "pinfall --state-dir ~/st --replay cu|W/home/st/current.journal "
    "pinfall --state-dir $work/other/|W/other/runs W/other/sub dir "
    "pinfall --seed |"
    "pinfall --replay bug.journal --pace |"
    "pinfall --replay bug.journal --export-cast r|readme.txt "
    "pinfall --replay bug.journal --export-cast=s|saved "
    "pinfall --no-journal |"
    "pinfall --op|--opponent "
    "pinfall --opponent |classic strong "
    "pinfall --opponent s|strong "
    "pinfall --seed 7 --opponent=c|classic "
    "pinfall --opponent x|"
    "pinfall --opponent strong --st|--state-dir "
)

failures=0
for entry in "${cases[@]}"; do
    line=${entry%%|*}
    want=${entry#*|}
    got=$(complete_line "$line")
    if [ "$got" = "$want" ]; then
        echo "ok: $line"
    else
        failures=$((failures + 1))
        echo "FAILED: $line"
        echo "  got:      '$got'"
        echo "  expected: '$want'"
    fi
done
exit $((failures > 0))
