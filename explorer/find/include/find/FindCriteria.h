#pragma once

#include <cstdint>
#include <optional>

#include "find/NameFilter.h"
#include "find/TextSearch.h"
#include "platform/sys/Time.h"

// What a search asks of each item besides being in the folder searched.
namespace zavro::find {

// Attribute bits of the attribute test; ROM counts for files in ROM and ROM modules.
namespace attrib {
inline constexpr std::uint32_t ReadOnly = 0x01;
inline constexpr std::uint32_t Hidden = 0x02;
inline constexpr std::uint32_t System = 0x04;
inline constexpr std::uint32_t Archive = 0x20;
inline constexpr std::uint32_t Rom = 0x2040;
}  // namespace attrib

// Size operators, as "SizeOperand" stores them.
enum class SizeOperator : std::int32_t { Less = -1, Equal = 0, Greater = 1 };

// The size test: with the unit's shift s, Equal passes when size >> s is the operand, Greater
// when operand << s < size, Less when size < operand << s. Sizes are 64-bit throughout.
struct SizeTest {
    SizeOperator op = SizeOperator::Equal;
    std::uint64_t operand = 0;
    unsigned shift = 10;  // 0 bytes, 10 kB, 20 MB

    [[nodiscard]] bool passes(std::uint64_t size) const noexcept;
};

struct FindCriteria {
    NameFilter names;
    std::optional<std::uint32_t> attributes;  // at least one bit of the mask
    // Last-write time within [from, to], both ends inclusive; a zero end switches the test off.
    sys::FileTime dateFrom;
    sys::FileTime dateTo;
    std::optional<sys::FileTime> modifiedSince;
    std::optional<SizeTest> size;
    std::optional<TextSearch> text;

    // Whether a test looks at more of an item than its name and kind.
    [[nodiscard]] bool needsItemData() const noexcept {
        return attributes || (dateFrom.ticks != 0 && dateTo.ticks != 0) || modifiedSince || size;
    }
    // The tests of a file other than its contents, in their order.
    [[nodiscard]] bool passesFileTests(WStringView name, std::uint32_t attributes,
                                       sys::FileTime lastWrite, std::uint64_t size) const noexcept;
    // Whether a folder is a hit of its own: no text or size test, and its name and data pass.
    [[nodiscard]] bool folderIsHit(WStringView name, std::uint32_t attributes,
                                   sys::FileTime lastWrite) const noexcept;
};

// The units of the "modified within" test, by their stored index; any other index is a second.
[[nodiscard]] std::uint64_t timeUnitLength(std::uint32_t index) noexcept;

// The earliest last-write time that "modified within the last `count` units" accepts at `now`:
// for units of a day and longer counted from the start of the current (local) day.
[[nodiscard]] sys::FileTime modifiedSinceThreshold(sys::FileTime now, std::uint32_t count,
                                                   std::uint32_t unitIndex) noexcept;

}  // namespace zavro::find
