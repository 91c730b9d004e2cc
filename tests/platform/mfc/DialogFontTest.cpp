// A dialog made from a template with a font gives that font to the controls the template creates,
// answers WM_GETFONT with it and frees it after its controls are gone.

#include "platform/controls/EditTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/mfc/Dialog.h"

#include "platform/display/Display.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

constexpr int kLabel = 100, kField = 101, kOwnFont = 102, kProbe = 103;
constexpr char kProbeClass[] = "ZbDialogFontProbe";

// Whether the font a probe control was given still exists when the probe gets its last message.
DWORD g_fontTypeAtProbeEnd = 0;

// Remembers the font from WM_SETFONT and asks for its object type in WM_NCDESTROY, where
// GetObjectType gives 0 if the font is already deleted. The font is kept in one static for the
// whole class, so the answer is meaningful for one probe window at a time, and only if that probe
// was given a font.
LRESULT CALLBACK ProbeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    static HFONT font = nullptr;
    if (message == WM_SETFONT) {
        font = reinterpret_cast<HFONT>(wParam);
        return 0;
    }
    if (message == WM_NCDESTROY) {
        g_fontTypeAtProbeEnd = ::GetObjectType(font);
    }
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}

// Runs before each test. The result is ignored, since the class may still be registered from an
// earlier test.
void RegisterProbeClass() {
    WNDCLASS wc{};
    wc.lpfnWndProc = &ProbeProc;
    wc.lpszClassName = kProbeClass;
    ::RegisterClass(&wc);
}

// An empty face makes a template without a font, whatever the points: the stock case passes 12
// with it and still gets no dialog font.
std::shared_ptr<platform::DialogTemplate> MakeTemplate(std::string face, WORD points) {
    auto t = std::make_shared<platform::DialogTemplate>();
    t->caption = "字体";
    t->style = WS_POPUP | WS_CAPTION;
    t->fontFace = std::move(face);
    t->fontPoints = points;
    t->cx = 160;
    t->cy = 100;
    // The label and the field carry the same text in every dialog made here, so a difference in
    // the height of their ink comes from the font.
    t->controls = {
        {kLabel, "Static", "测试Wg", WS_VISIBLE | SS_LEFT, 4, 4, 100, 20},
        {kField, "Edit", "测试Wg", WS_VISIBLE | ES_AUTOHSCROLL, 4, 28, 100, 20},
        {kOwnFont, "Static", "自己", WS_VISIBLE | SS_LEFT, 4, 52, 100, 20},
        {kProbe, kProbeClass, "", WS_VISIBLE, 4, 76, 10, 10},
    };
    return t;
}

// Sets its own font on one control in OnInitDialog, as the owners of skinned labels do.
class CFontDlg : public CDialog {
public:
    // This object owns the font and deletes it in its destructor, so the dialog must leave it
    // alone when it frees the template's font.
    HFONT own = ::CreateFont(-20, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    HFONT fontAtInit = nullptr;
    ~CFontDlg() override { ::DeleteObject(own); }

protected:
    BOOL OnInitDialog() override {
        // Read here to show that the label already has its font when WM_INITDIALOG arrives.
        fontAtInit = reinterpret_cast<HFONT>(::SendMessage(::GetDlgItem(m_hWnd, kLabel), WM_GETFONT, 0, 0));
        ::SendMessage(::GetDlgItem(m_hWnd, kOwnFont), WM_SETFONT, reinterpret_cast<WPARAM>(own), FALSE);
        return FALSE;
    }
};

// The number of pixel rows of a control that are not all `background`: how tall its text is drawn.
int InkRows(HWND control, COLORREF background) {
    RECT client{};
    ::GetClientRect(control, &client);
    const HDC dc = ::GetDC(control);
    int rows = 0;
    // The first pixel that differs counts the row and ends its scan, so the result is the number
    // of rows with ink, and blank rows between strokes are left out.
    for (LONG y = 0; y < client.bottom; ++y) {
        for (LONG x = 0; x < client.right; ++x) {
            if (::GetPixel(dc, x, y) != background) {
                ++rows;
                break;
            }
        }
    }
    ::ReleaseDC(control, dc);
    return rows;
}

// Null means the control was given no font and draws with the stock one.
HFONT FontOf(HWND window) {
    return reinterpret_cast<HFONT>(::SendMessage(window, WM_GETFONT, 0, 0));
}

// What was seen while the dialog was up. The font handle does not keep the font alive; after the
// dialog is gone it serves only to ask whether the object still exists.
struct Shown {
    HFONT dialogFont = nullptr;
    int labelRows = 0;
    int fieldRows = 0;
};

Shown ShowDialog(CFontDlg& dialog, std::shared_ptr<platform::DialogTemplate> t) {
    Shown shown;
    // ASSERT_TRUE cannot be used here, as it returns without a value and this function has to
    // return one.
    EXPECT_TRUE(dialog.CreateIndirect(std::move(t), nullptr));
    // The redraw below paints the dialog and its children at once, with no message loop; InkRows
    // would otherwise read controls that are not drawn yet.
    dialog.ShowWindow(SW_SHOW);
    ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    shown.dialogFont = FontOf(dialog);
    // The static stands on the dialog's face colour and the edit on the window colour, so each is
    // counted against its own background.
    shown.labelRows = InkRows(::GetDlgItem(dialog, kLabel), ::GetSysColor(COLOR_BTNFACE));
    shown.fieldRows = InkRows(::GetDlgItem(dialog, kField), ::GetSysColor(COLOR_WINDOW));
    return shown;
}

class DialogFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        RegisterProbeClass();
        // A value left by an earlier test could otherwise pass for this one's.
        g_fontTypeAtProbeEnd = 0;
    }
};

TEST_F(DialogFontTest, TheTemplatesFontReachesItsControlsAndIsFreedAfterThem) {
    CFontDlg dialog;
    const Shown big = ShowDialog(dialog, MakeTemplate("宋体", 12));
    ASSERT_NE(nullptr, big.dialogFont);
    LOGFONT lf{};
    ASSERT_EQ(static_cast<int>(sizeof lf), ::GetObject(big.dialogFont, sizeof lf, &lf));
    // 12 * 96 / 72 = 16; the minus sign asks for the height of the characters rather than of the
    // line.
    EXPECT_EQ(-16, lf.lfHeight) << "12 points at 96 dpi";
    EXPECT_EQ(GB2312_CHARSET, lf.lfCharSet);
    EXPECT_STREQ("宋体", lf.lfFaceName);
    EXPECT_EQ(big.dialogFont, dialog.fontAtInit) << "the controls have it before WM_INITDIALOG";
    for (int id : {kLabel, kField}) {
        EXPECT_EQ(big.dialogFont, FontOf(::GetDlgItem(dialog, id))) << id;
    }
    EXPECT_EQ(dialog.own, FontOf(::GetDlgItem(dialog, kOwnFont))) << "a font set in OnInitDialog stays";
    dialog.DestroyWindow();
    // The probe recorded this while the dialog was being destroyed, whereas the next two checks
    // ask about the fonts as they are now.
    EXPECT_EQ(static_cast<DWORD>(OBJ_FONT), g_fontTypeAtProbeEnd) << "still there for the last control";
    EXPECT_EQ(0u, ::GetObjectType(big.dialogFont)) << "freed with the dialog";
    EXPECT_EQ(static_cast<DWORD>(OBJ_FONT), ::GetObjectType(dialog.own)) << "the owner's font is its own";

    // Without a font the controls keep the stock one, and draw smaller than with 12 points.
    CFontDlg plain;
    const Shown stock = ShowDialog(plain, MakeTemplate("", 12));
    EXPECT_EQ(nullptr, stock.dialogFont);
    EXPECT_EQ(nullptr, FontOf(::GetDlgItem(plain, kLabel)));
    EXPECT_GT(stock.labelRows, 0);
    EXPECT_GT(stock.fieldRows, 0);
    // The fonts are 16 and 12 pixels high. Three rows of difference leave one for glyphs that do
    // not fill their height.
    EXPECT_GE(big.labelRows, stock.labelRows + 3) << "the static's text is taller";
    EXPECT_GE(big.fieldRows, stock.fieldRows + 3) << "the edit's text is taller";
    plain.DestroyWindow();
}

TEST_F(DialogFontTest, AModalRunFreesItsFontWhenItEnds) {
    class CEndingDlg : public CDialog {
    public:
        HFONT font = nullptr;

    protected:
        BOOL OnInitDialog() override {
            // Kept in a member because the window can no longer be asked once DoModal has
            // returned.
            font = FontOf(m_hWnd);
            EndDialog(IDOK);
            return TRUE;
        }
    } dialog;
    auto t = MakeTemplate("宋体", 9);
    t->fontWeight = FW_BOLD;
    dialog.InitModalIndirect(t);
    EXPECT_EQ(IDOK, dialog.DoModal());
    // GetObjectType gives 0 for a null handle too, so without this the next check would pass for a
    // dialog that never had a font.
    ASSERT_NE(nullptr, dialog.font);
    EXPECT_EQ(0u, ::GetObjectType(dialog.font));
    EXPECT_EQ(static_cast<DWORD>(OBJ_FONT), g_fontTypeAtProbeEnd);
}

} // namespace
