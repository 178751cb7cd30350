// Commands on one file entry through a copy of it in the document folder: open, view, send by
// mail and beam.

#include <vector>

#include "ZipCommands.h"
#include "ZipResources.h"
#include "ZipTempFolders.h"
#include "core/FileOperationObject.h"
#include "core/ItemPath.h"
#include "core/ObjectPtr.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/FileOperations.h"
#include "platform/sys/OpenItem.h"
#include "platform/sys/Programs.h"
#include "platform/text/Case.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::zip {

namespace {

constexpr WStringView kViewerName = u"QuickView.exe";

}  // namespace

WString viewerProgram() {
    return fs::joinPath(fs::parentPath(support::ownFileName()), kViewerName);
}

std::optional<ZipCommands::Selected> ZipCommands::singleFileEntry() const {
    const std::vector<Selected> selected = selection();
    if (m_items.size() != 1 || selected.size() != 1 || selected.front().folder)
        return std::nullopt;
    return selected.front();
}

std::optional<WString> ZipCommands::extractDocument(const Selected& entry) {
    ZipArchive& archive = *entry.archive;
    archive.refresh();
    const WString folder = documentFolder();
    const WString path = fs::joinPath(folder, entry.path);
    // A document opened before and changed since is the user's work: it is opened as it is,
    // not replaced by the entry again.
    if (const OpenedDocument* opened = archive.openedDocument(entry.path)) {
        fs::FindData now;
        if (fs::FileFinder::findFirst(path, now) && opened->differsFrom(now))
            return path;
    }
    std::uint64_t bytes = 0;
    const ZipEntryList& entries = archive.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (text::equalsNoCase(entries.name(i), entry.path))
            bytes = entries.facts(i).size;
    }
    const WString names[] = {entry.path};
    beginProgress(archive, bytes, 1, ids::StatusExtract, ids::LabelExtracting);
    const ZipEngineResult result = archive.run(
        this,
        [&] {
            return UnzipRun(archive.path(), mode::Extract | mode::OverwriteAll | mode::KeepFolders,
                            folder, names, {});
        },
        unzip::OutOfMemory);
    endProgress();
    if (result != unzip::Ok || !fs::getAttributes(path)) {
        showResult(archive, ids::ExtractionError);
        return std::nullopt;
    }
    return path;
}

std::optional<std::pair<ZipCommands::Selected, WString>> ZipCommands::extractSelected() {
    auto entry = singleFileEntry();
    if (!entry)
        return std::nullopt;
    auto path = extractDocument(*entry);
    if (!path)
        return std::nullopt;
    return std::pair{std::move(*entry), std::move(*path)};
}

bool ZipCommands::openEntry(bool view) {
    const auto selected = extractSelected();
    if (!selected)
        return false;
    const auto& [entry, path] = *selected;
    if (view) {
        // The viewer deletes what it was given with -t: never a document opened for editing.
        std::vector<WString> args = {u"-t", path};
        if (entry.archive->openedDocument(entry.path))
            args.erase(args.begin());
        if (sys::startProgram(viewerProgram(), args))
            return true;
    } else {
        // What the file was before its program could change it tells later whether it did.
        fs::FindData extracted;
        if (fs::FileFinder::findFirst(path, extracted))
            entry.archive->addOpenedDocument(entry.path, extracted);
        if (sys::openItem(path))
            return true;
    }
    fail(ids::CannotExecute, ids::Error);
    return false;
}

std::optional<ZipCommands::Sending> ZipCommands::sending(WStringView path,
                                                         std::uint32_t command) const {
    Sending sending{core::itemOfPath(path), nullptr};
    if (!sending.item)
        return std::nullopt;
    Pidl* items[] = {sending.item.get()};
    sending.operation.reset(core::makeFileOperation(m_host.ownerWindow(), items, m_options));
    if (!sending.operation || sending.operation->QueryCommand(command) != 0)
        return std::nullopt;
    return sending;
}

bool ZipCommands::canSend(std::uint32_t command) const {
    // Whether the core sends a file this way at all, asked about a plain folder of the file
    // system (asking about the archive would come back to this object).
    WString probe = fs::tempPath();
    probe.pop_back();
    return singleFileEntry() && sending(probe, command).has_value();
}

bool ZipCommands::sendEntry(std::uint32_t command) {
    const auto selected = extractSelected();
    if (!selected)
        return false;
    auto sender = sending(selected->second, command);
    return sender && sender->operation->InvokeCommand(command, nullptr, 0) == 0;
}

}  // namespace zavro::zip
