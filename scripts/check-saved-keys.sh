#!/usr/bin/env bash
# The game names a saved key only by its constant in the key table (game/SavedKeys.h):
# a key written as text into one of the preferences' text-keyed calls would compile
# misspelt and quietly start a new key. Prints every such call in the game's own
# sources (under the folder given, default the repository) and exits 1 if there is one.
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"
folders=()
for folder in ads app game platform reels screens services tools; do
  [ -d "$folder" ] && folders+=("$folder")
done
call='\b(Get|Set)(Int|Long|Float|String|SecurityValue)[[:space:]]*\([[:space:]]*"'
if grep -rnE --include='*.cpp' --include='*.h' "$call" "${folders[@]}"; then
  echo "check-saved-keys: name saved keys by their constant in game/SavedKeys.h (prefs.Get(saved::Credit))" >&2
  exit 1
fi
