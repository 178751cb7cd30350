// The question before a file is deleted or overwritten: the delete dialog with its sentence, and
// the overwrite dialog with both files' icons, paths, sizes and dates.

#include "ConfirmDialog.h"

#include "ExplorerIds.h"
#include "core/ImageLists.h"
#include "core/ObjectPtr.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/FileFinder.h"
#include "platform/shell/FileInfo.h"
#include "platform/sys/Locale.h"
#include "platform/text/Format.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::explorer {

namespace {

// Lengths handed to lastCharacters for the delete sentence and to shortPath for each of the
// overwrite dialog's two path fields.
constexpr std::size_t kSentencePath = 45;
constexpr std::size_t kShortPath = 25;

struct ButtonChoice {
    int control;
    ConfirmChoice choice;
};
// Maps each button's control id to the choice that endDialog returns; a command from any control
// not listed returns 0 and leaves the dialog open.
constexpr ButtonChoice kButtons[] = {
    {confirmControl::Proceed, ConfirmChoice::Proceed},
    {confirmControl::ProceedAll, ConfirmChoice::ProceedAll},
    {confirmControl::Skip, ConfirmChoice::Skip},
    {confirmControl::SkipAll, ConfirmChoice::SkipAll},
    {ui::id::Cancel, ConfirmChoice::Cancel},
};

// Lives on askFileConfirmation's stack for the whole modal dialogBox call. Its address arrives
// with InitDialog and is kept in the window's DialogUser slot so that later DrawItem messages can
// reach the paths.
struct Question {
    std::uint32_t kind;
    WString path;
    WString source;
};

// Bits are tested in a fixed order, so the first match wins for a kind with several flags:
// Rom|ReadOnly gives DeleteRomFile, and Overwrite wins over every delete sentence.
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
    // If the file cannot be found, the result is empty and the facts field is blanked.
    fs::FindData data;
    if (!fs::FileFinder::findFirst(path, data))
        return {};
    // The size is in KB with two decimals: 12800 bytes gives "12.50KB, ". If either time
    // conversion fails, only the size is shown.
    WString facts = text::format(u"%.2fKB, ", static_cast<double>(data.size) / 1024.0);
    if (auto time = sys::fileTimeToSystemTime(sys::fileTimeToLocal(data.lastWriteTime)))
        facts += sys::formatShortDate(*time) + u" " + sys::formatTimeWithoutSeconds(*time);
    return facts;
}

// A file's icon from the system's list of file types, as large as its place allows.
void drawFileIcon(const ui::DrawItemRecord& record, WStringView path) {
    if (!record.dc)
        return;
    // The cell is cleared first, so it is blank even when a failed lookup below returns before any
    // icon is drawn.
    record.dc->fillSolidRect(record.rect, ui::sysColor(ui::color::Window));
    const auto attributes = fs::getAttributes(path);
    if (!attributes)
        return;
    const int index = shellinfo::fileInfo(path, *attributes).iconIndex;
    // The large system list (0) is used only when the cell is at least 32 by 32. The icon is
    // centred: a 40-wide cell with a 32-wide icon starts 4 pixels in.
    const bool large = record.rect.width() >= 32 && record.rect.height() >= 32;
    const core::ObjectPtr<ZShellImageLists> lists(core::makeImageLists());
    if (!lists)
        return;
    const ui::ImageList icons = ui::ImageList::fromHandle(lists->GetSystemImages(large ? 0 : 1));
    const ui::Size size = icons.imageSize();
    icons.draw(*record.dc, index,
               {record.rect.left + (record.rect.width() - size.cx) / 2,
                record.rect.top + (record.rect.height() - size.cy) / 2});
}

void fill(ui::WindowHandle dialog, const Question& question) {
    using namespace confirmControl;
    // This test must match the template choice in askFileConfirmation, so that only controls that
    // exist in the loaded dialog are written.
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
    // When deleting, the proceed label becomes the DeleteButton text. Otherwise the template's own
    // label is kept, and ProceedAll becomes that label, a space and the All text.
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
    // The pointer is stored before fill runs, so it is in place for the owner-drawn icons.
    if (message == ui::msg::InitDialog) {
        ui::setWindowLong(dialog, ui::wl::DialogUser, lParam);
        fill(dialog, *reinterpret_cast<const Question*>(lParam));
        return 1;
    }
    if (message == ui::msg::DrawItem) {
        const auto* question =
            reinterpret_cast<const Question*>(ui::getWindowLong(dialog, ui::wl::DialogUser));
        const auto& record = *reinterpret_cast<const ui::DrawItemRecord*>(lParam);
        // A DrawItem that comes before InitDialog has stored the question finds no pointer and is
        // left to the default handling.
        if (!question)
            return 0;
        if (record.controlId == confirmControl::TargetIcon)
            drawFileIcon(record, question->path);
        else if (record.controlId == confirmControl::SourceIcon)
            drawFileIcon(record, question->source);
        return 1;
    }
    if (message != ui::msg::Command)
        return 0;
    // The control id is in the low 16 bits of wParam.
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
    const std::intptr_t answer = ui::dialogBox(
        support::textModule(), sentence ? dialogs::ConfirmDelete : dialogs::ConfirmOverwrite, owner,
        &confirmProc, reinterpret_cast<ui::LParam>(&question));
    // A negative result from dialogBox becomes Cancel. Any other value is a ConfirmChoice that
    // confirmProc passed to endDialog.
    return answer < 0 ? ConfirmChoice::Cancel : static_cast<ConfirmChoice>(answer);
}

}  // namespace zavro::explorer
