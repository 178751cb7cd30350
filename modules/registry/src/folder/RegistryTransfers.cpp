/*
 * Carries out copy, move, rename and delete of registry keys and values for the folder.
 * Confirmations follow RegistryOptions, failures are reported through the host under a caption
 * chosen per operation in m_errorCaption, and each change is announced to the copy loop. copyItems
 * and deleteItems walk a selection of pidls. copyKey and copyContents copy a key recursively,
 * values first and then sub-keys, and on a move delete each source only once its copy is whole. A
 * key is renamed by copying it under the new name and deleting the old one. confirmed keeps "to
 * all" answers and sets m_cancelled on Cancel, and every loop checks that flag to stop.
 */
#include "RegistryTransfers.h"

#include <vector>

#include "ConfirmDialog.h"
#include "RegistryResources.h"
#include "platform/base/ErrorCodes.h"
#include "platform/registry/Settings.h"
#include "platform/text/Case.h"
#include "platform/text/Format.h"
#include "support/Texts.h"

namespace zavro::registryfolders {

namespace {

using core::change::FolderContentsChanged;
using core::change::FolderCreated;
using core::change::FolderRemoved;
using core::change::ItemChanged;
using core::change::ItemDeleted;

WString joined(WStringView folder, WStringView name) {
    // Example: "HKCU\A" and "B" give "HKCU\A\B".
    return WString(folder) + u'\\' + WString(name);
}

// "a\b\c" → "a\b" and "c"; a name alone has an empty parent.
std::pair<WString, WString> splitLast(WStringView path) {
    const std::size_t slash = path.rfind(u'\\');
    if (slash == WStringView::npos)
        return {WString(), WString(path)};
    return {WString(path.substr(0, slash)), WString(path.substr(slash + 1))};
}

// The names first: writes below must not shift the indexes being walked.
std::vector<WString> valueNames(const registry::Key& key) {
    std::vector<WString> names;
    for (std::uint32_t i = 0;; ++i) {
        auto value = key.enumValue(i);
        if (!value)
            return names;
        names.push_back(std::move(value->name));
    }
}

std::vector<WString> subKeyNames(const registry::Key& key) {
    std::vector<WString> names;
    for (std::uint32_t i = 0;; ++i) {
        auto name = key.enumKey(i);
        if (!name)
            return names;
        names.push_back(std::move(*name));
    }
}

bool isSkipped(const Pidl* item) {
    // Null pointers, non-registry items and parent entries are skipped.
    if (!item || !isRegistryItem(*item) || isParentEntry(*item))
        return true;
    // The "(Default)" item of a key without an unnamed value stands for nothing.
    return isDefaultValue(*item) && asRegistry(*item).dataLength == 0;
}

bool isTop(const RegistryItem& item) noexcept {
    // The root and the root keys are never copied, moved or deleted by the loops below, and cannot
    // be renamed.
    return kindOf(item) == kind::Root || kindOf(item) == kind::RootKey;
}

// A free name beside `name` in `parent`, for renames that change only the case.
WString freeName(const registry::Key& parent, WStringView name) {
    // Example: "Run" tries "Run.~1", then "Run.~2", and so on, until open fails. Any failure to
    // open counts as free.
    for (int n = 1;; ++n) {
        WString candidate = WString(name) + u".~" + text::format(u"%d", n);
        if (!parent.open(candidate))
            return candidate;
    }
}

// "The value "x" exists (data of n bytes). Overwrite it?"
WString overwriteQuestion(WStringView name, std::size_t dataBytes) {
    return support::formatText(ids::OverwriteValueQuestion, WString(name),
                               static_cast<int>(dataBytes));
}

}  // namespace

bool RegistryTransfers::confirmed(std::uint32_t kind, WStringView path, WStringView second,
                                  WStringView question) {
    // A YesToAll or NoToAll given earlier for this kind answers without asking again.
    if (const auto remembered = m_answers.recall(kind))
        return *remembered;
    // A window gets the registry's own question; the command line its host's.
    const ui::WindowHandle owner = m_host.ownerWindow();
    // The delete flag selects the dialog's delete form. The command-line path passes the raw paths
    // instead of the question.
    const core::Answer answer =
        owner != ui::kNoWindow
            ? askConfirmation(owner, (kind & core::confirm::Delete) != 0, question)
            : m_host.copyLoop().confirm(kind, path, second);
    switch (answer) {
        case core::Answer::Yes:
            return true;
        case core::Answer::YesToAll:
            m_answers.remember(kind, true);
            return true;
        case core::Answer::NoToAll:
            m_answers.remember(kind, false);
            return false;
        case core::Answer::Cancel:
            // Callers check m_cancelled to stop the whole operation.
            m_cancelled = true;
            return false;
        case core::Answer::No:
            return false;
    }
    // Reached only for a value outside the enum.
    return false;
}

void RegistryTransfers::report(const WString& text, std::uint32_t caption) {
    m_host.inform(text, support::loadText(caption));
}

RegistryTransfers::Outcome RegistryTransfers::copyValue(const registry::Key& from, WStringView name,
                                                        const registry::Key& to,
                                                        WStringView newName,
                                                        const WString& targetKeyPath, bool move) {
    // Reports the value's name with the loaded reason, and marks the value as failed.
    const auto failed = [&](std::uint32_t reason) {
        report(support::formatText(ids::ValueCopyError, WString(name), support::loadText(reason)),
               m_errorCaption);
        return Outcome::Failed;
    };
    auto value = from.queryValue(name);
    if (!value)
        return failed(ids::NoSuchValue);
    // Checked only when the target value exists and confirmOverwrite is set; otherwise an existing
    // value is overwritten. A refusal skips the value, or cancels everything if Cancel was chosen.
    if (const auto existing = to.queryValue(newName);
        existing && m_options.confirmOverwrite &&
        !confirmed(core::confirm::Overwrite, joined(targetKeyPath, newName), name,
                   overwriteQuestion(newName, existing->data.size()))) {
        return m_cancelled ? Outcome::Cancelled : Outcome::Skipped;
    }
    // Every byte is copied, whatever the length of the data.
    if (!to.setValue(newName, value->type, value->data))
        return failed(ids::CannotSetValue);
    // A move deletes the source only after the write succeeded. A failed delete counts as Failed
    // without a report.
    if (move && !from.deleteValue(name))
        return Outcome::Failed;
    return Outcome::Done;
}

bool RegistryTransfers::copyContents(const registry::Key& from, const registry::Key& to,
                                     const WString& fromPath, const WString& toPath, bool move) {
    bool complete = true;
    for (const WString& name : valueNames(from)) {
        const Outcome outcome = copyValue(from, name, to, name, toPath, move);
        // A cancel at any value ends the whole copy.
        if (outcome == Outcome::Cancelled)
            return false;
        complete = complete && outcome == Outcome::Done;
    }
    for (const WString& name : subKeyNames(from)) {
        auto source = from.open(name);
        if (!source) {
            report(support::formatText(ids::CannotOpenKey, joined(fromPath, name)), m_errorCaption);
            complete = false;
            continue;
        }
        const bool whole =
            copyKey(std::move(*source), to, name, joined(fromPath, name), toPath, move);
        if (m_cancelled)
            return false;
        // On a move, a sub-key is removed from the source only when its copy was whole.
        if (move && whole && !from.deleteKey(name))
            complete = false;
        complete = complete && whole;
    }
    return complete;
}

bool RegistryTransfers::copyKey(registry::Key source, const registry::Key& targetParent,
                                WStringView name, const WString& sourcePath,
                                const WString& targetParentPath, bool move) {
    // The result's existed flag is not checked here, so copying onto a key of the same name merges
    // into it, and clashing values go through the overwrite check.
    auto created = targetParent.create(name);
    if (!created) {
        report(support::formatText(ids::CannotCreateKey, joined(targetParentPath, name)),
               m_errorCaption);
        return false;
    }
    const bool whole =
        copyContents(source, created->key, sourcePath, joined(targetParentPath, name), move);
    // Closed before the caller deletes the source.
    source.close();
    return whole;
}

bool RegistryTransfers::copyItems(std::span<Pidl* const> items, const RegistryItem& target,
                                  bool move) {
    // Set first, so every report during this run uses the copy or move caption.
    m_errorCaption = move ? ids::MoveItemsCaption : ids::CopyItemsCaption;
    const WString targetPath = fullPathOf(target);
    auto targetKey = openKeyOf(target);
    if (!isKeyLike(target) || !targetKey) {
        report(support::formatText(ids::CannotOpenKey, targetPath), m_errorCaption);
        return false;
    }
    // A move is confirmed once for the whole selection.
    if (move && m_options.promptModify &&
        !m_host.ask(support::loadText(ids::MoveQuestion), support::loadText(ids::Title))) {
        return false;
    }
    bool allDone = true;
    for (Pidl* pidl : items) {
        if (m_cancelled)
            break;
        // Skipped and top-level items are ignored without counting as failures.
        if (isSkipped(pidl) || isTop(asRegistry(*pidl)))
            continue;
        const RegistryItem& item = asRegistry(*pidl);
        const WString sourcePath = fullPathOf(item);
        const auto keyPath = keyPathOf(item);
        // An item without a key path counts as failed but is not reported.
        if (!keyPath) {
            allDone = false;
            continue;
        }
        const bool value = kindOf(item) == kind::Value;
        // The key that holds the item: copying there would write the item onto itself.
        const WString holder =
            value ? joinPath(rootOf(item), *keyPath) : splitLast(sourcePath).first;
        // The name used in messages: the value name, or the key's last path component.
        const WString shown(value ? WString(nameOf(item)) : splitLast(sourcePath).second);
        if (text::equalsNoCase(targetPath, holder)) {
            report(support::formatText(ids::CopyIntoHolder, shown), m_errorCaption);
            allDone = false;
            continue;
        }
        // Paths match without regard to case, as the registry's names do.
        if (!value && (text::equalsNoCase(targetPath, sourcePath) ||
                       text::startsWithNoCase(targetPath, sourcePath + u'\\'))) {
            // Reached when a key is copied onto itself or below itself, for example HKCU\A into
            // HKCU\A\B. The trailing backslash keeps HKCU\AB from counting as inside HKCU\A.
            report(support::formatText(ids::CopyIntoItself, shown), m_errorCaption);
            allDone = false;
            continue;
        }
        // For a value this opens the key that holds it, as the holder in the report shows.
        auto source = openKeyOf(item);
        if (!source) {
            report(support::formatText(ids::CannotOpenKey, value ? holder : sourcePath),
                   m_errorCaption);
            allDone = false;
            continue;
        }
        if (value) {
            // The value keeps its name in the target key.
            const Outcome outcome = copyValue(*source, valueNameOf(item), *targetKey,
                                              valueNameOf(item), targetPath, move);
            allDone = allDone && outcome == Outcome::Done;
            if (outcome == Outcome::Done && move)
                m_host.copyLoop().notify(ItemDeleted, sourcePath);
            continue;
        }
        // The key keeps its last name under the target.
        const WString name = splitLast(*keyPath).second;
        const bool whole =
            copyKey(std::move(*source), *targetKey, name, sourcePath, targetPath, move);
        // The moved key is deleted from its holder only when the copy was whole; otherwise the
        // source stays and the run is marked incomplete.
        if (move && whole) {
            auto holderKey = registry::openKey(rootOf(item), splitLast(*keyPath).first);
            if (holderKey && holderKey->deleteKey(name))
                m_host.copyLoop().notify(FolderRemoved, sourcePath);
            else
                allDone = false;
        }
        allDone = allDone && whole;
    }
    // The target is announced once at the end, whatever was copied.
    m_host.copyLoop().notify(FolderContentsChanged, targetPath);
    return allDone && !m_cancelled;
}

bool RegistryTransfers::rename(const RegistryItem& item, WStringView newName) {
    const bool value = kindOf(item) == kind::Value;
    const std::uint32_t caption = value ? ids::RenameValueCaption : ids::RenameKeyCaption;
    // These items are refused without a message.
    if (isTop(item) || isParentEntry(item) || isDefaultValue(item))
        return false;
    if (newName.empty()) {
        report(support::loadText(ids::EmptyName), caption);
        return false;
    }
    // Asked before each rename.
    if (m_options.promptModify &&
        !m_host.ask(support::loadText(ids::RenameQuestion), support::loadText(ids::Title))) {
        return false;
    }
    return value ? renameValue(item, newName) : renameKey(item, newName);
}

bool RegistryTransfers::moveKey(const registry::Key& parent, const WString& parentPath,
                                WStringView name, WStringView newName) {
    m_errorCaption = ids::RenameKeyCaption;
    auto created = parent.create(newName);
    if (!created) {
        report(support::loadText(ids::CannotCreateNewKey), m_errorCaption);
        return false;
    }
    // An existing key of the new name is left alone and nothing is copied.
    if (created->existed) {
        report(support::loadText(ids::KeyNameExists), m_errorCaption);
        return false;
    }
    auto source = parent.open(name);
    if (!source) {
        report(support::loadText(ids::CannotOpenSelectedKey), m_errorCaption);
        return false;
    }
    // Copying with move set empties the source as it goes.
    const bool whole = copyContents(*source, created->key, joined(parentPath, name),
                                    joined(parentPath, newName), true);
    source->close();
    // The old key goes only once everything is in the new one.
    if (!whole || !parent.deleteKey(name)) {
        report(support::formatText(ids::KeyNotMovedWhole, joined(parentPath, name)),
               m_errorCaption);
        return false;
    }
    return true;
}

bool RegistryTransfers::renameKey(const RegistryItem& item, WStringView newName) {
    // A backslash would turn the new name into a nested path.
    if (newName.find(u'\\') != WStringView::npos) {
        report(support::loadText(ids::BackslashInKeyName), ids::RenameKeyCaption);
        return false;
    }
    const auto keyPath = keyPathOf(item);
    const auto [parentKeyPath, name] = splitLast(keyPath.value_or(WString()));
    // Without a key path, the parent counts as not found and is reported as unopenable.
    auto parent = keyPath ? registry::openKey(rootOf(item), parentKeyPath)
                          : Result<registry::Key>(Failure{err::PathNotFound});
    if (!parent) {
        report(support::loadText(ids::CannotOpenSelectedKey), ids::RenameKeyCaption);
        return false;
    }
    // An identical name changes nothing and sends no notifications.
    if (name == newName)
        return true;
    const WString parentPath = joinPath(rootOf(item), parentKeyPath);
    bool moved = false;
    if (text::equalsNoCase(name, newName)) {
        // The registry knows one key by both names: the key goes through a free name.
        const WString between = freeName(*parent, name);
        // Example: "Run" to "RUN" moves Run to Run.~1 and then to RUN. If the second move fails,
        // the key stays under the free name.
        moved = moveKey(*parent, parentPath, name, between) &&
                moveKey(*parent, parentPath, between, newName);
    } else {
        moved = moveKey(*parent, parentPath, name, newName);
    }
    // The parent is announced even on failure, since a partial move may have changed its contents.
    m_host.copyLoop().notify(FolderContentsChanged, parentPath);
    if (moved) {
        m_host.copyLoop().notify(FolderRemoved, joined(parentPath, name));
        m_host.copyLoop().notify(FolderCreated, joined(parentPath, newName));
    }
    return moved;
}

bool RegistryTransfers::renameValue(const RegistryItem& item, WStringView newName) {
    m_errorCaption = ids::RenameValueCaption;
    auto key = openKeyOf(item);
    if (!key) {
        report(support::loadText(ids::CannotOpenParent), m_errorCaption);
        return false;
    }
    const WString oldName(valueNameOf(item));
    // An identical name leaves the value as it is.
    if (oldName == newName)
        return true;
    auto value = key->queryValue(oldName);
    if (!value) {
        report(support::loadText(ids::NoSuchValue), m_errorCaption);
        return false;
    }
    const WString keyPath = joinPath(rootOf(item), keyPathOf(item).value_or(WString()));
    const bool caseOnly = text::equalsNoCase(oldName, newName);
    // A case-only rename refers to the same value, so a Failure stands in place of a lookup and
    // the overwrite check is passed over.
    if (const auto existing = caseOnly ? Result<registry::Value>(Failure{err::FileNotFound})
                                       : key->queryValue(newName);
        existing && m_options.confirmOverwrite &&
        !confirmed(core::confirm::Overwrite, joined(keyPath, newName), joined(keyPath, oldName),
                   overwriteQuestion(newName, existing->data.size()))) {
        return false;
    }
    if (caseOnly) {
        // Names match without case: a write under the new spelling would keep the old one, and
        // deleting "the old one" afterwards would delete the value itself.
        if (!key->deleteValue(oldName))
            return false;
        // If the new spelling cannot be written, the old value is written back so the data
        // survives. The outcome of that restore is not checked.
        if (!key->setValue(newName, value->type, value->data)) {
            (void)key->setValue(oldName, value->type, value->data);
            report(support::loadText(ids::CannotSetValue), m_errorCaption);
            return false;
        }
    } else {
        // The new value is written first, and the old one is deleted only after that write
        // succeeds. If the delete fails, both names remain.
        if (!key->setValue(newName, value->type, value->data)) {
            report(support::loadText(ids::CannotSetValue), m_errorCaption);
            return false;
        }
        if (!key->deleteValue(oldName)) {
            report(support::loadText(ids::ValueNotDeleted), m_errorCaption);
            return false;
        }
    }
    m_host.copyLoop().notify(ItemChanged, joined(keyPath, newName));
    return true;
}

bool RegistryTransfers::deleteItems(std::span<Pidl* const> items) {
    std::size_t attempted = 0;
    std::size_t failures = 0;
    bool lastWasKey = false;
    for (Pidl* pidl : items) {
        if (m_cancelled)
            break;
        if (isSkipped(pidl) || isTop(asRegistry(*pidl)))
            continue;
        const RegistryItem& item = asRegistry(*pidl);
        const bool value = kindOf(item) == kind::Value;
        const WString path = fullPathOf(item);
        auto key = openKeyOf(item);
        std::uint32_t question = 0;
        // A non-empty key gets the stronger question when confirmDeleteNonEmpty is set. If its
        // info cannot be read, it is treated as empty.
        if (!value && key) {
            const auto info = key->info();
            const bool nonEmpty = info && (info->subKeys > 0 || info->values > 0);
            if (nonEmpty && m_options.confirmDeleteNonEmpty)
                question = core::confirm::Delete | core::confirm::FolderNotEmpty;
        }
        // With both options off, no question is asked.
        if (question == 0 && m_options.confirmDelete)
            question = core::confirm::Delete;
        const std::uint32_t sentence = value ? ids::DeleteValueQuestion
                                       : (question & core::confirm::FolderNotEmpty)
                                           ? ids::NonEmptyKeyQuestion
                                           : ids::DeleteKeyQuestion;
        if (question != 0 &&
            !confirmed(question, path, {},
                       support::formatText(sentence, path.substr(path.rfind(u'\\') + 1))))
            continue;
        // Declined items are not counted as attempted.
        ++attempted;
        lastWasKey = !value;
        bool deleted = false;
        if (value) {
            deleted = key && key->deleteValue(valueNameOf(item)).ok();
        } else if (key) {
            // The item's own handle is closed before the key is deleted through its parent.
            key->close();
            const auto keyPath = keyPathOf(item);
            const auto [parentPath, name] = splitLast(keyPath.value_or(WString()));
            auto parent = registry::openKey(rootOf(item), parentPath);
            deleted = parent && parent->deleteKey(name).ok();
        }
        if (!deleted) {
            ++failures;
            continue;
        }
        m_host.copyLoop().notify(value ? ItemDeleted : FolderRemoved, path);
    }
    // With no failures, the result is true unless the run was cancelled.
    if (failures == 0)
        return !m_cancelled;
    // With several attempts, for example three tried and one failed, a general message is shown.
    // With a single attempt, the message is chosen by the kind of the last item tried.
    if (attempted > 1)
        report(support::loadText(ids::SomeNotDeleted), ids::DeleteItemsCaption);
    else if (lastWasKey)
        report(support::loadText(ids::KeyNotDeleted), ids::DeleteKeyCaption);
    else
        report(support::loadText(ids::ValueNotDeleted), ids::DeleteValueCaption);
    return false;
}

}  // namespace zavro::registryfolders
