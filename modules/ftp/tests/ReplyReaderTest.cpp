/*
 * Drives ReplyReader::read with a Transcript that hands out scripted packets through the Receive
 * callback. The tests check how a reply split across packets is joined, where a multi-line reply
 * ends, and what each failure returns. buffered() reports the bytes the reader still holds past
 * the reply it returned. After a failure, the tests expect it to be zero.
 */
#include <deque>

#include <gtest/gtest.h>

#include "ftp/FtpError.h"
#include "ftp/ReplyReader.h"

namespace zavro::ftp {
namespace {

// Hands out the packets of a transcript one receive at a time; then the server closes, or the
// receive fails with a socket error.
class Transcript {
public:
    explicit Transcript(std::deque<std::string> packets, bool failAtEnd = false)
        : m_packets(std::move(packets)), m_failAtEnd(failAtEnd) {}

    // The callback captures this, so the Transcript must outlive every read that uses it. A packet
    // larger than the buffer is handed out over several receives, and the unsent rest stays at the
    // front of the queue.
    ReplyReader::Receive receive() {
        return [this](std::span<char> buffer) -> Result<std::size_t> {
            ++m_receives;
            if (m_packets.empty()) {
                // Once the packets are used up, each call returns 0, which stands for the server
                // closing. With failAtEnd set, it returns ReceiveFailed.
                if (m_failAtEnd)
                    return Failure{static_cast<ErrorCode>(ftperr::ReceiveFailed)};
                return std::size_t{0};
            }
            std::string& packet = m_packets.front();
            const std::size_t count = std::min(buffer.size(), packet.size());
            std::copy_n(packet.begin(), count, buffer.begin());
            packet.erase(0, count);
            if (packet.empty())
                m_packets.pop_front();
            return count;
        };
    }
    [[nodiscard]] int receives() const { return m_receives; }

private:
    std::deque<std::string> m_packets;
    bool m_failAtEnd;
    // Counts every call, including those that return 0 or fail, so a test can show that a read
    // needed no receive.
    int m_receives = 0;
};

TEST(ReplyReaderTest, JoinsAReplySplitAcrossPacketsAndKeepsTheNextOne) {
    // The second "220" is cut after its first digit, so a code can arrive in two receives. The
    // next reply arrives in the same packet as the end of the first one.
    Transcript transcript({"220-Welcome\r\n2", "20-to the\r\n", "220 server\r\n331 Password\r\n"});
    ReplyReader reader;
    const auto greeting = reader.read(transcript.receive());
    ASSERT_TRUE(greeting.ok());
    EXPECT_EQ(greeting->code, 220);
    EXPECT_EQ(greeting->text, "220-Welcome\r\n220-to the\r\n220 server\r\n");
    // The leftover is "331 Password\r\n": 12 characters plus CRLF makes 14 bytes.
    EXPECT_EQ(reader.buffered(), 14u);

    const int receivesBefore = transcript.receives();
    const auto next = reader.read(transcript.receive());
    ASSERT_TRUE(next.ok());
    EXPECT_EQ(next->code, 331);
    EXPECT_EQ(transcript.receives(), receivesBefore) << "the buffered reply needs no receive";
}

TEST(ReplyReaderTest, ReadsMultiLineRepliesUpToTheirLastLine) {
    // A reply ends only at a line that starts with its own code followed by a space, or at a line
    // holding just that code. Lines that start with a space or with another code belong to the
    // text.
    struct Case {
        const char* name;
        std::deque<std::string> packets;
        int code;
        std::string text;
    } cases[] = {
        {"lines inside that do not start with the code",
         {"211-Features:\r\n MDTM\r\n 211 not the end\r\n211 End\r\n"},
         211,
         "211-Features:\r\n MDTM\r\n 211 not the end\r\n211 End\r\n"},
        {"another code with a space inside the reply",
         {"250-first\r\n200 inner\r\n250 last\r\n"},
         250,
         "250-first\r\n200 inner\r\n250 last\r\n"},
        {"the last line arriving without its line end at first",
         {"200 ok", "\r\n"},
         200,
         "200 ok\r\n"},
        {"a bare code as the last line", {"226\r\n"}, 226, "226\r\n"},
        {"line ends of a single LF", {"230-a\n230 b\n"}, 230, "230-a\n230 b\n"},
    };
    for (auto& c : cases) {
        Transcript transcript(c.packets);
        ReplyReader reader;
        const auto reply = reader.read(transcript.receive());
        ASSERT_TRUE(reply.ok()) << c.name;
        EXPECT_EQ(reply->code, c.code) << c.name;
        EXPECT_EQ(reply->text, c.text) << c.name;
        EXPECT_EQ(reader.buffered(), 0u) << c.name;
    }
}

TEST(ReplyReaderTest, FailsOnBadCodesClosesAndSocketErrorsAndDropsTheBuffer) {
    struct Case {
        const char* name;
        std::deque<std::string> packets;
        bool failAtEnd;
        int error;
    } cases[] = {
        {"a letter in the code", {"2A0 hello\r\n"}, false, ftperr::InvalidReply},
        {"a code below 100", {"099 hello\r\n"}, false, ftperr::InvalidReply},
        {"a code above 599", {"600 hello\r\n"}, false, ftperr::InvalidReply},
        {"the server closed before a reply", {}, false, ftperr::ServerTimeout},
        {"the server closed inside a reply", {"220-one\r\n"}, false, ftperr::ServerTimeout},
        {"a socket error", {"22"}, true, ftperr::ReceiveFailed},
    };
    for (auto& c : cases) {
        Transcript transcript(c.packets, c.failAtEnd);
        ReplyReader reader;
        const auto reply = reader.read(transcript.receive());
        ASSERT_FALSE(reply.ok()) << c.name;
        EXPECT_EQ(static_cast<int>(reply.error()), c.error) << c.name;
        EXPECT_EQ(reader.buffered(), 0u) << c.name;
    }
}

TEST(ReplyReaderTest, GivesUpOnAReplyThatNeverEnds) {
    std::deque<std::string> packets;
    packets.push_back("220-start\r\n");
    // A line that never ends and runs past kMaxReplySize must give InvalidReply.
    const std::string endless(ReplyReader::kMaxReplySize + 10, 'x');
    packets.push_back(endless);
    Transcript transcript(packets);
    ReplyReader reader;
    EXPECT_EQ(static_cast<int>(reader.read(transcript.receive()).error()), ftperr::InvalidReply);
}

}  // namespace
}  // namespace zavro::ftp
