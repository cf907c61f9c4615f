#!/bin/sh
# The difficulty curve: the autopilot's human mode (--autoplay-human SEED) plays each level once per
# seed, headless and in parallel processes, and a table shows for each level how many seeds won it
# (outcome=level-end) and how the others ended.
# usage: difficulty.sh <sarvo> <assets folder> [<levels> [<seeds> [<jobs>]]]
#    or: cmake --build --preset default --target difficulty
# <levels> and <seeds> are counts (10 each: Level01..Level10 and seeds 1..10); <jobs> runs go at once
# (12), on cores 2-14 when taskset is there, which leaves cores 0 and 1 to timing runs.
set -eu
SARVO=$1 ASSETS=$2 levels=${3:-10} seeds=${4:-10} jobs=${5:-12}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
PIN=""
command -v taskset >/dev/null 2>&1 && PIN="taskset -c 2-14"
export SARVO ASSETS WORK PIN

# Each run leaves "<level> <seed> <outcome>" in a file of its own.
for level in $(seq -w 1 "$levels"); do
    for seed in $(seq 1 "$seeds"); do echo "$level $seed"; done
done | xargs -P "$jobs" -n 2 sh -c '
    outcome=$($PIN "$SARVO" --headless --autoplay-human "$1" --scene "levels/Level$0" --assets "$ASSETS" \
        --data-dir "$WORK/data-$0-$1" 2>/dev/null | sed -n "s/^result: outcome=\([^ ]*\).*/\1/p")
    echo "$0 $1 ${outcome:-none}" > "$WORK/run-$0-$1"
    rm -rf "$WORK/data-$0-$1"'

printf 'level    wins  lost (seed:outcome)\n'
for level in $(seq -w 1 "$levels"); do
    cat "$WORK"/run-"$level"-* | sort -n -k2 | awk -v level="$level" -v seeds="$seeds" '
        $3 == "level-end" { ++wins; next }
        { lost = lost " " $2 ":" $3 }
        END { printf "Level%s  %2d/%d %s\n", level, wins, seeds, lost }'
done
