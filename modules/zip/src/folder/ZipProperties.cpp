/*
 * Shows a one-page property sheet for selected zip items. An archive root gets the archive page:
 * file-system facts, totals over all entries and attribute boxes that can be applied. A single
 * file entry gets the file page; folders or several items get the entries page. The page's texts
 * are gathered into PageData before the sheet opens. pageProc receives the PageData through
 * lParam, sets the texts, lays out the attribute boxes and writes changed attributes on Apply.
 * totalsBelow, propertiesSizeText and compressionRatio are also used outside this file.
 */
#include "ZipProperties.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "ZipArchive.h"
#include "ZipFolderHandler.h"
#include "ZipResources.h"
#include "core/NameIcons.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/DevicePath.h"
#include "platform/fs/FileFinder.h"
#include "platform/text/Case.h"
#include "platform/text/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Window.h"
#include "support/DateFormat.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::zip {

namespace {

namespace c = ids::control;

// Pairs a checkbox control with the file attribute bit it shows.
struct AttributeBox {
    int control;
    std::uint32_t attribute;
};

// layoutOf appends these boxes after kArchiveValues. So layout[std::size(kArchiveValues)] is the
// first box, layout.back() is the last, and this order is also the top-down order of the
// right-hand column.
constexpr AttributeBox kAttributeBoxes[] = {
    {c::PropReadOnly, fs::attr::ReadOnly},
    {c::PropHidden, fs::attr::Hidden},
    {c::PropArchive, fs::attr::Archive},
    {c::PropSystem, fs::attr::System},
};

// What the page shows, made before the sheet.
struct PageData {
    std::vector<std::pair<int, WString>> texts;  // control, text
    WString archivePath;                         // the archive page's file
    std::uint32_t attributes = 0;                // its attributes as shown
    std::vector<std::pair<int, ui::Rect>> layout;  // the archive page's controls as made
};

// The archive page's text controls, moved out of the boxes' way when the page is too short.
constexpr int kArchiveValues[] = {c::PropName,     c::PropType,     c::PropFolder,
                                  c::PropContents, c::PropSize,     c::PropCreated,
                                  c::PropModified, c::PropOpened,   c::PropRatio};

WString ratioText(std::uint64_t size, std::uint64_t packed) {
    // The percentage comes from compressionRatio and is widened to double for the format.
    return text::format(support::loadText(ids::RatioFormat),
                        static_cast<double>(compressionRatio(size, packed)));
}

WString contentsText(const EntryTotals& totals) {
    return text::format(support::loadText(ids::ContentsFormat),
                        static_cast<long long>(totals.files),
                        static_cast<long long>(totals.folders));
}

// The part of an inner path before its last "\" (the entry's sub-folder), "\" at the root.
WString subFolderOf(WStringView path) {
    const std::size_t slash = path.rfind(u'\\');
    // "a\b\c.txt" gives "\a\b", and "c.txt" gives "\".
    return u"\\" + WString(slash == WStringView::npos ? WStringView() : path.substr(0, slash));
}

// The page's rectangle of a control, in the page's coordinates.
ui::Rect rectIn(ui::WindowHandle page, ui::WindowHandle control) {
    const ui::Rect screen = ui::windowRect(control);
    const ui::Point topLeft = ui::screenToClient(page, {screen.left, screen.top});
    // Only the origin changes; the control keeps its width and height.
    return {topLeft.x, topLeft.y, topLeft.x + screen.width(), topLeft.y + screen.height()};
}

// The archive page's controls where the template puts them.
std::vector<std::pair<int, ui::Rect>> layoutOf(ui::WindowHandle page) {
    // Recorded once at InitDialog, so every later resize starts again from the template's
    // positions.
    std::vector<std::pair<int, ui::Rect>> layout;
    for (const int value : kArchiveValues)
        layout.emplace_back(value, rectIn(page, ui::getDialogItem(page, value)));
    for (const AttributeBox& box : kAttributeBoxes)
        layout.emplace_back(box.control, rectIn(page, ui::getDialogItem(page, box.control)));
    return layout;
}

// A landscape screen leaves the page too short for the attribute boxes below the texts: they
// stand in a column on the right instead, and the texts give way to them.
void fitAttributeBoxes(ui::WindowHandle page, const std::vector<std::pair<int, ui::Rect>>& layout) {
    // Controls are first put back where the template placed them, so repeated resizes do not build
    // on each other. The file and entries pages have an empty layout, so this does nothing and
    // returns.
    for (const auto& [control, rect] : layout)
        ui::moveWindow(ui::getDialogItem(page, control), rect);
    const ui::Rect client = ui::clientRect(page);
    // If the last box still ends inside the client area, the template layout fits as it is.
    if (layout.empty() || layout.back().second.bottom <= client.bottom)
        return;
    // The first box starts at the page's margin.
    const int margin = layout[std::size(kArchiveValues)].second.left;
    // The column takes the right third: a client area from 0 to 300 puts it at 200.
    const int left = client.right - client.width() / 3;
    for (const int value : kArchiveValues) {
        const ui::WindowHandle control = ui::getDialogItem(page, value);
        ui::Rect rect = rectIn(page, control);
        // Text controls are cut to end one margin short of the column, never widened.
        rect.right = std::min(rect.right, left - margin);
        ui::moveWindow(control, rect);
    }
    int top = margin;
    for (const AttributeBox& box : kAttributeBoxes) {
        const ui::WindowHandle control = ui::getDialogItem(page, box.control);
        const int height = rectIn(page, control).height();
        ui::moveWindow(control, {left, top, client.right - margin, top + height});
        // Boxes keep their height, with a quarter-height gap: boxes 16 high start 20 apart.
        top += height + height / 4;
    }
}

ui::LResult pageProc(ui::WindowHandle page, std::uint32_t message, ui::WParam,
                     ui::LParam lParam) noexcept {
    if (message == ui::msg::InitDialog) {
        const auto* sheetPage = reinterpret_cast<const ui::PropertySheetPage*>(lParam);
        auto* data = reinterpret_cast<PageData*>(sheetPage->lParam);
        ui::setWindowLong(page, ui::wl::DialogUser, reinterpret_cast<std::intptr_t>(data));
        for (const auto& [control, shown] : data->texts)
            ui::setDialogItemText(page, control, shown);
        // Only the archive page has a path, so only it gets a layout and attribute boxes.
        if (!data->archivePath.empty()) {
            data->layout = layoutOf(page);
            fitAttributeBoxes(page, data->layout);
            for (const AttributeBox& box : kAttributeBoxes) {
                ui::checkDialogButton(page, box.control,
                                      (data->attributes & box.attribute) ? ui::button::kChecked
                                                                         : ui::button::kUnchecked);
            }
        }
        return 1;
    }
    if (message == ui::msg::Size) {
        // Without stored data the resize is ignored. With it, the boxes are fitted again to the
        // new size.
        if (const auto* data = reinterpret_cast<const PageData*>(
                ui::getWindowLong(page, ui::wl::DialogUser))) {
            fitAttributeBoxes(page, data->layout);
        }
        return 0;
    }
    if (message != ui::msg::Notify)
        return 0;
    const auto* header = reinterpret_cast<const ui::NotifyHeader*>(lParam);
    auto* data = reinterpret_cast<PageData*>(ui::getWindowLong(page, ui::wl::DialogUser));
    if (header->code != ui::psn::Apply || !data)
        return 0;
    if (!data->archivePath.empty()) {
        // Starting from the attributes as shown keeps any bits that have no box.
        std::uint32_t attributes = data->attributes;
        for (const AttributeBox& box : kAttributeBoxes) {
            const bool on = ui::isDialogButtonChecked(page, box.control) == ui::button::kChecked;
            attributes = on ? attributes | box.attribute : attributes & ~box.attribute;
        }
        // The file is written only when a box changed; the result is ignored and the page still
        // reports success.
        if (attributes != data->attributes)
            (void)fs::setAttributes(data->archivePath,
                                    attributes & (fs::attr::Stored | fs::attr::ReadOnly));
    }
    ui::setWindowLong(page, ui::wl::MessageResult, ui::pspret::NoError);
    return 1;
}

PageData archivePage(ZipArchive& archive) {
    PageData data;
    fs::FindData found;
    // If the archive file cannot be found, the data stays empty and showZipProperties shows
    // nothing.
    if (!fs::FileFinder::findFirst(archive.path(), found))
        return data;
    // An empty folder path counts every entry of the archive.
    const EntryTotals totals = totalsBelow(archive.entries(), {});
    data.archivePath = archive.path();
    data.attributes = found.attributes;
    data.texts = {
        {c::PropName, WString(fs::pathName(archive.path()))},
        {c::PropType, support::loadText(ids::LabelArchive)},
        {c::PropFolder, fs::parentPath(archive.path())},
        {c::PropContents, contentsText(totals)},
        {c::PropSize, propertiesSizeText(found.size)},
        {c::PropCreated, support::formatFileDateTime(found.creationTime)},
        {c::PropModified, support::formatFileDateTime(found.lastWriteTime)},
        {c::PropOpened, support::formatFileDateTime(found.lastAccessTime)},
        {c::PropRatio, ratioText(totals.size, totals.packed)},
    };
    return data;
}

PageData filePage(const ZipItem& item, WStringView path) {
    // A full-path item holds the whole path: its name is the last part.
    const WString name(item.name() + item.namePosition);
    // The type name is looked up by the entry's name and attributes alone; an empty answer shows
    // the unknown-type text.
    WString type = core::resolveNameIcon(name, item.attributes).typeName;
    if (type.empty())
        type = support::loadText(ids::UnknownType);
    PageData data;
    data.texts = {
        {c::PropName, name},
        {c::PropType, type},
        {c::PropSize, propertiesSizeText(item.uncompressedSize)},
        {c::PropFolder, subFolderOf(path)},
        {c::PropModified, support::formatFileDateTime({item.entryTime})},
        {c::PropPacked, propertiesSizeText(item.packedSize)},
        {c::PropRatio, ratioText(item.uncompressedSize, item.packedSize)},
    };
    return data;
}

PageData entriesPage(ZipArchive& archive, std::span<Pidl* const> items) {
    EntryTotals totals;
    for (const Pidl* item : items) {
        const WString path = innerPath(*item);
        if (item->attributes & fs::attr::Directory) {
            const EntryTotals below = totalsBelow(archive.entries(), path);
            totals.files += below.files;
            // With several items, each selected folder also counts itself. With one folder, only
            // the folders below it are counted. Two selected folders that each hold one sub-folder
            // give 4.
            totals.folders += below.folders + (items.size() > 1 ? 1 : 0);
            totals.size += below.size;
            totals.packed += below.packed;
        } else {
            ++totals.files;
            // A selected file counts once, with its own sizes.
            totals.size += asZip(*item).uncompressedSize;
            totals.packed += asZip(*item).packedSize;
        }
    }
    PageData data;
    data.texts = {
        {c::PropName, support::loadText(items.size() > 1 ? ids::SeveralFiles : ids::FolderType)},
        {c::PropSize, propertiesSizeText(totals.size)},
        {c::PropFolder, subFolderOf(innerPath(*items.front()))},
        {c::PropPacked, propertiesSizeText(totals.packed)},
        {c::PropRatio, ratioText(totals.size, totals.packed)},
        {c::PropContents, contentsText(totals)},
    };
    return data;
}

}  // namespace

EntryTotals totalsBelow(const ZipEntryList& entries, WStringView folder) {
    EntryTotals totals;
    std::unordered_set<WString> folders;
    // The count starts after the folder and its slash, so the folder itself is never counted:
    // folder "a" gives start 2.
    const std::size_t start = folder.empty() ? 0 : folder.size() + 1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const WStringView name = entries.name(i);
        // For folder "a" this keeps "A\b.txt" but skips "ab\c" and "a" itself; the prefix is
        // compared without regard to case.
        if (!folder.empty() && !(name.size() > folder.size() && name[folder.size()] == u'\\' &&
                                 text::startsWithNoCase(name, folder))) {
            continue;
        }
        // Every folder on the way down is one folder, however many entries imply it.
        for (std::size_t slash = name.find(u'\\', start); slash != WStringView::npos;
             slash = name.find(u'\\', slash + 1)) {
            // For "a\b\c.txt" with no folder, slashes at 1 and 3 add "A" and "A\B". Upper-casing
            // merges paths that differ only in case.
            folders.insert(text::toUpper(name.substr(0, slash)));
        }
        // A name ending in "\" is a folder entry: its trailing slash has already added it to the
        // set, and it counts as no file.
        if (name.back() == u'\\')
            continue;
        ++totals.files;
        totals.size += entries.facts(i).size;
        totals.packed += entries.facts(i).packedSize;
    }
    totals.folders = folders.size();
    return totals;
}

WString propertiesSizeText(std::uint64_t bytes) {
    const double value = static_cast<double>(bytes);
    // Below 1 KB, bytes only. Otherwise the larger unit plus the next smaller one: 1536 bytes
    // gives 1.5 and 1536.
    if (bytes < 1024)
        return text::format(support::loadText(ids::SizeBytes), static_cast<long long>(bytes));
    if (bytes < 1048576) {
        return text::format(support::loadText(ids::SizeKilobytes), value / 1024.0,
                            static_cast<long long>(bytes));
    }
    if (bytes < 1073741824) {
        return text::format(support::loadText(ids::SizeMegabytes), value / 1048576.0,
                            value / 1024.0);
    }
    return text::format(support::loadText(ids::SizeGigabytes), value / 1073741824.0,
                        value / 1048576.0);
}

float compressionRatio(std::uint64_t size, std::uint64_t packed) noexcept {
    // 0 when either size is zero or packing saved nothing. Otherwise the percentage saved: 1000
    // bytes packed to 250 gives 75.
    if (size == 0 || packed == 0 || packed >= size)
        return 0.0F;
    return static_cast<float>(size - packed) / static_cast<float>(size) * 100.0F;
}

bool showZipProperties(ui::WindowHandle owner, std::span<Pidl* const> items) {
    if (items.empty())
        return false;
    ZipArchive* archive = archiveOf(*items.front());
    // Every item must be present, not "..", and in the same archive as the first. An archive root
    // is accepted only when it is the sole item.
    for (const Pidl* item : items) {
        if (!item || isParentEntry(*item) || archiveOf(*item) != archive ||
            (items.size() > 1 && isArchiveRoot(*item))) {
            return false;
        }
    }
    // Null when the first item belongs to no archive.
    if (!archive)
        return false;
    // Refreshed first so that the totals and entry facts match the archive's current state.
    archive->refresh();
    const Pidl& first = *items.front();
    PageData data;
    std::uint32_t title = ids::EntriesPageTitle;
    std::uint32_t templateId = ids::dialog::EntriesPage;
    // Page choice: archive root, then a single non-folder entry, then everything else as entries.
    if (isArchiveRoot(first)) {
        data = archivePage(*archive);
        title = ids::ArchivePageTitle;
        templateId = ids::dialog::ArchivePage;
    } else if (items.size() == 1 && !(first.attributes & fs::attr::Directory)) {
        data = filePage(asZip(first), innerPath(first));
        title = ids::FilePageTitle;
        templateId = ids::dialog::FilePage;
    } else {
        data = entriesPage(*archive, items);
    }
    // Only archivePage can leave the texts empty, when the archive file was not found.
    if (data.texts.empty())
        return false;
    ui::PropertySheetHeader header;
    header.owner = owner;
    header.caption = support::loadText(ids::PropertiesCaption);
    header.pages.push_back({&support::textModule(), templateId, std::nullopt, &pageProc,
                            reinterpret_cast<ui::LParam>(&data), support::loadText(title)});
    // A negative result from the sheet counts as failure.
    return ui::propertySheet(header) >= 0;
}

}  // namespace zavro::zip
