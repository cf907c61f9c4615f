#!/bin/sh
# Levels played in a row through the game's own sequence (sarvo --play-levels), judged by the
# result lines it prints, one for each level played:
#   result: outcome=... frames=N ... coins=N coins-total=N tile=X reward=N boss-walls=N level=K
# usage: PlayLevels.sh <case> <sarvo> <work folder> <source folder>
set -u
case=$1 sarvo=$2 work=$3 src=$4
mkdir -p "$work"
data=$work/$case-data

fail() { echo "FAIL: $*" >&2; exit 1; }
# The value of `key` in a printed line.
field() { printf '%s\n' "$1" | sed -n "s/.* $2=\([^ ]*\).*/\1/p"; }
# results <args...>: sarvo's result lines over the case's data folder; fails on a non-zero status.
results() {
    out=$("$sarvo" --data-dir "$data" --headless "$@") || fail "sarvo $* ended with status $?"
    printf '%s\n' "$out" >&2
    printf '%s\n' "$out" | grep '^result: '
}
# The field `key` of every line, one a line.
column() { printf '%s\n' "$1" | sed -n "s/.* $2=\([^ ]*\).*/\1/p"; }
levels=$(grep -c '"levels/Level[0-9]*"' "$src/assets/levels/LevelList.asset.json")
[ "$levels" -ge 2 ] || fail "fewer than two levels in the level list"

rm -rf "$data"
case $case in
all-levels)
    # From a fresh data folder: every level of the list won in its order, then the first again;
    # each line counts its own level's coins, the total growing by them and the reward each time.
    # A second run with the folder goes on from the level after the first.
    n=$((levels + 1))
    lines=$(results --autoplay --play-levels $n) || exit 1
    [ "$(printf '%s\n' "$lines" | wc -l)" -eq $n ] || fail "not $n result lines"
    [ "$(column "$lines" outcome | sort -u)" = level-end ] || fail "not every level ended in level-end"
    expected=$(seq 1 "$levels"; echo 1)
    [ "$(column "$lines" level)" = "$expected" ] || fail "the levels were not played in the list's order, then the first again"
    total=0 frames=0
    while read -r line; do
        coins=$(field "$line" coins) reward=$(field "$line" reward)
        [ "$reward" -gt 0 ] || fail "no reward paid: $line"
        total=$((total + coins + reward))
        [ "$(field "$line" coins-total)" = $total ] || fail "coins-total is not $total, the totals before plus this level's coins and reward: $line"
        [ "$(field "$line" frames)" -gt $frames ] || fail "the frames did not go on: $line"
        frames=$(field "$line" frames)
    done <<END
$lines
END
    next=$(results --autoplay --play-levels 1) || exit 1
    [ "$(printf '%s\n' "$next" | wc -l)" -eq 1 ] || fail "not one result line for one level"
    [ "$(field "$next" level)" = 2 ] || fail "the next run did not start on level 2: $next"
    ;;
start-only)
    # Each run lost: the level restarts, and each restart is a level played, counted afresh; the
    # index is not moved, so the folder's next run starts on the first level again.
    lines=$(results --autoplay-start-only --play-levels 2) || exit 1
    [ "$(printf '%s\n' "$lines" | wc -l)" -eq 2 ] || fail "not two result lines"
    [ "$(column "$lines" outcome | sort -u)" = game-over ] || fail "not every run ended in a game over"
    [ "$(column "$lines" level | sort -u)" = 1 ] || fail "not every run was of level 1"
    [ "$(column "$lines" hits | sort -u | wc -l)" -eq 1 ] || fail "the restarted run counted other hits than the first"
    next=$(results --autoplay --frames 30) || exit 1
    [ "$(field "$next" level)" = 1 ] || fail "the next run did not start on level 1: $next"
    ;;
*)
    fail "unknown case '$case'"
    ;;
esac
