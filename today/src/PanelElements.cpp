/*
 * Builds the elements the panel draws and refreshes their texts. buildElements puts them in a
 * fixed order, each group only when its switch is on and each storage only when the settings do
 * not hide its name. updateBattery and updateStorage then fill status, level and charging from one
 * set of readings. Storage space comes from the file system unless setSpaceReader has installed a
 * replacement; that replacement is held in one file-wide pointer and used by every later call.
 */
#include "PanelElements.h"

#include "IndicatorTexts.h"
#include "ShortcutIcons.h"
#include "TodayStrings.h"
#include "platform/fs/FileOperations.h"
#include "platform/fs/StorageCards.h"
#include "platform/registry/Settings.h"
#include "platform/text/Case.h"
#include "support/Texts.h"

namespace zavro::today {

namespace {

// Null reads the device's volumes.
SpaceReader g_spaceReader = nullptr;

constexpr WStringView kProfiles = u"System\\StorageManager\\Profiles";
constexpr WStringView kSdProfiles[] = {u"sd", u"SDMemory", u"SDMMC", u"MMC", u"SDMini"};
constexpr WStringView kCfProfiles[] = {u"cf", u"PCMCIA"};
constexpr WStringView kCardWords[] = {u"card", u"kart", u"tarjeta"};

// Both texts are upper-cased, then searched for containment.
bool containsNoCase(WStringView text, WStringView word) {
    const WString folded = text::toUpper(text);
    return folded.find(text::toUpper(word)) != WString::npos;
}

// The storage manager's profile whose "Folder" is this folder, when one is.
std::optional<WString> profileOf(WStringView folderName) {
    auto profiles = registry::openKey(registry::RootKey::LocalMachine, kProfiles);
    if (!profiles)
        return std::nullopt;
    // Enumerates the subkeys until enumKey fails, skips those that cannot be opened, and returns
    // the first whose Folder matches.
    for (std::uint32_t index = 0;; ++index) {
        auto name = profiles->enumKey(index);
        if (!name)
            return std::nullopt;
        auto profile = profiles->open(*name);
        if (!profile)
            continue;
        const auto folder = registry::readString(*profile, u"Folder");
        if (folder && text::equalsNoCase(*folder, folderName))
            return *name;
    }
}

PanelElement element(ElementKind kind, WString label, WString target = {}) {
    PanelElement made;
    made.kind = kind;
    made.label = std::move(label);
    made.target = std::move(target);
    return made;
}

PanelElement storageElement(ElementKind kind, WString label, WString target,
                            const PanelSettings& settings) {
    PanelElement made = element(kind, std::move(label), std::move(target));
    // Every storage takes the settings' single display mode.
    made.mode = settings.storageDisplayMode;
    return made;
}

// The label of a shortcut: its file name without the extension.
WString shortcutLabel(WStringView path) {
    // "\Windows\Calc.exe" gives "Calc"; ".profile" keeps its name, since its dot is at 0; a path
    // ending in a backslash is returned whole.
    const std::size_t slash = path.find_last_of(u'\\');
    WStringView name = slash == WStringView::npos ? path : path.substr(slash + 1);
    if (name.empty())
        return WString(path);
    if (const std::size_t dot = name.find_last_of(u'.'); dot != WStringView::npos && dot > 0)
        name = name.substr(0, dot);
    return WString(name);
}

}  // namespace

void setSpaceReader(SpaceReader reader) noexcept {
    g_spaceReader = reader;
}

bool isBattery(ElementKind kind) noexcept {
    return kind == ElementKind::BatteryMain || kind == ElementKind::BatteryBackup;
}

bool isStorage(ElementKind kind) noexcept {
    // The range relies on the storage kinds lying between ProgramMemory and StorageBuiltIn in
    // ElementKind's order.
    return kind >= ElementKind::ProgramMemory && kind <= ElementKind::StorageBuiltIn;
}

ElementKind cardKind(WStringView folderName) {
    // A profile that is neither SD nor CF still goes on to the check by words.
    if (const auto profile = profileOf(folderName)) {
        // "sd" and "SD" are both SD profiles: names compare without regard to case.
        for (WStringView sd : kSdProfiles) {
            if (text::equalsNoCase(*profile, sd))
                return ElementKind::StorageSD;
        }
        for (WStringView cf : kCfProfiles) {
            if (text::equalsNoCase(*profile, cf))
                return ElementKind::StorageCF;
        }
    }
    // "Storage Card" contains "card" and so counts as SD; a folder with no profile match and no
    // such word is built-in.
    for (WStringView word : kCardWords) {
        if (containsNoCase(folderName, word))
            return ElementKind::StorageSD;
    }
    return ElementKind::StorageBuiltIn;
}

std::vector<PanelElement> buildStorageElements(const PanelSettings& settings) {
    std::vector<PanelElement> elements;
    const WString memoryName = support::loadText(ids::ProgramMemory);
    // Hidden entries are matched by their shown names; program memory has no target.
    if (!settings.hides(memoryName))
        elements.push_back(storageElement(ElementKind::ProgramMemory, memoryName, {}, settings));
    const WString storeName = support::loadText(ids::MainStorage);
    if (!settings.hides(storeName))
        elements.push_back(storageElement(ElementKind::StorageMain, storeName, u"\\", settings));
    fs::FindData card;
    auto finder = fs::StorageCardFinder::findFirst(card);
    // A null finder means no card; otherwise the first card is already in card, and findNext fills
    // the rest until it answers false.
    for (bool more = finder != nullptr; more; more = finder->findNext(card)) {
        if (settings.hides(card.name))
            continue;
        elements.push_back(
            storageElement(cardKind(card.name), card.name, u"\\" + card.name, settings));
    }
    return elements;
}

std::vector<PanelElement> buildElements(const PanelSettings& settings,
                                        const std::vector<WString>& shortcuts) {
    std::vector<PanelElement> elements;
    // The settings element always comes first, whatever the switches say.
    elements.push_back(element(ElementKind::Settings, support::loadText(ids::Settings)));
    if (settings.allowBattStats) {
        if (settings.showBattMain)
            elements.push_back(
                element(ElementKind::BatteryMain, support::loadText(ids::MainBattery)));
        if (settings.showBattBackup)
            elements.push_back(
                element(ElementKind::BatteryBackup, support::loadText(ids::BackupBattery)));
    }
    if (settings.allowStorageStats) {
        for (PanelElement& storage : buildStorageElements(settings))
            elements.push_back(std::move(storage));
    }
    if (settings.allowApplicationsDocuments) {
        // Icons match shortcuts by index; a shortcut beyond the icons keeps a default bitmap.
        const std::vector<ui::Bitmap> icons = shortcutIcons(shortcuts);
        for (std::size_t index = 0; index < shortcuts.size(); ++index) {
            const WString& path = shortcuts[index];
            const bool separator = path == kSeparator;
            PanelElement& shortcut = elements.emplace_back(
                element(ElementKind::Shortcut, separator ? WString() : shortcutLabel(path), path));
            shortcut.separator = separator;
            if (index < icons.size())
                shortcut.icon = icons[index];
        }
    }
    return elements;
}

bool updateBattery(PanelElement& element, const sys::PowerStatus& power) {
    const bool main = element.kind == ElementKind::BatteryMain;
    const std::uint8_t flag = main ? power.batteryFlag : power.backupBatteryFlag;
    const std::uint8_t percent = main ? power.batteryLifePercent : power.backupBatteryLifePercent;
    WString status = batteryStatus(flag, percent);
    // A percent above 100, such as 255, leaves the level unknown (-1).
    const int level = percent <= 100 ? percent : -1;
    // Flag 255 has every bit set, Charging included, so Unknown is ruled out first.
    const bool charging = flag != sys::battery::Unknown && (flag & sys::battery::Charging) != 0;
    // Compared before the new values are stored, so the answer reflects this refresh.
    const bool changed =
        status != element.status || level != element.level || charging != element.charging;
    element.status = std::move(status);
    element.level = level;
    element.charging = charging;
    return changed;
}

void updateStorageText(PanelElement& element) {
    element.status = storageStatus(element.mode, element.freeBytes, element.totalBytes);
    element.level = percentFree(element.freeBytes, element.totalBytes);
}

bool updateStorage(PanelElement& element, const sys::MemoryStatus& memory) {
    if (element.kind == ElementKind::ProgramMemory) {
        // Program memory reads the physical memory; every other storage reads its target folder.
        element.freeBytes = memory.availablePhysical;
        element.totalBytes = memory.totalPhysical;
    } else {
        auto space = g_spaceReader ? g_spaceReader(element.target) : fs::diskSpace(element.target);
        // A failed read leaves the previous values and text untouched.
        if (!space)
            return false;
        element.freeBytes = space->freeBytesAvailable;
        element.totalBytes = space->totalBytes;
    }
    updateStorageText(element);
    return true;
}

}  // namespace zavro::today
