// Commands on entries inside an archive: delete, rename and test.

#include <algorithm>

#include "ZipCommands.h"
#include "ZipFolderHandler.h"
#include "ZipResources.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/FileOperations.h"
#include "platform/text/Case.h"
#include "support/Texts.h"

namespace zavro::zip {

namespace {

constexpr WStringView kBadNameCharacters = u"/\\:*?\"<>|";

// True when any entry is path itself or lies below it, compared without case. A folder entry's
// trailing backslash is dropped first, so "a\b\" matches "a\b".
bool holdsPath(const ZipEntryList& entries, WStringView path) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        WStringView name = entries.name(i);
        if (!name.empty() && name.back() == u'\\')
            name.remove_suffix(1);
        if (text::equalsNoCase(name, path))
            return true;
        // The character right after the prefix must be a backslash: with path "a\b", the entry
        // "a\b\c.txt" counts but "a\bc.txt" does not.
        if (name.size() > path.size() && name[path.size()] == u'\\' &&
            text::startsWithNoCase(name, path)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool ZipCommands::deleteEntries(const std::vector<Selected>& selected) {
    if (selected.empty())
        return false;
    // With AnswerYes in the options the question is skipped. Declining returns true, the same as
    // success, and leaves the archive untouched.
    if (!(m_options & core::fileop::AnswerYes) &&
        !m_host.ask(support::loadText(ids::DeleteQuestion), support::loadText(ids::ConfirmDelete))) {
        return true;
    }
    ZipArchive& archive = *selected.front().archive;
    archive.refresh();
    // The selection is expanded into engine entry names; if nothing is left, this is reported as
    // nothing to delete and no run is made.
    const std::vector<WString> names = entryNames(selected);
    if (names.empty()) {
        fail(ids::NothingToDelete, ids::CompressionError);
        return false;
    }
    if (!deleteNames(archive, names)) {
        showResult(archive, ids::DeleteError);
        return false;
    }
    // Each selected item is announced under the archive path joined with its inner path, as a
    // removed folder or a deleted item.
    for (const Selected& s : selected) {
        notify(s.folder ? core::change::FolderRemoved : core::change::ItemDeleted,
               fs::joinPath(archive.path(), s.path));
    }
    return true;
}

bool ZipCommands::deleteNames(ZipArchive& archive, const std::vector<WString>& names) {
    std::uint64_t bytes = 0;
    beginProgress(archive, bytes, names.size(), ids::StatusDelete, ids::LabelDeleting);
    const ZipEngineResult result =
        archive.run(this, [&] { return ZipDeleteEntries(archive.path(), names); });
    endProgress();
    // The engine has rewritten the archive whether or not it succeeded, so the cached listing is
    // invalidated and reread before the result is checked.
    archive.invalidate();
    archive.refresh();
    return result == zipresult::Ok;
}

bool ZipCommands::rename(const Pidl& item, WStringView newName) {
    // Names that are empty or contain a separator or wildcard character are refused, so a rename
    // can never move an item into another folder.
    if (newName.empty() || newName.find_first_of(kBadNameCharacters) != WStringView::npos) {
        fail(ids::BadNameCharacters, ids::RenameError);
        return false;
    }
    ZipArchive* archive = archiveOf(item);
    if (!archive)
        return false;
    // Renaming the archive root renames the zip file itself on disk, within the same folder.
    if (isArchiveRoot(item)) {
        const WString oldPath = archive->path();
        const WString newPath = fs::joinPath(fs::parentPath(oldPath), newName);
        if (newPath == oldPath)
            return true;
        // A change of case alone is allowed, even though the file system may report the target as
        // existing because it is the same file.
        const bool taken = !text::equalsNoCase(newPath, oldPath) && fs::getAttributes(newPath);
        if (taken || !fs::moveFile(oldPath, newPath)) {
            fail(ids::CannotRenameFile, ids::RenameError);
            return false;
        }
        // The cached archive follows the file, so later commands use the new path.
        archive->setPath(newPath);
        notify(core::change::FolderContentsChanged, fs::parentPath(newPath));
        return true;
    }
    archive->refresh();
    const WString oldPath = innerPath(item);
    const std::size_t slash = oldPath.rfind(u'\\');
    // parent keeps its trailing backslash: "docs\a.txt" renamed to "b.txt" gives parent "docs\"
    // and the new path "docs\b.txt". An entry at the root gets an empty parent.
    const WString parent = slash == WString::npos ? WString() : oldPath.substr(0, slash + 1);
    const WString newPath = parent + WString(newName);
    if (newPath == oldPath)
        return true;
    const bool folder = item.attributes & fs::attr::Directory;
    // The clash test is case-insensitive. It is skipped for a change of case alone, which would
    // otherwise find the entry itself.
    if (!text::equalsNoCase(newPath, oldPath) && holdsPath(archive->entries(), newPath)) {
        fail(folder ? ids::FolderExists : ids::FileExists, ids::RenameError);
        return false;
    }
    ZipEngineResult result;
    if (folder) {
        // A folder is every entry below it: they all move to the new prefix in one rewrite.
        const std::vector<WString> names = entryNames({{archive, oldPath, true}});
        result = archive->run(
            this, [&] { return ZipRenamePrefix(archive->path(), names, oldPath, newPath); });
    } else {
        result = archive->run(
            this, [&] { return ZipRenameEntry(archive->path(), oldPath, newPath); });
    }
    // The listing is refreshed before the result is checked, so a failed rename still leaves the
    // cache matching the file.
    archive->invalidate();
    archive->refresh();
    if (result != zipresult::Ok) {
        showResult(*archive, ids::CompressionError);
        return false;
    }
    // The parent folder is notified without its trailing backslash: "docs\" becomes "docs", and an
    // empty parent stays empty for the archive root.
    changed(*archive, WStringView(parent).substr(0, parent.empty() ? 0 : parent.size() - 1));
    return true;
}

bool ZipCommands::test(ZipArchive& archive) {
    archive.refresh();
    beginProgress(archive, 0, archive.entries().size(), ids::StatusTest, ids::LabelTesting);
    const ZipEngineResult result = archive.run(
        this, [&] { return UnzipRun(archive.path(), mode::Test, {}, {}, {}); }, unzip::OutOfMemory);
    endProgress();
    if (result != unzip::Ok) {
        showResult(archive, ids::CompressionError);
        return false;
    }
    // A passed test is reported to the user through the same message call as errors, with the
    // passed text and the test status as its title.
    fail(ids::TestPassed, ids::StatusTest);
    return true;
}

bool ZipCommands::editComment(ZipArchive& archive) {
    const ui::WindowHandle owner = m_host.ownerWindow();
    if (owner == ui::kNoWindow)
        return false;
    m_comment.clear();
    // m_comment is cleared before the comment run and read after it, so what it holds afterwards
    // can only come from this run.
    if (archive.run(
            this, [&] { return UnzipRun(archive.path(), mode::Comment, {}, {}, {}); },
            unzip::OutOfMemory) != unzip::Ok) {
        showResult(archive, ids::CompressionError);
        return false;
    }
    WString comment = m_comment;
    // A cancelled dialog, or a text left as shown, returns true with the archive untouched; only a
    // changed text is written.
    if (!askComment(owner, comment))
        return true;
    // An empty field removes the comment.
    if (archive.run(this, [&] { return ZipSetComment(archive.path(), comment.c_str()); }) !=
        zipresult::Ok) {
        showResult(archive, ids::CompressionError);
        return false;
    }
    archive.invalidate();
    return true;
}

}  // namespace zavro::zip
