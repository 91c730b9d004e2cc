#pragma once
// The chat component's private chat with one user of the room: a window of its own, owned by the
// lobby's window, titled "与 [ name ] 私聊", with the conversation in a chat view above and a box and
// "发送" below; Enter in the box sends as well, Esc or the close box hides the window and keeps the
// conversation for the next time it opens. What is typed goes to the manager, which sends it to
// that user alone; the lines between the two show in the view. When the user leaves the room the
// window says so and takes no more lines: his user key may soon name somebody else.

#include "platform/base/Types.h"

#include <functional>
#include <string>

class CKorrinChatView;

constexpr char KORRIN_PRIVATE_CLASS[] = "KorrinPrivateChat";
constexpr int IDC_KORRIN_PRIVATE_INPUT = 201;
constexpr int IDC_KORRIN_PRIVATE_SEND = 202;

class CKorrinPrivateChat {
public:
    // `send` carries a typed line (the peer's key, the text); its result is 0 when it went out.
    CKorrinPrivateChat(DWORD userKey, std::string name, std::string programFolder,
                       std::function<int(DWORD, const std::string&)> send);
    ~CKorrinPrivateChat();
    CKorrinPrivateChat(const CKorrinPrivateChat&) = delete;
    CKorrinPrivateChat& operator=(const CKorrinPrivateChat&) = delete;

    // Shows the window (made on first use, owned by the first window of `owner`'s owner chain)
    // with the focus in its box; false when it cannot be made.
    bool Open(HWND owner);
    // A line of the conversation, as HTML.
    void AddLine(const std::string& html);
    // The peer left: the window says so and sends no more.
    void PeerLeft();

    DWORD UserKey() const { return m_dwUserKey; }
    bool IsLive() const { return m_dwUserKey != 0xFFFFFFFF; }
    HWND Window() const { return m_hWnd; }

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void LayOut(int width, int height);
    void SendTyped();

    DWORD m_dwUserKey;
    std::string m_strName;
    std::string m_strProgramFolder;
    std::function<int(DWORD, const std::string&)> m_Send;
    HWND m_hWnd = nullptr;
    CKorrinChatView* m_pView = nullptr;
};
