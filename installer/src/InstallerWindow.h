#pragma once

#include <optional>
#include <vector>

#include "installer/ApplicationRecord.h"
#include "installer/InstallerCommandLine.h"
#include "platform/ui/HtmlView.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Window.h"
#include "support/ControlLibrary.h"

namespace zavro::installer {

inline constexpr WStringView kWindowClass = u"Zavro_Update";

namespace command {
inline constexpr int Install = 40005;
inline constexpr int Close = 40006;
}  // namespace command

// The program's one window: the application list, or the update window of one application.
class InstallerWindow final : public ui::WindowState {
public:
    // Fetches the update list and shows the face the command line asks for; kNoWindow when the
    // list cannot be loaded (after saying so) or when the application has no update.
    [[nodiscard]] static ui::WindowHandle create(const InstallerCommandLine& command);

    InstallerWindow(ui::WindowHandle window, const InstallerCommandLine& command);

private:
    static ui::LResult procedure(ui::WindowHandle window, std::uint32_t message, ui::WParam wParam,
                                 ui::LParam lParam) noexcept;

    bool load(const UpdateList& list);
    void loadIcons();
    // The list with its one "loading" row, painted at once.
    void createApplicationList();
    void fillApplicationList();
    bool showUpdateWindow(const UpdateList& list);
    void layout();
    void showDescription(const ApplicationRecord& record);
    void onHtmlNotify(const ui::htmlview::Notification& notification);
    // Downloads the checked packages and hands them to the package installer; true when the
    // installer started and the window is done.
    bool install();
    bool installSkins();
    // Downloads the packages and starts the package installer; true once it runs.
    bool deliver(const std::vector<PackageEntry>& packages, WStringView destination);
    void showSkinList(const UpdateList& list);
    // The application list gives way to the update window of its selected application; false
    // when that window has nothing to offer (after saying so).
    bool openSelected();

    ui::WindowHandle m_window;
    InstallerCommandLine m_command;
    std::optional<UpdateList> m_updateList;
    std::vector<ApplicationRecord> m_records;
    std::vector<int> m_rowRecords;  // the record of each list row; -1 for a header
    ui::ImageList m_icons;
    ui::Bitmap m_iconBitmap;
    ui::WindowHandle m_menuBar = ui::kNoWindow;
    ui::WindowHandle m_list = ui::kNoWindow;
    ui::WindowHandle m_icon = ui::kNoWindow;
    ui::WindowHandle m_name = ui::kNoWindow;
    ui::WindowHandle m_versions = ui::kNoWindow;
    std::vector<ui::WindowHandle> m_checks;
    std::vector<PackageEntry> m_skins;
    std::vector<ui::WindowHandle> m_previews;  // one "view" button per skin
    ui::WindowHandle m_description = ui::kNoWindow;
    support::ControlLibrary m_html{u"htmlview.dll", "InitHTMLControl"};
};

}  // namespace zavro::installer
