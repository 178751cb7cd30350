#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ftp/FtpEntry.h"
#include "ftp/FtpError.h"
#include "ftp/ProtocolLog.h"
#include "ftp/ReplyReader.h"
#include "platform/base/WString.h"
#include "platform/fs/File.h"
#include "platform/net/Socket.h"

// The client side of FTP (RFC 959) over one control connection and its data connections.
// Every operation runs on the caller's thread; a failure carries the server's reply code or an
// ftperr code, and the text to show.
namespace zavro::ftp {

// Representation types, as TYPE names them: A, I, E.
enum class TransferType { Ascii = 0, Image = 1, Ebcdic = 2 };

enum class TimeoutKind { Connect, ConnectRetries, Send, Receive, Data };

// The commands the client knows, numbered as the command table has them.
enum class Command {
    Cwd = 1,
    Mkd,
    Rmd,
    Xmkd,
    Xrwd,
    Xcwd,
    Pass,
    Port,
    Retr,
    Type,
    User,
    Mode,
    Dele,
    Stor,
    Rnfr,
    Rnto,
    Appe,
    Nlst,
    Rest,
    Abor,
    List,
    Pwd,
    Xpwd,
    Pasv,
    Quit,
    Help,
    Syst,
    Stou,
    Noop,
    Cdup
};
[[nodiscard]] std::string_view commandName(Command command) noexcept;

// What a transfer reports as progress.
enum class ProgressKind { SetRange = 0, Download = 1, Upload = 2, Listing = 3 };

// Where and how to log in; kept so that a broken transfer can reconnect.
struct ConnectSettings {
    std::string host;
    std::uint16_t port = 21;
    bool passive = true;
    WString user;      // empty: "anonymous"
    WString password;  // empty: the anonymous address
};

// The password sent for anonymous logins.
inline constexpr std::u16string_view kAnonymousPassword = u"explorer@zavro.invalid";

class FtpConnection {
public:
    static constexpr std::uint32_t kDefaultTimeoutMs = 15000;
    static constexpr std::uint32_t kDefaultConnectRetries = 10;

    FtpConnection();
    virtual ~FtpConnection();
    FtpConnection(const FtpConnection&) = delete;
    FtpConnection& operator=(const FtpConnection&) = delete;

    void setTimeout(TimeoutKind which, std::uint32_t value) noexcept;

    // Resolves, connects (retries + 1 attempts) and logs in; then reads the system name, the
    // current folder and whether the server resumes. Fails at once when logged in already.
    [[nodiscard]] FtpResult<void> connect(const ConnectSettings& settings);
    // Connects again with the settings of the last connect.
    [[nodiscard]] FtpResult<void> reconnect();
    // Sends QUIT when logged in and closes every socket. Always succeeds.
    void disconnect();

    [[nodiscard]] FtpResult<void> setType(TransferType type);
    [[nodiscard]] FtpResult<void> changeDirectory(WStringView path);
    // With a parent, changes to it first.
    [[nodiscard]] FtpResult<void> makeDirectory(std::optional<WStringView> parent,
                                                WStringView name);
    [[nodiscard]] FtpResult<void> removeDirectory(WStringView path);
    [[nodiscard]] FtpResult<void> deleteFile(WStringView name);
    [[nodiscard]] FtpResult<void> rename(std::optional<WStringView> folder, WStringView oldName,
                                         WStringView newName);

    // Lists a folder (or the current one when the path is empty).
    [[nodiscard]] FtpResult<FtpEntryList> list(WStringView path);
    // Downloads into the file from its current position. With an offset the server is asked to
    // start there (REST). A known size (> 0) ends a binary transfer when it has arrived; fewer
    // bytes, or a 426, fail with ftperr::IncompleteTransfer.
    [[nodiscard]] FtpResult<void> retrieve(fs::File& file, WStringView remotePath,
                                           TransferType type, std::uint64_t offset,
                                           std::uint64_t size);
    // Uploads the file from the offset (REST when > 0) to its end.
    [[nodiscard]] FtpResult<void> store(fs::File& file, WStringView remotePath, TransferType type,
                                        std::uint64_t offset);

    [[nodiscard]] bool isLoggedIn() const noexcept { return m_loggedIn; }
    [[nodiscard]] const std::string& systemName() const noexcept { return m_systemName; }
    [[nodiscard]] bool resumeSupported() const noexcept { return m_resumeSupported; }
    [[nodiscard]] const WString& currentDirectory() const noexcept { return m_currentDirectory; }
    [[nodiscard]] TransferType currentType() const noexcept { return m_type; }
    // Whether the user cancelled during the last operation.
    [[nodiscard]] bool cancelled() const noexcept { return m_cancelled; }
    [[nodiscard]] ProtocolLog& log() noexcept { return m_log; }

protected:
    // Progress hooks for the transfer layer; the plain connection shows nothing.
    virtual void fileStarted(WStringView name, std::uint64_t size);
    // Returns true when the user cancelled.
    virtual bool progress(ProgressKind kind, std::uint64_t count);

private:
    void beginOperation();
    // The failure with one of the client's own codes and its text.
    [[nodiscard]] static FtpFailure failure(int code);
    [[nodiscard]] static FtpFailure socketFailure(ErrorCode error);
    // The last reply, when it was not the one the operation needed.
    [[nodiscard]] FtpFailure replyFailure() const;
    [[nodiscard]] FtpResult<void> requireLogin() const;

    // Sends "COMMAND argument" (or the command alone); an empty argument for a command that
    // needs one sends nothing and fails.
    [[nodiscard]] FtpResult<void> send(Command command,
                                       std::optional<WStringView> argument = std::nullopt);
    // Reads one reply; its code.
    [[nodiscard]] FtpResult<int> readReply();
    // Sends and reads the reply; its code.
    [[nodiscard]] FtpResult<int> execute(Command command,
                                         std::optional<WStringView> argument = std::nullopt);
    // Sends and fails with the server's reply unless it carries the expected code.
    [[nodiscard]] FtpResult<void> expect(Command command, std::optional<WStringView> argument,
                                         int code);
    void discardReplyBytes();
    // Asks PWD where we are; a server that does not say leaves the current folder empty.
    void readCurrentDirectory();
    [[nodiscard]] FtpResult<net::Socket> connectControl(const net::Ipv4Endpoint& server);
    // The greeting, USER and PASS.
    [[nodiscard]] FtpResult<void> login(const ConnectSettings& settings);

    [[nodiscard]] FtpResult<void> openDataConnection();
    // After the transfer command: the preliminary reply, then the data connection in active
    // mode. Returns the preliminary reply's code.
    [[nodiscard]] FtpResult<int> awaitDataConnection();
    void closeData();
    // Closes the data connection and sends ABOR, reading the replies it brings.
    void abortTransfer();
    // Reads a reply that may come late or not at all.
    void drainReply();
    // The final reply after the data connection closed; 226 or 250 succeed.
    [[nodiscard]] FtpResult<void> finishTransfer(bool complete);

    ConnectSettings m_settings;
    net::Socket m_control;
    net::Socket m_listener;
    net::Socket m_data;
    net::Ipv4Endpoint m_server;
    ReplyReader m_replies;
    ProtocolLog m_log;

    bool m_loggedIn = false;
    TransferType m_type = TransferType::Ascii;
    bool m_typeKnown = false;
    std::string m_systemName;
    bool m_resumeSupported = false;
    WString m_currentDirectory;
    // The last reply: its code, its text as shown and as received.
    int m_replyCode = 0;
    WString m_lastText;
    std::string m_replyBytes;
    bool m_cancelled = false;

    std::uint32_t m_connectTimeout = kDefaultTimeoutMs;
    std::uint32_t m_connectRetries = kDefaultConnectRetries;
    std::uint32_t m_sendTimeout = kDefaultTimeoutMs;
    std::uint32_t m_receiveTimeout = kDefaultTimeoutMs;
    std::uint32_t m_dataTimeout = kDefaultTimeoutMs;
};

}  // namespace zavro::ftp
