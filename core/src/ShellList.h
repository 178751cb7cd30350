#pragma once

#include <array>
#include <vector>

#include "core/ShellListView.h"
#include "core/ShellMalloc.h"
#include "platform/ui/ListView.h"

// The list object behind ZShellListView: its items and columns (ShellList.cpp), its notifications
// and sorting (ShellListNotify.cpp), and the pen and keys of its subclassed window
// (ShellListInput.cpp).
namespace zavro::core {

class ShellList final : public ZShellListView {
public:
    Pidl* GetItem(int index) noexcept override;
    ZWindowHandle Create(std::uint32_t style, const ui::Rect* rect, ZWindowHandle parent,
                         int id) noexcept override;
    ZWindowHandle Attach(ZWindowHandle list) noexcept override;
    int InsertColumn(int position, std::uint32_t textType, int alignment, int width,
                     const char16_t* title) noexcept override;
    int Fill(Pidl* folder, std::uint32_t flags, std::uint32_t sortType, void* filter,
             void* filterData) noexcept override;
    int OnNotify(int id, ui::NotifyHeader* header, ui::LResult* result) noexcept override;
    int SetImageLists(ui::ImageListHandle small, ui::ImageListHandle large,
                      bool shared) noexcept override;
    void Destroy() noexcept override;

private:
    static ui::LResult windowProc(ui::WindowHandle window, std::uint32_t message, ui::WParam wParam,
                                  ui::LParam lParam);
    ui::LResult handle(std::uint32_t message, ui::WParam wParam, ui::LParam lParam);
    ui::LResult callControl(std::uint32_t message, ui::WParam wParam = 0, ui::LParam lParam = 0);

    // Items and sorting.
    void append(Pidl* item);
    void clearItems();
    // Sorts by a type: reversed when it is the sort type already and toggle is set, else ascending.
    void sortBy(std::uint32_t type, bool toggle, bool keepFocus);
    void sortItems(bool keepFocus);
    void setCount(bool invalidate);
    void resolveIcons(int from, int to);
    [[nodiscard]] WString itemText(int index, std::uint32_t type) const;

    // Notifications of the control.
    void onDispInfo(ui::listview::DispInfo& info);
    [[nodiscard]] int onFindItem(const ui::listview::FindItemNotify& find) const;
    [[nodiscard]] bool onBeginLabelEdit(const ui::listview::DispInfo& info);
    [[nodiscard]] bool onEndLabelEdit(ui::listview::DispInfo& info);
    ui::LResult notifyParent(std::uint32_t code, int item);

    // The pen and the keys.
    void onPenDown(ui::Point point);
    void onPenMove(ui::Point point);
    void onPenUp();
    void onDoubleTap();
    void onCharacter(char16_t c);
    [[nodiscard]] int itemAt(ui::Point point);
    void selectOnly(int index);
    void selectRange(int from, int to);
    void setState(int index, std::uint32_t state, std::uint32_t mask);
    [[nodiscard]] bool isSelected(int index);

    ui::WindowHandle m_window = ui::kNoWindow;
    ui::WindowHandle m_parent = ui::kNoWindow;
    int m_id = 0;
    ui::WindowProc m_controlProc = nullptr;

    ItemPtr m_folderItem;       // full-path copy: its name room is the path buffer of icons
    std::size_t m_pathEnd = 0;  // in its name, after the folder path and a "\"
    std::vector<ItemPtr> m_items;

    std::array<std::uint32_t, 16> m_columnTypes{};
    std::uint32_t m_sortType = 0;
    bool m_ascending = true;

    int m_focus = -1;
    int m_anchor = -1;
    bool m_penDown = false;
    bool m_rangeSelecting = false;
    bool m_editing = false;
    bool m_downWasSelected = false;
    ui::Point m_downPoint;
    std::uint32_t m_modes = 0;
};

}  // namespace zavro::core
