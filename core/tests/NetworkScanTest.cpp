// The neighbourhood scan against responders of the test's own on 127.0.0.x: the queries go to
// a port of the test's choosing, never to a detected network.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "NetBiosResponder.h"
#include "../src/NetBiosStatus.h"
#include "../src/NetScanner.h"
#include "../src/NetSettings.h"
#include "platform/net/UdpSocket.h"
#include "platform/registry/Settings.h"
#include "platform/text/Utf.h"
#include "testing/TestDevice.h"

namespace zavro::core::netscan {
namespace {

using testsupport::answer;
using testsupport::Bytes;
using testsupport::kTransaction;
using testsupport::Name;
using testsupport::Responder;
using testsupport::workstation;
// Every responder below sits on 127.0.0.x under this base.
constexpr std::uint32_t kBase = testsupport::kLoopbackBase;

TEST(NetBiosStatusTest, TheQueryAsksForTheWildcardNodeStatus) {
    const auto query = nodeStatusQuery(0x1234);
    const std::string wire(reinterpret_cast<const char*>(query.data()), query.size());
    // The expected query begins with the transaction passed in, 0x1234.
    EXPECT_EQ(wire, std::string("\x12\x34\x00\x10\x00\x01\x00\x00\x00\x00\x00\x00", 12) +
                        " CKAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA" + std::string("\x00\x00\x21\x00\x01", 5));
}

TEST(NetBiosStatusTest, AnswersNameTheOneUniqueWorkstation) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::optional<WString> name;
    };
    // Truncated to the 57-byte header, so its name count of four points past the end.
    Bytes shortAnswer = workstation(kTransaction, "ALPHA");
    shortAnswer.resize(57);
    Bytes overflowing = workstation(kTransaction, "ALPHA");
    overflowing[56] = std::byte{200};
    Bytes exactlyFull = answer(kTransaction, {{"ALPHA", 0, false}});
    // 57 header bytes plus one 18-byte name entry (15 padded characters, the suffix and two flag
    // bytes) with no statistics after it.
    exactlyFull.resize(57 + 18);  // an answer carries its statistics after the names
    Bytes cyrillic = answer(kTransaction, {{"\xCF\xCA-1", 0, false}});  // "ПК-1" in 1251
    const Case cases[] = {
        {"workstation", workstation(kTransaction, "ALPHA"), u"ALPHA"},
        {"cyrillic name", cyrillic, u"ПК-1"},
        {"suffix 0x20 only", answer(kTransaction, {{"FILES", 0x20, false}}), std::nullopt},
        {"IS~ names are skipped",
         answer(kTransaction, {{"IS~ALPHA", 0, false}, {"ALPHA", 0, false}}), u"ALPHA"},
        {"two workstation names",
         answer(kTransaction, {{"ALPHA", 0, false}, {"BETA", 0, false}}), std::nullopt},
        {"two group names",
         answer(kTransaction, {{"ALPHA", 0, false}, {"G1", 0, true}, {"G2", 0, true}}),
         std::nullopt},
        {"another transaction", workstation(kTransaction + 1, "ALPHA"), std::nullopt},
        {"too short", shortAnswer, std::nullopt},
        {"more names than bytes", overflowing, std::nullopt},
        {"names up to the last byte", exactlyFull, std::nullopt},
        {"blank name", answer(kTransaction, {{"", 0, false}}), std::nullopt},
    };
    // SCOPED_TRACE labels any failure with the case's description.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(parseNodeStatus(c.bytes, kTransaction), c.name);
    }
}

TEST(NetSettingsTest, RangesNeverWrap) {
    struct Case {
        std::uint32_t address, mask;
        std::uint32_t first;
        std::uint64_t count;
    };
    // For a /24 the network and broadcast addresses are left out: 254 hosts from .1. Masks of /31
    // and /32 keep every address. For /0 the range starts at 1 with 0xFFFFFFFE addresses, ending
    // at 0xFFFFFFFE, so first plus count never passes 2^32.
    const Case cases[] = {
        {0xC0A80114, 0xFFFFFF00, 0xC0A80101, 254},    // 192.168.1.20/24: .1 to .254
        {0xC0A80114, 0xFFFF0000, 0xC0A80001, 65534},  // /16
        {0x0A000005, 0xFFFFFFFE, 0x0A000004, 2},      // /31: both ends of the link
        {0x0A000005, 0xFFFFFFFF, 0x0A000005, 1},      // /32: the one address
        {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 1},
        {0x12345678, 0x00000000, 0x00000001, 0xFFFFFFFE},  // /0
    };
    for (const Case& c : cases) {
        const AddressRange range = scanRange({c.address, c.mask});
        EXPECT_EQ(range.first, c.first) << std::hex << c.address << "/" << c.mask;
        EXPECT_EQ(range.count, c.count) << std::hex << c.address << "/" << c.mask;
    }
    EXPECT_TRUE(scanRange({0xFFFFFFFF, 0xFFFFFFFF}).contains(0xFFFFFFFF));
    EXPECT_FALSE(scanRange({0xC0A80114, 0xFFFFFF00}).contains(0xC0A801FF));
}

TEST(NetSettingsTest, DetectedNetworksSkipLoopbackAndAreCapped) {
    const std::vector<Subnet> adapters = {
        {0, 0xFFFFFF00},
        {0x7F000001, 0xFF000000},
        {0xAC110002, 0xFFFF0000},  // a /16 bridge: its /24 only
        {0xC0A80114, 0xFFFFFF00},
        {0x0A000001, 0xFFFFFFFC},
    };
    // Address 0 and the 127.x loopback adapter are dropped. The /16 is narrowed to the /24 around
    // its address, and the /30 is kept unchanged. The adapters' order is preserved.
    EXPECT_EQ(usableSubnets(adapters),
              (std::vector<Subnet>{{0xAC110002, 0xFFFFFF00}, {0xC0A80114, 0xFFFFFF00},
                                   {0x0A000001, 0xFFFFFFFC}}));
}

TEST(NetSettingsTest, AddressesAndMasksAsTyped) {
    EXPECT_EQ(parseAddress(u"192.168.1.20"), 0xC0A80114u);
    // Parsing is strict: exactly four dotted parts of at most three digits each, each part at most
    // 255, and no stray spaces.
    for (WStringView bad : {u"", u"1.2.3", u"1.2.3.4.5", u"256.1.1.1", u"1..2.3", u"1.2.3.4 ",
                            u"0001.2.3.4", u"a.b.c.d"})
        EXPECT_FALSE(parseAddress(bad)) << text::toUtf8(bad);
    EXPECT_EQ(addressText(0xC0A80114), u"192.168.1.20");
    EXPECT_TRUE(isContiguousMask(0xFFFFFF00));
    // Both an empty mask and a full mask count as contiguous.
    EXPECT_TRUE(isContiguousMask(0));
    EXPECT_TRUE(isContiguousMask(0xFFFFFFFF));
    EXPECT_FALSE(isContiguousMask(0xFFFF00FF));
}

TEST(NetSettingsTest, SettingsRoundTripAndAreWrittenAnew) {
    const zavro::testing::TestDevice device;
    EXPECT_EQ(loadNetSettings(), NetSettings{});
    const NetSettings three{{{0xC0A80114, 0xFFFFFF00}, {0x0A000000, 0xFF000000}, {1, 0xFFFFFFFF}},
                            false};
    ASSERT_TRUE(saveNetSettings(three));
    EXPECT_EQ(loadNetSettings(), three);
    const NetSettings one{{{0xC0A80114, 0xFFFFFF00}}, true};
    ASSERT_TRUE(saveNetSettings(one));
    // Saving one subnet after three leaves no Address1 or Address2 behind.
    EXPECT_EQ(loadNetSettings(), one);  // no entries left over from before
    EXPECT_EQ(registry::readDword(registry::RootKey::LocalMachine,
                                  u"Software\\ZAVRO\\Shell\\NetSettings", u"Mask0"),
              0xFFFFFF00u);
}

// Records what the scan reports, for the test thread to wait on.
class Recorder final : public ScanListener {
public:
    // Every callback takes m_mutex before touching the shared fields, and readers of `found` and
    // `passes` must take it too.
    void computerFound(std::uint32_t address, WString name) override {
        const std::lock_guard lock(m_mutex);
        found.emplace_back(address, std::move(name));
        m_changed.notify_all();
    }
    void passEnded() override {
        const std::lock_guard lock(m_mutex);
        ++passes;
        m_changed.notify_all();
    }
    // Failures are not recorded, so a failing scan shows up only as a waitForPasses timeout.
    void scanFailed() override {}

    // Waits until `passes` reached the count (false after 20 s).
    bool waitForPasses(int count) {
        std::unique_lock lock(m_mutex);
        // wait_for with a predicate returns the predicate's value, which is false only if 20
        // seconds pass first.
        return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return passes >= count; });
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::pair<std::uint32_t, WString>> found;
    int passes = 0;
};

TEST(NetScannerTest, ListsTheComputersThatAnswerInTheScannedRange) {
    // Alpha binds port 0 to get a free port, and every other responder reuses that port on its own
    // loopback address.
    Responder alpha(kBase + 7, 0, workstation(kTransaction, "ALPHA"));
    const std::uint16_t port = alpha.port();
    Responder beta(kBase + 200, port, workstation(kTransaction, "BETA"));
    Responder server(kBase + 20, port, answer(kTransaction, {{"FILES", 0x20, false}}));
    Responder stranger(kBase + 30, port, workstation(kTransaction + 1, "STRANGER"));
    Responder otherPort(kBase + 40, port, workstation(kTransaction, "OTHERPORT"),
                        net::Ipv4Endpoint{kBase + 40, 0});
    Responder outside(kBase + 50, port, workstation(kTransaction, "OUTSIDE"),
                      net::Ipv4Endpoint{kBase + 0x10050, port});  // 127.1.0.80

    Recorder recorder;
    {
        // The scanner lives only in this block, so it is destroyed before the results are read.
        NetScanner scanner({{kBase + 1, 0xFFFFFF00}}, recorder, {port, 100, 3, kTransaction});
        ASSERT_TRUE(recorder.waitForPasses(2));
    }
    const std::lock_guard lock(recorder.m_mutex);
    // A set drops duplicates from the two passes and ignores the order of the answers.
    std::set<std::pair<std::uint32_t, WString>> names(recorder.found.begin(), recorder.found.end());
    EXPECT_EQ(names, (std::set<std::pair<std::uint32_t, WString>>{{kBase + 7, u"ALPHA"},
                                                                  {kBase + 200, u"BETA"}}));
}

TEST(NetScannerTest, ThreeEmptyPassesStopTheScan) {
    Responder alpha(kBase + 2, 0, workstation(kTransaction, "ALPHA"));
    Recorder recorder;
    ScanPasses passes;
    ScanPasses::Next next = ScanPasses::Next::Continue;
    int seen = 0;
    std::size_t found = 0;
    {
        // The /30 around .1 scans .1 and .2, and alpha answers on .2.
        NetScanner scanner({{kBase + 1, 0xFFFFFFFC}}, recorder, {alpha.port(), 10, 1, kTransaction});
        // Replays the recorder's finds and passes into a ScanPasses counter until it says Stop or
        // a pass takes longer than 20 seconds.
        while (next == ScanPasses::Next::Continue && recorder.waitForPasses(seen + 1)) {
            const std::lock_guard lock(recorder.m_mutex);
            for (; found < recorder.found.size(); ++found)
                passes.computerFound(recorder.found[found].first);
            for (; seen < recorder.passes && next == ScanPasses::Next::Continue; ++seen)
                next = passes.passEnded();
        }
        scanner.stop();
    }
    EXPECT_EQ(next, ScanPasses::Next::Stop);
    EXPECT_GE(seen, 3);
    EXPECT_LE(seen, 4);  // the computer may answer only in the second pass
}

TEST(NetScannerTest, PassRules) {
    ScanPasses passes;
    // With nothing found, the second empty pass reports NoComputers.
    EXPECT_EQ(passes.passEnded(), ScanPasses::Next::Continue);
    EXPECT_EQ(passes.passEnded(), ScanPasses::Next::NoComputers);

    ScanPasses found;
    // A repeated address returns false and does not reset the count.
    EXPECT_TRUE(found.computerFound(1));
    EXPECT_FALSE(found.computerFound(1));
    EXPECT_EQ(found.passEnded(), ScanPasses::Next::Continue);
    EXPECT_EQ(found.passEnded(), ScanPasses::Next::Continue);
    // After computer 2 three more passes are needed, and only the third returns Stop.
    EXPECT_TRUE(found.computerFound(2));  // a new computer starts the count again
    EXPECT_EQ(found.passEnded(), ScanPasses::Next::Continue);
    EXPECT_EQ(found.passEnded(), ScanPasses::Next::Continue);
    EXPECT_EQ(found.passEnded(), ScanPasses::Next::Stop);
}

}  // namespace
}  // namespace zavro::core::netscan
