/*
 * Lets the user edit an archive comment. A CR is put before each bare LF, because the edit field
 * breaks lines only at CR LF. On OK the typed text always replaces the comment, but the function
 * returns true only when OK was pressed and the text differs from what was shown.
 */
#include "ZipDialogs.h"
#include "ZipResources.h"
#include "platform/ui/Dialog.h"

namespace zavro::zip {

namespace {

// The edit field breaks lines at CR LF only.
WString withCarriageReturns(WStringView text) {
    WString shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // For example, "a\nb" becomes "a\r\nb", while "a\r\nb" is left as it is.
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r'))
            shown += u'\r';
        shown += text[i];
    }
    return shown;
}

}  // namespace

bool askComment(ui::WindowHandle owner, WString& comment) noexcept {
    const WString shown = withCarriageReturns(comment);
    DialogHandlers handlers;
    handlers.init = [&shown](ui::WindowHandle dialog) {
        ui::setDialogItemText(dialog, ids::control::CommentText, shown);
    };
    bool changed = false;
    handlers.accept = [&](ui::WindowHandle dialog) {
        WString typed = ui::getDialogItemText(dialog, ids::control::CommentText);
        // The comparison is against the converted text, so an untouched comment with bare LFs does
        // not count as changed, even though it comes back in CR LF form.
        changed = typed != shown;
        comment = std::move(typed);
        return true;
    };
    return runDialog(ids::dialog::Comment, owner, std::move(handlers)) == ui::id::Ok && changed;
}

}  // namespace zavro::zip
