#pragma once

#include <cstdint>
#include <string>

#include "platform/base/WString.h"

// zavro's own texts, from its string table (tools/zavro/res/zavro.rc) or its language file, as
// UTF-8 for the terminal.
namespace zavro::cli {

namespace ids {
inline constexpr std::uint32_t Usage = 60000;         // the general help, up to "Commands:"
inline constexpr std::uint32_t UsageFooter = 60001;   // the line after the command list
inline constexpr std::uint32_t FirstCommandUsage = 60010;    // a command's help, in kUsageOrder
inline constexpr std::uint32_t FirstCommandSummary = 60030;  // a command's summary, in commands()
inline constexpr std::uint32_t DeviceNeedsFolder = 60050;
inline constexpr std::uint32_t UnknownOption = 60051;   // %s: the option
inline constexpr std::uint32_t UnknownCommand = 60052;  // %s: the command
inline constexpr std::uint32_t NoSuchCommand = 60053;
inline constexpr std::uint32_t LangNeedsLanguage = 60054;
}  // namespace ids

[[nodiscard]] std::string cliText(std::uint32_t id);

// The text with its one "%s" filled in.
[[nodiscard]] std::string cliFormat(std::uint32_t id, std::string_view argument);

}  // namespace zavro::cli
