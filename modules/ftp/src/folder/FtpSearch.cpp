/*
 * Keeps the remote find settings in the local-machine registry and runs the remote search. load
 * reads each value with a fallback, save writes each one back, and criteria turns them into find
 * tests at a given moment. searchRemote walks the tree depth-first through the site's connection.
 * It counts hits, reports them through whichever callbacks are set, then drops the site's cache.
 */
#include "FtpSearch.h"

#include <algorithm>

#include "FtpItem.h"
#include "platform/registry/Settings.h"

namespace zavro::ftpsites {

namespace {

constexpr WStringView kKey = u"Software\\ZAVRO\\FTP\\FindFile";
const auto kRoot = registry::RootKey::LocalMachine;

// A missing or unreadable value gives fallback.
std::uint32_t readNumber(WStringView name, std::uint32_t fallback) {
    return registry::readDword(kRoot, kKey, name).value_or(fallback);
}

// A file time kept as two DWORDs, with a missing half reading as 0: high 1 and low 5 give
// 4294967301.
sys::FileTime readTime(WStringView low, WStringView high) {
    return {static_cast<std::uint64_t>(readNumber(high, 0)) << 32 | readNumber(low, 0)};
}

void write(WStringView name, std::uint32_t value) {
    (void)registry::writeDword(kRoot, kKey, name, value);
}

// Walks one folder; false once the search was stopped.
bool walk(ftp::FtpSite& site, const WString& remote, const WString& shown,
          const find::FindCriteria& criteria, bool subfolders,
          const RemoteSearchCallbacks& callbacks, std::uint64_t& hits) {
    if (callbacks.stopped && callbacks.stopped())
        return false;
    if (callbacks.entering)
        callbacks.entering(shown);
    // "/" is listed as it is; any other folder gets a trailing "/", so "/pub" is listed as
    // "/pub/".
    auto listed = site.connection.list(remote == u"/" ? remote : remote + u"/");
    // A folder that cannot be listed is skipped rather than stopping the search.
    if (!listed)
        return true;
    // Only files are tested; folders are only walked into, after every file of this folder.
    for (const ftp::FtpEntry& entry : *listed) {
        // Listed times are the server's local ones.
        if (!entry.isDirectory() &&
            criteria.passesFileTests(entry.name, entry.attributes,
                                     sys::localToFileTime(entry.lastWriteTime), entry.size)) {
            ++hits;
            if (callbacks.hit)
                callbacks.hit(entry.name, shown);
        }
    }
    if (!subfolders)
        return true;
    for (const ftp::FtpEntry& entry : *listed) {
        // The remote path joins with "/" while the shown path joins with "\", so each level passes
        // both along.
        if (!entry.isDirectory() || !ftp::isSafeEntryName(entry.name))
            continue;
        // A stop deep in the tree unwinds through every level without listing more folders.
        if (!walk(site, joinRemote(remote, entry.name), shown + u'\\' + entry.name, criteria,
                  subfolders, callbacks, hits)) {
            return false;
        }
    }
    return true;
}

}  // namespace

SearchSettings SearchSettings::load() {
    SearchSettings settings;
    // Defaults: subfolders on, no start folder, every name, and time unit 2.
    settings.subfolders = readNumber(u"SearchSubdirs", 1) != 0;
    settings.startFolder = registry::readString(kRoot, kKey, u"SearchPath").value_or(u"");
    settings.filter = registry::readString(kRoot, kKey, u"Filter").value_or(u"*.*");
    settings.dateFrom = readTime(u"DateFromLow", u"DateFromHigh");
    settings.dateTo = readTime(u"DateToLow", u"DateToHigh");
    // Amounts are stored as DWORDs and cast back, so a negative amount round-trips: -3 is written
    // as 4294967293 and reads back as -3.
    settings.olderThan = static_cast<std::int32_t>(readNumber(u"OlderThan", 0));
    settings.timeUnit = readNumber(u"TimeUnits", 2);
    settings.fileSize = static_cast<std::int32_t>(readNumber(u"FileSize", 0));
    settings.sizeUnit = readNumber(u"SizeUnit", 1);
    settings.sizeOperand = static_cast<std::int32_t>(readNumber(u"SizeOperand", 0));
    return settings;
}

void SearchSettings::save() const {
    write(u"SearchSubdirs", subfolders ? 1 : 0);
    (void)registry::writeString(kRoot, kKey, u"SearchPath", startFolder);
    (void)registry::writeString(kRoot, kKey, u"Filter", filter);
    write(u"DateFromLow", dateFrom.low());
    write(u"DateFromHigh", dateFrom.high());
    write(u"DateToLow", dateTo.low());
    write(u"DateToHigh", dateTo.high());
    write(u"OlderThan", static_cast<std::uint32_t>(olderThan));
    write(u"TimeUnits", timeUnit);
    write(u"FileSize", static_cast<std::uint32_t>(fileSize));
    write(u"SizeUnit", sizeUnit);
    write(u"SizeOperand", static_cast<std::uint32_t>(sizeOperand));
}

// Each test is added only for a positive amount; the operator is clamped to -1..1, and a size of 5
// with unit 2 gets operand 5 and shift 20, unit 0 shift 0, any other unit shift 10.
find::FindCriteria SearchSettings::criteria(sys::FileTime now) const {
    find::FindCriteria criteria;
    criteria.names = find::NameFilter::parse(filter);
    criteria.dateFrom = dateFrom;
    criteria.dateTo = dateTo;
    if (olderThan > 0)
        criteria.modifiedSince =
            find::modifiedSinceThreshold(now, static_cast<std::uint32_t>(olderThan), timeUnit);
    if (fileSize > 0) {
        find::SizeTest size;
        size.op = static_cast<find::SizeOperator>(std::clamp(sizeOperand, -1, 1));
        size.operand = static_cast<std::uint64_t>(fileSize);
        size.shift = sizeUnit == 0 ? 0 : (sizeUnit == 2 ? 20 : 10);
        criteria.size = size;
    }
    return criteria;
}

std::uint64_t searchRemote(ftp::FtpSite& site, const WString& remoteFolder,
                           const WString& shownFolder, const find::FindCriteria& criteria,
                           bool subfolders, const RemoteSearchCallbacks& callbacks) {
    std::uint64_t hits = 0;
    // The walk's stop result is dropped: the hits counted up to a stop are returned either way,
    // and the cache is dropped after every search.
    walk(site, remoteFolder, shownFolder, criteria, subfolders, callbacks, hits);
    site.dropCache();
    return hits;
}

}  // namespace zavro::ftpsites
