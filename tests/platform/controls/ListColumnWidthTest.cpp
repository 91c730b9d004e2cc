// A report list's column fitted to its items' texts (LVSCW_AUTOSIZE): measured in the list's own
// font, with the label's margins and what stands before the label, through the framework object
// and through the message the system's code sends.

#include "platform/mfc/ListCtrl.h"

#include "platform/controls/ImageListApi.h"
#include "platform/display/Display.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ListColumnWidthTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER,
                                CRect(0, 0, 300, 200), &owner, 1210));
        list.InsertColumn(0, "", LVCFMT_LEFT, 500);
        list.InsertColumn(1, "", LVCFMT_LEFT, 40);
    }
    void TearDown() override {
        list.DestroyWindow();
        owner.DestroyWindow();
        if (font != nullptr) {
            DeleteObject(font);
        }
        if (images != nullptr) {
            ImageList_Destroy(images);
        }
    }
    void Add(const std::vector<std::string>& texts) {
        for (const std::string& text : texts) {
            const int at = list.InsertItem(list.GetItemCount(), text.c_str());
            list.SetItemText(at, 1, text.c_str());
        }
    }
    int Widest(const std::vector<std::string>& texts) {
        int widest = 0;
        for (const std::string& text : texts) {
            widest = std::max(widest, list.GetStringWidth(text.c_str()));
        }
        return widest;
    }

    CWnd owner;
    CListCtrl list;
    HFONT font = nullptr;
    HIMAGELIST images = nullptr;
};

const std::vector<std::string> kPhrases = {"快点吧", "祝大家好运！祝大家好运！", "ok"};

TEST_F(ListColumnWidthTest, TheColumnTakesTheWidestTextWithTheLabelsMargins) {
    Add(kPhrases);
    const int widest = Widest(kPhrases);
    ASSERT_GT(widest, list.GetStringWidth("快点吧"));
    ASSERT_TRUE(list.SetColumnWidth(0, LVSCW_AUTOSIZE));
    // The item's own text starts 2 pixels into its label, a sub-item's as far as its end margin.
    EXPECT_EQ(list.GetColumnWidth(0), widest + 2 + 6);
    ASSERT_TRUE(list.SetColumnWidth(1, LVSCW_AUTOSIZE));
    EXPECT_EQ(list.GetColumnWidth(1), widest + 6 + 6);
    // The widest label holds its text whole.
    CRect label;
    list.GetItemRect(1, label, LVIR_LABEL);
    EXPECT_EQ(label.Width(), widest + 8);

    // The message as the system's code sends it (the width in the low 16 bits).
    list.SetColumnWidth(0, 500);
    list.SendMessage(LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(static_cast<WORD>(LVSCW_AUTOSIZE), 0));
    EXPECT_EQ(list.GetColumnWidth(0), widest + 8);
    EXPECT_FALSE(list.SetColumnWidth(2, LVSCW_AUTOSIZE)) << "no third column";
}

TEST_F(ListColumnWidthTest, AnEmptyListKeepsTheMarginsOnly) {
    ASSERT_TRUE(list.SetColumnWidth(0, LVSCW_AUTOSIZE));
    EXPECT_EQ(list.GetColumnWidth(0), 8);
}

TEST_F(ListColumnWidthTest, TheListsFontMeasuresTheTexts) {
    Add(kPhrases);
    list.SetColumnWidth(0, LVSCW_AUTOSIZE);
    const int small = list.GetColumnWidth(0);
    font = CreateFont(24, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH, "新宋体");
    list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    list.SetColumnWidth(0, LVSCW_AUTOSIZE);
    EXPECT_GT(list.GetColumnWidth(0), small);
    EXPECT_EQ(list.GetColumnWidth(0), Widest(kPhrases) + 8);
}

TEST_F(ListColumnWidthTest, ImagesAndIndentStandBeforeTheLabel) {
    Add(kPhrases);
    const int widest = Widest(kPhrases);
    images = ImageList_Create(16, 16, ILC_COLOR24, 1, 1);
    list.SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
    list.SetColumnWidth(0, LVSCW_AUTOSIZE);
    EXPECT_EQ(list.GetColumnWidth(0), 16 + widest + 8) << "the image's place, with or without an image";
    LVITEM indent{};
    indent.mask = LVIF_INDENT;
    indent.iItem = 2; // the shortest text, two images in
    indent.iIndent = 2;
    list.SetItem(&indent);
    list.SetColumnWidth(0, LVSCW_AUTOSIZE);
    EXPECT_EQ(list.GetColumnWidth(0), std::max(16 + widest, 48 + list.GetStringWidth("ok")) + 8);

    // A sub-item's image counts only with sub-item images on and for an item that has one.
    list.SetItem(0, 1, LVIF_IMAGE, nullptr, 0, 0, 0, 0);
    list.SetColumnWidth(1, LVSCW_AUTOSIZE);
    EXPECT_EQ(list.GetColumnWidth(1), widest + 12);
    list.SetExtendedStyle(LVS_EX_SUBITEMIMAGES);
    list.SetItem(1, 1, LVIF_IMAGE, nullptr, 0, 0, 0, 0);
    list.SetColumnWidth(1, LVSCW_AUTOSIZE);
    EXPECT_EQ(list.GetColumnWidth(1), 16 + widest + 12) << "item 1 holds the widest text";
}

} // namespace
