#pragma once

#include <cstdint>
#include <span>

#include "RegistryItem.h"
#include "RegistryOptions.h"
#include "core/FileOperations.h"

// Copy, move, rename and delete of keys and values. Questions, messages and changes go to the
// command's host; the options say what is asked first.
namespace zavro::registryfolders {

class RegistryTransfers {
public:
    RegistryTransfers(core::CommandHost& host, const RegistryOptions& options) noexcept
        : m_host(host), m_options(options) {}

    // Copies or moves keys and values into a key (or root key).
    bool copyItems(std::span<Pidl* const> items, const RegistryItem& target, bool move);
    bool rename(const RegistryItem& item, WStringView newName);
    bool deleteItems(std::span<Pidl* const> items);

private:
    enum class Outcome { Done, Skipped, Failed, Cancelled };

    // A value of `from` written to `to` under `newName`, asking before it overwrites one that
    // is there; a move deletes the source once the copy is written.
    Outcome copyValue(const registry::Key& from, WStringView name, const registry::Key& to,
                      WStringView newName, const WString& targetKeyPath, bool move);
    // Everything in `from` (values, then sub-keys, recursively) into `to`. True when all of it
    // came through; a move leaves in `from` only what did not.
    bool copyContents(const registry::Key& from, const registry::Key& to, const WString& fromPath,
                      const WString& toPath, bool move);
    // A key copied under `name` into `targetParent`: true when all of it came through.
    bool copyKey(registry::Key source, const registry::Key& targetParent, WStringView name,
                 const WString& sourcePath, const WString& targetParentPath, bool move);
    // The key `name` of `parent` moved to `newName` beside it: false, the old key kept, when
    // not all of it came through.
    bool moveKey(const registry::Key& parent, const WString& parentPath, WStringView name,
                 WStringView newName);

    bool renameKey(const RegistryItem& item, WStringView newName);
    bool renameValue(const RegistryItem& item, WStringView newName);

    // Asks a question of a kind unless the answer "for all" was given: true goes on; false
    // skips, and ends the command when it was cancelled. A window is asked `question`.
    bool confirmed(std::uint32_t kind, WStringView path, WStringView second,
                   WStringView question);
    void report(const WString& text, std::uint32_t caption);

    core::CommandHost& m_host;
    RegistryOptions m_options;
    core::ConfirmationMemory m_answers;
    bool m_cancelled = false;
    std::uint32_t m_errorCaption = 0;
};

}  // namespace zavro::registryfolders
