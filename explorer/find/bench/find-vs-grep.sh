#!/usr/bin/env bash
# `zavro find` against grep and find on the same trees, warm cache, in one hyperfine run each:
# a content search for a fixed string over a tree of mixed text and binary files, and a
# name-only search of a folder tree of many files.
#   explorer/find/bench/find-vs-grep.sh [TREE_MB] [FILES]   (build the default preset first)
set -euo pipefail
here=$(cd "$(dirname "$0")/../../.." && pwd)
zavro=$here/build/default/lib/zavro/zavro
tree_mb=${1:-200}
files=${2:-100000}
work=$(mktemp -d "${TMPDIR:-/var/tmp}/zavro-find.XXXXXX")
trap 'rm -rf "$work"' EXIT
export ZAVRO_DEVICE=$work/device

# Mixed contents: text files of words, binary files of random bytes, each 20 to 200 kB, with the
# needle in a few of them (8-bit and UTF-16).
python3 - "$work/content" "$tree_mb" <<'PY'
import os, random, sys
root, total = sys.argv[1], int(sys.argv[2]) << 20
random.seed(7)
words = [w.encode() for w in "alpha beta gamma delta file folder window list tree copy paste archive".split()]
written, n = 0, 0
while written < total:
    folder = os.path.join(root, "d%03d" % (n // 100))
    os.makedirs(folder, exist_ok=True)
    size = random.randint(20_000, 200_000)
    if n % 2:
        data = os.urandom(size)
    else:
        data = b" ".join(random.choice(words) for _ in range(size // 6))
    if n % 97 == 0:
        data += b" needle-in-the-haystack "
    if n % 89 == 0:
        data += "needle-in-the-haystack".encode("utf-16-le")
    with open(os.path.join(folder, "f%05d.%s" % (n, "bin" if n % 2 else "txt")), "wb") as f:
        f.write(data)
    written += len(data)
    n += 1
print(f"content tree: {n} files, {written >> 20} MB")
PY
mkdir -p "$work/names"
for d in $(seq 1 100); do
    mkdir -p "$work/names/d$d"
    (cd "$work/names/d$d" && seq -f "file-%g.txt" 1 $((files / 100)) | xargs touch)
done

hyperfine --warmup 1 --runs 5 \
    -n "zavro find --text" "$zavro find $work/content --text needle-in-the-haystack > /dev/null" \
    -n "grep -rlF" "grep -rlF needle-in-the-haystack $work/content > /dev/null"
hyperfine --warmup 1 --runs 5 \
    -n "zavro find --name" "$zavro find $work/names --name 'file-7*' > /dev/null" \
    -n "find -name" "find $work/names -name 'file-7*' > /dev/null"
/usr/bin/time -f "zavro find --text peak memory: %M KB" \
    "$zavro" find "$work/content" --text needle-in-the-haystack > /dev/null
