#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/FileOperations.h"
#include "core/ShellFolder.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Types.h"

// The file-operation object a folder hands out for a selection (CreateItemObject id 3): it puts
// the namespace's commands into menus, says which of them apply, and runs them. Confirmations
// and change notifications go to the owner window as records (messages 32513 and 32514).
class ZShellFileOperation {
public:
    // Adds the commands that apply at `position`: 0, or -1 when nothing was added.
    virtual int AddMenuItems(zavro::ui::MenuHandle menu, std::uint32_t position,
                             std::uint32_t flags) noexcept = 0;
    // 0 when the command applies to the items, else -1.
    virtual int QueryCommand(std::uint32_t command) noexcept = 0;
    // Runs a command: `target` is the destination folder's item, or for a rename the new name
    // (a char16_t string). 0, or a failure code (0x80004005).
    virtual int InvokeCommand(std::uint32_t command, const void* target,
                              std::uint32_t flags) noexcept = 0;
    virtual int Release() noexcept = 0;

protected:
    ~ZShellFileOperation() = default;
};

namespace zavro::core {

// Item commands; their menu texts are the strings of the same numbers.
namespace command {
inline constexpr std::uint32_t Copy = 30001;
inline constexpr std::uint32_t Move = 30002;
inline constexpr std::uint32_t Shortcut = 30003;
inline constexpr std::uint32_t ProgramShortcut = 30004;  // folders open in the program
inline constexpr std::uint32_t Rename = 30005;
inline constexpr std::uint32_t Delete = 30006;
inline constexpr std::uint32_t Properties = 30007;
inline constexpr std::uint32_t NewFolder = 30008;
inline constexpr std::uint32_t Encrypt = 30009;
inline constexpr std::uint32_t Decrypt = 30010;
inline constexpr std::uint32_t MapDrive = 30011;
inline constexpr std::uint32_t DisconnectDrive = 30012;
inline constexpr std::uint32_t Duplicate = 30013;
inline constexpr std::uint32_t Find = 30014;
inline constexpr std::uint32_t FindNext = 30015;
inline constexpr std::uint32_t Mail = 30017;
inline constexpr std::uint32_t Infrared = 30018;
inline constexpr std::uint32_t Receive = 30019;
inline constexpr std::uint32_t AddToArchive = 30020;
inline constexpr std::uint32_t Extract = 30021;
inline constexpr std::uint32_t Comment = 30022;
inline constexpr std::uint32_t TestArchive = 30023;
inline constexpr std::uint32_t Format = 30024;
inline constexpr std::uint32_t Obex = 30025;
inline constexpr std::uint32_t Bluetooth = 30026;
inline constexpr std::uint32_t PasteShortcut = 30028;
inline constexpr std::uint32_t TodayShortcut = 30029;
inline constexpr std::uint32_t Restore = 30030;
inline constexpr std::uint32_t EmptyBin = 30031;
}  // namespace command

// The options word a caller passes to CreateItemObject.
namespace fileop {
inline constexpr std::uint32_t NoProgress = 0x1;
inline constexpr std::uint32_t NoNotifications = 0x2;
inline constexpr std::uint32_t AnswerYes = 0x4;
// Deletions destroy files instead of recycling them (the desktop's Shift+Delete).
inline constexpr std::uint32_t PermanentDelete = 0x8;
// AddMenuItems: the menu of the folder's background (no item under the pen).
inline constexpr std::uint32_t BackgroundMenu = 0x20000;
inline constexpr std::int32_t Failed = static_cast<std::int32_t>(0x80004005);
}  // namespace fileop

// Messages to the owner window.
namespace ownerMessage {
inline constexpr std::uint32_t Confirm = 32513;  // lParam ZShellConfirmRecord*; non-zero yes
inline constexpr std::uint32_t Changed = 32514;  // lParam ZShellChangeRecord*
// lParam ZShellShowItemRecord*: open a folder and select an item in it, once the command that
// asks has ended (a module's search shows its hit this way).
inline constexpr std::uint32_t ShowItem = 32515;
// lParam ZShellShowResultsRecord*: show found items in the list as search results under the
// folder searched, once the command that asks has ended (a module's search hands its hits over).
inline constexpr std::uint32_t ShowResults = 32516;
}  // namespace ownerMessage

}  // namespace zavro::core

// A question to the owner: the answer's "to all" and cancel come back in `toAll`.
struct ZShellConfirmRecord {
    std::uint32_t size = sizeof(ZShellConfirmRecord);
    std::uint32_t kind = 0;
    // Out: the kinds to answer the same way for the rest of the operation; -1 cancels it.
    std::int32_t toAll = 0;
    const char16_t* path = nullptr;
    const char16_t* second = nullptr;  // the source when overwriting, else null
    std::uint16_t pathSize = 16;
};

// What the owner is asked to show: a folder by its full path, and the name of an item in its
// list to select (null or empty: the folder alone). The owner copies the texts. The folder is a
// path of the namespace given (0, or a record without the field: the owner's own).
struct ZShellShowItemRecord {
    std::uint32_t size = sizeof(ZShellShowItemRecord);
    const char16_t* folder = nullptr;
    const char16_t* name = nullptr;
    std::uint32_t namespaceType = 0;
};

// Found items handed to the owner: the folder searched (a path of the namespace given; 0: the
// file system) and the full paths of the hits. The owner copies them.
struct ZShellShowResultsRecord {
    std::uint32_t size = sizeof(ZShellShowResultsRecord);
    std::uint32_t namespaceType = 0;
    const char16_t* folder = nullptr;
    const char16_t* const* paths = nullptr;
    std::uint32_t count = 0;
};

// A change the owner is told about, in the platform's file-change form (paths).
struct ZShellChangeRecord {
    std::uint32_t references = 0;
    struct Info {
        std::uint32_t size = sizeof(Info);
        std::uint32_t event = 0;
        std::uint32_t flags = 1;  // the items are paths
        const char16_t* path = nullptr;
        const char16_t* extra = nullptr;
        std::uint32_t attributes = 16;
    } info;
};

namespace zavro::core {

// What a shortcut file holds: the length, "#", and the target in double quotes (with a program:
// the program and the folder, each quoted), in the device's ANSI code page.
[[nodiscard]] std::string shortcutContent(WStringView target, WStringView program = {});

// Makes the object for a selection of items of the file system (or the recycle bin) and an
// owner window. `items` are not owned and must outlive the object.
[[nodiscard]] ZShellFileOperation* makeFileOperation(ZWindowHandle owner,
                                                     std::span<Pidl* const> items,
                                                     std::uint32_t options);

// The same object answering to another host than a window (the command line): confirmations,
// errors, notifications and progress go to `host`; questions to `host`'s confirm as yes/no.
[[nodiscard]] ZShellFileOperation* makeFileOperation(std::unique_ptr<CommandHost> host,
                                                     std::span<Pidl* const> items,
                                                     std::uint32_t options);

// The host of commands started from a window (questions and changes as records to the owner,
// message boxes, the core's progress window), for modules' file-operation objects made for a
// window.
[[nodiscard]] std::unique_ptr<CommandHost> makeWindowHost(ZWindowHandle owner,
                                                          std::uint32_t options);

// While a file-operation object hands a command over to a module's object, the host it answers
// to (a window's or the command line's); null at any other time. A module's object made for
// that command answers to the same host, so that its questions, messages and progress reach
// whoever started the command.
[[nodiscard]] CommandHost* handOverHost() noexcept;

// The host a module's file-operation object answers to: the host of a command being handed over,
// or else a window's host of its own for `owner`, kept in `own`.
[[nodiscard]] CommandHost& commandHostFor(ZWindowHandle owner, std::uint32_t options,
                                          std::unique_ptr<CommandHost>& own);

// A module's file-operation object for a selection, answering to `commandHostFor`'s host; null
// when it cannot be made. `Commands` takes (its own host or null, the host, items, options).
template <class Commands>
[[nodiscard]] ZShellFileOperation* makeModuleCommands(ZWindowHandle owner,
                                                      std::span<Pidl* const> items,
                                                      std::uint32_t options) noexcept {
    try {
        std::unique_ptr<CommandHost> own;
        CommandHost& host = commandHostFor(owner, options, own);
        return std::make_unique<Commands>(std::move(own), host, items, options).release();
    } catch (...) {
        return nullptr;
    }
}

// Lets only one command of an object run at a time: a window can start another while a
// question of the first is open. `running` is the flag of the object's kind.
class OneCommandAtATime {
public:
    explicit OneCommandAtATime(bool& running) noexcept : m_running(running), m_first(!running) {
        running = true;
    }
    ~OneCommandAtATime() {
        if (m_first)
            m_running = false;
    }
    OneCommandAtATime(const OneCommandAtATime&) = delete;
    OneCommandAtATime& operator=(const OneCommandAtATime&) = delete;
    // False when another command was already running.
    [[nodiscard]] bool first() const noexcept { return m_first; }

private:
    bool& m_running;
    bool m_first;
};

}  // namespace zavro::core
