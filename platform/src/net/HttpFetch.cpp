/*
 * Downloads an http or https address into memory or a file through libcurl. perform runs one
 * transfer; a Transfer carries two caller hooks, start told the length once and sink given each
 * block, and records why a hook stopped it. The answer must be status 200 with a Content-Length,
 * checked on the first body block or, for an empty body, after the transfer. fetchToMemory fills a
 * string bounded by a limit; fetchToFile writes a file, reports progress and removes the file on
 * any failure.
 */
#include "platform/net/HttpFetch.h"

#include <cctype>
#include <curl/curl.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <utility>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/ErrorCodes.h"

namespace zavro::net {

namespace {

constexpr long kStatusOk = 200;
constexpr long kMaxRedirects = 5;
// Large blocks keep a loopback or LAN download from being bound by calls per byte.
constexpr long kReceiveBufferSize = 512 * 1024;

struct EasyDeleter {
    void operator()(CURL* easy) const noexcept { curl_easy_cleanup(easy); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;

// The download's file descriptor; closing it is checked by the caller through close().
class OutputFile {
public:
    explicit OutputFile(int fd) noexcept : m_fd(fd) {}
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() { close(); }

    [[nodiscard]] int fd() const noexcept { return m_fd; }
    // Whether the data reached the file system: close reports late write errors.
    bool close() noexcept {
        // The exchange makes a second close, such as the destructor's after an explicit one, do
        // nothing and return true.
        const int fd = std::exchange(m_fd, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Every code without a case of its own becomes InternetInternalError.
ErrorCode errorFromCurl(CURLcode code) {
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return err::InternetUnrecognizedScheme;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return err::InternetNameNotResolved;
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
        return err::InternetCannotConnect;
    case CURLE_OPERATION_TIMEDOUT:
        return err::InternetTimeout;
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
        return err::InternetConnectionAborted;
    case CURLE_SEND_ERROR:
        return err::InternetConnectionReset;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_TOO_MANY_REDIRECTS:
        return err::HttpInvalidServerResponse;
    default:
        return err::InternetInternalError;
    }
}

// What the body callback needs: the handle to ask for status and length, where the bytes go,
// and why it stopped the transfer, when it did.
struct Transfer {
    CURL* easy = nullptr;
    std::function<ErrorCode(const char*, std::size_t)> sink;
    std::function<ErrorCode(std::uint64_t)> start;  // told the length once, before the body
    bool started = false;
    std::uint64_t length = 0;
    ErrorCode stopped = err::Success;
};

// Status 200 with a Content-Length; anything else stops the transfer.
ErrorCode checkAnswer(Transfer& transfer) {
    long status = 0;
    curl_off_t length = -1;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // An answer without a length leaves it at -1, so a body of unknown length is refused like a
    // non-200 status.
    if (status != kStatusOk || length < 0)
        return err::HttpInvalidServerResponse;
    transfer.length = static_cast<std::uint64_t>(length);
    transfer.started = true;
    return transfer.start ? transfer.start(transfer.length) : err::Success;
}

std::size_t receiveBody(char* data, std::size_t size, std::size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    const std::size_t bytes = size * count;
    // The first block triggers checkAnswer, so status and length are known, and start has run,
    // before any byte reaches sink.
    if (!transfer.started) {
        transfer.stopped = checkAnswer(transfer);
        if (transfer.stopped != err::Success)
            return CURL_WRITEFUNC_ERROR;
    }
    transfer.stopped = transfer.sink(data, bytes);
    return transfer.stopped == err::Success ? bytes : CURL_WRITEFUNC_ERROR;
}

void initialiseOnce() {
    static std::once_flag once;
    // call_once runs the global initialisation once across threads, before the first handle is
    // made.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

Result<void> perform(std::string_view url, const FetchOptions& options, Transfer& transfer) {
    // Addresses name their scheme; the library would guess one for a bare host.
    if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://"))
        return Failure{err::InternetUnrecognizedScheme};
    initialiseOnce();
    const Easy easy(curl_easy_init());
    if (!easy)
        return Failure{err::InternetInternalError};
    transfer.easy = easy.get();
    const std::string address(url);
    CURL* const e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, address.c_str());
    // Both the first address and any redirect are limited to http and https.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(e, CURLOPT_USERAGENT, options.agent.c_str());
    // NOSIGNAL keeps libcurl from using signals for its time-outs.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeoutMs));
    // No byte for the idle time-out's length ends the transfer.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // The time is in whole seconds: 2500 ms gives 2 s, and anything under 1000 ms gives 1 s rather
    // than 0.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME,
                     std::max(1L, static_cast<long>(options.idleTimeoutMs / 1000)));
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, kReceiveBufferSize);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, receiveBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);

    const CURLcode code = curl_easy_perform(e);
    // A hook's own error is checked first, because aborting from the callback also makes
    // curl_easy_perform fail with a write error that would hide it.
    if (transfer.stopped != err::Success)
        return Failure{transfer.stopped};
    if (code != CURLE_OK)
        return Failure{errorFromCurl(code)};
    // An empty body calls no body callback: the answer is checked here.
    if (!transfer.started) {
        if (const ErrorCode answer = checkAnswer(transfer); answer != err::Success)
            return Failure{answer};
    }
    return {};
}

}  // namespace

Result<std::string> fetchToMemory(std::string_view url, std::size_t limit,
                                  const FetchOptions& options) {
    std::string body;
    Transfer transfer;
    transfer.start = [&](std::uint64_t length) {
        // A length equal to or above the limit is refused before any byte is stored: with limit
        // 1024, a 1024-byte body fails with InsufficientBuffer.
        if (length >= limit)
            return err::InsufficientBuffer;
        body.reserve(length);
        return err::Success;
    };
    transfer.sink = [&](const char* data, std::size_t size) {
        body.append(data, size);
        return err::Success;
    };
    ZTRY(perform(url, options, transfer));
    return body;
}

Result<std::uint64_t> fetchToFile(std::string_view url, const std::filesystem::path& file,
                                  const FetchOptions& options, const FetchProgress& progress) {
    // A read-only file left by an earlier download must not block the new one.
    struct stat status {};
    // Adds the owner's write bit to the existing mode; the open below then truncates the file.
    if (::stat(file.c_str(), &status) == 0 && (status.st_mode & S_IWUSR) == 0)
        ::chmod(file.c_str(), status.st_mode | S_IWUSR);
    OutputFile output(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (output.fd() < 0)
        return Failure{errorFromErrno(errno)};

    std::uint64_t received = 0;
    Transfer transfer;
    transfer.start = [&](std::uint64_t length) {
        // Progress first sees (0, length); a false answer cancels before anything is written.
        if (progress && !progress(0, length))
            return err::Cancelled;
        return err::Success;
    };
    transfer.sink = [&](const char* data, std::size_t size) {
        // Short writes are continued and interrupted ones retried, so each block is written whole
        // or fails.
        for (std::size_t written = 0; written < size;) {
            const ssize_t done = ::write(output.fd(), data + written, size - written);
            if (done < 0) {
                if (errno == EINTR)
                    continue;
                return errorFromErrno(errno);
            }
            written += static_cast<std::size_t>(done);
        }
        received += size;
        if (progress && !progress(received, transfer.length))
            return err::Cancelled;
        return err::Success;
    };
    Result<void> result = perform(url, options, transfer);
    // A close error only replaces a success, so an earlier failure keeps its own code; errno is
    // read right after the failed close.
    if (!output.close() && result)
        result = Failure{errorFromErrno(errno)};
    if (!result) {
        ::unlink(file.c_str());
        return result.failure();
    }
    return received;
}

}  // namespace zavro::net
