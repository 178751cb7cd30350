#!/usr/bin/env bash
# Download throughput of a 200 MB package on loopback: the installer's download against curl.
# Usage: installer/bench/download.sh [BUILD_DIR]   (default build/default)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=${1:-$source_dir/build/default}
work=$(mktemp -d)
server_pid=
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

head -c 200M /dev/urandom > "$work/package.cab"
python3 "$source_dir/platform/tests/net/http_test_server.py" "$work" > "$work/port" &
server_pid=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
url="http://127.0.0.1:$(head -1 "$work/port")/files/package.cab"

hyperfine --warmup 1 --runs 5 --export-markdown "$work/result.md" \
    -n curl "curl -sS -o $work/by-curl.cab $url" \
    -n webinstaller "$build_dir/bench/webinstaller_fetch $url $work/by-webinstaller.cab"
cmp "$work/package.cab" "$work/by-webinstaller.cab"
cat "$work/result.md"
