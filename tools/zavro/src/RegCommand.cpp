/*
 * Implements zavro reg. It parses the options, opens the registry of a file named by --registry or
 * else the current one as a Store, then dispatches the first positional word to import, export,
 * query, set or delete. Each handler returns 0, kFailed after printing its own error, or
 * kUsageError, which runRegCommand turns into the usage text. Keys are written as a root name,
 * full or short, followed by a backslash and a path. set turns the --type and --data texts into
 * the raw bytes the store writes, and export catches Ctrl-C for the length of its run.
 */
#include "RegCommand.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <optional>
#include <signal.h>
#include <string>
#include <vector>

#include "Arguments.h"
#include "CliTexts.h"
#include "Command.h"
#include "platform/registry/Key.h"
#include "platform/registry/Store.h"
#include "platform/text/Case.h"
#include "platform/text/Format.h"
#include "platform/text/Utf.h"
#include "registry/RegExporter.h"
#include "registry/RegImporter.h"
#include "registry/ValueText.h"

namespace zavro::cli {

namespace {

namespace type = registry::type;
using registry::RootKey;

// Exit status after an error has been printed; kUsageError makes runRegCommand print the usage
// text as well.
constexpr int kFailed = 1;
constexpr int kUsageError = 2;
// Texts are printed whole: no list column limits them here.
constexpr std::size_t kUnlimited = std::size_t{1} << 40;

// registryFile comes from --registry, type from --type and data from every --data in order;
// positional still starts with the sub-command word.
struct Options {
    std::optional<std::string> registryFile;
    std::optional<std::string> type;
    std::vector<std::string> data;
    std::vector<std::string> positional;
};

void printError(const std::string& message) {
    std::fprintf(stderr, "zavro reg: %s\n", message.c_str());
}

// Known codes map to fixed texts (InvalidParameter reads as the beyond-limits text); any other
// code is shown by its number.
std::string errorText(ErrorCode code) {
    switch (code) {
        case err::FileNotFound:
            return cliText(ids::RegNotFound);
        case err::AccessDenied:
            return cliText(ids::RegAccessDenied);
        case err::InvalidParameter:
            return cliText(ids::RegBeyondLimits);
        case err::KeyDeleted:
            return cliText(ids::RegKeyDeleted);
        case err::Busy:
            return cliText(ids::RegBusy);
        case err::RegistryCorrupt:
            return cliText(ids::RegDamaged);
        default:
            return cliFormat(ids::RegError, std::to_string(code));
    }
}

constexpr Arguments::Option kOptions[] = {{"registry", true}, {"type", true}, {"data", true}};

// The parser's error is printed here, so the caller passes an empty problem to usageError.
std::optional<Options> parseOptions(std::span<const std::string_view> args) {
    std::string error;
    const auto arguments = Arguments::parse(args, kOptions, error);
    if (!arguments) {
        printError(error);
        return std::nullopt;
    }
    return Options{arguments->value("registry"), arguments->value("type"),
                   arguments->values("data"), arguments->positional()};
}

struct KeyPath {
    RootKey root;
    WString path;
};

// The key is split at its first backslash: "HKLM\Software\X" gives root "HKLM" and path
// "Software\X", and "HKCU" alone gives an empty path. Full root names are tried first, then the
// four short forms without regard to case.
std::optional<KeyPath> parseKey(std::string_view text) {
    const WString key = text::fromUtf8(text);
    const std::size_t slash = key.find(u'\\');
    const WStringView rootName = WStringView(key).substr(0, slash);
    const WString path = slash == WString::npos ? WString() : key.substr(slash + 1);
    if (auto root = registry::rootKeyFromName(rootName))
        return KeyPath{*root, path};
    static constexpr std::pair<WStringView, RootKey> kShort[] = {{u"HKCR", RootKey::ClassesRoot},
                                                                 {u"HKCU", RootKey::CurrentUser},
                                                                 {u"HKLM", RootKey::LocalMachine},
                                                                 {u"HKU", RootKey::Users}};
    for (const auto& [name, root] : kShort) {
        if (text::equalsNoCase(rootName, name))
            return KeyPath{root, path};
    }
    printError(cliFormat(ids::NoRootKey, text));
    return std::nullopt;
}

std::optional<registry::ValueType> parseType(std::string_view text) {
    // Type names from None through Qword match without regard to case, and REG_QWORD is accepted
    // as a spelling of Qword. Failing those, any whole decimal number is taken as the type as it
    // stands.
    for (registry::ValueType t = type::None; t <= type::Qword; ++t) {
        if (text::equalsNoCase(text::fromUtf8(text), registryfolders::typeName(t)))
            return t;
    }
    if (text::equalsNoCase(text::fromUtf8(text), u"REG_QWORD"))
        return type::Qword;
    registry::ValueType number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc() && end == text.data() + text.size())
        return number;
    printError(cliFormat(ids::UnknownType, text));
    return std::nullopt;
}

// Decimal, or hexadecimal after 0x or 0X: "0x1F" gives 31. A bare "0x", a sign, trailing text or a
// value above max all fail.
std::optional<std::uint64_t> parseNumber(std::string_view text, std::uint64_t max) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || number > max) {
        return std::nullopt;
    }
    return number;
}

// Appends UTF-16 little-endian units and then a two-byte terminator, so "ab" gives 61 00 62 00 00
// 00.
void appendText(std::vector<std::byte>& data, std::string_view utf8) {
    for (const char16_t c : text::fromUtf8(utf8)) {
        data.push_back(std::byte(c & 0xFF));
        data.push_back(std::byte(c >> 8));
    }
    data.insert(data.end(), 2, std::byte{0});
}

// Builds the bytes of a value from the --data texts, or gives nullopt when they do not fit the
// type.
std::optional<std::vector<std::byte>> parseData(registry::ValueType valueType,
                                                const std::vector<std::string>& items) {
    std::vector<std::byte> data;
    switch (valueType) {
        case type::Sz:
        case type::ExpandSz:
        case type::Link:
            // The string types take one --data at most; with none, the value is just the
            // terminator.
            if (items.size() > 1)
                return std::nullopt;
            appendText(data, items.empty() ? std::string_view() : items[0]);
            return data;
        case type::MultiSz:
            // Each string keeps its own terminator and one more closes the list: "a", "b" gives 61
            // 00 00 00 62 00 00 00 00 00, and no items give 00 00.
            for (const std::string& item : items)
                appendText(data, item);
            data.insert(data.end(), 2, std::byte{0});
            return data;
        case type::Dword:
        case type::DwordBigEndian:
        case type::Qword: {
            const bool qword = valueType == type::Qword;
            if (items.size() != 1)
                return std::nullopt;
            const auto number = parseNumber(items[0], qword ? UINT64_MAX : UINT32_MAX);
            if (!number)
                return std::nullopt;
            const int size = qword ? 8 : 4;
            // Dword and Qword are written low byte first, DwordBigEndian high byte first:
            // 0x12345678 gives 78 56 34 12 or 12 34 56 78.
            for (int i = 0; i < size; ++i) {
                const int shift = valueType == type::DwordBigEndian ? 8 * (size - 1 - i) : 8 * i;
                data.push_back(std::byte(*number >> shift & 0xFF));
            }
            return data;
        }
        // Every other type takes hex bytes. Spaces, commas, colons and tabs inside an item are
        // dropped, so "de:ad be,ef" gives DE AD BE EF, and an item with an odd number of digits
        // fails.
        default:
            for (const std::string& item : items) {
                std::string digits;
                for (const char c : item) {
                    if (c == ' ' || c == ',' || c == ':' || c == '\t')
                        continue;
                    digits.push_back(c);
                }
                if (digits.size() % 2 != 0)
                    return std::nullopt;
                for (std::size_t i = 0; i < digits.size(); i += 2) {
                    unsigned byte = 0;
                    const auto [end, error] =
                        std::from_chars(digits.data() + i, digits.data() + i + 2, byte, 16);
                    if (error != std::errc() || end != digits.data() + i + 2)
                        return std::nullopt;
                    data.push_back(std::byte(byte));
                }
            }
            return data;
    }
}

// A cancelled run is reported as cancelled. Other failures print the file text and, when an error
// code is set, its meaning in brackets.
int reportStatus(const registryfolders::RegFileStatus& status) {
    if (status.ok())
        return 0;
    if (status.cancelled) {
        printError(cliText(ids::Cancelled));
        return kFailed;
    }
    std::string message = text::toUtf8(registryfolders::regFileText(status));
    if (status.error != err::Success)
        message += " (" + errorText(status.error) + ")";
    printError(message);
    return kFailed;
}

int importFile(registry::Store& store, const std::vector<std::string>& args) {
    // import takes exactly one file name.
    if (args.size() != 1)
        return kUsageError;
    return reportStatus(registryfolders::RegImporter(store).importFile(args[0]));
}

// Set by the SIGINT handler and read by the exporter's stop callback; volatile sig_atomic_t is the
// type a signal handler may write.
volatile std::sig_atomic_t g_interrupted = 0;

// While it lives, Ctrl-C asks the running export to stop between keys, so that it cleans up
// after itself instead of leaving its half-written file behind.
class InterruptRequest {
public:
    // Clears any earlier request, then installs the handler and keeps the previous action, which
    // the destructor puts back.
    InterruptRequest() {
        g_interrupted = 0;
        struct sigaction action {};
        // A lambda without captures converts to the plain function pointer that sa_handler needs.
        action.sa_handler = [](int) { g_interrupted = 1; };
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &m_previous);
    }
    ~InterruptRequest() { sigaction(SIGINT, &m_previous, nullptr); }
    InterruptRequest(const InterruptRequest&) = delete;
    InterruptRequest& operator=(const InterruptRequest&) = delete;

    [[nodiscard]] static bool requested() noexcept { return g_interrupted != 0; }

private:
    struct sigaction m_previous {};
};

int exportFile(registry::Store& store, const std::vector<std::string>& args) {
    // export takes a key and a file name. The key "\" exports the whole registry, and anything
    // else must parse as one key.
    if (args.size() != 2)
        return kUsageError;
    const InterruptRequest interrupt;
    registryfolders::RegExporter exporter(store, [] { return InterruptRequest::requested(); });
    if (args[0] == "\\")
        return reportStatus(exporter.exportRegistry(args[1]));
    const auto key = parseKey(args[0]);
    if (!key)
        return kUsageError;
    const registryfolders::ExportKey keys[] = {{key->root, key->path}};
    return reportStatus(exporter.exportKeys(keys, args[1]));
}

Result<registry::Key> openKey(registry::Store& store, const KeyPath& key) {
    return store.root(key.root).open(key.path);
}

int query(registry::Store& store, const std::vector<std::string>& args) {
    if (args.size() != 1)
        return kUsageError;
    const auto path = parseKey(args[0]);
    if (!path)
        return kUsageError;
    auto key = openKey(store, *path);
    if (!key.ok()) {
        printError(args[0] + ": " + errorText(key.error()));
        return kFailed;
    }
    // Values are read by index until NoMoreItems; any other error stops the listing with kFailed.
    // Each line is name, type and data separated by tabs, with an empty name printed as (Default).
    for (std::uint32_t i = 0;; ++i) {
        auto value = key->enumValue(i);
        if (!value.ok()) {
            if (value.error() == err::NoMoreItems)
                return 0;
            printError(args[0] + ": " + errorText(value.error()));
            return kFailed;
        }
        const WString line = (value->name.empty() ? WString(u"(Default)") : value->name) + u"\t" +
                             WString(registryfolders::typeName(value->type)) + u"\t" +
                             registryfolders::displayedData(value->type, value->data, kUnlimited);
        std::printf("%s\n", text::toUtf8(line).c_str());
    }
}

int setValue(registry::Store& store, const Options& options) {
    // set works on the whole positional list, so args[0] is "set", args[1] the key and args[2] the
    // value name, and --type is required.
    const auto& args = options.positional;
    if (args.size() != 3 || !options.type)
        return kUsageError;
    const auto path = parseKey(args[1]);
    const auto valueType = parseType(*options.type);
    if (!path || !valueType)
        return kUsageError;
    const auto data = parseData(*valueType, options.data);
    if (!data) {
        printError(cliFormat(ids::DataDoesNotSuit, *options.type));
        return kUsageError;
    }
    // The key is obtained through the root's create call instead of openKey, which query and
    // delete use.
    auto created = store.root(path->root).create(path->path);
    if (!created.ok()) {
        printError(args[1] + ": " + errorText(created.error()));
        return kFailed;
    }
    if (auto written = created->key.setValue(text::fromUtf8(args[2]), *valueType, *data);
        !written.ok()) {
        printError(args[2] + ": " + errorText(written.error()));
        return kFailed;
    }
    return 0;
}

int deleteItem(registry::Store& store, const std::vector<std::string>& args) {
    // One argument deletes a key; a second one names a value inside that key, and only that value
    // is deleted.
    if (args.size() != 1 && args.size() != 2)
        return kUsageError;
    const auto path = parseKey(args[0]);
    if (!path)
        return kUsageError;
    Result<void> deleted;
    if (args.size() == 2) {
        auto key = openKey(store, *path);
        // A failure to open the key is carried into deleted, so both paths are reported the same
        // way.
        deleted = key.ok() ? key->deleteValue(text::fromUtf8(args[1])) : Failure{key.error()};
    } else {
        deleted = store.root(path->root).deleteKey(path->path);
    }
    if (!deleted.ok()) {
        // The error names the last argument: the value name when there is one, otherwise the key.
        printError(args.back() + ": " + errorText(deleted.error()));
        return kFailed;
    }
    return 0;
}

}  // namespace

int runRegCommand(std::span<const std::string_view> args) {
    const auto options = parseOptions(args);
    if (!options)
        return usageError("reg", "");
    if (options->positional.empty())
        return usageError("reg", "");
    auto store = options->registryFile ? registry::Store::open(*options->registryFile)
                                       : registry::Store::current();
    if (!store.ok()) {
        printError(cliFormat(ids::CannotOpenRegistry, errorText(store.error())));
        return kFailed;
    }
    const std::string& command = options->positional[0];
    // rest drops the sub-command word. setValue alone gets the whole Options, because it also
    // needs --type and --data.
    const std::vector<std::string> rest(options->positional.begin() + 1, options->positional.end());
    int status = kUsageError;
    if (command == "import") {
        status = importFile(**store, rest);
    } else if (command == "export") {
        status = exportFile(**store, rest);
    } else if (command == "query") {
        status = query(**store, rest);
    } else if (command == "set") {
        status = setValue(**store, *options);
    } else if (command == "delete") {
        status = deleteItem(**store, rest);
    } else {
        printError(cliFormat(ids::UnknownSubcommand, command));
    }
    // An unknown sub-command leaves status at kUsageError, so its error line is followed by the
    // usage text.
    return status == kUsageError ? usageError("reg", "") : status;
}

}  // namespace zavro::cli
