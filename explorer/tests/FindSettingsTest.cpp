/*
 * Tests how the Find command's settings move between the registry and a FindRecord, how its filter
 * and text histories are kept, and how criteriaFor turns a record and a set of switches into
 * find::FindCriteria. The fixture tests load, save and check their results against raw values
 * written or read with registry calls on kFindKey and kSearchesKey. Those raw values are the same
 * ones the load and save functions use under kSettings, so clamping, truncation and value naming
 * can be checked directly. Each fixture test runs with its own TestDevice, and the first test
 * expects nothing stored at the start.
 */
#include <gtest/gtest.h>

#include "FindHistory.h"
#include "FindRecord.h"
#include "platform/registry/Settings.h"
#include "testing/TestDevice.h"

// The Find command's stored record, its histories and the criteria made of them.
namespace zavro::explorer {
namespace {

// The base path handed to the load and save functions; the two keys below are the subkeys they are
// expected to use beneath it.
constexpr WStringView kSettings = u"Software\\ZAVRO\\Explorer\\";
constexpr WStringView kFindKey = u"Software\\ZAVRO\\Explorer\\FindFile";
constexpr WStringView kSearchesKey = u"Software\\ZAVRO\\Explorer\\FileSearches";
constexpr auto kLm = registry::RootKey::LocalMachine;

class FindSettingsTest : public ::testing::Test {
protected:
    // Built before each test body and destroyed after it, so the registry calls in every fixture
    // test run with a device in place.
    testing::TestDevice device;
};

TEST_F(FindSettingsTest, AnEmptyRegistryGivesTheDefaultsAndARecordComesBackAsSaved) {
    const FindRecord fresh = loadFindRecord(kSettings);
    EXPECT_EQ(fresh, FindRecord{});
    // These exact default values are pinned so that a change to FindRecord's initializers fails
    // here as well as in the equality above.
    EXPECT_EQ(fresh.attribs, 33u);
    EXPECT_EQ(fresh.filter, u"*.*");
    EXPECT_EQ(fresh.timeUnits, 2u);
    EXPECT_EQ(fresh.sizeUnit, 1u);

    FindRecord record;
    // Each field gets a value different from its default, so a field that load or save skips
    // breaks the equality below. The values include non-ASCII text, a filter with a separator,
    // 64-bit dates and the largest 32-bit operand.
    record.attribs = 0x2040;
    record.wholeWords = 1;
    record.searchText = u"привет";
    record.searchPath = u"\\My Documents";
    record.filter = u"*.txt;doc";
    record.dateFrom.ticks = 0x01D9'0000'1234'5678;
    record.dateTo.ticks = 0x01DA'FFFF'0000'0001;
    record.olderThan = 7;
    record.timeUnits = 4;
    record.fileSize = 5;
    record.sizeUnit = 2;
    record.sizeOperand = 0xFFFFFFFF;
    saveFindRecord(kSettings, record);
    EXPECT_EQ(loadFindRecord(kSettings), record);
    // The halves of a date are stored as the record names them.
    EXPECT_EQ(registry::readDword(kLm, kFindKey, u"DateFromLow"), 0x1234'5678u);
    // 0x01D9'0000'1234'5678 splits into the low 32 bits 0x1234'5678 and the high 32 bits
    // 0x01D9'0000, which are read here as two separate values.
    EXPECT_EQ(registry::readDword(kLm, kFindKey, u"DateFromHigh"), 0x01D9'0000u);
}

TEST_F(FindSettingsTest, StoredValuesOutOfRangeFallBackOrAreCut) {
    struct Case {
        std::uint32_t sizeUnit, sizeOperand, wantUnit, wantOperand;
    };
    // In these cases, units 0 to 2 keep their operand, even 0xFFFFFFFF. Units 3, 40 and 0xFFFFFFFF
    // set the unit to 1 and the operand to 0 together.
    const Case cases[] = {
        {0, 1, 0, 1},           {2, 0xFFFFFFFF, 2, 0xFFFFFFFF}, {3, 2, 1, 0},
        {40, 0xFFFFFFFE, 1, 0}, {0xFFFFFFFF, 0x80000000, 1, 0},
    };
    // Both values are rewritten before each load, so no case depends on what the previous one left
    // stored.
    for (const Case& c : cases) {
        (void)registry::writeDword(kLm, kFindKey, u"SizeUnit", c.sizeUnit);
        (void)registry::writeDword(kLm, kFindKey, u"SizeOperand", c.sizeOperand);
        const FindRecord record = loadFindRecord(kSettings);
        EXPECT_EQ(record.sizeUnit, c.wantUnit) << c.sizeUnit;
        EXPECT_EQ(record.sizeOperand, c.wantOperand) << c.sizeOperand;
        // Whatever was stored, the criteria are made without reaching outside the unit table.
        FindSwitches on;
        on.size = true;
        // Only the size switch is on. Whatever unit the load produced, the shift of the resulting
        // size test must stay at most 20.
        EXPECT_LE(criteriaFor(record, on, {}).size->shift, 20u);
    }
    (void)registry::writeString(kLm, kFindKey, u"SearchText", WString(300, u'x'));
    (void)registry::writeString(kLm, kFindKey, u"Filter", WString(400, u'*'));
    const FindRecord record = loadFindRecord(kSettings);
    // The stored strings are 300 and 400 characters long, so exact equality holds only while
    // kMaxSearchText is under 300 and kMaxFindPath under 400.
    EXPECT_EQ(record.searchText.size(), kMaxSearchText);
    EXPECT_EQ(record.filter.size(), kMaxFindPath);
}

TEST_F(FindSettingsTest, TheFilterHistoryStartsWithItsListMovesRepeatsUpAndKeepsTen) {
    std::vector<WString> history = loadFilterHistory(kSettings);
    ASSERT_EQ(history.size(), 6u);
    EXPECT_EQ(history.front(), u"*.*");
    EXPECT_EQ(history[3], u"*.psw;*.doc;*.dot;*.pwi;*.pxt;*.xls;*.xlt");
    EXPECT_EQ(history.back(), u"*.mp3");

    rememberFilter(history, u"*.zip");
    EXPECT_EQ(history.front(), u"*.zip");
    EXPECT_EQ(std::count(history.begin(), history.end(), u"*.zip"), 1);
    // The size stays 6 and one copy remains, so *.zip is already among the six defaults and only
    // moves to the front.
    EXPECT_EQ(history.size(), 6u);
    for (const char16_t* filter : {u"a", u"b", u"c", u"d", u"e", u"f"})
        rememberFilter(history, filter);
    // Trace: *.zip first and the other five after it, then six more names make twelve, cut to ten.
    // f to a fill 0 to 5, *.zip lands at 6, *.* at 7, and the next default at 8. The last two
    // defaults, *.mp3 among them, drop off.
    ASSERT_EQ(history.size(), kHistoryLength);
    EXPECT_EQ(history.front(), u"f");
    EXPECT_EQ(history[6], u"*.zip");
    EXPECT_EQ(history[8], u"*.exe");

    saveFilterHistory(kSettings, history);
    // Entries are stored under value names that are their index in the list, starting at "0".
    EXPECT_EQ(registry::readString(kLm, kSearchesKey, u"0"), WString(u"f"));
    EXPECT_EQ(registry::readString(kLm, kSearchesKey, u"8"), WString(u"*.exe"));
    EXPECT_EQ(loadFilterHistory(kSettings), history);

    // A shorter list leaves no older entries behind.
    saveFilterHistory(kSettings, std::vector<WString>{u"*.txt"});
    EXPECT_EQ(loadFilterHistory(kSettings), std::vector<WString>{u"*.txt"});
}

TEST(TextHistoryTest, KeepsTenShortTextsNewestFirstWithoutRepeats) {
    TextHistory history;
    history.remember(u"cat");
    // Compared against the newest entry without regard to case, so the newest is kept as first
    // written.
    history.remember(u"CAT");  // the newest again, in other letters
    EXPECT_EQ(history.entries(), std::vector<WString>{u"cat"});
    history.remember(u"dog");
    history.remember(u"cat");  // an older exact repeat moves up
    EXPECT_EQ(history.entries(), (std::vector<WString>{u"cat", u"dog"}));
    // An older entry is moved up only on an exact match, so "dog" stays next to "Dog".
    history.remember(u"Dog");  // differs from the newest: added, the other spelling stays
    EXPECT_EQ(history.entries(), (std::vector<WString>{u"Dog", u"cat", u"dog"}));
    history.remember(u"");
    // An empty text is not stored.
    EXPECT_EQ(history.entries().size(), 3u);

    const WString longText(40, u'я');
    history.remember(longText);
    // Only the first kMaxText characters of the 40 are kept.
    EXPECT_EQ(history.entries().front(), longText.substr(0, TextHistory::kMaxText));
    // Twelve letters, a to l, overflow the history, so only the newest ten remain with l first.
    for (char16_t letter = u'a'; letter < u'a' + 12; ++letter)
        history.remember(WString(1, letter));
    EXPECT_EQ(history.entries().size(), kHistoryLength);
    EXPECT_EQ(history.entries().front(), u"l");
}

TEST_F(FindSettingsTest, CriteriaTakeOnlyTheTestsSwitchedOn) {
    FindRecord record;
    record.filter = u";;doc;";
    record.attribs = find::attrib::Hidden;
    record.fileSize = 1;
    record.sizeUnit = 1;
    record.sizeOperand = 0;
    record.searchText = u"cat";
    const find::FindCriteria none = criteriaFor(record, {}, {});
    // The part doc matches MyDocument.txt, and notes.txt fails. The empty parts around the
    // semicolons therefore add nothing that matches every name.
    EXPECT_TRUE(none.names.matches(u"MyDocument.txt"));
    EXPECT_FALSE(none.names.matches(u"notes.txt"));
    EXPECT_FALSE(none.attributes || none.size || none.text || none.modifiedSince);
    EXPECT_FALSE(none.needsItemData());

    // dateRange is left off, so only these three tests join the names.
    const find::FindCriteria all =
        criteriaFor(record, {.attributes = true, .size = true, .text = true}, {});
    EXPECT_EQ(all.attributes, find::attrib::Hidden);
    ASSERT_TRUE(all.size);
    // Equal to 1 kB: 1024 to 2047 bytes.
    struct SizeCase {
        std::uint64_t size;
        bool passes;
    };
    // With unit 1, operand 0 and size 1, the sizes sit on both sides of both edges, so an
    // off-by-one in either bound fails one case.
    for (const SizeCase c : {SizeCase{1023, false}, {1024, true}, {2047, true}, {2048, false}})
        EXPECT_EQ(all.size->passes(c.size), c.passes) << c.size;
    ASSERT_TRUE(all.text);
}

TEST_F(FindSettingsTest, ADateRangeCoversTheWholeOfBothDays) {
    sys::SystemTime first{};
    first.year = 2024;
    first.month = 3;
    first.day = 10;
    sys::SystemTime last = first;
    last.day = 12;
    last.hour = 15;  // the picker's time of day does not count
    const DateRange range = wholeDays(first, last);
    // The expected bounds go through the same two conversions as the range, so they follow
    // whatever local offset that conversion applies. The dereference expects these March 2024
    // times to convert.
    const auto local = [](std::uint16_t day, std::uint16_t hour, std::uint16_t minute,
                          std::uint16_t second, std::uint16_t ms) {
        sys::SystemTime time{};
        time.year = 2024;
        time.month = 3;
        time.day = day;
        time.hour = hour;
        time.minute = minute;
        time.second = second;
        time.milliseconds = ms;
        return sys::localToFileTime(*sys::systemTimeToFileTime(time));
    };
    EXPECT_EQ(range.from, local(10, 0, 0, 0, 0));
    EXPECT_EQ(range.to, local(12, 23, 59, 59, 999));

    FindRecord record;
    record.dateFrom = range.from;
    record.dateTo = range.to;
    const find::FindCriteria criteria = criteriaFor(record, {.dateRange = true}, {});
    struct Case {
        sys::FileTime time;
        bool passes;
    };
    // One millisecond before the first day and the first instant of the day after the last day
    // both fail; the two ends themselves pass.
    const Case cases[] = {
        {local(9, 23, 59, 59, 999), false},
        {local(10, 0, 0, 0, 0), true},
        {local(12, 23, 59, 59, 999), true},
        {local(13, 0, 0, 0, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(criteria.passesFileTests(u"a.txt", 0, c.time, 0), c.passes) << c.time.ticks;
}

}  // namespace
}  // namespace zavro::explorer
