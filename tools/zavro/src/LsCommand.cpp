// zavro ls: a folder of any namespace, listed as the list view shows it.

#include "LsCommand.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "Arguments.h"
#include "HostPaths.h"
#include "core/CollectItems.h"
#include "core/CoreExports.h"
#include "core/ShellFolder.h"
#include "platform/fs/DevicePath.h"
#include "platform/text/Case.h"
#include "platform/text/Utf.h"

namespace zavro::cli {

namespace {

using core::ItemPtr;

constexpr Arguments::Option kOptions[] = {
    {"sort", true}, {"desc", false}, {"all", false}, {"columns", true}, {"paths", false}};

constexpr std::uint32_t kDefaultFlags = shell::enumerate::Folders | shell::enumerate::Files;

int usage(const std::string& problem) {
    if (!problem.empty())
        std::fprintf(stderr, "zavro ls: %s\n", problem.c_str());
    std::fprintf(stderr,
                 "usage: zavro ls PATH [--sort TYPE] [--desc] [--all] [--columns TYPE,TYPE...]"
                 " [--paths]\n"
                 "  TYPE is an item text: 1 stored name, 2 name, 3 size, 4 date and time,"
                 " 5 attributes,\n"
                 "  6 type, 7 name with extension, 8 date, 9 folder, 16 full path, 17 extension\n");
    return 2;
}

std::optional<std::vector<std::uint32_t>> parseTypes(std::string_view text) {
    std::vector<std::uint32_t> types;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        std::uint32_t type = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), type);
        if (error != std::errc() || end != part.data() + part.size())
            return std::nullopt;
        types.push_back(type);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    if (types.empty())
        return std::nullopt;
    return types;
}

WString itemText(const Pidl& item, std::uint32_t type) {
    char16_t buffer[2100];
    const char16_t* text = item.folder->GetItemText(&item, type, buffer, std::size(buffer));
    return text ? WString(text) : WString();
}

// The item of a device path: the file system's own for the longest part that exists there, then
// child by child through whatever namespace holds the rest (an archive, for one).
ItemPtr resolve(WStringView path) {
    std::vector<WString> components = fs::pathComponents(path);
    std::size_t known = components.size();
    Pidl* item = nullptr;
    while (known > 0) {
        WString prefix;
        for (std::size_t i = 0; i < known; ++i)
            prefix += u"\\" + components[i];
        if (ZShellCreateFilePidl(prefix.c_str(), &item) == 0)
            break;
        --known;
    }
    if (known == 0 && ZShellGetSpecialFolderLocation(zavro::ui::kNoWindow, 0, &item) != 0)
        return nullptr;
    ItemPtr current(item);
    std::vector<ItemPtr> parents;  // children point at their folder, which must outlive them
    for (std::size_t i = known; i < components.size(); ++i) {
        std::vector<ItemPtr> found = core::collectItems(*current, shell::enumerate::NoFilter);
        auto match = std::find_if(found.begin(), found.end(), [&](const ItemPtr& child) {
            return text::equalsNoCase(itemText(*child, shell::itemText::NameWithExtension),
                                      components[i]);
        });
        if (match == found.end())
            return nullptr;
        Pidl* full = nullptr;
        if ((*match)->folder->MakeFullPathItem(match->get(), &full) == 0 && full) {
            current.reset(full);
        } else {
            parents.push_back(std::move(current));
            current = std::move(*match);
        }
    }
    return current;
}

}  // namespace

int runLsCommand(std::span<const std::string_view> args) {
    std::string error;
    const auto arguments = Arguments::parse(args, kOptions, error);
    if (!arguments)
        return usage(error);
    if (arguments->positional().size() != 1)
        return usage("one PATH, please");
    const std::string& pathArgument = arguments->positional()[0];
    const auto sortType = parseTypes(arguments->value("sort").value_or("2"));
    const bool paths = arguments->has("paths");
    const auto columns =
        parseTypes(arguments->value("columns").value_or(paths ? "16,3,4,5" : "7,3,4,5"));
    if (!sortType || sortType->size() != 1 || !columns)
        return usage("a text type is a number");

    const auto devicePath = pathArgument.starts_with('\\')
                                ? fs::normalizePath(text::fromUtf8(pathArgument))
                                : devicePathOf(pathArgument);
    if (!devicePath) {
        std::fprintf(stderr, "zavro ls: bad path '%s'\n", pathArgument.c_str());
        return 1;
    }
    ItemPtr folder = resolve(*devicePath);
    if (!folder) {
        std::fprintf(stderr, "zavro ls: '%s' not found\n", pathArgument.c_str());
        return 1;
    }
    std::vector<ItemPtr> items = core::collectItems(
        *folder, arguments->has("all") ? shell::enumerate::NoFilter : kDefaultFlags);
    const bool ascending = !arguments->has("desc");
    const std::uint32_t compareFlags = (*sortType)[0] | (ascending ? shell::kAscending : 0);
    const auto before = [&](const ItemPtr& a, const ItemPtr& b) {
        const int result = a->folder->CompareItems(compareFlags, a.get(), b.get());
        return (ascending ? result : -result) < 0;
    };
    // Folders often list in the order asked for already.
    if (!std::is_sorted(items.begin(), items.end(), before)) {
        std::stable_sort(items.begin(), items.end(), before);
    }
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
        if (out.size() > 1 << 16) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

}  // namespace zavro::cli
