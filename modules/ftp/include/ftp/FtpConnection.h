#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ftp/FtpEntry.h"
#include "ftp/ProtocolLog.h"
#include "ftp/ReplyReader.h"
#include "platform/base/WString.h"
#include "platform/fs/File.h"
#include "platform/net/Socket.h"

// The client side of FTP (RFC 959) over one control connection and its data connections.
// Every operation runs on the caller's thread and returns whether it succeeded; after a failure
// replyCode() holds the server's reply code or an ftperr code, and lastText() the message.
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
    bool connect(const ConnectSettings& settings);
    // Connects again with the settings of the last connect.
    bool reconnect();
    // Sends QUIT when logged in and closes every socket. Always succeeds.
    void disconnect();

    bool setType(TransferType type);
    bool printWorkingDirectory(WString& path);
    bool changeDirectory(WStringView path);
    // With a parent, changes to it first.
    bool makeDirectory(std::optional<WStringView> parent, WStringView name);
    bool removeDirectory(WStringView path);
    bool deleteFile(WStringView name);
    bool rename(std::optional<WStringView> folder, WStringView oldName, WStringView newName);
    bool abort();

    // Lists a folder (or the current one when the path is empty) into `entries`.
    bool list(WStringView path, FtpEntryList& entries);
    // Downloads into the file from its current position. With an offset the server is asked to
    // start there (REST). A known size (> 0) ends a binary transfer when it has arrived; fewer
    // bytes, or a 426, fail with ftperr::IncompleteTransfer.
    bool retrieve(fs::File& file, WStringView remotePath, TransferType type, std::uint64_t offset,
                  std::uint64_t size);
    // Uploads the file from the offset (REST when > 0) to its end.
    bool store(fs::File& file, WStringView remotePath, TransferType type, std::uint64_t offset);

    [[nodiscard]] int replyCode() const noexcept { return m_replyCode; }
    [[nodiscard]] const WString& lastText() const noexcept { return m_lastText; }
    [[nodiscard]] bool isLoggedIn() const noexcept { return m_loggedIn; }
    [[nodiscard]] bool isPassive() const noexcept { return m_settings.passive; }
    [[nodiscard]] const std::string& systemName() const noexcept { return m_systemName; }
    [[nodiscard]] bool resumeSupported() const noexcept { return m_resumeSupported; }
    [[nodiscard]] const WString& currentDirectory() const noexcept { return m_currentDirectory; }
    [[nodiscard]] TransferType currentType() const noexcept { return m_type; }
    [[nodiscard]] bool cancelled() const noexcept { return m_cancelled; }
    [[nodiscard]] ProtocolLog& log() noexcept { return m_log; }
    [[nodiscard]] const ConnectSettings& settings() const noexcept { return m_settings; }

protected:
    // Progress hooks for the transfer layer; the plain connection shows nothing.
    virtual void fileStarted(WStringView name, std::uint64_t size);
    // Returns true when the user cancelled.
    virtual bool progress(ProgressKind kind, std::uint64_t count);

private:
    void beginOperation();
    bool fail(int code);
    bool failWithText(int code, WString text);
    bool failSocket(ErrorCode error);
    bool requireLogin();

    // Sends "COMMAND argument" (or the command alone); an empty argument for a command that
    // needs one sends nothing and fails.
    bool send(Command command, std::optional<WStringView> argument = std::nullopt);
    // Reads one reply; its code, or -1 after a failure (recorded).
    int readReply();
    // Sends and reads the reply; the reply code or -1.
    int execute(Command command, std::optional<WStringView> argument = std::nullopt);
    void discardReplyBytes();
    bool readCurrentDirectory();
    std::optional<net::Socket> connectControl(const net::Ipv4Endpoint& server);
    bool login(const ConnectSettings& settings);

    bool openDataConnection();
    // After the transfer command: the preliminary reply, then the data connection in active
    // mode. Returns the preliminary reply code or -1.
    int awaitDataConnection();
    void closeData();
    // Closes the data connection and sends ABOR, reading the replies it brings.
    void abortTransfer();
    // Reads a reply that may come late or not at all, keeping the recorded failure.
    void drainReply();
    // The final reply after the data connection closed; 226 or 250 succeed.
    bool finishTransfer(bool complete);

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
    int m_replyCode = 0;
    WString m_lastText;
    std::string m_replyBytes;  // the last reply as received
    bool m_cancelled = false;

    std::uint32_t m_connectTimeout = kDefaultTimeoutMs;
    std::uint32_t m_connectRetries = kDefaultConnectRetries;
    std::uint32_t m_sendTimeout = kDefaultTimeoutMs;
    std::uint32_t m_receiveTimeout = kDefaultTimeoutMs;
    std::uint32_t m_dataTimeout = kDefaultTimeoutMs;
};

}  // namespace zavro::ftp
