// The installer's lists and downloads against a real HTTP server on a loopback port.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "installer/UpdateEntries.h"
#include "installer/UpdateServer.h"
#include "platform/text/Utf.h"
#include "testing/HttpTestServer.h"
#include "testing/TempDir.h"

namespace zavro::installer {
namespace {

namespace fsys = std::filesystem;

// Serves files from a temporary folder through a real HTTP server and points the installer at it
// with ZAVRO_UPDATE_SERVER. The variable is unset afterwards, so later tests get the default
// address.
class UpdateServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.running());
        ::setenv("ZAVRO_UPDATE_SERVER", m_server.url("/").c_str(), 1);
    }
    void TearDown() override { ::unsetenv("ZAVRO_UPDATE_SERVER"); }

    void serve(const std::string& name, const std::string& bytes) {
        std::ofstream(m_files / name, std::ios::binary) << bytes;
    }
    // Builds a file's address on updateBaseAddress, which follows the environment variable as it
    // stands at each call.
    WString address(WStringView name) const { return updateBaseAddress() + WString(name); }

    // m_files is declared before m_server because members are built in declaration order, and the
    // server is constructed from the folder's path.
    zavro::testing::TempDir m_files;
    zavro::testing::HttpTestServer m_server{m_files.path()};
};

TEST_F(UpdateServerTest, BaseAddressEndsInTheUpdateFolder) {
    // With the variable set, the base is the server URL plus /ppc/update/. Once it is unset, the
    // base still ends in that folder.
    EXPECT_EQ(text::toUtf8(updateBaseAddress()), m_server.url("/ppc/update/"));
    ::unsetenv("ZAVRO_UPDATE_SERVER");
    EXPECT_TRUE(text::toUtf8(updateBaseAddress()).ends_with("/ppc/update/"));
}

TEST_F(UpdateServerTest, ListsAreReadAsTheServerWroteThem) {
    struct Case {
        const char* name;
        std::string text;
        int version;
    };
    for (const Case& c : {
             Case{"crlf", "[General]\r\nVersion=125\r\n", 125},
             // Lines end at CR only: an LF-only list is one section line without keys.
             Case{"lf-only", "[General]\nVersion=125\n", kOwnVersion},
             Case{"comment-only", "[General]\r\nVersion=;125\r\n", kOwnVersion},
         }) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file, so every fetch sees only that case's text.
        serve("webinstaller.txt", c.text);
        const auto list = fetchUpdateList(address(kUpdateListName));
        ASSERT_TRUE(list.ok()) << list.error();
        EXPECT_EQ(readGeneral(*list).version, c.version);
    }
}

TEST_F(UpdateServerTest, ListsMustBeSmallerThanTheirBuffer) {
    const std::string head = "[General]\r\nVersion=125\r\n;";
    // The limit matches the parser's: one byte under kListBufferSize is accepted, and exactly
    // kListBufferSize is InsufficientBuffer.
    serve("webinstaller.txt", head + std::string(kListBufferSize - 1 - head.size(), 'x'));
    EXPECT_TRUE(fetchUpdateList(address(kUpdateListName)).ok());
    serve("webinstaller.txt", head + std::string(kListBufferSize - head.size(), 'x'));
    EXPECT_EQ(fetchUpdateList(address(kUpdateListName)).error(), err::InsufficientBuffer);
}

TEST_F(UpdateServerTest, AnswersWithoutTheirLengthOrWholeBodyFail) {
    EXPECT_EQ(fetchUpdateList(text::fromUtf8(m_server.url("/nolength/100"))).error(),
              err::HttpInvalidServerResponse);
    // A missing file counts as an invalid server response, not as an empty list.
    EXPECT_EQ(fetchUpdateList(address(u"missing.txt")).error(), err::HttpInvalidServerResponse);

    const fsys::path file = m_files / "out.cab";
    EXPECT_EQ(downloadPackage(text::fromUtf8(m_server.url("/short/100000")), file).error(),
              err::InternetConnectionAborted);
    // A download that breaks off leaves no partial file at the target path.
    EXPECT_FALSE(fsys::exists(file));
}

// An answer of 128 bytes is refused and one of 129 is accepted. An HTML marker near the start
// marks an error page, but "html" starting at byte 128 lies outside the part that is checked.
TEST_F(UpdateServerTest, IconsNeedAPictureSizedAnswerWithoutAnErrorPage) {
    // A PNG signature alone is not enough: the exactly-128 case starts with one and is still
    // refused.
    const std::string picture = "\x89PNG\r\n\x1a\n" + std::string(200, 'p');
    struct Case {
        const char* name;
        std::string bytes;
        bool icon;
    };
    for (const Case& c : {
             Case{"picture", picture, true},
             Case{"exactly-128", picture.substr(0, 128), false},
             Case{"129", picture.substr(0, 129), true},
             Case{"error-page", "<!DOCTYPE html><title>404</title>" + std::string(300, ' '), false},
             Case{"html-late", std::string(128, 'p') + "html", true},
             Case{"empty", "", false},
         }) {
        SCOPED_TRACE(c.name);
        serve("icon.png", c.bytes);
        const auto answer = fetchSmallFile(address(u"icon.png"));
        ASSERT_TRUE(answer.ok());
        EXPECT_EQ(looksLikeIcon(*answer), c.icon);
    }
}

}  // namespace
}  // namespace zavro::installer
