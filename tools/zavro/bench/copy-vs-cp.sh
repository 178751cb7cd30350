#!/usr/bin/env bash
# `zavro cp` against `cp -r` on the same data in one hyperfine run: one large file, and a tree of
# many small files, also against `cp -r` keeping times and extended attributes (as `zavro cp`
# keeps times and the creation time). Then recycling the small files with one `zavro rm`: time and
# index size.
#   tools/zavro/bench/copy-vs-cp.sh [LARGE_MB] [SMALL_FILES]   (build the default preset first)
set -euo pipefail
here=$(cd "$(dirname "$0")/../../.." && pwd)
zavro=$here/build/default/lib/zavro/zavro
large_mb=${1:-1024}
small=${2:-10000}
work=$(mktemp -d "${TMPDIR:-/var/tmp}/zavro-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export ZAVRO_DEVICE=$work/device
"$zavro" ls '\' > /dev/null
store=$work/device/store
mkdir -p "$store/src/tree" "$store/out"
head -c "${large_mb}M" /dev/urandom > "$store/src/large.bin"
for d in $(seq 1 100); do
    mkdir -p "$store/src/tree/d$d"
    (cd "$store/src/tree/d$d" && seq -f "f%g.txt" 1 $((small / 100)) | xargs -n 500 sh -c 'for f; do echo "$f" > "$f"; done' _)
done
hyperfine --warmup 1 --runs 5 --prepare "rm -rf $store/out/* $work/cp-out; mkdir -p $work/cp-out" \
    -n "zavro cp (large file)" "$zavro cp '\\src\\large.bin' '\\out'" \
    -n "cp (large file)" "cp $store/src/large.bin $work/cp-out/" \
    -n "zavro cp (tree)" "$zavro cp '\\src\\tree' '\\out'" \
    -n "cp -r (tree)" "cp -r $store/src/tree $work/cp-out/" \
    -n "cp -r --preserve=timestamps,xattr (tree)" \
    "cp -r --preserve=timestamps,xattr $store/src/tree $work/cp-out/"
cp -r "$store/src/tree" "$store/bin-me"
/usr/bin/time -f "zavro rm of $small files into the recycle bin: %e s, peak memory %M KB" \
    "$zavro" rm --yes '\bin-me'
echo "index size: $(stat -c %s "$store/~Recycled/~Recycle.zrb") bytes"
