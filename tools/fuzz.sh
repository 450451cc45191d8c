#!/usr/bin/env bash
# Runs one fuzz target for a while, seeded from the shipped assets.
#   tools/fuzz.sh TARGET [SECONDS]    e.g. tools/fuzz.sh mesh_recipe 600
#   tools/fuzz.sh list                the targets
# Needs the fuzz build (cmake --preset fuzz && cmake --build build/fuzz). The growing corpus is kept
# in build/fuzz/corpus/TARGET between runs; findings are written to build/fuzz/findings/TARGET.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

declare -A seeds=(
  [yaml_reader]="assets/Settings assets/Templates"
  [json_reader]="tests/fuzz/seeds/json_reader"
  [remote_config]="tests/fuzz/seeds/remote_config"
  [template]="assets/Templates"
  [input_script]="tests/fuzz/seeds/input_script"
  [api_response]="tests/fuzz/seeds/api_response"
  [native_messages]="tests/fuzz/seeds/native_messages"
  [mesh_recipe]="assets/Models"
  [sprite_recipe]="assets/Sprites"
  [material]="assets/Materials"
  [synth]="assets/Audio"
  [mixer]="assets/Audio/mixer.yaml"
  [animation]="tests/fuzz/seeds/animation"
  [physics]="assets/Settings/physics.yaml"
)

if [[ ${1:-} == list || $# -lt 1 ]]; then
  printf '%s\n' "${!seeds[@]}" | sort
  [[ $# -ge 1 ]] || exit 2
  exit 0
fi
target=$1
seconds=${2:-600}
[[ -n ${seeds[$target]:-} ]] || { echo "fuzz: no target '$target' (tools/fuzz.sh list)" >&2; exit 2; }
binary=build/fuzz/tests/fuzz/fuzz_$target
[[ -x $binary ]] || { echo "fuzz: build it first: cmake --preset fuzz && cmake --build build/fuzz -j8" >&2; exit 2; }

corpus=build/fuzz/corpus/$target
findings=build/fuzz/findings/$target
mkdir -p "$corpus" "$findings"
# The seeds go into the corpus once; libFuzzer adds what reaches new code.
for s in ${seeds[$target]}; do
  if [[ -d $s ]]; then find "$s" -type f \( -name '*.yaml' -o -name '*.json' -o -name '*.script' -o ! -name '*.*' \) -exec cp -n {} "$corpus"/ \;
  else cp -n "$s" "$corpus"/; fi
done
exec "$binary" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -artifact_prefix="$findings/" -print_final_stats=1
