#!/usr/bin/env bash
# Runs a fuzz target once over every file of the given folders (its seed corpus and its
# saved reproducers), as CTest does: no fuzzing, only the inputs that are there.
# Usage: fuzz/replay.sh <target executable> <folder>...
set -euo pipefail
target=$1
shift
inputs=()
for folder in "$@"; do
    [ -d "$folder" ] || continue
    while IFS= read -r -d '' file; do inputs+=("$file"); done \
        < <(find "$folder" -type f ! -name '.*' -print0 | sort -z)
done
if ((${#inputs[@]} == 0)); then
    echo "no inputs for $target in: $*" >&2
    exit 1
fi
source "$(dirname "$0")/limits.sh"
exec "$target" "${fuzz_limits[@]}" "${inputs[@]}"
