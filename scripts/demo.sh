#!/usr/bin/env bash
# Builds the suite and runs it against simulated instruments in a prepared workspace folder.
# The simulators sit on pseudo-terminals listed in a port map that the programs read through
# ORVI_COMPORTS, so no laboratory hardware is needed. Stop with Ctrl+C.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORVI_BUILD_DIR:-$top/build}"
workspace="${ORVI_WORKSPACE:-$top/workspace}"

"$top/scripts/setup.sh"
echo "Building..."
"$top/scripts/build.sh" >/dev/null

# ORVI works below its start-up folder; ORVICalc beside its executable.
orvi_folder="$workspace/ORVI"
calc_folder="$workspace/ORVICalc"
mkdir -p "$workspace"
export ORVI_COMPORTS="$workspace/comports.ini"
rm -f "$ORVI_COMPORTS"

pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT INT TERM

"$build/sim/orvi-sim" --map "$ORVI_COMPORTS" &
pids+=($!)
for _ in $(seq 100); do
  [ -s "$ORVI_COMPORTS" ] && break
  sleep 0.1
done
echo "Port map $ORVI_COMPORTS:"
cat "$ORVI_COMPORTS"
detector_com=$(sed -n 's/^COM\([0-9]*\)=.*/\1/p' "$ORVI_COMPORTS" | head -n 1)

"$build/sim/make-example-workspace" "$orvi_folder" "${detector_com:-1}"
if [ ! -d "$calc_folder/Projects/Arsenic example" ]; then
  "$build/sim/make-example-project" "$calc_folder"
fi
cp "$build/src/programs/ORVICalc" "$calc_folder/ORVICalc"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: the simulators run, the programs need a desktop session." >&2
  wait "${pids[0]}"
  exit 0
fi

(cd "$orvi_folder" && exec "$build/src/programs/ORVI") &
pids+=($!)
(cd "$calc_folder" && exec ./ORVICalc) &
pids+=($!)

cat <<TEXT

ORVI runs in $orvi_folder against the simulated detector: it identifies and
initialises the detector after a second. File > Open > Method loads "Arsenic speciation";
New, then Start records a chromatogram (set ORVI_TIME_SCALE=10 before starting the demo
for a faster run). ORVICalc runs in $calc_folder: choose "Arsenic example"
and Reopen Project to see standards, calibration lines and samples.
Close the programs or press Ctrl+C to stop.
TEXT
wait "${pids[1]}" "${pids[2]}" || true
