#!/usr/bin/env bash
# Builds the suite and runs it against simulated instruments in a prepared workspace folder.
# The simulators sit on pseudo-terminals listed in a port map that the programs read through
# ORVI_COMPORTS, so no laboratory hardware is needed. Stop with Ctrl+C.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORVI_BUILD_DIR:-$top/build}"
workspace="${ORVI_WORKSPACE:-$top/workspace}"

"$top/scripts/setup.sh"
"$top/scripts/build.sh" >/dev/null

mkdir -p "$workspace/Methods" "$workspace/Graphs" "$workspace/Projects"
export ORVI_COMPORTS="$workspace/comports.ini"

pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT INT TERM

"$build/sim/orvi-sim" --map "$ORVI_COMPORTS" &
pids+=($!)

# Wait until the launcher has written the port map.
for _ in $(seq 50); do
  [ -s "$ORVI_COMPORTS" ] && break
  sleep 0.1
done
echo "Port map $ORVI_COMPORTS:"
cat "$ORVI_COMPORTS"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: the simulators run, the programs need a desktop session." >&2
fi

echo "Simulators running. Press Ctrl+C to stop."
wait "${pids[0]}"
