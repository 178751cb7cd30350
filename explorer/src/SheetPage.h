#pragma once

#include "platform/ui/PropertySheet.h"
#include "support/LanguageModule.h"

namespace zavro::explorer {

// A page of one of the program's sheets, from the language file's templates.
[[nodiscard]] inline ui::PropertySheetPage sheetPage(std::uint32_t templateId, ui::DialogProc proc,
                                                     void* state) {
    ui::PropertySheetPage page;
    page.module = &support::textModule();
    page.templateId = templateId;
    page.proc = proc;
    page.lParam = reinterpret_cast<ui::LParam>(state);
    return page;
}

}  // namespace zavro::explorer
