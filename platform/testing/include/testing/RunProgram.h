#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zavro::testing {

struct ProgramOutput {
    int exitCode = -1;  // the exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs a program with an argument vector (no shell), with extra environment variables and the
// given standard input, and collects what it prints.
ProgramOutput runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& environment = {},
                         const std::string& input = {});

// The path of a deliverable or tool of this build (`zavro`, `Explorer.exe`, ...).
std::filesystem::path builtProgram(const std::string& name);

}  // namespace zavro::testing
