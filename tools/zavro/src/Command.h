#pragma once

#include <span>
#include <string_view>

namespace zavro::cli {

// One sub-command of `zavro`: `run` gets the arguments after the sub-command's name and returns
// the process exit status.
struct Command {
    std::string_view name;
    std::string_view summary;
    int (*run)(std::span<const std::string_view> args);
};

// Every sub-command, in the order `zavro --help` lists them.
std::span<const Command> commands() noexcept;

// `zavro zip`: the archive engine.
int runZipCommand(std::span<const std::string_view> args);

// Prints the general help to stdout.
void printUsage();

}  // namespace zavro::cli
