/*
 * Looks up each document opened from the archive in the document folder. Names still present are
 * collected, and those that differ from their extracted state are also marked as changed. When
 * something changed, the user is asked whether to write it back; on yes, a freshen of all present
 * documents runs through archive.run. If that fails, the changed files are moved to a transfer
 * folder, or the document folder itself is kept, and the user is told the result and the location.
 */
#include "DocumentWriteBack.h"

#include <vector>

#include "ZipOptions.h"
#include "ZipResources.h"
#include "ZipTempFolders.h"
#include "platform/fs/DevicePath.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Messages.h"
#include "support/Texts.h"

namespace zavro::zip {

void offerChangedDocuments(ZipArchive& archive, ui::WindowHandle owner) {
    if (archive.openedDocuments().empty())
        return;
    const WString folder = documentFolder();
    std::vector<WString> present;
    std::vector<WString> changed;
    for (const OpenedDocument& document : archive.openedDocuments()) {
        fs::FindData now;
        // A document deleted from the folder is skipped: it is neither offered nor kept.
        if (!fs::FileFinder::findFirst(fs::joinPath(folder, document.name), now))
            continue;
        present.push_back(document.name);
        // Every present document goes into the freshen, but only changed ones cause the question.
        if (document.differsFrom(now))
            changed.push_back(document.name);
    }
    if (changed.empty())
        return;
    const WString question = support::formatText(
        ids::WriteBackQuestion, WString(fs::pathName(archive.path())),
        WString(fs::pathName(changed.front())));
    if (ui::messageBox(owner, question, support::loadText(ids::WriteBackCaption),
                       ui::mb::YesNo | ui::mb::IconExclamation) != ui::id::Yes) {
        return;
    }
    const ZipOptions& options = processOptions();
    const ZipEngineResult result = archive.run(nullptr, [&] {
        // Freshen passes every present name, and the engine decides which of them are taken; the
        // level comes from the process options.
        return ZipAddFiles(archive.path(), folder, present, {}, action::Freshen,
                           static_cast<int>(options.compressLevel), true, true, nullptr, nullptr);
    });
    // The cached listing is dropped whatever the outcome, so the next refresh lists the archive
    // anew.
    archive.invalidate();
    if (result == zipresult::Ok)
        return;
    // "All up to date" too: a document whose time did not move on was not taken, and its
    // edits must not go with the document folder.
    WString kept = folder;
    // If the transfer folder cannot be made or the move fails, the document folder itself is kept
    // and named instead.
    if (const auto own = makeTransferFolder(); own && moveFilesInto(folder, changed, *own))
        kept = *own;
    else
        keepDocumentFolder();
    ui::messageBox(owner,
                   support::loadText(resultTextId(result)) + u"\n\n" +
                       support::formatText(ids::DocumentsKept, kept),
                   support::loadText(ids::CompressionError), ui::mb::Ok | ui::mb::IconHand);
}

}  // namespace zavro::zip
