#!/bin/sh
# Renews the stored Level01 run that the stored-replay test replays: records a headless autoplay
# run of Level01 into tests/data/app/Level01Autoplay.input, and into Level01Autoplay.expected the
# result and player lines of its replay stopped every 200 frames ("<frames> result: ...") and of
# the whole replay ("end result: ..."), after checking that the whole replay ends as the recorded
# run did. The end alone would hide much: the character stops where the track ends whatever
# happened on the way. Run it when a change is meant to move the simulation, and commit both files
# with the change.
# usage: renew-replay.sh <sarvo> <source folder>
#    or: cmake --build --preset default --target renew-replay
set -eu
sarvo=$1 src=$2
reference=$src/tests/data/app/Level01Autoplay
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ends() { grep -E '^(result|player): '; }
replay() {  # replay <sarvo arguments...>: the result and player lines of a replay of the new run
    rm -rf "$work/replay"
    "$sarvo" --headless --assets "$src/assets" --data-dir "$work/replay" --replay "$work/run.input" "$@" | ends
}

"$sarvo" --headless --autoplay --scene levels/Level01 --assets "$src/assets" --data-dir "$work/record" \
    --record "$work/run.input" | ends > "$work/recorded"
replay > "$work/replayed"
if ! cmp -s "$work/recorded" "$work/replayed"; then
    echo "renew-replay: the new recording does not replay to the same end; nothing renewed:" >&2
    diff "$work/recorded" "$work/replayed" >&2 || true
    exit 1
fi
frames=$(sed -n 's/^result: .* frames=\([0-9]*\).*/\1/p' "$work/recorded")
: > "$work/expected"
at=200
while [ "$at" -lt "$frames" ]; do
    replay --frames "$at" | sed "s/^/$at /" >> "$work/expected"
    at=$((at + 200))
done
sed 's/^/end /' "$work/recorded" >> "$work/expected"

cp "$work/run.input" "$reference.input"
cp "$work/expected" "$reference.expected"
echo "renewed $reference.input and $reference.expected:"
cat "$reference.expected"
