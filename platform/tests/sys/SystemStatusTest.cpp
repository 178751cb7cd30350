/*
 * Checks the host status readers against fixtures and the live machine. powerStatus reads the
 * supply directories under the root it is given, parseMemInfo reads meminfo text, and
 * processorIsXScale reads a cpuinfo file. requestFreeMemory is asked for amounts below and above
 * what memoryStatus reports.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "platform/sys/FreeMemory.h"
#include "platform/sys/SystemStatus.h"
#include "testing/TempDir.h"

namespace zavro::sys {
namespace {

// Creates the supply directory first, so a fresh TempDir can be used, then writes one file per
// value, each ending in a newline.
void writeSupply(const std::filesystem::path& dir,
                 std::initializer_list<std::pair<const char*, const char*>> files) {
    std::filesystem::create_directories(dir);
    for (const auto& [name, value] : files)
        std::ofstream(dir / name) << value << "\n";
}

TEST(PowerStatus, ReadsBatteryAndMains) {
    struct Case {
        const char* name;
        const char* capacity;
        const char* state;
        const char* mainsOnline;
        std::uint8_t ac, flag, percent;
    };
    // Capacity picks the level: 55 reads as High, 20 as Low and 4 as Critical. Charging is added
    // only from the status file, and the AC flag comes from the mains supply's online file.
    const Case cases[] = {
        {"charging", "55", "Charging", "1", 1, battery::High | battery::Charging, 55},
        {"low", "20", "Discharging", "0", 0, battery::Low, 20},
        {"critical", "4", "Discharging", "0", 0, battery::Critical, 4},
    };
    for (const Case& c : cases) {
        testing::TempDir root;
        writeSupply(root / "BAT0", {{"type", "Battery"},
                                    {"capacity", c.capacity},
                                    {"status", c.state},
                                    {"voltage_now", "12100000"}});
        writeSupply(root / "AC", {{"type", "Mains"}, {"online", c.mainsOnline}});
        const PowerStatus status = powerStatus(root.path());
        EXPECT_EQ(status.acLineStatus, c.ac) << c.name;
        EXPECT_EQ(status.batteryFlag, c.flag) << c.name;
        EXPECT_EQ(status.batteryLifePercent, c.percent) << c.name;
        // voltage_now 12100000 is divided by 1000 to give 12100, and no fixture supplies a backup
        // battery.
        EXPECT_EQ(status.batteryVoltage, 12100u) << c.name;
        EXPECT_EQ(status.backupBatteryFlag, battery::NoBattery) << c.name;
    }
}

TEST(PowerStatus, MachineWithoutBatteryRunsOnMains) {
    testing::TempDir empty;
    const PowerStatus status = powerStatus(empty.path());
    EXPECT_EQ(status.batteryFlag, battery::NoBattery);
    EXPECT_EQ(status.batteryLifePercent, battery::PercentUnknown);
    EXPECT_EQ(status.acLineStatus, 1);
}

TEST(MemoryStatus, ParsesMeminfo) {
    const MemoryStatus status = parseMemInfo(
        "MemTotal:       1000000 kB\nMemFree:  100 kB\nMemAvailable:    250000 kB\n"
        "SwapTotal: 2048 kB\nSwapFree: 1024 kB\n");
    // Sizes are kB times 1024, so 1000000 kB gives 1024000000 and MemAvailable's 250000 kB gives
    // 256000000; the small MemFree is not used. Load is 100 minus 250000 as a percentage of
    // 1000000, so 75. The page file figure is SwapFree alone, 1024 times 1024.
    EXPECT_EQ(status.totalPhysical, 1'024'000'000u);
    EXPECT_EQ(status.availablePhysical, 256'000'000u);
    EXPECT_EQ(status.memoryLoad, 75u);
    EXPECT_EQ(status.availablePageFile, 1'048'576u);
    // Reads the real host, so the live path is exercised as well as the parser.
    EXPECT_GT(memoryStatus().totalPhysical, 0u);
}

TEST(ProcessorKind, XScaleIsNamedInCpuinfo) {
    const struct {
        const char* cpuinfo;
        bool xscale;
    } cases[] = {
        {"Processor\t: XScale-PXA270 rev 7 (v5l)\nBogoMIPS\t: 519.37\n", true},
        {"processor\t: 0\nmodel name\t: ARMv7 Processor rev 10 (v7l)\n", false},
        {"processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i5\n", false},
        {"flags\t: XScale\n", false},
        {"", false},
    };
    // Only a Processor line naming XScale counts: the word in a flags line does not, and an empty
    // or missing file reads as false.
    for (const auto& c : cases) {
        testing::TempDir dir;
        std::ofstream(dir / "cpuinfo") << c.cpuinfo;
        EXPECT_EQ(processorIsXScale(dir / "cpuinfo"), c.xscale) << c.cpuinfo;
    }
    EXPECT_FALSE(processorIsXScale("/nonexistent/cpuinfo"));
}

// Asking for memory never ends a program here: the answer is whether the memory is there.
TEST(MemoryStatus, AskingForMemoryAnswersWhetherItIsAvailable) {
    const std::uint64_t available = memoryStatus().availablePhysical;
    EXPECT_TRUE(requestFreeMemory(0));
    EXPECT_TRUE(requestFreeMemory(available / 2));
    EXPECT_FALSE(requestFreeMemory(memoryStatus().totalPhysical + 1));
}

}  // namespace
}  // namespace zavro::sys
