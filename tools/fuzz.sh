#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz (clang, with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time, all at once, on a
# temporary copy of its seed corpus in tests/fuzz/corpus/<target>/, so nothing is
# written into the repository. The bank seeds are made from the factory bank image of
# the build. A crash, a leak, undefined behaviour or a broken invariant fails the run;
# the input that caused it is kept under build-fuzz/findings/ and its path printed:
# fix the fault and add the input to the target's corpus as a regression case.
#
#   ./tools/fuzz.sh [seconds per target]     (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."

./tools/install-deps.sh

seconds=${1:-60}
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLORVANEQ_FUZZ=ON
cmake --build "$build" -j"$(nproc)" --target lorvaneq_fuzzers

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings="$build/findings"
rm -rf "$findings"
mkdir -p "$findings"

# Target name and the largest input it is given: the bank file is exactly 857,088 bytes
# when it is valid, so its fuzzer needs room for that and a little more.
targets=(
  "bank_file 857100"
  "program_file 8192"
  "host_state 65536"
  "settings_file 65536"
  "midi_map_file 65536"
)

for entry in "${targets[@]}"; do
  name=${entry%% *}
  mkdir -p "$work/$name/corpus"
  if [ -d "tests/fuzz/corpus/$name" ]; then
    cp -R "tests/fuzz/corpus/$name/." "$work/$name/corpus/"
  fi
done

# Bank seeds: the factory bank, and near-valid variants of it.
bank="$build/resources/LorvaneQ_DefaultBank.QZRBank"
python3 - "$bank" "$work/bank_file/corpus" <<'EOF'
import sys
image = open(sys.argv[1], 'rb').read()
out = sys.argv[2]
record = 6696
def write(name, data):
    open(out + '/' + name, 'wb').write(data)
write('factory.QZRBank', image)
# Names and category without a terminator, entries with odd ids and values.
odd = bytearray(image)
for r in range(0, 128, 3):
    base = r * record
    odd[base + 8:base + 264] = b'\xff' * 256
    odd[base + 264:base + 296] = b'A' * 32
    odd[base + 296:base + 296 + 16] = b'Spr_LoPxxxxxxxxx'
    odd[base + 312:base + 316] = (0x7fffffff).to_bytes(4, 'little')
    routing_value = base + 296 + 19 * 24 + 16
    odd[routing_value:routing_value + 4] = (-5).to_bytes(4, 'little', signed=True)
write('unterminated-names.QZRBank', bytes(odd))
no_magic = bytearray(image)
no_magic[0:4] = b'MQZR'
write('no-magic.QZRBank', bytes(no_magic))
write('one-byte-short.QZRBank', image[:-1])
write('one-byte-long.QZRBank', image + b'\0')
EOF

pids=()
names=()
for entry in "${targets[@]}"; do
  name=${entry%% *}
  max_len=${entry##* }
  mkdir -p "$findings/$name"
  "$build/tests/fuzz/lorvaneq_fuzz_$name" "$work/$name/corpus" \
      -max_total_time="$seconds" -max_len="$max_len" -timeout=20 -rss_limit_mb=4096 \
      -artifact_prefix="$findings/$name/" -print_final_stats=1 \
      > "$findings/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
done

failed=0
passed=0
for i in "${!pids[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$findings/$name.log" | grep -o '[0-9]*$' || true)
    echo "fuzz $name: no finding in ${seconds} s (${runs:-?} inputs)"
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "fuzz $name: FAILED; kept inputs: $(ls "$findings/$name" | tr '\n' ' ')"
    tail -n 60 "$findings/$name.log"
  fi
done

echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
