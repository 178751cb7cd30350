/*
 * Turns find's options into search criteria, searches below one folder and prints each hit on its
 * own line. Each option is parsed by a helper that gives nothing on bad input, and any bad option
 * ends in a usage error before the search starts. The form of the folder argument decides the
 * output: a backslash-prefixed device path prints device paths, while a host path prints host
 * paths. Output is gathered in a buffer and written in blocks.
 */
#include "FindCommand.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "Arguments.h"
#include "CliTexts.h"
#include "Command.h"
#include "find/FileSearch.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/HostPaths.h"
#include "platform/text/Utf.h"

namespace zavro::cli {

namespace {

constexpr Arguments::Option kOptions[] = {
    {"name", true}, {"text", true}, {"ignore-case", false}, {"whole-words", false}, {"newer", true},
    {"from", true}, {"to", true},   {"size", true},         {"attributes", true},
};

// Accepts only a non-empty run of decimal digits that fits in 64 bits. Signs, spaces or trailing
// text give nullopt; "12k", for example, fails because of the k.
std::optional<std::uint64_t> number(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// "N" with a unit letter: m minutes, h hours, d days (the default), w weeks, M months, y years.
bool parseNewer(std::string_view text, find::FindCriteria& criteria) {
    // The unit's index in kUnits is what modifiedSinceThreshold receives: m is 0, h 1, d 2, w 3, M
    // 4 and y 5. With no unit letter the index stays 2, days. For example, "3w" gives count 3 and
    // unit 3.
    static constexpr std::string_view kUnits = "mhdwMy";
    std::uint32_t unit = 2;
    if (!text.empty() && kUnits.find(text.back()) != std::string_view::npos) {
        unit = static_cast<std::uint32_t>(kUnits.find(text.back()));
        text.remove_suffix(1);
    }
    const auto count = number(text);
    // Counts above 32 bits are refused because the threshold takes a 32-bit count.
    if (!count || *count > 0xFFFFFFFF)
        return false;
    criteria.modifiedSince = find::modifiedSinceThreshold(sys::currentFileTime(),
                                                          static_cast<std::uint32_t>(*count), unit);
    return true;
}

// A local day "YYYY-MM-DD": its first or its last moment as a file time.
std::optional<sys::FileTime> parseDay(std::string_view text, bool endOfDay) {
    // Only the shape is checked here: ten characters with dashes at positions 4 and 7, and each
    // field made only of digits.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const auto year = number(text.substr(0, 4));
    const auto month = number(text.substr(5, 2));
    const auto day = number(text.substr(8, 2));
    if (!year || !month || !day)
        return std::nullopt;
    sys::SystemTime time;
    time.year = static_cast<std::uint16_t>(*year);
    time.month = static_cast<std::uint16_t>(*month);
    time.day = static_cast<std::uint16_t>(*day);
    // The end of a day is 23:59:59.999, so a --to day includes everything written during that day.
    if (endOfDay) {
        time.hour = 23;
        time.minute = 59;
        time.second = 59;
        time.milliseconds = 999;
    }
    // The broken-down time is first converted as it stands; localToFileTime then treats that
    // result as local time.
    const auto local = sys::systemTimeToFileTime(time);
    if (!local)
        return std::nullopt;
    return sys::localToFileTime(*local);
}

// "[<|=|>|-|+]N[k|M]": less, equal (the default) or greater than N bytes, kilobytes or megabytes.
std::optional<find::SizeTest> parseSize(std::string_view text) {
    find::SizeTest test{find::SizeOperator::Equal, 0, 0};
    // The operator is one optional leading character: < or - for less, > or + for greater, = for
    // equal. A trailing k sets shift 10 and M sets shift 20, so "+5k" gives Greater with operand 5
    // and shift 10.
    if (!text.empty() && std::string_view("<->+=").find(text.front()) != std::string_view::npos) {
        const char op = text.front();
        test.op = op == '<' || op == '-'   ? find::SizeOperator::Less
                  : op == '>' || op == '+' ? find::SizeOperator::Greater
                                           : find::SizeOperator::Equal;
        text.remove_prefix(1);
    }
    if (!text.empty() && (text.back() == 'k' || text.back() == 'M')) {
        test.shift = text.back() == 'k' ? 10 : 20;
        text.remove_suffix(1);
    }
    const auto operand = number(text);
    if (!operand)
        return std::nullopt;
    test.operand = *operand;
    return test;
}

// Attribute letters separated by commas: r read-only, h hidden, s system, a archive, rom.
std::optional<std::uint32_t> parseAttributes(std::string_view text) {
    std::uint32_t mask = 0;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        // Each comma-separated part adds its bit. An unknown part, including the empty one in
        // "r,,h", refuses the whole text, while a single trailing comma as in "r," ends the loop
        // and is accepted.
        mask |= part == "r"     ? find::attrib::ReadOnly
                : part == "h"   ? find::attrib::Hidden
                : part == "s"   ? find::attrib::System
                : part == "a"   ? find::attrib::Archive
                : part == "rom" ? find::attrib::Rom
                                : 0;
        if (part != "r" && part != "h" && part != "s" && part != "a" && part != "rom")
            return std::nullopt;
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    // An empty text leaves the mask at 0 and gives nullopt, so an empty --attributes value is an
    // error.
    return mask ? std::optional(mask) : std::nullopt;
}

}  // namespace

int runFindCommand(std::span<const std::string_view> args) {
    std::string error;
    const auto arguments = Arguments::parse(args, kOptions, error);
    if (!arguments)
        return usageError("find", error);
    if (arguments->positional().size() != 1)
        return usageError("find", cliText(ids::OnePath));
    find::FindCriteria criteria;
    criteria.names = find::NameFilter::parse(text::fromUtf8(arguments->value("name").value_or("")));
    if (const auto text = arguments->value("text")) {
        if (text->empty())
            return usageError("find", cliText(ids::TextNeedsText));
        // Case sensitivity is the opposite of --ignore-case. --whole-words and --ignore-case are
        // read only here, so they matter only together with --text.
        criteria.text.emplace(text::fromUtf8(*text), arguments->has("whole-words"),
                              !arguments->has("ignore-case"));
    }
    if (const auto newer = arguments->value("newer"); newer && !parseNewer(*newer, criteria))
        return usageError("find", cliText(ids::NewerTakes));
    const auto from = arguments->value("from");
    const auto to = arguments->value("to");
    // Either bound alone is enough: a missing --from defaults to 1601-01-01 and a missing --to to
    // 9999-12-31, so both dates are always set together.
    if (from || to) {
        const auto first = parseDay(from.value_or("1601-01-01"), false);
        const auto last = parseDay(to.value_or("9999-12-31"), true);
        if (!first || !last)
            return usageError("find", cliText(ids::DayTakes));
        criteria.dateFrom = *first;
        criteria.dateTo = *last;
    }
    if (const auto size = arguments->value("size")) {
        criteria.size = parseSize(*size);
        if (!criteria.size)
            return usageError("find", cliText(ids::SizeTakes));
    }
    if (const auto attributes = arguments->value("attributes")) {
        criteria.attributes = parseAttributes(*attributes);
        if (!criteria.attributes)
            return usageError("find", cliText(ids::AttributesTake));
    }

    const std::string& path = arguments->positional().front();
    // A leading backslash marks a device path, which is normalized as given; any other path goes
    // through devicePathOrSessionMount.
    const bool devicePaths = path.starts_with('\\');
    const auto folder =
        devicePaths ? fs::normalizePath(text::fromUtf8(path)) : fs::devicePathOrSessionMount(path);
    if (!folder) {
        std::fprintf(stderr, "zavro find: %s\n", cliFormat(ids::CannotSearch, path).c_str());
        return 1;
    }
    // Paths are printed the way the folder was given: device paths, or host paths (each folder's
    // host path looked up once, as the files found in a folder come together; a folder found may
    // be a mount point, and is looked up alone).
    std::string out;
    WString lastFolder;
    std::string lastHostFolder;
    // Hits in one folder share a parent, so the parent's host path is looked up only when it
    // changes. Each hit is then printed as that host folder, a slash and the item's name.
    const auto hostPath = [&](const WString& hit) {
        const WString parent = fs::parentPath(hit);
        if (parent != lastFolder) {
            lastFolder = parent;
            lastHostFolder = fs::hostPathOf(parent).string();
        }
        return lastHostFolder + '/' + text::toUtf8(fs::pathName(hit));
    };
    find::searchFolder(*folder, criteria,
                       {[&](const WString& hit, const fs::FindData& data) {
                            out += devicePaths ? text::toUtf8(hit)
                                   : (data.attributes & fs::attr::Directory)
                                       ? fs::hostPathOf(hit).string()
                                       : hostPath(hit);
                            out += '\n';
                            // Once the buffer holds more than 1 << 16 bytes (64 KiB), it is
                            // written out and cleared; the rest is written after the search
                            // returns.
                            if (out.size() > 1 << 16) {
                                std::fwrite(out.data(), 1, out.size(), stdout);
                                out.clear();
                            }
                            return true;
                        },
                        {},
                        {},
                        false});
    std::fwrite(out.data(), 1, out.size(), stdout);
    // The status is 0 whenever the folder could be searched, whether or not anything was found.
    return 0;
}

}  // namespace zavro::cli
