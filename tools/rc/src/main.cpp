// rc: compiles a resource script into a resource blob.
//
//   rc SCRIPT.rc -o OUTPUT.cpp   C++ source that links the resources into a deliverable
//   rc SCRIPT.rc -o OUTPUT.mui   a language file (the blob itself)

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "BlobWriter.h"
#include "ResourceScript.h"
#include "ScriptLexer.h"

namespace {

bool writeFile(const std::string& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::string(argv[2]) != "-o") {
        std::fprintf(stderr, "usage: rc SCRIPT.rc -o OUTPUT.cpp|OUTPUT.mui\n");
        return 2;
    }
    const std::filesystem::path script = argv[1];
    const std::string output = argv[3];
    std::ifstream in(script, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "rc: cannot read %s\n", script.c_str());
        return 1;
    }
    std::stringstream source;
    source << in.rdbuf();
    try {
        const auto resources = zavro::rc::compileScript(source.str(), script.parent_path());
        const auto blob = zavro::rc::writeBlob(resources);
        const bool written =
            output.ends_with(".cpp")
                ? [&] {
                      const std::string code = zavro::rc::writeEmbeddingSource(blob);
                      return writeFile(output, code.data(), code.size());
                  }()
                : writeFile(output, blob.data(), blob.size());
        if (!written) {
            std::fprintf(stderr, "rc: cannot write %s\n", output.c_str());
            return 1;
        }
    } catch (const zavro::rc::ScriptError& error) {
        std::fprintf(stderr, "%s:%d: error: %s\n", script.c_str(), error.line,
                     error.message.c_str());
        return 1;
    }
    return 0;
}
