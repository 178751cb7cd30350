#!/usr/bin/env bash
# The developer's entry point; does all the set-up on a fresh Debian 12 machine.
#   scripts/dev.sh start [ARGS...]   build, then start the program
#   scripts/dev.sh test              build, then run every test
#   scripts/dev.sh test-asan         build with the sanitizers, then run the unit tests
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build() {
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1"
}

command=${1:-}
shift || true
case "$command" in
    start)
        build default
        exec build/default/lib/zavro/zavro "${@:---help}"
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
