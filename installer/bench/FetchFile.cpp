// Downloads one address into a file through the installer's package download, for timing
// against other clients (bench/download.sh).

#include <cstdio>

#include "installer/UpdateServer.h"
#include "platform/text/Utf.h"

int main(int argc, char** argv) {
    using namespace zavro;
    if (argc != 3) {
        std::fprintf(stderr, "usage: webinstaller_fetch URL FILE\n");
        return 2;
    }
    const auto written = installer::downloadPackage(text::fromUtf8(argv[1]), argv[2]);
    if (!written) {
        std::fprintf(stderr, "webinstaller_fetch: error %u\n", static_cast<unsigned>(written.error()));
        return 1;
    }
    return 0;
}
