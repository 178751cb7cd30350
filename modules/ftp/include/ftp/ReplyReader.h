#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>

#include "platform/base/Result.h"

// Reads the replies of an FTP server (RFC 959, 4.2): one code, one line or several lines
// ending with the line "ddd text". Replies may arrive in any pieces; bytes after a reply stay
// for the next one.
namespace zavro::ftp {

struct Reply {
    int code = 0;
    std::string text;  // every line of the reply with its line ends, as the server sent it
};

class ReplyReader {
public:
    // Receives what has arrived into the buffer: the byte count, 0 when the server closed or
    // did not answer in time (ftperr::ServerTimeout), or a failure (ftperr::ReceiveFailed).
    using Receive = std::function<Result<std::size_t>(std::span<char>)>;

    // Failures carry ftperr::ReceiveFailed, ftperr::ServerTimeout or ftperr::InvalidReply as
    // their code; each of them discards the buffered bytes.
    [[nodiscard]] Result<Reply> read(const Receive& receive);

    // Drops every buffered byte.
    void discard() noexcept { m_buffer.clear(); }
    [[nodiscard]] std::size_t buffered() const noexcept { return m_buffer.size(); }

    // A reply larger than this is not a reply but a server gone wrong.
    static constexpr std::size_t kMaxReplySize = 1 << 20;

private:
    // Receives more bytes; fails as read() does.
    Result<void> receiveMore(const Receive& receive);

    std::string m_buffer;
};

}  // namespace zavro::ftp
