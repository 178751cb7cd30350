#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "ZipEntryList.h"
#include "platform/base/WString.h"
#include "platform/fs/FileFinder.h"
#include "platform/sys/Time.h"
#include "zip/ZipEngine.h"

// One zip file the module has met: its cached listing (kept while the file's time, size and the
// code page stay the same, and dropped after every write of our own, since a rewrite within the
// same second may keep both), its password, and the last engine result.
namespace zavro::zip {

// Whoever runs an engine call answers its reports and questions other than the listing's.
class ZipArchive;

class ArchiveSession {
public:
    virtual ~ArchiveSession() = default;
    virtual std::intptr_t onEvent(int kind, char16_t* text, std::intptr_t value) = 0;
    // The password of the archive's encrypted entries, once the archive has none to give:
    // written into `buffer` (NUL-terminated) and kept in the archive. False: none was given.
    virtual bool askPassword(ZipArchive& archive, std::span<char16_t> buffer) = 0;
};

// A document opened from the archive: its entry (its path below the document folder) and the
// extracted file's time, size and attributes at the time, to tell whether it was changed.
struct OpenedDocument {
    WString name;
    sys::FileTime time;
    std::uint64_t size = 0;
    std::uint32_t attributes = 0;

    [[nodiscard]] bool differsFrom(const fs::FindData& now) const noexcept {
        return now.lastWriteTime != time || now.size != size || now.attributes != attributes;
    }
};

class ZipArchive {
public:
    explicit ZipArchive(WString path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    [[nodiscard]] const WString& path() const noexcept { return m_path; }
    // Points the archive at another file (a renamed archive, or a new one): the password goes
    // unless it is to be remembered, and the cached listing and comment go.
    void setPath(WString path);

    // Reads the listing again unless the cached one is still current; the listing's result.
    ZipEngineResult refresh();
    // Forgets the cached listing; the module's own writes call it.
    void invalidate() noexcept;
    [[nodiscard]] const ZipEntryList& entries() const noexcept { return m_entries; }
    [[nodiscard]] ZipEngineResult result() const noexcept { return m_result; }

    // Runs one engine call on this archive with `session` answering its events (none: every
    // question is answered no); the result is kept. Without memory to run it (the shell was
    // asked once to free some), the call is not made and the result is `outOfMemory`: 4 for the
    // reading side's calls, 1004 for the writing side's.
    ZipEngineResult run(ArchiveSession* session, const std::function<ZipEngineResult()>& call,
                        ZipEngineResult outOfMemory = zipresult::OutOfMemory);

    // The password of the archive's encrypted entries, and whether to use it without asking.
    [[nodiscard]] const char16_t* password() const noexcept { return m_password.data(); }
    [[nodiscard]] bool hasPassword() const noexcept { return m_password[0] != u'\0'; }
    [[nodiscard]] bool remembersPassword() const noexcept { return m_rememberPassword; }
    void setPassword(WStringView password, bool remember) noexcept;

    // The documents opened from this archive while the module lives (one record per entry: a
    // document opened again keeps its first record).
    [[nodiscard]] const std::vector<OpenedDocument>& openedDocuments() const noexcept {
        return m_documents;
    }
    [[nodiscard]] const OpenedDocument* openedDocument(WStringView name) const noexcept;
    void addOpenedDocument(WStringView name, const fs::FindData& extracted);

private:
    std::intptr_t dispatch(int kind, char16_t* text, std::intptr_t value);

    WString m_path;
    ZipEntryList m_entries;
    bool m_listed = false;
    sys::FileTime m_cachedTime;
    std::uint64_t m_cachedSize = 0;
    std::uint32_t m_cachedCodePage = 0;
    ZipEngineResult m_result = 0;
    std::array<char16_t, kPasswordBuffer> m_password{};
    bool m_rememberPassword = false;
    ArchiveSession* m_session = nullptr;
    std::vector<OpenedDocument> m_documents;
};

// Every archive of the process, by path without regard to case; archives live until the module
// is destroyed, so items may point at them.
class ZipArchiveList {
public:
    // The archive of a zip file, made on first use and listed when its file changed.
    [[nodiscard]] ZipArchive& lookup(WStringView path);
    // Whether an archive pointer kept in an item is still one of the list's.
    [[nodiscard]] bool holds(const ZipArchive* archive) const noexcept;
    [[nodiscard]] std::span<const std::unique_ptr<ZipArchive>> archives() const noexcept {
        return m_archives;
    }
    void clear() noexcept { m_archives.clear(); }

private:
    std::vector<std::unique_ptr<ZipArchive>> m_archives;
};

[[nodiscard]] ZipArchiveList& archiveList();

}  // namespace zavro::zip
