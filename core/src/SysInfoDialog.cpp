// The system information sheet: the platform, memory and storage cards, and the batteries, as
// gauges that refresh themselves.
#include "core/SysInfoDialog.h"

#include <array>
#include <optional>

#include "SysInfoGauge.h"
#include "SysInfoPages.h"
#include "core/CoreStrings.h"
#include "platform/fs/FileOperations.h"
#include "platform/fs/FolderWatcher.h"
#include "platform/fs/StorageCards.h"
#include "platform/registry/Settings.h"
#include "platform/sys/SystemStatus.h"
#include "platform/text/Case.h"
#include "platform/text/Format.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::core {

namespace sysinfo {

namespace {

// Converts byte counts to megabytes, so 1,048,576 bytes become 1.0.
constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;
// The memory page has two fixed gauges plus at most this many cards; any further cards are not
// shown.
constexpr std::size_t kMaxCards = 4;

// Storage-manager profiles whose "Folder" names an SD card, and the one of CF cards.
constexpr WStringView kSdProfiles[] = {u"SD", u"SDMemory", u"SDMMC", u"MMC", u"SDMini"};
constexpr WStringView kCfProfile = u"PCMCIA";
// The profile's name is appended to this key, and its "Folder" value is read from there.
constexpr WStringView kProfiles = u"System\\StorageManager\\Profiles\\";

// A missing value gives false; otherwise the folder name and the card name are compared without
// regard to case.
bool profileFolderIs(WStringView profile, WStringView name) {
    const auto folder = registry::readString(registry::RootKey::LocalMachine,
                                             WString(kProfiles) + WString(profile), u"Folder");
    return folder && text::equalsNoCase(*folder, name);
}

}  // namespace

// The storage-manager profiles decide first; only when none names the card is its lowercased name
// searched. "card" is tested before "cf", so a card named "CF Card" gets the SD icon, "CF1" gets
// CF, and "Flash" gets Internal.
CardIcon cardIcon(WStringView name) {
    for (WStringView profile : kSdProfiles)
        if (profileFolderIs(profile, name))
            return CardIcon::Sd;
    if (profileFolderIs(kCfProfile, name))
        return CardIcon::Cf;
    WString lower(name);
    for (char16_t& c : lower)
        c = text::toLower(c);
    if (lower.find(u"sd") != WString::npos || lower.find(u"card") != WString::npos ||
        lower.find(u"kart") != WString::npos)
        return CardIcon::Sd;
    if (lower.find(u"cf") != WString::npos)
        return CardIcon::Cf;
    return CardIcon::Internal;
}

// The OEM text is followed by a space only when it is not empty. Major 4 gives the 2003 names,
// with SE above minor 20. A higher major prints minor divided by 10, so 5.21 shows as "5.2" and
// 5.1 as "5.0". Below major 4, minor 0 gives the 2000 name and any higher minor gives 2002.
WString platformLine(WStringView oem, const sys::PlatformVersion& version) {
    WString line(oem);
    if (!line.empty())
        line += u" ";
    if (version.major == 4)
        line += version.minor > 20 ? u"Windows Mobile 2003 SE" : u"Windows Mobile 2003";
    else if (version.major > 4)
        line += text::format(u"Windows Mobile %d.%d", static_cast<int>(version.major),
                             static_cast<int>(version.minor / 10));
    else
        line += version.minor >= 1 ? u"Pocket PC 2002" : u"Pocket PC 2000";
    return line;
}

// Slot 0 is the root store, slot 1 is physical memory, and slots 2 to 5 take cards in the finder's
// order. Unused slots keep their defaults and stay hidden. A store whose disk space cannot be read
// stays visible with total 0, so its bar shows 0%.
std::array<Gauge, kMemoryGauges> memoryGauges() {
    std::array<Gauge, kMemoryGauges> gauges;
    const auto storage = fs::diskSpace(u"\\");
    Gauge& store = gauges[0];
    store.visible = true;
    store.label = support::loadText(strings::StorageMemory);
    store.state = GaugeState::Storage;
    if (storage) {
        store.total = static_cast<double>(storage->totalBytes) / kBytesPerMegabyte;
        store.used =
            static_cast<double>(storage->totalBytes - storage->totalFreeBytes) / kBytesPerMegabyte;
    }
    const sys::MemoryStatus memory = sys::memoryStatus();
    Gauge& program = gauges[1];
    program.visible = true;
    program.label = support::loadText(strings::ProgramMemory);
    program.state = GaugeState::Storage;
    program.total = static_cast<double>(memory.totalPhysical) / kBytesPerMegabyte;
    program.used =
        static_cast<double>(memory.totalPhysical - memory.availablePhysical) / kBytesPerMegabyte;

    fs::FindData data;
    auto finder = fs::StorageCardFinder::findFirst(data);
    std::size_t slot = 2;
    // The loop ends when there is no finder, when findNext finds nothing more, or when the last
    // card slot is filled.
    for (bool more = finder != nullptr; more && slot < 2 + kMaxCards;
         more = finder->findNext(data)) {
        // A card's space is read from the root-level folder of the same name.
        const auto space = fs::diskSpace(u"\\" + data.name);
        Gauge& card = gauges[slot++];
        card.visible = true;
        card.label = data.name;
        card.state = GaugeState::Storage;
        card.icon = cardIcon(data.name);
        if (space) {
            card.total = static_cast<double>(space->totalBytes) / kBytesPerMegabyte;
            card.used =
                static_cast<double>(space->totalBytes - space->totalFreeBytes) / kBytesPerMegabyte;
        }
    }
    return gauges;
}

std::array<Gauge, kPowerGauges> powerGauges(const sys::PowerStatus& power) {
    namespace bat = sys::battery;
    std::array<Gauge, kPowerGauges> gauges;
    Gauge& main = gauges[0];
    // Both NoBattery and Unknown leave the main gauge hidden.
    if (power.batteryFlag != bat::NoBattery && power.batteryFlag != bat::Unknown) {
        main.visible = true;
        main.battery = true;
        main.label = support::loadText(strings::MainBattery);
        main.total = 100;
        // A percentage above 100 is shown as 0.
        main.used = power.batteryLifePercent <= 100 ? power.batteryLifePercent : 0;
        // When several flags are set, Charging wins over Critical, and Critical wins over Low.
        main.state = (power.batteryFlag & bat::Charging)   ? GaugeState::Charging
                     : (power.batteryFlag & bat::Critical) ? GaugeState::Critical
                     : (power.batteryFlag & bat::Low)      ? GaugeState::Low
                                                           : GaugeState::Normal;
        main.remainingSeconds = power.batteryLifeTime;
        main.fullSeconds = power.batteryFullLifeTime;
        if (power.batteryFlag & bat::Charging)
            main.status = support::loadText(strings::Charging);
    }
    Gauge& backup = gauges[1];
    const std::uint8_t flag = power.backupBatteryFlag;
    if (flag != bat::NoBattery && flag != bat::Unknown) {
        // A reported percentage from 1 to 100 is used as is. Otherwise the flags give an estimate:
        // High or Charging gives 100, Low 50, Critical 10. With none of these, percent stays -1
        // and the gauge stays hidden.
        double percent = -1;
        if (power.backupBatteryLifePercent >= 1 && power.backupBatteryLifePercent <= 100)
            percent = power.backupBatteryLifePercent;
        else if (flag & (bat::High | bat::Charging))
            percent = 100;
        else if (flag & bat::Low)
            percent = 50;
        else if (flag & bat::Critical)
            percent = 10;
        if (percent >= 0) {
            backup.visible = true;
            backup.battery = true;
            backup.label = support::loadText(strings::BackupBattery);
            backup.total = 100;
            backup.used = percent;
            backup.remainingSeconds = power.backupBatteryLifeTime;
            backup.fullSeconds = power.backupBatteryFullLifeTime;
        }
    }
    return gauges;
}

namespace {

// Refresh ticks always reread the gauges; card ticks reread them only when the watcher reports
// changed folders.
constexpr std::uintptr_t kRefreshTimer = 1;
constexpr std::uintptr_t kCardTimer = 2;
constexpr std::uint32_t kRefreshMs = 5000;
constexpr std::uint32_t kCardDelayMs = 250;

// Owned by the page once handed to setDialogState. gauges holds the values last shown, which
// refresh compares against.
struct PageState : ui::WindowState {
    bool memory = true;
    std::vector<Gauge> gauges;
    std::optional<fs::FolderWatcher> watcher;
};

// Gauge i of a page uses the control id at this offset plus i.
int firstControl(const PageState& state) {
    return state.memory ? control::FirstMemoryGauge : control::FirstPowerGauge;
}

std::vector<Gauge> readGauges(bool memory) {
    if (memory) {
        const auto gauges = memoryGauges();
        return {gauges.begin(), gauges.end()};
    }
    const auto gauges = powerGauges(sys::powerStatus());
    return {gauges.begin(), gauges.end()};
}

// Shows and redraws only the gauges whose values changed.
void refresh(ui::WindowHandle page, PageState& state) {
    // On the first call gauges is empty, so every gauge is shown or hidden. The comparison uses
    // the defaulted ==, so a change in any field, such as a label or a time, counts as a change.
    std::vector<Gauge> now = readGauges(state.memory);
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (i < state.gauges.size() && state.gauges[i] == now[i])
            continue;
        const ui::WindowHandle gauge =
            ui::getDialogItem(page, firstControl(state) + static_cast<int>(i));
        ui::showWindow(gauge, now[i].visible ? ui::sw::Show : ui::sw::Hide);
        ui::invalidateRect(gauge, nullptr, false);
    }
    state.gauges = std::move(now);
}

// The state reference stays usable after ownership moves to the dialog, because the object itself
// stays on the heap. It is handed over before refresh, so the drawing that refresh triggers can
// find it.
void start(ui::WindowHandle page, bool memory) {
    auto owned = std::make_unique<PageState>();
    PageState& state = *owned;
    state.memory = memory;
    if (memory) {
        const sys::PlatformVersion version = sys::platformVersion();
        ui::setDialogItemText(page, control::Platform, platformLine(sys::oemInfo(), version));
        // Prints the minor version with two digits, so 4.21 shows as "4.21" and 5.1 as "5.01".
        ui::setDialogItemText(page, control::Version,
                              text::format(u"(WinCE %d.%02d)", static_cast<int>(version.major),
                                           static_cast<int>(version.minor)));
        // Cards come and go with the folders they are mounted from.
        if (auto watcher = fs::FolderWatcher::create(); watcher && watcher->watch(u"\\"))
            state.watcher = std::move(*watcher);
        // Without a working watcher, the card timer still ticks but never causes a refresh.
        ui::setTimer(page, kCardTimer, kCardDelayMs);
    }
    ui::setDialogState(page, std::move(owned));
    refresh(page, state);
    ui::setTimer(page, kRefreshTimer, kRefreshMs);
}

ui::LResult pageProc(ui::WindowHandle page, std::uint32_t message, ui::WParam wParam,
                     ui::LParam lParam, bool memory) {
    // InitDialog is handled before the state lookup because it is the message that creates the
    // state. Any other message arriving without state returns 0.
    if (message == ui::msg::InitDialog) {
        start(page, memory);
        return 1;
    }
    auto* state = ui::dialogStateOf<PageState>(page);
    if (!state)
        return 0;
    switch (message) {
        case ui::msg::Timer:
            if (wParam == kRefreshTimer ||
                (state->watcher && !state->watcher->changedFolders().empty()))
                refresh(page, *state);
            return 1;
        case ui::msg::DrawItem: {
            auto& record = *reinterpret_cast<ui::DrawItemRecord*>(lParam);
            // An id below the first gauge turns negative, becomes a huge size_t after the cast,
            // and fails the bounds check below.
            const auto index =
                static_cast<std::size_t>(static_cast<int>(record.controlId) - firstControl(*state));
            if (index < state->gauges.size() && record.dc)
                drawGauge(*record.dc, record.rect, state->gauges[index]);
            return 1;
        }
        case ui::msg::Destroy:
            // Both timers are stopped, even on the power page, where only the refresh timer was
            // set.
            ui::killTimer(page, kRefreshTimer);
            ui::killTimer(page, kCardTimer);
            return 0;
        default:
            return 0;
    }
}

// The two page procedures differ only in which gauge set they read.
ui::LResult memoryProc(ui::WindowHandle page, std::uint32_t message, ui::WParam wParam,
                       ui::LParam lParam) {
    return pageProc(page, message, wParam, lParam, true);
}

ui::LResult powerProc(ui::WindowHandle page, std::uint32_t message, ui::WParam wParam,
                      ui::LParam lParam) {
    return pageProc(page, message, wParam, lParam, false);
}

}  // namespace

}  // namespace sysinfo

}  // namespace zavro::core

// Builds a sheet whose memory page is always present. Returns 1 only when propertySheet returns 1,
// and 0 for any other result.
int ZShellGetSysInfoDialog(ZWindowHandle owner) noexcept {
    using namespace zavro;
    namespace si = core::sysinfo;
    ui::PropertySheetHeader header;
    header.owner = owner;
    header.caption = support::loadText(core::strings::SystemInformation);
    header.pages.push_back(
        {&support::textModule(), si::kMemoryPage, std::nullopt, &si::memoryProc, 0, {}});
    // A machine without batteries has no power page.
    const auto power = si::powerGauges(sys::powerStatus());
    // The power gauges are computed once here only to decide whether the page is added; the page
    // reads them again when it starts.
    if (power[0].visible || power[1].visible)
        header.pages.push_back(
            {&support::textModule(), si::kPowerPage, std::nullopt, &si::powerProc, 0, {}});
    return ui::propertySheet(header) == 1 ? 1 : 0;
}
