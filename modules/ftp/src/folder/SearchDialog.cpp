#include "SearchDialog.h"

#include <memory>

#include "FtpFolder.h"
#include "FtpResources.h"
#include "FtpSearch.h"
#include "core/ItemPath.h"
#include "platform/sys/Time.h"
#include "platform/text/Format.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::ftpsites {

namespace {

namespace c = ids::control;
namespace lv = ui::listview;

// How often a running search looks at the window (and its Stop button).
constexpr std::uint32_t kStopCheckMs = 350;

constexpr WStringView kFilters[] = {
    u"*.*", u"*.exe", u"*.zip", u"*.psw;*.pwi;*.pxt", u"*.jpg;*.gif;*.bmp;*.2bp", u"*.mp3"};

struct SearchState final : ui::WindowState {
    SearchSettings settings;
    bool running = false;
    bool stopRequested = false;
    bool closeRequested = false;
};

void addColumn(ui::WindowHandle list, int index, std::uint32_t title, int width) {
    WString text = support::loadText(title);
    lv::Column column;
    column.mask = lv::lvcf::Text | lv::lvcf::Width | lv::lvcf::Format;
    column.width = width;
    column.text = text.data();
    ui::sendMessage(list, lv::msg::InsertColumn, static_cast<ui::WParam>(index),
                    reinterpret_cast<ui::LParam>(&column));
}

void addRow(ui::WindowHandle list, const WString& name, const WString& folder) {
    const auto row = ui::sendMessage(list, lv::msg::GetItemCount);
    WString first = name;
    lv::Item item;
    item.mask = lv::lvif::Text;
    item.item = static_cast<int>(row);
    item.text = first.data();
    const auto at =
        ui::sendMessage(list, lv::msg::InsertItem, 0, reinterpret_cast<ui::LParam>(&item));
    WString second = folder;
    lv::Item sub;
    sub.subItem = 1;
    sub.text = second.data();
    ui::sendMessage(list, lv::msg::SetItemText, static_cast<ui::WParam>(at),
                    reinterpret_cast<ui::LParam>(&sub));
}

void showCount(ui::WindowHandle dialog, std::uint64_t count) {
    ui::setDialogItemText(
        dialog, c::SearchStatus,
        text::format(u"%d %s.", static_cast<long long>(count), support::loadText(ids::FilesFound)));
}

void init(ui::WindowHandle dialog, SearchState& state) {
    for (const WStringView filter : kFilters) {
        const WString text(filter);
        ui::sendDialogItemMessage(dialog, c::SearchPattern, ui::combobox::msg::AddString, 0,
                                  reinterpret_cast<ui::LParam>(text.c_str()));
    }
    ui::setDialogItemText(dialog, c::SearchPattern, state.settings.filter);
    ui::setDialogItemText(dialog, c::SearchFolder, state.settings.startFolder);
    const ui::WindowHandle list = ui::getDialogItem(dialog, c::SearchResults);
    addColumn(list, 0, ids::column::Name, 110);
    addColumn(list, 1, ids::FolderColumn, 150);
}

void runSearch(ui::WindowHandle dialog, SearchState& state) {
    state.settings.filter = ui::getDialogItemText(dialog, c::SearchPattern);
    state.settings.startFolder = ui::getDialogItemText(dialog, c::SearchFolder);
    state.settings.save();
    const core::ItemPtr start = core::itemOfPath(u"\\" + state.settings.startFolder);
    ftp::FtpSite* site =
        start && isFtpItem(*start) && isRemoteFolder(*start) && !asFtp(*start).unsafeName
            ? siteOf(asFtp(*start))
            : nullptr;
    const auto remote = site ? remotePathOf(asFtp(*start)) : std::nullopt;
    if (!site || !remote || !connectSite(*site)) {
        ui::messageBox(dialog, support::loadText(ids::SearchStartMissing),
                       support::loadText(ids::SearchTitle), ui::mb::Ok | ui::mb::IconExclamation);
        return;
    }
    const ui::WindowHandle list = ui::getDialogItem(dialog, c::SearchResults);
    ui::sendMessage(list, lv::msg::DeleteAllItems);
    state.running = true;
    state.stopRequested = false;
    ui::setDialogItemText(dialog, c::SearchFind, support::loadText(ids::StopButton));
    std::uint64_t found = 0;
    std::uint32_t lastCheck = ui::tickCount();
    RemoteSearchCallbacks callbacks;
    callbacks.hit = [&](const WString& name, const WString& folder) {
        addRow(list, name, folder);
        showCount(dialog, ++found);
    };
    callbacks.entering = [&](const WString& folder) {
        ui::setDialogItemText(dialog, c::SearchStatus, folder);
    };
    callbacks.stopped = [&] {
        if (ui::tickCount() - lastCheck >= kStopCheckMs) {
            lastCheck = ui::tickCount();
            ui::pumpPendingMessages();
        }
        return state.stopRequested;
    };
    const find::FindCriteria criteria = state.settings.criteria(sys::currentFileTime());
    found = searchRemote(*site, *remote, state.settings.startFolder, criteria,
                         state.settings.subfolders, callbacks);
    state.running = false;
    ui::setDialogItemText(dialog, c::SearchFind, support::loadText(ids::FindButton));
    showCount(dialog, found);
}

ui::LResult procedure(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                      ui::LParam lParam) noexcept {
    try {
        if (message == ui::msg::InitDialog) {
            auto owned = std::make_unique<SearchState>();
            owned->settings = SearchSettings::load();
            if (lParam != 0)
                owned->settings.startFolder = *reinterpret_cast<const WString*>(lParam);
            SearchState& state = *owned;
            ui::setDialogState(dialog, std::move(owned));
            init(dialog, state);
            return 1;
        }
        auto* state = ui::dialogStateOf<SearchState>(dialog);
        if (message != ui::msg::Command || !state)
            return 0;
        switch (static_cast<int>(wParam & 0xFFFF)) {
            case c::SearchFind:
                if (state->running)
                    state->stopRequested = true;
                else
                    runSearch(dialog, *state);
                if (state->closeRequested)
                    ui::endDialog(dialog, ui::id::Cancel);
                return 1;
            case ui::id::Cancel:
                // Closing stops a running search first; the window goes once it has ended.
                state->stopRequested = true;
                state->closeRequested = state->running;
                if (!state->running)
                    ui::endDialog(dialog, ui::id::Cancel);
                return 1;
            default:
                return 0;
        }
    } catch (...) {
        return 0;
    }
}

}  // namespace

void showSearch(ui::WindowHandle owner, WStringView startFolder) noexcept {
    try {
        const WString start(startFolder);
        ui::dialogBox(support::textModule(), ids::dialog::Search, owner, &procedure,
                      start.empty() ? 0 : reinterpret_cast<ui::LParam>(&start));
    } catch (...) {}
}

}  // namespace zavro::ftpsites
