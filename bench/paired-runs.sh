#!/usr/bin/env bash
# paired-runs.sh RUNS 'COMMAND A' 'COMMAND B': runs A and B in turn (A B A B ...),
# after one warm-up each, under /usr/bin/time, and prints the median wall and CPU
# seconds of each and the median of the pair-by-pair ratios A/B. Pairing keeps the
# ratio honest on a machine whose speed drifts; quote medians, not single runs.
set -euo pipefail
if [ $# -ne 3 ]; then
  echo "usage: $0 RUNS 'COMMAND A' 'COMMAND B'" >&2
  exit 2
fi
runs=$1
a=$2
b=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

measure() { # command, file: appends "wall cpu" of one run
  /usr/bin/time -f '%e %U %S' -o "$out/one" sh -c "exec $1 >/dev/null 2>&1"
  awk '{ printf "%s %.3f\n", $1, $2 + $3 }' "$out/one" >>"$2"
}

measure "$a" /dev/null
measure "$b" /dev/null
for _ in $(seq "$runs"); do
  measure "$a" "$out/a"
  measure "$b" "$out/b"
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for col in 1 2; do
  name=$([ "$col" = 1 ] && echo wall || echo cpu)
  ma=$(cut -d' ' -f"$col" "$out/a" | median)
  mb=$(cut -d' ' -f"$col" "$out/b" | median)
  ratio=$(paste -d' ' "$out/a" "$out/b" | awk -v c="$col" '{ print $(c) / $(c + 2) }' | median)
  echo "$name s: A $ma  B $mb  A/B $ratio"
done
