/*
 * Implements the client side of an FTP connection: commands go out on the control socket, replies
 * are read back through the reply reader, and data moves over a second socket opened per transfer
 * in passive or active mode. Every readReply() overwrites the shared reply state (code, raw bytes,
 * decoded text), which failures, PWD parsing and PASV parsing then read. connect() must succeed
 * before the other operations, which check requireLogin(). Each transfer runs
 * openDataConnection(), its command, awaitDataConnection(), the data loop, then finishTransfer()
 * or, on cancel or a local file error, abortTransfer(). The current folder and the confirmed type
 * are cached so that CWD and TYPE are sent only when they change something.
 */
#include "ftp/FtpConnection.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "ftp/FtpError.h"
#include "ftp/ListingParser.h"
#include "platform/text/CodePage.h"
#include "platform/text/Format.h"
#include "platform/text/Utf.h"
#include "support/Texts.h"

namespace zavro::ftp {

namespace {

// Indexed by the command's enum value less one (see commandName), so the order must match the
// Command enum.
constexpr std::string_view kCommandNames[] = {
    "CWD",  "MKD",  "RMD",  "XMKD", "XRWD", "XCWD", "PASS", "PORT", "RETR", "TYPE",
    "USER", "MODE", "DELE", "STOR", "RNFR", "RNTO", "APPE", "NLST", "REST", "ABOR",
    "LIST", "PWD",  "XPWD", "PASV", "QUIT", "HELP", "SYST", "STOU", "NOOP", "CDUP"};

// Arguments are cut to this many bytes after OEM encoding, before any character replacement.
constexpr std::size_t kMaxArgumentBytes = 260;
constexpr std::size_t kMaxLastText = 2047;
// The stored system name is cut to this many characters; ListingParser and the pSOSytem checks
// compare against it.
constexpr std::size_t kMaxSystemName = 31;
// Passed to setLinger on each control socket and on the active-mode listener.
constexpr int kLingerSeconds = 10;
// Data moves in pieces this large; small pieces would cost a system call per packet.
constexpr std::size_t kDataPiece = 64 * 1024;
// How long to wait for a reply that may or may not come: the answer to ABOR after the
// transfer's own final reply, or the end of a transfer whose data connection was refused.
constexpr std::uint32_t kLateReplyWaitMs = 1000;

// The quoted path of a 257 reply (RFC 959, appendix II: a quote inside is doubled).
std::optional<std::string> quotedPath(std::string_view text) {
    // Everything before the first quote, including the reply code, is skipped.
    const std::size_t open = text.find('"');
    if (open == std::string_view::npos)
        return std::nullopt;
    std::string path;
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        if (text[i] != '"') {
            path += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '"') {
            path += '"';
            ++i;
        } else {
            return path;
        }
    }
    // A quote that is never closed counts as no path at all, not as a path running to the end of
    // the text.
    return std::nullopt;
}

// Makes a path comparable with the cached current folder: "\pub\" becomes "/pub", while "/" stays
// "/". The comparison is exact, so case differences still send CWD.
WString normalizedDirectory(WStringView path) {
    WString result(path);
    for (char16_t& c : result) {
        if (c == u'\\')
            c = u'/';
    }
    if (result.size() > 1 && result.back() == u'/')
        result.pop_back();
    return result;
}

}  // namespace

std::string_view commandName(Command command) noexcept {
    // The table is indexed from zero while the enum's values start at 1.
    return kCommandNames[static_cast<std::size_t>(command) - 1];
}

FtpConnection::FtpConnection() = default;

// Sends QUIT through disconnect() when still logged in, so a destroyed connection still says
// goodbye to the server.
FtpConnection::~FtpConnection() {
    disconnect();
}

// Receive times are in milliseconds, since drainReply mixes m_receiveTimeout with
// kLateReplyWaitMs; ConnectRetries is the number of extra connect attempts.
void FtpConnection::setTimeout(TimeoutKind which, std::uint32_t value) noexcept {
    switch (which) {
        case TimeoutKind::Connect:
            m_connectTimeout = value;
            break;
        case TimeoutKind::ConnectRetries:
            m_connectRetries = value;
            break;
        case TimeoutKind::Send:
            m_sendTimeout = value;
            break;
        case TimeoutKind::Receive:
            m_receiveTimeout = value;
            break;
        case TimeoutKind::Data:
            m_dataTimeout = value;
            break;
    }
}

// Default hooks do nothing; FtpTransferConnection overrides them. A false return from progress
// means not cancelled.
void FtpConnection::fileStarted(WStringView, std::uint64_t) {}

bool FtpConnection::progress(ProgressKind, std::uint64_t) {
    return false;
}

// Called at the start of each public operation so that a failure reports this operation's reply,
// not an earlier one. Nested calls such as changeDirectory inside makeDirectory reset it again
// before sending anything.
void FtpConnection::beginOperation() {
    m_replyCode = 0;
    m_lastText.clear();
    m_cancelled = false;
}

FtpFailure FtpConnection::failure(int code) {
    return {code, ftpErrorText(code)};
}

FtpFailure FtpConnection::socketFailure(ErrorCode error) {
    return {ftperr::SocketError, socketErrorText(error)};
}

FtpFailure FtpConnection::replyFailure() const {
    return {m_replyCode, m_lastText};
}

FtpResult<void> FtpConnection::requireLogin() const {
    if (!m_loggedIn)
        return failure(ftperr::NotConnected);
    return {};
}

// Commands from the first one up to APPE, plus REST, require an argument. For any command, a given
// but empty argument is refused before anything is sent.
FtpResult<void> FtpConnection::send(Command command, std::optional<WStringView> argument) {
    const int index = static_cast<int>(command);
    const bool needsArgument = index <= static_cast<int>(Command::Appe) || command == Command::Rest;
    if (!argument && needsArgument)
        return failure(ftperr::InvalidArgument);
    std::string line(commandName(command));
    if (argument) {
        if (argument->empty())
            return failure(ftperr::InvalidArgument);
        std::string bytes = text::encode(text::CodePage::Oem, *argument);
        // The cut happens before the line-end replacement, so the sent argument never exceeds 260
        // bytes.
        bytes.resize(std::min(bytes.size(), kMaxArgumentBytes));
        // USER and PASS keep backslashes, since they are credentials and not paths.
        if (command != Command::User && command != Command::Pass)
            std::replace(bytes.begin(), bytes.end(), '\\', '/');
        // A line end inside an argument would smuggle a second command to the server.
        std::replace_if(
            bytes.begin(), bytes.end(), [](char c) { return c == '\r' || c == '\n'; }, '?');
        line += ' ';
        line += bytes;
    }
    // The log never sees the password: each argument byte becomes '*', so "PASS secret" is logged
    // as "PASS ******" ("PASS " is the first 5 characters).
    if (command == Command::Pass)
        m_log.append(std::string("PASS ") + std::string(line.size() - 5, '*'));
    else
        m_log.append(line);
    line += "\r\n";
    if (const auto sent = m_control.sendAll(line, m_sendTimeout); !sent) {
        // A send that failed may leave part of a reply unread; dropping it stops a later readReply
        // from pairing an old reply with a new command.
        discardReplyBytes();
        return socketFailure(sent.error());
    }
    return {};
}

void FtpConnection::discardReplyBytes() {
    if (m_control.isOpen()) {
        // One receive with a 1 ms wait takes at most 1460 bytes that are already pending; the
        // reader's own buffer is then cleared too.
        std::array<char, 1460> scratch{};
        static_cast<void>(m_control.receive(std::span(scratch), 1));
    }
    m_replies.discard();
    // The server may have taken a TYPE whose reply got lost: send it again next time.
    m_typeKnown = false;
}

// A receive time-out is passed to the reader as 0 bytes, which it reports as
// ftperr::ServerTimeout. Other socket errors become ftperr::ReceiveFailed, so the failure carries
// an ftperr code and not the socket error.
FtpResult<int> FtpConnection::readReply() {
    const auto reply = m_replies.read([this](std::span<char> buffer) -> Result<std::size_t> {
        const auto received = m_control.receive(buffer, m_receiveTimeout);
        if (received)
            return *received;
        if (received.error() == err::WsaEtimedout)
            return std::size_t{0};
        return Failure{static_cast<ErrorCode>(ftperr::ReceiveFailed)};
    });
    if (!reply) {
        // After a lost reply the server's type is uncertain, so the next setType sends TYPE again.
        m_typeKnown = false;
        return failure(static_cast<int>(reply.error()));
    }
    m_replyCode = reply->code;
    // The raw bytes stay complete for PWD, SYST and PASV parsing, while the shown text is cut to
    // 2047 bytes before decoding.
    m_replyBytes = reply->text;
    m_lastText = text::decode(text::CodePage::Oem, reply->text.substr(0, kMaxLastText));
    m_log.append(reply->text);
    return reply->code;
}

FtpResult<int> FtpConnection::execute(Command command, std::optional<WStringView> argument) {
    ZTRY(send(command, argument));
    return readReply();
}

// Any other reply code, including another success code, becomes a failure with the server's code
// and text.
FtpResult<void> FtpConnection::expect(Command command, std::optional<WStringView> argument,
                                      int code) {
    if (ZTRY(execute(command, argument)) != code)
        return replyFailure();
    return {};
}

FtpResult<net::Socket> FtpConnection::connectControl(const net::Ipv4Endpoint& server) {
    ErrorCode lastFailure = err::WsaEtimedout;
    // Makes m_connectRetries + 1 attempts, so retries 2 means 3 tries. Failing to create a socket
    // ends the loop at once, because retrying would not help.
    for (std::uint32_t attempt = 0; attempt <= m_connectRetries; ++attempt) {
        auto socket = net::Socket::openTcp();
        if (!socket) {
            lastFailure = socket.error();
            break;
        }
        static_cast<void>(socket->setLinger(kLingerSeconds));
        const auto connected = socket->connect(server, m_connectTimeout);
        if (connected) {
            m_log.append(WStringView(u"Подключился, жду ответа"));
            return std::move(*socket);
        }
        lastFailure = connected.error();
        m_log.append(std::string_view("Time out."));
    }
    return socketFailure(lastFailure);
}

// The order is resolve, connect, drop stale reply bytes, log in, then probe the server. A failed
// login closes the control socket but keeps the settings, so reconnect() repeats them.
FtpResult<void> FtpConnection::connect(const ConnectSettings& settings) {
    beginOperation();
    if (m_loggedIn)
        return FtpFailure{};
    m_settings = settings;
    const auto address = net::resolveHost(settings.host);
    if (!address)
        return socketFailure(address.error());
    m_server = {*address, settings.port};
    m_log.clear();
    m_log.append(std::string_view("Connecting..."));
    m_control = ZTRY(connectControl(m_server));
    m_replies.discard();
    if (auto loggedIn = login(settings); !loggedIn) {
        m_control.close();
        return loggedIn;
    }
    m_loggedIn = true;
    // FTP's default type is ASCII, so right after login it counts as confirmed without sending
    // TYPE.
    m_type = TransferType::Ascii;
    m_typeKnown = true;
    m_systemName.clear();
    // From "215 UNIX Type: L8" the name is "UNIX": the text after the code and its separator, up
    // to the first space or line end. Any other reply leaves it empty.
    if (const auto syst = execute(Command::Syst); syst && *syst == 215 && m_replyBytes.size() > 4) {
        std::string_view name = std::string_view(m_replyBytes).substr(4);
        name = name.substr(0, name.find_first_of(" \r\n"));
        m_systemName = name.substr(0, kMaxSystemName);
    }
    readCurrentDirectory();
    // Some servers refuse REST in ASCII mode, and resuming is done in image mode anyway. A
    // server that refuses image mode still logs us in; each transfer asks for its type again.
    static_cast<void>(setType(TransferType::Image));
    // REST 1 checks that restarts are accepted; REST 0 then puts the restart point back, so the
    // next transfer does not begin at byte 1. Both must answer 350.
    const auto restartsAt = [this](std::u16string_view offset) {
        const auto reply = execute(Command::Rest, offset);
        return reply && *reply == 350;
    };
    m_resumeSupported = restartsAt(u"1") && restartsAt(u"0");
    m_log.append(std::string_view("Login completed."));
    return {};
}

FtpResult<void> FtpConnection::login(const ConnectSettings& settings) {
    // The server's greeting must be 220 before USER is sent.
    if (ZTRY(readReply()) != 220)
        return replyFailure();
    const WString user = settings.user.empty() ? WString(u"anonymous") : settings.user;
    int code = ZTRY(execute(Command::User, user));
    // A server may accept USER with 230 directly, in which case no PASS is sent; only 230 counts
    // as a login.
    if (code == 331) {
        const WString password =
            settings.password.empty() ? WString(kAnonymousPassword) : settings.password;
        code = ZTRY(execute(Command::Pass, password));
    }
    if (code != 230)
        return replyFailure();
    return {};
}

FtpResult<void> FtpConnection::reconnect() {
    disconnect();
    return connect(m_settings);
}

void FtpConnection::disconnect() {
    // QUIT is attempted only on a live login; whatever it answers, every socket is closed and the
    // state reset.
    if (m_loggedIn && m_control.isOpen()) {
        if (send(Command::Quit))
            static_cast<void>(readReply());
    }
    m_listener.close();
    m_data.close();
    m_control.close();
    m_loggedIn = false;
    m_replies.discard();
    m_systemName.clear();
}

FtpResult<void> FtpConnection::setType(TransferType type) {
    ZTRY(requireLogin());
    if (m_typeKnown && type == m_type)
        return {};
    // Indexed by the type's value, giving the TYPE argument for ASCII, image and the third type.
    static constexpr std::u16string_view kArguments[] = {u"A", u"I", u"E"};
    const auto set = expect(Command::Type, kArguments[static_cast<int>(type)], 200);
    // Only a confirmed type is remembered: after a refusal the server still has the old one,
    // and a transfer that trusted otherwise would convert (or fail to convert) its bytes.
    m_type = type;
    m_typeKnown = set.ok();
    return set;
}

void FtpConnection::readCurrentDirectory() {
    const auto code = execute(Command::Pwd);
    WString path;
    // `257 "/pub/x/" is current` gives "/pub/x": a leading "/" is added when missing and a
    // trailing one dropped, matching normalizedDirectory.
    if (code && *code == 257) {
        if (const auto quoted = quotedPath(m_replyBytes)) {
            path = text::decode(text::CodePage::Oem, *quoted);
            if (!path.starts_with(u'/'))
                path.insert(0, 1, u'/');
            if (path.size() > 1 && path.back() == u'/')
                path.pop_back();
        }
    } else if (code && *code == 550 && m_systemName == "pSOSytem" && m_replyBytes.size() > 4) {
        std::string_view rest = std::string_view(m_replyBytes).substr(4);
        path = text::decode(text::CodePage::Oem, rest.substr(0, rest.find_first_of("\r\n ")));
    }
    // On any other reply the cache becomes empty, which matches no normalized path, so the next
    // changeDirectory sends CWD.
    m_currentDirectory = path;
}

FtpResult<void> FtpConnection::changeDirectory(WStringView path) {
    beginOperation();
    if (path.empty())
        return failure(ftperr::InvalidArgument);
    ZTRY(requireLogin());
    // CWD is skipped when the normalized path equals the cached folder; after a CWD the cache is
    // read back from PWD, not copied from the argument.
    if (normalizedDirectory(path) == m_currentDirectory)
        return {};
    ZTRY(expect(Command::Cwd, path, 250));
    readCurrentDirectory();
    return {};
}

FtpResult<void> FtpConnection::makeDirectory(std::optional<WStringView> parent, WStringView name) {
    beginOperation();
    ZTRY(requireLogin());
    if (parent)
        ZTRY(changeDirectory(*parent));
    return expect(Command::Mkd, name, 257);
}

FtpResult<void> FtpConnection::removeDirectory(WStringView path) {
    beginOperation();
    if (path.empty())
        return failure(ftperr::InvalidArgument);
    ZTRY(requireLogin());
    // The comparison uses the cached folder, so removing the folder we are in first moves up one
    // level with CDUP.
    if (normalizedDirectory(path) == m_currentDirectory) {
        // Servers refuse to remove the current folder; RMD below reports whether leaving it
        // helped.
        static_cast<void>(execute(Command::Cdup));
        readCurrentDirectory();
    }
    return expect(Command::Rmd, path, 250);
}

FtpResult<void> FtpConnection::deleteFile(WStringView name) {
    beginOperation();
    ZTRY(requireLogin());
    return expect(Command::Dele, name, 250);
}

FtpResult<void> FtpConnection::rename(std::optional<WStringView> folder, WStringView oldName,
                                      WStringView newName) {
    beginOperation();
    if (oldName.empty() || newName.empty())
        return failure(ftperr::InvalidArgument);
    ZTRY(requireLogin());
    if (folder) {
        WString path(*folder);
        // The added "/" is dropped again by normalizedDirectory, so "/pub" and "/pub/" both match
        // a cached "/pub" and send no CWD.
        if (!path.ends_with(u'/'))
            path += u'/';
        ZTRY(changeDirectory(path));
    }
    // RNTO is sent only after RNFR got 350; a refused RNFR returns its own reply.
    ZTRY(expect(Command::Rnfr, oldName, 350));
    return expect(Command::Rnto, newName, 250);
}

void FtpConnection::closeData() {
    m_data.close();
    m_listener.close();
}

// Any earlier data socket or listener is closed first, so each transfer starts with a fresh one.
FtpResult<void> FtpConnection::openDataConnection() {
    closeData();
    if (m_settings.passive) {
        ZTRY(expect(Command::Pasv, std::nullopt, 227));
        const std::size_t open = m_replyBytes.find('(');
        if (open == std::string::npos)
            return failure(ftperr::InvalidReply);
        std::array<unsigned, 6> numbers{};
        const char* cursor = m_replyBytes.data() + open + 1;
        const char* end = m_replyBytes.data() + m_replyBytes.size();
        // "(h1,h2,h3,h4,p1,p2)" must give six numbers, each 0-255, with a comma after each of the
        // first five; text after the sixth is ignored.
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const auto [next, error] = std::from_chars(cursor, end, numbers[i]);
            if (error != std::errc() || numbers[i] > 255 ||
                (i + 1 < numbers.size() && (next == end || *next != ',')))
                return failure(ftperr::InvalidReply);
            cursor = next + 1;
        }
        // Only the port is taken: a server may not aim the client at another machine.
        const net::Ipv4Endpoint endpoint{m_server.address,
                                         static_cast<std::uint16_t>(numbers[4] * 256 + numbers[5])};
        auto socket = net::Socket::openTcp();
        if (!socket)
            return socketFailure(socket.error());
        if (const auto connected = socket->connect(endpoint, m_dataTimeout); !connected)
            return socketFailure(connected.error());
        m_data = std::move(*socket);
        return {};
    }
    auto listener = net::Socket::openTcp();
    if (!listener)
        return socketFailure(listener.error());
    static_cast<void>(listener->setLinger(kLingerSeconds));
    const auto local = m_control.localEndpoint();
    if (!local)
        return socketFailure(local.error());
    // Binding to the control socket's local address with port 0 lets the system pick a free port
    // on the interface the server already reaches.
    if (const auto bound = listener->bind({local->address, 0}); !bound)
        return socketFailure(bound.error());
    if (const auto listening = listener->listen(5); !listening)
        return socketFailure(listening.error());
    const auto announced = listener->localEndpoint();
    if (!announced)
        return socketFailure(announced.error());
    m_listener = std::move(*listener);
    const std::uint32_t a = announced->address;
    const WString argument =
        text::format(u"%u,%u,%u,%u,%u,%u", a >> 24, (a >> 16) & 0xFF, (a >> 8) & 0xFF, a & 0xFF,
                     announced->port >> 8, announced->port & 0xFF);
    auto ported = expect(Command::Port, argument, 200);
    if (!ported)
        closeData();
    return ported;
}

// Reads the preliminary reply to LIST, RETR or STOR. A reply other than 150 or 125 is returned as
// a code rather than a failure, and callers turn it into a reply failure.
FtpResult<int> FtpConnection::awaitDataConnection() {
    const auto reply = readReply();
    if (!reply || (*reply != 150 && *reply != 125)) {
        closeData();
        return reply;
    }
    if (m_settings.passive)
        return reply;
    // In active mode the server connects to us only now; the listener takes just this one
    // connection.
    auto accepted = m_listener.accept(m_dataTimeout);
    m_listener.close();
    if (!accepted) {
        const FtpFailure refused = socketFailure(accepted.error());
        // After a failed accept the server still sends a final reply; reading it briefly keeps it
        // from answering the next command.
        drainReply();
        return refused;
    }
    const auto peer = accepted->peerEndpoint();
    // Only a connection from the server's own address is taken as the data connection.
    if (!peer || peer->address != m_server.address) {
        m_log.append(std::string_view("Data connection from a foreign address refused."));
        accepted->close();
        drainReply();
        return socketFailure(err::WsaEacces);
    }
    m_data = std::move(*accepted);
    return reply;
}

void FtpConnection::abortTransfer() {
    // Closing the data socket first stops the flow, so the server can answer ABOR.
    closeData();
    if (!send(Command::Abor))
        return;
    const auto reply = readReply();
    if (!reply)
        return;
    // An aborted transfer is answered with 426 and then the reply to ABOR. A transfer that
    // ended before ABOR arrived has its own final reply first; the reply to ABOR follows.
    if (*reply == 426 || *reply == 451)
        static_cast<void>(readReply());
    else
        drainReply();
}

void FtpConnection::drainReply() {
    const std::uint32_t receiveTimeout = m_receiveTimeout;
    // Caps the wait for a reply that may never come: a 30000 ms receive time-out becomes 1000 ms,
    // while 500 ms stays 500 ms; the old value is restored afterwards.
    m_receiveTimeout = std::min(receiveTimeout, kLateReplyWaitMs);
    static_cast<void>(readReply());
    m_receiveTimeout = receiveTimeout;
}

// Closing the data socket before the final reply is read matters for STOR, whose file ends when
// the data connection ends. `complete` tells whether every expected byte arrived.
FtpResult<void> FtpConnection::finishTransfer(bool complete) {
    closeData();
    const auto reply = readReply();
    // A cancel wins over whatever the final reply says, even a read failure.
    if (m_cancelled)
        return failure(ftperr::Cancelled);
    const int code = ZTRY(reply);
    // A 426, or a success reply after too few bytes, becomes IncompleteTransfer, with the server's
    // text after our own.
    if (code == 426 || ((code == 226 || code == 250) && !complete))
        return FtpFailure{ftperr::IncompleteTransfer,
                          ftpErrorText(ftperr::IncompleteTransfer) + u"\r\n" + m_lastText};
    if (code != 226 && code != 250)
        return replyFailure();
    return {};
}

FtpResult<FtpEntryList> FtpConnection::list(WStringView path) {
    beginOperation();
    ZTRY(requireLogin());
    ZTRY(setType(TransferType::Ascii));
    WString name(path);
    // "/pub/a.txt" changes to "/pub" and lists "a.txt"; "/x" changes to "/"; "/pub/" changes to
    // "/pub" and sends LIST without argument. A path without "/" is listed in the current folder.
    if (const std::size_t slash = name.rfind(u'/'); slash != WString::npos) {
        const WString folder = slash == 0 ? WString(u"/") : name.substr(0, slash);
        ZTRY(changeDirectory(folder));
        name.erase(0, slash + 1);
    }
    ZTRY(openDataConnection());
    ZTRY(name.empty() ? send(Command::List) : send(Command::List, name));
    const int code = ZTRY(awaitDataConnection());
    // pSOSytem answers 550 for an empty folder, which is read as an empty listing rather than an
    // error.
    if (code == 550 && m_systemName == "pSOSytem")
        return FtpEntryList{};
    if (code != 150 && code != 125)
        return replyFailure();
    ListingParser parser(m_systemName, sys::currentLocalTime());
    std::vector<char> buffer(kDataPiece);
    // The server ends the listing by closing the data connection, seen as a receive of 0 bytes.
    for (;;) {
        const auto received = m_data.receive(std::span(buffer), m_dataTimeout);
        if (!received) {
            closeData();
            discardReplyBytes();
            return socketFailure(received.error());
        }
        if (*received == 0)
            break;
        parser.feed(std::string_view(buffer.data(), *received));
    }
    // Entries are taken before the final reply is read, and are returned only when finishTransfer
    // succeeds.
    FtpEntryList entries = std::move(parser.entries());
    ZTRY(finishTransfer(true));
    return entries;
}

FtpResult<void> FtpConnection::retrieve(fs::File& file, WStringView remotePath, TransferType type,
                                        std::uint64_t offset, std::uint64_t size) {
    beginOperation();
    ZTRY(requireLogin());
    ZTRY(setType(type));
    ZTRY(openDataConnection());
    // REST must come before RETR. The local file is moved to the same offset so the resumed bytes
    // follow the kept ones; the seek's result is not checked.
    if (offset > 0) {
        if (!expect(Command::Rest, text::fromUtf8(std::to_string(offset)), 350)) {
            closeData();
            return failure(ftperr::ResumeRefused);
        }
        static_cast<void>(file.seek(static_cast<std::int64_t>(offset), fs::SeekFrom::Begin));
    }
    ZTRY(send(Command::Retr, remotePath));
    // The bytes already present are reported first, so the progress bar starts where the resume
    // does. A cancel here still waits for the preliminary reply, then aborts.
    if (offset > 0 && progress(ProgressKind::Download, offset)) {
        m_cancelled = true;
    }
    const int code = ZTRY(awaitDataConnection());
    if (code != 150 && code != 125)
        return replyFailure();
    // Line ends change in ASCII, so the listed size says nothing about the bytes to come.
    const bool sizeKnown = type != TransferType::Ascii && size > offset;
    // With size 1000 and offset 400, 600 bytes are expected. Each receive asks for at most what
    // remains, so nothing past the listed size is read.
    const std::uint64_t expected = sizeKnown ? size - offset : 0;
    std::uint64_t received = 0;
    std::vector<std::byte> buffer(kDataPiece);
    while (!m_cancelled && (!sizeKnown || received < expected)) {
        const std::size_t want = sizeKnown ? static_cast<std::size_t>(std::min<std::uint64_t>(
                                                 buffer.size(), expected - received))
                                           : buffer.size();
        const auto piece = m_data.receive(std::span(buffer).first(want), m_dataTimeout);
        if (!piece) {
            closeData();
            discardReplyBytes();
            return socketFailure(piece.error());
        }
        if (*piece == 0)
            break;
        // A local write failure carries the file's error number with module text 27502, and the
        // transfer is aborted on the server.
        if (const auto written = file.write(std::span(buffer).first(*piece)); !written) {
            abortTransfer();
            return FtpFailure{static_cast<int>(written.error()), support::loadText(27502)};
        }
        received += *piece;
        if (progress(ProgressKind::Download, *piece))
            m_cancelled = true;
    }
    if (m_cancelled) {
        abortTransfer();
        return failure(ftperr::Cancelled);
    }
    // A close before the expected count (for example 580 of 600 bytes) reaches finishTransfer as
    // incomplete.
    return finishTransfer(!sizeKnown || received >= expected);
}

FtpResult<void> FtpConnection::store(fs::File& file, WStringView remotePath, TransferType type,
                                     std::uint64_t offset) {
    beginOperation();
    ZTRY(requireLogin());
    ZTRY(setType(type));
    ZTRY(openDataConnection());
    if (offset > 0) {
        if (!expect(Command::Rest, text::fromUtf8(std::to_string(offset)), 350)) {
            closeData();
            return failure(ftperr::ResumeRefused);
        }
    }
    // The seek happens for offset 0 too, so an upload always starts at the file position the
    // restart point names.
    if (!file.seek(static_cast<std::int64_t>(offset), fs::SeekFrom::Begin)) {
        closeData();
        return FtpFailure{static_cast<int>(lastError()), support::loadText(27505)};
    }
    ZTRY(send(Command::Stor, remotePath));
    const int code = ZTRY(awaitDataConnection());
    if (code != 150 && code != 125)
        return replyFailure();
    std::vector<std::byte> buffer(kDataPiece);
    std::vector<std::byte> converted;
    // Kept across pieces, so a CR at the end of one piece and the LF at the start of the next are
    // not given a second CR.
    bool lastWasCr = false;
    for (;;) {
        const auto read = file.read(std::span(buffer));
        if (!read) {
            abortTransfer();
            return FtpFailure{static_cast<int>(read.error()), support::loadText(27505)};
        }
        if (*read == 0)
            break;
        std::span<const std::byte> piece = std::span(buffer).first(*read);
        if (type == TransferType::Ascii) {
            // NVT-ASCII ends lines with CR LF (RFC 959, 3.1.1.1); bare LFs get their CR.
            converted.clear();
            // "a\nb\r\nc" is sent as "a\r\nb\r\nc"; an existing CR LF is left alone.
            for (const std::byte b : piece) {
                if (b == std::byte{'\n'} && !lastWasCr)
                    converted.push_back(std::byte{'\r'});
                converted.push_back(b);
                lastWasCr = b == std::byte{'\r'};
            }
            piece = converted;
        }
        if (const auto sent = m_data.sendAll(piece, m_dataTimeout); !sent) {
            closeData();
            discardReplyBytes();
            return socketFailure(sent.error());
        }
        // Progress counts the bytes read from the file, not the converted bytes sent, so ASCII
        // uploads match the local size.
        if (progress(ProgressKind::Upload, *read)) {
            m_cancelled = true;
            abortTransfer();
            return failure(ftperr::Cancelled);
        }
    }
    // Shutting down the sending side tells the server the file is complete before its final reply
    // is read.
    static_cast<void>(m_data.shutdownSend());
    return finishTransfer(true);
}

}  // namespace zavro::ftp
