// The room's side of two outside components: the file-transfer plug-in, which gets the room as
// its `IGameRoom` and the file data of the server and the frame, and the web-window component,
// whose pop-ups of the room's servers report their navigations to the room (`IVistalSink`).

#include "lobby/room/RoomPlugIns.h"
#include "components/Korrin/ChatComponent.h"
#include "lobby/core/link/LinkInterfaces.h"
#include "lobby/core/loaders/VistalHelper.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/core/wire/WebAddress.h"
#include "lobby/room/FrameUserIndex.h"
#include "lobby/room/RoomOwner.h"
#include "lobby/room/RoomPartHost.h"
#include "lobby/room/UserItem.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"

#include <cstring>
#include <string>

namespace {

constexpr WORD kFirstPopupWidth = 435;
constexpr WORD kFirstPopupHeight = 298;

// The two web windows of the rooms' servers, made on first use and kept for the program's life
// (never destroyed: a static object's destructor would run after the window system has gone).
CIVistalHelper& WebWindow(int which) {
    static CIVistalHelper* const windows[2] = {new CIVistalHelper, new CIVistalHelper};
    return *windows[which];
}

IVistal* OpenWebWindow(int which) {
    CIVistalHelper& window = WebWindow(which);
    if (window.GetComponent() == nullptr && !window.Open()) {
        return nullptr;
    }
    return window.GetComponent();
}

// The room whose sink the second window tells, so that a room that goes can take it back.
CRoomPlugIns* g_pWebSinkRoom = nullptr;

// Whether the GBK text holds the word, compared from character starts only; an empty word is in
// every text.
bool ContainsGbk(const std::string& text, const std::string& word) {
    for (std::size_t at = 0; at + word.size() <= text.size();) {
        if (text.compare(at, word.size(), word) == 0) {
            return true;
        }
        const auto lead = static_cast<unsigned char>(text[at]);
        at += lead >= 0x81 && lead <= 0xFE && at + 1 < text.size() ? 2 : 1;
    }
    return word.empty();
}

} // namespace

CRoomPlugIns::~CRoomPlugIns() {
    ForgetWebSink();
}

// ---- IGameRoom ----

int CRoomPlugIns::SendRoomData(BYTE command, const void* data, int length) {
    if (length < 0 || length > 0xFFFF || (data == nullptr && length > 0)) {
        return 0;
    }
    m_Link.SendShort(command, data, static_cast<WORD>(length));
    return length;
}

int CRoomPlugIns::SendFrameData(BYTE command, const void* data, int length) {
    if (length < 0 || (data == nullptr && length > 0)) {
        return 0;
    }
    m_Room.SendFrameCommand(command, data, length);
    return length;
}

BOOL CRoomPlugIns::LoadFileTransfer() {
    void* chatContext = nullptr;
    if (IChatView* view = m_Room.GetChatView()) {
        view->GetComponentContext(&chatContext);
    }
    CWinApp* app = AfxGetApp();
    CWnd* main = app != nullptr ? app->GetMainWnd() : nullptr;
    return m_FileTransfer.Load(this, chatContext, main != nullptr ? main->m_hWnd : nullptr);
}

void CRoomPlugIns::OnFileTransfer(DWORD first, DWORD second, const void* data, WORD size) {
    if (LoadFileTransfer()) {
        m_FileTransfer.GetPlugIn()->OnServerData(first, second, data, size);
    }
}

bool CRoomPlugIns::OnFrameFileTransfer(const BYTE* data, int size) {
    if (size < 8) {
        return true; // dropped
    }
    if (!LoadFileTransfer()) {
        return false; // the rest of the queue waits for the next notification
    }
    DWORD first = 0;
    DWORD userIndex = 0;
    std::memcpy(&first, data, sizeof(first));
    std::memcpy(&userIndex, data + 4, sizeof(userIndex));
    if (userIndex <= 0xFFFF) {
        if (const CUserItem* user = m_FrameIndex.UserOf(static_cast<WORD>(userIndex))) {
            m_FileTransfer.GetPlugIn()->OnFrameData(first, user->GetUserKey(), data + 8, size - 8);
        }
    }
    return true;
}

// ---- The web windows ----

int CRoomPlugIns::OnNavigate(LPCSTR url) {
    if (url == nullptr) {
        return 0;
    }
    char keyword[260]{};
    g_GlobalSettings.ReadIniString(keyword, sizeof(keyword), INI_KIND_SERVICE, "Property",
                                   "UsePropUrlKeyWord", "");
    if (!ContainsGbk(url, keyword)) {
        return 0;
    }
    return m_Link.SendCommandOnly(GR_MAIN_PROP, GR_SUB_PROP_URL, 0);
}

void CRoomPlugIns::OnSysWeb(const tagWebOpenInfo& received) {
    const std::string url(received.szUrl, strnlen(received.szUrl, sizeof(received.szUrl)));
    if (!IsWebAddress(url.c_str())) {
        return;
    }
    switch (received.cbMode) {
    case 1:
        if (g_pRoomOwner != nullptr) {
            g_pRoomOwner->NavigatePlaceWeb(url.c_str(), 0, 0);
        }
        break;
    case 2:
        if (IVistal* window = OpenWebWindow(0)) {
            window->SetSize(kFirstPopupWidth, kFirstPopupHeight);
            window->OpenUrl(url.c_str());
        }
        break;
    case 3:
        if (IVistal* window = OpenWebWindow(1)) {
            window->SetSize(received.wWidth, received.wHeight);
            window->SetSink(this);
            g_pWebSinkRoom = this;
            window->OpenUrl(url.c_str());
        }
        break;
    default:
        break;
    }
}

void CRoomPlugIns::ForgetWebSink() {
    if (g_pWebSinkRoom == this) {
        if (IVistal* window = WebWindow(1).GetComponent()) {
            window->SetSink(nullptr);
        }
        g_pWebSinkRoom = nullptr;
    }
}
