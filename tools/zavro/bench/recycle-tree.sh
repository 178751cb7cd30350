#!/usr/bin/env bash
# `zavro rm` of a tree of small files into an empty recycle bin, in one hyperfine run: with the
# same names in every folder (the bin keeps the newest file of a name, so nearly every file
# replaces one) and with every name different (the bin takes every file). Then the index the last
# run left: its size and entries.
#   tools/zavro/bench/recycle-tree.sh [FILES] [FOLDERS] [RUNS]   (build the default preset first)
# ZAVRO names another build's zavro, to compare two builds on the same data.
set -euo pipefail
here=$(cd "$(dirname "$0")/../../.." && pwd)
zavro=${ZAVRO:-$here/build/default/lib/zavro/zavro}
files=${1:-10000}
folders=${2:-100}
runs=${3:-3}
work=$(mktemp -d "${TMPDIR:-/var/tmp}/zavro-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export ZAVRO_DEVICE=$work/device
"$zavro" ls '\' > /dev/null
store=$work/device/store
for d in $(seq 1 "$folders"); do
    mkdir -p "$work/same/d$d" "$work/unique/d$d"
    (cd "$work/same/d$d" && seq -f "f%g.txt" 1 $((files / folders)) |
        xargs -n 500 sh -c 'for f; do echo "$f" > "$f"; done' _)
    (cd "$work/unique/d$d" && seq -f "d${d}f%g.txt" 1 $((files / folders)) |
        xargs -n 500 sh -c 'for f; do echo "$f" > "$f"; done' _)
done
hyperfine --warmup $((runs > 1 ? 1 : 0)) --runs "$runs" \
    --prepare "rm -rf '$store/~Recycled' '$store/bin-me' && cp -r '$work/same' '$store/bin-me'" \
    -n "zavro rm of $files files, names repeated in $folders folders" "$zavro rm --yes '\\bin-me'" \
    --prepare "rm -rf '$store/~Recycled' '$store/bin-me' && cp -r '$work/unique' '$store/bin-me'" \
    -n "zavro rm of $files files, every name different" "$zavro rm --yes '\\bin-me'"
index=$store/'~Recycled/~Recycle.zrb'
echo "index: $(stat -c %s "$index") bytes, $(od -An -tu4 -j4 -N4 "$index" | tr -d ' ') entries"
