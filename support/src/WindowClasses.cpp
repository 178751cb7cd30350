#include "support/WindowClasses.h"

#include "SupportClasses.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/WindowClass.h"

namespace zavro::support {

// Registers the classes whose flag bits are set. Success for each class is judged by
// isClassRegistered afterwards, not by registerClass's own result, and one failed class makes the
// whole call return false.
bool registerSupportWindowClasses(std::uint32_t flags) noexcept {
    using namespace ui;
    bool ok = true;
    if (flags & kRegisterProgress) {
        registerClass({WString(kProgressClass), detail::progressWindowProc(), 0, 0, std::nullopt});
        ok = ok && isClassRegistered(kProgressClass);
    }
    if (flags & kRegisterWebLink) {
        registerClass({WString(kWebLinkClass), detail::webLinkWindowProc(), 0, 0,
                       Brush::system(color::Static)});
        ok = ok && isClassRegistered(kWebLinkClass);
    }
    return ok;
}

}  // namespace zavro::support
