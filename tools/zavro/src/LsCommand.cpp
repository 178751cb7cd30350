// zavro ls: a folder of any namespace, listed as the list view shows it.

#include "LsCommand.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "Arguments.h"
#include "CliTexts.h"
#include "Command.h"
#include "core/CollectItems.h"
#include "core/ItemPath.h"
#include "core/ShellFolder.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/HostPaths.h"
#include "platform/text/Utf.h"

namespace zavro::cli {

namespace {

using core::ItemPtr;

// The sort and columns options are read with value(); desc, all and paths are only tested with
// has().
constexpr Arguments::Option kOptions[] = {
    {"sort", true}, {"desc", false}, {"all", false}, {"columns", true}, {"paths", false}};

// Without --all only folders and files are enumerated; --all swaps these for NoFilter, and Open is
// added in both cases.
constexpr std::uint32_t kDefaultFlags = shell::enumerate::Folders | shell::enumerate::Files;

// A column by its name in the usage text, or by its number.
std::optional<std::uint32_t> parseType(std::string_view name) {
    namespace t = shell::itemText;
    static constexpr std::pair<std::string_view, std::uint32_t> kNames[] = {
        {"stored-name", t::StoredName},
        {"display-name", t::DisplayName},
        {"size", t::Size},
        {"date", t::DateTime},
        {"attributes", t::Attributes},
        {"type", t::TypeName},
        {"name", t::NameWithExtension},
        {"date-only", t::Date},
        {"folder", t::ParentPath},
        {"path", t::FullPath},
        {"ext", t::Extension},
    };
    for (const auto& [known, type] : kNames) {
        if (name == known)
            return type;
    }
    // A name missing from the table must be a whole decimal number: "7" gives 7, while "", "7x"
    // and "-1" give nullopt.
    std::uint32_t type = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), type);
    if (name.empty() || error != std::errc() || end != name.data() + name.size())
        return std::nullopt;
    return type;
}

// Columns separated by commas; an empty one is a mistake.
std::optional<std::vector<std::uint32_t>> parseTypes(std::string_view text) {
    std::vector<std::uint32_t> types;
    for (;;) {
        // With no comma, substr(0, npos) takes the rest of the text, which ends the loop. "7,3"
        // gives {7, 3}, while "7,,3" and "7," fail because the empty piece does not parse.
        const std::size_t comma = text.find(',');
        const auto type = parseType(text.substr(0, comma));
        if (!type)
            return std::nullopt;
        types.push_back(*type);
        if (comma == std::string_view::npos)
            return types;
        text.remove_prefix(comma + 1);
    }
}

WString itemText(const Pidl& item, std::uint32_t type) {
    // GetItemText writes into this buffer of 2100 UTF-16 units; a null result becomes empty text.
    char16_t buffer[2100];
    const char16_t* text = item.folder->GetItemText(&item, type, buffer, std::size(buffer));
    return text ? WString(text) : WString();
}

}  // namespace

int runLsCommand(std::span<const std::string_view> args) {
    std::string error;
    const auto arguments = Arguments::parse(args, kOptions, error);
    if (!arguments)
        return usageError("ls", error);
    if (arguments->positional().size() != 1)
        return usageError("ls", cliText(ids::OnePath));
    const std::string& pathArgument = arguments->positional()[0];
    // Sort defaults to column 2. Because --sort goes through the same comma parser, "2,3" parses
    // but is rejected below, since exactly one sort column is allowed.
    const auto sortType = parseTypes(arguments->value("sort").value_or("2"));
    const bool paths = arguments->has("paths");
    // --paths only changes the default first column from 7 to 16; an explicit --columns overrides
    // both defaults.
    const auto columns =
        parseTypes(arguments->value("columns").value_or(paths ? "16,3,4,5" : "7,3,4,5"));
    if (!sortType || sortType->size() != 1 || !columns)
        return usageError("ls", cliText(ids::UnknownColumn));

    // An argument starting with a backslash is already a device path and is only normalized.
    // Anything else is a host path, mapped through the mounts or through a session mount.
    const auto devicePath = pathArgument.starts_with('\\')
                                ? fs::normalizePath(text::fromUtf8(pathArgument))
                                : fs::devicePathOrSessionMount(pathArgument);
    if (!devicePath) {
        std::fprintf(stderr, "zavro ls: %s\n", cliFormat(ids::BadPath, pathArgument).c_str());
        return 1;
    }
    ItemPtr folder = core::itemOfPath(*devicePath);
    if (!folder) {
        std::fprintf(stderr, "zavro ls: %s\n", cliFormat(ids::NotFound, pathArgument).c_str());
        return 1;
    }
    std::vector<ItemPtr> items = core::collectItems(
        *folder, (arguments->has("all") ? shell::enumerate::NoFilter : kDefaultFlags) |
                     shell::enumerate::Open);
    const bool ascending = !arguments->has("desc");
    // kAscending goes into the compare flags, and the result is negated for --desc, so that
    // before() is a strict "less" in the order asked for.
    const std::uint32_t compareFlags = (*sortType)[0] | (ascending ? shell::kAscending : 0);
    const auto before = [&](const ItemPtr& a, const ItemPtr& b) {
        const int result = a->folder->CompareItems(compareFlags, a.get(), b.get());
        return (ascending ? result : -result) < 0;
    };
    // Folders often list in the order asked for already.
    if (!std::is_sorted(items.begin(), items.end(), before)) {
        // stable_sort keeps items that compare equal in their enumeration order.
        std::stable_sort(items.begin(), items.end(), before);
    }
    // ResolveIcon is called on each item only when the type-name column is among the columns asked
    // for.
    const bool needsType =
        std::find(columns->begin(), columns->end(), shell::itemText::TypeName) != columns->end();
    std::string out;
    for (ItemPtr& item : items) {
        if (needsType)
            item->folder->ResolveIcon(item.get(), nullptr);
        for (std::size_t i = 0; i < columns->size(); ++i) {
            if (i > 0)
                out += '\t';
            out += text::toUtf8(itemText(*item, (*columns)[i]));
        }
        out += '\n';
        // Output collects in one string and is written each time it grows past 65536 bytes; the
        // remainder is written after the loop.
        if (out.size() > 1 << 16) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

}  // namespace zavro::cli
