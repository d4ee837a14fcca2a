#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer) and runs
# each for SECONDS (default 600), seeded from the baked data files and real records.
#   ./scripts/fuzz.sh [SECONDS] [TARGET...]
#   targets: fuzz_image fuzz_records fuzz_replay fuzz_sound_check
# A finding stops that target and leaves its crash-* file in build/fuzz/findings/; the script
# then exits 1. Corpora grow in build/fuzz/corpus/ and are reused by the next run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
secs=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_image fuzz_records fuzz_replay fuzz_sound_check)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo

# clang with its fuzzer runtime (Debian: clang and libclang-rt-<version>-dev).
fuzzer_works() {
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
    clang++ -x c++ -fsanitize=fuzzer,address - -o "${TMPDIR:-/tmp}/zentrigon-fuzz-probe" 2>/dev/null
}
if ! command -v clang++ >/dev/null || ! fuzzer_works; then
  $sudo apt-get install -y clang
  version=$(clang++ --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -1)
  fuzzer_works || $sudo apt-get install -y "libclang-rt-$version-dev" || $sudo apt-get install -y "libclang-common-$version-dev"
  fuzzer_works || { echo "fuzz.sh: clang cannot build libFuzzer targets" >&2; exit 1; }
fi

build="$root/build/fuzz"
# Data baked by another build serves as seeds; without one this build bakes its own.
data="" bake=OFF
for d in "$root/build/release/data" "$root/build/test/data" "$build/data"; do
  [ -e "$d/.baked" ] && { data=$d; break; }
done
[ -n "$data" ] || { data="$build/data"; bake=ON; }
cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTRIGON_FUZZ=ON -DZENTRIGON_TESTS=OFF -DZENTRIGON_BENCH=OFF \
  -DZENTRIGON_BAKE=$bake
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" zentrigon-run

# Seeds: the real pictures (the small ones: big sheets only slow every run), records as the
# game writes them, and a real replay recorded by the runner.
seed_image="$build/corpus/fuzz_image" seed_records="$build/corpus/fuzz_records" seed_replay="$build/corpus/fuzz_replay"
seed_sound="$build/corpus/fuzz_sound_check"
mkdir -p "$seed_image" "$seed_records" "$seed_replay" "$seed_sound" "$build/findings"
find "$data" -name '*.dat' -size -40k -exec cp -n {} "$seed_image/" \;
find "$data" \( -name '*.wav' -o -name '*.ogg' \) -size -64k -exec cp -n {} "$seed_sound/" \;
for v in 0 6 1234 2147483647; do printf '%s\n' "$v" > "$seed_records/record-$v"; done
printf '  1234\r\n' > "$seed_records/record-spaced"
[ -e "$seed_replay/replay-auto" ] ||
  (cd "$build" && ./zentrigon-run --data "$data" --input auto --frames 1200 --record "$seed_replay/replay-auto" >/dev/null)

# All targets at once, each for the whole time; their reports follow when all are done.
declare -A max_len=([fuzz_image]=65536 [fuzz_records]=8192 [fuzz_replay]=220000 [fuzz_sound_check]=65536)
pids=()
for t in "${targets[@]}"; do
  echo "== $t for ${secs}s (log: $build/$t.log)"
  (cd "$build/findings" && exec "$build/fuzz/$t" "$build/corpus/$t" -max_total_time="$secs" \
      -max_len="${max_len[$t]:-65536}" -rss_limit_mb=512 -malloc_limit_mb=256 -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$build/findings/$t-" >"$build/$t.log" 2>&1) &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  wait "${pids[$i]}" || status=1
  echo "== $t"
  grep -E "^Done |stat::number_of_executed_units|ERROR|SUMMARY" "$build/$t.log" || true
  grep -q "^Done " "$build/$t.log" || status=1
done
[ $status -eq 0 ] && echo "no findings" || echo "FINDINGS: see $build/findings/"
exit $status
