#!/bin/sh
# One whole run of a level through the sarvo executable, judged by its result line: the autopilot
# wins it (outcome=level-end), the start-only run loses it (game-over or drowned).
# usage: LevelRuns.sh <won|lost> <level, e.g. Level04> <sarvo> <work folder>
set -u
case=$1 level=$2 sarvo=$3 work=$4
rm -rf "$work" && mkdir -p "$work" || exit 1
if [ "$case" = won ]; then pilot=--autoplay; else pilot=--autoplay-start-only; fi
out=$("$sarvo" --headless "$pilot" --scene "levels/$level" --data-dir "$work/data") ||
    { echo "FAIL: sarvo ended with status $?" >&2; exit 1; }
line=$(printf '%s\n' "$out" | grep '^result: ')
echo "$line"
outcome=$(printf '%s\n' "$line" | sed -n 's/^result: outcome=\([^ ]*\).*/\1/p')
case $case/$outcome in
won/level-end | lost/game-over | lost/drowned) ;;
*) echo "FAIL: $level $case expected, the run ended with outcome '$outcome'" >&2; exit 1 ;;
esac
