/*
 * Changes an archive by writing a new one. The operations are adding, updating, freshening or
 * moving files in, deleting entries, renaming one entry or a prefix, and setting the comment. Each
 * exported call normalizes the archive path and reads the old directory through openForRewrite. It
 * then decides which entries to keep, rename or add, and hands those choices to rewrite. rewrite
 * copies the preamble and kept entries into an ArchiveWriter, appends new ones, and commits the
 * directory and comment. Every exported call runs inside guarded, so exceptions come back as
 * results.
 */
#include <algorithm>
#include <map>
#include <new>
#include <optional>

#include "ArchiveFile.h"
#include "ArchiveWriter.h"
#include "CentralDirectory.h"
#include "EngineState.h"
#include "EntryEncoder.h"
#include "EntryName.h"
#include "EntryTimes.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/FileFinder.h"
#include "platform/fs/FileOperations.h"
#include "platform/text/Case.h"
#include "zip/ZipEngine.h"

namespace zavro::zip {

namespace {

using namespace records;

// Files the platform keeps in ROM: the ROM attribute and the ROM-module attribute.
constexpr std::uint32_t kRomAttributes = fs::attr::InRom | 0x2000;
// The zip comment length field is 16 bits, so longer encoded comments are refused.
constexpr std::size_t kMaxComment = 0xFFFF;

// An archive read for a rewrite; a missing (or empty) file is a new archive.
struct OpenArchive {
    // Empty for a new archive. The directory is then default-constructed, and rewrite copies
    // nothing from it.
    std::optional<ArchiveFile> file;
    CentralDirectory directory;
};

ZipEngineResult openFailure(ErrorCode error) {
    switch (error) {
        case readerror::Truncated:
            return zipresult::UnexpectedEnd;
        case err::NotEnoughMemory:
            return zipresult::OutOfMemory;
        case err::SharingViolation:
        case err::AccessDenied:
            // Sharing and access failures mean the archive exists but cannot be read. Any code not
            // listed here counts as a structure error.
            return zipresult::ReadFailure;
        default:
            return zipresult::StructureError;
    }
}

// Opens the archive to rewrite, or fails with the engine's result.
std::variant<OpenArchive, ZipEngineResult> openForRewrite(const WString& archive, bool mayBeNew) {
    // Attributes are checked before opening. A file that does not exist counts as new only when
    // the caller allows it, and a read-only file or a folder cannot be replaced.
    auto attributes = fs::getAttributes(archive);
    if (!attributes) {
        if (mayBeNew)
            return OpenArchive{};
        return zipresult::MissingArchive;
    }
    if (*attributes & (fs::attr::ReadOnly | fs::attr::Directory)) {
        return zipresult::CannotCreateOutput;
    }
    auto file = ArchiveFile::open(archive);
    if (!file)
        return openFailure(file.error());
    // A zero-length file is treated like a missing one, so an empty file can become a new archive.
    if (file->size() == 0) {
        if (mayBeNew)
            return OpenArchive{};
        return zipresult::MissingArchive;
    }
    auto directory = CentralDirectory::read(*file, engine::nameCodePage());
    if (!directory)
        return openFailure(directory.error());
    return OpenArchive{std::move(*file), std::move(*directory)};
}

ZipEngineResult writeFailure(ErrorCode error) {
    switch (error) {
        case err::Cancelled:
            return zipresult::Aborted;
        case err::ReadFault:
            return zipresult::ReadFailure;
        case err::OpenFailed:
            return zipresult::FileNotFound;
        case err::NotEnoughMemory:
            return zipresult::OutOfMemory;
        // A full disk and a failure to make the output both report TempFileError.
        case err::DiskFull:
        case err::HandleDiskFull:
        case err::CannotMake:
            return zipresult::TempFileError;
        case err::AccessDenied:
        case err::WriteProtect:
            return zipresult::CannotCreateOutput;
        default:
            return zipresult::WriteFailure;
    }
}

WString normalizeName(WStringView name) {
    WString result(name);
    std::replace(result.begin(), result.end(), u'/', u'\\');
    return result;
}

// Rewrites an archive: kept entries (renamed where rename says so) in their order, then what
// addNew writes, then the directory and the comment.
template <class Keep, class Rename, class AddNew>
ZipEngineResult rewrite(const WString& archive, OpenArchive& open, Keep keep, Rename rename,
                        AddNew addNew, std::string_view comment) {
    // Asks for room equal to the old archive rounded down to whole KiB, plus one KiB. A 5000-byte
    // archive asks for 4096 + 1024 = 5120 bytes; a new archive asks for 1024.
    const std::uint64_t required = (open.file ? open.file->size() : 0) / 1024 * 1024 + 1024;
    auto writer = ArchiveWriter::create(archive, required);
    if (!writer)
        return writeFailure(writer.error() == err::AccessDenied ? err::AccessDenied
                                                                : err::CannotMake);
    if (open.file && open.directory.archiveStart() > 0) {
        // A self-extractor stub or other preamble stays in front of the archive.
        if (auto copied = writer->copyFrom(*open.file, 0, open.directory.archiveStart()); !copied) {
            return writeFailure(copied.error());
        }
    }
    // Kept entries are copied in directory order. Where rename gives a replacement entry, its name
    // goes into the copy.
    for (const ZipEntry& entry : open.directory.entries()) {
        if (!keep(entry))
            continue;
        const std::optional<ZipEntry> renamed = rename(entry);
        if (auto copied = writer->copyEntry(*open.file, entry, renamed); !copied) {
            return writeFailure(copied.error());
        }
    }
    // New entries follow all kept ones. Each failure returns before commit, so the directory and
    // comment are written only after every entry succeeded.
    if (auto added = addNew(*writer); !added)
        return writeFailure(added.error());
    if (auto committed = writer->commit(comment); !committed) {
        return writeFailure(committed.error());
    }
    return zipresult::Ok;
}

bool matchesAny(std::span<const WString> patterns, const ZipEntry& entry) {
    return std::any_of(patterns.begin(), patterns.end(), [&](const WString& pattern) {
        // Each pattern is normalized on every test.
        const WString normalized = normalizeName(pattern);
        if (fs::matchesWildcard(normalized, entry.name))
            return true;
        // A folder name takes what lies under it.
        return !normalized.empty() && normalized.back() == u'\\' &&
               text::startsWithNoCase(entry.name, normalized);
    });
}

std::optional<ZipEntry> renamedEntry(const ZipEntry& entry, const WString& newName) {
    ZipEntry renamed = entry;
    bool utf8 = false;
    // The new name is re-encoded, and the UTF-8 flag is set or cleared by what encodeEntryName
    // reports. Every other field is copied unchanged.
    renamed.rawName = encodeEntryName(newName, engine::nameCodePage(), utf8);
    renamed.name = newName;
    renamed.flags = static_cast<std::uint16_t>((entry.flags & ~kFlagUtf8) | (utf8 ? kFlagUtf8 : 0));
    return renamed;
}

// The files and folders an add names, with the names they are stored under.
struct Collection {
    std::vector<NewEntry> entries;
    int romSkipped = 0;
    bool missing = false;
};

void collectItem(const WString& path, const WString& storedName, const fs::FindData& info,
                 Collection& out) {
    // A folder is added with a trailing backslash before its contents, recursively, so parents
    // always come before children. A folder that cannot be listed contributes only itself.
    if (info.attributes & fs::attr::Directory) {
        out.entries.push_back({path, storedName + u"\\", info});
        auto children = fs::FileFinder::list(path);
        if (!children)
            return;
        for (const fs::FindData& child : *children) {
            collectItem(fs::joinPath(path, child.name), storedName + u"\\" + child.name, child,
                        out);
        }
        return;
    }
    // Files with a ROM attribute are counted and left out; folders are never checked for it.
    if (info.attributes & kRomAttributes) {
        ++out.romSkipped;
        return;
    }
    out.entries.push_back({path, storedName, info});
}

void collect(const WString& path, const WString& storedName, Collection& out) {
    fs::FindData info;
    if (!fs::FileFinder::findFirst(path, info)) {
        // One missing name marks the whole collection, which later fails the add before the
        // archive is opened.
        out.missing = true;
        return;
    }
    collectItem(path, storedName, info, out);
}

// Whether a file is newer than its entry, at the two-second steps of the DOS time.
bool isNewer(const NewEntry& file, const ZipEntry& entry) {
    // The file's time also goes through the DOS conversion, so differences finer than its
    // two-second steps vanish.
    const DosDateTime dos = dosFromFileTime(file.info.lastWriteTime);
    // The date sits in the high 16 bits and the time in the low 16, so one unsigned comparison
    // orders both, and a later date wins whatever the times.
    const std::uint32_t fileStamp = (static_cast<std::uint32_t>(dos.date) << 16) | dos.time;
    const std::uint32_t entryStamp =
        (static_cast<std::uint32_t>(entry.dosDate) << 16) | entry.dosTime;
    return fileStamp > entryStamp;
}

// Deletes what a move put into the archive: files first, then the folders left empty.
void removeMovedSources(const std::vector<NewEntry>& added) {
    for (const NewEntry& entry : added) {
        if (entry.info.attributes & fs::attr::Directory)
            continue;
        // The read-only flag is cleared first so the delete can go through. Failures of either
        // step are ignored, and the file then stays.
        if (entry.info.attributes & fs::attr::ReadOnly) {
            static_cast<void>(fs::setAttributes(entry.sourcePath, fs::attr::Normal));
        }
        static_cast<void>(fs::deleteFile(entry.sourcePath));
    }
    // Folders are removed in reverse collection order, so children go before their parents.
    // Failures are ignored, so a folder that still holds anything stays.
    for (auto it = added.rbegin(); it != added.rend(); ++it) {
        if (it->info.attributes & fs::attr::Directory) {
            static_cast<void>(fs::removeDirectory(it->sourcePath));
        }
    }
}

template <class Run>
ZipEngineResult guarded(Run run) noexcept {
    // Keeps the exported calls noexcept. An allocation failure becomes OutOfMemory, and any other
    // exception becomes InternalError.
    try {
        return run();
    } catch (const std::bad_alloc&) {
        return zipresult::OutOfMemory;
    } catch (...) {
        return zipresult::InternalError;
    }
}

std::optional<WString> normalizedArchive(WStringView archive) {
    auto normalized = fs::normalizePath(archive);
    // A path that normalizes to the bare root names no file and is refused.
    if (!normalized || *normalized == u"\\")
        return std::nullopt;
    return *normalized;
}

}  // namespace

ZipEngineResult ZipAddFiles(WStringView archivePath, WStringView baseFolder,
                            std::span<const WString> names, WStringView pathInArchive, int action,
                            int level, bool, bool, const char16_t* password,
                            const char16_t* comment) noexcept {
    return guarded([&]() -> ZipEngineResult {
        const auto archive = normalizedArchive(archivePath);
        if (!archive || action < action::Add || action > action::Move || level < 0 || level > 9) {
            return zipresult::BadCommandLine;
        }
        WString prefix = normalizeName(pathInArchive);
        // Leading backslashes are removed and one trailing backslash is added, so "\docs" and
        // "docs/" both become "docs\". An empty prefix stays empty and stores names as given.
        while (!prefix.empty() && prefix.front() == u'\\')
            prefix.erase(0, 1);
        if (!prefix.empty() && prefix.back() != u'\\')
            prefix += u'\\';

        Collection collection;
        for (const WString& name : names) {
            const WString relative = normalizeName(name);
            collect(fs::joinPath(baseFolder, relative), prefix + relative, collection);
        }
        // One missing name ends the add before the archive is opened or changed.
        if (collection.missing)
            return zipresult::FileNotFound;
        const bool anyFile = std::any_of(
            collection.entries.begin(), collection.entries.end(),
            [](const NewEntry& e) { return !(e.info.attributes & fs::attr::Directory); });
        // Folders alone are not written. The result tells apart files skipped for ROM from no
        // files at all.
        if (!anyFile) {
            return collection.romSkipped ? zipresult::AllInRom : zipresult::NothingToCompress;
        }

        auto opened = openForRewrite(*archive, true);
        if (auto* failure = std::get_if<ZipEngineResult>(&opened))
            return *failure;
        OpenArchive& open = std::get<OpenArchive>(opened);

        // Existing names are looked up case-insensitively, so "A.TXT" on disk matches "a.txt" in
        // the archive.
        std::map<WString, const ZipEntry*, text::LessNoCase> existing;
        for (const ZipEntry& entry : open.directory.entries())
            existing.emplace(entry.name, &entry);
        std::vector<NewEntry> chosen;
        std::map<WString, bool, text::LessNoCase> replaced;
        for (NewEntry& entry : collection.entries) {
            const auto found = existing.find(entry.storedName);
            const bool exists = found != existing.end();
            bool take = true;
            // Update takes files that are new or newer than their entry. Freshen takes only newer
            // versions of names already present. Add and Move take everything, subject to the
            // checks below.
            if (action == action::Update)
                take = !exists || isNewer(entry, *found->second);
            if (action == action::Freshen)
                take = exists && isNewer(entry, *found->second);
            // A folder entry already there stays as it is.
            if (exists && (entry.info.attributes & fs::attr::Directory))
                take = false;
            // A file of a name the archive holds replaces its entry unless the host says skip.
            if (take && exists && (action == action::Add || action == action::Move) &&
                engine::raise(event::ZipExists, entry.storedName.c_str(), 0) == kAnswerSkip) {
                take = false;
            }
            if (!take)
                continue;
            // Replaced names are later left out of the kept entries, so the new entry is the only
            // one of that name.
            if (exists)
                replaced[entry.storedName] = true;
            chosen.push_back(std::move(entry));
        }
        // When nothing is chosen the archive is not rewritten, and the result depends on the
        // action.
        if (chosen.empty()) {
            if (action == action::Update)
                return zipresult::AllUpToDate;
            if (action == action::Freshen)
                return zipresult::AllFresh;
            return zipresult::NothingToDo;
        }
        EncodeOptions options;
        options.level = level;
        options.codePage = engine::nameCodePage();
        // An empty password or comment (not a missing one) is asked of the host.
        WString askedPassword;
        // A null password means no encryption and no question. An empty one asks the host; a zero
        // answer leaves it empty, so again there is no encryption.
        if (password && !*password) {
            askedPassword.assign(kPasswordBuffer, u'\0');
            if (engine::raise(event::ZipPassword, askedPassword.data(), kPasswordBuffer) != 0)
                askedPassword.resize(std::min(askedPassword.find(u'\0'), askedPassword.size()));
            else
                askedPassword.clear();
            password = askedPassword.c_str();
        }
        if (password && *password) {
            options.password = text::encode(engine::nameCodePage(), WStringView(password));
        }
        WString askedComment;
        // An empty comment asks the host, and the answer replaces the old comment, so an empty
        // answer removes it. A null comment keeps the archive's existing one.
        if (comment && !*comment) {
            askedComment.assign(kMaxComment + 1, u'\0');
            engine::raise(event::ZipComment, askedComment.data(), kMaxComment + 1);
            askedComment.resize(std::min(askedComment.find(u'\0'), askedComment.size()));
            comment = askedComment.c_str();
        }
        std::string newComment = open.directory.comment();
        if (comment)
            newComment = text::encode(text::CodePage::Oem, WStringView(comment));
        // The limit applies to the encoded bytes, not to characters.
        if (newComment.size() > kMaxComment)
            return zipresult::InvalidComment;

        const ZipEngineResult result = rewrite(
            *archive, open, [&](const ZipEntry& e) { return !replaced.contains(e.name); },
            [](const ZipEntry&) { return std::optional<ZipEntry>(); },
            [&](ArchiveWriter& writer) -> Result<void> {
                for (const NewEntry& entry : chosen)
                    ZTRY(writeNewEntry(writer, entry, options));
                return {};
            },
            newComment);
        if (result != zipresult::Ok)
            return result;
        // Sources are deleted only after the rewrite returned Ok, so a failed rewrite leaves every
        // source in place.
        if (action == action::Move)
            removeMovedSources(chosen);
        // Files skipped for ROM do not fail an add that wrote something, but the result shows them
        // as SomeInRom.
        return collection.romSkipped ? zipresult::SomeInRom : zipresult::Ok;
    });
}

ZipEngineResult ZipDeleteEntries(WStringView archivePath, std::span<const WString> names) noexcept {
    return guarded([&]() -> ZipEngineResult {
        const auto archive = normalizedArchive(archivePath);
        if (!archive)
            return zipresult::BadCommandLine;
        auto opened = openForRewrite(*archive, false);
        if (auto* failure = std::get_if<ZipEngineResult>(&opened))
            return *failure;
        OpenArchive& open = std::get<OpenArchive>(opened);
        const auto& entries = open.directory.entries();
        // When no entry matches, the archive is not rewritten.
        if (std::none_of(entries.begin(), entries.end(),
                         [&](const ZipEntry& e) { return matchesAny(names, e); })) {
            return zipresult::NothingToDelete;
        }
        return rewrite(
            *archive, open, [&](const ZipEntry& e) { return !matchesAny(names, e); },
            [](const ZipEntry&) { return std::optional<ZipEntry>(); },
            [](ArchiveWriter&) -> Result<void> { return {}; }, open.directory.comment());
    });
}

ZipEngineResult ZipRenameEntry(WStringView archivePath, WStringView oldName,
                               WStringView newName) noexcept {
    return guarded([&]() -> ZipEngineResult {
        const auto archive = normalizedArchive(archivePath);
        const WString from = normalizeName(oldName);
        const WString to = normalizeName(newName);
        if (!archive || to.empty())
            return zipresult::BadCommandLine;
        auto opened = openForRewrite(*archive, false);
        if (auto* failure = std::get_if<ZipEngineResult>(&opened))
            return *failure;
        OpenArchive& open = std::get<OpenArchive>(opened);
        const auto& entries = open.directory.entries();
        // Only the first case-insensitive match is renamed.
        const auto target = std::find_if(entries.begin(), entries.end(), [&](const ZipEntry& e) {
            return text::equalsNoCase(e.name, from);
        });
        // Sizes kept in a data descriptor stay out of a renamed copy's reach.
        if (target == entries.end() || (target->flags & kFlagDataDescriptor)) {
            return zipresult::CannotRename;
        }
        // The address identifies exactly that entry, because rewrite iterates the same directory
        // vector. A later entry of the same name keeps its name.
        const ZipEntry* renamedOne = &*target;
        return rewrite(
            *archive, open, [](const ZipEntry&) { return true; },
            [&](const ZipEntry& e) {
                return &e == renamedOne ? renamedEntry(e, to) : std::optional<ZipEntry>();
            },
            [](ArchiveWriter&) -> Result<void> { return {}; }, open.directory.comment());
    });
}

ZipEngineResult ZipRenamePrefix(WStringView archivePath, std::span<const WString> names,
                                WStringView oldPrefix, WStringView newPrefix) noexcept {
    return guarded([&]() -> ZipEngineResult {
        const auto archive = normalizedArchive(archivePath);
        if (!archive)
            return zipresult::BadCommandLine;
        WString from = normalizeName(oldPrefix);
        WString to = normalizeName(newPrefix);
        // An empty prefix is the archive's root, which has no separator of its own.
        if (!from.empty() && from.back() != u'\\')
            from += u'\\';
        if (!to.empty() && to.back() != u'\\')
            to += u'\\';
        auto opened = openForRewrite(*archive, false);
        if (auto* failure = std::get_if<ZipEngineResult>(&opened))
            return *failure;
        OpenArchive& open = std::get<OpenArchive>(opened);
        // An entry moves only when names lists it exactly and it starts with the old prefix. Its
        // new name is the new prefix plus the rest: from "a\" to "b\", "a\x.txt" becomes
        // "b\x.txt". An empty old prefix puts the new one in front of each listed name.
        const auto renames = [&](const ZipEntry& e) {
            const bool listed = std::any_of(names.begin(), names.end(), [&](const WString& n) {
                return text::equalsNoCase(normalizeName(n), e.name);
            });
            return listed && text::startsWithNoCase(e.name, from);
        };
        const auto& entries = open.directory.entries();
        if (std::none_of(entries.begin(), entries.end(), renames))
            return zipresult::NothingToMove;
        return rewrite(
            *archive, open, [](const ZipEntry&) { return true; },
            [&](const ZipEntry& e) {
                return renames(e) ? renamedEntry(e, to + e.name.substr(from.size()))
                                  : std::optional<ZipEntry>();
            },
            [](ArchiveWriter&) -> Result<void> { return {}; }, open.directory.comment());
    });
}

ZipEngineResult ZipSetComment(WStringView archivePath, const char16_t* comment) noexcept {
    return guarded([&]() -> ZipEngineResult {
        const auto archive = normalizedArchive(archivePath);
        if (!archive)
            return zipresult::BadCommandLine;
        // A null comment encodes as empty, so the rewrite removes the archive's comment.
        const std::string encoded =
            comment ? text::encode(text::CodePage::Oem, WStringView(comment)) : std::string();
        if (encoded.size() > kMaxComment)
            return zipresult::InvalidComment;
        auto opened = openForRewrite(*archive, false);
        if (auto* failure = std::get_if<ZipEngineResult>(&opened))
            return *failure;
        OpenArchive& open = std::get<OpenArchive>(opened);
        // Every entry is copied unchanged; only the comment differs.
        return rewrite(
            *archive, open, [](const ZipEntry&) { return true; },
            [](const ZipEntry&) { return std::optional<ZipEntry>(); },
            [](ArchiveWriter&) -> Result<void> { return {}; }, encoded);
    });
}

}  // namespace zavro::zip
