/*
 * Hands a link to an outside program and reports only whether that program started, not whether
 * the link was opened.
 */
#include "support/Links.h"

#include "platform/fs/Attributes.h"
#include "platform/sys/Programs.h"
#include "platform/text/Case.h"
#include "platform/text/Format.h"

namespace zavro::support {

bool openLink(WStringView target) {
    constexpr WStringView kMailto = u"mailto:";
    if (text::startsWithNoCase(target, kMailto)) {
        // TMail is chosen when its file exists in \windows; the prefix is matched without regard
        // to case, and the address after it is quoted after -to.
        const WStringView program =
            fs::getAttributes(u"\\windows\\TMail.exe").ok() ? u"TMail.exe" : u"PMail.exe";
        return sys::startProgram(program,
                                 text::format(u"-to \"%s\" -OId", target.substr(kMailto.size())))
            .ok();
    }
    return sys::startProgram(u"iexplore.exe", text::format(u"\"%s\"", target)).ok();
}

}  // namespace zavro::support
