#include <optional>
#include <tuple>

#include "../../src/ui/controls/IndexRanges.h"
#include "NotifyFixture.h"
#include "platform/ui/Header.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ScrollBar.h"

namespace zavro::ui {
namespace {

namespace lvm = listview::msg;
namespace lvs = listview::style;
namespace lvn = listview::lvn;
namespace lvis = listview::lvis;
using listview::ListNotify;

template <class Record>
Record& as(NotifyHeader& header) {
    return reinterpret_cast<Record&>(header);
}

class ListViewTest : public testing::NotifyFixture {
protected:
    WindowHandle makeList(std::uint32_t style, Rect rect = {0, 0, 300, 400}) {
        const WindowHandle list = control(listview::kClassName, style, rect);
        for (const auto& [title, width] : {std::pair{u"Name", 120}, std::pair{u"Size", 80}}) {
            WString text(title);
            listview::Column column{listview::lvcf::Text | listview::lvcf::Width};
            column.text = text.data();
            column.width = width;
            sendMessage(list, lvm::InsertColumn, static_cast<WParam>(columns(list)),
                        toLParam(&column));
        }
        return list;
    }

    static LResult columns(WindowHandle list) {
        return sendMessage(
            windowFromParam(static_cast<std::uintptr_t>(sendMessage(list, lvm::GetHeader))),
            header::msg::GetItemCount);
    }

    static void addItems(WindowHandle list, std::initializer_list<const char16_t*> names) {
        for (const char16_t* name : names) {
            WString text(name);
            listview::Item item{listview::lvif::Text};
            item.item = static_cast<int>(sendMessage(list, lvm::GetItemCount));
            item.text = text.data();
            sendMessage(list, lvm::InsertItem, 0, toLParam(&item));
        }
    }

    static Rect itemRect(WindowHandle list, int index, int part = listview::lvir::Bounds) {
        Rect rect{part, 0, 0, 0};
        sendMessage(list, lvm::GetItemRect, static_cast<WParam>(index), toLParam(&rect));
        return rect;
    }

    static Point centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    static std::vector<int> selection(WindowHandle list) {
        std::vector<int> selected;
        for (auto i = sendMessage(list, lvm::GetNextItem, static_cast<WParam>(-1),
                                  listview::lvni::Selected);
             i >= 0; i = sendMessage(list, lvm::GetNextItem, static_cast<WParam>(i),
                                     listview::lvni::Selected))
            selected.push_back(static_cast<int>(i));
        return selected;
    }

    static int focusOf(WindowHandle list) {
        return static_cast<int>(
            sendMessage(list, lvm::GetNextItem, static_cast<WParam>(-1), listview::lvni::Focused));
    }

    static WString textOf(WindowHandle list, int index) {
        std::array<char16_t, 64> buffer{};
        listview::Item item{listview::lvif::Text};
        item.text = buffer.data();
        item.textMax = static_cast<int>(buffer.size());
        sendMessage(list, lvm::GetItemText, static_cast<WParam>(index), toLParam(&item));
        return buffer.data();
    }

    // Taps an item, letting the double-tap time pass first so taps stay single.
    void tapItem(WindowHandle list, int index) {
        driver.advanceTime(1000);
        driver.tap(list, centre(itemRect(list, index, listview::lvir::Label)));
    }
};

// A heading row runs across the empty columns beside it, and the label column is not sized for it.
TEST_F(ListViewTest, AReportRowWithEmptyColumnsLetsItsLabelRunAcrossThem) {
    const WindowHandle list = makeList(lvs::Report | lvs::NoColumnHeader);
    addItems(list, {u"A heading much longer than its column", u"A name just as long as that one"});
    WString dot(u".");
    listview::Item sub{};
    sub.subItem = 1;
    sub.text = dot.data();
    sendMessage(list, lvm::SetItemText, 1, toLParam(&sub));
    driver.waitForIdle();
    const Bitmap screen = driver.screenshot();
    // Ink in the second column, away from where the dot stands.
    const auto inked = [&](int index) {
        const Rect row = itemRect(list, index);
        const Point origin = clientToScreen(list, {0, 0});
        for (int y = row.top; y < row.bottom; ++y) {
            for (int x = 140; x < 200; ++x) {
                if (screen.pixel(origin.x + x, origin.y + y) != rgb(255, 255, 255))
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(inked(0)) << "a heading runs on";
    EXPECT_FALSE(inked(1)) << "a row with a value in its second column is cut at the first";

    sendMessage(list, lvm::SetColumnWidth, 0, listview::lvscw::AutoSize);
    const auto width = static_cast<int>(sendMessage(list, lvm::GetColumnWidth, 0));
    const auto stringWidth = [&](const char16_t* text) {
        return static_cast<int>(sendMessage(list, lvm::GetStringWidth, 0, toLParam(text)));
    };
    EXPECT_GE(width, stringWidth(u"A name just as long as that one"));
    EXPECT_LT(width, stringWidth(u"A heading much longer than its column"));
}

// An owner-data list of a million rows is asked about the rows it paints only, after a cache hint
// that names them, wherever it is scrolled to; growing it without invalidation repaints nothing.
TEST_F(ListViewTest, OwnerDataAsksOnlyForTheVisibleRowsAfterACacheHint) {
    const WindowHandle list = makeList(lvs::Report | lvs::OwnerData);
    std::vector<int> asked;
    std::pair<int, int> hint{-1, -1};
    reply = [&](NotifyHeader& h) -> LResult {
        if (h.code == lvn::OdCacheHint) {
            const auto& cache = as<listview::CacheHint>(h);
            hint = {cache.from, cache.to};
        } else if (h.code == lvn::GetDispInfo) {
            auto& info = as<listview::DispInfo>(h).item;
            asked.push_back(info.item);
            EXPECT_TRUE(info.item >= hint.first && info.item <= hint.second) << info.item;
            const WString text = u"Row " + WString(1, static_cast<char16_t>(u'0' + info.item % 10));
            std::copy(text.begin(), text.end(), info.text);
            info.text[text.size()] = u'\0';
        }
        return 0;
    };
    sendMessage(list, lvm::SetItemCount, 1'000'000, 0);
    driver.waitForIdle();
    const auto perPage = static_cast<int>(sendMessage(list, lvm::GetCountPerPage));
    ASSERT_GT(perPage, 5);
    EXPECT_EQ(hint.first, 0);
    EXPECT_GE(hint.second, perPage - 1);
    EXPECT_LE(hint.second, perPage);
    // Each painted row is asked once per column.
    EXPECT_EQ(asked.size(), static_cast<std::size_t>(2 * (hint.second + 1)));

    asked.clear();
    sendMessage(list, lvm::EnsureVisible, 500'000, 0);
    driver.waitForIdle();
    const auto top = static_cast<int>(sendMessage(list, lvm::GetTopIndex));
    EXPECT_LE(top, 500'000);
    EXPECT_GT(top + perPage, 500'000);
    EXPECT_EQ(hint.first, top);
    ASSERT_FALSE(asked.empty());
    EXPECT_LE(asked.size(), static_cast<std::size_t>(2 * (perPage + 1)));
    EXPECT_GE(*std::min_element(asked.begin(), asked.end()), top);
    EXPECT_LE(*std::max_element(asked.begin(), asked.end()), top + perPage);

    asked.clear();
    sendMessage(list, lvm::SetItemCount, 2'000'000,
                listview::lvsicf::NoInvalidateAll | listview::lvsicf::NoScroll);
    driver.waitForIdle();
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(sendMessage(list, lvm::GetTopIndex), top);
    // Shrinking below the view scrolls back to what is left, and forgets the states beyond.
    sendMessage(list, lvm::EnsureVisible, 1'999'999, 0);
    listview::Item state{listview::lvif::State, 0, 0, lvis::Selected, lvis::Selected};
    sendMessage(list, lvm::SetItemState, 1'999'999, toLParam(&state));
    sendMessage(list, lvm::SetItemCount, 10, 0);
    driver.waitForIdle();
    EXPECT_EQ(sendMessage(list, lvm::GetTopIndex), 0);
    EXPECT_EQ(sendMessage(list, lvm::GetSelectedCount), 0);
    EXPECT_LE(*std::max_element(asked.begin(), asked.end()), 9);
}

// Keys move the focus and the selection: Shift extends from the mark, Control moves the focus
// alone, Space selects (with Control, toggles); a tap on no item clears the selection. A list
// with single selection never holds more than one.
TEST_F(ListViewTest, KeysAndPenFollowTheSelectionRules) {
    struct Step {
        std::uint32_t key;
        bool shift;
        bool control;
        std::vector<int> multiple;  // the selection afterwards, multiple selection
        std::vector<int> single;    // single selection
        int focus;
    };
    const Step steps[] = {
        {vk::Down, false, false, {3}, {3}, 3},    {vk::Down, true, false, {3, 4}, {4}, 4},
        {vk::Down, false, true, {3, 4}, {5}, 5},  {vk::Space, false, false, {3, 4, 5}, {5}, 5},
        {vk::Space, false, true, {3, 4}, {5}, 5}, {vk::Home, true, false, {0, 1, 2, 3}, {0}, 0},
        {vk::End, false, false, {9}, {9}, 9},
    };
    for (const bool single : {false, true}) {
        SCOPED_TRACE(single ? "single selection" : "multiple selection");
        const WindowHandle list = makeList(lvs::Report | (single ? lvs::SingleSel : 0u));
        addItems(list, {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j"});
        tapItem(list, 2);
        EXPECT_EQ(selection(list), std::vector<int>{2});
        EXPECT_EQ(focusOf(list), 2);
        for (const Step& step : steps) {
            driver.key(step.key, step.shift, step.control);
            EXPECT_EQ(selection(list), single ? step.single : step.multiple) << step.key;
            EXPECT_EQ(focusOf(list), step.focus) << step.key;
        }
        const Rect last = itemRect(list, 9);
        driver.advanceTime(1000);
        driver.tap(list, {20, last.bottom + 5});
        EXPECT_TRUE(selection(list).empty());
        destroyWindow(list);
    }
}

// Selection changes of stored items are announced before (the parent may refuse) and after;
// owner-data lists announce a range selection of any size with one notification.
TEST_F(ListViewTest, SelectionNotificationsAndRefusal) {
    const WindowHandle list = makeList(lvs::Report);
    addItems(list, {u"a", u"b", u"c"});
    reply = [](NotifyHeader& h) -> LResult {
        return h.code == lvn::ItemChanging && as<ListNotify>(h).item == 1 &&
               (as<ListNotify>(h).newState & lvis::Selected);
    };
    std::vector<std::pair<int, std::uint32_t>> changed;
    record = [&](NotifyHeader& h) {
        if (h.code == lvn::ItemChanged)
            changed.emplace_back(as<ListNotify>(h).item, as<ListNotify>(h).newState);
    };
    tapItem(list, 0);
    EXPECT_EQ(changed,
              (std::vector<std::pair<int, std::uint32_t>>{{0, lvis::Selected | lvis::Focused}}));
    tapItem(list, 1);
    EXPECT_EQ(selection(list), std::vector<int>{});
    tapItem(list, 2);
    EXPECT_EQ(selection(list), std::vector<int>{2});
    destroyWindow(list);

    const WindowHandle big = makeList(lvs::Report | lvs::OwnerData);
    sendMessage(big, lvm::SetItemCount, 1'000'000, 0);
    reply = nullptr;
    std::optional<std::pair<int, int>> range;
    record = [&](NotifyHeader& h) {
        if (h.code == lvn::OdStateChanged)
            range = std::pair{as<listview::StateChangeNotify>(h).from,
                              as<listview::StateChangeNotify>(h).to};
    };
    tapItem(big, 3);
    recorded.clear();
    driver.key(vk::End, true);
    ASSERT_TRUE(range);
    EXPECT_EQ(*range, (std::pair{3, 999'999}));
    EXPECT_EQ(sendMessage(big, lvm::GetSelectedCount), 999'997);
    EXPECT_LE(countOf(lvn::ItemChanged) + countOf(lvn::OdStateChanged), 4u);
    // Control+Space on the focused last row takes it out of the range.
    driver.key(vk::Space, false, true);
    EXPECT_EQ(sendMessage(big, lvm::GetItemState, 999'999, lvis::Selected), 0);
    EXPECT_EQ(sendMessage(big, lvm::GetItemState, 999'998, lvis::Selected), lvis::Selected);
    EXPECT_EQ(sendMessage(big, lvm::GetSelectedCount), 999'996);
}

// States beyond selection and focus: stored items keep overlay, cut and drop highlight; an
// owner-data list asks its parent for them with the rest of the row. The list tells its parent
// when it gains and loses the focus.
TEST_F(ListViewTest, ItemStatesComeFromTheStoreOrTheParent) {
    const WindowHandle list = makeList(lvs::Report);
    addItems(list, {u"a", u"b", u"c"});
    listview::Item state{listview::lvif::State, 0, 0, lvis::overlay(2) | lvis::DropHilited,
                         lvis::OverlayMask | lvis::DropHilited};
    sendMessage(list, lvm::SetItemState, 1, toLParam(&state));
    EXPECT_EQ(sendMessage(list, lvm::GetItemState, 1, lvis::OverlayMask | lvis::DropHilited),
              lvis::overlay(2) | lvis::DropHilited);
    EXPECT_EQ(
        sendMessage(list, lvm::GetNextItem, static_cast<WParam>(-1), listview::lvni::DropHilited),
        1);
    EXPECT_EQ(sendMessage(list, lvm::GetNextItem, 1, listview::lvni::DropHilited), -1);
    // Inserting above moves the states with their item.
    listview::Item first{listview::lvif::Text};
    WString text(u"new");
    first.text = text.data();
    sendMessage(list, lvm::InsertItem, 0, toLParam(&first));
    EXPECT_EQ(sendMessage(list, lvm::GetItemState, 2, lvis::OverlayMask), lvis::overlay(2));
    EXPECT_EQ(sendMessage(list, lvm::GetItemState, 1, lvis::OverlayMask), 0);

    recorded.clear();
    setFocus(list);
    setFocus(parent);
    EXPECT_EQ(countOf(nm::SetFocus), 1u);
    EXPECT_EQ(countOf(nm::KillFocus), 1u);
    destroyWindow(list);

    const WindowHandle owner = makeList(lvs::Report | lvs::OwnerData);
    sendMessage(owner, lvm::SetItemCount, 10, 0);
    reply = [](NotifyHeader& h) -> LResult {
        if (h.code == lvn::GetDispInfo) {
            auto& item = as<listview::DispInfo>(h).item;
            if ((item.mask & listview::lvif::State) && (item.stateMask & lvis::OverlayMask))
                item.state |= lvis::overlay(item.item % 4);
        }
        return 0;
    };
    listview::Item asked{listview::lvif::State};
    asked.item = 3;
    asked.stateMask = lvis::OverlayMask | lvis::Selected;
    ASSERT_EQ(sendMessage(owner, lvm::GetItem, 0, toLParam(&asked)), 1);
    EXPECT_EQ(asked.state, lvis::overlay(3));
}

// The list's own scroll bars, scroll messages and paging keys move the rows by lines and pages.
TEST_F(ListViewTest, ScrollBarsAndScrollMessagesMoveTheRows) {
    const WindowHandle list = makeList(lvs::Report | lvs::OwnerData, {0, 0, 300, 400});
    sendMessage(list, lvm::SetItemCount, 1000, 0);
    driver.waitForIdle();
    const auto page = static_cast<int>(sendMessage(list, lvm::GetCountPerPage));
    const auto top = [&] { return static_cast<int>(sendMessage(list, lvm::GetTopIndex)); };
    const Rect row = itemRect(list, 0);
    driver.tap(list, {290, 390});  // the lower arrow
    EXPECT_EQ(top(), 1);
    driver.advanceTime(1000);
    driver.tap(list, {290, 360});  // the track below the thumb
    EXPECT_EQ(top(), 1 + page);
    sendMessage(list, lvm::Scroll, 0, row.height() * 3);
    EXPECT_EQ(top(), 4 + page);
    sendMessage(list, msg::VScroll, scrollbar::sb::Top);
    EXPECT_EQ(top(), 0);
    sendMessage(list, msg::VScroll, scrollbar::sb::Bottom);
    EXPECT_EQ(top(), 1000 - page);
    // Dragging the thumb to the top scrolls back there.
    const Point thumb = clientToScreen(list, {290, 370});
    driver.drag(thumb, clientToScreen(list, {290, 0}));
    EXPECT_EQ(top(), 0);

    tapItem(list, 0);
    driver.key(vk::Next);
    EXPECT_EQ(focusOf(list), page - 1);
    driver.key(vk::Next);
    EXPECT_EQ(focusOf(list), 2 * page - 2);
    EXPECT_EQ(top(), page - 1);
    driver.key(vk::End);
    EXPECT_EQ(top(), 1000 - page);
}

// Stored items sort by their lParams with the caller's comparison, taking their states along;
// a column sizes itself to its texts and a removed column leaves the others their sub-items.
TEST_F(ListViewTest, StoredItemsSortAndColumnsFollowTheirSubItems) {
    const WindowHandle list = makeList(lvs::Report);
    for (const auto& [name, size, key] :
         {std::tuple{u"b", u"1 KB", 2}, std::tuple{u"c", u"a much longer size text", 3},
          std::tuple{u"a", u"3 KB", 1}}) {
        WString text(name);
        listview::Item item{listview::lvif::Text | listview::lvif::Param};
        item.item = static_cast<int>(sendMessage(list, lvm::GetItemCount));
        item.text = text.data();
        item.lParam = key;
        const auto at = static_cast<WParam>(sendMessage(list, lvm::InsertItem, 0, toLParam(&item)));
        WString sizeText(size);
        listview::Item sub{};
        sub.subItem = 1;
        sub.text = sizeText.data();
        sendMessage(list, lvm::SetItemText, at, toLParam(&sub));
    }
    tapItem(list, 0);  // "b"
    const listview::CompareFunction byKey = [](LParam a, LParam b, LParam descending) {
        return static_cast<int>(descending ? b - a : a - b);
    };
    ASSERT_EQ(sendMessage(list, lvm::SortItems, 0, reinterpret_cast<LParam>(byKey)), 1);
    EXPECT_EQ(textOf(list, 0), u"a");
    EXPECT_EQ(textOf(list, 2), u"c");
    EXPECT_EQ(selection(list), std::vector<int>{1});
    EXPECT_EQ(focusOf(list), 1);
    sendMessage(list, lvm::SortItems, 1, reinterpret_cast<LParam>(byKey));
    EXPECT_EQ(textOf(list, 0), u"c");
    EXPECT_EQ(selection(list), std::vector<int>{1});

    sendMessage(list, lvm::SetColumnWidth, 1, listview::lvscw::AutoSize);
    const auto sizeWidth = static_cast<int>(sendMessage(list, lvm::GetColumnWidth, 1));
    const auto textWidth = static_cast<int>(
        sendMessage(list, lvm::GetStringWidth, 0, toLParam(u"a much longer size text")));
    EXPECT_GE(sizeWidth, textWidth);
    EXPECT_LT(sizeWidth, textWidth + 40);

    ASSERT_EQ(sendMessage(list, lvm::DeleteColumn, 0), 1);
    listview::Column left{};
    ASSERT_EQ(sendMessage(list, lvm::GetColumn, 0, toLParam(&left)), 1);
    EXPECT_EQ(left.subItem, 1);
    EXPECT_EQ(left.width, sizeWidth);
}

// Sideways: the list view's columns of items scroll a column at a time and Right moves the focus
// a column on; a report wider than the control scrolls by pixels, its header with it.
TEST_F(ListViewTest, ListColumnsAndWideReportsScrollSideways) {
    const WindowHandle list = makeList(lvs::List | lvs::OwnerData);
    sendMessage(list, lvm::SetItemCount, 200, 0);
    driver.waitForIdle();
    const Rect client = clientRect(list);
    // The first item back at the top starts the second column.
    int perColumn = 1;
    while (perColumn < 200 && itemRect(list, perColumn).top != itemRect(list, 0).top)
        ++perColumn;
    EXPECT_GT(itemRect(list, perColumn).left, itemRect(list, 0).left);
    EXPECT_LE(itemRect(list, perColumn - 1).bottom, client.bottom);
    ASSERT_GT(perColumn, 1);
    tapItem(list, 0);
    driver.key(vk::Right);
    EXPECT_EQ(focusOf(list), perColumn);
    sendMessage(list, lvm::EnsureVisible, 199, 0);
    const Rect last = itemRect(list, 199);
    EXPECT_GE(last.left, 0);
    EXPECT_LE(last.right, client.right);
    EXPECT_EQ(sendMessage(list, lvm::GetTopIndex) % perColumn, 0);
    destroyWindow(list);

    const WindowHandle report = makeList(lvs::Report, {0, 0, 150, 300});
    addItems(report, {u"a"});
    const auto header =
        windowFromParam(static_cast<std::uintptr_t>(sendMessage(report, lvm::GetHeader)));
    sendMessage(report, lvm::Scroll, 30, 0);
    EXPECT_EQ(itemRect(report, 0).left, -30);
    EXPECT_EQ(windowRect(header).left, windowRect(report).left - 30);
    // No further than the columns' right edge.
    sendMessage(report, lvm::Scroll, 1000, 0);
    const Rect row = itemRect(report, 0);
    EXPECT_EQ(row.right, clientRect(report).right);
}

// A pen moved more than the threshold on an item asks to drag it; a double tap activates.
TEST_F(ListViewTest, DragThresholdAndDoubleTap) {
    const WindowHandle list = makeList(lvs::Report);
    addItems(list, {u"a", u"b", u"c"});
    const Point at = clientToScreen(list, centre(itemRect(list, 1, listview::lvir::Label)));
    for (const auto& [distance, drags] : {std::pair{3, false}, std::pair{4, true}}) {
        recorded.clear();
        driver.advanceTime(1000);
        driver.penDown(at);
        driver.penMove({at.x, at.y + distance});
        driver.penUp({at.x, at.y + distance});
        EXPECT_EQ(countOf(lvn::BeginDrag), drags ? 1u : 0u) << distance;
        EXPECT_EQ(countOf(nm::Click), drags ? 0u : 1u) << distance;
    }
    recorded.clear();
    driver.advanceTime(1000);
    driver.tap(at);
    driver.tap(at);
    EXPECT_EQ(countOf(nm::DoubleClick), 1u);
    EXPECT_EQ(countOf(lvn::ItemActivate), 1u);
}

// A tap on a column reports its sub-item; without a header the rows start at the top.
TEST_F(ListViewTest, ColumnClickAndHeaderHiding) {
    const WindowHandle list = makeList(lvs::Report);
    addItems(list, {u"a"});
    const auto header =
        windowFromParam(static_cast<std::uintptr_t>(sendMessage(list, lvm::GetHeader)));
    ASSERT_TRUE(isVisible(header));
    const int headerHeight = windowRect(header).height();
    EXPECT_GT(headerHeight, 10);
    EXPECT_EQ(itemRect(list, 0).top, headerHeight);
    std::vector<int> clicked;
    record = [&](NotifyHeader& h) {
        if (h.code == lvn::ColumnClick)
            clicked.push_back(as<ListNotify>(h).subItem);
    };
    driver.tap(header, {160, headerHeight / 2});
    driver.tap(header, {20, headerHeight / 2});
    EXPECT_EQ(clicked, (std::vector<int>{1, 0}));

    const auto style = static_cast<std::uint32_t>(getWindowLong(list, wl::Style));
    setWindowLong(list, wl::Style, style | lvs::NoColumnHeader);
    driver.waitForIdle();
    EXPECT_FALSE(isVisible(header));
    EXPECT_EQ(itemRect(list, 0).top, 0);
    setWindowLong(list, wl::Style, style);
    driver.waitForIdle();
    EXPECT_TRUE(isVisible(header));
    EXPECT_EQ(itemRect(list, 0).top, headerHeight);
    // Other views have no header.
    setWindowLong(list, wl::Style, (style & ~lvs::TypeMask) | lvs::List);
    driver.waitForIdle();
    EXPECT_FALSE(isVisible(header));
}

// Dragging a column button moves the column when the list allows it; rows follow the new order.
TEST_F(ListViewTest, HeaderDragReordersColumns) {
    for (const bool allowed : {false, true}) {
        const WindowHandle list = makeList(lvs::Report);
        addItems(list, {u"a"});
        if (allowed)
            sendMessage(list, lvm::SetExtendedStyle, 0, listview::lvsex::HeaderDragDrop);
        const auto header =
            windowFromParam(static_cast<std::uintptr_t>(sendMessage(list, lvm::GetHeader)));
        const int y = windowRect(header).height() / 2;
        driver.drag(clientToScreen(header, {30, y}), clientToScreen(header, {190, y}));
        std::array<int, 2> order{};
        sendMessage(list, lvm::GetColumnOrderArray, 2, toLParam(order.data()));
        EXPECT_EQ(order, (allowed ? std::array{1, 0} : std::array{0, 1}));
        Rect size{listview::lvir::Bounds, 1, 0, 0};
        sendMessage(list, lvm::GetSubItemRect, 0, toLParam(&size));
        EXPECT_EQ(size.left, allowed ? 0 : 120);
        destroyWindow(list);
    }
}

// Label editing: the parent may refuse to start it, and accepts or refuses the new text; Escape
// cancels. The edit box goes away in every case and the list has the focus again.
TEST_F(ListViewTest, LabelEditAcceptAndRefuse) {
    struct Case {
        const char* name;
        bool refuseBegin;
        std::uint32_t endKey;
        bool acceptEnd;
        std::optional<WString> reported;  // the text lvn::EndLabelEdit carries
        WString result;
    };
    const Case cases[] = {
        {"begin refused", true, vk::Return, true, std::nullopt, u"report.txt"},
        {"accepted", false, vk::Return, true, u"notes.txt", u"notes.txt"},
        {"refused", false, vk::Return, false, u"notes.txt", u"report.txt"},
        {"cancelled", false, vk::Escape, true, std::nullopt, u"report.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowHandle list = makeList(lvs::Report | lvs::EditLabels);
        addItems(list, {u"report.txt", u"b"});
        std::optional<WString> reported;
        bool ended = false;
        reply = [&](NotifyHeader& h) -> LResult {
            if (h.code == lvn::BeginLabelEdit)
                return c.refuseBegin ? 1 : 0;
            if (h.code == lvn::EndLabelEdit) {
                ended = true;
                const auto* text = as<listview::DispInfo>(h).item.text;
                reported = text ? std::optional<WString>(text) : std::nullopt;
                return c.acceptEnd ? 1 : 0;
            }
            return 0;
        };
        setFocus(list);
        const auto edit =
            windowFromParam(static_cast<std::uintptr_t>(sendMessage(list, lvm::EditLabel, 0)));
        EXPECT_EQ(edit == kNoWindow, c.refuseBegin);
        EXPECT_EQ(static_cast<WindowHandle>(sendMessage(list, lvm::GetEditControl)), edit);
        if (edit != kNoWindow) {
            EXPECT_EQ(getWindowText(edit), u"report.txt");
            EXPECT_EQ(getFocus(), edit);
            driver.type(u"notes.txt");
            driver.key(c.endKey);
            EXPECT_TRUE(ended);
            EXPECT_FALSE(isWindow(edit));
            EXPECT_EQ(getFocus(), list);
        }
        EXPECT_EQ(reported, c.reported);
        EXPECT_EQ(textOf(list, 0), c.result);
        EXPECT_EQ(sendMessage(list, lvm::GetEditControl), 0);
        destroyWindow(list);
    }
}

// A tap on the selected item of a focused list edits its label once the double-tap time has
// passed; a double tap does not.
TEST_F(ListViewTest, TapOnSelectedItemEditsItsLabel) {
    const WindowHandle list = makeList(lvs::Report | lvs::EditLabels);
    addItems(list, {u"a", u"b"});
    tapItem(list, 1);
    driver.advanceTime(600);
    EXPECT_EQ(sendMessage(list, lvm::GetEditControl), 0);
    tapItem(list, 1);
    EXPECT_EQ(sendMessage(list, lvm::GetEditControl), 0);
    driver.advanceTime(600);
    const auto edit =
        windowFromParam(static_cast<std::uintptr_t>(sendMessage(list, lvm::GetEditControl)));
    ASSERT_NE(edit, kNoWindow);
    EXPECT_EQ(getWindowText(edit), u"b");
    driver.key(vk::Escape);

    tapItem(list, 1);
    driver.tap(list, centre(itemRect(list, 1, listview::lvir::Label)));
    driver.advanceTime(600);
    EXPECT_EQ(sendMessage(list, lvm::GetEditControl), 0);
    EXPECT_EQ(countOf(lvn::ItemActivate), 1u);
}

// Typing finds the next item whose label starts with the text: stored items by the control,
// owner data by asking the parent, from the item after the focus.
TEST_F(ListViewTest, TypingFindsItems) {
    const WindowHandle list = makeList(lvs::Report);
    addItems(list, {u"Bar", u"baz", u"cat", u"Cab"});
    tapItem(list, 0);
    driver.type(u"b");
    EXPECT_EQ(focusOf(list), 1);
    driver.advanceTime(1500);
    driver.type(u"b");
    EXPECT_EQ(focusOf(list), 0);
    driver.advanceTime(1500);
    driver.type(u"cat");
    EXPECT_EQ(focusOf(list), 2);
    EXPECT_EQ(selection(list), std::vector<int>{2});
    destroyWindow(list);

    const WindowHandle owner = makeList(lvs::Report | lvs::OwnerData);
    sendMessage(owner, lvm::SetItemCount, 100, 0);
    std::vector<std::pair<int, WString>> asked;
    reply = [&](NotifyHeader& h) -> LResult {
        if (h.code != lvn::OdFindItem)
            return 0;
        const auto& find = as<listview::FindItemNotify>(h);
        asked.emplace_back(find.start, find.find.text);
        return 42;
    };
    tapItem(owner, 5);
    driver.advanceTime(1500);
    driver.type(u"q");
    EXPECT_EQ(asked, (std::vector<std::pair<int, WString>>{{6, u"q"}}));
    EXPECT_EQ(focusOf(owner), 42);
    EXPECT_EQ(selection(owner), std::vector<int>{42});
}

// Every view lays items out its own way, and hit testing finds each item where it is drawn.
TEST_F(ListViewTest, ViewsLayOutItemsAndHitTestFindsThem) {
    struct Case {
        std::uint32_t view;
        bool secondBelowFirst;
    };
    for (const Case c : {Case{lvs::Report, true}, Case{lvs::List, true},
                         Case{lvs::SmallIcon, false}, Case{lvs::Icon, false}}) {
        SCOPED_TRACE(c.view);
        const WindowHandle list = makeList(c.view, {0, 0, 480, 400});
        addItems(list, {u"one", u"two", u"three", u"four", u"five"});
        const Rect first = itemRect(list, 0);
        const Rect second = itemRect(list, 1);
        if (c.secondBelowFirst) {
            EXPECT_EQ(second.top, first.bottom);
            EXPECT_EQ(second.left, first.left);
        } else {
            EXPECT_EQ(second.left, first.right);
            EXPECT_EQ(second.top, first.top);
        }
        for (int i = 0; i < 5; ++i) {
            listview::HitTestInfo hit{centre(itemRect(list, i, listview::lvir::Label))};
            EXPECT_EQ(sendMessage(list, lvm::HitTest, 0, toLParam(&hit)), i);
            EXPECT_TRUE(hit.flags & listview::lvht::OnItem);
        }
        listview::HitTestInfo below{{5, 395}};
        EXPECT_EQ(sendMessage(list, lvm::HitTest, 0, toLParam(&below)), -1);
        destroyWindow(list);
    }
}

// Without the shared style the list keeps its image lists alive; with it they stay the caller's.
TEST_F(ListViewTest, ImageListsAreKeptUnlessShared) {
    for (const bool shared : {false, true}) {
        const WindowHandle list = makeList(lvs::Report | (shared ? lvs::ShareImageLists : 0u));
        {
            ImageList small = ImageList::create({16, 16});
            sendMessage(list, lvm::SetImageList, listview::lvsil::Small,
                        static_cast<LParam>(small.handle()));
            EXPECT_NE(sendMessage(list, lvm::GetImageList, listview::lvsil::Small), 0);
        }
        EXPECT_EQ(sendMessage(list, lvm::GetImageList, listview::lvsil::Small) != 0, !shared);
        destroyWindow(list);
    }
}

// The selection store of owner-data lists: ranges join, split and shift as items come and go.
TEST(IndexRanges, SetsJoinsSplitsAndShifts) {
    detail::IndexRanges ranges;
    ranges.set(10, 19, true);
    ranges.set(20, 29, true);
    EXPECT_EQ(ranges.rangeCount(), 1u);
    EXPECT_EQ(ranges.count(), 20);
    ranges.set(15, 15, false);
    EXPECT_EQ(ranges.rangeCount(), 2u);
    EXPECT_FALSE(ranges.contains(15));
    EXPECT_TRUE(ranges.contains(14));
    EXPECT_TRUE(ranges.contains(16));
    EXPECT_EQ(ranges.next(14), 16);
    EXPECT_EQ(ranges.next(-1), 10);
    EXPECT_EQ(ranges.previous(16), 14);
    EXPECT_EQ(ranges.next(29), -1);
    // Removing the gap joins the halves again; inserting one splits without selecting the new item.
    ranges.eraseAt(15);
    EXPECT_EQ(ranges.rangeCount(), 1u);
    EXPECT_EQ(ranges.count(), 19);
    EXPECT_TRUE(ranges.contains(28));
    EXPECT_FALSE(ranges.contains(29));
    ranges.insertAt(12);
    EXPECT_FALSE(ranges.contains(12));
    EXPECT_TRUE(ranges.contains(13));
    EXPECT_TRUE(ranges.contains(29));
    EXPECT_EQ(ranges.count(), 19);
    ranges.set(0, 1'000'000, true);
    EXPECT_EQ(ranges.rangeCount(), 1u);
    ranges.truncate(500);
    EXPECT_EQ(ranges.count(), 500);
    ranges.set(100, 199, false);
    ranges.set(300, 399, false);
    EXPECT_EQ(ranges.count(), 300);
    ranges.set(50, 450, true);
    EXPECT_EQ(ranges.rangeCount(), 1u);
    EXPECT_EQ(ranges.count(), 500);
}

}  // namespace
}  // namespace zavro::ui
