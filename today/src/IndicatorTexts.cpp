/*
 * Turns storage counts and battery readings into the indicator texts through the loaded format
 * strings. formatSize scales bytes to a short unit text used by storageStatus, which shows free,
 * used, total or used percent; nextMode steps a tap through those four modes in turn.
 * batteryStatus prefers a known percentage and falls back to a word from the battery flag.
 */
#include "IndicatorTexts.h"

#include "TodayStrings.h"
#include "platform/sys/SystemStatus.h"
#include "platform/text/Format.h"
#include "support/Texts.h"

namespace zavro::today {

WString formatSize(std::uint64_t bytes) {
    constexpr char16_t kUnits[] = u"BkMGT";
    double value = static_cast<double>(bytes);
    int divisions = 0;
    // Divides while the value is 100 or more, up to T. Example: 1536 gives 1.5 and "1.5k"; 250000
    // gives 244.1, then 0.24 and "0.2M".
    while (value >= 100 && divisions < 4) {
        value /= 1024;
        ++divisions;
    }
    return text::format(value < 10 ? u"%.01f%c" : u"%.0f%c", value, kUnits[divisions]);
}

int percentFree(std::uint64_t freeBytes, std::uint64_t totalBytes) noexcept {
    // Zero total gives 0; free above total counts as all free.
    if (totalBytes == 0)
        return 0;
    return static_cast<int>(std::min<std::uint64_t>(freeBytes, totalBytes) * 100 / totalBytes);
}

WString storageStatus(StorageMode mode, std::uint64_t freeBytes, std::uint64_t totalBytes) {
    switch (mode) {
        case StorageMode::Free:
            return support::formatText(ids::StorageFree, formatSize(freeBytes));
        case StorageMode::Used:
            return support::formatText(ids::StorageUsed,
                                       formatSize(totalBytes - std::min(freeBytes, totalBytes)));
        case StorageMode::Total:
            return support::formatText(ids::StorageTotal, formatSize(totalBytes));
        case StorageMode::Percent:
            break;
    }
    // Percent shows the used share: 30 free of 120 is 25 free, shown as 75.
    return support::formatText(ids::Percent, 100 - percentFree(freeBytes, totalBytes));
}

StorageMode nextMode(StorageMode mode) noexcept {
    // Adds one and wraps value 3 back to 0.
    return static_cast<StorageMode>((static_cast<std::uint32_t>(mode) + 1) % 4);
}

WString batteryStatus(std::uint8_t flag, std::uint8_t percent) {
    // Any value above 100 means the percentage is unknown, so the flag decides the text.
    if (percent <= 100)
        return support::formatText(ids::Percent, int{percent});
    if (flag == sys::battery::Unknown || flag == sys::battery::NoBattery)
        return support::loadText(ids::BatteryUnknown);
    std::uint32_t word = ids::BatteryUnknown;
    // High wins over Low, Low over Critical; a flag with none of them keeps the unknown word.
    if (flag & sys::battery::High)
        word = ids::BatteryHigh;
    else if (flag & sys::battery::Low)
        word = ids::BatteryLow;
    else if (flag & sys::battery::Critical)
        word = ids::BatteryCritical;
    WString status = support::loadText(word);
    if (flag & sys::battery::Charging)
        status += u' ' + support::loadText(ids::BatteryCharging);
    return status;
}

}  // namespace zavro::today
