// The hyperlink and the transparent label on the headless display.

#include "lobby/core/navigation/NavigationHost.h"
#include "lobby/core/widgets/SkinHyperLink.h"
#include "lobby/core/widgets/TransStatic.h"
#include "platform/display/Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"
#include "tests/support/Canvas.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

using lobby::CTransStatic;

namespace {

// Sends window messages to a hyperlink and a transparent label placed on a parent window, and
// checks what they report, draw and pass on. The recording host and the recording owner append to
// one log held by the LabelsTest fixture, so the order of its entries is the order of the calls.
// The wrap tests need no window: WrapLines gets a canvas device context with a font selected, and
// its lines are measured in that same context. The last test reads pixels back from the parent's
// surface to see whether old text was erased.
class CRecordingHost : public INavigationHost {
public:
    HWND GetNavigationTarget() override { return nullptr; }
    BOOL ShowPlaceView(int) override { return TRUE; }
    void FindSeat(int, int, BOOL) override {}
    void ShowOptions(UINT) override {}
    int ShowMyInfo() override { return 0; }
    void PopupRoomMenu() override {}
    void CallNetAdmin() override {}
    BOOL NavigatePlaceWeb(LPCSTR url, int, int) override {
        m_Log.push_back("open " + std::string(url));
        return TRUE;
    }
    BOOL ShowTransfer() override { return TRUE; }
    BOOL ShowSafeBox() override { return TRUE; }
    void PlaceWebCommand(NavigationWebCommand) override {}
    // A reference to the fixture's vector, shared with CRecordingOwner. The vector must outlive
    // both recorders, which is why LabelsTest declares m_Log before them.
    std::vector<std::string>& m_Log;
    explicit CRecordingHost(std::vector<std::string>& log) : m_Log(log) {}
};

class CRecordingOwner : public ITemp {
public:
    explicit CRecordingOwner(std::vector<std::string>& log) : m_Log(log) {}
    void OnLinkClick(CSkinHyperLink* link) override {
        m_Log.push_back("owner " + std::string(link->GetUrl()));
    }
    std::vector<std::string>& m_Log;
};

class LabelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        ASSERT_TRUE(
            m_Parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, nullptr, nullptr));
        // The host is set on the class, not on one link, so it serves each link a test creates.
        // TearDown sets it back to null because m_Host dies with the fixture.
        CSkinHyperLink::SetPlaceWebHost(&m_Host);
    }
    void TearDown() override {
        CSkinHyperLink::SetPlaceWebHost(nullptr);
        m_Parent.DestroyWindow();
    }
    std::vector<std::string> m_Log;
    CRecordingHost m_Host{m_Log};
    CRecordingOwner m_Owner{m_Log};
    CWnd m_Parent;
};

TEST_F(LabelsTest, AClickTellsTheOwnerFirstThenOpensTheAddressEvenAnEmptyOne) {
    for (const char* url : {"http://127.0.0.1/club.htm", ""}) {
        m_Log.clear();
        CSkinHyperLink link(&m_Owner);
        ASSERT_TRUE(
            link.Create("立即加入社团", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 26), &m_Parent, 1414));
        link.SetUrl(url);
        EXPECT_NE(link.GetStyle() & SS_NOTIFY, 0u);
        EXPECT_EQ(link.GetToolTip().GetToolCount(), *url != 0 ? 1 : 0);
        // The click is played as the notification a static control sends its parent: the control's
        // id in the low word, STN_CLICKED in the high word, its handle in lParam. The link only
        // hears of it through the parent's command handling.
        m_Parent.SendMessage(WM_COMMAND, MAKEWPARAM(1414, STN_CLICKED),
                             reinterpret_cast<LPARAM>(link.GetSafeHwnd()));
        // Comparing the whole vector checks the order and also that nothing else was called. For
        // the empty address the entries are "owner " and "open ".
        EXPECT_EQ(m_Log, (std::vector<std::string>{"owner " + std::string(url), "open " + std::string(url)}));
        link.DestroyWindow();
    }
}

TEST_F(LabelsTest, HoverTurnsTheTextRedAndLeavingRestoresIt) {
    CSkinHyperLink link;
    ASSERT_TRUE(link.Create("link", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 26), &m_Parent, 1166));
    EXPECT_EQ(link.GetTextColour(), LINK_NORMAL_COLOUR);
    // Both mouse messages are sent by hand, so the result does not depend on where the real cursor
    // is.
    link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(link.GetTextColour(), LINK_HOVER_COLOUR);
    link.SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(link.GetTextColour(), LINK_NORMAL_COLOUR);
    link.DestroyWindow();
}

// The wrap of the transparent label, measured in its own font.
class WrapTest : public ::testing::Test {
protected:
    // The font stays selected for the whole test, so Width and WrapLines measure with the same
    // one.
    WrapTest() {
        LOGFONT font{};
        font.lfHeight = 12;
        std::strcpy(font.lfFaceName, "宋体");
        m_hFont = CreateFontIndirect(&font);
        m_hOld = SelectObject(m_Canvas.dc(), m_hFont);
    }
    ~WrapTest() override {
        // The old font goes back first, because a font must not be deleted while it is selected
        // into a device context.
        SelectObject(m_Canvas.dc(), m_hOld);
        DeleteObject(m_hFont);
    }
    // The length passed is in bytes, so a double-byte character counts as two.
    int Width(const std::string& text) {
        SIZE size{};
        GetTextExtentPoint32(m_Canvas.dc(), text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    test::Canvas m_Canvas{200, 100};
    HFONT m_hFont;
    HGDIOBJ m_hOld;
};

TEST_F(WrapTest, AFittingTextStaysOneLineAOnePixelTooWideOneWraps) {
    const std::string text = "金币：12345";
    // The limit is exclusive: a text must be narrower than the given width. With one pixel to
    // spare it stays whole; at exactly its own width it breaks in two.
    EXPECT_EQ(CTransStatic::WrapLines(m_Canvas.dc(), text, Width(text) + 1), std::vector<std::string>{text});
    const auto lines = CTransStatic::WrapLines(m_Canvas.dc(), text, Width(text));
    ASSERT_EQ(lines.size(), 2u);
    // The break neither drops nor adds a character.
    EXPECT_EQ(lines[0] + lines[1], text);
    EXPECT_LT(Width(lines[0]), Width(text));
}

TEST_F(WrapTest, DoubleByteCharactersStayWholeAndAWideCharacterLeavesFiveEmptyLines) {
    const std::string text = "保险柜存取金币转账服务说明文字";
    const int width = Width("保险柜") + 3;
    std::string joined;
    for (const std::string& line : CTransStatic::WrapLines(m_Canvas.dc(), text, width)) {
        // The text holds double-byte characters only, so an odd byte count means half a character.
        EXPECT_EQ(line.size() % 2, 0u) << "a character split between lines";
        EXPECT_LE(Width(line), width);
        joined += line;
    }
    // The lines are compared with the start of the text, so they may end before it does but may
    // not skip or reorder anything.
    EXPECT_EQ(joined, text.substr(0, joined.size()));

    // One pixel less than a character lets nothing fit. The result is then the full number of
    // lines, each empty, not an empty vector.
    const auto empty = CTransStatic::WrapLines(m_Canvas.dc(), "宽宽", Width("宽") - 1);
    EXPECT_EQ(empty, std::vector<std::string>(TRANS_STATIC_MAX_LINES, ""));
}

TEST_F(LabelsTest, SetNumberWithoutABackgroundClearsTheOldText) {
    CTransStatic label;
    ASSERT_TRUE(label.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), &m_Parent, 1));
    test::PumpPending();
    // The colours right of the first digit's place.
    auto colours = [&] {
        std::set<COLORREF> seen;
        // The ranges are the label's rectangle in the parent without its first 20 pixels. A count
        // of 1 means a plain background there.
        for (int x = 30; x < 110; ++x) {
            for (int y = 10; y < 30; ++y) {
                seen.insert(test::SurfacePixel(m_Parent.GetSafeHwnd(), x, y));
            }
        }
        return seen.size();
    };
    label.SetNumber(88888888);
    // This shows that the sampled area does catch text, so the single colour after SetNumber(1)
    // means the old digits were erased.
    EXPECT_GT(colours(), 1u);
    label.SetNumber(1);
    EXPECT_EQ(label.GetText(), "1");
    EXPECT_EQ(colours(), 1u) << "the eights right of the one are gone";
    label.DestroyWindow();
}

} // namespace
