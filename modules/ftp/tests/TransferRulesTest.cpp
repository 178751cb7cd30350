/*
 * Tests pure transfer rules that need no server: the speed caption, the choice between ASCII and
 * image type, loading stored options when a stored number is not recognised, and the protocol
 * log's line handling and size limit.
 */
#include <gtest/gtest.h>

#include "ftp/FtpOptions.h"
#include "ftp/FtpTransferConnection.h"
#include "ftp/ProtocolLog.h"
#include "platform/registry/Settings.h"
#include "testing/TestDevice.h"

namespace zavro::ftp {
namespace {

TEST(TransferRulesTest, ShowsTheSpeedInKilobytesOrMegabytes) {
    // 1500 kB/s over 2.5 s.
    EXPECT_EQ(speedCaption(u"host", 1500 * 1024 * 5 / 2, 2500), u"host (1.46 MB/s)");
    // This is 1,572,864 bytes over 3000 ms, which is 524,288 B/s or exactly 512 kB/s, still shown
    // in kB. The next case, at 1024 kB/s, is shown as MB, and the first case gives 1500 / 1024 ≈
    // 1.46 MB/s.
    EXPECT_EQ(speedCaption(u"host", 512 * 1024 * 3, 3000), u"host (512.00 kB/s)");
    EXPECT_EQ(speedCaption(u"host", 1024 * 1024 * 2, 2000), u"host (1.00 MB/s)");
}

// Only the last extension counts, and its case is ignored: "archive.tar.h" is ASCII because of
// ".h", "notes.txt.gz" is image because of ".gz", and a bare "txt" with no dot is image. An
// explicit Ascii or Image choice overrides the name.
TEST(TransferRulesTest, ChoosesTheTypeByExtensionInAutomaticMode) {
    const struct {
        const char16_t* name;
        TypeChoice choice;
        TransferType type;
    } cases[] = {
        {u"readme.TXT", TypeChoice::Automatic, TransferType::Ascii},
        {u"index.Html", TypeChoice::Automatic, TransferType::Ascii},
        {u"main.c", TypeChoice::Automatic, TransferType::Ascii},
        {u"archive.tar.h", TypeChoice::Automatic, TransferType::Ascii},
        {u"photo.jpg", TypeChoice::Automatic, TransferType::Image},
        {u"txt", TypeChoice::Automatic, TransferType::Image},
        {u"notes.txt.gz", TypeChoice::Automatic, TransferType::Image},
        {u"readme.txt", TypeChoice::Image, TransferType::Image},
        {u"photo.jpg", TypeChoice::Ascii, TransferType::Ascii},
    };
    for (const auto& c : cases)
        EXPECT_EQ(transferTypeFor(c.choice, c.name), c.type) << testing::utf8(c.name);
}

TEST(TransferRulesTest, LoadsStoredOptionsAndKeepsDefaultsForUnknownValues) {
    testing::TestDevice device;
    EXPECT_EQ(FtpOptions::load().downloadAction, DownloadAction::Ask);

    FtpOptions stored;
    stored.downloadAction = DownloadAction::Skip;
    stored.incompleteAction = IncompleteAction::Delete;
    stored.type = TypeChoice::Ascii;
    ASSERT_TRUE(stored.save().ok());
    const FtpOptions loaded = FtpOptions::load();
    EXPECT_EQ(loaded.downloadAction, DownloadAction::Skip);
    EXPECT_EQ(loaded.incompleteAction, IncompleteAction::Delete);
    EXPECT_EQ(loaded.type, TypeChoice::Ascii);

    // Writes a raw number straight into the stored value without going through save; load is then
    // expected to give Ask, the default, instead of taking that number.
    ASSERT_TRUE(registry::writeDword(registry::RootKey::LocalMachine, u"Software\\Zavro\\FTP",
                                     u"DwnAction", 7)
                    .ok());
    EXPECT_EQ(FtpOptions::load().downloadAction, DownloadAction::Ask);
}

TEST(ProtocolLogTest, KeepsLinesCutAtTheirEndAndFlagsRefreshes) {
    ProtocolLog log;
    log.append(std::string_view("Connecting...\n"));
    log.append(std::string_view("220-two\r\n220 lines\r\n"));
    // The expected text joins lines with CR LF, has no trailing line end and does not yet contain
    // "220 lines".
    EXPECT_EQ(log.text(), u"Connecting...\r\n220-two");
    EXPECT_TRUE(log.refreshPending());
    // takeRefresh hands back the same text and clears the pending flag.
    EXPECT_EQ(log.takeRefresh(), u"Connecting...\r\n220-two");
    EXPECT_FALSE(log.refreshPending());

    // A full log drops its oldest lines.
    const std::string line(1000, 'x');
    for (int i = 0; i < 100; ++i)
        log.append(std::string_view(line));
    EXPECT_LE(log.text().size(), ProtocolLog::kCapacity);
    // The text must start with the filler, so the earlier "Connecting..." line has been dropped.
    EXPECT_TRUE(log.text().starts_with(u"xxx"));
}

}  // namespace
}  // namespace zavro::ftp
