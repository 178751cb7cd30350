/*
 * ZipArchive holds one archive's path, cached listing, password and the documents opened from it.
 * Every engine call goes through run, which checks the path and free memory, routes engine events
 * to dispatch for the call's duration and stores the result. refresh lists the archive again only
 * when the file's time, its size or the code page changed since the last good listing. dispatch
 * handles the listing and password events itself and passes the rest to the session, or answers
 * with defaults. ZipArchiveList owns one archive per path, matched without case, and archiveList
 * gives the single process-wide list.
 */
#include "ZipArchive.h"

#include <algorithm>

#include "ZipOptions.h"
#include "platform/base/SecureWipe.h"
#include "platform/fs/FileFinder.h"
#include "platform/sys/FreeMemory.h"
#include "platform/sys/SystemStatus.h"
#include "platform/text/Case.h"

namespace zavro::zip {

namespace {

// No engine call is started with this much free memory or less.
constexpr std::uint64_t kEngineMemory = 307200;

// Whether there is memory for an engine call, once the shell was asked to free the rest.
bool engineMemoryAvailable() {
    // Free memory is requested only when the first test fails; asking for kEngineMemory + 1
    // matches that test's strict greater-than.
    return sys::memoryStatus().availablePhysical > kEngineMemory ||
           sys::requestFreeMemory(kEngineMemory + 1);
}

}  // namespace

ZipArchive::ZipArchive(WString path) : m_path(std::move(path)) {}

ZipArchive::~ZipArchive() {
    // The whole buffer is wiped, not just the part up to the terminator.
    secureWipe(std::span<char16_t>(m_password));
}

void ZipArchive::setPath(WString path) {
    m_path = std::move(path);
    // A password not marked to be remembered does not carry over to the new path; a remembered one
    // does.
    if (!m_rememberPassword)
        setPassword({}, false);
    invalidate();
}

void ZipArchive::invalidate() noexcept {
    m_listed = false;
    // The cached time, size and code page stay as they are; a false m_listed is enough to make
    // refresh list again.
    m_entries.clear();
}

void ZipArchive::setPassword(WStringView password, bool remember) noexcept {
    secureWipe(std::span<char16_t>(m_password));
    // Input longer than the buffer is cut to its capacity less one, and an empty password leaves
    // only the terminator.
    const std::size_t count = std::min(password.size(), m_password.size() - 1);
    std::copy_n(password.begin(), count, m_password.begin());
    m_password[count] = u'\0';
    m_rememberPassword = remember;
}

const OpenedDocument* ZipArchive::openedDocument(WStringView name) const noexcept {
    const auto found = std::find_if(m_documents.begin(), m_documents.end(), [&](const auto& d) {
        return text::equalsNoCase(d.name, name);
    });
    return found == m_documents.end() ? nullptr : &*found;
}

void ZipArchive::addOpenedDocument(WStringView name, const fs::FindData& extracted) {
    // For a duplicate name, compared without case, the first record's time, size and attributes
    // remain the baseline for detecting changes.
    if (!openedDocument(name))
        m_documents.push_back({WString(name), extracted.lastWriteTime, extracted.size,
                               extracted.attributes});
}

ZipEngineResult ZipArchive::refresh() {
    fs::FindData found;
    // A missing file fails the cache test, so the listing call runs and reports the problem.
    const bool exists = fs::FileFinder::findFirst(m_path, found) != nullptr;
    const std::uint32_t page = processOptions().codePage;
    if (exists && m_listed && found.lastWriteTime == m_cachedTime && found.size == m_cachedSize &&
        page == m_cachedCodePage) {
        // m_result holds the outcome of the latest call made through run on this archive.
        return m_result;
    }
    invalidate();
    // The name code page is taken from the current options before listing, so names are decoded as
    // those options say.
    setNameCodePage(processOptions().namePage());
    ZipEngineResult result =
        run(nullptr, [&] { return UnzipRun(m_path, mode::List, {}, {}, {}); });
    // Entries that did not fit turn even a successful listing into out of memory, and m_result is
    // overwritten to match.
    if (m_entries.dropped()) {
        result = zipresult::OutOfMemory;
        m_result = result;
    }
    // A damaged directory (result 2) still lists what it holds; the result tells the rest.
    if (result == unzip::Ok || result == unzip::FileErrors) {
        // Only these results mark the listing valid and record the file's identity; any other
        // result clears partial entries so no half listing is cached.
        m_listed = true;
        m_cachedTime = found.lastWriteTime;
        m_cachedSize = found.size;
        m_cachedCodePage = page;
    } else {
        m_entries.clear();
    }
    return result;
}

ZipEngineResult ZipArchive::run(ArchiveSession* session,
                                const std::function<ZipEngineResult()>& call,
                                ZipEngineResult outOfMemory) {
    // A missing path is reported before the memory check.
    if (m_path.empty()) {
        m_result = zipresult::MissingArchive;
        return m_result;
    }
    if (!engineMemoryAvailable()) {
        m_result = outOfMemory;
        return m_result;
    }
    // The session and the event callback are set only for this call and cleared afterwards, so
    // dispatch sees the session only while call() runs.
    m_session = session;
    setArchiveEvent([this](int kind, char16_t* text, std::intptr_t value) {
        return dispatch(kind, text, value);
    });
    m_result = call();
    setArchiveEvent({});
    m_session = nullptr;
    return m_result;
}

std::intptr_t ZipArchive::dispatch(int kind, char16_t* text, std::intptr_t value) {
    switch (kind) {
        case event::ListEntry: {
            const auto* record = reinterpret_cast<const ListRecord*>(value);
            // A null name is taken as empty, and one leading backslash is dropped, so "\dir\a.txt"
            // is listed as "dir\a.txt".
            WStringView name(text ? text : u"");
            if (!name.empty() && name.front() == u'\\')
                name.remove_prefix(1);
            m_entries.add(name, {record->size, record->packedSize, record->writeTime.ticks,
                                 record->encrypted});
            return 0;
        }
        case event::Password:
            // The stored password is offered on the first request only if it is remembered; value
            // is the buffer size, so at most value - 1 units are copied before the terminator.
            if (hasPassword() && m_rememberPassword && text && value > 0) {
                const std::size_t count = std::min<std::size_t>(
                    std::char_traits<char16_t>::length(password()), value - 1);
                std::copy_n(password(), count, text);
                text[count] = u'\0';
                return 1;
            }
            [[fallthrough]];
        // A retry never reuses the stored password; the session is asked, and without a session
        // the answer is 0.
        case event::PasswordRetry:
            return m_session && text && value > 0 &&
                           m_session->askPassword(*this, {text, static_cast<std::size_t>(value)})
                       ? 1
                       : 0;
        case event::ZipPassword:
            // Here the buffer is taken to hold kPasswordBuffer units, and the stored password is
            // given whether or not it is remembered.
            if (hasPassword() && text) {
                const std::size_t count = std::min<std::size_t>(
                    std::char_traits<char16_t>::length(password()), kPasswordBuffer - 1);
                std::copy_n(password(), count, text);
                text[count] = u'\0';
                return 1;
            }
            return 0;
    }
    // Any other event goes to the session when there is one.
    if (m_session)
        return m_session->onEvent(kind, text, value);
    switch (kind) {
        case event::UnzipExists:
        case event::ZipExists:
            // Without a session, a file-exists question is answered with skip, so nothing is
            // overwritten.
            return kAnswerSkip;
        default:
            return 0;
    }
}

ZipArchive& ZipArchiveList::lookup(WStringView path) {
    auto found = std::find_if(m_archives.begin(), m_archives.end(), [&](const auto& archive) {
        return text::equalsNoCase(archive->path(), path);
    });
    if (found == m_archives.end()) {
        // Archives are held through unique_ptr, so the reference returned stays valid as the
        // vector grows.
        m_archives.push_back(std::make_unique<ZipArchive>(WString(path)));
        found = m_archives.end() - 1;
    }
    (*found)->refresh();
    return **found;
}

bool ZipArchiveList::holds(const ZipArchive* archive) const noexcept {
    // Only addresses are compared, which tells whether a pointer still names an archive in the
    // list.
    return std::any_of(m_archives.begin(), m_archives.end(),
                       [&](const auto& held) { return held.get() == archive; });
}

ZipArchiveList& archiveList() {
    // Built on first call; the same list then serves the whole process.
    static ZipArchiveList list;
    return list;
}

}  // namespace zavro::zip
