#!/bin/sh
# A stop signal ends a sarvo run cleanly in every mode: sarvo is started, given time to be in its
# frame loop, sent the signal, and must then exit with 128 + the signal's number, print its result
# line, log the stop, leave the settings whole (the next run opens them without setting the file
# aside) and, when
# recording, write a whole recording that replays to the same result.
# usage: StopSignals.sh <mode> <TERM|INT> <sarvo> <work folder>
#   mode: headless, autoplay (with --record), replay, window, bench
set -u
mode=$1 sig=$2 sarvo=$3 work=$4/$1-$2
case $sig in TERM) number=15 ;; INT) number=2 ;; *) echo "FAIL: unknown signal '$sig'" >&2; exit 1 ;; esac
rm -rf "$work" && mkdir -p "$work"
data=$work/data

fail() { echo "FAIL: $*" >&2; [ -f "$work/err" ] && sed 's/^/  sarvo: /' "$work/err" >&2; exit 1; }

# A frame limit far past the time the test takes.
set -- --data-dir "$data" --frames 100000000
case $mode in
headless) set -- "$@" --headless ;;
autoplay) set -- "$@" --headless --autoplay --record "$work/run.input" ;;
replay)
    # A recording longer than the test, in the shipped level: a starting drag and a long run.
    awk 'BEGIN { print "sarvo-input 2"; print "scene levels/Level01"; n = 200000
                 for (i = 0; i < n; ++i) { print "f 0x1.1111111111111p-6"
                     if (i == 0) print "d 270 624 0"; if (i == 1) print "m 270 612 0"; if (i == 2) print "m 270 324 0"
                     if (i == 10) print "u 270 324 0" }
                 print "end " n }' > "$work/long.input"
    set -- "$@" --headless --replay "$work/long.input" ;;
window) set -- "$@" --scene levels/Level01 ;;
bench) set -- "$@" --headless --bench ;;
*) fail "unknown mode '$mode'" ;;
esac

"$sarvo" "$@" > "$work/out" 2> "$work/err" &
pid=$!

# Ready once it catches both stop signals (bits 2 and 15 of SigCgt); then a second in the loop.
ready=0
for i in $(seq 1 400); do
    mask=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$pid/status" 2>/dev/null) || break
    [ -n "$mask" ] || break
    if [ $(( (0x$mask >> 1) & 1 )) -eq 1 ] && [ $(( (0x$mask >> 14) & 1 )) -eq 1 ]; then ready=1; break; fi
    sleep 0.05
done
[ $ready -eq 1 ] || { kill -9 $pid 2>/dev/null; wait $pid; fail "sarvo never caught SIGTERM and SIGINT (or ended first)"; }
sleep 1
kill -s "$sig" $pid

# It must end on its own, soon.
for i in $(seq 1 200); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.05
done
if kill -0 $pid 2>/dev/null; then
    kill -9 $pid; wait $pid
    fail "sarvo did not stop within 10 s of SIG$sig"
fi
wait $pid
status=$?
expected=$((128 + number))
[ "$status" -eq "$expected" ] || fail "exit status $status, expected $expected"
line=$(grep '^result: ' "$work/out") || fail "no result line"
grep -q "Stopped by signal $number " "$data/sarvo.log" || fail "the stop is not in the log"
[ -f "$data/settings.db" ] || fail "no settings file"
"$sarvo" --data-dir "$data" --headless --frames 1 > /dev/null 2>> "$work/err" || fail "the next run on the same settings failed"
for aside in "$data"/settings.db.corrupt-*; do
    [ ! -e "$aside" ] || fail "the next run set the settings file aside as $aside"
done

if [ "$mode" = autoplay ]; then
    [ -f "$work/run.input" ] || fail "the recording was not written"
    frames=$(printf '%s\n' "$line" | sed -n 's/.* frames=\([0-9]*\).*/\1/p')
    [ "$(tail -n 1 "$work/run.input")" = "end $frames" ] || fail "the recording does not end with 'end $frames'"
    again=$("$sarvo" --data-dir "$work/replay-data" --headless --frames 100000000 --replay "$work/run.input" 2>/dev/null | grep '^result: ')
    [ "$again" = "$line" ] || fail "the recording replays to '$again', not '$line'"
fi
echo "stopped by SIG$sig with status $status: $line"
