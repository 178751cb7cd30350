// FTP locations as folders against pyftpdlib: listing, commands, transfers and zavro.

#include "FtpFolderFixture.h"
#include "platform/registry/Settings.h"
#include "testing/RunProgram.h"

namespace zavro::ftp::testing {
namespace {

// Before kConnect the location's folder lists nothing even though the server already holds a file
// and a folder. After connecting, names() returns both, sorted, so "a.txt" comes before "pub".
TEST_F(FtpFolderTest, ALocationListsNothingUntilItIsConnected) {
    TestDevice::writeHostFile(served("a.txt"), "a");
    fsys::create_directories(served("pub"));
    EXPECT_EQ(names(at()), std::vector<std::string>{});
    ASSERT_EQ(invoke(kConnect, {at()}, nullptr), 0);
    EXPECT_EQ(names(at()), (std::vector<std::string>{"a.txt", "pub"}));
}

// No connect command is run here. names() with open=true adds shell::enumerate::Open, and that
// alone must reach the server. Each level of the walked path lists only its direct children: pub
// shows "inner", and pub\inner shows "b.bin".
TEST_F(FtpFolderTest, APathWalkedOpensTheLocation) {
    TestDevice::writeHostFile(served("pub/inner/b.bin"), "b");
    EXPECT_EQ(names(at(u"pub"), true), std::vector<std::string>{"inner"});
    EXPECT_EQ(names(at(u"pub\\inner"), true), std::vector<std::string>{"b.bin"});
}

// Both NewFolder commands get the location item as their target and no selected paths. The second
// one finds "New Folder" already taken on the server, so the test expects it to create "New Folder
// (2)".
TEST_F(FtpFolderTest, NewFoldersTakeTheNextFreeNumber) {
    ASSERT_EQ(invoke(kConnect, {at()}, nullptr), 0);
    const core::ItemPtr location = core::itemOfPath(at());
    ASSERT_TRUE(location);
    EXPECT_EQ(invoke(cmd::NewFolder, {}, location.get()), 0);
    EXPECT_EQ(invoke(cmd::NewFolder, {}, location.get()), 0);
    EXPECT_TRUE(fsys::is_directory(served("New Folder")));
    EXPECT_TRUE(fsys::is_directory(served("New Folder (2)")));
}

TEST_F(FtpFolderTest, DeletesAFolderWithEverythingInIt) {
    TestDevice::writeHostFile(served("tree/a.txt"), "a");
    TestDevice::writeHostFile(served("tree/inner/deeper/b.txt"), "b");
    TestDevice::writeHostFile(served("keep.txt"), "k");
    ASSERT_EQ(invoke(cmd::Delete, {at(u"tree")}, nullptr), 0);
    EXPECT_FALSE(fsys::exists(served("tree")));
    EXPECT_TRUE(fsys::exists(served("keep.txt")));
}

// 57 files in two folders: 59 items to delete.
void writeTreeOf59(const fsys::path& tree) {
    // These are the 30 files directly in the tree folder.
    for (int i = 0; i < 30; ++i)
        TestDevice::writeHostFile(tree / ("f" + std::to_string(i)), "x");
    // These are the 27 files in tree/sub, for 57 files in all. The folders tree and sub add two
    // more items, so a recursive delete of tree removes 59 items.
    for (int i = 0; i < 27; ++i)
        TestDevice::writeHostFile(tree / "sub" / ("g" + std::to_string(i)), "y");
}

// The test expects exactly two range messages, (25, 50) and (50, 75), for 59 items. It also
// expects the position steps to add up to 59 minus the number of range messages, which is 57 here.
TEST_F(FtpFolderTest, ADeleteThroughFoldersRenewsTheProgressRangeEvery25Items) {
    writeTreeOf59(served("tree"));
    ASSERT_EQ(invoke(cmd::Delete, {at(u"tree")}, nullptr), 0);
    EXPECT_FALSE(fsys::exists(served("tree")));
    std::vector<std::pair<std::uintptr_t, std::intptr_t>> ranges;
    std::size_t steps = 0;
    // Range messages are kept as (wParam, lParam) pairs. Position messages count by their wParam,
    // so a message that advances several items at once is summed correctly.
    for (const RecordedProgress::Message& sent : m_progress) {
        if (sent.message == support::msg::ProgressMainRange)
            ranges.emplace_back(sent.wParam, sent.lParam);
        if (sent.message == support::msg::ProgressMainPos)
            steps += sent.wParam;
    }
    EXPECT_EQ(ranges, (decltype(ranges){{25, 50}, {50, 75}}));
    EXPECT_EQ(steps, 59u - ranges.size());
}

// RecordedProgress counts both position and range messages as steps. At the tenth step its send
// returns 1, which stops the command, so the command must return nonzero.
TEST_F(FtpFolderTest, ADeleteStoppedHalfWayLeavesTheRest) {
    writeTreeOf59(served("tree"));
    m_stopAtStep = 10;
    EXPECT_NE(invoke(cmd::Delete, {at(u"tree")}, nullptr), 0);
    std::size_t left = 0;
    // Only regular files are counted, so the tree/sub folder still standing does not change the
    // count. The test expects 47 of the 57 files to remain.
    for (const auto& entry : fsys::recursive_directory_iterator(served("tree")))
        left += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(left, 57u - 10u);
}

TEST_F(FtpFolderTest, RenamesWithinTheFolder) {
    TestDevice::writeHostFile(served("pub/old.txt"), "o");
    // Rename receives the new name through the target pointer. A name that climbs out of the
    // folder with ".." must be refused, and the file must stay at pub/new.txt.
    ASSERT_EQ(invoke(cmd::Rename, {at(u"pub\\old.txt")}, u"new.txt"), 0);
    EXPECT_EQ(TestDevice::readHostFile(served("pub/new.txt")), "o");
    EXPECT_NE(invoke(cmd::Rename, {at(u"pub\\new.txt")}, u"../escaped.txt"), 0);
    EXPECT_TRUE(fsys::exists(served("pub/new.txt")));
}

// On the host file system a backslash is an ordinary name character. So "a\\b.txt" is one file in
// the root, while "a/b.txt" is the file b.txt inside folder a.
TEST_F(FtpFolderTest, ANameWithABackslashIsListedButNeverDeletedOrRenamed) {
    TestDevice::writeHostFile(served("a\\b.txt"), "mine");
    TestDevice::writeHostFile(served("a/b.txt"), "other");
    ASSERT_EQ(invoke(kConnect, {at()}, nullptr), 0);
    const core::ItemPtr location = core::itemOfPath(at());
    ASSERT_TRUE(location);
    std::vector<core::ItemPtr> listed = core::collectItems(*location, shell::enumerate::NoFilter);
    // The listing is searched by displayed name for the backslash item. `listed` keeps ownership,
    // so `odd` stays valid for the commands below.
    Pidl* odd = nullptr;
    for (core::ItemPtr& item : listed) {
        char16_t buffer[300];
        if (WString(item->folder->GetItemText(item.get(), shell::itemText::NameWithExtension,
                                              buffer, 300)) == u"a\\b.txt")
            odd = item.get();
    }
    ASSERT_NE(odd, nullptr) << "listed";
    // Each command is run directly on the one listed item instead of through invoke(). invoke()
    // resolves items from path strings, and a path splits at a backslash.
    for (const auto& [command, target] :
         {std::pair<std::uint32_t, const void*>{cmd::Delete, nullptr}, {cmd::Rename, u"c.txt"}}) {
        auto host = std::make_unique<ScriptedHost>();
        const core::ObjectPtr<ZShellFileOperation> operation(
            core::makeFileOperation(std::move(host), std::span(&odd, 1), 0));
        EXPECT_NE(operation->InvokeCommand(command, target, 0), 0);
    }
    EXPECT_EQ(TestDevice::readHostFile(served("a\\b.txt")), "mine");
    EXPECT_EQ(TestDevice::readHostFile(served("a/b.txt")), "other");
}

// Both items are resolved while the server is still running. The listing of pub then fails, and
// the location's standard icon index is expected to change from its earlier value.
TEST_F(FtpFolderTest, AFailedListingDisconnectsTheLocation) {
    fsys::create_directories(served("pub"));
    const core::ItemPtr location = core::itemOfPath(at());
    const core::ItemPtr pub = core::itemOfPath(at(u"pub"));
    ASSERT_TRUE(location && pub);
    const auto iconOfLocation = [&] {
        int icon = -1;
        EXPECT_EQ(location->folder->GetIconIndex(location.get(), shell::which::Standard, &icon), 0);
        return icon;
    };
    EXPECT_EQ(iconOfLocation(), 4);
    // Destroying the server object leaves the location with nothing to talk to, so the next
    // listing cannot succeed.
    m_server.reset();
    EXPECT_TRUE(core::collectItems(*pub, shell::enumerate::NoFilter).empty());
    EXPECT_EQ(iconOfLocation(), 1);
}

// A 300000-byte binary file and a nested folder come down into \Temp as a complete tree under
// "tree".
TEST_F(FtpFolderTest, CopiesFolderTreesDownAndUpThroughTheFileOperation) {
    const std::string binary(300000, '\x5A');
    TestDevice::writeHostFile(served("tree/photo.jpg"), binary);
    TestDevice::writeHostFile(served("tree/inner/b.txt"), "b");
    fsys::create_directories(local("Temp"));
    ASSERT_EQ(invokeInto(cmd::Copy, {at(u"tree")}, u"\\Temp"), 0);
    EXPECT_EQ(TestDevice::readHostFile(local("Temp/tree/photo.jpg")), binary);
    EXPECT_EQ(TestDevice::readHostFile(local("Temp/tree/inner/b.txt")), "b");

    TestDevice::writeHostFile(local("Up/one/two.bin"), binary.substr(0, 4097));
    fsys::create_directories(served("dest"));
    // This copies up from the device store into served dest. The folder "one" is recreated under
    // dest, and the local source must still exist because Copy is not a Move.
    ASSERT_EQ(invokeInto(cmd::Copy, {u"\\Up\\one"}, at(u"dest")), 0);
    EXPECT_EQ(TestDevice::readHostFile(served("dest/one/two.bin")), binary.substr(0, 4097));
    EXPECT_TRUE(fsys::exists(local("Up/one/two.bin")));
}

class FtpFolderDropTest : public FtpFolderTest {
protected:
    // The base SetUp builds the server from m_dropAfter, so the value has to be set before that
    // call.
    void SetUp() override {
        // The first download breaks off after about 150000 bytes.
        m_dropAfter = 150000;
        FtpFolderTest::SetUp();
    }
};

TEST_F(FtpFolderDropTest, ADownloadBrokenOffResumesWhereItStopped) {
    // The content follows a pattern that changes from byte to byte. If the download resumed at the
    // wrong offset, the result would not compare equal. At 700000 bytes the file runs well past
    // the 150000-byte drop.
    std::string content(700000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>((i * 31 + i / 977) & 0xFF);
    TestDevice::writeHostFile(served("pub/big.bin"), content);
    fsys::create_directories(local("Temp"));
    ASSERT_EQ(invokeInto(cmd::Copy, {at(u"pub\\big.bin")}, u"\\Temp"), 0);
    EXPECT_TRUE(m_server->dropped());
    EXPECT_EQ(TestDevice::readHostFile(local("Temp/big.bin")), content);
    // No leftover file with the .ZFTP suffix may remain beside the finished download.
    EXPECT_FALSE(fsys::exists(local("Temp/big.bin.ZFTP")));
}

// The one scripted No answers the question about kept.txt. new.txt comes down and is removed from
// the server. kept.txt stays unchanged on both sides, so the move deletes only files it fully
// copied. The command's result is ignored, and only the files decide.
TEST_F(FtpFolderTest, AMoveDownDeletesOnlyWhatCameDownWhole) {
    TestDevice::writeHostFile(served("box/new.txt"), "n");
    TestDevice::writeHostFile(served("box/kept.txt"), "server");
    TestDevice::writeHostFile(local("Temp/box/kept.txt"), "local");
    // The existing file is kept at the question.
    m_answers = {core::Answer::No};
    (void)invokeInto(cmd::Move, {at(u"box")}, u"\\Temp");
    EXPECT_EQ(TestDevice::readHostFile(local("Temp/box/new.txt")), "n");
    EXPECT_EQ(TestDevice::readHostFile(local("Temp/box/kept.txt")), "local");
    EXPECT_FALSE(fsys::exists(served("box/new.txt")));
    EXPECT_EQ(TestDevice::readHostFile(served("box/kept.txt")), "server");
}

// Running Shortcut twice into the same folder must not overwrite the first .url: the second must
// be named "a.txt (2).url". Both files must hold the same URL, which names the server's port
// explicitly.
TEST_F(FtpFolderTest, AShortcutNamesThePortAndNeverReplacesAFile) {
    TestDevice::writeHostFile(served("pub/a.txt"), "a");
    fsys::create_directories(local("Temp"));
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(invokeInto(cmd::Shortcut, {at(u"pub\\a.txt")}, u"\\Temp"), 0);
    const std::string content =
        "[InternetShortcut]\nURL=ftp://127.0.0.1:" + std::to_string(m_server->port()) +
        "/pub/a.txt\n";
    EXPECT_EQ(TestDevice::readHostFile(local("Temp/a.txt.url")), content);
    EXPECT_EQ(TestDevice::readHostFile(local("Temp/a.txt (2).url")), content);
}

// With no viewer registered, kView fails and nothing is downloaded. Once a Library value under the
// viewer key points to a file, kView succeeds and the file lands in Temp, even though that file
// cannot run.
TEST_F(FtpFolderTest, ViewingDownloadsToTheTemporaryFolderOnlyWithAViewer) {
    TestDevice::writeHostFile(served("pub/show.txt"), "shown");
    constexpr std::uint32_t kView = 30306;
    const WString viewerKey = u"Software\\Zavro\\Explorer\\Modules\\Viewer";
    EXPECT_NE(invoke(kView, {at(u"pub\\show.txt")}, nullptr), 0);
    EXPECT_FALSE(fsys::exists(local("Temp/show.txt"))) << "no viewer, no download";

    // A viewer that cannot be started: the file comes down all the same (the beep is the
    // module's own).
    TestDevice::writeHostFile(local("Windows2/viewer.txt"), "not a program");
    ASSERT_TRUE(registry::writeString(registry::RootKey::LocalMachine, viewerKey, u"Library",
                                      u"\\Windows2\\viewer.txt")
                    .ok());
    EXPECT_EQ(invoke(kView, {at(u"pub\\show.txt")}, nullptr), 0);
    EXPECT_EQ(TestDevice::readHostFile(local("Temp/show.txt")), "shown");
}

// runProgram starts the built zavro with ZAVRO_DEVICE set to the test device's folder, so the
// program works on the same device as the fixture. The location path is converted to UTF-8 for the
// command line. The test lists, copies down, copies up and finally removes with --yes.
TEST_F(FtpFolderTest, ZavroListsCopiesAndRemovesThroughTheLocation) {
    TestDevice::writeHostFile(served("pub/a.txt"), "alpha");
    TestDevice::writeHostFile(local("Up/b.txt"), "beta");
    fsys::create_directories(local("Down"));
    const auto zavro = [&](std::vector<std::string> args) {
        return zavro::testing::runProgram(
            zavro::testing::builtProgram("zavro"), args,
            {{"ZAVRO_DEVICE", (m_device.temp() / "device").string()}});
    };
    const std::string location = text::toUtf8(at());
    const auto listed = zavro({"ls", location + "\\pub"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_NE(listed.out.find("a.txt"), std::string::npos) << listed.out;

    const auto down = zavro({"cp", location + "\\pub\\a.txt", "\\Down"});
    ASSERT_EQ(down.exitCode, 0) << down.err;
    EXPECT_EQ(TestDevice::readHostFile(local("Down/a.txt")), "alpha");

    const auto up = zavro({"cp", "\\Up\\b.txt", location + "\\pub"});
    ASSERT_EQ(up.exitCode, 0) << up.err;
    EXPECT_EQ(TestDevice::readHostFile(served("pub/b.txt")), "beta");

    const auto removed = zavro({"rm", "--yes", location + "\\pub\\a.txt"});
    ASSERT_EQ(removed.exitCode, 0) << removed.err;
    EXPECT_FALSE(fsys::exists(served("pub/a.txt")));
}

}  // namespace
}  // namespace zavro::ftp::testing
