// Downloads from a real HTTP server on a loopback port.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "platform/net/HttpFetch.h"
#include "testing/HttpTestServer.h"
#include "testing/TempDir.h"

namespace zavro::net {
namespace {

namespace fsys = std::filesystem;

// Builds the body the download tests compare against: byte i is (i mod 2^20) mod 251, so byte 251
// is 0 again and the pattern restarts at byte 1048576.
std::string pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i % (1 << 20) % 251);
    return bytes;
}

// Reads the whole file in binary mode, so no line-ending conversion changes the comparison.
std::string contents(const fsys::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class HttpFetchTest : public ::testing::Test {
protected:
    // A server that did not start stops the test here, before any fetch is tried.
    void SetUp() override { ASSERT_TRUE(m_server.running()); }

    FetchOptions m_options{.agent = "WebInstaller", .idleTimeoutMs = 5000, .connectTimeoutMs = 5000};
    zavro::testing::HttpTestServer m_server;
    zavro::testing::TempDir m_dir;
};

TEST_F(HttpFetchTest, MemoryFetchTakesCompleteAnswersBelowTheLimit) {
    struct Case {
        const char* path;
        std::size_t limit;
        ErrorCode error;
        std::size_t size;
    };
    // Each case is copied out of the initializer list; Case holds only a pointer and numbers, so
    // the copy costs nothing.
    for (const Case c : {
             Case{"/bytes/0", 65536, err::Success, 0},
             Case{"/bytes/65535", 65536, err::Success, 65535},
             // The buffer needs room for a terminator after the answer.
             Case{"/bytes/65536", 65536, err::InsufficientBuffer, 0},
             Case{"/bytes/70000", 65536, err::InsufficientBuffer, 0},
             Case{"/redirect/300", 65536, err::Success, 300},
             Case{"/nolength/300", 65536, err::HttpInvalidServerResponse, 0},
             Case{"/short/1000", 65536, err::InternetConnectionAborted, 0},
             Case{"/status/404", 65536, err::HttpInvalidServerResponse, 0},
             Case{"/status/500", 65536, err::HttpInvalidServerResponse, 0},
         }) {
        SCOPED_TRACE(c.path);
        const auto answer = fetchToMemory(m_server.url(c.path), c.limit, m_options);
        // The error is compared even for successful fetches, where it must read err::Success.
        ASSERT_EQ(answer.error(), c.error);
        if (answer) {
            EXPECT_EQ(*answer, pattern(c.size));
        }
    }
}

TEST_F(HttpFetchTest, SendsTheAgentAndRefusesOtherSchemes) {
    const auto agent = fetchToMemory(m_server.url("/agent"), 65536, m_options);
    ASSERT_TRUE(agent.ok());
    EXPECT_EQ(*agent, "WebInstaller");

    // A URL without any scheme is refused the same way as ftp and file.
    for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "127.0.0.1/x"})
        EXPECT_EQ(fetchToMemory(url, 65536, m_options).error(), err::InternetUnrecognizedScheme)
            << url;
    // Nothing listens on port 1 of loopback.
    EXPECT_EQ(fetchToMemory("http://127.0.0.1:1/x", 65536, m_options).error(),
              err::InternetCannotConnect);
}

TEST_F(HttpFetchTest, FileFetchWritesTheWholeAnswerAndReportsProgress) {
    const fsys::path file = m_dir / "package.cab";
    std::ofstream(file) << "an older download";
    ::chmod(file.c_str(), 0444);

    std::uint64_t last = 0;
    std::uint64_t total = 0;
    int reports = 0;
    const auto written = fetchToFile(m_server.url("/bytes/3000000"), file, m_options,
                                     [&](std::uint64_t received, std::uint64_t length) {
                                         // Received counts never fall; returning true lets the
                                         // download go on.
                                         EXPECT_GE(received, last);
                                         last = received;
                                         total = length;
                                         ++reports;
                                         return true;
                                     });
    ASSERT_TRUE(written.ok()) << written.error();
    EXPECT_EQ(*written, 3000000u);
    EXPECT_EQ(total, 3000000u);
    EXPECT_EQ(last, 3000000u);
    // At least two reports show progress arrives during the transfer, not only at its end.
    EXPECT_GE(reports, 2);
    EXPECT_EQ(contents(file), pattern(3000000));
}

// A file left over from an earlier download must be gone after any failed fetch, not only after a
// partial one.
TEST_F(HttpFetchTest, FailedFileFetchesLeaveNoFile) {
    struct Case {
        const char* path;
        ErrorCode error;
    };
    for (const Case c : {
             // The server drops the connection half-way through the announced length.
             Case{"/short/2000000", err::InternetConnectionAborted},
             Case{"/nolength/5000", err::HttpInvalidServerResponse},
             Case{"/status/404", err::HttpInvalidServerResponse},
         }) {
        SCOPED_TRACE(c.path);
        const fsys::path file = m_dir / "package.cab";
        std::ofstream(file) << "an older download";
        EXPECT_EQ(fetchToFile(m_server.url(c.path), file, m_options).error(), c.error);
        EXPECT_FALSE(fsys::exists(file));
    }
}

TEST_F(HttpFetchTest, CancellingDeletesThePartialFile) {
    const fsys::path file = m_dir / "package.cab";
    const auto written = fetchToFile(m_server.url("/bytes/5000000"), file, m_options,
                                     [](std::uint64_t received, std::uint64_t) {
                                         // Returning false once a million bytes have arrived stops
                                         // the five-million-byte download part way through.
                                         return received < 1000000;
                                     });
    EXPECT_EQ(written.error(), err::Cancelled);
    EXPECT_FALSE(fsys::exists(file));
}

// The target's folder does not exist, so the fetch fails with FileNotFound.
TEST_F(HttpFetchTest, UnwritableTargetFailsBeforeConnecting) {
    const auto written =
        fetchToFile(m_server.url("/bytes/10"), m_dir / "missing" / "package.cab", m_options);
    EXPECT_EQ(written.error(), err::FileNotFound);
}

}  // namespace
}  // namespace zavro::net
