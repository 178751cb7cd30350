#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "IndexRanges.h"
#include "LabelEdit.h"
#include "ScrollBarParts.h"
#include "platform/base/WString.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Window.h"

// The list view's state and the operations its files share: messages (ListView.cpp), items
// (ListViewItems.cpp), columns (ListViewColumns.cpp), geometry and scrolling
// (ListViewLayout.cpp), painting (ListViewPaint.cpp),
// selection and focus (ListViewSelection.cpp), pen and keys (ListViewInput.cpp) and label
// editing (ListViewLabelEdit.cpp).
namespace zavro::ui::detail {

namespace lv = listview;

// An item of a list without owner data. Selection, focus and drop highlight live in the control's
// ranges, as for owner data, so both kinds share one selection code.
struct StoredItem {
    WString text;
    bool textCallback = false;
    int image = 0;
    LParam lParam = 0;
    std::uint32_t state = 0;  // cut, overlay and state image
    int indent = 0;
    std::vector<std::optional<WString>> subItems;  // sub-item 1 first; none: asked for
};

// What painting and label editing need of an item, from the store or from the parent.
struct ItemView {
    WString text;
    int image = lv::kImageCallback;
    std::uint32_t state = 0;
    LParam lParam = 0;
    int indent = 0;
};

// One column where it shows: in display order, in content coordinates (before horizontal
// scrolling).
struct ColumnPlace {
    int index = 0;
    int subItem = 0;
    int format = lv::lvcfmt::Left;
    int left = 0;
    int right = 0;
};

struct Geometry {
    Rect client;
    Rect header;           // empty when no header shows
    Rect area;             // where items show: the client area without header and scroll bars
    bool vertical = true;  // lines of items stack downwards (all views but the list view)
    Size cell;
    int perLine = 1;                   // items per line
    int lines = 0;                     // lines of items in all
    int linesPerPage = 1;              // whole lines that fit the area
    int contentWidth = 0;              // report: the columns' width
    std::vector<ColumnPlace> columns;  // report
    bool vBar = false;
    bool hBar = false;
};

// How the rows of one paint look.
struct RowLook {
    bool focused = false;
    bool showSelection = false;
    bool fullRow = false;
    Color ink = 0;
    ImageList images;
};

enum class PenGesture { None, Item, Empty };

struct ListViewState final : WindowState {
    Font font;
    WindowHandle header = kNoWindow;
    std::uint32_t extended = 0;
    std::uint32_t callbackMask = 0;
    int ownerCount = 0;
    std::vector<StoredItem> items;
    IndexRanges selected;
    IndexRanges dropHilited;
    int focus = -1;
    int mark = -1;  // the anchor of range selection
    int topLine = 0;
    int scrollX = 0;  // report, in pixels
    int listColumnWidth = 0;
    std::array<ImageList, 3> keptLists;  // the lists the control owns (no ShareImageLists)
    std::array<ImageListHandle, 3> lists{};
    int hintFrom = -1;  // the rows of the last cache hint
    int hintTo = -1;
    std::optional<Color> background;
    std::optional<Color> textColor;

    // The pen.
    PenGesture gesture = PenGesture::None;
    Point penDown;
    int penItem = -1;
    bool editOnUp = false;      // a tap on the selected item of a focused list edits its label
    bool collapseOnUp = false;  // a tap inside a multiple selection leaves that item alone
    ThumbDrag thumb;

    // Label editing.
    LabelEdit labelEdit;
    int editItem = -1;

    // Type-to-find.
    WString search;
    std::uint32_t searchTime = 0;
};

// Typing within this time extends the search text of type-to-find.
inline constexpr std::uint32_t kSearchMs = 1000;

// A list view window with its state, made for one message.
class ListViewControl {
public:
    ListViewControl(WindowHandle window, ListViewState& state);

    WindowHandle window;
    ListViewState& s;
    std::uint32_t style;

    [[nodiscard]] bool ownerData() const noexcept { return style & lv::style::OwnerData; }
    [[nodiscard]] std::uint32_t view() const noexcept { return style & lv::style::TypeMask; }
    [[nodiscard]] bool singleSelection() const noexcept { return style & lv::style::SingleSel; }
    [[nodiscard]] int count() const noexcept;
    [[nodiscard]] bool valid(int index) const noexcept { return index >= 0 && index < count(); }
    [[nodiscard]] ImageList imageList(WParam which) const;

    // Notifications and layout changes (ListView.cpp).
    LResult notify(NotifyHeader& header, std::uint32_t code) const;
    // Settles scrolling and the header after a change of items, columns or view.
    void relayout();

    // Items (ListViewItems.cpp).
    [[nodiscard]] ItemView itemView(int index, int subItem, std::uint32_t mask) const;
    [[nodiscard]] WString itemText(int index, int subItem) const;
    LResult findItem(int start, const lv::FindInfo& find) const;
    void setItemText(int index, int subItem, const char16_t* text);
    int insertItem(const lv::Item& item);
    bool deleteItem(int index);
    void deleteAllItems();
    void setItemCount(int newCount, LParam flags);
    LResult getItem(lv::Item* item) const;
    LResult setItem(const lv::Item* item);
    LResult getItemText(int index, lv::Item* item) const;
    [[nodiscard]] LResult nextItem(int start, std::uint32_t flags) const;
    LResult sortItems(LParam data, lv::CompareFunction compare);

    // Columns and the header (ListViewColumns.cpp).
    LResult columnMessage(std::uint32_t message, WParam wParam, LParam lParam);
    LResult headerNotify(NotifyHeader* record);
    void updateHeaderStyle() const;
    [[nodiscard]] int autoWidth(int column, bool useHeader) const;

    // Geometry and scrolling (ListViewLayout.cpp).
    [[nodiscard]] int rowHeight() const;
    [[nodiscard]] std::vector<ColumnPlace> columns() const;
    [[nodiscard]] Geometry geometry() const;
    [[nodiscard]] Rect itemRect(const Geometry& g, int index, int part) const;
    [[nodiscard]] Rect subItemRect(const Geometry& g, int index, const ColumnPlace& column,
                                   int part) const;
    [[nodiscard]] lv::HitTestInfo hitTest(Point point) const;
    // The first and last item with any part in the rectangle, or an empty range (first > last).
    [[nodiscard]] std::pair<int, int> itemsIn(const Geometry& g, const Rect& rect) const;
    void ensureVisible(int index, bool partialOk);
    void scrollLines(int lines);
    void scrollPixelsX(int dx);
    void clampScroll();
    void layoutHeader();
    [[nodiscard]] ScrollModel lineScrollModel(const Geometry& g) const;
    [[nodiscard]] ScrollModel pixelScrollModel(const Geometry& g) const;
    [[nodiscard]] Rect vBarRect(const Geometry& g) const;
    [[nodiscard]] Rect hBarRect(const Geometry& g) const;
    void invalidateItem(int index);
    [[nodiscard]] int pageItems(const Geometry& g) const;

    // Painting (ListViewPaint.cpp).
    void paint();
    void paintItem(DeviceContext& dc, const Geometry& g, const RowLook& look, int index);

    // Selection and focus (ListViewSelection.cpp).
    [[nodiscard]] std::uint32_t itemState(int index, std::uint32_t mask) const;
    // Sets the masked states of one item, telling the parent; false when it refused.
    bool changeState(int index, std::uint32_t state, std::uint32_t mask);
    // msg::SetItemState with index -1: every item.
    void changeAllStates(std::uint32_t state, std::uint32_t mask);
    void selectOnly(int index);
    void selectRange(int from, int to);
    void deselectAllBut(int keep);
    void moveFocus(int index);
    // Forgets the states of items from `count` on (the list got shorter).
    void truncateStates(int newCount);

    // Pen and keys (ListViewInput.cpp).
    void penDown(Point point, bool doubleTap);
    void penMove(Point point, bool down);
    void penUp(Point point);
    void keyDown(std::uint32_t key);
    void character(char16_t ch);
    void scrollMessage(bool vertical, std::uint16_t code, int position);
    void scrollBarDown(bool vertical, Point point);
    void setScrollPosition(bool vertical, int position);

    // Label editing (ListViewLabelEdit.cpp).
    WindowHandle editLabel(int index);
    void endLabelEdit(bool keep);
};

}  // namespace zavro::ui::detail
