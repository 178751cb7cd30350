/*
 * Starts a device program on the host. Four device program names are sent to desktop tools
 * (xdg-open, xdg-email), each with its own translation of the arguments. Any other name is looked
 * up through the mount table and run as the host file it maps to. A bare name is taken from
 * \Windows\, and the target must be a regular file. Mail with attachments resolves each device
 * path the same way and passes it to xdg-email.
 */
#include "platform/sys/Programs.h"

#include <functional>
#include <string>
#include <vector>

#include "platform/fs/DevicePath.h"
#include "platform/fs/MountTable.h"
#include "platform/text/Case.h"
#include "platform/text/Utf.h"

namespace zavro::sys {

namespace {

std::vector<std::string> utf8Args(std::span<const WString> args) {
    std::vector<std::string> out;
    for (const WString& arg : args)
        out.push_back(text::toUtf8(arg));
    return out;
}

// The mail programs take "-to "address" ..."; the desktop's mail program takes the address.
std::vector<std::string> mailArgs(std::span<const WString> args) {
    // Only the first "-to" that has a value after it counts; with none, the mail tool starts with
    // no address.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (text::equalsNoCase(args[i], u"-to"))
            return {text::toUtf8(args[i + 1])};
    }
    return {};
}

// The help viewer takes "file:<device path>#<topic>"; the desktop's browser takes a file URL of
// the host file.
std::vector<std::string> helpArgs(std::span<const WString> args) {
    if (args.empty())
        return {};
    WStringView link = args[0];
    constexpr WStringView kScheme = u"file:";
    // A link without the file: scheme (matched in any case) is passed on as it is, for example a
    // web address.
    if (!text::startsWithNoCase(link, kScheme))
        return {text::toUtf8(link)};
    link.remove_prefix(kScheme.size());
    const std::size_t hash = link.find(u'#');
    const WStringView file = link.substr(0, hash);
    const WStringView topic = hash == WStringView::npos ? WStringView() : link.substr(hash);
    const auto location = fs::MountTable::current()->resolve(WString(file));
    // A device path that does not resolve is passed on in its original form rather than failing.
    if (!location)
        return {text::toUtf8(args[0])};
    return {"file://" + location->hostPath.string() + text::toUtf8(topic)};
}

struct DesktopCounterpart {
    WStringView program;
    const char* hostProgram;
    std::vector<std::string> (*translate)(std::span<const WString>);
};

// Matched case-insensitively against the file name alone, so "\Windows\TMail.exe" and "tmail.exe"
// both go to xdg-email.
constexpr DesktopCounterpart kCounterparts[] = {
    {u"iexplore.exe", "xdg-open", &utf8Args},
    {u"TMail.exe", "xdg-email", &mailArgs},
    {u"PMail.exe", "xdg-email", &mailArgs},
    {u"PegHelp.exe", "xdg-open", &helpArgs},
};

}  // namespace

Result<Process> startProgram(WStringView program, WStringView commandLine) {
    const std::vector<WString> args = splitCommandLine(commandLine);
    return startProgram(program, std::span<const WString>(args));
}

Result<Process> startProgram(WStringView program, std::span<const WString> args) {
    const std::size_t slash = program.find_last_of(u"\\/");
    const WStringView fileName = slash == WStringView::npos ? program : program.substr(slash + 1);
    for (const DesktopCounterpart& counterpart : kCounterparts) {
        if (text::equalsNoCase(fileName, counterpart.program)) {
            return Process::startHost(counterpart.hostProgram, counterpart.translate(args));
        }
    }
    // A name without a slash or backslash is taken from \Windows\; a path is normalized before it
    // is resolved.
    const WString devicePath = slash == WStringView::npos
                                   ? WString(u"\\Windows\\") + WString(program)
                                   : ZTRY(fs::normalizePath(program));
    const fs::HostLocation location = ZTRY(fs::MountTable::current()->resolve(devicePath));
    std::error_code error;
    // A missing target, a folder, or an error while checking all end as FileNotFound.
    if (!std::filesystem::is_regular_file(location.hostPath, error)) {
        return Failure{err::FileNotFound};
    }
    return Process::startHost(location.hostPath, utf8Args(args));
}

Result<Process> startMailWithAttachments(std::span<const WString> devicePaths) {
    std::vector<std::string> args;
    // Every path must resolve and be a regular file; the first one that fails stops the call
    // before any process starts.
    for (const WString& path : devicePaths) {
        const fs::HostLocation location = ZTRY(fs::MountTable::current()->resolve(path));
        std::error_code error;
        if (!std::filesystem::is_regular_file(location.hostPath, error))
            return Failure{err::FileNotFound};
        args.push_back("--attach");
        args.push_back(location.hostPath.string());
    }
    return Process::startHost("xdg-email", args);
}

}  // namespace zavro::sys
