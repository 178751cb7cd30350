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

// The usage text of a command with every option; empty for an unknown command.
[[nodiscard]] std::string_view usageOf(std::string_view command) noexcept;

// Prints "zavro COMMAND: problem" (when there is one) and the command's usage on stderr; returns
// the exit status of a usage error, 2.
int usageError(std::string_view command, std::string_view problem);

}  // namespace zavro::cli
