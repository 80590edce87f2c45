#!/usr/bin/env bash
# Runs clang-tidy (checks in .clang-tidy) over the C++ sources a change touches and
# fails on any finding. The whole tree takes longer than CI's budget on two cores, so
# only the sources changed since BASE are checked: $TIDY_BASE, else where the branch
# left main, else the last commit alone (on main itself).
#   scripts/clang-tidy.sh BUILD_DIR     (a configured build with compile_commands.json)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/dev}"
jobs="${JOBS:-$(nproc)}"
[ -f "$build/compile_commands.json" ] || { echo "clang-tidy: no $build/compile_commands.json"; exit 2; }

base="${TIDY_BASE:-}"
if [ -z "$base" ]; then
  main=$(git rev-parse -q --verify origin/main || git rev-parse -q --verify main || true)
  [ -n "$main" ] && base=$(git merge-base HEAD "$main")
  if [ -z "$base" ] || [ "$base" = "$(git rev-parse HEAD)" ]; then
    base=$(git rev-parse -q --verify HEAD~1 || git hash-object -t tree /dev/null)
  fi
fi

# Sources of the project that the build compiles (a web-only or fuzz source is not in
# the dev build's database), changed since the base and still present.
mapfile -t files < <(git diff --name-only --diff-filter=d "$base" HEAD -- '*.cpp' |
  while read -r f; do grep -q "\"file\": \"$PWD/$f\"" "$build/compile_commands.json" && echo "$f"; done || true)
if [ ${#files[@]} -eq 0 ]; then
  echo "clang-tidy: no compiled source changed since $(git rev-parse --short "$base")"
  exit 0
fi
echo "clang-tidy: ${#files[@]} source(s) changed since $(git rev-parse --short "$base")"
printf '%s\0' "${files[@]}" |
  xargs -0 -n 1 -P "$jobs" clang-tidy -p "$build" --quiet --warnings-as-errors='*'
