#include <cstdio>

// FIXME: the resource compiler.
int main() {
    std::fprintf(stderr, "rc: not built yet\n");
    return 1;
}
