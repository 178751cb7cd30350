/*
 * Drives a ZShellListView inside a popup host window through messages, direct calls and simulated
 * pen and key input, then checks what the list shows and what it passes on to its host. Each test
 * writes files under the test device's store and fills the list from one folder with folders,
 * files and the parent entry. It then reads the rows back by asking each row's item for its name
 * with extension. The host window procedure first offers every notification to the list object's
 * OnNotify and records only the ones the list does not claim. g_host links that procedure to the
 * fixture and must be set before the windows exist.
 */
#include <gtest/gtest.h>

#include "CoreTestDevice.h"
#include "core/CoreExports.h"
#include "core/ShellListView.h"
#include "platform/text/Utf.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"

namespace zavro::core {
namespace {

namespace lv = ui::listview;
using testing::TestDevice;

// Control id given to Create and passed again to OnNotify; the two must match for the list to
// claim its notifications.
constexpr int kListId = 7;

// The host window: it hands the list's notifications to the object and keeps the ones the
// object sends, answering renames as told.
struct Host {
    ZShellListView* list = nullptr;
    // Each notification the list passed on, with the item pointer taken from the record's lParam;
    // read through toldOf.
    std::vector<std::pair<std::uint32_t, const Pidl*>> told;
    // Text of each rename the list asked the host for, so a test can check the full name the host
    // was offered.
    std::vector<WString> renames;
    // The host's reply to a rename request: true answers 1 to accept, false answers 0 to refuse.
    bool acceptRename = true;
};
// Set in SetUp and cleared in TearDown; while it is null, or before the list object exists,
// notifications go to the default procedure.
Host* g_host = nullptr;

ui::LResult hostProc(ui::WindowHandle window, std::uint32_t message, ui::WParam wParam,
                     ui::LParam lParam) {
    if (message == ui::msg::Notify && g_host && g_host->list) {
        auto* header = reinterpret_cast<ui::NotifyHeader*>(lParam);
        ui::LResult result = 0;
        // When the list object handles the notification itself, its result becomes the host's
        // reply and nothing is recorded.
        if (g_host->list->OnNotify(kListId, header, &result))
            return result;
        // A rename request carries a DispInfo whose item text is the full name being proposed.
        if (header->code == shelllist::notify::RenameItem) {
            const auto* info = reinterpret_cast<const lv::DispInfo*>(header);
            g_host->renames.emplace_back(info->item.text);
            return g_host->acceptRename ? 1 : 0;
        }
        // Any other code is read as a ListNotify, and its lParam is stored as the row's Pidl.
        const auto* record = reinterpret_cast<const lv::ListNotify*>(header);
        g_host->told.emplace_back(header->code, reinterpret_cast<const Pidl*>(record->lParam));
        return 0;
    }
    return ui::defWindowProc(window, message, wParam, lParam);
}

class ShellListTest : public ::testing::Test {
protected:
    // Order matters here: g_host must point at m_host before the window exists, and the list
    // object must be fetched before Create so that notifications sent during creation can reach
    // it.
    void SetUp() override {
        g_host = &m_host;
        ui::registerClass({u"ShellListHost", &hostProc, 0, 0, std::nullopt});
        m_window = ui::createWindow({.className = u"ShellListHost",
                                     .text = u"host",
                                     .style = ui::style::Popup | ui::style::Visible,
                                     .rect = {0, 0, 480, 600}});
        // Fills m_host.list with a new list object; the assertion below stops the test if none was
        // given.
        ZShellGetListView(&m_host.list);
        ASSERT_NE(m_host.list, nullptr);
        m_list =
            m_host.list->Create(lv::style::Report | ui::style::Visible, nullptr, m_window, kListId);
        ASSERT_NE(m_list, ui::kNoWindow);
        // Report mode needs at least one column; this single display-name column is what every
        // test reads.
        m_host.list->InsertColumn(0, shell::itemText::DisplayName, lv::lvcfmt::Left, 200, u"Имя");
    }
    void TearDown() override {
        m_host.list->Destroy();
        g_host = nullptr;
    }

    // Each file only has to exist, so its content is a single byte.
    void write(const std::string& path) { TestDevice::writeHostFile(m_device.store() / path, "x"); }

    // Builds a Pidl for the device path and fills the list with folders, files and the parent
    // entry, plus any extra flags. It returns the row count reported by Fill, for example 3 files
    // plus the parent gives 4. ItemPtr releases the Pidl when fill returns, after Fill has used
    // it.
    int fill(const WString& folder, std::uint32_t flags = 0) {
        Pidl* item = nullptr;
        EXPECT_EQ(ZShellCreateFilePidl(folder.c_str(), &item), 0);
        const ItemPtr owned(item);
        return m_host.list->Fill(item,
                                 flags | shell::enumerate::Folders | shell::enumerate::Files |
                                     shell::enumerate::ParentItem,
                                 shell::itemText::DisplayName, nullptr, nullptr);
    }
    // Asks the row's own folder for the name with extension, using a 260-character buffer; a null
    // text becomes an empty string. The row must exist, because a null item would be dereferenced.
    WString nameOf(int row) const {
        Pidl* item = m_host.list->GetItem(row);
        char16_t buffer[260] = {};
        const char16_t* text =
            item->folder->GetItemText(item, shell::itemText::NameWithExtension, buffer, 260);
        return text ? WString(text) : WString();
    }
    std::vector<WString> rows() const {
        std::vector<WString> names;
        // Stops at the first index for which GetItem returns null, so the names come back in
        // display order.
        for (int i = 0; m_host.list->GetItem(i); ++i)
            names.push_back(nameOf(i));
        return names;
    }
    // The items of the notifications of one code the host was told.
    std::vector<const Pidl*> toldOf(std::uint32_t code) const {
        std::vector<const Pidl*> items;
        for (const auto& [told, item] : m_host.told) {
            if (told == code)
                items.push_back(item);
        }
        return items;
    }
    // Gives the screen point 20 pixels in from the row's left edge and halfway down, for pen
    // input. The rectangle's first field names the Bounds rectangle on input.
    ui::Point rowPoint(int row) {
        ui::Rect rect{lv::lvir::Bounds, 0, 0, 0};
        ui::sendMessage(m_list, lv::msg::GetItemRect, static_cast<ui::WParam>(row),
                        reinterpret_cast<ui::LParam>(&rect));
        return ui::clientToScreen(m_list, {rect.left + 20, (rect.top + rect.bottom) / 2});
    }

    CoreTestDevice m_device;
    ui::TestDriver m_driver;
    Host m_host;
    ui::WindowHandle m_window{};
    ui::WindowHandle m_list{};
};

// The parent row stays first and the folder Zeta second, whatever the direction of the file rows.
TEST_F(ShellListTest, SortingTogglesAndKeepsTheParentAndFoldersOnTop) {
    write("Temp/Docs/b.txt");
    write("Temp/Docs/a.txt");
    write("Temp/Docs/Zeta/inside.txt");
    // The three entries plus the parent row give 4.
    EXPECT_EQ(fill(u"\\Temp\\Docs"), 4);
    const std::vector<WString> ascending{u"..", u"Zeta", u"a.txt", u"b.txt"};
    const std::vector<WString> descending{u"..", u"Zeta", u"b.txt", u"a.txt"};
    EXPECT_EQ(rows(), ascending);
    // Sends SortBy on the display-name column with lParam as the toggle flag, then returns the new
    // order.
    const auto sortBy = [&](ui::WParam toggle) {
        ui::sendMessage(m_list, shelllist::msg::SortBy, shell::itemText::DisplayName,
                        static_cast<ui::LParam>(toggle));
        return rows();
    };
    // Trace: toggling the sorted column flips ascending to descending and back; sending 0 twice
    // afterwards leaves the order ascending.
    EXPECT_EQ(sortBy(1), descending);
    EXPECT_EQ(sortBy(1), ascending);
    EXPECT_EQ(sortBy(0), ascending);
    EXPECT_EQ(sortBy(0), ascending);
    EXPECT_EQ(ui::sendMessage(m_list, shelllist::msg::GetSortColumn),
              static_cast<ui::LResult>(shell::itemText::DisplayName));
}

// A typed name without an extension reaches the host with the old extension added back.
TEST_F(ShellListTest, RenamingWithoutTheExtensionAsksForTheWholeName) {
    write("Temp/Docs/report.txt");
    write("Temp/Docs/notes.txt");
    fill(u"\\Temp\\Docs");
    ASSERT_EQ(rows(), (std::vector<WString>{u"..", u"notes.txt", u"report.txt"}));
    WString typed = u"notes";
    lv::DispInfo edit;
    // Ends the edit of row 2 (report.txt) with the text notes, which the list turns into
    // notes.txt, the name of row 1.
    edit.header = {m_list, kListId, lv::lvn::EndLabelEdit};
    edit.item.item = 2;
    edit.item.text = typed.data();
    ui::LResult accepted = 0;
    // OnNotify claims the end-of-edit notification and writes the host's reply into accepted.
    ASSERT_EQ(m_host.list->OnNotify(kListId, &edit.header, &accepted), 1);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(m_host.renames, std::vector<WString>{u"notes.txt"});
    // The row replaced by the rename goes; the renamed row shows its new name.
    EXPECT_EQ(rows(), (std::vector<WString>{u"..", u"notes.txt"}));

    // With the host refusing, the reply is 0 and the rows do not change.
    m_host.acceptRename = false;
    typed = u"other";
    edit.item.item = 1;
    m_host.list->OnNotify(kListId, &edit.header, &accepted);
    EXPECT_EQ(accepted, 0);
    EXPECT_EQ(rows(), (std::vector<WString>{u"..", u"notes.txt"}));
}

// Bar (row 1) starts focused. Each b moves to the next row starting with b, ignoring case: baz
// (2), then wrapping back to Bar (1). C then jumps to cat (3).
TEST_F(ShellListTest, TypingAFirstLetterCyclesThroughTheRowsThatStartWithIt) {
    write("Temp/Letters/Bar");
    write("Temp/Letters/baz");
    write("Temp/Letters/cat");
    fill(u"\\Temp\\Letters");
    ASSERT_EQ(rows(), (std::vector<WString>{u"..", u"Bar", u"baz", u"cat"}));
    lv::Item focus;
    focus.state = focus.stateMask = lv::lvis::Focused | lv::lvis::Selected;
    ui::sendMessage(m_list, lv::msg::SetItemState, 1, reinterpret_cast<ui::LParam>(&focus));
    ui::setFocus(m_list);
    const auto focused = [&] {
        return ui::sendMessage(m_list, lv::msg::GetNextItem, static_cast<ui::WParam>(-1),
                               lv::lvni::Focused);
    };
    m_driver.type(u"b");
    EXPECT_EQ(focused(), 2);
    m_driver.type(u"b");
    EXPECT_EQ(focused(), 1);
    m_driver.type(u"C");
    EXPECT_EQ(focused(), 3);
}

// Moving 3 pixels on each axis still counts as a tap, while 4 pixels on one axis starts a drag.
TEST_F(ShellListTest, ThreePixelsAreATapAndFourADrag) {
    write("Temp/Drag/a.txt");
    write("Temp/Drag/b.txt");
    fill(u"\\Temp\\Drag");
    ui::sendMessage(m_list, lv::msg::SetExtendedStyle, 0,
                    static_cast<ui::LParam>(shelllist::mode::DragReports));
    // The extended-style query returns the list's mode bits together with the control's own;
    // masking with All keeps only the list's bits.
    EXPECT_EQ(ui::sendMessage(m_list, lv::msg::GetExtendedStyle) & shelllist::mode::All,
              static_cast<ui::LResult>(shelllist::mode::DragReports));
    const ui::Point start = rowPoint(1);
    m_driver.penDown(start);
    m_driver.penMove({start.x + 3, start.y + 3});
    EXPECT_TRUE(toldOf(lv::lvn::BeginDrag).empty());
    m_driver.penMove({start.x + 4, start.y});
    m_driver.penUp({start.x + 4, start.y});
    // BeginDrag carries the Pidl of the row where the pen went down (row 1), and the drag produces
    // no ItemTapped.
    EXPECT_EQ(toldOf(lv::lvn::BeginDrag), std::vector<const Pidl*>{m_host.list->GetItem(1)});
    EXPECT_TRUE(toldOf(shelllist::notify::ItemTapped).empty());

    // Without the mode a tap reports the tapped item.
    ui::sendMessage(m_list, lv::msg::SetExtendedStyle, shelllist::mode::All, 0);
    m_host.told.clear();
    m_driver.tap(rowPoint(2));
    EXPECT_EQ(toldOf(shelllist::notify::ItemTapped),
              std::vector<const Pidl*>{m_host.list->GetItem(2)});
}

// A drag selects every row between its start and end, in either direction: 2 to 4 gives {2,3,4},
// and 2 to 1 gives {1,2}.
TEST_F(ShellListTest, DraggingSelectsARangeAndTappingTogglesInItsMode) {
    for (const char* name : {"a", "b", "c", "d", "e"})
        write(std::string("Temp/Range/") + name);
    fill(u"\\Temp\\Range");
    const auto selected = [&] {
        std::vector<int> rows;
        // GetNextItem from -1 starts at the first row and answers a negative value when no
        // selected row remains.
        for (int i = -1;;) {
            i = static_cast<int>(ui::sendMessage(m_list, lv::msg::GetNextItem,
                                                 static_cast<ui::WParam>(i), lv::lvni::Selected));
            if (i < 0)
                return rows;
            rows.push_back(i);
        }
    };
    m_driver.drag(rowPoint(2), rowPoint(4));
    EXPECT_EQ(selected(), (std::vector<int>{2, 3, 4}));
    m_driver.advanceTime(1000);  // not a double tap
    m_driver.drag(rowPoint(2), rowPoint(1));
    EXPECT_EQ(selected(), (std::vector<int>{1, 2}));

    // In TapToggles mode each tap flips one row: from {1,2}, tapping 4 adds it and tapping 1
    // removes it, giving {2,4}. No ItemTapped is sent.
    ui::sendMessage(m_list, lv::msg::SetExtendedStyle, 0,
                    static_cast<ui::LParam>(shelllist::mode::TapToggles));
    m_host.told.clear();
    m_driver.advanceTime(1000);
    m_driver.tap(rowPoint(4));
    m_driver.advanceTime(1000);
    m_driver.tap(rowPoint(1));
    EXPECT_EQ(selected(), (std::vector<int>{2, 4}));
    EXPECT_TRUE(toldOf(shelllist::notify::ItemTapped).empty());

    // An item the host adds is the list's from then on.
    Pidl* added = nullptr;
    // Appended after the six filled rows (the parent plus five files), the added item becomes row
    // 6, and the count becomes 7.
    ASSERT_EQ(ZShellCreateFilePidl(u"\\Temp\\Range\\a", &added), 0);
    ui::sendMessage(m_list, shelllist::msg::AddItem, 1, reinterpret_cast<ui::LParam>(added));
    EXPECT_EQ(m_host.list->GetItem(6), added);
    EXPECT_EQ(ui::sendMessage(m_list, lv::msg::GetItemCount), 7);
}

// With 300 files plus the parent, 301 rows, only the rows near the visible page get icons after
// idle work and one paint: more than 0 and at most the page count plus 2.
TEST_F(ShellListTest, IconsAreResolvedOnlyForTheRowsInView) {
    for (int i = 0; i < 300; ++i)
        write("Temp/Many/f" + std::to_string(1000 + i) + ".txt");
    EXPECT_EQ(fill(u"\\Temp\\Many"), 301);
    m_driver.waitForIdle();
    ui::updateWindow(m_list);
    int resolved = 0;
    for (int i = 0; m_host.list->GetItem(i); ++i)
        resolved += m_host.list->GetItem(i)->iconIndex != pidl::kNoIcon ? 1 : 0;
    const auto perPage = ui::sendMessage(m_list, lv::msg::GetCountPerPage);
    EXPECT_GT(resolved, 0);
    EXPECT_LE(resolved, perPage + 2);
}

}  // namespace
}  // namespace zavro::core
