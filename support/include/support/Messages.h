#pragma once

#include <cstdint>

#include "platform/text/Format.h"
#include "platform/ui/MessageBox.h"
#include "support/Texts.h"

// Message boxes from texts by number.
// Every deliverable keeps its own copy of this library, templates included: a module's
// instances must not be replaced by those of the program that loaded it.
#pragma GCC visibility push(hidden)
namespace zavro::support {

// The caption texts used when a message names none.
inline constexpr std::uint32_t kWarningCaption = 710;
inline constexpr std::uint32_t kErrorCaption = 711;

// The caption for a message: the text of captionId; when that is 0, string 710 for flags with
// bit 0x10 or 0x20 and string 711 otherwise; never empty ("ERROR" instead).
[[nodiscard]] WString messageCaption(std::uint32_t flags, std::uint32_t captionId);

// Formats the text of textId with the arguments (printf-style) and shows it in a message box
// with the flags; returns the box's answer.
template <class... Args>
int showMessage(ui::WindowHandle owner, std::uint32_t flags, std::uint32_t captionId,
                std::uint32_t textId, const Args&... args) {
    return ui::messageBox(owner, text::format(loadText(textId), args...),
                          messageCaption(flags, captionId), flags);
}

}  // namespace zavro::support
#pragma GCC visibility pop
