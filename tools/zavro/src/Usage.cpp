/*
 * Prints the general help, which lists each registered command with its summary, and the usage
 * text of a single command. A command's text is found by its place in kUsageOrder: the command at
 * index i uses FirstCommandUsage + i. usageError prints an optional problem line, then that usage
 * text, and returns exit code 2.
 */
#include <cstdio>

#include "CliTexts.h"
#include "Command.h"

namespace zavro::cli {

namespace {

constexpr int kUsageError = 2;

// The commands whose help texts follow one another from ids::FirstCommandUsage.
constexpr std::string_view kUsageOrder[] = {"help",   "ls",  "cp",  "mv",  "rm",  "mkdir",
                                            "rename", "bin", "zip", "ftp", "reg", "zxf", "find"};

}  // namespace

void printUsage() {
    std::fputs(cliText(ids::Usage).c_str(), stdout);
    for (const Command& command : commands()) {
        const std::string summary = cliText(command.summaryId);
        std::printf("  %-12.*s %s\n", static_cast<int>(command.name.size()), command.name.data(),
                    summary.c_str());
    }
    std::fputs(cliText(ids::UsageFooter).c_str(), stdout);
}

std::string usageOf(std::string_view command) {
    for (std::size_t i = 0; i < std::size(kUsageOrder); ++i) {
        if (kUsageOrder[i] == command)
            return cliText(ids::FirstCommandUsage + static_cast<std::uint32_t>(i));
    }
    // An unlisted command gives an empty text, so usageError then prints only the problem line.
    return {};
}

int usageError(std::string_view command, std::string_view problem) {
    if (!problem.empty()) {
        std::fprintf(stderr, "zavro %.*s: %.*s\n", static_cast<int>(command.size()), command.data(),
                     static_cast<int>(problem.size()), problem.data());
    }
    std::fputs(usageOf(command).c_str(), stderr);
    return kUsageError;
}

}  // namespace zavro::cli
