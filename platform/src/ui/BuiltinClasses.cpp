#include "Controls.h"
#include "DialogState.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Static.h"
#include "platform/ui/WindowClass.h"

namespace zavro::ui::detail {

void registerBuiltinClasses() {
    registerClass({WString(kDialogClass), dialogWindowProc, 0, 0, std::nullopt});
    registerClass(
        {WString(button::kClassName), buttonWindowProc(), cs::DoubleClicks, 0, std::nullopt});
    registerClass({WString(staticctl::kClassName), staticWindowProc(), 0, 0, std::nullopt});
}

}  // namespace zavro::ui::detail
