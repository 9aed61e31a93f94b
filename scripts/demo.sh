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
pyro_folder="$workspace/PyroORVI"
calc_folder="$workspace/ORVICalc"
mkdir -p "$workspace"
export ORVI_COMPORTS="$workspace/comports.ini"
rm -f "$ORVI_COMPORTS"
# Every timer, serial wait and move of the programs and the simulators runs this much faster: the
# example sequence's five ten-minute runs take about three minutes.
export ORVI_TIME_SCALE="${ORVI_TIME_SCALE:-20}"

pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT INT TERM

# One detector for each acquisition program (a line is one program's at a time), the furnace
# controller of the pyrolysis build and the autosampler.
"$build/sim/orvi-sim" --map "$ORVI_COMPORTS" --port detector=COM1 --port controller=COM2 \
  --port detector=COM3 --port autosampler=COM4 &
pids+=($!)
for _ in $(seq 100); do
  [ -s "$ORVI_COMPORTS" ] && break
  sleep 0.1
done
echo "Port map $ORVI_COMPORTS:"
cat "$ORVI_COMPORTS"

"$build/sim/make-example-workspace" "$orvi_folder" 1
# AutoORVI works beside its executable: in ORVI's folder it shares the methods and the graphs.
"$build/sim/make-example-sequence" "$orvi_folder" 4
cp "$build/src/programs/AutoORVI" "$orvi_folder/AutoORVI"
if [ ! -d "$calc_folder/Projects/Arsenic example" ]; then
  "$build/sim/make-example-project" "$calc_folder"
fi
cp "$build/src/programs/ORVICalc" "$calc_folder/ORVICalc"
# AutoORVI files finished runs into projects below its own folder: there it shares ORVICalc's.
if [ ! -e "$orvi_folder/Projects" ]; then
  ln -s "$calc_folder/Projects" "$orvi_folder/Projects"
fi
# PyroORVI keeps the controller's tuned parameters beside its executable: run from its own
# folder, that is the start-up folder's "chrom.ini" as well.
"$build/sim/make-example-workspace" "$pyro_folder" 3 --pyrolysis 2
cp "$build/src/programs/PyroORVI" "$pyro_folder/PyroORVI"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: the simulators run, the programs need a desktop session." >&2
  wait "${pids[0]}"
  exit 0
fi

(cd "$orvi_folder" && exec "$build/src/programs/ORVI") &
pids+=($!)
(cd "$calc_folder" && exec ./ORVICalc) &
pids+=($!)
(cd "$pyro_folder" && exec ./PyroORVI) &
pids+=($!)
(cd "$orvi_folder" && exec ./AutoORVI --capture "Arsenic sequence" \
  "$orvi_folder/Sequences/Arsenic example.asq") &
pids+=($!)

cat <<TEXT

ORVI runs in $orvi_folder against the simulated detector: it identifies and
initialises the detector after a second. File > Open > Method loads "Arsenic speciation";
New, then Start records a chromatogram. Everything runs ORVI_TIME_SCALE=$ORVI_TIME_SCALE times
faster than in the laboratory: a ten-minute run takes $((600 / ORVI_TIME_SCALE)) seconds.
AutoORVI runs beside ORVI against the simulated 63.140 autosampler: it homes the autosampler
after a second (the simulator logs each command here) and shows the sequence "Arsenic example"
(two standards, the second run three times, and a river sample) with "Capture Result for ORVI
Calc" ticked. Press Start: for each run the autosampler moves and switches relay a, ORVI loads
the method and records the run under its row's name, and the finished chromatograms are filed
into the project "Arsenic sequence". ORVICalc runs in $calc_folder: choose
"Arsenic example" and Reopen Project; after the sequence, File > Open Project lists
"Arsenic sequence" too (the start-up list shows the projects there were at start).
PyroORVI runs in $pyro_folder against a second simulated detector and the furnace
controller: the front panel in the method window shows the furnace going to 40 degrees. New,
then Start runs "150, 1, 1" and "300, 1, 2" (temperature, ramp and hold minutes) while the
chromatogram records (Window > Tile keeps the front panel in view); the furnace cools back
afterwards. Tools > Tune Pyrolysis tunes the controller at a temperature you enter.
Close the programs or press Ctrl+C to stop.
TEXT
wait "${pids[1]}" "${pids[2]}" "${pids[3]}" "${pids[4]}" || true
