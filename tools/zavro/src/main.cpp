#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "Command.h"

namespace {

constexpr int kUsageError = 2;

// Whether a command's arguments ask for its help: --help or -h anywhere before a "--".
bool asksForHelp(std::span<const std::string_view> args) {
    for (const std::string_view arg : args) {
        if (arg == "--")
            return false;
        if (arg == "--help" || arg == "-h")
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zavro::cli;
    std::vector<std::string_view> args(argv + 1, argv + argc);

    std::size_t next = 0;
    while (next < args.size() && args[next].starts_with("-")) {
        const std::string_view option = args[next];
        if (option == "--help" || option == "-h") {
            printUsage();
            return 0;
        }
        if (option == "--version") {
            std::printf("zavro %s\n", ZAVRO_VERSION);
            return 0;
        }
        if (option == "--device") {
            if (next + 1 == args.size()) {
                std::fprintf(stderr, "zavro: --device needs a folder\n");
                return kUsageError;
            }
            setenv("ZAVRO_DEVICE", std::string(args[next + 1]).c_str(), 1);
            next += 2;
            continue;
        }
        std::fprintf(stderr, "zavro: unknown option '%.*s' (see zavro --help)\n",
                     static_cast<int>(option.size()), option.data());
        return kUsageError;
    }
    if (next == args.size()) {
        printUsage();
        return kUsageError;
    }
    const std::string_view name = args[next];
    const std::span<const std::string_view> rest = std::span(args).subspan(next + 1);
    for (const Command& command : commands()) {
        if (command.name == name) {
            if (asksForHelp(rest)) {
                const std::string_view usage = usageOf(name);
                std::fwrite(usage.data(), 1, usage.size(), stdout);
                return 0;
            }
            return command.run(rest);
        }
    }
    std::fprintf(stderr, "zavro: unknown command '%.*s' (see zavro --help)\n",
                 static_cast<int>(name.size()), name.data());
    return kUsageError;
}
