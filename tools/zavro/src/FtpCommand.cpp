// zavro ftp: listing, downloading and uploading over FTP.

#include "FtpCommand.h"

#include <cctype>
#include <charconv>
#include <cstdio>

#include "Arguments.h"
#include "CliTexts.h"
#include "Command.h"
#include "TerminalProgress.h"
#include "ftp/FtpTransferConnection.h"
#include "ftp/Transfers.h"
#include "platform/fs/HostPaths.h"
#include "platform/text/Utf.h"

namespace zavro::cli {

namespace {

// --active turns off passive mode, --type takes auto, binary or ascii, --resume resumes downloads,
// and --log prints the protocol log on stderr.
constexpr Arguments::Option kOptions[] = {
    {"active", false}, {"type", true}, {"resume", false}, {"log", false}};

int usage(const std::string& problem) {
    return usageError("ftp", problem);
}

// Prints the text as UTF-8 after "zavro ftp:" and gives exit status 1.
int failure(WStringView text) {
    std::fprintf(stderr, "zavro ftp: %s\n", text::toUtf8(text).c_str());
    return 1;
}

// Each %XX is replaced by the byte those two hex digits give, so "a%20b" becomes "a b". A % with
// fewer than two characters after it, or followed by non-hex characters, makes the whole text
// invalid. The decoded bytes are not checked as UTF-8 here.
std::optional<std::string> percentDecoded(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            result += text[i];
            continue;
        }
        unsigned value = 0;
        if (i + 3 > text.size() ||
            std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16).ptr !=
                text.data() + i + 3) {
            return std::nullopt;
        }
        result += static_cast<char>(value);
        // Skips the two hex digits; the loop's own increment then moves past the last of them.
        i += 2;
    }
    return result;
}

// The protocol log, line by line on stderr.
class StderrLog : public ftp::ProtocolLog::Observer {
public:
    void lineAdded(WStringView line) noexcept override {
        std::fprintf(stderr, "%s\n", text::toUtf8(line).c_str());
    }
};

// Transfer progress as a percentage on the terminal.
class CommandLineProgress : public ftp::TransferProgress {
public:
    void begin(WStringView, bool, std::uint64_t totalBytes) override {
        // The whole transfer's byte count becomes the range of the terminal progress.
        m_terminal.send(support::msg::ProgressMainRange, 0, static_cast<std::intptr_t>(totalBytes));
    }
    void fileStarted(WStringView, std::uint64_t) override {}
    bool advance(ftp::ProgressKind kind, std::uint64_t count) override {
        // Only download and upload steps reach the terminal; each passes its count on with
        // ProgressMainPos.
        if (kind == ftp::ProgressKind::Download || kind == ftp::ProgressKind::Upload)
            m_terminal.send(support::msg::ProgressMainPos, count, 1);
        return false;
    }
    void setCaption(WStringView) override {}

private:
    TerminalProgress m_terminal;
};

// The command line asks nothing: existing files are replaced, or resumed with --resume.
class CommandLineQuestions : public ftp::TransferQuestions {
public:
    explicit CommandLineQuestions(bool resume) : m_resume(resume) {}

    ftp::ConflictReply askConflict(ftp::ConflictKind kind, const ftp::ExistingFile&) override {
        // Resume is chosen only with --resume, and then only for conflicts other than Exists;
        // every other case is answered Overwrite.
        const bool resume = m_resume && kind != ftp::ConflictKind::Exists;
        return {resume ? ftp::ConflictAnswer::Resume : ftp::ConflictAnswer::Overwrite, true};
    }
    bool reportError(WStringView, WStringView, bool) override { return false; }

private:
    bool m_resume;
};

std::string dateText(sys::FileTime time) {
    const auto broken = sys::fileTimeToSystemTime(time);
    // A time that cannot be broken down prints as zeros instead of failing the listing.
    if (!broken)
        return "0000-00-00 00:00";
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u", broken->year, broken->month,
                  broken->day, broken->hour, broken->minute);
    return text;
}

int listFolder(ftp::FtpTransferConnection& connection, const FtpUrl& url) {
    const auto entries = connection.list(url.path);
    if (!entries)
        return failure(entries.failure().text);
    for (const ftp::FtpEntry& entry : *entries) {
        // One tab-separated line per entry: d or -, the size, the date to the minute, and the
        // name.
        std::printf("%c\t%llu\t%s\t%s\n", entry.isDirectory() ? 'd' : '-',
                    static_cast<unsigned long long>(entry.size),
                    dateText(entry.lastWriteTime).c_str(), text::toUtf8(entry.name).c_str());
    }
    return 0;
}

// The items a download URL names: a folder when it ends with "/" (the server's root: what it
// holds), else a file, sized by its listing when the server lists it. Fails when the root
// cannot be listed.
ftp::FtpResult<std::vector<ftp::RemoteItem>> downloadItems(ftp::FtpTransferConnection& connection,
                                                           const WString& path) {
    // The root is listed and each entry becomes an item under /, so a failing root listing fails
    // the download through ZTRY.
    if (path == u"/") {
        const auto entries = ZTRY(connection.list(u"/"));
        std::vector<ftp::RemoteItem> items;
        for (const ftp::FtpEntry& entry : entries)
            items.push_back(ftp::RemoteItem::fromEntry(u"/", entry));
        return items;
    }
    // Any other path ending in a slash becomes one folder item with the slash removed, so
    // /pub/docs/ gives /pub/docs; it is not listed here.
    if (path.ends_with(u'/'))
        return std::vector{
            ftp::RemoteItem{path.substr(0, path.size() - 1), true, std::nullopt, std::nullopt}};
    ftp::RemoteItem item{path, false, std::nullopt, std::nullopt};
    const WString name = path.substr(path.rfind(u'/') + 1);
    // For a file, the path itself is listed and its entry is looked up by the part after the last
    // slash. A failing listing, a missing entry or a folder entry leaves the size and time
    // unknown, and the download still goes ahead.
    if (const auto entries = connection.list(path)) {
        if (const ftp::FtpEntry* entry = ftp::findEntry(*entries, name);
            entry != nullptr && !entry->isDirectory()) {
            item.size = entry->size;
            item.lastWrite = entry->lastWriteTime;
        }
    }
    return std::vector{item};
}

}  // namespace

std::optional<FtpUrl> parseFtpUrl(std::string_view url) {
    constexpr std::string_view kScheme = "ftp://";
    if (url.size() < kScheme.size() ||
        !std::equal(kScheme.begin(), kScheme.end(), url.begin(),
                    [](char a, char b) { return a == std::tolower(b); }))
        return std::nullopt;
    url.remove_prefix(kScheme.size());
    const std::size_t slash = url.find('/');
    std::string_view authority = url.substr(0, slash);
    // With no slash after the authority the path is /. The path is percent-decoded here; in the
    // authority, only the user and password are decoded.
    const auto path = percentDecoded(slash == std::string_view::npos ? "/" : url.substr(slash));
    if (!path)
        return std::nullopt;
    FtpUrl result;
    result.path = text::fromUtf8(*path);
    // The last @ splits the user information from the host, so an unencoded @ inside the password
    // still parses. The first colon splits user from password, and with no colon the password is
    // empty.
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        const std::string_view userInfo = authority.substr(0, at);
        const std::size_t colon = userInfo.find(':');
        const auto user = percentDecoded(userInfo.substr(0, colon));
        const auto password = colon == std::string_view::npos
                                  ? std::optional<std::string>("")
                                  : percentDecoded(userInfo.substr(colon + 1));
        if (!user || !password)
            return std::nullopt;
        result.settings.user = text::fromUtf8(*user);
        result.settings.password = text::fromUtf8(*password);
        authority.remove_prefix(at + 1);
    }
    // The last colon splits off a port, which must be all digits from 1 to 65535: host:21 gives
    // port 21, and host:0 is refused. Without a colon the port field stays as FtpUrl sets it.
    if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        const std::string_view portText = authority.substr(colon + 1);
        unsigned port = 0;
        const auto [end, error] =
            std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (error != std::errc() || end != portText.data() + portText.size() || port == 0 ||
            port > 65535)
            return std::nullopt;
        result.settings.port = static_cast<std::uint16_t>(port);
        authority = authority.substr(0, colon);
    }
    if (authority.empty())
        return std::nullopt;
    result.settings.host = std::string(authority);
    return result;
}

int runFtpCommand(std::span<const std::string_view> args) {
    std::string error;
    const auto arguments = Arguments::parse(args, kOptions, error);
    if (!arguments)
        return usage(error);
    const auto& positional = arguments->positional();
    if (positional.empty())
        return usage("");
    const std::string& verb = positional[0];
    // ls takes the URL only, get takes the URL and then the local folder, and put takes the local
    // path and then the URL. Any other verb or argument count is a usage error.
    const std::size_t wanted = verb == "ls" ? 2 : (verb == "get" || verb == "put") ? 3 : 0;
    if (wanted == 0 || positional.size() != wanted)
        return usage("");
    const auto url = parseFtpUrl(verb == "put" ? positional[2] : positional[1]);
    if (!url)
        return usage(cliText(ids::NotFtpUrl));

    // Options start from FtpOptions::load and are then overridden by --type. The download action
    // is always set from --resume, so a loaded action never survives.
    ftp::FtpOptions options = ftp::FtpOptions::load();
    if (const auto type = arguments->value("type")) {
        if (*type == "auto")
            options.type = ftp::TypeChoice::Automatic;
        else if (*type == "binary")
            options.type = ftp::TypeChoice::Image;
        else if (*type == "ascii")
            options.type = ftp::TypeChoice::Ascii;
        else
            return usage(cliText(ids::TypeTakes));
    }
    const bool resume = arguments->has("resume");
    options.downloadAction = resume ? ftp::DownloadAction::Resume : ftp::DownloadAction::Overwrite;

    ftp::ConnectSettings settings = url->settings;
    // Passive mode is used unless --active is given.
    settings.passive = !arguments->has("active");
    ftp::FtpTransferConnection connection;
    StderrLog log;
    if (arguments->has("log"))
        connection.log().setObserver(&log);
    connection.setTimeout(ftp::TimeoutKind::ConnectRetries, 2);
    if (const auto connected = connection.connect(settings); !connected)
        return failure(connected.failure().text);

    int status = 0;
    if (verb == "ls") {
        status = listFolder(connection, *url);
    } else {
        CommandLineProgress progress;
        CommandLineQuestions questions(resume);
        connection.attach(&progress, text::fromUtf8(settings.host));
        ftp::Transfers transfers(connection, progress, questions, options);
        if (verb == "get") {
            const auto target = fs::devicePathOrSessionMount(positional[2]);
            if (!target)
                return failure(text::fromUtf8(cliText(ids::LocalFolderUnreachable)));
            const auto items = downloadItems(connection, url->path);
            if (!items)
                status = failure(items.failure().text);
            else if (!transfers.download(*items, *target))
                status = failure(transfers.errorText());
        } else {
            const auto source = fs::devicePathOrSessionMount(positional[1]);
            if (!source)
                return failure(text::fromUtf8(cliText(ids::LocalPathUnreachable)));
            WString folder = url->path;
            // A trailing slash is dropped from the remote folder except for the root itself, which
            // stays /. The single local path is then uploaded into that folder.
            if (folder.size() > 1 && folder.ends_with(u'/'))
                folder.pop_back();
            if (!transfers.upload(std::span(&*source, 1), folder))
                status = failure(transfers.errorText());
        }
        connection.attach(nullptr, {});
    }
    connection.disconnect();
    // The log observer is removed after disconnect, while the local StderrLog it points to is
    // still alive.
    connection.log().setObserver(nullptr);
    return status;
}

}  // namespace zavro::cli
