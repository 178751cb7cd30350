/*
 * Builds the five pages of the options property sheet over one SheetState that every page reads
 * and writes. Each page procedure is a pageProc instance made from three parts: a show function
 * that copies the state into controls, a take function that copies the controls back on Apply, and
 * an optional command handler for changes that take effect at once. The add-ins page also reads
 * the module and network-redirection settings from the registry once per state and lays download
 * links into unused module rows. applyAddIns later writes back only the registry values that
 * changed.
 */
#include "OptionsPages.h"

#include "CheckBoxes.h"
#include "ExplorerIds.h"
#include "FileTypeDialogs.h"
#include "SheetPage.h"
#include "platform/fs/Attributes.h"
#include "platform/registry/Settings.h"
#include "platform/sys/SystemStatus.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/Messages.h"
#include "support/Texts.h"
#include "support/WindowClasses.h"

namespace zavro::explorer {

namespace {

// Each subkey is a module that may carry Visible, PidlTypeMask, Active and Library values.
constexpr WStringView kModulesKey = u"Software\\Zavro\\Explorer\\Modules";
// Its RegisterFSRoot value is read as networkInDevice, where nonzero means the in-device choice.
constexpr WStringView kRedirKey = u"Comm\\Redir";
constexpr WStringView kRegisterFsRoot = u"RegisterFSRoot";
// Message text ids that applyAddIns shows after the redirection value is switched on or off.
constexpr std::uint32_t kNetworkCreated = 16008;
constexpr std::uint32_t kNetworkRemoved = 16009;
// Number of module check boxes, which is also the number of rows that download links may fill.
constexpr int kModuleBoxes = 3;
// PidlTypeMask values that downloadLinks treats as the registry module and the FTP module.
constexpr std::uint32_t kRegistryType = 32;
constexpr std::uint32_t kFtpType = 48;
// If this key exists, the home-screen panel counts as present and gets no link.
constexpr WStringView kTodayKey = u"Software\\Apps\\Zavro Today Plugin";

// Combo rows in order; a row's index is the stored fontSize, so four entries match the 0 to 3
// range that loadOptions accepts.
constexpr std::uint32_t kFontSizes[] = {strings::FontSmall, strings::FontNormal, strings::FontLarge,
                                        strings::FontVeryLarge};

// Valid once InitDialog has copied the page record's lParam into DialogUser.
SheetState& stateOf(ui::WindowHandle page) {
    return *reinterpret_cast<SheetState*>(ui::getWindowLong(page, ui::wl::DialogUser));
}

std::uint32_t flag(ui::WindowHandle page, int id) {
    return checked(page, id) ? 1 : 0;
}

// Tells the sheet, through the dialog's message result, that Apply succeeded on this page.
void answerApply(ui::WindowHandle page) {
    ui::setWindowLong(page, ui::wl::MessageResult, ui::pspret::NoError);
}

// A page procedure from its two halves: showing the state and taking it back.
template <void (*Show)(ui::WindowHandle, SheetState&), void (*Take)(ui::WindowHandle, SheetState&),
          bool (*OnCommand)(ui::WindowHandle, SheetState&, int) = nullptr>
ui::LResult pageProc(ui::WindowHandle page, std::uint32_t message, ui::WParam wParam,
                     ui::LParam lParam) {
    switch (message) {
        case ui::msg::InitDialog: {
            // InitDialog's lParam is the page record, and that record's own lParam is the
            // SheetState pointer from pageOf.
            const auto* sheetPage = reinterpret_cast<const ui::PropertySheetPage*>(lParam);
            ui::setWindowLong(page, ui::wl::DialogUser, sheetPage->lParam);
            Show(page, stateOf(page));
            return 1;
        }
        // When any page queries its siblings, every page reloads its controls from the shared
        // state, so values another page took are shown here. Returning 0 lets the query go on to
        // the remaining pages.
        case ui::psm::QuerySiblings:
            Show(page, stateOf(page));
            return 0;
        case ui::msg::Command:
            // The handler gets the control id from the low word of wParam; pages without one
            // report every command as unhandled, decided at compile time.
            if constexpr (OnCommand != nullptr)
                return OnCommand(page, stateOf(page), static_cast<int>(wParam & 0xFFFF)) ? 1 : 0;
            return 0;
        case ui::msg::Notify: {
            const auto* header = reinterpret_cast<const ui::NotifyHeader*>(lParam);
            // On Apply each page copies its controls into the state; every other notification is
            // left unhandled.
            if (header->code == ui::psn::Apply) {
                Take(page, stateOf(page));
                answerApply(page);
                return 1;
            }
            return 0;
        }
        default:
            return 0;
    }
}

void showGeneral(ui::WindowHandle page, SheetState& state) {
    const Options& o = state.options;
    setCheck(page, ctl::RememberPath, o.rememberPath);
    setCheck(page, ctl::FoldWithZavro, o.foldWithZavro);
    setCheck(page, ctl::DblClickMode, o.dblClickMode);
    setCheck(page, ctl::IrdaViaObex, o.irdaViaObex);
    setCheck(page, ctl::FolderIcons, o.explFolderIcons);
    setCheck(page, ctl::ClearType, o.clearType);
    setCheck(page, ctl::BoldFont, o.boldFont);
    // These boxes are only hidden, so takeGeneral still reads their check state back.
    if (sys::isEarlyPlatform()) {
        ui::showWindow(ui::getDialogItem(page, ctl::IrdaViaObex), ui::sw::Hide);
        ui::showWindow(ui::getDialogItem(page, ctl::ClearType), ui::sw::Hide);
    }
    const ui::WindowHandle sizes = ui::getDialogItem(page, ctl::FontSize);
    // The combo is filled only the first time; later showings just move the selection.
    if (ui::sendMessage(sizes, ui::combobox::msg::GetCount) == 0) {
        for (std::uint32_t id : kFontSizes) {
            const WString text = support::loadText(id);
            ui::sendMessage(sizes, ui::combobox::msg::AddString, 0,
                            reinterpret_cast<ui::LParam>(text.c_str()));
        }
    }
    // fontSize is used directly as the row index.
    ui::sendMessage(sizes, ui::combobox::msg::SetCurSel, o.fontSize);
}

void takeGeneral(ui::WindowHandle page, SheetState& state) {
    Options& o = state.options;
    o.rememberPath = flag(page, ctl::RememberPath);
    o.foldWithZavro = flag(page, ctl::FoldWithZavro);
    o.dblClickMode = flag(page, ctl::DblClickMode);
    o.irdaViaObex = flag(page, ctl::IrdaViaObex);
    o.explFolderIcons = flag(page, ctl::FolderIcons);
    o.clearType = flag(page, ctl::ClearType);
    o.boldFont = flag(page, ctl::BoldFont);
    const auto size = ui::sendDialogItemMessage(page, ctl::FontSize, ui::combobox::msg::GetCurSel);
    // No selection, which is negative, or an index past the list keeps the previous size.
    if (size >= 0 && size < static_cast<ui::LResult>(std::size(kFontSizes)))
        o.fontSize = static_cast<std::uint32_t>(size);
}

void showBrowser(ui::WindowHandle page, SheetState& state) {
    // ShowAll and HideSystem mirror each other, and only HideSystem is read back.
    setCheck(page, ctl::ShowAll, !state.filter.hideSystem);
    setCheck(page, ctl::HideSystem, state.filter.hideSystem);
    setCheck(page, ctl::HideRom, state.filter.hideRom);
    setCheck(page, ctl::SideBySide, state.options.view.horizontalSplit);
    setCheck(page, ctl::FullRowSelect, state.options.view.fullRowSelect);
    // HideFolders shows the inverse of showFolders, and takeBrowser inverts it back.
    setCheck(page, ctl::HideFolders, !state.options.showFolders);
    setCheck(page, ctl::HideExtensions, state.options.hideFileExt);
}

void takeBrowser(ui::WindowHandle page, SheetState& state) {
    state.filter.hideSystem = flag(page, ctl::HideSystem);
    state.filter.hideRom = flag(page, ctl::HideRom);
    state.options.view.horizontalSplit = flag(page, ctl::SideBySide);
    state.options.view.fullRowSelect = flag(page, ctl::FullRowSelect);
    state.options.showFolders = checked(page, ctl::HideFolders) ? 0 : 1;
    state.options.hideFileExt = flag(page, ctl::HideExtensions);
}

void showFiles(ui::WindowHandle page, SheetState& state) {
    setCheck(page, ctl::DelNonEmptyFolder, state.confirm.delNonEmptyFolder);
    setCheck(page, ctl::OverwriteFiles, state.confirm.overwriteFiles);
    setCheck(page, ctl::DelOwrRoFiles, state.confirm.delOwrRoFiles);
    setCheck(page, ctl::DeleteFiles, state.confirm.deleteFiles);
    // Copy and move mirror each other, and takeFiles stores only SendCopies.
    setCheck(page, ctl::SendCopies, state.options.sendToWillCopy);
    setCheck(page, ctl::SendMoves, !state.options.sendToWillCopy);
}

void takeFiles(ui::WindowHandle page, SheetState& state) {
    state.confirm.delNonEmptyFolder = flag(page, ctl::DelNonEmptyFolder);
    state.confirm.overwriteFiles = flag(page, ctl::OverwriteFiles);
    state.confirm.delOwrRoFiles = flag(page, ctl::DelOwrRoFiles);
    state.confirm.deleteFiles = flag(page, ctl::DeleteFiles);
    state.options.sendToWillCopy = flag(page, ctl::SendCopies);
}

void showViewer(ui::WindowHandle page, SheetState& state) {
    // tapAction 0 means a tap opens and any other value means it views; taking back stores 1 for
    // view.
    setCheck(page, ctl::TapOpens, state.options.tapAction == 0);
    setCheck(page, ctl::TapViews, state.options.tapAction != 0);
    setCheck(page, ctl::UseOpenDoc, state.options.useOpenDoc);
    // UseOpenDoc is usable only while a tap opens; viewerCommand keeps it in step as the choice
    // changes.
    ui::enableWindow(ui::getDialogItem(page, ctl::UseOpenDoc), state.options.tapAction == 0);
    setCheck(page, ctl::InternalViewer, state.options.useInternalViewer);
    setCheck(page, ctl::ExternalViewer, !state.options.useInternalViewer);
    ui::setWindowText(ui::getDialogItem(page, ctl::ViewerPath), state.options.extViewer);
}

void takeViewer(ui::WindowHandle page, SheetState& state) {
    state.options.tapAction = flag(page, ctl::TapViews);
    state.options.useOpenDoc = flag(page, ctl::UseOpenDoc);
    state.options.useInternalViewer = flag(page, ctl::InternalViewer);
    state.options.extViewer = ui::getDialogItemText(page, ctl::ViewerPath);
}

// Handles only the two tap choices; any other id returns false, which pageProc reports as 0.
bool viewerCommand(ui::WindowHandle page, SheetState&, int id) {
    if (id != ctl::TapOpens && id != ctl::TapViews)
        return false;
    ui::enableWindow(ui::getDialogItem(page, ctl::UseOpenDoc), checked(page, ctl::TapOpens));
    return true;
}

// The modules with a root of their own, in registry order: the first three get a box.
std::vector<WString> visibleModules() {
    std::vector<WString> names;
    auto modules = registry::openKey(registry::RootKey::LocalMachine, kModulesKey);
    if (!modules)
        return names;
    // Stops once three names are found or enumeration fails at an index, and skips subkeys that
    // will not open. A module counts when PidlTypeMask exists, whatever its value, and Visible is
    // nonzero.
    for (std::uint32_t index = 0; names.size() < kModuleBoxes; ++index) {
        const auto name = modules->enumKey(index);
        if (!name)
            break;
        auto key = modules->open(*name);
        if (!key)
            continue;
        const auto visible = registry::readDword(*key, u"Visible");
        if (registry::readDword(*key, u"PidlTypeMask") && visible && *visible != 0)
            names.push_back(*name);
    }
    return names;
}

// For example, "ZIPShell" gives kModulesKey followed by "\ZIPShell".
WString modulePath(WStringView name) {
    return WString(kModulesKey) + u"\\" + WString(name);
}

// String ids for a link's caption and for its target.
struct DownloadLink {
    std::uint32_t text;
    std::uint32_t target;
};

// A link for each piece the device lacks: the registry and FTP modules, the home-screen panel
// (not offered on a square screen).
std::vector<DownloadLink> downloadLinks() {
    bool registry = false;
    bool ftp = false;
    if (auto modules = registry::openKey(registry::RootKey::LocalMachine, kModulesKey)) {
        // Scans every module, unlike visibleModules; a subkey that fails to open or lacks
        // PidlTypeMask counts as type 0.
        for (std::uint32_t index = 0;; ++index) {
            const auto name = modules->enumKey(index);
            if (!name)
                break;
            auto key = modules->open(*name);
            const std::uint32_t type =
                key ? registry::readDword(*key, u"PidlTypeMask").value_or(0) : 0;
            registry = registry || type == kRegistryType;
            ftp = ftp || type == kFtpType;
        }
    }
    std::vector<DownloadLink> links;
    if (!registry)
        links.push_back({strings::DownloadRegistry, strings::DownloadRegistryTarget});
    if (!ftp)
        links.push_back({strings::DownloadFtp, strings::DownloadFtpTarget});
    const ui::Size screen = ui::screenSize();
    // The home-screen link is added only when its key is missing and the screen's width differs
    // from its height.
    if (!registry::openKey(registry::RootKey::LocalMachine, kTodayKey) && screen.cx != screen.cy)
        links.push_back({strings::DownloadToday, strings::DownloadTodayTarget});
    return links;
}

// The download links fill the module rows left empty, one under the other; those that find no
// row are not shown.
void showDownloadLinks(ui::WindowHandle page, int usedRows) {
    // Without the web-link window class, no links are created.
    if (!support::registerSupportWindowClasses(support::kRegisterWebLink))
        return;
    // With one module shown, links start at row 1, so two fit and a third is dropped.
    int row = usedRows;
    for (const DownloadLink& link : downloadLinks()) {
        if (row >= kModuleBoxes)
            break;
        const int id = ctl::FirstLink + row;
        const ui::WindowHandle slot = ui::getDialogItem(page, ctl::FirstModule + row++);
        // A link id already present from an earlier showing is left alone, and the row still
        // advances, so each link keeps its slot.
        if (ui::getDialogItem(page, id) != ui::kNoWindow)
            continue;
        // The link takes the module box's screen rectangle, turned into the page's client
        // coordinates, with the same width and height.
        const ui::Rect rect = ui::windowRect(slot);
        const ui::Point topLeft = ui::screenToClient(page, {rect.left, rect.top});
        const ui::WindowHandle control =
            ui::createWindow({.className = support::kWebLinkClass,
                              .text = support::loadText(link.text),
                              .style = ui::style::Child | ui::style::Visible,
                              .rect = {topLeft.x, topLeft.y, topLeft.x + rect.right - rect.left,
                                       topLeft.y + rect.bottom - rect.top},
                              .parent = page,
                              .id = id});
        const WString target = support::loadText(link.target);
        ui::sendMessage(control, support::weblink::SetTarget, 0,
                        reinterpret_cast<ui::LParam>(target.c_str()));
    }
}

// Reads once per state, so later showings, sibling refreshes among them, keep unapplied choices.
// active and stored start out equal, so applyAddIns sees no change until the user toggles a box.
void readAddIns(SheetState& state) {
    if (state.addInsRead)
        return;
    state.addInsRead = true;
    for (WString& name : visibleModules()) {
        const bool active =
            registry::readDword(registry::RootKey::LocalMachine, modulePath(name), u"Active")
                .value_or(0) != 0;
        state.modules.push_back({std::move(name), active, active});
    }
    // A missing RegisterFSRoot value counts as the network at the root.
    state.networkStored =
        registry::readDword(registry::RootKey::LocalMachine, kRedirKey, kRegisterFsRoot)
            .value_or(0) != 0;
    state.networkInDevice = state.networkStored;
}

void showAddIns(ui::WindowHandle page, SheetState& state) {
    readAddIns(state);
    for (int box = 0; box < kModuleBoxes; ++box) {
        const ui::WindowHandle control = ui::getDialogItem(page, ctl::FirstModule + box);
        // Boxes past the module count are hidden, and download links may take their places.
        if (box >= static_cast<int>(state.modules.size())) {
            ui::showWindow(control, ui::sw::Hide);
            continue;
        }
        const ModuleSwitch& module = state.modules[static_cast<std::size_t>(box)];
        ui::setWindowText(control, module.name);
        setCheck(page, ctl::FirstModule + box, module.active);
    }
    showDownloadLinks(page, static_cast<int>(state.modules.size()));
    // The internal zip box is usable only when the ZIPShell module's library file exists.
    ui::enableWindow(ui::getDialogItem(page, ctl::InternalZip), moduleInstalled(u"ZIPShell"));
    setCheck(page, ctl::InternalZip, state.options.internalZip);
    setCheck(page, ctl::NetworkAtRoot, !state.networkInDevice);
    setCheck(page, ctl::NetworkInDevice, state.networkInDevice);
    // Both choices are disabled on early platforms, though takeAddIns still reads them back.
    for (int id : {ctl::NetworkAtRoot, ctl::NetworkInDevice})
        ui::enableWindow(ui::getDialogItem(page, id), !sys::isEarlyPlatform());
}

void takeAddIns(ui::WindowHandle page, SheetState& state) {
    state.options.internalZip = flag(page, ctl::InternalZip);
    for (std::size_t box = 0; box < state.modules.size(); ++box)
        state.modules[box].active = checked(page, ctl::FirstModule + static_cast<int>(box));
    state.networkInDevice = checked(page, ctl::NetworkInDevice);
}

// These changes reach the state at once, before Apply. Toggling a module or InternalZip sets
// restartNeeded, while the network choice does not.
bool addInCommand(ui::WindowHandle page, SheetState& state, int id) {
    const int box = id - ctl::FirstModule;
    if (box >= 0 && box < static_cast<int>(state.modules.size())) {
        state.modules[static_cast<std::size_t>(box)].active = checked(page, id);
        state.restartNeeded = true;
        return true;
    }
    if (id == ctl::InternalZip) {
        state.restartNeeded = true;
        return true;
    }
    if (id == ctl::NetworkAtRoot || id == ctl::NetworkInDevice) {
        state.networkInDevice = id == ctl::NetworkInDevice;
        return true;
    }
    // The Associations button opens the association editor with this page as owner.
    if (id == ctl::Associations) {
        editAssociations(page);
        return true;
    }
    return false;
}

ui::PropertySheetPage pageOf(std::uint32_t templateId, ui::DialogProc proc, SheetState& state) {
    return sheetPage(templateId, proc, &state);
}

}  // namespace

// True only when the module's Library value names an existing path that is not a directory; a
// missing or empty value gives false.
bool moduleInstalled(WStringView registration) {
    const auto library =
        registry::readString(registry::RootKey::LocalMachine, modulePath(registration), u"Library");
    if (!library || library->empty())
        return false;
    const auto attributes = fs::getAttributes(*library);
    return attributes && !(*attributes & fs::attr::Directory);
}

// Writes a module's Active value, as 1 or 0, only when it differs from the value that was read.
void applyAddIns(ui::WindowHandle owner, const SheetState& state) {
    for (const ModuleSwitch& module : state.modules) {
        if (module.active != module.stored)
            (void)registry::writeDword(registry::RootKey::LocalMachine, modulePath(module.name),
                                       u"Active", module.active ? 1 : 0);
    }
    // The network value is written only when this state read it and it changed, and the message
    // appears only if that write succeeded.
    if (state.addInsRead && state.networkInDevice != state.networkStored &&
        registry::writeDword(registry::RootKey::LocalMachine, kRedirKey, kRegisterFsRoot,
                             state.networkInDevice ? 1 : 0)) {
        support::showMessage(owner, ui::mb::IconAsterisk, strings::ExplorerTitle,
                             state.networkInDevice ? kNetworkCreated : kNetworkRemoved);
    }
}

// Every page holds a pointer to the same state, so the state must outlive the sheet.
std::vector<ui::PropertySheetPage> optionPages(SheetState& state) {
    return {
        pageOf(page::General, &pageProc<showGeneral, takeGeneral>, state),
        pageOf(page::Browser, &pageProc<showBrowser, takeBrowser>, state),
        pageOf(page::Files, &pageProc<showFiles, takeFiles>, state),
        pageOf(page::Viewer, &pageProc<showViewer, takeViewer, viewerCommand>, state),
        pageOf(page::AddIns, &pageProc<showAddIns, takeAddIns, addInCommand>, state),
    };
}

}  // namespace zavro::explorer
