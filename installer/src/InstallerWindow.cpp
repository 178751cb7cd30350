/*
 * The installer's main window. create() fetches the update list, may hand over to a newer copy of
 * the program, and then builds one of three faces. The faces are a list of applications, an update
 * window for one application with a check box per package, and a skin list with check boxes and
 * view buttons. procedure() attaches an InstallerWindow to the window on Create and routes size,
 * notify and command messages to it. The Install command collects the checked packages, asks for a
 * storage location and language, downloads the packages under a progress dialog and starts the
 * package installer. In the list face it first turns the selected row into the update window in
 * the same window.
 */
#include "InstallerWindow.h"

#include <algorithm>
#include <fstream>

#include "DownloadProgress.h"
#include "LocationDialog.h"
#include "PreviewDialog.h"
#include "installer/PackageDownloads.h"
#include "installer/SelfUpdate.h"
#include "installer/SkinOffers.h"
#include "installer/UpdateServer.h"
#include "platform/image/Picture.h"
#include "platform/sys/Process.h"
#include "platform/sys/SystemStatus.h"
#include "platform/text/Case.h"
#include "platform/ui/Button.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Static.h"
#include "platform/ui/WindowClass.h"
#include "support/LanguageModule.h"
#include "support/Links.h"
#include "support/Messages.h"
#include "support/Texts.h"

namespace zavro::installer {

namespace {

namespace ids {
// Text and menu resource ids for support::loadText, support::showMessage and ui::loadMenu.
inline constexpr std::uint32_t Title = 100;
inline constexpr std::uint32_t DownloadFailed = 40010;
inline constexpr std::uint32_t SelfUpdateQuestion = 40023;
inline constexpr std::uint32_t Menu = 40000;
inline constexpr std::uint32_t ListFailed = 40100;
inline constexpr std::uint32_t NewVersion = 40101;
inline constexpr std::uint32_t TapToInstall = 40102;
inline constexpr std::uint32_t NoUpdates = 40103;
inline constexpr std::uint32_t PopularHeader = 40104;
inline constexpr std::uint32_t ModificationsHeader = 40105;
inline constexpr std::uint32_t Loading = 40106;
inline constexpr std::uint32_t NoModifications = 40107;
inline constexpr std::uint32_t InstalledVersion = 40108;
inline constexpr std::uint32_t AvailableVersion = 40109;
inline constexpr std::uint32_t None = 40110;
inline constexpr std::uint32_t OrLater = 40111;
inline constexpr std::uint32_t NoDescription = 40112;
inline constexpr std::uint32_t ProductList = 40113;
inline constexpr std::uint32_t View = 40222;
inline constexpr std::uint32_t NoNewSkins = 40223;
}  // namespace ids

constexpr int kIconSize = 32;
constexpr int kMargin = 8;
constexpr int kLineHeight = 20;
// Check boxes take ids from kFirstCheckId and view buttons from kFirstPreviewId, both in their
// list's order. procedure() subtracts kFirstPreviewId to find the skin to preview.
constexpr int kFirstCheckId = 1000;
constexpr int kFirstPreviewId = 1100;
constexpr int kPreviewWidth = 80;
// Icons on screens of this logical width and more come from "IconVGA".
constexpr int kHighResolutionWidth = 480;

constexpr ui::Color kWhite = ui::rgb(255, 255, 255);

bool highResolution() {
    return ui::screenSize().cx >= kHighResolutionWidth;
}

// Passed to readPackage and offeredSkins along with each list section.
DeviceKind thisDevice() {
    return {.xscale = sys::processorIsXScale(),
            .platformMajor = static_cast<int>(sys::platformVersion().major),
            .highResolution = highResolution()};
}

bool isChecked(ui::WindowHandle check) {
    return ui::sendMessage(check, ui::button::msg::GetCheck) ==
           static_cast<ui::LResult>(ui::button::kChecked);
}

std::uint32_t stateTextId(ApplicationState state) {
    switch (state) {
        case ApplicationState::NewVersion:
            return ids::NewVersion;
        case ApplicationState::NotInstalled:
            return ids::TapToInstall;
        case ApplicationState::Current:
            return ids::NoUpdates;
    }
    // Reached only for a value outside the listed enumerators.
    return ids::NoUpdates;
}

ui::WindowHandle child(ui::WindowHandle parent, WStringView className, WStringView text,
                       std::uint32_t style, int id = 0) {
    return ui::createWindow({.className = className,
                             .text = text,
                             .style = ui::style::Child | ui::style::Visible | style,
                             .exStyle = 0,
                             .rect = {},
                             .parent = parent,
                             .id = id});
}

// The title is copied into a local string whose buffer lasts until the synchronous sendMessage
// returns.
void insertColumn(ui::WindowHandle list, int index, WStringView title, int width) {
    WString text(title);
    ui::listview::Column column{.mask = ui::listview::lvcf::Text | ui::listview::lvcf::Width,
                                .width = width,
                                .text = text.data()};
    ui::sendMessage(list, ui::listview::msg::InsertColumn, static_cast<ui::WParam>(index),
                    reinterpret_cast<ui::LParam>(&column));
}

// Inserting at the current item count appends the row. Returns the index the list assigned. An
// image of -1 marks rows without an icon: headers, the loading line and the empty notice.
int insertRow(ui::WindowHandle list, WStringView name, int image) {
    WString text(name);
    ui::listview::Item item{
        .mask = ui::listview::lvif::Text | ui::listview::lvif::Image,
        .item = static_cast<int>(ui::sendMessage(list, ui::listview::msg::GetItemCount)),
        .text = text.data(),
        .image = image};
    return static_cast<int>(ui::sendMessage(list, ui::listview::msg::InsertItem, 0,
                                            reinterpret_cast<ui::LParam>(&item)));
}

void setCell(ui::WindowHandle list, int row, int column, WStringView value) {
    WString text(value);
    ui::listview::Item item{
        .mask = ui::listview::lvif::Text, .subItem = column, .text = text.data()};
    ui::sendMessage(list, ui::listview::msg::SetItemText, static_cast<ui::WParam>(row),
                    reinterpret_cast<ui::LParam>(&item));
}

// Reads at most the first 64 bytes. A shorter or unreadable file yields fewer bytes, down to none
// when gcount is zero.
std::vector<std::byte> headOf(const std::filesystem::path& file) {
    std::vector<std::byte> head(64);
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return head;
}

// Offers the server's newer copy of this program. True when the copy was started to take this
// program's place, so this one ends.
bool offerSelfUpdate(const GeneralEntry& general) {
    // Nothing is offered unless the server's version is above kOwnVersion and it names an address.
    if (general.version <= kOwnVersion || general.selfUpdateAddress.empty())
        return false;
    if (support::showMessage(ui::kNoWindow, ui::mb::IconQuestion | ui::mb::YesNo, 0,
                             ids::SelfUpdateQuestion) != ui::id::Yes)
        return false;
    std::error_code error;
    // The path of the running executable. If it cannot be read, the update is skipped.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return false;
    const std::filesystem::path copy = newCopyPath(self);
    const WString address = resolveAddress(updateBaseAddress(), general.selfUpdateAddress);
    const bool arrived = downloadPackage(address, copy).ok();
    // A program built for another processor could never start here.
    if (!arrived || !builtForThisMachine(headOf(copy), headOf(self))) {
        // The download or a wrong-machine copy is removed. A removal error is ignored.
        std::filesystem::remove(copy, error);
        const WString name = copy.filename().u16string();
        support::showMessage(ui::kNoWindow, ui::mb::IconHand | ui::mb::Ok, 0, ids::DownloadFailed,
                             WStringView(name));
        return false;
    }
    // The copy is started with /update, which parseInstallerCommandLine reads as
    // SelfUpdateStep::Replace.
    return sys::Process::startHost(copy, {"/update"}).ok();
}

}  // namespace

InstallerWindow::InstallerWindow(ui::WindowHandle window, const InstallerCommandLine& command)
    : m_window(window), m_command(command) {}

ui::WindowHandle InstallerWindow::create(const InstallerCommandLine& command) {
    // The list comes first: without it there is nothing to show.
    const WString listName(command.face() == Face::SkinList ? kSkinListName : kUpdateListName);
    auto list = fetchUpdateList(updateBaseAddress() + listName);
    if (!list) {
        support::showMessage(ui::kNoWindow, ui::mb::IconHand | ui::mb::Ok, 0, ids::ListFailed);
        return ui::kNoWindow;
    }
    // A handed-over update ends this program before any window exists.
    if (offerSelfUpdate(readGeneral(*list)))
        return ui::kNoWindow;
    // The class is registered once with a white background.
    if (!ui::isClassRegistered(kWindowClass))
        ui::registerClass({WString(kWindowClass), &procedure, 0, 0, ui::Brush::solid(kWhite)});
    const ui::WindowHandle window =
        ui::createWindow({.className = kWindowClass,
                          .text = support::loadText(ids::Title),
                          .style = ui::style::Overlapped | ui::style::Visible,
                          .rect = ui::workArea(),
                          .param = const_cast<InstallerCommandLine*>(&command)});
    // The state is absent when Create never stored it.
    auto* self = ui::stateOf<InstallerWindow>(window);
    if (self == nullptr)
        return ui::kNoWindow;
    self->m_menuBar =
        ui::createMenuBar({window, ui::loadMenu(support::textModule(), ids::Menu), {}});
    // A load that finds nothing to offer destroys the half-built window, and create() reports no
    // window.
    if (!self->load(*list)) {
        ui::destroyWindow(window);
        return ui::kNoWindow;
    }
    self->layout();
    return window;
}

bool InstallerWindow::load(const UpdateList& list) {
    // A copy is kept for install() and openSelected(), which run later from commands.
    m_updateList = list;
    if (m_command.face() == Face::SkinList) {
        showSkinList(list);
        return true;
    }
    // The records are picked by the command line's section and flags.
    m_records = readApplicationRecords(list, m_command);
    if (m_command.face() == Face::UpdateWindow) {
        loadIcons();
        return showUpdateWindow(list);
    }
    // The icons come one download each: the list says it is loading until they are in.
    createApplicationList();
    loadIcons();
    fillApplicationList();
    return true;
}

// Each icon is one download, made in record order on this thread. A record whose icon is missing
// or undecodable keeps the iconIndex it had.
void InstallerWindow::loadIcons() {
    m_icons = ui::ImageList::create({ui::scaled(kIconSize), ui::scaled(kIconSize)});
    for (ApplicationRecord& record : m_records) {
        // High-resolution screens use the VGA icon when the entry has one.
        const WString& address = highResolution() && !record.entry.iconVga.empty()
                                     ? record.entry.iconVga
                                     : record.entry.icon;
        if (address.empty())
            continue;
        const auto bytes = fetchSmallFile(resolveAddress(updateBaseAddress(), address));
        if (!bytes || !looksLikeIcon(*bytes))
            continue;
        auto picture = image::decode(std::as_bytes(std::span(bytes->data(), bytes->size())));
        // add() returns the bitmap's index in m_icons, which list rows and the update window use.
        if (picture)
            record.iconIndex = m_icons.add(image::toBitmap(*picture));
    }
}

// The three columns start at zero width under a single Loading row that takes the whole width.
// paintNow() draws it before loadIcons() blocks on downloads.
void InstallerWindow::createApplicationList() {
    m_list = child(m_window, ui::listview::kClassName, support::loadText(ids::ProductList),
                   ui::listview::style::Report | ui::listview::style::SingleSel |
                       ui::listview::style::ShareImageLists | ui::listview::style::NoColumnHeader);
    for (int column = 0; column < 3; ++column)
        insertColumn(m_list, column, {}, 0);
    insertRow(m_list, support::loadText(ids::Loading), -1);
    ui::sendMessage(m_list, ui::listview::msg::SetColumnWidth, 0, ui::clientRect(m_window).width());
    layout();
    ui::paintNow();
}

void InstallerWindow::fillApplicationList() {
    // The Loading row is removed. The image list is set only now, because the icons were added
    // after the list was created.
    ui::sendMessage(m_list, ui::listview::msg::DeleteAllItems);
    ui::sendMessage(m_list, ui::listview::msg::SetImageList, ui::listview::lvsil::Small,
                    static_cast<ui::LParam>(m_icons.handle()));
    // Installed applications first, under their header; the others under theirs.
    for (const bool installed : {true, false}) {
        bool headed = false;
        for (const ApplicationRecord& record : m_records) {
            // A version of 1 or more counts as installed.
            if ((record.installed.version >= 1) != installed)
                continue;
            if (!headed) {
                insertRow(
                    m_list,
                    support::loadText(installed ? ids::ModificationsHeader : ids::PopularHeader),
                    -1);
                // m_rowRecords runs parallel to the rows, with -1 for a header and otherwise the
                // record's index in m_records. openSelected() relies on this.
                m_rowRecords.push_back(-1);
                headed = true;
            }
            const int row = insertRow(m_list, record.entry.name, record.iconIndex);
            // The index is taken from the record's address, which holds because m_records is
            // contiguous.
            m_rowRecords.push_back(static_cast<int>(&record - m_records.data()));
            setCell(m_list, row, 1, u"v " + versionText(record.entry.version));
            setCell(m_list, row, 2, support::loadText(stateTextId(record.state())));
        }
    }
    if (m_records.empty())
        insertRow(m_list, support::loadText(ids::NoModifications), -1);
    // Every column wants its whole text. On a narrow screen the version gives way (the update
    // window a tap opens shows it), then the name, so the state a user acts on stays readable.
    const int width = ui::clientRect(m_window).width();
    const auto columnWidth = [&](ui::WParam column) {
        ui::sendMessage(m_list, ui::listview::msg::SetColumnWidth, column,
                        ui::listview::lvscw::AutoSize);
        return static_cast<int>(ui::sendMessage(m_list, ui::listview::msg::GetColumnWidth, column));
    };
    int name = columnWidth(0);
    int version = columnWidth(1);
    const int state = columnWidth(2);
    // For example, with width 240 and columns of 120, 60 and 100, the sum 280 is too wide. The
    // version column becomes 0 and the name becomes min(120, max(140, 80)) = 120, which leaves the
    // state column 120.
    if (name + version + state > width) {
        version = 0;
        name = std::min(name, std::max(width - state, width / 3));
    }
    ui::sendMessage(m_list, ui::listview::msg::SetColumnWidth, 0, name);
    ui::sendMessage(m_list, ui::listview::msg::SetColumnWidth, 1, version);
    // The state column takes what remains, but never less than one scaled icon width.
    ui::sendMessage(m_list, ui::listview::msg::SetColumnWidth, 2,
                    std::max(width - name - version, ui::scaled(kIconSize)));
}

bool InstallerWindow::showUpdateWindow(const UpdateList& list) {
    // Only the first record is shown. With none, or with the current version installed, a message
    // replaces the window and load() fails.
    if (m_records.empty() || m_records.front().state() == ApplicationState::Current) {
        const WString caption =
            m_records.empty() ? support::loadText(ids::Title) : m_records.front().entry.name;
        ui::messageBox(m_window, support::loadText(ids::NoModifications), caption,
                       ui::mb::IconAsterisk | ui::mb::Ok);
        return false;
    }
    const ApplicationRecord& record = m_records.front();
    m_icon = child(m_window, ui::staticctl::kClassName, {}, ui::staticctl::style::Icon);
    if (record.iconIndex >= 0) {
        // The bitmap is kept in a member so it lives as long as the static control that shows it.
        m_iconBitmap = m_icons.image(record.iconIndex);
        ui::sendMessage(m_icon, ui::staticctl::msg::SetImage, ui::image::Bitmap,
                        static_cast<ui::LParam>(m_iconBitmap.handle()));
    }
    m_name = child(m_window, ui::staticctl::kClassName, record.entry.name, 0);
    const VersionTexts texts{support::loadText(ids::InstalledVersion),
                             support::loadText(ids::AvailableVersion), support::loadText(ids::None),
                             support::loadText(ids::OrLater)};
    m_versions = child(m_window, ui::staticctl::kClassName, versionSummary(record, texts), 0);
    // One package needs no choice.
    if (record.entry.packages.size() > 1) {
        int id = kFirstCheckId;
        for (const WString& package : record.entry.packages) {
            const ui::WindowHandle check =
                child(m_window, ui::button::kClassName, list.text(package, u"Name", kNameCapacity),
                      ui::button::style::AutoCheckBox, id++);
            ui::sendMessage(check, ui::button::msg::SetCheck, ui::button::kChecked);
            m_checks.push_back(check);
        }
    }
    showDescription(record);
    return true;
}

void InstallerWindow::showDescription(const ApplicationRecord& record) {
    // Who has an older version reads what changed; a newcomer reads what the program is.
    const WString& address =
        record.installed.version > 100 ? record.entry.history : record.entry.description;
    // An empty address is treated like a failed download, so the static notice is shown.
    auto page = address.empty() ? Result<std::string>(Failure{err::FileNotFound})
                                : fetchSmallFile(resolveAddress(updateBaseAddress(), address));
    // The HTML view is used only when its library loads. Otherwise the page is dropped for the
    // notice.
    if (page && m_html.load()) {
        m_description = child(m_window, ui::htmlview::kClassName, {}, 0);
        ui::sendMessage(m_description, ui::htmlview::msg::AddText, 0,
                        reinterpret_cast<ui::LParam>(page->c_str()));
        ui::sendMessage(m_description, ui::htmlview::msg::EndOfSource);
        return;
    }
    m_description =
        child(m_window, ui::staticctl::kClassName, support::loadText(ids::NoDescription), 0);
}

void InstallerWindow::onHtmlNotify(const ui::htmlview::Notification& notification) {
    if (notification.header.code == ui::htmlview::notify::InlineImage) {
        // A downloaded page gets nothing of the device: no pictures are loaded for it.
        ui::sendMessage(m_description, ui::htmlview::msg::ImageFail, notification.cookie);
        return;
    }
    if (notification.header.code == ui::htmlview::notify::Hotspot &&
        notification.target != nullptr) {
        const WStringView target(notification.target);
        // Only web links leave the page; "file:" and the like would open the device's files.
        if (text::startsWithNoCase(target, u"http://") ||
            text::startsWithNoCase(target, u"https://"))
            support::openLink(target);
    }
}

void InstallerWindow::layout() {
    // The list face fills the client area and has no other controls.
    const ui::Rect client = ui::clientRect(m_window);
    if (m_list != ui::kNoWindow) {
        ui::moveWindow(m_list, client);
        return;
    }
    const int margin = ui::scaled(kMargin);
    const int icon = ui::scaled(kIconSize);
    const int line = ui::scaled(kLineHeight);
    int y = margin;
    // The skins list has no icon: its name takes one line from the edge.
    const int head = m_icon == ui::kNoWindow ? line : icon;
    const int nameLeft = m_icon == ui::kNoWindow ? margin : 2 * margin + icon;
    ui::moveWindow(m_icon, {margin, y, margin + icon, y + icon});
    ui::moveWindow(m_name, {nameLeft, y, client.right - margin, y + head});
    y += head + margin;
    ui::moveWindow(m_versions, {margin, y, client.right - margin, y + 2 * line});
    if (m_versions != ui::kNoWindow)
        y += 2 * line + margin;
    // Skins have their "view" button at the end of the row.
    const int button = ui::scaled(kPreviewWidth);
    for (std::size_t i = 0; i < m_checks.size(); ++i) {
        int right = client.right - margin;
        if (i < m_previews.size()) {
            // The view button is placed at the row's right end, and the check box stops one margin
            // short of it.
            ui::moveWindow(m_previews[i], {right - button, y, right, y + line + margin / 2});
            right -= button + margin;
        }
        ui::moveWindow(m_checks[i], {margin, y, right, y + line + margin / 2});
        y += line + margin;
    }
    ui::moveWindow(m_description,
                   {margin, y + margin, client.right - margin, client.bottom - margin});
}

// Returning true tells procedure() to close the window. In the list face, Install opens the
// selected row instead, and the window closes only when that row has nothing to offer.
bool InstallerWindow::install() {
    if (!m_updateList)
        return false;
    if (m_command.face() == Face::SkinList)
        return installSkins();
    if (m_list != ui::kNoWindow)
        return !openSelected();
    if (m_records.empty())
        return false;
    const UpdateList& list = *m_updateList;
    const ApplicationRecord& record = m_records.front();
    clearWaitingPackages();
    // A single package has no check box and is always wanted.
    std::vector<WString> sections;
    for (std::size_t i = 0; i < record.entry.packages.size(); ++i) {
        // An empty m_checks means a single package with no box.
        if (m_checks.empty() || isChecked(m_checks[i]))
            sections.push_back(record.entry.packages[i]);
    }
    if (sections.empty())
        return false;
    const GeneralEntry general = readGeneral(list);
    const DeviceKind device = thisDevice();
    // Packages are read for a given language. They are read once with the proposed language to
    // propose a card, then again with the language the user chose.
    const auto readPackages = [&](WStringView language) {
        std::vector<PackageEntry> packages;
        for (const WString& section : sections) {
            if (auto package = readPackage(list, section, language, device, updateBaseAddress()))
                packages.push_back(std::move(*package));
        }
        return packages;
    };
    LocationOptions options{.chooseStorage = record.entry.allowExplicitStorage,
                            .cards = storageCardNames(),
                            .proposedCard = std::nullopt,
                            .languages = general.languages,
                            .language = !record.installed.language.empty()
                                            ? record.installed.language
                                        : !m_command.language.empty() ? m_command.language
                                                                      : WString(u"English")};
    options.proposedCard = proposedStorageCard(readPackages(options.language));
    const std::optional<LocationChoice> chosen = chooseLocation(m_window, options);
    if (!chosen)
        return false;
    return deliver(readPackages(chosen->language), chosen->destination);
}

bool InstallerWindow::openSelected() {
    const auto row = ui::sendMessage(m_list, ui::listview::msg::GetNextItem,
                                     static_cast<ui::WParam>(-1), ui::listview::lvni::Selected);
    // With no valid selection, or a header row selected, nothing changes and the window stays
    // open.
    if (row < 0 || static_cast<std::size_t>(row) >= m_rowRecords.size() || m_rowRecords[row] < 0)
        return true;
    // The record is copied before m_records is replaced, because it is taken from that vector.
    ApplicationRecord record = m_records[static_cast<std::size_t>(m_rowRecords[row])];
    // The new section and the cleared showAll are what face() reads in later install() calls.
    m_command.appSection = record.entry.section;
    m_command.showAll = false;
    m_records = {std::move(record)};
    m_rowRecords.clear();
    ui::destroyWindow(m_list);
    m_list = ui::kNoWindow;
    if (!showUpdateWindow(*m_updateList))
        return false;
    layout();
    return true;
}

// m_checks and m_skins share their order, one check box per skin.
bool InstallerWindow::installSkins() {
    clearWaitingPackages();
    std::vector<PackageEntry> skins;
    for (std::size_t i = 0; i < m_skins.size(); ++i) {
        if (isChecked(m_checks[i]))
            skins.push_back(m_skins[i]);
    }
    if (skins.empty())
        return false;
    // Skins come in one language: only the storage is asked.
    const LocationOptions options{.chooseStorage = true,
                                  .cards = storageCardNames(),
                                  .proposedCard = proposedStorageCard(skins),
                                  .languages = {},
                                  .language = {}};
    const std::optional<LocationChoice> chosen = chooseLocation(m_window, options);
    return chosen && deliver(skins, chosen->destination);
}

bool InstallerWindow::deliver(const std::vector<PackageEntry>& packages, WStringView destination) {
    // The progress dialog lives through all the downloads. Its destructor closes the dialog and
    // re-enables this window when deliver returns.
    DownloadProgress progress(m_window);
    const DownloadOutcome outcome = downloadPackages(
        packages, destination,
        [&](WStringView file, std::uint64_t received, std::uint64_t total) {
            // False from report() tells downloadPackages the user cancelled.
            return progress.report(file, received, total);
        },
        [&](WStringView file) {
            support::showMessage(m_window, ui::mb::IconHand | ui::mb::Ok, ids::Title,
                                 ids::DownloadFailed, WString(file));
        });
    // The installer starts only after a completed run that delivered at least one file.
    if (outcome.cancelled || outcome.arrived == 0)
        return false;
    return startPackageInstaller().ok();
}

void InstallerWindow::showSkinList(const UpdateList& list) {
    m_name = child(m_window, ui::staticctl::kClassName,
                   list.text(m_command.appSection, u"Name", kNameCapacity), 0);
    // When no skins are offered, only the name and a notice are shown, and installSkins() finds
    // nothing checked.
    m_skins = offeredSkins(list, m_command.appSection, thisDevice(), updateBaseAddress());
    if (m_skins.empty()) {
        m_versions =
            child(m_window, ui::staticctl::kClassName, support::loadText(ids::NoNewSkins), 0);
        return;
    }
    int id = 0;
    for (const PackageEntry& skin : m_skins) {
        m_checks.push_back(child(m_window, ui::button::kClassName, skin.name,
                                 ui::button::style::AutoCheckBox, kFirstCheckId + id));
        m_previews.push_back(child(m_window, ui::button::kClassName, support::loadText(ids::View),
                                   ui::button::style::PushButton, kFirstPreviewId + id));
        ++id;
    }
}

ui::LResult InstallerWindow::procedure(ui::WindowHandle window, std::uint32_t message,
                                       ui::WParam wParam, ui::LParam lParam) noexcept {
    if (message == ui::msg::Create) {
        // The Create record carries the command pointer that create() passed as param.
        const auto* record = reinterpret_cast<const ui::CreateRecord*>(lParam);
        const auto* command = static_cast<const InstallerCommandLine*>(record->param);
        ui::setWindowState(window, std::make_unique<InstallerWindow>(window, *command));
        return 0;
    }
    auto* self = ui::stateOf<InstallerWindow>(window);
    // Messages that arrive before Create, or without a stored state, get the default handling.
    if (self == nullptr)
        return ui::defWindowProc(window, message, wParam, lParam);
    switch (message) {
        case ui::msg::Size:
            self->layout();
            return 0;
        case ui::msg::Notify: {
            const auto* header = reinterpret_cast<const ui::NotifyHeader*>(lParam);
            if (header->from == self->m_description)
                self->onHtmlNotify(*reinterpret_cast<const ui::htmlview::Notification*>(lParam));
            // Activating a row opens it. A row with nothing to offer closes the window.
            if (header->from == self->m_list && header->code == ui::listview::lvn::ItemActivate &&
                !self->openSelected())
                ui::destroyWindow(window);
            return 0;
        }
        case ui::msg::Command: {
            // Ids below kFirstPreviewId wrap to large values, and the range check excludes them.
            // For example, id 1102 previews m_skins[2].
            const auto preview = static_cast<std::size_t>((wParam & 0xFFFF) - kFirstPreviewId);
            if ((wParam & 0xFFFF) >= kFirstPreviewId && preview < self->m_previews.size()) {
                showPreview(window, self->m_skins[preview].preview);
                return 0;
            }
            // Close always ends the window. Install ends it only when install() returns true.
            if ((wParam & 0xFFFF) == command::Close ||
                ((wParam & 0xFFFF) == command::Install && self->install())) {
                ui::destroyWindow(window);
                return 0;
            }
            break;
        }
        default:
            break;
    }
    return ui::defWindowProc(window, message, wParam, lParam);
}

}  // namespace zavro::installer
