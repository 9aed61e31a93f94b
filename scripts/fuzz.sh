#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang and the address and undefined-behaviour
# sanitizers into build-fuzz/ (override with ORVI_FUZZ_BUILD_DIR), then runs each harness for
# ORVI_FUZZ_SECONDS (default 60) seconds. Each keeps its corpus in build-fuzz/corpus/<name>,
# starting from the seeds in fuzz/seeds/<name>; an input that crashes or trips a sanitizer is
# saved as build-fuzz/findings/<name>-crash-... and the script ends non-zero.
#   scripts/fuzz.sh                      build and run every harness
#   scripts/fuzz.sh chromatogram ini     only these (fuzz/<name>.cpp)
#   build-fuzz/fuzz_<name> <file>        replay one finding
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORVI_FUZZ_BUILD_DIR:-$top/build-fuzz}"
seconds="${ORVI_FUZZ_SECONDS:-60}"

for tool in clang++-14 clang++; do
  if command -v "$tool" >/dev/null; then cxx="$tool"; break; fi
done
if [ -z "${cxx:-}" ]; then
  echo "clang is needed: apt-get install clang-14 libclang-rt-14-dev" >&2
  exit 1
fi

cmake -S "$top/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$build" -j"$(nproc)"

if [ $# -gt 0 ]; then
  names=("$@")
else
  names=()
  for source in "$top"/fuzz/*.cpp; do names+=("$(basename "$source" .cpp)"); done
fi

mkdir -p "$build/findings"
failed=()
for name in "${names[@]}"; do
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "$top/fuzz/seeds/$name" ] && seeds=("$top/fuzz/seeds/$name")
  echo "== $name: ${seconds} s"
  # Leaks are not faults of a reader that runs once per file and exits.
  if ! ASAN_OPTIONS=detect_leaks=0 "$build/fuzz_$name" -max_total_time="$seconds" \
      -artifact_prefix="$build/findings/$name-" -print_final_stats=1 \
      "$corpus" "${seeds[@]}" >"$build/findings/$name.log" 2>&1; then
    failed+=("$name")
    tail -n 40 "$build/findings/$name.log"
  else
    grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$build/findings/$name.log" | tail -n 2
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Findings in: ${failed[*]} (inputs in $build/findings/)" >&2
  exit 1
fi
echo "No findings."
