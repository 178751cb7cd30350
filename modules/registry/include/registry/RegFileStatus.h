#pragma once

#include <cstdint>

#include "platform/base/ErrorCodes.h"
#include "platform/base/WString.h"

namespace zavro::registryfolders {

// Numbers of the module's texts that report on .reg files.
namespace ids {
inline constexpr std::uint32_t WriteError = 10112;             // error writing the file
inline constexpr std::uint32_t OpenRegFileError = 10113;       // cannot open the registry file
inline constexpr std::uint32_t NotARegFile = 10114;            // not a registry file
inline constexpr std::uint32_t ImportDone = 10118;             // imported successfully
inline constexpr std::uint32_t CannotSetValue = 10133;         // cannot set the new value
inline constexpr std::uint32_t CannotCreateKey = 10137;        // error creating key
inline constexpr std::uint32_t CannotOpenSelectedKey = 10142;  // cannot open the selected key
inline constexpr std::uint32_t UnknownExportError = 10161;     // unknown export error
}  // namespace ids

// The text of one of those numbers in the current language (the module's string table, or the
// string table of the program that hosts the .reg code).
[[nodiscard]] WString regFileMessage(std::uint32_t id);

// How an import or export ended: success, or the text that tells what failed together with
// the platform error behind it, where there is one.
struct RegFileStatus {
    std::uint32_t messageId = 0;
    ErrorCode error = err::Success;
    bool cancelled = false;
    WString detail;  // what the text's "%s" names (a key path), where it has one

    [[nodiscard]] bool ok() const noexcept { return messageId == 0 && !cancelled; }
    [[nodiscard]] static RegFileStatus failure(std::uint32_t id, ErrorCode code = err::Success,
                                               WString detail = {}) {
        return {id, code, false, std::move(detail)};
    }
};

// The text that reports a failed status (its message with the detail filled in).
[[nodiscard]] WString regFileText(const RegFileStatus& status);

}  // namespace zavro::registryfolders
