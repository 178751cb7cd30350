// The question before a file is deleted or overwritten: the delete dialog with its sentence, and
// the overwrite dialog with both files' paths, sizes and dates.

#include "ConfirmDialog.h"

#include "ExplorerIds.h"
#include "platform/fs/FileFinder.h"
#include "platform/sys/Locale.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::explorer {

namespace {

constexpr std::size_t kSentencePath = 45;
constexpr std::size_t kShortPath = 25;

struct ButtonChoice {
    int control;
    ConfirmChoice choice;
};
constexpr ButtonChoice kButtons[] = {
    {confirmControl::Proceed, ConfirmChoice::Proceed},
    {confirmControl::ProceedAll, ConfirmChoice::ProceedAll},
    {confirmControl::Skip, ConfirmChoice::Skip},
    {confirmControl::SkipAll, ConfirmChoice::SkipAll},
    {ui::id::Cancel, ConfirmChoice::Cancel},
};

struct Question {
    std::uint32_t kind;
    WString path;
    WString source;
};

std::uint32_t sentenceFor(std::uint32_t kind) {
    if (kind & confirmKind::Overwrite)
        return strings::OverwriteReadOnly;
    if (kind & confirmKind::NonEmptyFolder)
        return strings::DeleteNonEmptyFolder;
    if (kind & confirmKind::Rom)
        return strings::DeleteRomFile;
    if (kind & confirmKind::ReadOnly)
        return strings::DeleteReadOnlyFile;
    return strings::DeleteFile;
}

// "12.50KB, " and the file's local date and time.
WString fileFacts(WStringView path) {
    fs::FindData data;
    if (!fs::FileFinder::findFirst(path, data))
        return {};
    WString facts = text::format(u"%.2fKB, ", static_cast<double>(data.size) / 1024.0);
    if (auto time = sys::fileTimeToSystemTime(sys::fileTimeToLocal(data.lastWriteTime)))
        facts += sys::formatShortDate(*time) + u" " + sys::formatTimeWithoutSeconds(*time);
    return facts;
}

void fill(ui::WindowHandle dialog, const Question& question) {
    using namespace confirmControl;
    const bool deleting = (question.kind & confirmKind::Delete) != 0;
    if (deleting || (question.kind & confirmKind::ReadOnly)) {
        ui::setDialogItemText(dialog, Sentence,
                              support::formatText(sentenceFor(question.kind),
                                                  lastCharacters(question.path, kSentencePath)));
    } else {
        ui::setDialogItemText(dialog, TargetPath, shortPath(question.path, kShortPath));
        ui::setDialogItemText(dialog, TargetFacts, fileFacts(question.path));
        ui::setDialogItemText(dialog, SourcePath, shortPath(question.source, kShortPath));
        ui::setDialogItemText(dialog, SourceFacts, fileFacts(question.source));
    }
    const WString action = deleting ? support::loadText(strings::DeleteButton)
                                    : ui::getDialogItemText(dialog, Proceed);
    ui::setDialogItemText(dialog, Proceed, action);
    ui::setDialogItemText(dialog, ProceedAll, action + u" " + support::loadText(strings::All));
    // A file in ROM cannot go, whatever the answer.
    const bool rom = (question.kind & confirmKind::Rom) != 0;
    ui::enableWindow(ui::getDialogItem(dialog, Proceed), !rom);
    ui::enableWindow(ui::getDialogItem(dialog, ProceedAll), !rom);
}

ui::LResult confirmProc(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                        ui::LParam lParam) {
    if (message == ui::msg::InitDialog) {
        fill(dialog, *reinterpret_cast<const Question*>(lParam));
        return 1;
    }
    if (message != ui::msg::Command)
        return 0;
    const int control = static_cast<int>(wParam & 0xFFFF);
    for (const auto& [button, choice] : kButtons) {
        if (button == control) {
            ui::endDialog(dialog, static_cast<std::intptr_t>(choice));
            return 1;
        }
    }
    return 0;
}

}  // namespace

ConfirmChoice askFileConfirmation(ui::WindowHandle owner, std::uint32_t kind, WStringView path,
                                  WStringView source) {
    const Question question{kind, WString(path), WString(source)};
    const bool sentence = (kind & confirmKind::Delete) || (kind & confirmKind::ReadOnly);
    const std::intptr_t answer =
        ui::dialogBox(support::textModule(), sentence ? dialogs::ConfirmDelete
                                                      : dialogs::ConfirmOverwrite,
                      owner, &confirmProc, reinterpret_cast<ui::LParam>(&question));
    return answer < 0 ? ConfirmChoice::Cancel : static_cast<ConfirmChoice>(answer);
}

}  // namespace zavro::explorer
