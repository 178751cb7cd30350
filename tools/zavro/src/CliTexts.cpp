#include "CliTexts.h"

#include "platform/text/Format.h"
#include "platform/text/Utf.h"
#include "support/Texts.h"

namespace zavro::cli {

std::string cliText(std::uint32_t id) {
    return text::toUtf8(support::loadText(id));
}

std::string cliFormat(std::uint32_t id, std::string_view argument) {
    return text::toUtf8(text::format(support::loadText(id), text::fromUtf8(argument)));
}

}  // namespace zavro::cli
