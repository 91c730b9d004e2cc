/*
 * Drives a tree control through program calls and through mouse and key messages, and checks both
 * the state it keeps and the notifications it sends. The fixture's popup parent records those
 * notifications in order and can refuse an expansion or a selection through the result it returns.
 * A test creates its tree as a child of that parent, acts on it and compares the recorded codes,
 * emptying the record first where earlier steps would mix in. The trees are locals of the test
 * bodies, so they are gone before the fixture destroys the parent.
 */
#include "platform/mfc/TreeCtrl.h"

#include "platform/display/Display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tree's parent: records each notification and answers as the test asks.
class CTreeOwner : public CWnd {
public:
    // A click carries no item, so its entry has a zero action and two null handles.
    struct Note {
        UINT code;
        UINT action;
        HTREEITEM oldItem;
        HTREEITEM newItem;
    };
    std::vector<Note> notes;
    // Both switches act only while set, and the request is recorded even when it is refused.
    bool refuseExpanding = false;
    bool refuseSelection = false;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        // The base class first offers the notification to the tree itself. If the tree handles it,
        // the parent records nothing.
        if (CWnd::OnNotify(wParam, lParam, pResult)) {
            return TRUE; // the tree took it itself
        }
        const auto* header = reinterpret_cast<NMHDR*>(lParam);
        *pResult = 0;
        // Painting, focus and keys send these as side effects. Recording them would make the exact
        // lists in the tests depend on when a repaint or focus change happens.
        if (header->code == NM_CUSTOMDRAW || header->code == NM_SETFOCUS || header->code == NM_KILLFOCUS ||
            header->code == TVN_KEYDOWN) {
            return TRUE;
        }
        // These are kept away from the cast below: a mouse notification does not come with an
        // NMTREEVIEW, so reading items from it would read past its data.
        if (header->code == NM_CLICK || header->code == NM_DBLCLK || header->code == NM_RCLICK) {
            notes.push_back({header->code, 0, nullptr, nullptr});
            return TRUE;
        }
        // Whatever reaches this line is read as an NMTREEVIEW. A notification with another
        // structure has to be sorted out above before a test can cause it.
        const auto* tree = reinterpret_cast<const NMTREEVIEW*>(lParam);
        notes.push_back({header->code, tree->action, tree->itemOld.hItem, tree->itemNew.hItem});
        if ((header->code == TVN_ITEMEXPANDING && refuseExpanding) ||
            (header->code == TVN_SELCHANGING && refuseSelection)) {
            *pResult = TRUE;
        }
        return TRUE;
    }
};

// A tree that takes its own clicks before the parent, as the lobby's tree does.
class CReflectingTree : public CTreeCtrl {
public:
    int clicks = 0;

protected:
    // A void handler behind ON_NOTIFY_REFLECT counts as having handled the notification, which is
    // what stops it from going on to the parent.
    void OnClickReflected(NMHDR*, LRESULT* result) {
        ++clicks;
        *result = 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingTree, CTreeCtrl)
ON_NOTIFY_REFLECT(NM_CLICK, &CReflectingTree::OnClickReflected)
END_MESSAGE_MAP()

int CompareDescending(LPARAM a, LPARAM b, LPARAM) {
    // Negative puts `a` first, so larger values lead: 4 against 1 gives -1. Comparing rather than
    // subtracting avoids cutting an LPARAM difference down to an int.
    return a > b ? -1 : (a < b ? 1 : 0);
}

class TreeCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
    }
    void TearDown() override { owner.DestroyWindow(); }

    // A failed ASSERT in here ends only this helper, not the test that called it. The tree fills
    // 200 x 200 from the origin, sizes the hit tests and rectangles rely on.
    void Create(CTreeCtrl& tree) {
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                                CRect(0, 0, 200, 200), &owner, 1000));
    }
    // Direct children only, in display order. A null first child gives an empty list.
    std::vector<std::string> Children(CTreeCtrl& tree, HTREEITEM parent) {
        std::vector<std::string> texts;
        for (HTREEITEM i = tree.GetChildItem(parent); i != nullptr; i = tree.GetNextSiblingItem(i)) {
            texts.push_back(tree.GetItemText(i).GetString());
        }
        return texts;
    }
    std::vector<UINT> Codes() const {
        std::vector<UINT> codes;
        for (const auto& note : owner.notes) {
            codes.push_back(note.code);
        }
        return codes;
    }
    // Packs client coordinates as a mouse message carries them, x in the low word and y in the
    // high word.
    static LPARAM At(POINT p) { return MAKELPARAM(p.x, p.y); }
    // The item must have a row of its own: inside a collapsed parent it has no rectangle and the
    // EXPECT fails.
    CPoint LabelPoint(CTreeCtrl& tree, HTREEITEM item) {
        CRect label;
        EXPECT_TRUE(tree.GetItemRect(item, label, TRUE));
        return label.CenterPoint();
    }

    CTreeOwner owner;
};

TEST_F(TreeCtrlTest, InsertFirstLastSortedAndAfterASibling) {
    CTreeCtrl tree;
    Create(tree);
    const HTREEITEM root = tree.InsertItem("游戏大厅", 1, 1);
    const HTREEITEM b = tree.InsertItem("bravo", root);
    tree.InsertItem("Delta", root);
    tree.InsertItem("alpha", root, TVI_FIRST);
    // The sorted place ignores case. Among alpha, bravo and Delta it is before Delta, while plain
    // character codes would put 'C' ahead of 'a'. "echo" then goes right after bravo, which gives
    // the order checked below.
    tree.InsertItem("Charlie", root, TVI_SORT);
    tree.InsertItem("echo", root, b);
    EXPECT_EQ((std::vector<std::string>{"alpha", "bravo", "echo", "Charlie", "Delta"}), Children(tree, root));
    EXPECT_EQ(nullptr, tree.InsertItem("nowhere", root, tree.GetRootItem()))
        << "after an item of another parent";
    // The root and its five children: the refused insertion added nothing.
    EXPECT_EQ(6u, tree.GetCount());
    EXPECT_EQ(root, tree.GetParentItem(b));
    EXPECT_EQ(root, tree.GetRootItem());
    EXPECT_TRUE(tree.ItemHasChildren(root));
    EXPECT_FALSE(tree.ItemHasChildren(b));
    int image = 0;
    int selected = 0;
    ASSERT_TRUE(tree.GetItemImage(root, image, selected));
    EXPECT_EQ(1, image);
    tree.SetItemData(b, 42);
    EXPECT_EQ(42u, tree.GetItemData(b));
    tree.SetItemState(b, TVIS_BOLD, TVIS_BOLD);
    EXPECT_EQ(TVIS_BOLD, tree.GetItemState(b, TVIS_BOLD));

    tree.SortChildren(root);
    EXPECT_EQ((std::vector<std::string>{"alpha", "bravo", "Charlie", "Delta", "echo"}), Children(tree, root));
    int n = 0;
    for (HTREEITEM i = tree.GetChildItem(root); i != nullptr; i = tree.GetNextSiblingItem(i)) {
        // Numbers the children 0 to 4 in their sorted order, replacing the 42 set above, so the
        // descending comparison has to reverse the list.
        tree.SetItemData(i, static_cast<DWORD_PTR>(n++));
    }
    TVSORTCB sort{root, &CompareDescending, 0};
    tree.SortChildrenCB(&sort);
    EXPECT_EQ((std::vector<std::string>{"echo", "Delta", "Charlie", "bravo", "alpha"}), Children(tree, root));

    // Deleting an item tells of its children first, then of the item.
    const HTREEITEM server = tree.InsertItem("server", b);
    owner.notes.clear();
    ASSERT_TRUE(tree.DeleteItem(b));
    ASSERT_EQ(2u, owner.notes.size());
    EXPECT_EQ(TVN_DELETEITEM, owner.notes[0].code);
    EXPECT_EQ(server, owner.notes[0].oldItem);
    EXPECT_EQ(b, owner.notes[1].oldItem);
    EXPECT_FALSE(tree.DeleteItem(b)) << "gone";
    // Six items and "server" make seven; deleting b took two of them away.
    EXPECT_EQ(5u, tree.GetCount());
    tree.DeleteAllItems();
    EXPECT_EQ(0u, tree.GetCount());
}

TEST_F(TreeCtrlTest, ExpandingTellsTheParentWhichMayRefuse) {
    CTreeCtrl tree;
    Create(tree);
    const HTREEITEM kind = tree.InsertItem("斗地主");
    const HTREEITEM placeholder = tree.InsertItem("正在获取房间信息...", kind);
    // `kind` is the only root item and its child is hidden, so no row follows it.
    EXPECT_EQ(nullptr, tree.GetNextVisibleItem(kind)) << "collapsed";
    owner.refuseExpanding = true;
    // A refused expansion does not count as the first one, which is why the next call is still
    // told to the parent.
    EXPECT_FALSE(tree.Expand(kind, TVE_EXPAND));
    EXPECT_EQ(0u, tree.GetItemState(kind, TVIS_EXPANDED));
    owner.refuseExpanding = false;
    owner.notes.clear();
    ASSERT_TRUE(tree.Expand(kind, TVE_EXPAND));
    EXPECT_EQ((std::vector<UINT>{TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}), Codes());
    EXPECT_EQ(TVE_EXPAND, owner.notes[0].action);
    EXPECT_EQ(kind, owner.notes[0].newItem);
    EXPECT_EQ(placeholder, tree.GetNextVisibleItem(kind));

    // From the program, only the first expansion is told; a reset makes the next one first again.
    owner.notes.clear();
    tree.Expand(kind, TVE_COLLAPSE);
    tree.Expand(kind, TVE_EXPAND);
    EXPECT_TRUE(owner.notes.empty());
    // Only the deletion is recorded; the collapse itself, made by the program, is not. The item
    // needs a new child before it can be expanded again.
    tree.Expand(kind, TVE_COLLAPSE | TVE_COLLAPSERESET);
    EXPECT_EQ((std::vector<UINT>{TVN_DELETEITEM}), Codes()) << "the children go";
    EXPECT_EQ(nullptr, tree.GetChildItem(kind));
    tree.InsertItem("房间", kind);
    owner.notes.clear();
    tree.Expand(kind, TVE_EXPAND);
    EXPECT_EQ((std::vector<UINT>{TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}), Codes());

    // The user's clicks on the button are told every time.
    owner.notes.clear();
    CRect row;
    tree.GetItemRect(kind, row, FALSE);
    UINT flags = 0;
    // With lines at the root, a root item's button sits in the first indent column, so half an
    // indent is its middle.
    const CPoint button(tree.GetIndent() / 2, row.CenterPoint().y);
    EXPECT_EQ(kind, tree.HitTest(button, &flags));
    EXPECT_EQ(TVHT_ONITEMBUTTON, flags);
    tree.SendMessage(WM_LBUTTONDOWN, 0, At(button));
    tree.SendMessage(WM_LBUTTONUP, 0, At(button));
    EXPECT_EQ((std::vector<UINT>{TVN_ITEMEXPANDING, TVN_ITEMEXPANDED, NM_CLICK}), Codes());
    // The item was open, so the click toggles it shut and the action says so.
    EXPECT_EQ(TVE_COLLAPSE, owner.notes[0].action);
    EXPECT_EQ(0u, tree.GetItemState(kind, TVIS_EXPANDED));
}

TEST_F(TreeCtrlTest, SelectionNotifiesInOrderAndFollowsCollapse) {
    CTreeCtrl tree;
    Create(tree);
    const HTREEITEM type = tree.InsertItem("棋类");
    const HTREEITEM kind = tree.InsertItem("象棋", type);
    const HTREEITEM other = tree.InsertItem("牌类");
    ASSERT_TRUE(tree.SelectItem(kind));
    EXPECT_TRUE(tree.GetItemState(type, TVIS_EXPANDED)) << "selecting shows the item";
    std::vector<UINT> codes;
    // Filtered by code, because selecting a hidden item also opens its parent and those
    // notifications are in the same record.
    for (const auto& note : owner.notes) {
        if (note.code == TVN_SELCHANGING || note.code == TVN_SELCHANGED) {
            codes.push_back(note.code);
            EXPECT_EQ(nullptr, note.oldItem);
            EXPECT_EQ(kind, note.newItem);
            EXPECT_EQ(TVC_UNKNOWN, note.action);
        }
    }
    EXPECT_EQ((std::vector<UINT>{TVN_SELCHANGING, TVN_SELCHANGED}), codes);
    EXPECT_EQ(kind, tree.GetSelectedItem());
    EXPECT_EQ(TVIS_SELECTED, tree.GetItemState(kind, TVIS_SELECTED));

    owner.refuseSelection = true;
    EXPECT_FALSE(tree.SelectItem(other));
    EXPECT_EQ(kind, tree.GetSelectedItem());
    owner.refuseSelection = false;

    // Collapsing the parent of the selection selects the parent.
    tree.Expand(type, TVE_COLLAPSE);
    EXPECT_EQ(type, tree.GetSelectedItem());

    // A click on a label selects by mouse and then tells of the click; a double click and a right
    // click are told too.
    owner.notes.clear();
    // Taken after the collapse, since hiding `kind` moves this row up.
    const CPoint p = LabelPoint(tree, other);
    tree.SendMessage(WM_LBUTTONDOWN, 0, At(p));
    tree.SendMessage(WM_LBUTTONUP, 0, At(p));
    EXPECT_EQ((std::vector<UINT>{TVN_SELCHANGING, TVN_SELCHANGED, NM_CLICK}), Codes());
    EXPECT_EQ(TVC_BYMOUSE, owner.notes[1].action);
    EXPECT_EQ(type, owner.notes[1].oldItem);
    EXPECT_EQ(other, owner.notes[1].newItem);
    owner.notes.clear();
    tree.SendMessage(WM_LBUTTONDBLCLK, 0, At(p));
    tree.SendMessage(WM_LBUTTONUP, 0, At(p));
    tree.SendMessage(WM_RBUTTONDOWN, 0, At(p));
    tree.SendMessage(WM_RBUTTONUP, 0, At(p));
    // The item is already selected, so no selection change is told. The double click comes with
    // the press, the click with the release that follows it.
    EXPECT_EQ((std::vector<UINT>{NM_DBLCLK, NM_CLICK, NM_RCLICK}), Codes());

    owner.notes.clear();
    tree.SendMessage(WM_KEYDOWN, VK_UP);
    // `kind` is hidden in its collapsed parent, so the row above is `type`.
    EXPECT_EQ(type, tree.GetSelectedItem());
    EXPECT_EQ(TVC_BYKEYBOARD, owner.notes.back().action);
}

TEST_F(TreeCtrlTest, HitTestFlagsAndItemRectangles) {
    CTreeCtrl tree;
    Create(tree);
    const HTREEITEM type = tree.InsertItem("棋类");
    const HTREEITEM kind = tree.InsertItem("象棋", type);
    EXPECT_FALSE(tree.GetItemRect(kind, CRect(), TRUE)) << "inside a collapsed item";
    tree.Expand(type, TVE_EXPAND);
    CRect label;
    ASSERT_TRUE(tree.GetItemRect(kind, label, TRUE));
    CRect row;
    ASSERT_TRUE(tree.GetItemRect(kind, row, FALSE));
    EXPECT_EQ(0, row.left);
    EXPECT_EQ(200, row.right);
    EXPECT_EQ(label.top, row.top);
    // `kind` is one level down: one indent and one more put the label at twice the indent.
    EXPECT_EQ(static_cast<LONG>(2 * tree.GetIndent()), label.left)
        << "one indent for the root lines, one for the level";
    const int y = label.CenterPoint().y;
    struct Case {
        int x;
        UINT flags;
    };
    for (const Case c : {Case{2, TVHT_ONITEMINDENT}, Case{label.left + 2, TVHT_ONITEMLABEL},
                         Case{label.right + 5, TVHT_ONITEMRIGHT}}) {
        UINT flags = 0;
        EXPECT_EQ(kind, tree.HitTest(CPoint(c.x, y), &flags)) << c.x;
        EXPECT_EQ(c.flags, flags) << c.x;
    }
    UINT flags = 0;
    // Two rows are shown, so y = 150 is below them but still inside the control; x = 250 is beyond
    // its width of 200.
    EXPECT_EQ(nullptr, tree.HitTest(CPoint(10, 150), &flags));
    EXPECT_EQ(TVHT_NOWHERE, flags);
    EXPECT_EQ(nullptr, tree.HitTest(CPoint(250, 10), &flags));
    EXPECT_EQ(TVHT_TORIGHT, flags);
}

TEST_F(TreeCtrlTest, ReflectedClickReachesTheTreeBeforeItsParent) {
    CReflectingTree tree;
    Create(tree);
    const HTREEITEM item = tree.InsertItem("服务器");
    const CPoint p = LabelPoint(tree, item);
    tree.SendMessage(WM_LBUTTONDOWN, 0, At(p));
    tree.SendMessage(WM_LBUTTONUP, 0, At(p));
    EXPECT_EQ(1, tree.clicks);
    for (const auto& note : owner.notes) {
        EXPECT_NE(NM_CLICK, note.code) << "a reflected notification stops at the tree";
    }
}

TEST_F(TreeCtrlTest, HandlesOfNoItemOfTheTreeAreRefused) {
    CTreeCtrl tree;
    CTreeCtrl other;
    Create(tree);
    Create(other);
    const HTREEITEM root = tree.InsertItem("root");
    std::vector<HTREEITEM> items;
    // Enough items that the deleted one, number 700, and the last one are far apart in storage.
    for (int i = 0; i < 1200; ++i) { // more than one block of items
        items.push_back(tree.InsertItem(("item" + std::to_string(i)).c_str(), root));
    }
    const HTREEITEM foreign = other.InsertItem("elsewhere");
    const HTREEITEM gone = items[700];
    ASSERT_TRUE(tree.DeleteItem(gone));
    EXPECT_EQ(1200u, tree.GetCount());
    // A deleted item, an item of another tree, an address inside an item and one of no item.
    const HTREEITEM inside = reinterpret_cast<HTREEITEM>(reinterpret_cast<char*>(items[5]) + 1);
    std::vector<char> elsewhere(256);
    const HTREEITEM none = reinterpret_cast<HTREEITEM>(elsewhere.data());
    // A bad handle gets an empty text, FALSE or null, and the tree stays as it was. `gone` is
    // tried before the next insertion, since a new item in the same slot may have the same handle.
    for (const HTREEITEM bad : {gone, foreign, inside, none}) {
        EXPECT_EQ(CString(), tree.GetItemText(bad));
        EXPECT_FALSE(tree.SetItemText(bad, "x"));
        EXPECT_EQ(nullptr, tree.InsertItem("child", bad));
    }
    // The slot of the deleted item is reused, and its new item is one of the tree again.
    const HTREEITEM again = tree.InsertItem("again", root);
    EXPECT_EQ(CString("again"), tree.GetItemText(again));
    EXPECT_EQ(1201u, tree.GetCount());
    EXPECT_EQ(CString("item1199"), tree.GetItemText(items[1199]));
    EXPECT_EQ(CString("elsewhere"), other.GetItemText(foreign));
}

TEST_F(TreeCtrlTest, AHundredThousandItemsStayQuickToShowAndFind) {
    CTreeCtrl tree;
    Create(tree);
    const HTREEITEM root = tree.InsertItem("全部");
    HTREEITEM last = nullptr;
    for (int i = 0; i < 100000; ++i) {
        // Appending must not walk the siblings already there: for 100000 items that would come to
        // about 5 billion steps.
        last = tree.InsertItem(("房间" + std::to_string(i)).c_str(), root);
    }
    EXPECT_EQ(100001u, tree.GetCount());
    // Has to open the root and scroll to the last row. The rectangle and hit test below then work
    // on scrolled positions, where the label must end within the tree's height of 200.
    ASSERT_TRUE(tree.EnsureVisible(last));
    EXPECT_TRUE(tree.GetItemState(root, TVIS_EXPANDED));
    CRect label;
    ASSERT_TRUE(tree.GetItemRect(last, label, TRUE));
    EXPECT_LE(label.bottom, 200);
    EXPECT_EQ(last, tree.HitTest(label.CenterPoint()));
    tree.UpdateWindow();
    EXPECT_EQ(CString("房间99999"), tree.GetItemText(last));
}

} // namespace
