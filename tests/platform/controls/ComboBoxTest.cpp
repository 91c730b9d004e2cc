/*
 * A sorted drop-down list driven without a message loop: its calls return indexes and counts
 * directly, and the owner collects the notification codes its parent would get. The steps build on
 * each other, since adding, selecting and deleting move the same three entries.
 */
#include "platform/mfc/ComboBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CComboOwner : public CWnd {
public:
    std::vector<UINT> codes;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        codes.push_back(HIWORD(wParam));
        return TRUE;
    }
};

TEST(CComboBox, SortedItemsDataFindStringExactIgnoringCaseAndSelChange) {
    CComboOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 0, 100, 20), &owner, 9));
    EXPECT_EQ(0, combo.AddString("Socks5"));
    // "HTTP" sorts before "Socks5" and pushes it from 0 to 1, where the later lines look for it.
    EXPECT_EQ(0, combo.AddString("HTTP"));
    EXPECT_EQ(2, combo.AddString("直接连接"));
    EXPECT_EQ(1, combo.FindStringExact(-1, "socks5"));
    EXPECT_EQ(CB_ERR, combo.FindStringExact(-1, "socks"));
    EXPECT_EQ(1, combo.FindString(-1, "soc"));
    // The search begins after entry 0, so it reaches 0 last.
    EXPECT_EQ(0, combo.FindStringExact(0, "http")) << "the search wraps around";
    combo.SetItemData(1, 1080);
    EXPECT_EQ(1080u, combo.GetItemData(1));
    EXPECT_EQ(1, combo.SetCurSel(1));
    char text[16];
    // The length comes back without the closing zero.
    EXPECT_EQ(6, combo.GetLBText(1, text));
    EXPECT_STREQ("Socks5", text);
    combo.GetWindowText(text, sizeof text);
    EXPECT_STREQ("Socks5", text) << "a drop-down list shows its selection";
    EXPECT_TRUE(owner.codes.empty()) << "a selection made by the program is not notified";
    combo.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(2, combo.GetCurSel());
    ASSERT_EQ(1u, owner.codes.size());
    EXPECT_EQ(CBN_SELCHANGE, owner.codes[0]);
    EXPECT_EQ(CB_ERR, combo.SetCurSel(7));
    EXPECT_EQ(-1, combo.GetCurSel());
    // Deleting returns how many entries remain.
    EXPECT_EQ(2, combo.DeleteString(0));
    owner.DestroyWindow();
}

} // namespace
