#!/usr/bin/env bash
# Whole-process throughput of `zavro zxf` against `openssl enc` with the same ciphers (CBC with a
# zero vector and PKCS#5 padding, or RC4), on one file, in one hyperfine run.
#   modules/crypt/bench/compare-openssl.sh [SIZE_MB]   (needs hyperfine; build the default preset first)
set -euo pipefail
here=$(cd "$(dirname "$0")/../../.." && pwd)
zavro=$here/build/default/lib/zavro/zavro
size=${1:-64}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZAVRO_DEVICE=$work/device
head -c "${size}M" /dev/urandom > "$work/data.bin"
key16=$(printf '%032x' 1)
key24=$(printf '%048x' 1)
iv=0000000000000000
commands=()
for spec in "RC2:rc2-cbc:$key16:-provider legacy -provider default" "RC4:rc4:$key16:-provider legacy -provider default" \
            "DES:des-cbc:${key16:0:16}:-provider legacy -provider default" "3DES:des-ede3-cbc:$key24:"; do
    IFS=: read -r name cipher key providers <<<"$spec"
    ivopt="-iv $iv"
    [[ $cipher == rc4 ]] && ivopt=""
    commands+=(-n "zavro $name" "$zavro zxf encrypt $work/data.bin --password pw --provider 'Microsoft Enhanced Cryptographic Provider v1.0' --algorithm '$name' && rm $work/data_bin.zxf")
    commands+=(-n "openssl $name" "openssl enc -e -$cipher $providers -K $key $ivopt -in $work/data.bin -out $work/openssl.out")
done
hyperfine --warmup 1 --runs 5 "${commands[@]}"
