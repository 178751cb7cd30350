#!/usr/bin/env bash
# The developer's entry point; does all the set-up on a fresh Debian 12 machine.
#   scripts/dev.sh start [ARGS...]   build, then start the explorer window on the user's device
#   scripts/dev.sh test              build, then run every test
#   scripts/dev.sh test-asan         build with the sanitizers, then run the unit tests
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

# Compiles are cached by ccache; paths below the checkout count as relative, so another clone or
# work tree of the same sources reuses the same entries.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}

build() {
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1"
}

command=${1:-}
shift || true
case "$command" in
    start)
        build default
        exec build/default/lib/zavro/Explorer.exe "$@"
        ;;
    test)
        build default
        ctest --preset default
        ;;
    test-asan)
        build asan
        ctest --preset asan-unit
        ;;
    *)
        echo "usage: scripts/dev.sh start [ARGS...] | test | test-asan" >&2
        exit 2
        ;;
esac
