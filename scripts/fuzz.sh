#!/usr/bin/env bash
# Runs every libFuzzer target for SECONDS seconds each (default 60), four at a time at
# most, starting from the seed corpora in fuzz/corpus/. The corpora grow in
# build/fuzz/corpus/; a crash is kept as a file in build/fuzz/crashes/<target>/.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-60}"
BIN=build/fuzz/fuzz
TARGETS=(fuzz_script fuzz_settings fuzz_prefs fuzz_url fuzz_banner)
AT_ONCE=4

for t in "${TARGETS[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$AT_ONCE" ]; do wait -n || true; done
  mkdir -p "build/fuzz/corpus/$t" "build/fuzz/crashes/$t"
  cp -n "fuzz/corpus/$t/"* "build/fuzz/corpus/$t/" 2>/dev/null || true
  rm -f "build/fuzz/$t.status"
  (
    code=0
    "$BIN/$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="build/fuzz/crashes/$t/" "build/fuzz/corpus/$t" >"build/fuzz/$t.log" 2>&1 || code=$?
    echo "$code" >"build/fuzz/$t.status"
  ) &
done
wait

status=0
for t in "${TARGETS[@]}"; do
  if [ "$(cat "build/fuzz/$t.status" 2>/dev/null)" = 0 ]; then result="no crash"; else result="FAILED"; status=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build/fuzz/$t.log" | grep -o '[0-9]*$' || echo "?")
  cov=$(grep -o 'cov: [0-9]*' "build/fuzz/$t.log" | tail -1 | grep -o '[0-9]*' || echo "?")
  crashes=$(find "build/fuzz/crashes/$t" -type f | wc -l)
  echo "$t: ${SECONDS_EACH} s, $runs runs, coverage $cov, $crashes crash files: $result"
done
exit $status
