/*
 * Reports memory, power and device facts from Linux procfs and sysfs text files in the shapes the
 * platform expects. Every reader goes through readFile, which trims trailing newlines and spaces.
 * A file that cannot be read gives empty text, which then leads to a fallback or zero. Power
 * status walks one power-supply folder, /sys/class/power_supply unless another is set; the folder
 * is guarded by a mutex. The version is a fixed value, and the processor and OEM texts come from
 * cpuinfo and DMI files.
 */
#include "platform/sys/SystemStatus.h"

#include <charconv>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/resource.h>

#include "platform/text/Utf.h"

namespace zavro::sys {

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string value = text.str();
    while (!value.empty() && (value.back() == '\n' || value.back() == ' '))
        value.pop_back();
    return value;
}

std::int64_t readNumber(const std::filesystem::path& path, std::int64_t fallback) {
    const std::string text = readFile(path);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // At least one character must be parsed; text after the number is ignored, so "85abc" gives
    // 85, while an empty or non-numeric file gives the fallback.
    return error == std::errc() && end != text.data() ? value : fallback;
}

// The kB figure of one /proc/meminfo line ("MemTotal:  16318412 kB").
std::uint64_t memInfoField(std::string_view meminfo, std::string_view name) {
    std::size_t at = 0;
    while ((at = meminfo.find(name, at)) != std::string_view::npos) {
        // The name must start a line and be followed right away by ':', so a name that appears
        // inside another line does not match.
        if ((at == 0 || meminfo[at - 1] == '\n') && at + name.size() < meminfo.size() &&
            meminfo[at + name.size()] == ':') {
            std::size_t digits = meminfo.find_first_of("0123456789", at + name.size());
            std::uint64_t value = 0;
            if (digits != std::string_view::npos) {
                std::from_chars(meminfo.data() + digits, meminfo.data() + meminfo.size(), value);
            }
            // The figure is in kB, so "MemTotal: 16318412 kB" gives 16318412 × 1024 = 16710053888
            // bytes. A line with no digits, or a missing field, gives 0.
            return value * 1024;
        }
        at += name.size();
    }
    return 0;
}

// Below 0 is unknown, 0–9 is critical, 10–32 is low, and anything from 33 up (even over 100) is
// high.
std::uint8_t flagForPercent(std::int64_t percent) {
    if (percent < 0)
        return battery::Unknown;
    if (percent < 10)
        return battery::Critical;
    if (percent < 33)
        return battery::Low;
    return battery::High;
}

}  // namespace

MemoryStatus parseMemInfo(std::string_view meminfo) {
    MemoryStatus status;
    status.totalPhysical = memInfoField(meminfo, "MemTotal");
    status.availablePhysical = memInfoField(meminfo, "MemAvailable");
    // A MemAvailable of 0 or a missing one falls back to MemFree.
    if (status.availablePhysical == 0)
        status.availablePhysical = memInfoField(meminfo, "MemFree");
    status.totalPageFile = memInfoField(meminfo, "SwapTotal");
    status.availablePageFile = memInfoField(meminfo, "SwapFree");
    if (status.totalPhysical > 0) {
        // Load is the percentage of physical memory in use, with available clamped to total:
        // 16000000 total and 4000000 available gives 75. With no total it is left as initialized.
        status.memoryLoad = static_cast<std::uint32_t>(
            (status.totalPhysical - std::min(status.availablePhysical, status.totalPhysical)) *
            100 / status.totalPhysical);
    }
    return status;
}

MemoryStatus memoryStatus() {
    MemoryStatus status = parseMemInfo(readFile("/proc/meminfo"));
    rlimit limit{};
    const std::uint64_t addressSpace = std::uint64_t{1} << 47;
    // The soft RLIMIT_AS, capped at 2^47 bytes, is used; with no limit, or if it cannot be read,
    // 2^47 is used.
    status.totalVirtual = getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                              ? std::min<std::uint64_t>(limit.rlim_cur, addressSpace)
                              : addressSpace;
    const std::string self = readFile("/proc/self/status");
    const std::uint64_t used = memInfoField(self, "VmSize");
    // Virtual memory is what remains after this process's VmSize, and is 0 when VmSize exceeds the
    // total.
    status.availableVirtual = status.totalVirtual > used ? status.totalVirtual - used : 0;
    return status;
}

namespace {
std::mutex g_supplyMutex;
std::filesystem::path g_supplyFolder;
}  // namespace

std::filesystem::path powerSupplyFolder() {
    const std::lock_guard lock(g_supplyMutex);
    // An empty override means the sysfs default, so setting an empty path restores it.
    return g_supplyFolder.empty() ? std::filesystem::path("/sys/class/power_supply")
                                  : g_supplyFolder;
}

void setPowerSupplyFolder(const std::filesystem::path& folder) {
    const std::lock_guard lock(g_supplyMutex);
    g_supplyFolder = folder;
}

PowerStatus powerStatus(const std::filesystem::path& supplies) {
    PowerStatus status;
    bool sawMains = false, mainsOnline = false, sawBattery = false;
    std::error_code error;
    // A folder that cannot be listed gives no entries, through the error code, and so reports no
    // battery.
    for (const auto& entry : std::filesystem::directory_iterator(supplies, error)) {
        const std::filesystem::path dir = entry.path();
        const std::string type = readFile(dir / "type");
        if (type == "Mains" || type == "USB") {
            sawMains = true;
            // Mains and USB supplies both count; any one that reads online=1 puts the machine on
            // line.
            mainsOnline = mainsOnline || readNumber(dir / "online", 0) == 1;
        } else if (type == "Battery" && !sawBattery && readNumber(dir / "present", 1) == 1) {
            sawBattery = true;
            const std::int64_t percent = readNumber(dir / "capacity", -1);
            const std::string state = readFile(dir / "status");
            status.batteryLifePercent = percent >= 0 && percent <= 100
                                            ? static_cast<std::uint8_t>(percent)
                                            : battery::PercentUnknown;
            status.batteryFlag = flagForPercent(percent);
            if (state == "Charging")
                status.batteryFlag |= battery::Charging;
            // A charging or full battery implies external power even when no mains entry exists or
            // it reads offline.
            if (state == "Charging" || state == "Full")
                mainsOnline = sawMains = true;
            const std::int64_t microvolts = readNumber(dir / "voltage_now", 0);
            status.batteryVoltage = static_cast<std::uint32_t>(microvolts / 1000);
            const std::int64_t microamps = readNumber(dir / "current_now", 0);
            const std::int64_t signedMilliamps =
                state == "Discharging" ? -(microamps / 1000) : microamps / 1000;
            status.batteryCurrent = static_cast<std::int32_t>(signedMilliamps);
            const std::int64_t seconds = readNumber(dir / "time_to_empty_now", -1);
            if (seconds >= 0)
                status.batteryLifeTime = static_cast<std::uint32_t>(seconds);
            const std::int64_t temperature = readNumber(dir / "temp", -1);
            if (temperature >= 0)
                status.batteryTemperature = static_cast<std::uint32_t>(temperature);
        }
    }
    if (!sawBattery)
        status.batteryFlag = battery::NoBattery;
    // A machine with neither a battery nor a mains entry (a desktop, a server) runs on mains.
    status.acLineStatus = sawMains ? (mainsOnline ? 1 : 0) : (sawBattery ? 255 : 1);
    return status;
}

PlatformVersion platformVersion() noexcept {
    return {5, 2, 1};
}

bool isEarlyPlatform() noexcept {
    const PlatformVersion version = platformVersion();
    // True only for a major version below 4 with build 1–9999; with the version returned above,
    // the result is false.
    return version.major < 4 && version.build >= 1 && version.build <= 9999;
}

bool processorIsXScale(const std::filesystem::path& cpuinfo) {
    std::istringstream lines(readFile(cpuinfo));
    for (std::string line; std::getline(lines, line);) {
        // Only lines that start with "Processor" or "model name" are checked for XScale.
        const bool names = line.starts_with("Processor") || line.starts_with("model name");
        if (names && line.find("XScale") != std::string::npos)
            return true;
    }
    return false;
}

WString oemInfo() {
    const std::string vendor = readFile("/sys/class/dmi/id/sys_vendor");
    const std::string product = readFile("/sys/class/dmi/id/product_name");
    // Vendor and product are joined by a space when both exist; either one alone is used as it is.
    std::string text = vendor.empty() ? product : product.empty() ? vendor : vendor + " " + product;
    if (text.empty())
        text = "Linux device";
    return text::fromUtf8(text);
}

}  // namespace zavro::sys
