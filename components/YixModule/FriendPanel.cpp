/*
 * Runs a panel of child controls for friend requests, contacts and chat. SetContacts, AddRequest
 * and AddLine change the held vectors and histories first, and the list boxes are then refilled
 * from them. The player's actions arrive in OnMessage and leave through the m_Send and m_Accept
 * callbacks. m_dwPeer names the conversation shown, 0 for none, and m_Waiting the senders whose
 * lines are still unseen. Create must succeed first, since the other methods look the controls up
 * in its window.
 */
#include "components/YixModule/FriendPanel.h"

#include "components/FilledPaint.h"
#include "components/ModuleWindowClass.h"
#include "platform/base/Format.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/ControlWindow.h"
#include "platform/controls/EditTypes.h"
#include "platform/controls/ListBoxTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/user/Focus.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowProc.h"
#include "platform/user/WindowState.h"
#include "platform/user/WindowTree.h"

#include <algorithm>

namespace {

constexpr COLORREF kBack = RGB(226, 239, 252);
constexpr int kRow = 20;

HWND Child(HWND panel, int id) {
    return GetDlgItem(panel, id);
}

} // namespace

CYixFriendPanel::~CYixFriendPanel() {
    if (m_hWnd != nullptr) {
        // The pointer is cleared before the window goes, so messages sent during its destruction
        // find no object in the user data.
        SetWindowLongPtr(m_hWnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hWnd);
    }
}

bool CYixFriendPanel::Create(HWND host) {
    platform::EnsureControlClasses();
    if (host == nullptr || !RegisterUserDataWindowClass<CYixFriendPanel>(YIX_PANEL_CLASS)) {
        return false;
    }
    RECT client{};
    GetClientRect(host, &client);
    m_hWnd = CreateWindowEx(0, YIX_PANEL_CLASS, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                            client.right, client.bottom, host, nullptr, nullptr, nullptr);
    if (m_hWnd == nullptr) {
        return false;
    }
    // Messages sent while CreateWindowEx runs come before this pointer is stored, so the first
    // layout cannot rest on WM_SIZE; Create calls LayOut itself once the controls exist.
    SetWindowLongPtr(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    struct Control {
        LPCSTR className;
        LPCSTR text;
        DWORD style;
        int id;
    };
    const Control controls[] = {
        {"Static", "我的好友", SS_LEFT, IDC_YIX_TITLE},
        {"ListBox", "", LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, IDC_YIX_LIST},
        {"Static", "双击好友开始聊天", SS_LEFT, IDC_YIX_CHAT_TITLE},
        {"ListBox", "", WS_BORDER | WS_VSCROLL, IDC_YIX_HISTORY},
        {"Edit", "", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, IDC_YIX_INPUT},
        {"Button", "发送", BS_PUSHBUTTON | WS_TABSTOP, IDC_YIX_SEND},
    };
    for (const Control& control : controls) {
        CreateWindowEx(0, control.className, control.text, WS_CHILD | WS_VISIBLE | control.style, 0, 0, 10,
                       10, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(control.id)), nullptr,
                       nullptr);
    }
    SendMessage(Child(m_hWnd, IDC_YIX_INPUT), EM_LIMITTEXT, 200, 0);
    LayOut(client.right, client.bottom);
    return true;
}

void CYixFriendPanel::Place(int x, int y, int width, int height) {
    // Stored before the move, because the move can send WM_SIZE, which lays out with this value. A
    // y of -30 gives 30; a y of 0 or more gives 0. The LayOut call below also covers a move that
    // keeps the size and so sends no WM_SIZE.
    m_nHiddenTop = std::max(-y, 0);
    MoveWindow(m_hWnd, x, y, std::max(width, 0), std::max(height, 0), TRUE);
    RECT client{};
    GetClientRect(m_hWnd, &client);
    LayOut(client.right, client.bottom);
}

void CYixFriendPanel::LayOut(int width, int height) {
    const int top = m_nHiddenTop;
    const int inner = std::max(width - 8, 10);
    // The list takes two fifths of the height, but at least three rows. For 208 x 424 with nothing
    // hidden, inner is 200 and the list 160 high from y 22, so chat is 186 and bottom 396; the
    // history then runs from 204 to 392, just above the input box.
    const int list = std::max((height - top - 24) * 2 / 5, kRow * 3);
    MoveWindow(Child(m_hWnd, IDC_YIX_TITLE), 4, top + 4, inner, 16, TRUE);
    MoveWindow(Child(m_hWnd, IDC_YIX_LIST), 4, top + 22, inner, list, TRUE);
    const int chat = top + 26 + list;
    MoveWindow(Child(m_hWnd, IDC_YIX_CHAT_TITLE), 4, chat, inner, 16, TRUE);
    // The lower bound keeps the history at least 18 pixels high in a short panel; the input row
    // then moves down past the panel's edge instead of over the chat.
    const int bottom = std::max(height - 28, chat + 40);
    MoveWindow(Child(m_hWnd, IDC_YIX_HISTORY), 4, chat + 18, inner, bottom - chat - 22, TRUE);
    MoveWindow(Child(m_hWnd, IDC_YIX_INPUT), 4, bottom, std::max(inner - 48, 10), 22, TRUE);
    MoveWindow(Child(m_hWnd, IDC_YIX_SEND), std::max(inner - 40, 14), bottom, 44, 22, TRUE);
}

std::string CYixFriendPanel::NameOf(DWORD userID) const {
    const auto contact = std::find_if(m_Contacts.begin(), m_Contacts.end(),
                                      [userID](const tagYixContact& c) { return c.dwUserID == userID; });
    // An unknown user, or one with an empty name, is shown by his number.
    return contact != m_Contacts.end() && !contact->strName.empty() ? contact->strName
                                                                    : std::to_string(userID);
}

void CYixFriendPanel::SetContacts(const std::vector<tagYixContact>& contacts) {
    m_Contacts = contacts;
    // A request from a friend is answered already.
    std::erase_if(m_Requests, [&](const tagYixRequest& request) {
        return std::any_of(m_Contacts.begin(), m_Contacts.end(), [&](const tagYixContact& c) {
            // A contact on the black list does not count as a friend here, so his request stays.
            return c.dwUserID == request.dwUserID && !c.bBlack;
        });
    });
    ShowList();
}

void CYixFriendPanel::AddRequest(const tagYixRequest& request) {
    if (request.dwUserID == 0) {
        return;
    }
    // One request is held for each user: a repeated one replaces the old, with its new name and
    // note, and moves to the end.
    std::erase_if(m_Requests, [&](const tagYixRequest& held) { return held.dwUserID == request.dwUserID; });
    m_Requests.push_back(request);
    ShowList();
}

void CYixFriendPanel::ShowList() {
    const HWND list = Child(m_hWnd, IDC_YIX_LIST);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    m_RowUsers.clear();
    m_RowRequest.clear();
    // Each row is added to the list box and both vectors together, so a row number indexes all
    // three; the box is made without LBS_SORT, which would break that. A request from 7, a friend
    // 9 and one black contact give m_RowUsers 0, 9, 0, 0 and m_RowRequest 7, 0, 0, 0, the third
    // row being the black list's heading.
    const auto add = [&](const std::string& text, DWORD user, DWORD requester = 0) {
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        m_RowUsers.push_back(user);
        m_RowRequest.push_back(requester);
    };
    for (const tagYixRequest& request : m_Requests) {
        add("★ " + request.strName + " 请求加为好友" +
                (request.strNote.empty() ? "" : "：" + request.strNote) + " (双击接受)",
            0, request.dwUserID);
    }
    int online = 0;
    int friends = 0;
    for (const tagYixContact& contact : m_Contacts) {
        if (!contact.bBlack) {
            ++friends;
            online += contact.bOnline ? 1 : 0;
            add((contact.bOnline ? "● " : "○ ") + contact.strName + (contact.bOnline ? " (在线)" : " (离线)"),
                contact.dwUserID);
        }
    }
    bool header = false;
    for (const tagYixContact& contact : m_Contacts) {
        if (contact.bBlack) {
            if (!header) {
                add("—— 黑名单 ——", 0);
                header = true;
            }
            add("  " + contact.strName, 0);
        }
    }
    SetWindowText(Child(m_hWnd, IDC_YIX_TITLE),
                  platform::FormatString("我的好友 [%d/%d]", online, friends).c_str());
}

void CYixFriendPanel::OpenConversation(DWORD userID, const std::string& name, bool takeKeys) {
    if (userID == 0) {
        return;
    }
    if (std::none_of(m_Contacts.begin(), m_Contacts.end(),
                     [userID](const tagYixContact& c) { return c.dwUserID == userID; })) {
        // A stranger is added as an offline contact so that NameOf finds his name for the title
        // and later lines. The list box is not refilled here.
        m_Contacts.push_back({userID, name.empty() ? std::to_string(userID) : name, false, false});
    }
    m_dwPeer = userID;
    if (takeKeys) {
        std::erase(m_Waiting, userID); // the player opened it: his lines are seen
    }
    SetWindowText(Child(m_hWnd, IDC_YIX_CHAT_TITLE), ("与 " + NameOf(userID) + " 聊天").c_str());
    ShowHistory();
    // Only a window the player sees takes his keys: a focus set into the hidden friend window would
    // activate it and leave the lobby's window without them.
    const HWND window = GetAncestor(m_hWnd, GA_ROOT);
    if (takeKeys && window != nullptr && IsWindowVisible(window)) {
        SetFocus(Child(m_hWnd, IDC_YIX_INPUT));
    }
}

void CYixFriendPanel::ShowHistory() {
    const HWND history = Child(m_hWnd, IDC_YIX_HISTORY);
    SendMessage(history, LB_RESETCONTENT, 0, 0);
    for (const std::string& line : m_History[m_dwPeer]) {
        SendMessage(history, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
    const LRESULT count = SendMessage(history, LB_GETCOUNT, 0, 0);
    if (count > 0) {
        SendMessage(history, LB_SETTOPINDEX, static_cast<WPARAM>(count - 1), 0);
    }
}

void CYixFriendPanel::AddLine(DWORD userID, const std::string& text, bool own) {
    m_History[userID].push_back((own ? std::string("我") : NameOf(userID)) + "：" + text);
    const HWND window = GetAncestor(m_hWnd, GA_ROOT);
    const bool seen = userID == m_dwPeer && window != nullptr && IsWindowVisible(window);
    // A sender is noted once, however many lines he sends. With no conversation open, a first line
    // from 7 puts 7 in m_Waiting and then opens his conversation without taking the keys, so he
    // stays waiting until the player opens it or ShowWaiting does.
    if (!own && !seen && std::find(m_Waiting.begin(), m_Waiting.end(), userID) == m_Waiting.end()) {
        m_Waiting.push_back(userID);
    }
    if (m_dwPeer == 0 && !own) {
        // A line that comes while he types elsewhere opens the conversation but leaves his keys.
        OpenConversation(userID, "", false);
        return;
    }
    if (userID == m_dwPeer) {
        ShowHistory();
    }
}

bool CYixFriendPanel::ShowWaiting() {
    if (m_Waiting.empty()) {
        return false;
    }
    const DWORD from = m_Waiting.front();
    const HWND window = GetAncestor(m_hWnd, GA_ROOT);
    // The window must show before OpenConversation, which gives the input box the focus just when
    // the window is visible.
    if (window != nullptr && !IsWindowVisible(window)) {
        ShowWindow(window, SW_SHOW);
    }
    OpenConversation(from, NameOf(from));
    return true;
}

void CYixFriendPanel::SendTyped() {
    const HWND input = Child(m_hWnd, IDC_YIX_INPUT);
    char text[256]{};
    GetWindowText(input, text, sizeof text);
    if (m_dwPeer == 0 || text[0] == '\0') {
        return;
    }
    m_Send(m_dwPeer, text);
    // The player's own line is added here, at once after the send callback, and never counts as
    // waiting.
    AddLine(m_dwPeer, text, true);
    SetWindowText(input, "");
}

LRESULT CYixFriendPanel::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        const CFilledPaint paint(m_hWnd, kBack);
        return 0;
    }
    case WM_ERASEBKGND:
        // WM_PAINT fills the background, so erasing is reported as done.
        return 1;
    case WM_SIZE:
        LayOut(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_YIX_LIST && HIWORD(wParam) == LBN_DBLCLK) {
            const LRESULT row = SendMessage(Child(m_hWnd, IDC_YIX_LIST), LB_GETCURSEL, 0, 0);
            // LB_GETCURSEL answers -1 when no row is selected.
            if (row >= 0 && row < static_cast<LRESULT>(m_RowUsers.size())) {
                const DWORD user = m_RowUsers[static_cast<std::size_t>(row)];
                // Both ids are copied out before ShowList, which clears and rebuilds these
                // vectors. Headings and black contacts have 0 in both, so a double-click on them
                // does nothing.
                const DWORD requester = m_RowRequest[static_cast<std::size_t>(row)];
                if (requester != 0) {
                    // Accepted: the server makes both friends and sends each his new friend.
                    std::erase_if(m_Requests, [requester](const tagYixRequest& held) {
                        return held.dwUserID == requester;
                    });
                    ShowList();
                    m_Accept(requester);
                } else if (user != 0) {
                    OpenConversation(user, NameOf(user));
                }
            }
        } else if (LOWORD(wParam) == IDC_YIX_SEND) {
            SendTyped();
        }
        return 0;
    case WM_YIX_SYNC:
        // The callback gets the panel itself and runs on the thread that handles its messages, so
        // it can call the panel's methods directly.
        m_Sync(*this);
        return 0;
    default:
        return DefWindowProc(m_hWnd, message, wParam, lParam);
    }
}
