#!/usr/bin/env bash
# Compares `zavro zip` with Info-ZIP zip/unzip and 7-Zip on generated data, side by side in one
# hyperfine run per operation, and reports the peak memory of the engine.
#
#   modules/zip/bench/compare.sh            # 200 MB mixed corpus, 100,000 entries, 500 MB archive
#   SIZE_MB=50 ENTRIES=20000 BIG_MB=100 modules/zip/bench/compare.sh   # a quicker run
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
zavro=${ZAVRO:-$here/../../../build/default/lib/zavro/zavro}
size_mb=${SIZE_MB:-200}
entries=${ENTRIES:-100000}
big_mb=${BIG_MB:-500}
runs=${RUNS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZAVRO_DEVICE=$work/device

python3 "$here/make_corpus.py" "$work" "$size_mb" "$entries" "$big_mb"
(cd "$work/corpus" && zip -qr -5 ../mixed.zip .)

bench() {
    local name=$1
    shift
    echo "## $name"
    hyperfine --style basic --warmup 1 --runs "$runs" --export-markdown "$work/$name.md" "$@" >/dev/null
    cat "$work/$name.md"
    echo
}

bench test \
    "unzip -tq $work/mixed.zip" \
    "$zavro zip test $work/mixed.zip 2>/dev/null" \
    "7z t -bd $work/mixed.zip"
bench extract --prepare "rm -rf $work/out" \
    "unzip -q $work/mixed.zip -d $work/out" \
    "$zavro zip extract $work/mixed.zip $work/out 2>/dev/null" \
    "7z x -bd -o$work/out $work/mixed.zip"
folders=$(cd "$work/corpus" && echo *)
bench add --prepare "rm -f $work/new.zip" \
    "cd $work/corpus && zip -qr -5 ../new.zip $folders" \
    "$zavro zip add $work/new.zip $work/corpus $folders --level 5 2>/dev/null" \
    "cd $work/corpus && 7z a -tzip -mx=5 -bd ../new.zip $folders"
bench list \
    "unzip -l $work/many.zip" \
    "$zavro zip list $work/many.zip 2>/dev/null"
# The engine syncs the rewritten archive before it replaces the old one (so that nothing is
# lost), and replacing it frees the old archive's blocks; the fair measure is a copy that is
# synced and then renamed over a file of the same size.
bench delete --prepare "cp $work/big.zip $work/work.zip; cp $work/big.zip $work/old.zip; rm -f $work/copy.zip; sync" \
    "cp $work/big.zip $work/copy.zip && sync $work/copy.zip && mv $work/copy.zip $work/old.zip" \
    "$zavro zip delete $work/work.zip f0000 2>/dev/null" \
    "zip -q -d $work/work.zip f0000"

echo "## peak memory (kB)"
for operation in "test $work/mixed.zip" "extract $work/mixed.zip $work/peak" "test $work/big.zip"; do
    rm -rf "$work/peak"
    # shellcheck disable=SC2086
    /usr/bin/time -f "%M  zavro zip $operation" "$zavro" zip $operation 2>&1 >/dev/null | tail -1
done
