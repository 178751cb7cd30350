// zavro cp, mv and rm: the device's file operations, deletions through the recycle bin.

#include "FileCommands.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "Arguments.h"
#include "HostPaths.h"
#include "TerminalProgress.h"
#include "core/CoreExports.h"
#include "core/FileOperations.h"
#include "platform/fs/MountTable.h"
#include "platform/text/Format.h"
#include "platform/text/Utf.h"
#include "support/Texts.h"

namespace zavro::cli {

namespace {

constexpr Arguments::Option kOptions[] = {{"yes", false}, {"no", false}};

// Answers the operation's questions on the terminal, or with the answer the command was given.
class CommandLineHost final : public core::FileOperationHost {
public:
    explicit CommandLineHost(std::optional<core::Answer> fixed) : m_fixed(fixed) {}

    core::Answer confirm(std::uint32_t kind, WStringView path) override {
        if (m_fixed)
            return *m_fixed;
        if (!isatty(STDIN_FILENO))
            return core::Answer::No;
        const char* question = (kind & core::confirm::Overwrite) ? "Replace" : "Delete";
        const char* detail = (kind & core::confirm::ReadOnly)         ? " (read-only)"
                             : (kind & core::confirm::Rom)            ? " (in ROM)"
                             : (kind & core::confirm::FolderNotEmpty) ? " (with everything in it)"
                                                                      : "";
        for (;;) {
            std::fprintf(stderr, "%s '%s'%s? [y]es, [n]o, [a]ll, [q]uit: ", question,
                         text::toUtf8(path).c_str(), detail);
            std::string answer;
            if (!std::getline(std::cin, answer))
                return core::Answer::Cancel;
            if (answer == "y")
                return core::Answer::Yes;
            if (answer == "n")
                return core::Answer::No;
            if (answer == "a")
                return core::Answer::YesToAll;
            if (answer == "q")
                return core::Answer::Cancel;
        }
    }

    bool reportError(std::uint32_t message, WStringView path, ErrorCode error) override {
        char16_t reason[256];
        ZShellGetErrorString(error, reason, 256);
        std::fprintf(stderr, "zavro: %s%s\n",
                     text::toUtf8(text::format(support::loadText(message), path)).c_str(),
                     text::toUtf8(reason).c_str());
        m_failed = true;
        return true;
    }

    void notify(std::uint32_t, WStringView) override {}
    support::ProgressSink* progress() override { return &m_progress; }
    [[nodiscard]] bool failed() const noexcept { return m_failed; }

private:
    std::optional<core::Answer> m_fixed;
    TerminalProgress m_progress;
    bool m_failed = false;
};

// A device path for an argument; host paths must lie inside the device's mounts, so that nothing
// is moved or destroyed outside the device.
std::optional<WString> deviceArgument(const std::string& argument) {
    if (argument.starts_with('\\'))
        return text::fromUtf8(argument);
    std::error_code error;
    const auto host = std::filesystem::weakly_canonical(argument, error);
    auto path = error ? std::nullopt : fs::MountTable::current()->toDevicePath(host);
    if (!path)
        std::fprintf(stderr, "zavro: '%s' lies outside the device's folders\n", argument.c_str());
    return path;
}

int run(core::Operation operation, std::span<const std::string_view> args, const char* usage,
        std::size_t minimum) {
    std::string error;
    const auto arguments = Arguments::parse(args, kOptions, error);
    if (!arguments || arguments->positional().size() < minimum ||
        (arguments->has("yes") && arguments->has("no"))) {
        if (!error.empty())
            std::fprintf(stderr, "zavro: %s\n", error.c_str());
        std::fprintf(stderr, "usage: %s\n", usage);
        return 2;
    }
    std::vector<WString> paths;
    for (const std::string& argument : arguments->positional()) {
        const auto path = deviceArgument(argument);
        if (!path)
            return 1;
        paths.push_back(*path);
    }
    WString destination;
    if (operation != core::Operation::Delete) {
        destination = paths.back();
        paths.pop_back();
    }
    const std::optional<core::Answer> fixed =
        arguments->has("yes")  ? std::optional(core::Answer::YesToAll)
        : arguments->has("no") ? std::optional(core::Answer::NoToAll)
                               : std::nullopt;
    CommandLineHost host(fixed);
    const bool completed = core::runFileOperation(operation, paths, destination, host);
    return completed && !host.failed() ? 0 : 1;
}

}  // namespace

int runCpCommand(std::span<const std::string_view> args) {
    return run(core::Operation::Copy, args, "zavro cp SOURCE... FOLDER [--yes|--no]", 2);
}

int runMvCommand(std::span<const std::string_view> args) {
    return run(core::Operation::Move, args, "zavro mv SOURCE... FOLDER [--yes|--no]", 2);
}

int runRmCommand(std::span<const std::string_view> args) {
    return run(core::Operation::Delete, args, "zavro rm PATH... [--yes|--no]", 1);
}

}  // namespace zavro::cli
