/*
 * Implements the registry item-command object. It sorts the selected items into a Selection and
 * uses that to decide which commands apply and which menu items to add. It runs commands by
 * handing them to RegistryTransfers, the value and key dialogs, the .reg import and export, or the
 * search. InvokeCommand refuses to start while another command is running, using the shared
 * g_running flag. Commands that change the registry report the changed path to the host's copy
 * loop. The object deletes itself on Release.
 */
#include "RegistryCommands.h"

#include <algorithm>

#include "NewKeyDialog.h"
#include "RegistryFiles.h"
#include "RegistryFind.h"
#include "RegistryItem.h"
#include "RegistryOptions.h"
#include "RegistryResources.h"
#include "RegistryTransfers.h"
#include "ValueEditors.h"
#include "platform/ui/Menu.h"
#include "support/Texts.h"

namespace zavro::registryfolders {

namespace {

namespace cmd = core::command;

// Only one command runs at a time: a window can start another while a question is open.
bool g_running = false;

}  // namespace

// m_items copies the item pointers from the span, not the items they point to.
RegistryCommands::RegistryCommands(std::unique_ptr<core::CommandHost> ownHost,
                                   core::CommandHost& host, std::span<Pidl* const> items,
                                   std::uint32_t options)
    : m_ownHost(std::move(ownHost)),
      m_host(host),
      m_items(items.begin(), items.end()),
      m_options(options) {}

RegistryCommands::Selection RegistryCommands::selection() const {
    std::size_t keys = 0, rootKeys = 0, values = 0, others = 0;
    for (const Pidl* item : m_items) {
        // Null items, items of other modules and ".." entries count as others, and so does a
        // kind::Root item through the default branch below.
        if (!item || !isRegistryItem(*item) || isParentEntry(*item)) {
            ++others;
            continue;
        }
        switch (kindOf(*item)) {
            case kind::RootKey:
                ++rootKeys;
                break;
            case kind::Key:
                ++keys;
                break;
            case kind::Value:
                ++values;
                break;
            default:
                ++others;
        }
    }
    const std::size_t count = m_items.size();
    // An empty selection returns before front() is used.
    if (count == 0)
        return Selection::None;
    if (count == 1) {
        const Pidl& item = *m_items.front();
        // A single item counted as other is Root only when it is a registry folder of kind Root;
        // anything else, such as a ".." entry, gives Mixed.
        if (others == 1)
            return item.folder && isRegistryItem(item) && kindOf(item) == kind::Root
                       ? Selection::Root
                       : Selection::Mixed;
        if (rootKeys == 1)
            return Selection::RootKey;
        if (keys == 1)
            return Selection::Key;
        // With one item that is neither a root key nor a key, it is a value, either the unnamed
        // default or a named one.
        return isDefaultValue(item) ? Selection::DefaultValue : Selection::Value;
    }
    // Several items get their own kind only when all are the same; for example two keys and a
    // value give Mixed.
    if (keys == count)
        return Selection::Keys;
    if (rootKeys == count)
        return Selection::RootKeys;
    if (values == count)
        return Selection::Values;
    return Selection::Mixed;
}

bool RegistryCommands::applies(std::uint32_t command) const {
    const Selection s = selection();
    switch (command) {
        case cmd::Copy:
        case cmd::Move:
        case cmd::Delete:
            // Keys and values, in any mixture; never the root or a root key.
            return !m_items.empty() && std::all_of(m_items.begin(), m_items.end(), [](Pidl* p) {
                return p && isRegistryItem(*p) && !isParentEntry(*p) &&
                       (kindOf(*p) == kind::Key || kindOf(*p) == kind::Value);
            });
        // Rename needs exactly one key or named value; the default value and root keys are
        // excluded.
        case cmd::Rename:
            return s == Selection::Key || s == Selection::Value;
        case command::Modify:
            return s == Selection::Value || s == Selection::DefaultValue;
        // These commands always apply here; makeNew and find check their place when they run.
        case command::Edit:
        case command::NewKey:
        case cmd::NewFolder:
        case command::NewString:
        case command::NewDword:
        case command::NewMultiString:
        case command::NewBinary:
        case command::Find:
        case command::FindNext:
        case command::Import:
            return true;
        case command::Export:
            // Keys, root keys and the root; values are not exported.
            return !m_items.empty() && std::any_of(m_items.begin(), m_items.end(), [](Pidl* p) {
                return p && isRegistryItem(*p) && !isParentEntry(*p) && kindOf(*p) != kind::Value;
            });
        default:
            return false;
    }
}

int RegistryCommands::QueryCommand(std::uint32_t command) noexcept {
    try {
        // 0 means the command applies to this selection, -1 that it does not.
        return applies(command) ? 0 : -1;
    } catch (...) {
        return -1;
    }
}

int RegistryCommands::AddMenuItems(ui::MenuHandle menu, std::uint32_t position,
                                   std::uint32_t flags) noexcept {
    try {
        std::uint32_t at = position;
        const auto add = [&](std::uint32_t command) {
            ui::insertMenu(menu, at++, ui::mf::ByPosition | ui::mf::String, command,
                           support::loadText(command));
        };
        // The New popup holds NewKey, a separator, then the four value types; the popup's handle
        // takes the place of a command id.
        const auto addNewMenu = [&] {
            const ui::MenuHandle sub = ui::createPopupMenu();
            ui::appendMenu(sub, ui::mf::String, command::NewKey,
                           support::loadText(command::NewKey));
            ui::appendMenu(sub, ui::mf::Separator, 0, {});
            for (const std::uint32_t command : {command::NewString, command::NewMultiString,
                                                command::NewBinary, command::NewDword}) {
                ui::appendMenu(sub, ui::mf::String, command, support::loadText(command));
            }
            ui::insertMenu(menu, at++, ui::mf::ByPosition | ui::mf::Popup,
                           static_cast<std::uintptr_t>(sub), support::loadText(ids::NewMenu));
        };
        const Selection s = selection();
        const bool oneKey = s == Selection::Key || s == Selection::RootKey;
        // A background menu always gets New and Import and a separator; otherwise a value gets
        // Modify, one key gets New, the root gets Import, and keys or root keys get Export.
        if (flags & core::fileop::BackgroundMenu) {
            addNewMenu();
            add(command::Import);
            ui::insertMenu(menu, at++, ui::mf::ByPosition | ui::mf::Separator, 0);
        } else if (s == Selection::Value || s == Selection::DefaultValue) {
            add(command::Modify);
        } else {
            if (oneKey)
                addNewMenu();
            if (s == Selection::Root)
                add(command::Import);
            if (oneKey || s == Selection::Keys || s == Selection::RootKeys)
                add(command::Export);
        }
        // -1 when nothing was inserted; for example a Mixed or None selection adds no items.
        return at == position ? -1 : 0;
    } catch (...) {
        return -1;
    }
}

int RegistryCommands::InvokeCommand(std::uint32_t command, const void* target,
                                    std::uint32_t) noexcept {
    // While another command holds g_running, first() is false and this call fails at once instead
    // of running a second command.
    const core::OneCommandAtATime running(g_running);
    if (!running.first())
        return core::fileop::Failed;
    try {
        return run(command, target) ? 0 : core::fileop::Failed;
    } catch (...) {
        return core::fileop::Failed;
    }
}

bool RegistryCommands::run(std::uint32_t command, const void* target) {
    // Options are loaded anew for each command run.
    RegistryTransfers transfers(m_host, loadOptions());
    switch (command) {
        case cmd::Copy:
        case cmd::Move: {
            // The target is the destination item; applies is checked again because run does not
            // rely on an earlier QueryCommand.
            const auto* into = static_cast<const Pidl*>(target);
            if (!applies(command) || !into || !isRegistryItem(*into))
                return false;
            return transfers.copyItems(m_items, asRegistry(*into), command == cmd::Move);
        }
        case cmd::Rename: {
            // For Rename the target is the new name; a null name is passed on as an empty string.
            const auto* name = static_cast<const char16_t*>(target);
            if (m_items.size() != 1 || !m_items.front() || !isRegistryItem(*m_items.front()))
                return false;
            return transfers.rename(asRegistry(*m_items.front()), name ? name : u"");
        }
        case cmd::Delete:
            return applies(command) && transfers.deleteItems(m_items);
        case command::Edit:
        case command::Modify:
            return modify();
        case command::Import:
            if (!importWithDialog(m_host.ownerWindow()))
                return false;
            // The change is reported at the root path "\\", since an import can touch any key.
            m_host.copyLoop().notify(core::change::FolderContentsChanged, u"\\");
            return true;
        case command::Export:
            return applies(command) && exportSelection(m_host.ownerWindow(), m_items);
        case command::Find:
        case command::FindNext:
            // The target is the listed key, the fallback start of the search.
            return find(command == command::FindNext, static_cast<const Pidl*>(target));
        case command::NewString:
        case command::NewDword:
        case command::NewMultiString:
        case command::NewBinary:
        case command::NewKey:
        case cmd::NewFolder:
            return makeNew(command, static_cast<const Pidl*>(target));
        default:
            return false;
    }
}

bool RegistryCommands::modify() {
    const Selection s = selection();
    if (s != Selection::Value && s != Selection::DefaultValue)
        return false;
    const RegistryItem& value = asRegistry(*m_items.front());
    // promptModify comes from the options loaded for this call.
    if (!modifyValue(m_host.ownerWindow(), value, loadOptions().promptModify))
        return false;
    m_host.copyLoop().notify(core::change::ItemChanged, fullPathOf(value));
    return true;
}

bool RegistryCommands::makeNew(std::uint32_t command, const Pidl* target) {
    // The key the list shows, or the one key selected.
    const Pidl* place = target && isRegistryItem(*target) && isKeyLike(*target)
                            ? target
                            : (m_items.size() == 1 ? m_items.front() : nullptr);
    if (!place || !isRegistryItem(*place) || !isKeyLike(*place))
        return false;
    auto key = openKeyOf(asRegistry(*place));
    if (!key)
        return false;
    // The path is taken before the dialog runs; a new key named N under path P is reported as
    // created at P\N.
    const WString path = fullPathOf(asRegistry(*place));
    if (command == command::NewKey || command == cmd::NewFolder) {
        const auto made = newKey(m_host.ownerWindow(), *key);
        if (!made)
            return false;
        m_host.copyLoop().notify(core::change::FolderContentsChanged, path);
        m_host.copyLoop().notify(core::change::FolderCreated, path + u'\\' + *made);
        return true;
    }
    // NewString and any other command that reaches this point make a String value.
    const ValueKind kind = command == command::NewDword         ? ValueKind::Dword
                           : command == command::NewMultiString ? ValueKind::MultiString
                           : command == command::NewBinary      ? ValueKind::Binary
                                                                : ValueKind::String;
    if (!newValue(m_host.ownerWindow(), *key, kind))
        return false;
    m_host.copyLoop().notify(core::change::FolderContentsChanged, path);
    return true;
}

bool RegistryCommands::find(bool again, const Pidl* target) {
    // The last search's answers are kept for the life of the process.
    static SearchOptions last;
    static bool searched = false;
    // FindNext before any Find still opens the dialog, since there are no answers yet to reuse; a
    // cancelled dialog leaves searched unchanged.
    if ((!again || !searched) && !askWhatToFind(m_host.ownerWindow(), last))
        return false;
    searched = true;
    // The search starts after the one selected item when it is not "..", else in the listed key.
    const Pidl* from =
        m_items.size() == 1 && !isParentEntry(*m_items.front()) ? m_items.front() : target;
    return findAndShow(m_host, searchStartOf(from), last);
}

int RegistryCommands::Release() noexcept {
    // The object deletes itself; the caller must not use it after Release.
    std::unique_ptr<RegistryCommands> self(this);
    return 0;
}

ZShellFileOperation* makeRegistryCommands(ZWindowHandle owner, std::span<Pidl* const> items,
                                          std::uint32_t options) noexcept {
    return core::makeModuleCommands<RegistryCommands>(owner, items, options);
}

}  // namespace zavro::registryfolders
