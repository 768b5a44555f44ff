#!/usr/bin/env bash
# Installs the build given as $1 into a temporary prefix and checks that the installed manual page
# tells the rules a new player needs (its text joined into one line, so sentences may span lines),
# has the sections a packaged manual page has, names the version of the source in its title line,
# that every option of the game's --help has an entry of its own, and that mandoc -T lint and
# man --warnings find nothing in it.
# With $2, checks that page instead (a path to pinfall.6 or pinfall.6.gz).
set -euo pipefail

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
page=${2:-}
if [ -z "$page" ]; then
    cmake --install "$1" --prefix "$work/prefix" >/dev/null
    page=$(find "$work/prefix" -name 'pinfall.6*' | head -n 1)
fi
[ -n "$page" ] && [ -f "$page" ] || { echo "manual page not installed" >&2; exit 1; }
zcat -f "$page" >"$work/pinfall.6"
text=$(tr '\n' ' ' <"$work/pinfall.6")

status=0
lint=$(mandoc -T lint "$work/pinfall.6" 2>&1) || true
if [ -n "$lint" ]; then
    echo "mandoc -T lint: $lint" >&2
    status=1
fi
# As lintian runs it.
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$work/pinfall.6" 2>&1 >/dev/null) || true
if [ -n "$warnings" ]; then
    echo "man --warnings: $warnings" >&2
    status=1
fi

# Every option the game's --help lists has an entry of its own in OPTIONS: a .TP whose tag line
# names it. An entry that lost its .TP runs into the one before it, which no linter notices.
game=${1:+$1/pinfall}
if [ -n "$game" ] && [ -x "$game" ]; then
    tags=$(awk '/^\.SH OPTIONS/ { inside = 1; next } /^\.SH / { inside = 0 }
        inside && tag { print; tag = 0 } inside && /^\.TP/ { tag = 1 }' "$work/pinfall.6" |
        sed 's/\\-/-/g')
    options=$("$game" --help | sed -n 's/^ \{1,\}\(-[a-z], \)\{0,1\}\(--[a-z][a-z-]*\).*/\2/p')
    [ -n "$options" ] || { echo "no options read from $game --help" >&2; status=1; }
    for option in $options; do
        if ! grep -Eq -- "(^| )$option( |\"|\$)" <<<"$tags"; then
            echo "manual page has no entry of its own for $option" >&2
            status=1
        fi
    done
fi

# EXIT STATUS tells how the commands besides play fail.
exit_section=$(awk '/^\.SH "?EXIT STATUS"?$/ { inside = 1; next } /^\.SH / { inside = 0 } inside' \
    "$work/pinfall.6" | sed 's/\\-/-/g')
for option in --replay --check --screen --export-cast --records --watch; do
    if ! grep -q -- "$option" <<<"$exit_section"; then
        echo "manual page's EXIT STATUS does not say how $option fails" >&2
        status=1
    fi
done

source_version=$(sed -n 's/^project(pinfall VERSION \([0-9.]*\).*/\1/p' \
    "$(dirname "$0")/../../CMakeLists.txt")
title=$(grep -m 1 '^\.TH ' "$work/pinfall.6")
if ! [[ "$title" =~ ^\.TH\ PINFALL\ 6\ [0-9]{4}-[0-9]{2}-[0-9]{2}\ \"pinfall\ ([0-9.]+)\" ]] ||
    [ "${BASH_REMATCH[1]}" != "$source_version" ]; then
    echo "manual page title line lacks the date or version $source_version: $title" >&2
    status=1
fi
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES "EXIT STATUS" EXAMPLES "SEE ALSO" \
    COPYRIGHT; do
    if ! grep -Eq "^\.SH \"?$section\"?\$" "$work/pinfall.6"; then
        echo "manual page lacks the section $section" >&2
        status=1
    fi
done
for phrase in \
    "Power cuts both ways." \
    "each point of power on your limb makes them harder" \
    "Resist, Remove Attached Limb and Hold Down Limb succeed on a high result, so your limb's power makes them easier" \
    "A refused Resist, Remove, Hold Down or Twist still costs its time" \
    "The usual road to a pin: choose your Right Hand and the Enemy's Back, Push Forward, Grab, Press Down, Wrench Backwards or Twist the back down, Hold Down Limb, and fill the turn." \
    "Fatigue counts as power lost" \
    "Your fatigue is held within 0 to 100 and a won match resets it to 0" \
    "A refused step costs nothing." \
    "Grab and Push roll before the rules are checked" \
    "after a loss the next Enemy is level 0" \
    "the wins before the loss still count toward the tournament" \
    "The beaten Enemy still takes its turn after the deciding pin" \
    "what that last turn of the Enemy then does to your postures and fatigue carries into the next match" \
    "It also opens over the offer to continue an unfinished run." \
    "opens the coach page over the screen at any size"; do
    if [[ "$text" != *"$phrase"* ]]; then
        echo "manual page lacks: $phrase" >&2
        status=1
    fi
done
for false_claim in "The first two matches of a run meet a level-1 Enemy" "Steps and actions cost time." \
    "Every step and action costs time"; do
    if [[ "$text" == *"$false_claim"* ]]; then
        echo "manual page still says: $false_claim" >&2
        status=1
    fi
done
if [[ "$text" == *"one more key"* ]]; then
    echo "manual page still says a screen shows one key late" >&2
    status=1
fi
exit $status
