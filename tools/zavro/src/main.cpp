#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "CliTexts.h"
#include "Command.h"
#include "core/InstalledModules.h"
#include "support/Deliverable.h"
#include "support/LanguageChoice.h"

// zavro speaks the language of the windows: the explorer's setting, and its own language file
// with its texts and those of the engines it carries.
ZAVRO_DELIVERABLE_LANGUAGE(u"Explorer", zavro::support::LanguageFile::named(u"Lang\\zavro"))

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
                std::fprintf(stderr, "zavro: %s\n", cliText(ids::DeviceNeedsFolder).c_str());
                return kUsageError;
            }
            setenv("ZAVRO_DEVICE", std::string(args[next + 1]).c_str(), 1);
            next += 2;
            continue;
        }
        if (option == "--lang") {
            // Texts load on first use, so the choice is made before any is printed.
            if (next + 1 == args.size() || zavro::support::parseLanguageName(args[next + 1]) == 0) {
                std::fprintf(stderr, "zavro: %s\n", cliText(ids::LangNeedsLanguage).c_str());
                return kUsageError;
            }
            setenv(zavro::support::kLanguageVariable, std::string(args[next + 1]).c_str(), 1);
            next += 2;
            continue;
        }
        std::fprintf(stderr, "zavro: %s\n", cliFormat(ids::UnknownOption, option).c_str());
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
                std::fputs(usageOf(name).c_str(), stdout);
                return 0;
            }
            zavro::core::registerInstalledModules();
            return command.run(rest);
        }
    }
    std::fprintf(stderr, "zavro: %s\n", cliFormat(ids::UnknownCommand, name).c_str());
    return kUsageError;
}
