#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zavro::cli {

// One sub-command of `zavro`: `run` gets the arguments after the sub-command's name and returns
// the process exit status; its summary is a text of the string table.
struct Command {
    std::string_view name;
    std::uint32_t summaryId;
    int (*run)(std::span<const std::string_view> args);
};

// Every sub-command, in the order `zavro --help` lists them.
std::span<const Command> commands() noexcept;

// `zavro zip`: the archive engine.
int runZipCommand(std::span<const std::string_view> args);

// Prints the general help to stdout.
void printUsage();

// The usage text of a command with every option; empty for an unknown command.
[[nodiscard]] std::string usageOf(std::string_view command);

// Prints "zavro COMMAND: problem" (when there is one) and the command's usage on stderr; returns
// the exit status of a usage error, 2.
int usageError(std::string_view command, std::string_view problem);

}  // namespace zavro::cli
