// The countdown message box on the headless display: its size from the text, its buttons in both
// modes, and the countdown that answers by itself.

#include "lobby/services/DlgMessage.h"
#include "platform/display/Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

TEST(DlgMessageLayout, TheTextSizesTheBox) {
    const struct {
        int averageWidth, height;
        std::size_t bytes;
        LONG width, textHeight;
    } cases[] = {
        {7, 12, 0, 0, 0},        // no text: nothing
        {7, 12, 2, 12, 12},      // 2 x (7 - 1) wide, one line: a window of 112
        {7, 12, 56, 336, 12},    // 450 / 8 = 56 bytes fill one line
        {7, 12, 57, 342, 24},    // one more starts the second
        {7, 12, 1000, 450, 216}, // the width stops at 450; 18 lines
    };
    for (const auto& c : cases) {
        const SIZE size = CDlgMessage::TextSize(c.averageWidth, c.height, c.bytes);
        EXPECT_EQ(size.cx, c.width) << c.bytes;
        EXPECT_EQ(size.cy, c.textHeight) << c.bytes;
    }
}

// A box that, once up, lets the test act on it, and notes the counting button's caption at each tick.
class WatchedMessage : public CDlgMessage {
public:
    WatchedMessage(BOOL countdown, int seconds, BOOL yesNo)
        : CDlgMessage(countdown, seconds, yesNo, nullptr) {}
    std::function<void(WatchedMessage&)> m_OnShown;
    std::vector<std::string> m_Captions;
    BOOL m_bYesNoMode = FALSE;

protected:
    BOOL OnInitDialog() override {
        const BOOL result = CDlgMessage::OnInitDialog();
        if (m_OnShown) {
            m_OnShown(*this);
        }
        return result;
    }
    void OnTimer(UINT_PTR nIDEvent) override {
        CDlgMessage::OnTimer(nIDEvent);
        if (GetSafeHwnd() != nullptr) {
            char text[32]{};
            GetDlgItemText(m_bYesNoMode ? IDC_MESSAGE_NO : IDOK, text, sizeof text);
            m_Captions.emplace_back(text);
        }
    }
};

class DlgMessageTest : public ::testing::Test {
protected:
    void SetUp() override { platform::display::InstallPresenter(); }

    // Runs the box with `ticks` countdown ticks waiting in its queue, or with a command pressed.
    static INT_PTR Run(WatchedMessage& box, int ticks, int press = 0) {
        box.m_OnShown = [ticks, press](WatchedMessage& shown) {
            for (int i = 0; i < ticks; ++i) {
                shown.PostMessage(WM_TIMER, IDT_MESSAGE_COUNTDOWN, 0);
            }
            if (press != 0) {
                shown.PostMessage(WM_COMMAND, static_cast<WPARAM>(press), 0);
            }
        };
        return box.DoModal();
    }
};

TEST_F(DlgMessageTest, TheCountdownShowsTheSecondsAndAnswersNoOrOk) {
    WatchedMessage update(TRUE, 15, TRUE);
    update.m_bYesNoMode = TRUE;
    update.SetMessage("游戏大厅已经更新,是否升级为新版本:[2.0]");
    EXPECT_EQ(Run(update, 16), IDNO);
    ASSERT_EQ(update.m_Captions.size(), 16u);
    EXPECT_EQ(update.m_Captions[0], "否(15)");
    EXPECT_EQ(update.m_Captions[14], "否(1)");
    EXPECT_EQ(update.m_Captions[15], "否(1)") << "the sixteenth tick ends the box";

    WatchedMessage notice(TRUE, 2, FALSE);
    EXPECT_EQ(Run(notice, 3), IDOK);
    EXPECT_EQ(notice.m_Captions, (std::vector<std::string>{"确定(2)", "确定(1)", "确定(1)"}));

    for (BOOL yesNo : {TRUE, FALSE}) {
        WatchedMessage at_once(TRUE, 0, yesNo);
        EXPECT_EQ(Run(at_once, 1), yesNo ? IDNO : IDOK) << "0 seconds answer at the first tick";
    }
}

TEST_F(DlgMessageTest, ButtonsAnswerYesNoOkOrCancel) {
    const struct {
        BOOL yesNo;
        int press;
        INT_PTR result;
    } cases[] = {
        {TRUE, IDOK, IDYES}, {TRUE, IDC_MESSAGE_NO, IDNO}, {TRUE, IDCANCEL, IDCANCEL},
        {FALSE, IDOK, IDOK}, {FALSE, IDCANCEL, IDCANCEL},
    };
    for (const auto& c : cases) {
        WatchedMessage box(FALSE, 30, c.yesNo);
        box.SetMessage("要购买这个道具吗？");
        EXPECT_EQ(Run(box, 0, c.press), c.result) << c.yesNo << " " << c.press;
        EXPECT_TRUE(box.m_Captions.empty());
    }
}

TEST_F(DlgMessageTest, TheBoxFitsItsTextAndPlacesItsButtons) {
    for (BOOL yesNo : {TRUE, FALSE}) {
        WatchedMessage box(FALSE, 0, yesNo);
        box.SetMessage("服务器将在五分钟后维护");
        std::string firstCaption;
        box.m_OnShown = [&](WatchedMessage& shown) {
            TEXTMETRIC metrics{};
            CWnd* text = shown.GetDlgItem(IDC_MESSAGE_TEXT);
            const HDC dc = ::GetDC(text->GetSafeHwnd());
            const HGDIOBJ old =
                SelectObject(dc, reinterpret_cast<HFONT>(text->SendMessage(WM_GETFONT, 0, 0)));
            GetTextMetrics(dc, &metrics);
            SelectObject(dc, old);
            ::ReleaseDC(text->GetSafeHwnd(), dc);
            const SIZE size = CDlgMessage::TextSize(metrics.tmAveCharWidth, metrics.tmHeight, 22);
            // The text keeps its width from the byte count; its height is at least the byte
            // count's lines and holds every line the text wraps to.
            CRect placed;
            text->GetWindowRect(&placed);
            shown.ScreenToClient(&placed);
            EXPECT_EQ(placed.TopLeft(), CPoint(50, 30));
            EXPECT_EQ(placed.Width(), size.cx);
            EXPECT_GE(placed.Height(), size.cy);
            EXPECT_GE(placed.Height(), 2 * metrics.tmHeight) << "22 bytes of double-byte text wrap once";
            CRect window;
            shown.GetWindowRect(&window);
            EXPECT_EQ(window.Width(), size.cx + 100);
            EXPECT_EQ(window.Height(), placed.Height() + 100);
            CRect ok;
            shown.GetDlgItem(IDOK)->GetWindowRect(&ok);
            shown.ScreenToClient(&ok);
            EXPECT_EQ(ok.top, placed.Height() + 40);
            EXPECT_EQ(ok.Width(), 60);
            EXPECT_EQ(ok.left, yesNo ? (size.cx + 100) / 2 - 65 : (size.cx + 40) / 2);
            EXPECT_EQ((shown.GetDlgItem(IDC_MESSAGE_NO)->GetStyle() & WS_VISIBLE) != 0, yesNo != FALSE);
            char caption[32]{};
            shown.GetDlgItemText(IDOK, caption, sizeof caption);
            firstCaption = caption;
            shown.PostMessage(WM_COMMAND, IDCANCEL, 0);
        };
        box.DoModal();
        EXPECT_EQ(firstCaption, yesNo ? "是" : "确定(&O)");
    }
}

} // namespace
