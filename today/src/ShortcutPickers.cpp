/*
 * Offers three ways to pick a new shortcut target: a list of Start menu program links, and the
 * core library's open-file and browse-for-folder dialogs. startMenuPrograms gathers .lnk files
 * from the programs folder and its direct subfolders, drops those already in the list and sorts
 * them by file name. chooseProgram shows that list in a dialog that records the picked path in a
 * ProgramChoice. The two core dialogs are looked up by name on each call and return nothing when
 * the function is not found.
 */
#include "ShortcutPickers.h"

#include <algorithm>

#include "CoreLibrary.h"
#include "OptionsPages.h"
#include "TodayStrings.h"
#include "core/FileDialogs.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/FileFinder.h"
#include "platform/text/Case.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Messages.h"
#include "support/LanguageModule.h"
#include "support/SpecialFolders.h"
#include "support/Texts.h"

namespace zavro::today {

namespace {

// The platform's id of the Start menu's programs folder.
constexpr int kProgramsFolder = 2;
// The size, in characters, of the path buffers handed to the core dialogs.
constexpr std::size_t kPathCapacity = 260;

// Example: "\Windows\Start Menu\a.lnk" gives "a.lnk"; a path with no backslash comes back whole.
WStringView fileNameOf(WStringView path) {
    const std::size_t slash = path.find_last_of(u'\\');
    return slash == WStringView::npos ? path : path.substr(slash + 1);
}

// A folder that cannot be listed adds nothing. Directories that match the pattern and "icon.lnk"
// in any case are skipped. The full path is compared with the present entries without regard to
// case.
void addLinks(const WString& folder, std::span<const WString> present, std::vector<WString>& out) {
    auto links = fs::FileFinder::list(folder, u"*.lnk");
    if (!links)
        return;
    for (const fs::FindData& link : *links) {
        if ((link.attributes & fs::attr::Directory) || text::equalsNoCase(link.name, u"icon.lnk"))
            continue;
        WString path = folder + u"\\" + link.name;
        const bool listed = std::any_of(present.begin(), present.end(), [&](const WString& p) {
            return text::equalsNoCase(p, path);
        });
        if (!listed)
            out.push_back(std::move(path));
    }
}

// chosen stays empty unless the dialog closes with OK while a valid entry is selected.
struct ProgramChoice final : ui::WindowState {
    std::vector<WString> programs;
    std::optional<WString> chosen;
};

ui::LResult chooseProgramProc(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                              ui::LParam lParam) noexcept {
    if (message == ui::msg::InitDialog) {
        ui::setWindowLong(dialog, ui::wl::UserData, lParam);
        auto* choice = reinterpret_cast<ProgramChoice*>(lParam);
        const ui::WindowHandle list = ui::getDialogItem(dialog, page::ProgramList);
        for (const WString& program : choice->programs) {
            WString name(fileNameOf(program));
            // Every entry came from the "*.lnk" pattern, so cutting four characters shows the name
            // without its extension.
            name.resize(name.size() - 4);  // without ".lnk"
            ui::sendMessage(list, ui::listbox::msg::AddString, 0,
                            reinterpret_cast<ui::LParam>(name.c_str()));
        }
        // The first entry starts selected, so OK alone takes the first program.
        ui::sendMessage(list, ui::listbox::msg::SetCurSel, 0);
        return 1;
    }
    if (message != ui::msg::Command)
        return 0;
    auto* choice = reinterpret_cast<ProgramChoice*>(ui::getWindowLong(dialog, ui::wl::UserData));
    const int command = ui::loWord(wParam);
    if (command == ui::id::Ok) {
        const auto index =
            ui::sendDialogItemMessage(dialog, page::ProgramList, ui::listbox::msg::GetCurSel);
        // The index is checked against the list, so a missing selection leaves chosen empty.
        if (index >= 0 && static_cast<std::size_t>(index) < choice->programs.size())
            choice->chosen = choice->programs[static_cast<std::size_t>(index)];
    }
    if (command == ui::id::Ok || command == ui::id::Cancel) {
        ui::endDialog(dialog, command);
        return 1;
    }
    return 0;
}

// Pairs of display text and pattern, ended by an empty string, as the open dialog takes them.
WString filterOf(std::uint32_t textId, WStringView pattern) {
    // Example: text "All files" with "*.*" gives "All files", zero, "*.*", zero. Joining two
    // filters and adding the string's own terminator gives the closing empty string.
    WString filter = support::loadText(textId);
    filter += u'\0';
    filter += pattern;
    filter += u'\0';
    return filter;
}

}  // namespace

std::vector<WString> startMenuPrograms(std::span<const WString> present) {
    std::vector<WString> programs;
    const auto folder = support::getSpecialFolderPath(kProgramsFolder);
    if (!folder)
        return programs;
    addLinks(*folder, present, programs);
    // Only one level of subfolders is searched.
    if (auto subfolders = fs::FileFinder::list(*folder)) {
        for (const fs::FindData& item : *subfolders) {
            if (item.attributes & fs::attr::Directory)
                addLinks(*folder + u"\\" + item.name, present, programs);
        }
    }
    // Sorting uses the file name alone, ignoring case, so links from different folders interleave.
    std::sort(programs.begin(), programs.end(), [](const WString& a, const WString& b) {
        return text::compareNoCase(fileNameOf(a), fileNameOf(b)) < 0;
    });
    return programs;
}

bool coreDialogsAvailable() {
    // The core dialogs count as available exactly when the core library is loaded.
    return coreLibrary() != nullptr;
}

std::optional<WString> chooseProgram(ui::WindowHandle owner, std::span<const WString> present) {
    ProgramChoice choice;
    choice.programs = startMenuPrograms(present);
    // The dialog's return value is not used; whether chosen holds a value decides the outcome.
    ui::dialogBox(support::textModule(), page::ChooseProgram, owner, &chooseProgramProc,
                  reinterpret_cast<ui::LParam>(&choice));
    return choice.chosen;
}

std::optional<WString> chooseDocument(ui::WindowHandle owner) {
    auto* open = coreFunction<decltype(ZShellGetOpenFileName)>("ZShellGetOpenFileName");
    if (open == nullptr)
        return std::nullopt;
    const WString filter =
        filterOf(ids::AllFilesFilter, u"*.*") + filterOf(ids::ProgramFilesFilter, u"*.exe;*.lnk");
    // The buffer starts zeroed, so its contents read as an empty string until the dialog fills it.
    char16_t file[kPathCapacity] = {};
    ZOpenFileName record;
    record.owner = owner;
    record.filter = filter.c_str();
    record.file = file;
    record.maxFile = kPathCapacity;
    // Any result other than 1 counts as cancelled, and no path is returned.
    if (open(&record) != 1)
        return std::nullopt;
    return WString(file);
}

std::optional<WString> chooseFolder(ui::WindowHandle owner) {
    auto* browse = coreFunction<decltype(ZShellBrowseForFolder)>("ZShellBrowseForFolder");
    if (browse == nullptr)
        return std::nullopt;
    char16_t folder[kPathCapacity] = {};
    ZOpenFileName record;
    record.owner = owner;
    record.file = folder;
    record.maxFile = kPathCapacity;
    // The second argument is passed as null; as with the open dialog, only a result of 1 returns
    // the folder.
    if (browse(&record, nullptr) != 1)
        return std::nullopt;
    return WString(folder);
}

}  // namespace zavro::today
