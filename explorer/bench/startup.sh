#!/usr/bin/env bash
# Cold start to the first painted window on the device root (headless), and the resident memory
# of the window on the root and on a folder of 10,000 files. Run after a build:
#   explorer/bench/startup.sh [build/default]
set -euo pipefail
build=${1:-build/default}
explorer=$build/lib/zavro/Explorer.exe
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/device/store/Big"
for i in $(seq 1 10000); do : > "$work/device/store/Big/file$i.txt"; done
"$explorer" --device "$work/device" --headless --screenshot "$work/warm.png"
hyperfine --warmup 3 --runs 30 \
    "$explorer --device $work/device --headless --screenshot $work/root.png"
rss() {
    /usr/bin/time -f "%M" "$explorer" --device "$work/device" --headless \
        --screenshot "$work/shot.png" "$@" 2>&1 >/dev/null | tail -1
}
echo "resident at idle on the device root: $(rss) KB"
echo "resident with 10,000 files open: $(rss '\Big') KB"
