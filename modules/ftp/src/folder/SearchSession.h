#pragma once

#include <vector>

#include "FtpSearch.h"
#include "platform/ui/Types.h"

// What the two pages of the FTP search sheet share: the settings, the hits, the search's state.
namespace zavro::ftpsites {

struct SearchSession {
    SearchSettings settings;
    ui::WindowHandle owner = ui::kNoWindow;
    ui::WindowHandle sheet = ui::kNoWindow;
    ui::WindowHandle advancedPage = ui::kNoWindow;
    WString searchedFolder;     // the full path of the folder searched last
    std::vector<WString> hits;  // full paths of the files found
    bool running = false;
    bool stopRequested = false;
    bool closeRequested = false;
};

// The session a page was made for; attached at msg::InitDialog from the sheet's page record.
[[nodiscard]] SearchSession& sessionOf(ui::WindowHandle page) noexcept;
SearchSession& attachSession(ui::WindowHandle page, ui::LParam pageRecord) noexcept;

// The advanced page's tests into the settings.
void takeAdvancedPage(ui::WindowHandle page, SearchSettings& settings);

ui::LResult searchPageProc(ui::WindowHandle page, std::uint32_t message, ui::WParam wParam,
                           ui::LParam lParam) noexcept;
ui::LResult advancedPageProc(ui::WindowHandle page, std::uint32_t message, ui::WParam wParam,
                             ui::LParam lParam) noexcept;

}  // namespace zavro::ftpsites
