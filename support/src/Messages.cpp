/*
 * Chooses the caption text for the message boxes that showMessage opens.
 */
#include "support/Messages.h"

namespace zavro::support {

WString messageCaption(std::uint32_t flags, std::uint32_t captionId) {
    // An explicit id wins; otherwise flags 0x10 give text 710 and flags 0x40 give 711.
    const std::uint32_t id = captionId        ? captionId
                             : (flags & 0x30) ? kWarningCaption
                                              : kErrorCaption;
    WString caption = loadText(id);
    return caption.empty() ? WString(u"ERROR") : caption;
}

}  // namespace zavro::support
