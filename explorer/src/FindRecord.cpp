/*
 * Stores the Find settings under FindFile in the settings key and turns them into search criteria.
 * Tables of value names and member pointers drive both loading and saving, so each field is listed
 * once. File times are split into a low and a high 32-bit value. loadFindRecord puts an unknown
 * unit or operator back to its default, and criteriaFor copies only the tests whose switch is on.
 */
#include "FindRecord.h"

#include "SettingsRecord.h"

namespace zavro::explorer {

namespace {

constexpr WStringView kFindFile = u"FindFile";
// The stored form of operator -1, "less than"; 0 and 1 are the other two operators.
constexpr std::uint32_t kOperandLess = 0xFFFFFFFF;

constexpr DwordField<FindRecord> kFindDwords[] = {
    {u"Attribs", &FindRecord::attribs},         {u"SearchSubdirs", &FindRecord::searchSubdirs},
    {u"WholeWords", &FindRecord::wholeWords},   {u"CaseSensitive", &FindRecord::caseSensitive},
    {u"OlderThan", &FindRecord::olderThan},     {u"TimeUnits", &FindRecord::timeUnits},
    {u"FileSize", &FindRecord::fileSize},       {u"SizeUnit", &FindRecord::sizeUnit},
    {u"SizeOperand", &FindRecord::sizeOperand},
};

struct TextField {
    WStringView name;
    // A member pointer into the record; limit is the length a loaded text is cut to.
    WString FindRecord::*member;
    std::size_t limit;
};

constexpr TextField kFindTexts[] = {
    {u"SearchText", &FindRecord::searchText, kMaxSearchText},
    {u"SearchPath", &FindRecord::searchPath, kMaxFindPath},
    {u"Filter", &FindRecord::filter, kMaxFindPath},
};

struct TimeField {
    WStringView low;
    WStringView high;
    sys::FileTime FindRecord::*member;
};

constexpr TimeField kFindTimes[] = {
    {u"DateFromLow", u"DateFromHigh", &FindRecord::dateFrom},
    {u"DateToLow", u"DateToHigh", &FindRecord::dateTo},
};

// Combines the day's date with the given time, read as local time, and converts it. A date that
// cannot be converted gives a zero file time.
sys::FileTime localDayTime(const sys::SystemTime& day, std::uint16_t hour, std::uint16_t minute,
                           std::uint16_t second, std::uint16_t milliseconds) {
    sys::SystemTime time{};
    time.year = day.year;
    time.month = day.month;
    time.day = day.day;
    time.hour = hour;
    time.minute = minute;
    time.second = second;
    time.milliseconds = milliseconds;
    const auto local = sys::systemTimeToFileTime(time);
    return local ? sys::localToFileTime(*local) : sys::FileTime{};
}

}  // namespace

FindRecord loadFindRecord(WStringView settingsKey) {
    FindRecord record;
    const auto key = openSettings(settingsKey, kFindFile);
    if (!key)
        return record;
    readDwords(*key, record, kFindDwords);
    for (const TextField& field : kFindTexts) {
        if (auto text = registry::readString(*key, field.name))
            record.*field.member = text->substr(0, field.limit);
    }
    for (const TimeField& field : kFindTimes) {
        const auto low = registry::readDword(*key, field.low);
        const auto high = registry::readDword(*key, field.high);
        // A time is taken only when both halves are stored. Example: high 1 and low 2 give ticks
        // 0x100000002.
        if (low && high)
            (record.*field.member).ticks = std::uint64_t{*high} << 32 | *low;
    }
    // Values outside the lists would pick no unit or operator at all.
    if (record.sizeUnit >= std::size(kSizeShifts))
        record.sizeUnit = FindRecord{}.sizeUnit;
    // Example: 5 goes back to the default, while 0, 1 and 0xFFFFFFFF stay as they are.
    if (record.sizeOperand > 1 && record.sizeOperand != kOperandLess)
        record.sizeOperand = FindRecord{}.sizeOperand;
    return record;
}

void saveFindRecord(WStringView settingsKey, const FindRecord& record) {
    const auto key = createSettings(settingsKey, kFindFile);
    if (!key)
        return;
    writeDwords(*key, record, kFindDwords);
    for (const TextField& field : kFindTexts)
        (void)registry::writeString(*key, field.name, record.*field.member);
    for (const TimeField& field : kFindTimes) {
        (void)registry::writeDword(*key, field.low, (record.*field.member).low());
        (void)registry::writeDword(*key, field.high, (record.*field.member).high());
    }
}

find::FindCriteria criteriaFor(const FindRecord& record, const FindSwitches& on,
                               sys::FileTime now) {
    find::FindCriteria criteria;
    // The name filter is set in every case; each of the other tests is set only when its switch is
    // on.
    criteria.names = find::NameFilter::parse(record.filter);
    if (on.attributes)
        criteria.attributes = record.attribs;
    if (on.dateRange) {
        criteria.dateFrom = record.dateFrom;
        criteria.dateTo = record.dateTo;
    }
    if (on.modifiedWithin)
        criteria.modifiedSince =
            find::modifiedSinceThreshold(now, record.olderThan, record.timeUnits);
    if (on.size) {
        find::SizeTest size;
        // Going through int32 turns the stored 0xFFFFFFFF into -1.
        size.op = static_cast<find::SizeOperator>(static_cast<std::int32_t>(record.sizeOperand));
        size.operand = record.fileSize;
        // An index outside kSizeShifts falls back to entry 1.
        size.shift = kSizeShifts[record.sizeUnit < std::size(kSizeShifts) ? record.sizeUnit : 1];
        criteria.size = size;
    }
    // Text search needs both its switch and a text that is not empty.
    if (on.text && !record.searchText.empty())
        criteria.text.emplace(record.searchText, record.wholeWords != 0, record.caseSensitive != 0);
    return criteria;
}

DateRange wholeDays(const sys::SystemTime& first, const sys::SystemTime& last) {
    // Covers both days whole: from the first day's start to the last millisecond of the last day.
    return {localDayTime(first, 0, 0, 0, 0), localDayTime(last, 23, 59, 59, 999)};
}

}  // namespace zavro::explorer
