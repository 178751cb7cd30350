/*
 * Reads one complete FTP reply at a time from a byte stream. read pulls data through the caller's
 * Receive function via receiveMore, checks the three-digit code, then gathers lines until one
 * starts with that code and ends the reply. It returns those lines and keeps any later bytes in
 * m_buffer for the next call. Every failure clears the buffer.
 */
#include "ftp/ReplyReader.h"

#include "ftp/FtpError.h"

namespace zavro::ftp {

namespace {

constexpr std::size_t kReceiveSize = 1460;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether the line starting at `start` is the last line of a reply with this code: the code
// and a space, or the code alone (some servers end a reply so).
bool endsReply(std::string_view line, std::string_view code) {
    if (line.size() < 3 || line.substr(0, 3) != code)
        return false;
    return line.size() == 3 || line[3] == ' ' || line[3] == '\r';
}

}  // namespace

Result<void> ReplyReader::receiveMore(const Receive& receive) {
    const std::size_t used = m_buffer.size();
    m_buffer.resize(used + kReceiveSize);
    const auto received = receive(std::span(m_buffer).subspan(used));
    // A zero-byte receive is reported as ServerTimeout; a failed one keeps its own error.
    if (!received || *received == 0) {
        m_buffer.clear();
        return Failure{received ? static_cast<ErrorCode>(ftperr::ServerTimeout) : received.error()};
    }
    m_buffer.resize(used + *received);
    return {};
}

Result<Reply> ReplyReader::read(const Receive& receive) {
    // At least four bytes are needed before the code is read.
    while (m_buffer.size() < 4)
        ZTRY(receiveMore(receive));
    const std::string_view code(m_buffer.data(), 3);
    if (!isDigit(code[0]) || !isDigit(code[1]) || !isDigit(code[2])) {
        m_buffer.clear();
        return Failure{ftperr::InvalidReply};
    }
    const int value = (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
    if (value < 100 || value > 599) {
        m_buffer.clear();
        return Failure{ftperr::InvalidReply};
    }
    const std::string codeText(code);
    std::size_t lineStart = 0;
    // lineStart persists across receives, so each search resumes after the last complete line;
    // e.g. "220-Hi\r\n220 Ok\r\n" ends at the second line, and the reply holds both lines.
    for (;;) {
        const std::size_t lineEnd = m_buffer.find('\n', lineStart);
        if (lineEnd == std::string::npos) {
            if (m_buffer.size() > kMaxReplySize) {
                m_buffer.clear();
                return Failure{ftperr::InvalidReply};
            }
            ZTRY(receiveMore(receive));
            continue;
        }
        const std::string_view line(m_buffer.data() + lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        if (endsReply(line, codeText)) {
            Reply reply{value, m_buffer.substr(0, lineStart)};
            m_buffer.erase(0, lineStart);
            return reply;
        }
    }
}

}  // namespace zavro::ftp
