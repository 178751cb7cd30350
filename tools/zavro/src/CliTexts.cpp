/*
 * Loads zavro's texts by id and converts them to UTF-8. For formatting, the UTF-8 arguments are
 * widened to UTF-16 first.
 */
#include "CliTexts.h"

#include <vector>

#include "platform/text/Format.h"
#include "platform/text/Utf.h"
#include "support/Texts.h"

namespace zavro::cli {

std::string cliText(std::uint32_t id) {
    return text::toUtf8(support::loadText(id));
}

std::string cliFormatArgs(std::uint32_t id, std::initializer_list<std::string_view> arguments) {
    std::vector<WString> wide;
    wide.reserve(arguments.size());
    for (const std::string_view argument : arguments)
        wide.push_back(text::fromUtf8(argument));
    // wide must outlive list, since list is built from its strings and used by formatArgs.
    const std::vector<text::FormatArg> list(wide.begin(), wide.end());
    return text::toUtf8(text::formatArgs(support::loadText(id), list));
}

}  // namespace zavro::cli
