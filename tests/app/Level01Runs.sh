#!/bin/sh
# Whole runs of Level01 through the sarvo executable, judged by the lines it prints:
#   result: outcome=... frames=N springs=N hits=N passes=N fevers=N walls=N coins=N coins-total=N
#           tile=X reward=N boss-walls=N
#   player: x=... y=... z=... bend=...
# usage: Level01Runs.sh <case> <sarvo> <work folder> <source folder> [<image-compare>]
set -u
case=$1 sarvo=$2 work=$3 src=$4
level=$src/assets/levels/Level01.level
mkdir -p "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }
# The value of `key` in a printed line.
field() { printf '%s\n' "$1" | sed -n "s/.* $2=\([^ ]*\).*/\1/p"; }
run() {  # run <name> <args...>: prints sarvo's output; fails on a non-zero status
    name=$1; shift
    rm -rf "$work/$name-data"
    out=$("$sarvo" --data-dir "$work/$name-data" "$@") || fail "sarvo $* ended with status $?"
    printf '%s\n' "$out" >&2
    printf '%s\n' "$out"
}
bars=$(grep -c '^bar ' "$level")
walls=$(grep -c '^wall ' "$level")
# The multipliers of the ending's wall tiles, in their order along the track.
multipliers=$(grep -o '"m_ScoreCoefficient": *[0-9.]*' "$src/assets/templates/ending/Ending.template.json" | sed 's/.*: *//')
# at_least <a> <b>, below <a> <b>: a >= b, a < b as numbers.
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a != "" && a + 0 >= b + 0) }'; }
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a != "" && a + 0 < b + 0) }'; }

# same_end <output> <output>: the same result line, the character in the same place to 1e-4 and
# bent the same to the 0.1 degree the line shows.
same_end() {
    r1=$(printf '%s\n' "$1" | grep '^result: ') r2=$(printf '%s\n' "$2" | grep '^result: ')
    [ -n "$r1" ] && [ "$r1" = "$r2" ] || { echo "FAIL: result lines differ: '$r1' and '$r2'" >&2; return 1; }
    p1=$(printf '%s\n' "$1" | grep '^player: ') p2=$(printf '%s\n' "$2" | grep '^player: ')
    for axis in x y z; do
        a=$(field "$p1" $axis) b=$(field "$p2" $axis)
        awk -v a="$a" -v b="$b" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(a != "" && d <= 1e-4) }' ||
            { echo "FAIL: $axis differs: $a and $b" >&2; return 1; }
    done
    a=$(field "$p1" bend) b=$(field "$p2" bend)
    awk -v a="$a" -v b="$b" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(a != "" && d <= 0.1 + 1e-6) }' ||
        { echo "FAIL: the bend differs: $a and $b" >&2; return 1; }
}

# starts <dt of frame 0> <dt of the others> <frames> <awk: the events of frame i>: replays a
# hand-made recording of a starting drag (press at 0.65 of the 960-pixel-high screen, 300 pixels
# down) and fails unless the run started: the character has left z = 0.
starts() {
    awk -v dt0="$1" -v dt="$2" -v n="$3" "BEGIN { print \"sarvo-input 2\"; print \"scene levels/Level01\"
        for (i = 0; i < n; ++i) { print \"f \" (i == 0 ? dt0 : dt); $4 }
        print \"end \" n }" > "$work/start.input"
    out=$(run start --headless --replay "$work/start.input") || exit 1
    p=$(printf '%s\n' "$out" | grep '^player: ')
    awk -v z="$(field "$p" z)" 'BEGIN { exit !(z > 1) }' || fail "the run did not start: $p"
}

case $case in
clears)
    # The autopilot clears every bar and both gaps, bursts every wall and ends the level through the
    # ending: charged over the tiles, it pushes the boss to the fourth wall tile or further, and the
    # reward paid is in the stored total beside the coins picked up (a fresh data folder: from 0).
    out=$(run clears --headless --autoplay) || exit 1
    line=$(printf '%s\n' "$out" | grep '^result: ')
    [ "$(field "$line" outcome)" = level-end ] || fail "outcome is not level-end: $line"
    fourth=$(printf '%s\n' "$multipliers" | sed -n 4p)
    [ -n "$fourth" ] || fail "the ending has fewer than four wall tiles"
    at_least "$(field "$line" tile)" "$fourth" || fail "the run stopped before the fourth wall tile (x$fourth): $line"
    [ "$(field "$line" reward)" -gt 0 ] || fail "no reward paid: $line"
    [ "$(field "$line" coins-total)" = $(($(field "$line" coins) + $(field "$line" reward))) ] ||
        fail "coins-total is not the coins picked up plus the reward: $line"
    [ "$(field "$line" hits)" = 0 ] || fail "bars were hit: $line"
    [ "$(field "$line" passes)" = "$bars" ] || fail "not all $bars bars passed cleanly: $line"
    [ "$(field "$line" fevers)" -ge 1 ] || fail "the six-bar run did not start fever mode: $line"
    [ "$walls" -ge 3 ] && [ "$(field "$line" walls)" = "$walls" ] || fail "not all $walls walls burst: $line"
    ;;
coins)
    # The coins picked up are kept: two runs with one data folder, the first from a fresh one. The
    # first starts from nothing, so its total is what it picked up; the second adds its own to that.
    rm -rf "$work/coins-data"
    first=$("$sarvo" --data-dir "$work/coins-data" --headless --autoplay) || fail "the first run ended with status $?"
    second=$("$sarvo" --data-dir "$work/coins-data" --headless --autoplay) || fail "the second run ended with status $?"
    l1=$(printf '%s\n' "$first" | grep '^result: ') l2=$(printf '%s\n' "$second" | grep '^result: ')
    printf '%s\n%s\n' "$l1" "$l2" >&2
    c1=$(field "$l1" coins) t1=$(field "$l1" coins-total) c2=$(field "$l2" coins) t2=$(field "$l2" coins-total)
    [ -n "$c1" ] && [ -n "$t1" ] && [ -n "$c2" ] && [ -n "$t2" ] || fail "no coins or coins-total field: $l1 / $l2"
    # Every coin of Level01 is one a good player reaches without touching a bar (each is worth 1).
    placed=$(awk '$1 == "coin" { n += $3 } END { print n + 0 }' "$level")
    [ "$placed" -gt 0 ] && [ "$c1" = "$placed" ] || fail "the autopilot picked up $c1 of the $placed coins: $l1"
    w1=$(field "$l1" reward) w2=$(field "$l2" reward)
    [ "$t1" = $((c1 + w1)) ] || fail "a fresh data folder does not start from 0 coins: $l1"
    [ "$t2" = $((t1 + c2 + w2)) ] || fail "the second total is not the first plus the second run's coins and reward: $l1 / $l2"
    [ "$(field "$l2" hits)" = 0 ] || fail "bars were hit on the way to the coins: $l2"
    ;;
no-charge)
    # Running over the charge tiles straight leaves the run through the wall tiles shorter: a lower
    # tile and a smaller reward than the full run's, the level still ended.
    full=$(run full --headless --autoplay) || exit 1
    flat=$(run flat --headless --autoplay-no-charge) || exit 1
    l1=$(printf '%s\n' "$full" | grep '^result: ') l2=$(printf '%s\n' "$flat" | grep '^result: ')
    [ "$(field "$l2" outcome)" = level-end ] || fail "the uncharged run did not end the level: $l2"
    below "$(field "$l2" tile)" "$(field "$l1" tile)" || fail "the uncharged run reached no lower tile: $l2 / $l1"
    [ "$(field "$l2" reward)" -lt "$(field "$l1" reward)" ] || fail "the uncharged run was paid no less: $l2 / $l1"
    ;;
start-only)
    # One starting drag and nothing more: the character runs into the bars until the game is over.
    out=$(run start-only --headless --autoplay-start-only) || exit 1
    line=$(printf '%s\n' "$out" | grep '^result: ')
    [ "$(field "$line" outcome)" = game-over ] || fail "outcome is not game-over: $line"
    [ "$(field "$line" hits)" -ge 2 ] || fail "fewer than two hits before the game over: $line"
    [ "$(field "$line" passes)" = 0 ] || fail "a bar was passed without bending: $line"
    ;;
replay)
    # A recorded autoplay run, replayed, ends the same: the same result line, and the character in
    # the same place to 1e-4.
    first=$(run record --headless --autoplay --record "$work/run.input") || exit 1
    second=$(run replay --headless --replay "$work/run.input") || exit 1
    same_end "$first" "$second" || exit 1
    ;;
stored-replay)
    # The stored Level01 run replays as stored in this build: its state at every checkpoint (the
    # lines "<frames> result: ..." and "<frames> player: ...", "end" for the whole run) is the
    # stored one, so a change that moves the simulation fails here until the reference is renewed
    # on purpose (tools/renew-replay).
    reference=$src/tests/data/app/Level01Autoplay
    checkpoints=$(cut -d ' ' -f 1 "$reference.expected" | uniq)
    [ -n "$checkpoints" ] || fail "no checkpoints in $reference.expected"
    for at in $checkpoints; do
        limit=""
        [ "$at" = end ] || limit="--frames $at"
        # shellcheck disable=SC2086
        out=$(run stored --headless --replay "$reference.input" $limit) || exit 1
        expected=$(sed -n "s/^$at //p" "$reference.expected")
        same_end "$expected" "$out" ||
            fail "at $at frames the run is not as stored in $reference.expected; if that is meant, renew it: cmake --build --preset default --target renew-replay"
    done
    ;;
screenshot)
    # Mid-run, at the first bar: the character is bent back under it, and the picture shows it,
    # with a coin icon on its way to the meter (a fixed seed places the icons as in the picture).
    compare=$5
    frames=188
    out=$(run shot --scene levels/Level01 --autoplay --seed 1 --frames $frames --screenshot "$work/bent.png") || exit 1
    p=$(printf '%s\n' "$out" | grep '^player: ')
    bar=$(awk '$1 == "bar" { print $2; exit }' "$level")
    awk -v z="$(field "$p" z)" -v bend="$(field "$p" bend)" -v bar="$bar" \
        'BEGIN { exit !(z > bar - 2 && z < bar + 1 && bend <= -90) }' ||
        fail "not bent back at the first bar (z=$bar): $p"
    "$compare" "$work/bent.png" "$src/tests/data/app/Level01Bent.png" || fail "the picture differs from tests/data/app/Level01Bent.png"
    ;;
push-screenshot)
    # In the push through the wall tiles: bent forward into the battering posture, the boss ahead of
    # the head at the first wall, the first tile reached and the multipliers of the rest in view, the
    # level not yet over. (Taken before the first burst: the camera's shake and the flying bricks
    # differ in their last bits between compilers, and the picture is compared in every build.)
    compare=$5
    out=$(run push --scene levels/Level01 --autoplay --seed 1 --frames 1956 --screenshot "$work/push.png") || exit 1
    line=$(printf '%s\n' "$out" | grep '^result: ') p=$(printf '%s\n' "$out" | grep '^player: ')
    [ "$(field "$line" outcome)" = running ] && at_least "$(field "$line" tile)" 1 ||
        fail "not pushing the boss through the wall tiles: $line"
    at_least "$(field "$p" bend)" 90 || fail "not bent forward: $p"
    "$compare" "$work/push.png" "$src/tests/data/app/Level01Push.png" || fail "the picture differs from tests/data/app/Level01Push.png"
    ;;
stop-screenshot)
    # After the stop: the level ended, the character stands straight where it stopped and the boss
    # has flown on.
    compare=$5
    out=$(run stop --scene levels/Level01 --autoplay --seed 1 --frames 2200 --screenshot "$work/stop.png") || exit 1
    line=$(printf '%s\n' "$out" | grep '^result: ') p=$(printf '%s\n' "$out" | grep '^player: ')
    [ "$(field "$line" outcome)" = level-end ] || fail "the level has not ended: $line"
    awk -v bend="$(field "$p" bend)" 'BEGIN { exit !(bend > -5 && bend < 5) }' || fail "not standing straight: $p"
    "$compare" "$work/stop.png" "$src/tests/data/app/Level01Stopped.png" || fail "the picture differs from tests/data/app/Level01Stopped.png"
    ;;
tutorial-screenshot)
    # Before the first drag of a first run the tutorial's first hint is up, as in the picture; a
    # second run over the same data folder shows no hint, so its picture differs there.
    compare=$5 reference=$src/tests/data/app/Level01Tutorial.png
    rm -rf "$work/tutorial-data"
    for shot in first second; do
        "$sarvo" --data-dir "$work/tutorial-data" --scene levels/Level01 --frames 30 --screenshot "$work/$shot.png" >/dev/null ||
            fail "the $shot run ended with status $?"
    done
    "$compare" "$work/first.png" "$reference" || fail "the first run's picture differs from $reference"
    "$compare" "$work/second.png" "$reference"
    [ $? -eq 1 ] || fail "the second run over one data folder showed the tutorial again (or its picture could not be read)"
    ;;
start-frames-100ms)
    # Ten frames a second: down, past the threshold, the whole drag, a hold, up.
    starts 0.1 0.1 40 'if (i == 0) print "d 270 624 0"; if (i == 1) print "m 270 612 0"; if (i == 2) print "m 270 324 0"; if (i == 6) print "u 270 324 0"'
    ;;
start-drag-in-one-frame)
    # A press, one move the whole length of the drag and the release, all before one frame.
    starts 0x1.1111111111111p-6 0x1.1111111111111p-6 120 'if (i == 5) { print "d 270 624 0"; print "m 270 324 0"; print "u 270 324 0" }'
    ;;
start-drag-in-one-100ms-frame)
    starts 0.1 0.1 40 'if (i == 3) { print "d 270 624 0"; print "m 270 612 0"; print "m 270 324 0"; print "u 270 324 0" }'
    ;;
start-empty-first-frame)
    # A window's first frame takes next to no time, so the first physics step comes a frame later
    # than headless: the drag is whole before the character has touched the ground, and then held.
    starts 0x1.4p-15 0x1.1111111111111p-6 120 'if (i == 0) print "d 270 624 0"; if (i == 1) print "m 270 612 0"; if (i == 2) print "m 270 324 0"; if (i == 60) print "u 270 324 0"'
    ;;
*)
    fail "unknown case '$case'"
    ;;
esac
