// zavro cp, mv, rm, mkdir, rename and bin: the device's file operations, run by the namespace's
// file-operation object as the explorer runs them, with the command line answering its
// questions.

#include "FileCommands.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Arguments.h"
#include "CliTexts.h"
#include "Command.h"
#include "CommandLineHost.h"
#include "core/FileOperationObject.h"
#include "core/ItemPath.h"
#include "core/ObjectPtr.h"
#include "core/RecycleBin.h"
#include "core/ShellMalloc.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/FileFinder.h"
#include "platform/fs/HostPaths.h"
#include "platform/fs/MountTable.h"
#include "platform/text/Utf.h"

namespace zavro::cli {

namespace {

// Every file command takes the same three flags, none of them with a value; parse rejects --yes
// given together with --no.
constexpr Arguments::Option kOptions[] = {{"yes", false}, {"no", false}, {"permanent", false}};

// A device path for an argument; host paths must lie inside the device's mounts, so that nothing
// is moved or destroyed outside the device.
std::optional<WString> deviceArgument(const std::string& argument) {
    // An argument that starts with a backslash is taken as a device path as it stands, without the
    // mount check. Anything else is a host path that must map into a mount.
    if (argument.starts_with('\\'))
        return text::fromUtf8(argument);
    auto path = fs::devicePathInMounts(argument);
    if (!path) {
        std::fprintf(stderr, "zavro: %s\n", cliFormat(ids::OutsideDevice, argument).c_str());
        return std::nullopt;
    }
    return std::move(*path);
}

// The items a command works on, freed with it.
class Selection {
public:
    // A path may go on inside a namespace below the file system (past a zip file, say).
    bool add(const WString& path) {
        core::ItemPtr item = core::itemOfPath(path);
        // A path that does not resolve to an item is reported here, and the caller stops.
        if (!item) {
            std::fprintf(stderr, "zavro: %s\n",
                         cliFormat(ids::DoesNotExist, text::toUtf8(path)).c_str());
            return false;
        }
        // The owning handle is kept in m_owned while its raw pointer goes into m_items, in the
        // same order, so the span handed to the file-operation object stays valid as long as the
        // Selection lives.
        m_items.push_back(item.get());
        m_owned.push_back(std::move(item));
        return true;
    }
    [[nodiscard]] std::span<Pidl* const> items() const noexcept { return m_items; }

private:
    std::vector<core::ItemPtr> m_owned;
    std::vector<Pidl*> m_items;
};

// The arguments of `command`, or nothing after its usage was printed.
std::optional<Arguments> parse(std::span<const std::string_view> args, std::string_view command,
                               std::size_t minimum, std::size_t maximum = SIZE_MAX) {
    std::string error;
    auto arguments = Arguments::parse(args, kOptions, error);
    // A parse error, too few or too many positional arguments, or both --yes and --no all print
    // the usage with the parser's message, which may be empty. Each gives nullopt, and callers
    // then return 2.
    if (!arguments || arguments->positional().size() < minimum ||
        arguments->positional().size() > maximum ||
        (arguments->has("yes") && arguments->has("no"))) {
        usageError(command, error);
        return std::nullopt;
    }
    return arguments;
}

// Runs one command of the file-operation object on the items; 0 when it did its work.
int invoke(const Arguments& arguments, const Selection& selection, std::uint32_t command,
           const void* target, WString* madeFolder = nullptr) {
    const FixedAnswer fixed = arguments.has("yes")  ? FixedAnswer::Yes
                              : arguments.has("no") ? FixedAnswer::No
                                                    : FixedAnswer::None;
    // The host is moved into the operation, so a reference to it is kept in order to read its
    // failed flag and made folder after InvokeCommand returns.
    auto host = std::make_unique<CommandLineHost>(fixed, arguments.has("permanent"));
    CommandLineHost& hostRef = *host;
    const core::ObjectPtr<ZShellFileOperation> operation(
        core::makeFileOperation(std::move(host), selection.items(), 0));
    const int result = operation->InvokeCommand(command, target, 0);
    if (madeFolder)
        *madeFolder = hostRef.madeFolder();
    // Success needs both a zero result from the command and no failure reported through the host,
    // such as a confirmation refused because there is no terminal.
    return result == 0 && !hostRef.failed() ? 0 : 1;
}

// The items the arguments name; nothing (after saying why) when one lies outside the device or
// does not exist.
std::optional<Selection> selectionOf(std::span<const std::string> arguments) {
    Selection selection;
    for (const std::string& argument : arguments) {
        const auto path = deviceArgument(argument);
        // The first argument that lies outside the device or does not exist stops the whole
        // selection, so no operation runs on a partial list.
        if (!path || !selection.add(*path))
            return std::nullopt;
    }
    return selection;
}

int runIntoFolder(std::uint32_t command, std::span<const std::string_view> args,
                  std::string_view name) {
    // At least two positional arguments are needed: all but the last are sources and the last is
    // the destination folder, which must exist. For example, cp a b dir gives sources a and b and
    // target dir.
    const auto parsed = parse(args, name, 2);
    if (!parsed)
        return 2;
    const std::span<const std::string> names = parsed->positional();
    const auto sources = selectionOf(names.first(names.size() - 1));
    const auto target = selectionOf(names.last(1));
    if (!sources || !target)
        return 1;
    // The target is the destination folder's item pointer, kept alive by target until invoke
    // returns.
    return invoke(*parsed, *sources, command, target->items()[0]);
}

int runBinList() {
    // Prints each recycle bin's entries as tab-separated lines of path, original path (empty when
    // unknown) and size. A bin that cannot be listed is skipped, and the ~Recycle.zrb entry is
    // left out.
    for (const WString& bin : core::recycle::existingBins()) {
        const auto listing = fs::FileFinder::list(bin);
        if (!listing)
            continue;
        for (const fs::FindData& item : *listing) {
            if (item.name == u"~Recycle.zrb")
                continue;
            const WString path = fs::joinPath(bin, item.name);
            const auto original = core::recycle::originalPath(path);
            std::printf("%s\t%s\t%llu\n", text::toUtf8(path).c_str(),
                        original ? text::toUtf8(*original).c_str() : "",
                        static_cast<unsigned long long>(item.size));
        }
    }
    return 0;
}

}  // namespace

int runCpCommand(std::span<const std::string_view> args) {
    return runIntoFolder(core::command::Copy, args, "cp");
}

int runMvCommand(std::span<const std::string_view> args) {
    return runIntoFolder(core::command::Move, args, "mv");
}

int runRmCommand(std::span<const std::string_view> args) {
    const auto parsed = parse(args, "rm", 1);
    if (!parsed)
        return 2;
    const auto selection = selectionOf(parsed->positional());
    if (!selection)
        return 1;
    return invoke(*parsed, *selection, core::command::Delete, nullptr);
}

int runMkdirCommand(std::span<const std::string_view> args) {
    const auto parsed = parse(args, "mkdir", 1, 1);
    if (!parsed)
        return 2;
    const auto path = deviceArgument(parsed->positional().front());
    if (!path)
        return 1;
    // The parent folder must resolve to an item, since the new folder is created inside it.
    const WString parent(fs::parentPath(*path));
    Selection folder;
    if (!folder.add(parent))
        return 1;
    // Any existing item at the requested path is refused before anything is made.
    if (fs::getAttributes(*path)) {
        std::fprintf(stderr, "zavro: %s\n",
                     cliFormat(ids::AlreadyExists, parsed->positional().front()).c_str());
        return 1;
    }
    // Made as the explorer makes a new folder, then given its name.
    WString made;
    // NewFolder runs with an empty selection and the parent as its target, and the host records
    // the folder the engine made. That folder is then renamed to the last part of the requested
    // path. If the rename fails, the new folder stays under the name the engine gave it.
    if (invoke(*parsed, Selection(), core::command::NewFolder, folder.items()[0], &made) != 0)
        return 1;
    Selection selection;
    if (!selection.add(made))
        return 1;
    const WString name(fs::pathName(*path));
    return invoke(*parsed, selection, core::command::Rename, name.c_str());
}

int runRenameCommand(std::span<const std::string_view> args) {
    const auto parsed = parse(args, "rename", 2, 2);
    if (!parsed)
        return 2;
    // Only the first positional argument is resolved to an item. The second is the new name,
    // converted to UTF-16 and not checked here.
    const auto selection = selectionOf(std::span(parsed->positional()).first(1));
    if (!selection)
        return 1;
    const WString newName = text::fromUtf8(parsed->positional()[1]);
    return invoke(*parsed, *selection, core::command::Rename, newName.c_str());
}

int runBinCommand(std::span<const std::string_view> args) {
    const auto parsed = parse(args, "bin", 1);
    if (!parsed)
        return 2;
    const std::vector<std::string>& positional = parsed->positional();
    const std::string& verb = positional.front();
    // list and empty take no further arguments, while restore takes one or more bin paths. Any
    // other shape is a usage error with no problem text.
    if (verb == "list" && positional.size() == 1)
        return runBinList();
    if (verb == "empty" && positional.size() == 1)
        return invoke(*parsed, Selection(), core::command::EmptyBin, nullptr);
    if (verb == "restore" && positional.size() > 1) {
        const auto selection = selectionOf(std::span(positional).subspan(1));
        if (!selection)
            return 1;
        return invoke(*parsed, *selection, core::command::Restore, nullptr);
    }
    return usageError("bin", "");
}

}  // namespace zavro::cli
