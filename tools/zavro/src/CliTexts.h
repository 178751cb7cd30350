/*
 * Declares the string-table ids of zavro's command-line texts, and helpers that load a text by id
 * and fill in its arguments. Callers pass an id to cliText for a fixed line, or to cliFormat for a
 * text with %s places. cliFormat turns each argument into a string_view and hands them to
 * cliFormatArgs, which widens them, formats the text and narrows the result back to UTF-8.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/base/WString.h"

// zavro's own texts, from its string table (tools/zavro/res/zavro.rc) or its language file, as
// UTF-8 for the terminal.
namespace zavro::cli {

namespace ids {
// Each id must match an entry in zavro's string table and in its translations.
inline constexpr std::uint32_t Usage = 60000;         // the general help, up to "Commands:"
inline constexpr std::uint32_t UsageFooter = 60001;   // the line after the command list
// This block holds 20 ids: the command at index i in kUsageOrder uses 60010 + i, so the third one
// (index 2) is 60012. More than 20 commands would run into FirstCommandSummary.
inline constexpr std::uint32_t FirstCommandUsage = 60010;    // a command's help, in kUsageOrder
// Same scheme, from 60030 by index in commands(), with 20 ids before DeviceNeedsFolder at 60050.
inline constexpr std::uint32_t FirstCommandSummary = 60030;  // a command's summary, in commands()
inline constexpr std::uint32_t DeviceNeedsFolder = 60050;
inline constexpr std::uint32_t UnknownOption = 60051;   // %s: the option
inline constexpr std::uint32_t UnknownCommand = 60052;  // %s: the command
inline constexpr std::uint32_t NoSuchCommand = 60053;
inline constexpr std::uint32_t LangNeedsLanguage = 60054;
// The commands' own error lines and questions; %s: what the text names.
inline constexpr std::uint32_t UnknownLongOption = 60055;
inline constexpr std::uint32_t OptionTakesNoValue = 60056;
inline constexpr std::uint32_t OptionNeedsValue = 60057;
inline constexpr std::uint32_t LeftAlone = 60060;
inline constexpr std::uint32_t ReplacePrompt = 60061;
inline constexpr std::uint32_t DeletePrompt = 60062;
inline constexpr std::uint32_t ReplaceWith = 60063;
inline constexpr std::uint32_t AnswerChoices = 60064;
inline constexpr std::uint32_t DetailReadOnly = 60065;
inline constexpr std::uint32_t DetailRom = 60066;
inline constexpr std::uint32_t DetailFolder = 60067;
inline constexpr std::uint32_t YesNoChoices = 60068;
inline constexpr std::uint32_t OutsideDevice = 60070;
inline constexpr std::uint32_t DoesNotExist = 60071;
inline constexpr std::uint32_t AlreadyExists = 60072;
inline constexpr std::uint32_t OnePath = 60075;
inline constexpr std::uint32_t TextNeedsText = 60076;
inline constexpr std::uint32_t NewerTakes = 60077;
inline constexpr std::uint32_t DayTakes = 60078;
inline constexpr std::uint32_t SizeTakes = 60079;
inline constexpr std::uint32_t AttributesTake = 60080;
inline constexpr std::uint32_t CannotSearch = 60081;
inline constexpr std::uint32_t NotFtpUrl = 60085;
inline constexpr std::uint32_t TypeTakes = 60086;
inline constexpr std::uint32_t LocalFolderUnreachable = 60087;
inline constexpr std::uint32_t LocalPathUnreachable = 60088;
inline constexpr std::uint32_t UnknownColumn = 60090;
inline constexpr std::uint32_t BadPath = 60091;
inline constexpr std::uint32_t NotFound = 60092;
inline constexpr std::uint32_t RegNotFound = 60095;
inline constexpr std::uint32_t RegAccessDenied = 60096;
inline constexpr std::uint32_t RegBeyondLimits = 60097;
inline constexpr std::uint32_t RegKeyDeleted = 60098;
inline constexpr std::uint32_t RegBusy = 60099;
inline constexpr std::uint32_t RegDamaged = 60100;
inline constexpr std::uint32_t RegError = 60101;
inline constexpr std::uint32_t NoRootKey = 60102;
inline constexpr std::uint32_t UnknownType = 60103;
inline constexpr std::uint32_t Cancelled = 60104;
inline constexpr std::uint32_t DataDoesNotSuit = 60105;
inline constexpr std::uint32_t CannotOpenRegistry = 60106;
inline constexpr std::uint32_t UnknownSubcommand = 60107;
inline constexpr std::uint32_t BadOption = 60110;
inline constexpr std::uint32_t VerbFailed = 60111;
inline constexpr std::uint32_t WhichArchive = 60112;
inline constexpr std::uint32_t CodepageTakes = 60113;
inline constexpr std::uint32_t ExtractNeedsFolder = 60114;
inline constexpr std::uint32_t OverwriteTakes = 60115;
inline constexpr std::uint32_t AddNeedsNames = 60116;
inline constexpr std::uint32_t LevelTakes = 60117;
inline constexpr std::uint32_t ActionTakes = 60118;
inline constexpr std::uint32_t DeleteNeedsNames = 60119;
inline constexpr std::uint32_t RenameNeedsNames = 60120;
inline constexpr std::uint32_t UnknownProvider = 60125;
inline constexpr std::uint32_t NoSuchCipher = 60126;
inline constexpr std::uint32_t PasswordRequired = 60127;
inline constexpr std::uint32_t FileNamesItsCipher = 60128;
}  // namespace ids

// Returns the text for id, converted from UTF-16 to UTF-8.
[[nodiscard]] std::string cliText(std::uint32_t id);

// The text with each "%s" filled in turn from the UTF-8 arguments.
[[nodiscard]] std::string cliFormatArgs(std::uint32_t id,
                                        std::initializer_list<std::string_view> arguments);
// Each argument must convert to std::string_view, such as a std::string, a string literal or a
// string_view.
template <class... Args>
[[nodiscard]] std::string cliFormat(std::uint32_t id, const Args&... arguments) {
    // The views live only for this call, which is enough because cliFormatArgs widens them before
    // it returns.
    return cliFormatArgs(id, {std::string_view(arguments)...});
}

}  // namespace zavro::cli
