#!/bin/sh
# The game's menus through the sarvo executable, driven as a player would: taps at the buttons'
# places (--tap X,Y@FRAME, in the 1080x1920 canvas from its top left) and the back key
# (--back-key FRAME). Pictures are compared with tests/data/app/Menus*.png.
# usage: Menus.sh <case> <sarvo> <work folder> <source folder> <image-compare>
set -u
case=$1 sarvo=$2 work=$3 src=$4 compare=$5
mkdir -p "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }
field() { printf '%s\n' "$1" | sed -n "s/.* $2=\([^ ]*\).*/\1/p"; }
run() {  # run <data folder> <args...>: prints sarvo's output; fails on a non-zero status
    data=$1; shift
    out=$("$sarvo" --data-dir "$work/$data" "$@") || fail "sarvo $* ended with status $?"
    printf '%s\n' "$out" >&2
    printf '%s\n' "$out"
}
same() {  # same <picture> <reference name>
    "$compare" "$1" "$src/tests/data/app/$2" || fail "the picture differs from tests/data/app/$2"
}

# The buttons' places on the canvas.
settings=540,135 sound=780,710 back=540,1400 resume=540,960 levels=210,305 shop=870,305 red=806,934

case $case in
settings-screenshot)
    # The settings page slid in over the waiting level: its three switches on, and the way back.
    rm -rf "$work/settings-data"
    run settings-data --scene levels/Level01 --frames 45 --tap $settings@5 --screenshot "$work/settings.png" >/dev/null
    same "$work/settings.png" MenusSettings.png
    ;;
sound-off-persists)
    # Sound turned off on the settings page and the game quit; started again with the same data,
    # the settings page shows the sound off and the rest on.
    rm -rf "$work/sound-data"
    run sound-data --headless --scene levels/Level01 --frames 70 --tap $settings@5 --tap $sound@40 --tap $back@55 >/dev/null
    run sound-data --scene levels/Level01 --frames 45 --tap $settings@5 --screenshot "$work/sound-off.png" >/dev/null
    same "$work/sound-off.png" MenusSoundOff.png
    ;;
pause-screenshot)
    # The back key in the run: the pause page, with the run stopped behind it.
    rm -rf "$work/pause-data"
    run pause-data --scene levels/Level01 --autoplay --seed 1 --frames 100 --back-key 60 --screenshot "$work/pause.png" >/dev/null
    same "$work/pause.png" MenusPause.png
    ;;
pause-resume)
    # Paused for a second and resumed: the run goes on as it would have, a second of frames later.
    rm -rf "$work/plain-data" "$work/paused-data"
    plain=$(run plain-data --headless --scene levels/Level01 --autoplay --frames 400 | grep '^result: ')
    paused=$(run paused-data --headless --scene levels/Level01 --autoplay --frames 460 --back-key 120 --tap $resume@180 | grep '^result: ')
    [ -n "$plain" ] && [ "$(field "$paused" outcome)" = running ] || fail "the paused run did not go on: $paused"
    for key in springs hits passes walls coins coins-total; do
        [ "$(field "$plain" $key)" = "$(field "$paused" $key)" ] || fail "$key differs: '$plain' and '$paused'"
    done
    ;;
game-over-screenshot)
    # A run that only starts ends in a game over: its page, with the Retry button, once the fall
    # has come to rest (before, the last bits of its bodies differ between compilers).
    rm -rf "$work/over-data"
    run over-data --scene levels/Level01 --autoplay-start-only --seed 1 --frames 440 --screenshot "$work/over.png" >/dev/null
    same "$work/over.png" MenusGameOver.png
    ;;
hud-pages)
    # The waiting level's Levels and Shop buttons open the level map and the shop, as they look
    # alone in their demo scenes.
    rm -rf "$work/hud-data"
    run hud-data --scene levels/Level01 --frames 60 --tap $levels@30 --screenshot "$work/hud-map.png" >/dev/null
    same "$work/hud-map.png" LevelMap.png
    run hud-data --scene levels/Level01 --frames 60 --tap $shop@30 --screenshot "$work/hud-shop.png" >/dev/null
    same "$work/hud-shop.png" Shop.png
    ;;
shop-purchase)
    # Red costs 100 coins: refused after one won Level01 (90 coins), bought after a second one,
    # and the coins paid are gone in the next run.
    rm -rf "$work/shop-data"
    coins() { field "$(run shop-data --headless --scene levels/Level01 --frames 1 | grep '^result: ')" coins-total; }
    buy_red() { run shop-data --headless --scene levels/Level01 --frames 60 --tap $shop@5 --tap $red@40 >/dev/null; }
    run shop-data --headless --scene levels/Level01 --autoplay >/dev/null
    before=$(coins)
    [ "$before" -ge 1 ] && [ "$before" -lt 100 ] || fail "one won level should leave 1 to 99 coins, not '$before'"
    buy_red
    [ "$(coins)" = "$before" ] || fail "a colour was paid for with too few coins: $before before, $(coins) after"
    run shop-data --headless --scene levels/Level01 --autoplay >/dev/null
    before=$(coins)
    [ "$before" -ge 100 ] || fail "two won levels should give at least 100 coins, not '$before'"
    buy_red
    [ "$(coins)" = "$((before - 100))" ] || fail "buying Red did not take its 100 coins: $before before, $(coins) after"
    ;;
*) fail "unknown case $case" ;;
esac
