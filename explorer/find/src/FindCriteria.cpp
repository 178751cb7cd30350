/*
 * Implements the tests that FindCriteria declares, on times counted in 100-nanosecond ticks, along
 * with the unit table and the threshold for the modified-within test.
 */
#include "find/FindCriteria.h"

namespace zavro::find {

namespace {

constexpr std::uint64_t kMinute = 600'000'000;
constexpr std::uint64_t kDay = 864'000'000'000;

// Either end at zero turns the range test off, so every time passes.
bool inRange(sys::FileTime time, sys::FileTime from, sys::FileTime to) noexcept {
    return from.ticks == 0 || to.ticks == 0 || (time.ticks >= from.ticks && time.ticks <= to.ticks);
}

}  // namespace

bool SizeTest::passes(std::uint64_t size) const noexcept {
    // The bound saturates to the largest value instead of overflowing. With operand 5 and shift 10
    // it is 5120, so Less passes 5119 and Greater passes 5121.
    const std::uint64_t bound = shift >= 64 || operand > (~std::uint64_t{0} >> shift)
                                    ? ~std::uint64_t{0}
                                    : operand << shift;
    switch (op) {
        case SizeOperator::Less:
            return size < bound;
        case SizeOperator::Greater:
            return bound < size;
        case SizeOperator::Equal:
            // Equal passes a band: operand 5 at shift 10 takes sizes 5120 through 6143.
            return (shift >= 64 ? 0 : size >> shift) == operand;
    }
    return false;
}

bool FindCriteria::passesFileTests(WStringView name, std::uint32_t fileAttributes,
                                   sys::FileTime lastWrite, std::uint64_t fileSize) const noexcept {
    return names.matches(name) && (!attributes || (fileAttributes & *attributes) != 0) &&
           inRange(lastWrite, dateFrom, dateTo) &&
           (!modifiedSince || lastWrite.ticks >= modifiedSince->ticks) &&
           (!size || size->passes(fileSize));
}

bool FindCriteria::folderIsHit(WStringView name, std::uint32_t folderAttributes,
                               sys::FileTime lastWrite) const noexcept {
    return !text && !size && names.matches(name) &&
           (!attributes || (folderAttributes & *attributes) != 0) &&
           inRange(lastWrite, dateFrom, dateTo) &&
           (!modifiedSince || lastWrite.ticks >= modifiedSince->ticks);
}

std::uint64_t timeUnitLength(std::uint32_t index) noexcept {
    static constexpr std::uint64_t kUnits[] = {kMinute,  60 * kMinute, kDay,
                                               7 * kDay, 31 * kDay,    365 * kDay};
    // The units are minute, hour, day, week, 31-day month and 365-day year; 10'000'000 ticks is a
    // second.
    return index < std::size(kUnits) ? kUnits[index] : 10'000'000;
}

sys::FileTime modifiedSinceThreshold(sys::FileTime now, std::uint32_t count,
                                     std::uint32_t unitIndex) noexcept {
    const std::uint64_t unit = timeUnitLength(unitIndex);
    std::uint64_t start = now.ticks;
    if (unit >= kDay) {
        // From the start of the current local day.
        const std::uint64_t local = sys::fileTimeToLocal(now).ticks;
        // Dropping the remainder of kDay gives local midnight, which is then turned back into file
        // time.
        start = sys::localToFileTime(sys::FileTime{local - local % kDay}).ticks;
    }
    const std::uint64_t span = static_cast<std::uint64_t>(count) * unit;
    // A span longer than the time since tick zero clamps to 0, which accepts every time.
    return sys::FileTime{span > start ? 0 : start - span};
}

}  // namespace zavro::find
