/*
 * Tests the tree view against its messages, notifications and simulated input. `SetUp` creates a
 * 240x200 tree with buttons, lines, label editing and a kept selection. The helpers wrap the
 * messages: `insert` fills an `InsertStruct` with text, a children count and a parameter. `next`
 * follows GetNextItem relations, `textOf` reads a label through a 64-character buffer, and
 * `childTexts` and `topTexts` walk siblings. `rectOf`, `labelPoint` and `buttonPoint` give
 * rectangles and tap points. The tests drive taps, keys and gestures through `driver`, answer the
 * parent's notifications through `reply`, and check recorded notifications with `codes`.
 */
#include <map>

#include "NotifyFixture.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/TreeView.h"

namespace zavro::ui::treeview {
namespace {

using ui::testing::NotifyFixture;

class TreeViewTest : public NotifyFixture {
protected:
    // Every test uses this style set; the button taps, hit tests and label edits below depend on
    // HasButtons and EditLabels.
    static constexpr std::uint32_t kStyle = style::HasButtons | style::HasLines |
                                            style::LinesAtRoot | style::EditLabels |
                                            style::ShowSelAlways;

    void SetUp() override {
        // The base setup runs first, so the fixture is ready before the control is made.
        NotifyFixture::SetUp();
        tree = control(kClassName, kStyle, {0, 0, 240, 200}, 5);
    }

    // By default an item is appended at the end with no children count and a parameter of 0.
    TreeItem insert(TreeItem parentItem, WStringView text, TreeItem after = kLast, int children = 0,
                    LParam param = 0) const {
        // The copy gives the insertion a writable buffer that lasts for the whole call.
        WString copy(text);
        InsertStruct insert;
        insert.parent = parentItem;
        insert.insertAfter = after;
        insert.item.mask = tvif::Text | tvif::Children | tvif::Param;
        insert.item.text = copy.data();
        insert.item.children = children;
        insert.item.lParam = param;
        return static_cast<TreeItem>(sendMessage(tree, msg::InsertItem, 0, toLParam(&insert)));
    }
    // The default item, `kNoItem`, serves relations that need no starting item, such as Root,
    // Caret or FirstVisible.
    TreeItem next(std::uint32_t relation, TreeItem item = kNoItem) const {
        return static_cast<TreeItem>(
            sendMessage(tree, msg::GetNextItem, relation, static_cast<LParam>(item)));
    }
    WString textOf(TreeItem item) const {
        // Labels longer than 63 characters come back cut short.
        char16_t buffer[64] = {};
        Item query;
        query.mask = tvif::Text;
        query.item = item;
        query.text = buffer;
        query.textMax = 64;
        sendMessage(tree, msg::GetItem, 0, toLParam(&query));
        return buffer;
    }
    std::vector<WString> childTexts(TreeItem parentItem) const {
        std::vector<WString> texts;
        // One Child step and then Next steps give the direct children in order, stopping at
        // `kNoItem`.
        for (TreeItem i = next(tvgn::Child, parentItem); i != kNoItem; i = next(tvgn::Next, i))
            texts.push_back(textOf(i));
        return texts;
    }
    std::vector<WString> topTexts() const {
        std::vector<WString> texts;
        for (TreeItem i = next(tvgn::Root); i != kNoItem; i = next(tvgn::Next, i))
            texts.push_back(textOf(i));
        return texts;
    }
    bool expanded(TreeItem item) const {
        return sendMessage(tree, msg::GetItemState, static_cast<WParam>(item), tvis::Expanded) != 0;
    }
    Rect rectOf(TreeItem item, bool textOnly = true) const {
        // The rectangle carries the item into GetItemRect; with `textOnly` it answers the label
        // alone, otherwise the whole row.
        Rect rect = itemRectQuery(item);
        EXPECT_EQ(sendMessage(tree, msg::GetItemRect, textOnly, toLParam(&rect)), 1);
        return rect;
    }
    Point labelPoint(TreeItem item) const {
        const Rect r = rectOf(item);
        // The point is 4 pixels into the label, at its vertical middle.
        return {r.left + 4, (r.top + r.bottom) / 2};
    }
    Point buttonPoint(TreeItem item) const {
        const Rect r = rectOf(item);
        const int indent = static_cast<int>(sendMessage(tree, msg::GetIndent));
        // With no images, the button is taken to lie half an indent left of the label.
        return {r.left - indent / 2, (r.top + r.bottom) / 2};
    }

    WindowHandle tree = kNoWindow;
};

TEST_F(TreeViewTest, InsertsFirstLastAfterAndSortedIgnoringCase) {
    const TreeItem b = insert(kRoot, u"b");
    // `kFirst` puts "a" ahead of "b", and inserting after `a` puts "a2" second.
    const TreeItem a = insert(kRoot, u"a", kFirst);
    insert(kRoot, u"a2", a);
    insert(kRoot, u"z");
    EXPECT_EQ(topTexts(), (std::vector<WString>{u"a", u"a2", u"b", u"z"}));
    // Sorted insertion among sorted children, whatever order they come in.
    for (const char16_t* name :
         {u"Pear", u"apple", u"fig", u"Banana", u"zebra", u"Apple2", u"cherry"})
        insert(b, name, kSort);
    EXPECT_EQ(childTexts(b), (std::vector<WString>{u"apple", u"Apple2", u"Banana", u"cherry",
                                                   u"fig", u"Pear", u"zebra"}));
    // One Child step and four Next steps walk apple, Apple2, Banana and cherry, and land on fig.
    const TreeItem fig = next(
        tvgn::Next, next(tvgn::Next, next(tvgn::Next, next(tvgn::Next, next(tvgn::Child, b)))));
    EXPECT_EQ(textOf(fig), u"fig");
    EXPECT_EQ(next(tvgn::Parent, fig), b);
    EXPECT_EQ(textOf(next(tvgn::Previous, fig)), u"cherry");
    // A top-level item's parent is `kNoItem`, not `kRoot`.
    EXPECT_EQ(next(tvgn::Parent, b), kNoItem);
    // Four top-level items plus seven children make 11.
    EXPECT_EQ(sendMessage(tree, msg::GetCount), 11);
    // Rows: children of a collapsed item have none.
    EXPECT_EQ(next(tvgn::NextVisible, fig), kNoItem);
    EXPECT_EQ(textOf(next(tvgn::LastVisible)), u"z");
    // An item put first is shown first.
    const TreeItem first = insert(kRoot, u"0", kFirst);
    // The view is at the top, so the new first item is also the first row shown.
    EXPECT_EQ(next(tvgn::FirstVisible), first);
}

TEST_F(TreeViewTest, ExpandingAsksTheParentWhichMayVetoOrFillChildren) {
    // A children count of 1 gives the folder a button and lets it expand before it has any child.
    const TreeItem folder = insert(kRoot, u"folder", kLast, 1);
    bool veto = true;
    std::vector<std::uint32_t> actions;
    reply = [&](NotifyHeader& h) -> LResult {
        auto& n = reinterpret_cast<TreeNotify&>(h);
        if (h.code == tvn::ItemExpanding) {
            actions.push_back(n.action);
            EXPECT_EQ(n.itemNew.item, folder);
            // Returning 1 from ItemExpanding refuses the expansion.
            if (veto)
                return 1;
            // The folder is filled only while it has no child (a 0 answer), so a later expansion
            // adds nothing twice; the sorted inserts put b, c, a in the order a, b, c.
            if (sendMessage(tree, msg::GetNextItem, tvgn::Child, static_cast<LParam>(folder)) == 0)
                for (const char16_t* name : {u"b", u"c", u"a"})
                    insert(folder, name, kSort);
        }
        return 0;
    };
    // A refused expansion answers 0 and leaves the folder collapsed.
    EXPECT_EQ(sendMessage(tree, msg::Expand, tve::Expand, static_cast<LParam>(folder)), 0);
    EXPECT_FALSE(expanded(folder));
    EXPECT_EQ(codes({tvn::ItemExpanding, tvn::ItemExpanded}),
              (std::vector<std::uint32_t>{tvn::ItemExpanding}));

    veto = false;
    driver.tap(tree, buttonPoint(folder));  // a tap on the button toggles
    EXPECT_TRUE(expanded(folder));
    EXPECT_EQ(childTexts(folder), (std::vector<WString>{u"a", u"b", u"c"}));
    EXPECT_EQ(textOf(next(tvgn::NextVisible, folder)), u"a");
    driver.tap(tree, buttonPoint(folder));
    EXPECT_FALSE(expanded(folder));
    // The parent is asked three times: the refused expansion, the expand tap and the collapse tap.
    EXPECT_EQ(actions, (std::vector<std::uint32_t>{tve::Expand, tve::Expand, tve::Collapse}));
    // Only the two allowed changes send ItemExpanded.
    EXPECT_EQ(codes({tvn::ItemExpanded}).size(), 2u);

    // A double tap on the label toggles too; keys expand and collapse.
    driver.doubleTap(tree);
    // The tap selects the folder so that the keys act on it: Right and Add expand it, and Left
    // collapses it.
    driver.tap(tree, labelPoint(folder));
    driver.key(vk::Right);
    EXPECT_TRUE(expanded(folder));
    driver.key(vk::Left);
    EXPECT_FALSE(expanded(folder));
    driver.key(vk::Add);
    EXPECT_TRUE(expanded(folder));
    // CollapseReset also drops the children, so the folder has no child afterwards.
    sendMessage(tree, msg::Expand, tve::Collapse | tve::CollapseReset, static_cast<LParam>(folder));
    EXPECT_EQ(next(tvgn::Child, folder), kNoItem);
}

TEST_F(TreeViewTest, ChildrenAndTextsAskedLaterThroughDisplayInformation) {
    // The map gives the children answer for each item's parameter: item 1 has children and item 2
    // has none.
    std::map<LParam, int> childAnswers{{1, 1}, {2, 0}};
    int childQuestions = 0;
    reply = [&](NotifyHeader& h) -> LResult {
        auto& info = reinterpret_cast<DispInfoNotify&>(h);
        if (h.code == tvn::GetDispInfo) {
            // The mask says which fields are asked for; children and text can both be asked in one
            // notification.
            if (info.item.mask & tvif::Children) {
                ++childQuestions;
                info.item.children = childAnswers[info.item.lParam];
                if (info.item.lParam == 1)
                    info.item.mask |= tvif::DiSetItem;  // keep the answer
            }
            if (info.item.mask & tvif::Text) {
                const WString name = info.item.lParam == 1 ? u"asked one" : u"asked two";
                std::copy(name.begin(), name.end(), info.item.text);
                info.item.text[name.size()] = 0;
            }
        }
        if (h.code == tvn::ItemExpanding)
            insert(reinterpret_cast<TreeNotify&>(h).itemNew.item, u"child");
        return 0;
    };
    InsertStruct insert;
    insert.item.mask = tvif::Text | tvif::Children | tvif::Param;
    // With callback text and children, the tree asks the parent through GetDispInfo instead of
    // storing values.
    insert.item.text = kTextCallback;
    insert.item.children = kChildrenCallback;
    insert.item.lParam = 1;
    const auto one =
        static_cast<TreeItem>(sendMessage(tree, msg::InsertItem, 0, toLParam(&insert)));
    insert.item.lParam = 2;
    const auto two =
        static_cast<TreeItem>(sendMessage(tree, msg::InsertItem, 0, toLParam(&insert)));
    EXPECT_EQ(textOf(one), u"asked one");
    EXPECT_EQ(textOf(two), u"asked two");

    // Painting asks for the buttons of the rows it shows; a kept answer is not asked again.
    driver.waitForIdle();
    const int afterPaint = childQuestions;
    EXPECT_GE(afterPaint, 2);
    invalidateRect(tree, nullptr, true);
    driver.waitForIdle();
    // Item 1's answer was kept through DiSetItem, so a full repaint asks only item 2 again.
    EXPECT_EQ(childQuestions, afterPaint + 1);  // only the second item is asked again

    // No children: nothing to expand, no notification. Children: the tap fills it.
    EXPECT_EQ(sendMessage(tree, msg::Expand, tve::Expand, static_cast<LParam>(two)), 0);
    EXPECT_TRUE(codes({tvn::ItemExpanding}).empty());
    // The button tap expands item 1, and the `reply` handler fills it with "child".
    driver.tap(tree, buttonPoint(one));
    EXPECT_TRUE(expanded(one));
    EXPECT_EQ(childTexts(one), (std::vector<WString>{u"child"}));
}

TEST_F(TreeViewTest, SelectionNotifiesWithItsCauseAndCanBeVetoed) {
    // The parameters 10, 20 and 30 identify the items inside the notifications.
    const TreeItem a = insert(kRoot, u"alpha", kLast, 0, 10);
    const TreeItem b = insert(kRoot, u"beta", kLast, 0, 20);
    const TreeItem c = insert(kRoot, u"gamma", kLast, 0, 30);
    struct Seen {
        std::uint32_t code;
        std::uint32_t action;
        LParam oldParam;
        LParam newParam;
    };
    std::vector<Seen> seen;
    TreeItem refuse = kNoItem;
    reply = [&](NotifyHeader& h) -> LResult {
        if (h.code != tvn::SelChanging && h.code != tvn::SelChanged)
            return 0;
        auto& n = reinterpret_cast<TreeNotify&>(h);
        seen.push_back({h.code, n.action, n.itemOld.lParam, n.itemNew.lParam});
        // A nonzero answer refuses only a SelChanging toward `refuse`.
        return h.code == tvn::SelChanging && n.itemNew.item == refuse;
    };
    driver.tap(tree, labelPoint(b));
    driver.key(vk::Down);
    sendMessage(tree, msg::SelectItem, tvgn::Caret, static_cast<LParam>(a));
    // A tap on beta, a Down key to gamma and a message to alpha each send SelChanging then
    // SelChanged, which makes six notifications.
    ASSERT_EQ(seen.size(), 6u);
    const std::pair<std::uint32_t, LParam> expected[] = {
        {tvc::ByMouse, 20}, {tvc::ByKeyboard, 30}, {tvc::Unknown, 10}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[2 * i].code, tvn::SelChanging);
        EXPECT_EQ(seen[2 * i + 1].code, tvn::SelChanged);
        EXPECT_EQ(seen[2 * i + 1].action, expected[i].first);
        EXPECT_EQ(seen[2 * i + 1].newParam, expected[i].second);
    }
    // `seen[3]` is the keyboard move's SelChanged, whose old item is beta, with parameter 20.
    EXPECT_EQ(seen[3].oldParam, 20);
    EXPECT_EQ(next(tvgn::Caret), a);
    EXPECT_NE(sendMessage(tree, msg::GetItemState, static_cast<WParam>(a), tvis::Selected), 0);

    refuse = c;
    seen.clear();
    // The refused message answers 0, and the later tap is refused as well, which leaves two
    // SelChanging and no SelChanged.
    EXPECT_EQ(sendMessage(tree, msg::SelectItem, tvgn::Caret, static_cast<LParam>(c)), 0);
    driver.tap(tree, labelPoint(c));
    EXPECT_EQ(next(tvgn::Caret), a);
    EXPECT_EQ(seen.size(), 2u);  // two refused changes, never a changed one
    EXPECT_EQ(seen[1].code, tvn::SelChanging);
}

TEST_F(TreeViewTest, APenHeldOnAnItemAsksForAContextMenuAndADraggedOneForADrag) {
    insert(kRoot, u"first");
    const TreeItem second = insert(kRoot, u"second");
    Point at;
    reply = [&](NotifyHeader& h) -> LResult {
        if (h.code == gn::ContextMenu)
            at = reinterpret_cast<GestureNotify&>(h).point;
        return 0;
    };
    const Point label = labelPoint(second);
    // Holding on the unselected second item selects it and sends ContextMenu at the held point in
    // screen coordinates.
    driver.tapAndHold(clientToScreen(tree, label));
    EXPECT_EQ(next(tvgn::Caret), second);
    EXPECT_EQ(codes({gn::ContextMenu}).size(), 1u);
    EXPECT_EQ(at, clientToScreen(tree, label));
    // Held again on the selected label: a menu, and no label edit afterwards.
    driver.tapAndHold(clientToScreen(tree, label));
    // Time moves past the label-edit delay, yet no edit control appears, so a hold on the selected
    // label does not start editing.
    driver.advanceTime(1000);
    EXPECT_EQ(codes({gn::ContextMenu}).size(), 2u);
    EXPECT_EQ(sendMessage(tree, msg::GetEditControl), 0);
    // A plain tap is no gesture; a drag asks the parent to begin dragging the item.
    driver.tap(tree, labelPoint(next(tvgn::Root)));
    EXPECT_EQ(codes({gn::ContextMenu}).size(), 2u);
    TreeItem dragged = kNoItem;
    reply = [&](NotifyHeader& h) -> LResult {
        if (h.code == tvn::BeginDrag)
            dragged = reinterpret_cast<TreeNotify&>(h).itemNew.item;
        return 0;
    };
    const Point from = clientToScreen(tree, label);
    // A drag of 60 pixels down from the second item's label sends BeginDrag once, naming that
    // item.
    driver.drag(from, {from.x + 5, from.y + 60});
    EXPECT_EQ(dragged, second);
    EXPECT_EQ(codes({tvn::BeginDrag}).size(), 1u);
}

TEST_F(TreeViewTest, CollapsingOrDeletingMovesTheSelectionAndDeletesNotifyEveryItem) {
    const TreeItem top = insert(kRoot, u"top", kLast, 0, 1);
    const TreeItem mid = insert(top, u"mid", kLast, 0, 2);
    const TreeItem leaf = insert(mid, u"leaf", kLast, 0, 3);
    const TreeItem other = insert(kRoot, u"other", kLast, 0, 4);
    std::vector<LParam> deleted;
    reply = [&](NotifyHeader& h) -> LResult {
        if (h.code == tvn::DeleteItem)
            deleted.push_back(reinterpret_cast<TreeNotify&>(h).itemOld.lParam);
        return 0;
    };
    sendMessage(tree, msg::SelectItem, tvgn::Caret, static_cast<LParam>(leaf));
    // Selecting `leaf` expands both of its ancestors.
    EXPECT_TRUE(expanded(top) && expanded(mid));  // selecting shows the item
    sendMessage(tree, msg::Expand, tve::Collapse, static_cast<LParam>(top));
    // Collapsing `top` hides the selected leaf, so the selection moves up to `top`.
    EXPECT_EQ(next(tvgn::Caret), top);

    EXPECT_EQ(sendMessage(tree, msg::DeleteItem, 0, static_cast<LParam>(top)), 1);
    // Each of top, mid and leaf sends DeleteItem; their order is not checked, so the list is
    // sorted first.
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ(deleted, (std::vector<LParam>{1, 2, 3}));
    // The deleted branch held the selection, which moves to `other`, the only item left.
    EXPECT_EQ(next(tvgn::Caret), other);
    EXPECT_EQ(sendMessage(tree, msg::GetCount), 1);
    // `mid` went with its parent, so deleting it again answers 0.
    EXPECT_EQ(sendMessage(tree, msg::DeleteItem, 0, static_cast<LParam>(mid)), 0);  // gone
    // The items left are deleted, and said so, when the window goes.
    destroyWindow(tree);
    EXPECT_EQ(deleted.back(), 4);
}

// The system's tree refreshes a folder when it expands: the children it had may go.
TEST_F(TreeViewTest, SelectingAnItemThatItsExpandingBranchReplacesFailsCleanly) {
    const TreeItem folder = insert(kRoot, u"folder");
    const TreeItem stale = insert(folder, u"child");
    // While the folder expands, its old child is replaced by a new item with the same text.
    reply = [&](NotifyHeader& h) -> LResult {
        if (h.code == tvn::ItemExpanding) {
            sendMessage(tree, msg::DeleteItem, 0, static_cast<LParam>(stale));
            insert(folder, u"child");
        }
        return 0;
    };
    // Selecting `stale` first expands the folder, which deletes `stale`, so the call answers 0.
    EXPECT_EQ(sendMessage(tree, msg::SelectItem, tvgn::Caret, static_cast<LParam>(stale)), 0);
    // The selection went with the item, to its parent, as for any deleted selection.
    EXPECT_EQ(next(tvgn::Caret), folder);
    EXPECT_TRUE(expanded(folder));
    EXPECT_EQ(childTexts(folder), (std::vector<WString>{u"child"}));
    // A single SelChanged is sent, and it leaves the folder as the caret.
    EXPECT_EQ(codes({tvn::SelChanged}).size(), 1u);
}

TEST_F(TreeViewTest, HitTestNamesThePartsOfARow) {
    // The folder's children count gives it a button, and "file" is the row below it.
    const TreeItem folder = insert(kRoot, u"folder", kLast, 1);
    insert(kRoot, u"file");
    const Rect label = rectOf(folder);
    const int middle = (label.top + label.bottom) / 2;
    struct Case {
        Point point;
        std::uint32_t flags;
        TreeItem item;
    };
    const Case cases[] = {
        {buttonPoint(folder), tvht::OnItemButton, folder},
        {{label.left + 3, middle}, tvht::OnItemLabel, folder},
        {{label.right + 5, middle}, tvht::OnItemRight, folder},
        {{2, label.bottom + label.height() / 2}, tvht::OnItemIndent, next(tvgn::Next, folder)},
        {{20, 190}, tvht::Nowhere, kNoItem},
        {{20, 250}, tvht::Below, kNoItem},
        {{300, 20}, tvht::ToRight, kNoItem},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        HitTestInfo info;
        info.point = c.point;
        // HitTest answers the item handle and also writes it into `info.item`.
        EXPECT_EQ(sendMessage(tree, msg::HitTest, 0, toLParam(&info)),
                  static_cast<LResult>(c.item));
        EXPECT_EQ(info.flags, c.flags);
        EXPECT_EQ(info.item, c.item);
    }
}

TEST_F(TreeViewTest, StateImagesComeBeforeTheIconAndTheLabel) {
    ImageList icons = ImageList::create({16, 16});
    icons.add(Bitmap::create(16, 16));
    // State images are 12 pixels wide and icons are 16, which sets the offsets checked below.
    ImageList states = ImageList::create({12, 16});
    states.add(Bitmap::create(12, 16));
    states.add(Bitmap::create(12, 16));
    sendMessage(tree, msg::SetImageList, tvsil::Normal, static_cast<LParam>(icons.handle()));
    sendMessage(tree, msg::SetImageList, tvsil::State, static_cast<LParam>(states.handle()));
    EXPECT_EQ(sendMessage(tree, msg::GetImageList, tvsil::State),
              static_cast<LResult>(states.handle()));
    const TreeItem plain = insert(kRoot, u"plain");
    const TreeItem marked = insert(kRoot, u"marked");
    Item item;
    item.mask = tvif::State;
    item.item = marked;
    // Index 1 chooses the first state image; `plain` keeps none, so only `marked` is pushed right.
    item.state = indexToStateImageMask(1);
    item.stateMask = tvis::StateImageMask;
    sendMessage(tree, msg::SetItem, 0, toLParam(&item));
    // The state image adds its width, 12 pixels, ahead of the icon.
    EXPECT_EQ(rectOf(marked).left, rectOf(plain).left + 12);
    const Rect label = rectOf(marked);
    const int middle = (label.top + label.bottom) / 2;
    struct Case {
        int x;
        std::uint32_t flags;
    };
    // The icon starts a scaled 2-pixel gap plus its 16-pixel width left of the label, and the
    // state image lies 12 pixels further left; each point is 3 pixels into its part.
    const int iconLeft = label.left - scaled(2) - 16;
    for (const Case c :
         {Case{iconLeft - 12 + 3, tvht::OnItemStateIcon}, Case{iconLeft + 3, tvht::OnItemIcon},
          Case{label.left + 3, tvht::OnItemLabel}}) {
        SCOPED_TRACE(c.flags);
        HitTestInfo info;
        info.point = {c.x, middle};
        sendMessage(tree, msg::HitTest, 0, toLParam(&info));
        EXPECT_EQ(info.flags, c.flags);
        EXPECT_EQ(info.item, marked);
    }
}

TEST_F(TreeViewTest, EnsureVisibleScrollsBothWaysAndDropHighlightIsItsOwnState) {
    TreeItem deepest = kRoot;
    // The twelve nested items all sit under the first top-level item, collapsed, and the 30 items
    // after them make the list taller than the view.
    for (int level = 0; level < 12; ++level)
        deepest = insert(deepest, u"a rather long folder name");
    std::vector<TreeItem> tops;
    for (int i = 0; i < 30; ++i)
        tops.push_back(insert(kRoot, u"item"));
    // EnsureVisible on the last item scrolls down, so the first row shown is no longer the root
    // item.
    EXPECT_EQ(sendMessage(tree, msg::EnsureVisible, 0, static_cast<LParam>(tops.back())), 1);
    const TreeItem first = next(tvgn::FirstVisible);
    EXPECT_NE(first, next(tvgn::Root));
    const Rect last = rectOf(tops.back(), false);
    EXPECT_LE(last.bottom, 200);
    // The last row ends inside the 200-pixel client, in its lower half.
    EXPECT_GT(last.top, 100);

    // Its branch opens above the rows shown: the view scrolls up to it.
    sendMessage(tree, msg::EnsureVisible, 0, static_cast<LParam>(deepest));
    // The chain's ancestors open and the view scrolls up until `deepest` is the first row.
    EXPECT_EQ(next(tvgn::FirstVisible), deepest);
    driver.waitForIdle();
    const int before = rectOf(deepest).left;
    // The deepest label runs past the 240-pixel width, so there is room to scroll sideways.
    EXPECT_GT(rectOf(deepest).right, 240);
    // PageDown moves the labels left, and Top brings them back to where they were.
    sendMessage(tree, ui::msg::HScroll, ui::scrollbar::sb::PageDown, 0);
    EXPECT_LT(rectOf(deepest).left, before);
    sendMessage(tree, ui::msg::HScroll, ui::scrollbar::sb::Top, 0);
    EXPECT_EQ(rectOf(deepest).left, before);

    sendMessage(tree, msg::SelectItem, tvgn::DropHilite, static_cast<LParam>(tops[0]));
    EXPECT_EQ(next(tvgn::DropHilite), tops[0]);
    // DropHilite is a state separate from the caret; nothing was selected, so the caret stays
    // `kNoItem`.
    EXPECT_EQ(next(tvgn::Caret), kNoItem);
    EXPECT_NE(sendMessage(tree, msg::GetItemState, static_cast<WParam>(tops[0]), tvis::DropHilited),
              0);
    // An item of 0 clears the drop highlight.
    sendMessage(tree, msg::SelectItem, tvgn::DropHilite, 0);
    EXPECT_EQ(next(tvgn::DropHilite), kNoItem);
}

TEST_F(TreeViewTest, SelectionAndButtonsArePainted) {
    const TreeItem folder = insert(kRoot, u"folder", kLast, 1);
    const TreeItem file = insert(kRoot, u"file");
    sendMessage(tree, msg::SelectItem, tvgn::Caret, static_cast<LParam>(file));
    driver.waitForIdle();
    const Rect selected = rectOf(file);
    // Two pixels inside the selected label show the highlight colour, and the unselected folder's
    // label shows the window colour.
    EXPECT_EQ(driver.pixel({selected.left + 2, selected.top + 2}), sysColor(color::Highlight));
    const Rect unselected = rectOf(folder);
    EXPECT_EQ(driver.pixel({unselected.left + 2, unselected.top + 2}), sysColor(color::Window));
    // The button's plus sign has a vertical bar; a minus has none.
    const Point button = buttonPoint(folder);
    // Two pixels above the button's centre lie on the plus sign's vertical bar.
    EXPECT_EQ(driver.pixel({button.x, button.y - 2}), sysColor(color::WindowText));
    insert(folder, u"inside");
    sendMessage(tree, msg::Expand, tve::Expand, static_cast<LParam>(folder));
    driver.waitForIdle();
    // Once the folder is expanded the button shows a minus, so that pixel turns to the window
    // colour.
    EXPECT_EQ(driver.pixel({button.x, button.y - 2}), sysColor(color::Window));
}

TEST_F(TreeViewTest, LabelEditsAreAcceptedRefusedOrCancelled) {
    const TreeItem item = insert(kRoot, u"old name");
    // A nonzero answer to BeginLabelEdit refuses the edit, and a 0 answer to EndLabelEdit refuses
    // the new text.
    LResult beginAnswer = 1;
    LResult endAnswer = 0;
    std::vector<bool> endedWithText;
    reply = [&](NotifyHeader& h) -> LResult {
        if (h.code == tvn::BeginLabelEdit)
            return beginAnswer;
        if (h.code == tvn::EndLabelEdit) {
            // The text is present when the edit ends with Return and absent when it is cancelled.
            endedWithText.push_back(reinterpret_cast<DispInfoNotify&>(h).item.text != nullptr);
            return endAnswer;
        }
        return 0;
    };
    // A refused EditLabel answers 0, meaning no edit control.
    EXPECT_EQ(sendMessage(tree, msg::EditLabel, 0, static_cast<LParam>(item)), 0);  // refused

    beginAnswer = 0;
    // A tap on the label of the selected item starts the edit, unless it was a double tap.
    driver.tap(tree, labelPoint(item));
    driver.advanceTime(1000);
    driver.tap(tree, labelPoint(item));
    driver.tap(tree, labelPoint(item));
    driver.advanceTime(1000);
    EXPECT_EQ(sendMessage(tree, msg::GetEditControl), 0);
    driver.tap(tree, labelPoint(item));
    // A tap on the selected label does not start the edit at once; it starts only after the 600 ms
    // wait.
    EXPECT_EQ(sendMessage(tree, msg::GetEditControl), 0);
    driver.advanceTime(600);
    const auto edit = static_cast<WindowHandle>(sendMessage(tree, msg::GetEditControl));
    ASSERT_TRUE(isWindow(edit));
    EXPECT_EQ(getWindowText(edit), u"old name");
    driver.type(u"refused");
    // Return ends the edit, but the 0 answer keeps the old name.
    driver.key(vk::Return);
    EXPECT_FALSE(isWindow(edit));
    EXPECT_EQ(textOf(item), u"old name");

    endAnswer = 1;
    const auto second =
        static_cast<WindowHandle>(sendMessage(tree, msg::EditLabel, 0, static_cast<LParam>(item)));
    driver.type(u"new name");
    driver.key(vk::Escape);  // cancelled: the parent sees no text
    EXPECT_FALSE(isWindow(second));
    EXPECT_EQ(textOf(item), u"old name");
    sendMessage(tree, msg::EditLabel, 0, static_cast<LParam>(item));
    driver.type(u"new name");
    driver.key(vk::Return);
    EXPECT_EQ(textOf(item), u"new name");
    // The parent saw text for the refused Return, none for Escape, and text again for the accepted
    // Return.
    EXPECT_EQ(endedWithText, (std::vector<bool>{true, false, true}));
    // Focus goes back to the tree when the edit ends.
    EXPECT_EQ(getFocus(), tree);
}

}  // namespace
}  // namespace zavro::ui::treeview
