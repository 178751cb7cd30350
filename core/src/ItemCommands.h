#pragma once

#include <span>

#include "core/CoreStrings.h"
#include "core/FileOperations.h"

// The commands of the file-operation object that work on one item or on none: rename, new
// folder, shortcuts, emptying the recycle bins, formatting, home-screen shortcuts, encryption,
// sending by e-mail.
// Each reports its failures to the host and returns whether it did its work.
namespace zavro::core {

class ItemCommands {
public:
    explicit ItemCommands(CommandHost& host) noexcept : m_host(host), m_control(host.copyLoop()) {}

    // `newName` is a name or a path; a relative one stays in the item's folder.
    bool rename(const WString& path, const char16_t* newName);
    bool newFolder(const WString& folder);
    // Shortcut files in `folder`; with `program`, folders open in this program.
    bool shortcuts(std::span<const WString> paths, const WString& folder, bool program);
    bool emptyBin();
    bool format(const WString& card);
    bool todayShortcut(const WString& path);
    bool crypt(std::span<const WString> paths, bool encrypt);
    // A new message of the desktop's mail program with the file attached.
    bool mail(const WString& path);
    // Says the command cannot run here (the given reason, "not available" by default): false.
    bool unavailable(std::uint32_t reason = strings::NotAvailable);

private:
    CommandHost& m_host;
    CopyLoopControl& m_control;
};

// Whether a new name may be given: not empty, and no " * / : < > ? \ | after its last "\".
// 0 when it may, else the message that says why.
[[nodiscard]] std::uint32_t checkNewName(WStringView name) noexcept;

}  // namespace zavro::core
