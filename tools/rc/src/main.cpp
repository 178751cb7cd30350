// rc: compiles resource scripts into a resource blob.
//
//   rc SCRIPT.rc... -o OUTPUT.cpp   C++ source that links the resources into a deliverable
//   rc SCRIPT.rc... -o OUTPUT.mui   a language file (the blob itself)
//
// Several scripts make one blob (a program that hosts several modules' engines carries their
// texts): a resource defined by two scripts must be the same in both.

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BlobWriter.h"
#include "ResourceScript.h"
#include "ScriptLexer.h"

namespace {

bool writeFile(const std::string& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

struct Compiled {
    zavro::rc::Resource resource;
    std::string script;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> scripts;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc) {
            output = argv[++i];
        } else {
            scripts.emplace_back(arg);
        }
    }
    if (scripts.empty() || output.empty()) {
        std::fprintf(stderr, "usage: rc SCRIPT.rc... -o OUTPUT.cpp|OUTPUT.mui\n");
        return 2;
    }
    std::map<std::pair<zavro::res::ResourceType, std::uint32_t>, Compiled> merged;
    for (const std::filesystem::path& script : scripts) {
        std::ifstream in(script, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "rc: cannot read %s\n", script.c_str());
            return 1;
        }
        std::stringstream source;
        source << in.rdbuf();
        try {
            for (auto& resource : zavro::rc::compileScript(source.str(), script.parent_path())) {
                const auto key = std::pair(resource.type, resource.id);
                const auto found = merged.find(key);
                if (found != merged.end() && found->second.resource.data != resource.data) {
                    std::fprintf(stderr, "%s: error: resource %u differs from the one in %s\n",
                                 script.c_str(), resource.id, found->second.script.c_str());
                    return 1;
                }
                merged.insert_or_assign(key, Compiled{std::move(resource), script.string()});
            }
        } catch (const zavro::rc::ScriptError& error) {
            std::fprintf(stderr, "%s:%d: error: %s\n", script.c_str(), error.line,
                         error.message.c_str());
            return 1;
        }
    }
    std::vector<zavro::rc::Resource> resources;
    for (auto& [key, compiled] : merged)
        resources.push_back(std::move(compiled.resource));
    const auto blob = zavro::rc::writeBlob(resources);
    const bool written = output.ends_with(".cpp") ? [&] {
        const std::string code = zavro::rc::writeEmbeddingSource(blob);
        return writeFile(output, code.data(), code.size());
    }()
                                                  : writeFile(output, blob.data(), blob.size());
    if (!written) {
        std::fprintf(stderr, "rc: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
