// The password card: its display form, and which endings count as an answer.

#include "lobby/logon/DlgPswCard.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/user/User.h"
#include "platform/user/VirtualKeys.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(PswCardTest, DisplayFormSetsCoordinatesApart) {
    EXPECT_EQ(CDlgPswCard::DisplayForm("A1B2C3"), "A1 B2 C3");
    EXPECT_EQ(CDlgPswCard::DisplayForm("1A2b"), "1 A2b");
    EXPECT_EQ(CDlgPswCard::DisplayForm(""), "");
    CDlgPswCard card;
    EXPECT_FALSE(card.SetChallenge(nullptr));
    EXPECT_TRUE(card.SetChallenge("A1B2C3D4E5F6G7H8I9J0K1L2M3N4O5P6Q7"));
    EXPECT_EQ(std::string(card.GetChallenge()).size(), 31u);
}

// Runs the card and, inside its modal loop, does what `act` does to it.
INT_PTR RunCard(CDlgPswCard& card, std::function<void(HWND)> act) {
    struct Step {
        CDlgPswCard* card;
        std::function<void(HWND)> act;
    } step{&card, std::move(act)};
    // A timer of a window of the test's own reaches it inside the card's loop.
    static Step* current = nullptr;
    current = &step;
    WNDCLASS wc{};
    wc.lpszClassName = "PswCardTestHost";
    wc.lpfnWndProc = +[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_TIMER && current != nullptr && current->card->m_hWnd != nullptr) {
            KillTimer(h, 1);
            current->act(current->card->m_hWnd);
            return 0;
        }
        return DefWindowProc(h, m, w, l);
    };
    RegisterClass(&wc);
    HWND host = CreateWindowEx(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    SetTimer(host, 1, 1, nullptr);
    const INT_PTR result = card.DoModal();
    current = nullptr;
    DestroyWindow(host);
    return result;
}

TEST(PswCardTest, OnlyOkWithAnAnswerAccepts) {
    std::vector<std::string> boxes;
    platform::SetMessageBoxResponder([&](const platform::MessageBoxRequest& box) {
        boxes.push_back(box.text);
        return IDOK;
    });
    CDlgPswCard card;
    card.SetChallenge("A1B2");
    // Escape and the close box refuse, even with an answer typed.
    EXPECT_NE(RunCard(card,
                      [](HWND h) {
                          SetWindowText(GetDlgItem(h, IDC_PSWCARD_ANSWER), "123");
                          SendMessage(h, WM_COMMAND, IDCANCEL, 0);
                      }),
              IDOK);
    EXPECT_FALSE(card.IsAccepted());
    EXPECT_NE(RunCard(card,
                      [](HWND h) {
                          SetWindowText(GetDlgItem(h, IDC_PSWCARD_ANSWER), "123");
                          SendMessage(h, WM_CLOSE, 0, 0);
                      }),
              IDOK);
    EXPECT_FALSE(card.IsShowing());
    // OK without an answer asks for one and stays; with one it accepts.
    EXPECT_EQ(RunCard(card,
                      [](HWND h) {
                          SendMessage(h, WM_COMMAND, IDOK, 0);
                          SetWindowText(GetDlgItem(h, IDC_PSWCARD_ANSWER), "123456");
                          SendMessage(h, WM_COMMAND, IDOK, 0);
                      }),
              IDOK);
    EXPECT_EQ(boxes, (std::vector<std::string>{"请输入您的密码卡号码!"}));
    EXPECT_TRUE(card.IsAccepted());
    EXPECT_STREQ(card.GetAnswer(), "123456");
    platform::SetMessageBoxResponder({});
}

} // namespace
