#pragma once

#include <cstdint>

#include "find/FindCriteria.h"
#include "platform/base/WString.h"
#include "platform/sys/Time.h"

// The Find command's stored record ("FindFile" below the settings key) and the criteria a search
// makes of it.
namespace zavro::explorer {

inline constexpr std::size_t kMaxSearchText = 256;
inline constexpr std::size_t kMaxFindPath = 260;

// Size units by their stored index, and the shift each stands for.
inline constexpr unsigned kSizeShifts[] = {0, 10, 20};

struct FindRecord {
    std::uint32_t attribs = find::attrib::ReadOnly | find::attrib::Archive;
    std::uint32_t searchSubdirs = 1;  // kept for the record; a search always descends
    std::uint32_t wholeWords = 0;
    std::uint32_t caseSensitive = 0;
    WString searchText;
    WString searchPath;  // written on every search, never read back
    WString filter = u"*.*";
    sys::FileTime dateFrom;
    sys::FileTime dateTo;
    std::uint32_t olderThan = 0;
    std::uint32_t timeUnits = 2;
    std::uint32_t fileSize = 0;
    std::uint32_t sizeUnit = 1;
    std::uint32_t sizeOperand = 0;  // -1, 0 or 1 as a DWORD

    friend bool operator==(const FindRecord&, const FindRecord&) = default;
};

// Which tests take part; never stored, all off whenever the dialog opens.
struct FindSwitches {
    bool attributes = false;
    bool dateRange = false;
    bool modifiedWithin = false;
    bool size = false;
    bool text = false;
};

// Missing values keep their defaults; a "SizeUnit" or "SizeOperand" outside its range and texts
// longer than their fields are brought back within them.
[[nodiscard]] FindRecord loadFindRecord(WStringView settingsKey);
void saveFindRecord(WStringView settingsKey, const FindRecord& record);

// The engine's criteria for a search started at `now`.
[[nodiscard]] find::FindCriteria criteriaFor(const FindRecord& record, const FindSwitches& on,
                                             sys::FileTime now);

// The date range of the pickers' days (local time): from 00:00:00.000 of the first to
// 23:59:59.999 of the second, as UTC file times.
struct DateRange {
    sys::FileTime from;
    sys::FileTime to;
};
[[nodiscard]] DateRange wholeDays(const sys::SystemTime& first, const sys::SystemTime& last);

}  // namespace zavro::explorer
