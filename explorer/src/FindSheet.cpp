/*
 * Runs the Find sheet modally with a session on the stack that both pages are bound to, and finds
 * the folder a search starts in. The session outlives the sheet, so its outcome is read once
 * propertySheet has returned.
 */
#include "FindSheet.h"

#include "FindIds.h"
#include "FindPages.h"
#include "SheetPage.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/ui/PropertySheet.h"
#include "support/Texts.h"

namespace zavro::explorer {

namespace {

bool isFolder(WStringView path) {
    const auto attributes = fs::getAttributes(path);
    return attributes && (*attributes & fs::attr::Directory);
}

}  // namespace

WString nearestExistingFolder(WStringView path) {
    auto normalized = fs::normalizePath(path);
    if (!normalized)
        return u"\\";
    WString folder = std::move(*normalized);
    // Climbs parents until an existing folder turns up; the size test stops at one character, such
    // as "\", and an empty result becomes "\".
    while (folder.size() > 1 && !isFolder(folder))
        folder = fs::parentPath(folder);
    return folder.empty() ? WString(u"\\") : folder;
}

std::optional<FindOutcome> runFindSheet(ui::WindowHandle owner, WStringView settingsKey,
                                        WStringView startFolder) {
    FindSession session{WString(settingsKey), WString(startFolder)};
    ui::PropertySheetHeader header;
    header.owner = owner;
    header.caption = support::loadText(findui::strings::SheetTitle);
    header.pages = {sheetPage(findui::dialog::SearchPage, &searchPageProc, &session),
                    sheetPage(findui::dialog::AdvancedPage, &advancedPageProc, &session)};
    (void)ui::propertySheet(header);
    return session.outcome();
}

}  // namespace zavro::explorer
