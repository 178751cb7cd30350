#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "core/FileOperations.h"
#include "platform/base/WString.h"
#include "platform/ui/Types.h"

// The questions archive commands ask on their owner window.
namespace zavro::zip {

// What a dialog of the module does: `init` fills it; OK closes it when `accept` agrees (or there
// is none); `command` may take any command first (true: handled); Cancel closes it.
struct DialogHandlers {
    std::function<void(ui::WindowHandle)> init;
    std::function<bool(ui::WindowHandle)> accept;
    std::function<bool(ui::WindowHandle, int)> command;
};
// Runs the module's dialog `templateId` modally; what it ended with (ui::id::Ok, ...).
std::intptr_t runDialog(std::uint32_t templateId, ui::WindowHandle owner,
                        DialogHandlers handlers) noexcept;

// A drop-down list of the texts firstText..lastText with entry `selected` chosen (-1: none),
// and the entry chosen now (-1: none).
void fillChoices(ui::WindowHandle dialog, int combo, std::uint32_t firstText,
                 std::uint32_t lastText, int selected);
[[nodiscard]] int chosenIndex(ui::WindowHandle dialog, int combo);
// The entry of a compression level in the level lists (-1 for a level not listed), and the level
// of an entry (5, the normal level, for none).
[[nodiscard]] int levelIndex(std::uint32_t level) noexcept;
[[nodiscard]] std::uint32_t levelAt(int index) noexcept;

// "File ... already exists. Overwrite?" with replace, replace all, skip, skip all and cancel.
[[nodiscard]] core::Answer askOverwrite(ui::WindowHandle owner, WStringView path) noexcept;

// The password of encrypted entries, written NUL-terminated into `password`; `remember` comes in
// as the box's state and goes out as the user left it. False when the user cancelled.
[[nodiscard]] bool askPassword(ui::WindowHandle owner, std::span<char16_t> password,
                               bool& remember) noexcept;

// Where an extraction writes, and its unzip bits (overwrite method, folder names).
struct ExtractChoice {
    WString destination;
    std::uint32_t bits = 0;
};

// "Извлечение Файлов": the destination (typed, or chosen with the core's folder chooser) and the
// bits, starting from `choice`. False when the user cancelled.
[[nodiscard]] bool askExtractTo(ui::WindowHandle owner, ExtractChoice& choice) noexcept;

// What "Добавить к Архиву" adds to: the zip file, the update mode and level, and the password
// of the new entries (none: not encrypted).
struct AddChoice {
    WString archive;
    std::uint32_t updateMode = 0;
    std::uint32_t level = 5;
    WString password;
};

// The archive to add to, starting from `choice`; its password through askNewPassword. False
// when the user cancelled.
[[nodiscard]] bool askAddToArchive(ui::WindowHandle owner, AddChoice& choice) noexcept;

// "Комментарий архива": the archive comment shown for editing. True when the user accepted a
// text other than the one shown, which is then in `comment`.
[[nodiscard]] bool askComment(ui::WindowHandle owner, WString& comment) noexcept;

// A password for new entries, typed twice; refused while empty or when the two differ.
[[nodiscard]] bool askNewPassword(ui::WindowHandle owner, WString& password) noexcept;

}  // namespace zavro::zip
