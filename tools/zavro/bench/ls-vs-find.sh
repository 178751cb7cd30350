#!/usr/bin/env bash
# `zavro ls` on a folder of many files, sorted by name, against a find-and-sort pipeline on the
# same folder, in one hyperfine run.
#   tools/zavro/bench/ls-vs-find.sh [FILES]   (needs hyperfine; build the default preset first)
set -euo pipefail
here=$(cd "$(dirname "$0")/../../.." && pwd)
zavro=$here/build/default/lib/zavro/zavro
count=${1:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZAVRO_DEVICE=$work/device
mkdir -p "$work/files"
(cd "$work/files" && seq -f 'file-%06g.txt' 1 "$count" | xargs touch)
hyperfine --warmup 1 --runs 5 \
    -n "zavro ls" "$zavro ls $work/files --columns 7,3,4 > /dev/null" \
    -n "find | sort" "find $work/files -maxdepth 1 -printf '%f\t%s\t%T@\n' | sort > /dev/null"
/usr/bin/time -f "zavro ls peak memory: %M KB" "$zavro" ls "$work/files" --columns 7,3,4 > /dev/null
