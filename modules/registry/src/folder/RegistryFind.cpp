/*
 * Runs find and find-next for the registry module. askWhatToFind shows the find dialog, whose
 * procedure copies the caller's SearchOptions into the controls and copies them back only on OK.
 * findAndShow then calls findSpot from a starting spot while a Cancel window is up. The procedure
 * reaches the options first through the pointer passed at creation, then through a FindState kept
 * on the dialog. A hit becomes a folder path and a value name sent to the owner window to be
 * shown.
 */
#include "RegistryFind.h"

#include <memory>

#include "CancelWindow.h"
#include "RegistryItem.h"
#include "RegistryResources.h"
#include "core/FileOperationObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::registryfolders {

namespace {

namespace control = ids::control;

constexpr std::size_t kTextChars = 254;

struct FindState final : ui::WindowState {
    explicit FindState(SearchOptions& options) noexcept : options(options) {}
    SearchOptions& options;
};

// Ties each check box id to the SearchOptions flag it mirrors, so filling the boxes and reading
// them back use the same loop.
struct Box {
    int id;
    bool SearchOptions::*flag;
};
constexpr Box kBoxes[] = {
    {control::FindKeys, &SearchOptions::keys},
    {control::FindValues, &SearchOptions::values},
    {control::FindData, &SearchOptions::data},
    {control::FindWholeWords, &SearchOptions::wholeWords},
    {control::FindMatchCase, &SearchOptions::matchCase},
};

// OK is enabled only while the text box holds something.
void enableSearch(ui::WindowHandle dialog) {
    ui::enableWindow(ui::getDialogItem(dialog, ui::id::Ok),
                     !ui::getDialogItemText(dialog, control::FindText).empty());
}

ui::LResult findProcedure(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                          ui::LParam lParam) noexcept {
    if (message == ui::msg::InitDialog) {
        // This lParam is the SearchOptions pointer that askWhatToFind passes to dialogBox.
        auto& options = *reinterpret_cast<SearchOptions*>(lParam);
        ui::sendDialogItemMessage(dialog, control::FindText, ui::edit::msg::LimitText, kTextChars);
        ui::setDialogItemText(dialog, control::FindText, options.text);
        for (const Box& box : kBoxes)
            ui::checkDialogButton(dialog, box.id, options.*box.flag ? 1 : 0);
        enableSearch(dialog);
        ui::setDialogState(dialog, std::make_unique<FindState>(options));
        return 1;
    }
    // Messages that come before InitDialog find no state yet and return 0.
    auto* state = ui::dialogStateOf<FindState>(dialog);
    if (message != ui::msg::Command || !state)
        return 0;
    // The low 16 bits of wParam carry the control id and the high 16 bits the notification code.
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (id == control::FindText && (wParam >> 16) == ui::edit::notify::Change) {
        enableSearch(dialog);
        return 1;
    }
    if (id == ui::id::Ok) {
        const WString text = ui::getDialogItemText(dialog, control::FindText);
        // OK with empty text is refused, and the dialog stays open.
        if (text.empty())
            return 1;
        // Options are written only here, so Cancel leaves the last search's answers as they were.
        state->options.text = text;
        for (const Box& box : kBoxes)
            state->options.*box.flag = ui::isDialogButtonChecked(dialog, box.id) != 0;
        ui::endDialog(dialog, ui::id::Ok);
        return 1;
    }
    if (id == ui::id::Cancel) {
        ui::endDialog(dialog, ui::id::Cancel);
        return 1;
    }
    return 0;
}

WString keyPathOf(const SearchSpot& spot) {
    // For a spot with keys Software and Zavro this gives "\", the root key's name, then
    // "\Software\Zavro".
    WString path = u"\\" + WString(registry::rootKeyName(spot.root));
    for (const WString& name : spot.keys)
        path += u'\\' + name;
    return path;
}

void show(ui::WindowHandle owner, const SearchSpot& hit) {
    const WString folder = keyPathOf(hit);
    // Empty for a key hit; the unnamed value is shown by the name "(Default)".
    const WString name =
        hit.value ? (hit.value->empty() ? WString(kDefaultName) : *hit.value) : WString();
    // The record points into folder and name, which stay alive until sendMessage returns.
    ZShellShowItemRecord record;
    record.folder = folder.c_str();
    record.name = name.c_str();
    ui::sendMessage(owner, core::ownerMessage::ShowItem, 0, reinterpret_cast<ui::LParam>(&record));
}

}  // namespace

SearchSpot searchStartOf(const Pidl* item) {
    SearchSpot spot;
    // These cases keep the default-constructed spot, which stands for the beginning of the
    // registry.
    if (!item || !isRegistryItem(*item) || kindOf(*item) == kind::Root)
        return spot;
    const RegistryItem& entry = asRegistry(*item);
    spot.root = rootOf(entry);
    const std::optional<WString> path = keyPathOf(entry);
    // A broken parent chain also falls back to the beginning and discards the root key already
    // set.
    if (!path)
        return SearchSpot{};
    // Splits the key path at each backslash: "Software\Zavro" gives Software, then Zavro, and a
    // root key's empty path gives no keys. When no backslash follows, find returns npos and min
    // clamps end to the size.
    for (std::size_t from = 0; from < path->size();) {
        const std::size_t end = std::min(path->find(u'\\', from), path->size());
        spot.keys.emplace_back(path->substr(from, end - from));
        from = end + 1;
    }
    if (kindOf(entry) == kind::Value)
        spot.value = WString(valueNameOf(entry));
    return spot;
}

bool askWhatToFind(ui::WindowHandle owner, SearchOptions& options) noexcept {
    return ui::dialogBox(support::textModule(), ids::dialog::Find, owner, &findProcedure,
                         reinterpret_cast<ui::LParam>(&options)) == ui::id::Ok;
}

bool findAndShow(core::CommandHost& host, const SearchSpot& start, const SearchOptions& options) {
    std::optional<SearchSpot> hit;
    bool cancelled = false;
    {
        CancelWindow searching(host.ownerWindow(), ids::dialog::Searching);
        // Once the window reports Cancel, the flag stays set, so the second pass is skipped and
        // any result is dropped.
        const std::function<bool()> keepGoing = [&] {
            cancelled = cancelled || searching.cancelled();
            return !cancelled;
        };
        // The first pass runs from just after start to the end of the registry. The second runs
        // only if the host agrees, from the beginning back up to start.
        hit = findSpot(start, SearchPart::After, options, keepGoing);
        if (!hit && !cancelled &&
            host.ask(support::loadText(ids::EndOfRegistry), support::loadText(ids::Title))) {
            hit = findSpot(start, SearchPart::Before, options, keepGoing);
        }
    }
    if (cancelled)
        return false;
    if (!hit) {
        host.inform(support::loadText(ids::SearchFinished), support::loadText(ids::Title));
        return false;
    }
    show(host.ownerWindow(), *hit);
    return true;
}

}  // namespace zavro::registryfolders
