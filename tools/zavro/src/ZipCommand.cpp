/*
 * Runs the archive engine's list, test, extract, add, delete, rename and comment operations from
 * the command line. run checks the verb, parses the options, sets the name code page, and installs
 * one event callback through bindEvents before calling the engine. That callback collects list
 * lines and the comment, answers password and overwrite questions, and feeds TerminalProgress.
 * Archive and folder arguments become device paths through devicePath, and report turns each
 * engine result into the exit status.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "CliTexts.h"
#include "Command.h"
#include "TerminalProgress.h"
#include "core/CoreExports.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/HostPaths.h"
#include "platform/fs/MountTable.h"
#include "platform/text/Utf.h"
#include "support/Texts.h"
#include "zip/ZipEngine.h"

// `zavro zip`: the archive engine on host or device paths. Every sub-command ends its standard
// error with "result N" (the engine's result) and exits 0 exactly when N is 0.
namespace zavro::cli {

namespace {

constexpr int kUsageError = 2;
// Usage mistakes report BadCommandLine as the engine result, yet still exit with 2.
constexpr int kUsageResult = zip::zipresult::BadCommandLine;

struct Arguments {
    std::vector<std::string> positional;
    // Each option keeps its value as given; positional holds the archive first, then the
    // sub-command's own names.
    std::optional<std::string> password, overwrite, codepage, level, action, into, set;
    bool junkPaths = false;
    bool clear = false;
};

int usage(std::string_view problem) {
    usageError("zip", problem);
    std::fprintf(stderr, "result %d\n", kUsageResult);
    return kUsageError;
}

std::optional<Arguments> parse(std::span<const std::string_view> args) {
    Arguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Takes the next argument as the option's value. An option given last, such as a trailing
        // "--level", fails.
        const auto value = [&](std::optional<std::string>& out) {
            if (i + 1 >= args.size())
                return false;
            out = std::string(args[++i]);
            return true;
        };
        bool ok = true;
        if (arg == "--password") {
            ok = value(parsed.password);
        } else if (arg == "--overwrite") {
            ok = value(parsed.overwrite);
        } else if (arg == "--codepage") {
            ok = value(parsed.codepage);
        } else if (arg == "--level") {
            ok = value(parsed.level);
        } else if (arg == "--action") {
            ok = value(parsed.action);
        } else if (arg == "--into") {
            ok = value(parsed.into);
        } else if (arg == "--set") {
            ok = value(parsed.set);
        } else if (arg == "--junk-paths") {
            parsed.junkPaths = true;
        } else if (arg == "--clear") {
            parsed.clear = true;
        } else if (arg.starts_with("--")) {
            ok = false;
        } else {
            parsed.positional.emplace_back(arg);
        }
        if (!ok) {
            usage(cliFormat(ids::BadOption, arg));
            return std::nullopt;
        }
    }
    return parsed;
}

// A device path as given ("\My Documents\a.zip"), or a host path through the mount table.
WString devicePath(const std::string& path) {
    if (path.starts_with('\\'))
        return text::fromUtf8(path);
    // A host path that cannot be mapped gives an empty device path, which is handed on to the
    // engine as it stands.
    return fs::devicePathOrSessionMount(path).valueOr(WString());
}

// A failure says in words what failed, on which archive and why, before the "result N" line.
// A missing archive is named as such: the engine calls it "not an archive".
int report(std::string_view verb, const std::string& name, WStringView archive,
           zip::ZipEngineResult result) {
    if (result != zip::zipresult::Ok) {
        const auto attributes = fs::getAttributes(archive);
        WString why = support::loadText(zip::resultTextId(result));
        // When the archive's attributes cannot be read, the platform's error text replaces the
        // engine's text, except for add.
        if (!attributes && verb != "add") {
            char16_t reason[256];
            ZShellGetErrorString(attributes.error(), reason, std::size(reason));
            why = reason;
        }
        std::fprintf(stderr, "zavro zip: %s\n",
                     cliFormat(ids::VerbFailed, verb, name, text::toUtf8(why)).c_str());
    }
    std::fprintf(stderr, "result %d\n", result);
    // The engine result is always printed; any non-zero result exits with 1.
    return result == 0 ? 0 : 1;
}

// Shows each file's progress on a terminal: the engine reports a file's size as it starts it,
// then the bytes done.
void showProgress(TerminalProgress& progress, const char16_t* name, std::intptr_t value) {
    // kCopiedEntries is matched by pointer, and its reports are ignored.
    if (name == zip::kCopiedEntries)
        return;
    // A name with a positive value starts a new range of that size; a null name adds value to the
    // position. A name with a zero or negative value is ignored.
    if (name && value > 0)
        progress.send(support::msg::ProgressMainRange, 0, value);
    else if (!name)
        progress.send(support::msg::ProgressMainPos, static_cast<std::uintptr_t>(value), 1);
}

// Answers the password questions with the given password once per entry, then gives up.
void bindEvents(const Arguments& args, std::vector<std::string>* listing, std::string* comment,
                TerminalProgress* progress) {
    // The password is converted once and copied into the callback. listing, comment and progress
    // are pointers to locals of run, which outlive every engine call made there.
    const std::optional<WString> password =
        args.password ? std::optional<WString>(text::fromUtf8(*args.password)) : std::nullopt;
    zip::setArchiveEvent([=](int kind, char16_t* text, std::intptr_t value) -> std::intptr_t {
        switch (kind) {
            case zip::event::ListEntry: {
                // For list events, value carries a pointer to the entry's ListRecord.
                const auto& record = *reinterpret_cast<const zip::ListRecord*>(value);
                char line[128];
                // Appended to the entry name: size, packed size, date and time, and 1 or 0 for
                // encryption, each after a tab.
                std::snprintf(line, sizeof line, "\t%llu\t%llu\t%04d-%02d-%02d %02d:%02d\t%d",
                              static_cast<unsigned long long>(record.size),
                              static_cast<unsigned long long>(record.packedSize), record.year,
                              record.month, record.day, record.hour, record.minute,
                              record.encrypted ? 1 : 0);
                listing->push_back(text::toUtf8(text) + line);
                return 0;
            }
            case zip::event::Comment:
                *comment = text::toUtf8(text);
                return 0;
            case zip::event::Password:
                // Returns 0 when no password was given or when value is below the password's
                // length; otherwise the password and its terminator are written into text and 1 is
                // returned.
                if (!password || static_cast<std::size_t>(value) < password->size())
                    return 0;
                std::copy(password->begin(), password->end(), text);
                text[password->size()] = 0;
                return 1;
            // Extraction never replaces a file unless told to; adding replaces an entry.
            case zip::event::UnzipExists:
                return zip::kAnswerSkip;
            case zip::event::ZipExists:
                return zip::kAnswerOverwrite;
            case zip::event::UnzipProgress:
            case zip::event::ZipProgress:
                showProgress(*progress, text, value);
                return 0;
            default:
                return 0;
        }
    });
}

std::vector<WString> wideNames(std::span<const std::string> names) {
    std::vector<WString> result;
    for (const std::string& name : names)
        result.push_back(text::fromUtf8(name));
    return result;
}

int run(std::span<const std::string_view> rawArgs) {
    if (rawArgs.empty())
        return usage("");
    const std::string_view sub = rawArgs.front();
    constexpr std::string_view kVerbs[] = {"list",   "test",   "extract", "add",
                                           "delete", "rename", "comment"};
    // The verb is checked before the options, so an unknown verb is reported first.
    if (std::find(std::begin(kVerbs), std::end(kVerbs), sub) == std::end(kVerbs))
        return usage(cliFormat(ids::UnknownSubcommand, sub));
    const auto parsed = parse(rawArgs.subspan(1));
    if (!parsed)
        return kUsageError;
    if (parsed->positional.empty())
        return usage(cliText(ids::WhichArchive));
    const Arguments& args = *parsed;
    if (args.codepage) {
        if (*args.codepage != "oem" && *args.codepage != "ansi")
            return usage(cliText(ids::CodepageTakes));
        // Only "oem" and "ansi" are accepted, and the choice is set in the engine before any
        // archive call.
        zip::setNameCodePage(*args.codepage == "oem" ? text::CodePage::Oem : text::CodePage::Ansi);
    }
    std::vector<std::string> listing;
    std::string comment;
    TerminalProgress progress;
    bindEvents(args, &listing, &comment, &progress);
    const std::string& archiveName = args.positional[0];
    const WString archive = devicePath(archiveName);
    const auto finish = [&](zip::ZipEngineResult result) {
        return report(sub, archiveName, archive, result);
    };
    // The positional arguments after the archive name.
    const std::span<const std::string> rest = std::span(args.positional).subspan(1);

    if (sub == "list") {
        // The callback fills listing during the run; the lines are printed afterwards, before
        // report writes the result line.
        const int result = zip::UnzipRun(archive, zip::mode::List, {}, {}, {});
        for (const std::string& line : listing)
            std::printf("%s\n", line.c_str());
        return finish(result);
    }
    if (sub == "test")
        return finish(zip::UnzipRun(archive, zip::mode::Test, {}, {}, {}));
    if (sub == "comment") {
        if (args.set || args.clear) {
            // --set writes its text, and --clear alone passes nullptr; when both are given, --set
            // wins.
            const WString text = args.set ? text::fromUtf8(*args.set) : WString();
            return finish(zip::ZipSetComment(archive, args.set ? text.c_str() : nullptr));
        }
        const int result = zip::UnzipRun(archive, zip::mode::Comment, {}, {}, {});
        if (!comment.empty())
            std::printf("%s\n", comment.c_str());
        return finish(result);
    }
    if (sub == "extract") {
        if (rest.empty())
            return usage(cliText(ids::ExtractNeedsFolder));
        // Files are never overwritten by default; "never" may also be given explicitly.
        std::uint32_t options = zip::mode::Extract | zip::mode::OverwriteNever;
        if (args.overwrite) {
            if (*args.overwrite == "newer") {
                options = zip::mode::Extract | zip::mode::OverwriteNewer;
            } else if (*args.overwrite == "all") {
                options = zip::mode::Extract | zip::mode::OverwriteAll;
            } else if (*args.overwrite != "never") {
                return usage(cliText(ids::OverwriteTakes));
            }
        }
        // Folders inside the archive are kept unless --junk-paths is given. rest[0] is the
        // destination folder, and any further names are passed to the engine.
        if (!args.junkPaths)
            options |= zip::mode::KeepFolders;
        return finish(
            zip::UnzipRun(archive, options, devicePath(rest[0]), wideNames(rest.subspan(1)), {}));
    }
    if (sub == "add") {
        if (rest.size() < 2)
            return usage(cliText(ids::AddNeedsNames));
        int level = 5;
        if (args.level) {
            // The level must be one digit, 0 to 9, so "10" is rejected; the default is 5.
            if (args.level->size() != 1 ||
                !std::isdigit(static_cast<unsigned char>((*args.level)[0]))) {
                return usage(cliText(ids::LevelTakes));
            }
            level = (*args.level)[0] - '0';
        }
        int action = zip::action::Add;
        if (args.action) {
            const std::string_view names[] = {"add", "update", "freshen", "move"};
            const auto found = std::find(std::begin(names), std::end(names), *args.action);
            if (found == std::end(names))
                return usage(cliText(ids::ActionTakes));
            // The action is its index offset from Add: "freshen" gives Add + 2.
            action = static_cast<int>(found - std::begin(names)) + zip::action::Add;
        }
        const WString password = args.password ? text::fromUtf8(*args.password) : WString();
        const WString into = args.into ? text::fromUtf8(*args.into) : WString();
        // rest[0] is the folder the names are taken from. With no --password, nullptr is passed,
        // while --password "" passes an empty string.
        return finish(zip::ZipAddFiles(archive, devicePath(rest[0]), wideNames(rest.subspan(1)),
                                       into, action, level, true, true,
                                       args.password ? password.c_str() : nullptr, nullptr));
    }
    if (sub == "delete") {
        if (rest.empty())
            return usage(cliText(ids::DeleteNeedsNames));
        // Every positional after the archive names an entry to delete.
        return finish(zip::ZipDeleteEntries(archive, wideNames(rest)));
    }
    if (sub == "rename") {
        // rename takes exactly the old and the new entry name.
        if (rest.size() != 2)
            return usage(cliText(ids::RenameNeedsNames));
        return finish(
            zip::ZipRenameEntry(archive, text::fromUtf8(rest[0]), text::fromUtf8(rest[1])));
    }
    return usage("");
}

}  // namespace

int runZipCommand(std::span<const std::string_view> args) {
    return run(args);
}

}  // namespace zavro::cli
