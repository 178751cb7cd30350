#!/usr/bin/env bash
# Installing a package of 40 files (80 MB) into a fresh device: wceload.exe against cabextract
# unpacking the same cabinet (the floor: the same decompression without the device's checks,
# registry and file layer).
# Usage: installer/bench/install.sh [BUILD_DIR]   (default build/default)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=${1:-$source_dir/build/default}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/files"
{
    echo '<wap-provisioningdoc><characteristic type="Install">'
    echo '<parm name="AppName" value="Bench"/><parm name="InstallDir" value="%CE1%\Bench"/>'
    echo '</characteristic><characteristic type="FileOperation"><characteristic type="%InstallDir%">'
    for i in $(seq 40); do
        # Half random, half repeated: a cabinet of mixed content.
        { head -c 1M /dev/urandom; head -c 1M /dev/zero; } > "$work/files/FILE$i.BIN"
        echo "<characteristic type=\"file$i.bin\"><characteristic type=\"Extract\">"
        echo "<parm name=\"Source\" value=\"FILE$i.BIN\"/></characteristic></characteristic>"
    done
    echo '</characteristic></characteristic></wap-provisioningdoc>'
} > "$work/files/_setup.xml"
gcab -c -z -n "$work/bench.cab" "$work/files"/*
cabextract -q -t "$work/bench.cab"

hyperfine --warmup 1 --runs 5 --export-markdown "$work/result.md" \
    -n cabextract --prepare "rm -rf $work/out" "cabextract -q -d $work/out $work/bench.cab" \
    -n wceload --prepare "rm -rf $work/device" \
    "$build_dir/lib/zavro/wceload.exe --device $work/device $work/bench.cab"
cat "$work/result.md"
