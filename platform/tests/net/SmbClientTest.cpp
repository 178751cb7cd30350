/*
 * Runs the SMB client against a local Samba server on a loopback port and checks share listing,
 * folder listing, error codes and UNC splitting. setPort is process-wide state: SetUp points the
 * client at the test server, and TearDown resets it to 0 so later tests get the default port. The
 * share is filled with one folder whose name holds a blank and a percent sign, and one small file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/net/SmbClient.h"
#include "testing/SambaServer.h"

namespace zavro::net::smb {
namespace {

using zavro::testing::SambaServer;

class SmbClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.running())
            GTEST_SKIP() << "smbd cannot run here";
        setPort(server.port());
        std::filesystem::create_directories(server.shareFolder() / "Docs 100%");
        std::ofstream(server.shareFolder() / "Docs 100%" / "note.txt") << "twelve bytes";
        std::ofstream(server.shareFolder() / "readme.txt") << "hi";
    }
    void TearDown() override { setPort(0); }

    SambaServer server;
};

TEST_F(SmbClientTest, ListsTheDiskSharesOfAComputer) {
    // A computer name is accepted both bare and with its leading double backslash.
    for (const WStringView computer : {u"127.0.0.1", u"\\\\127.0.0.1"}) {
        const auto shares = listShares(computer);
        ASSERT_TRUE(shares) << shares.error();
        // The administrative IPC$ is left out.
        EXPECT_EQ(*shares, std::vector<WString>{u"pub"});
    }
}

TEST_F(SmbClientTest, ListsFoldersOfAShareWithTheirDetails) {
    auto root = listFolder(u"\\\\127.0.0.1\\pub");
    ASSERT_TRUE(root) << root.error();
    // Entries are sorted by name first, so the checks below do not depend on the server's listing
    // order.
    std::sort(root->begin(), root->end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    ASSERT_EQ(root->size(), 2u);
    EXPECT_EQ((*root)[0].name, u"Docs 100%");
    EXPECT_TRUE((*root)[0].folder);
    EXPECT_EQ((*root)[1].name, u"readme.txt");
    EXPECT_EQ((*root)[1].size, 2u);

    // A name with "%" and a blank reaches the right folder.
    const auto inner = listFolder(u"\\\\127.0.0.1\\pub\\Docs 100%\\");
    ASSERT_TRUE(inner) << inner.error();
    ASSERT_EQ(inner->size(), 1u);
    EXPECT_EQ(inner->front().name, u"note.txt");
    EXPECT_EQ(inner->front().size, 12u);
}

TEST_F(SmbClientTest, FailuresSayWhatIsMissing) {
    struct Case {
        WStringView path;
        ErrorCode error;
    };
    // Each case maps one missing piece to its own code: an unknown share, an unknown folder, no
    // share at all, or a path that is not UNC.
    const Case cases[] = {
        {u"\\\\127.0.0.1\\nosuch", err::BadNetName},
        {u"\\\\127.0.0.1\\pub\\nosuch", err::PathNotFound},
        {u"\\\\127.0.0.1", err::BadNetPath},
        {u"C:\\pub", err::BadNetPath},
    };
    for (const Case& c : cases) {
        const auto listed = listFolder(c.path);
        ASSERT_FALSE(listed);
        EXPECT_EQ(listed.error(), c.error);
    }
}

TEST(SmbClient, AComputerThatDoesNotAnswerIsABadNetworkPath) {
    setPort(zavro::testing::freeLoopbackPort());
    const auto shares = listShares(u"\\\\127.0.0.1");
    // The port is reset before the assertions, so a failing ASSERT cannot leave it pointing at the
    // dead port for later tests.
    setPort(0);
    ASSERT_FALSE(shares);
    EXPECT_EQ(shares.error(), err::BadNetPath);
}

TEST(SmbClient, SplitsUncPaths) {
    const auto parts = splitUnc(u"\\\\HOST\\share\\a\\b");
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->computer, u"HOST");
    EXPECT_EQ(parts->share, u"share");
    // Refused forms: no share, an empty share, a single leading backslash, and an empty computer
    // name.
    for (const WStringView bad : {u"\\\\HOST", u"\\\\HOST\\", u"\\HOST\\share", u"\\\\\\share"})
        EXPECT_FALSE(splitUnc(bad));
}

}  // namespace
}  // namespace zavro::net::smb
