#!/usr/bin/env bash
# Fuzzes one target for a while by hand, e.g. fuzz/run.sh regex_object 300. Builds the fuzz
# build first (clang, ASan, UBSan) in build-fuzz, or in $MEMEGRID_FUZZ_BUILD. Inputs that
# reach new code go to <build>/fuzz-work/<target>/corpus, not into the committed seeds;
# a crash or a broken property leaves its input in <build>/fuzz-work/<target>/ as
# crash-*, timeout-* or oom-*. Further arguments go to libFuzzer (-jobs=4, -dict=...).
# Usage: fuzz/run.sh <target> <seconds> [libFuzzer options...]
set -euo pipefail
cd "$(dirname "$0")/.."
if (($# < 2)); then
    echo "usage: fuzz/run.sh <target> <seconds> [libFuzzer options...]" >&2
    echo "targets: $(cd fuzz/corpus && echo *)" >&2
    exit 2
fi
target=$1
seconds=$2
shift 2
build=${MEMEGRID_FUZZ_BUILD:-build-fuzz}
# Qt warns on every odd BMP palette it reads; the fuzzer's own output matters here.
export QT_LOGGING_RULES=${QT_LOGGING_RULES:-default.warning=false}

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DMEMEGRID_FUZZ=ON >/dev/null
fi
cmake --build "$build" --target "fuzz_$target"

work=$build/fuzz-work/$target
mkdir -p "$work/corpus"
source fuzz/limits.sh
options=(-max_total_time="$seconds" "${fuzz_limits[@]}" -print_final_stats=1
    -artifact_prefix="$work/")
[ -f "fuzz/dictionaries/$target.dict" ] && options+=(-dict="fuzz/dictionaries/$target.dict")
seeds=("fuzz/corpus/$target")
[ -d "fuzz/reproducers/$target" ] && seeds+=("fuzz/reproducers/$target")
exec "$build/fuzz/fuzz_$target" "${options[@]}" "$@" "$work/corpus" "${seeds[@]}"
