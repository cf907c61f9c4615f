#!/bin/sh
# Two starts of sarvo with one data folder: the publisher's services start with each, and the
# services' event log holds "FirstAppLaunch" once and "AppLaunch" counting 1, then 2.
# Usage: PublisherLaunches.sh SARVO WORK_DIR
set -u
sarvo=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir"
for run in 1 2; do
  "$sarvo" --headless --frames 5 --data-dir "$dir/data" >"$dir/run$run.out" 2>&1 || { cat "$dir/run$run.out"; echo "run $run failed" >&2; exit 1; }
done
events="$dir/data/services.jsonl"
[ -f "$events" ] || { echo "no event log at $events" >&2; exit 1; }
cat "$events"
first=$(grep -c '"name":"FirstAppLaunch"' "$events")
[ "$first" -eq 1 ] || { echo "FirstAppLaunch $first times, expected once" >&2; exit 1; }
launches=$(grep '"name":"AppLaunch"' "$events" | sed -n 's/.*"value":\([0-9.]*\).*/\1/p' | tr '\n' ' ')
[ "$launches" = "1.0 2.0 " ] || { echo "AppLaunch values: $launches, expected 1.0 2.0" >&2; exit 1; }
exit 0
