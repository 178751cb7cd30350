/*
 * Turns the message numbers of a status into text through support::loadText and fills the status's
 * detail into that text.
 */
#include "registry/RegFileStatus.h"

#include "platform/text/Format.h"
#include "support/Texts.h"

namespace zavro::registryfolders {

WString regFileMessage(std::uint32_t id) {
    return support::loadText(id);
}

WString regFileText(const RegFileStatus& status) {
    return text::format(regFileMessage(status.messageId), status.detail);
}

}  // namespace zavro::registryfolders
