/*
 * Puts questions to the lobby room's window as WM_COPYDATA and waits for the reply while the
 * calling thread keeps handling messages. GetRoomInfo and Invite both go through Ask, which notes
 * the expected reply in m_wAwaited, sends from a detached thread and runs a nested loop.
 * ControlProc hands a reply to OnCopyData, which stores it in m_Answer for Ask to return. The loop
 * ends when the send returns or after kAnswerMs, whichever comes first.
 */
#include "components/Jarnic/RoomGameControlComponent.h"

#include "components/ModuleWindowClass.h"
#include "platform/skin/IPCSendCopyData.h"
#include "platform/user/Messages.h"
#include "platform/user/NestedLoop.h"
#include "platform/user/Timers.h"
#include "platform/user/WindowApi.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>

namespace {

constexpr char kClassName[] = "JarnicGameControl";
constexpr WORD kMainRoom = 300;
constexpr WORD kSubRoomInfo = 1;
constexpr WORD kSubInviteCount = 5;
constexpr WORD kAnswerRoomInfo = 100;
constexpr WORD kAnswerInvited = 102;
constexpr DWORD kRoomRecordSize = 132;

LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until the constructor has stored the object, so messages sent during CreateWindowEx get
    // the default handling.
    auto* control = reinterpret_cast<CRoomGameControl*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (message == WM_COPYDATA && control != nullptr) {
        return control->OnCopyData(reinterpret_cast<HWND>(wParam), reinterpret_cast<const void*>(lParam));
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

bool RegisterControlClass() {
    static const CModuleWindowClass windowClass(kClassName, ControlProc);
    return windowClass.Registered();
}

} // namespace

CRoomGameControl::CRoomGameControl(HWND roomWindow) : m_hRoom(roomWindow) {
    if (RegisterControlClass()) {
        // A hidden top-level window: the room's answers reach it from the lobby's process.
        m_hWnd = CreateWindowEx(0, kClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    }
    if (m_hWnd != nullptr) {
        SetWindowLongPtr(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
}

CRoomGameControl::~CRoomGameControl() {
    if (m_hWnd != nullptr) {
        // Cleared first because DestroyWindow still sends messages to ControlProc.
        SetWindowLongPtr(m_hWnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hWnd);
    }
}

void CRoomGameControl::Release() {
    delete this;
}

LRESULT CRoomGameControl::OnCopyData(HWND sender, const void* data) {
    const auto* copy = static_cast<const COPYDATASTRUCT*>(data);
    // m_wAwaited is 0 outside Ask, so a reply arriving when no question is open is turned away.
    // The size test ensures there are two version bytes to copy.
    if (sender != m_hRoom || copy == nullptr || m_wAwaited == 0 || copy->cbData < sizeof(WORD)) {
        return FALSE;
    }
    const BYTE* bytes = static_cast<const BYTE*>(copy->lpData);
    WORD version = 0;
    std::memcpy(&version, bytes, sizeof(version));
    if (version != IPC_COPYDATA_VERSION ||
        copy->dwData != CIPCSendCopyData::MakeCommand(kMainRoom, m_wAwaited)) {
        return FALSE;
    }
    m_Answer.emplace(bytes + sizeof(version), bytes + copy->cbData);
    return TRUE;
}

std::optional<std::vector<BYTE>> CRoomGameControl::Ask(WORD sub, const void* data, DWORD size, WORD answer) {
    if (m_hWnd == nullptr || m_hRoom == nullptr) {
        return std::nullopt;
    }
    m_wAwaited = answer;
    // Needed on each call: moving m_Answer out at the end leaves the optional engaged, so without
    // this a timed-out question would return an emptied vector instead of none.
    m_Answer.reset();
    // The loop is shared with the asker, which may outlive this call: a send that hangs on a
    // process that does not answer is left to end by itself.
    const auto loop = std::make_shared<platform::user::NestedLoop>();
    const HWND from = m_hWnd;
    const HWND room = m_hRoom;
    // The thread gets its own copy, since `data` may be a local of the caller, as in Invite, and
    // gone before a hanging send ends.
    std::vector<BYTE> question(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
    std::thread([loop, from, room, sub, question = std::move(question)] {
        CIPCSendCopyData::Send(from, room, CIPCSendCopyData::MakeCommand(kMainRoom, sub), question.data(),
                               static_cast<DWORD>(question.size()));
        loop->End(0);
    }).detach();
    // A room that never answers: the loop ends at the time limit.
    const UINT_PTR timer = SetTimer(nullptr, 0, kAnswerMs, nullptr);
    loop->Run([&](MSG& msg) {
        if (msg.message == WM_TIMER && msg.wParam == timer) {
            loop->End(0);
            return true;
        }
        return false;
    });
    KillTimer(nullptr, timer);
    m_wAwaited = 0;
    return std::move(m_Answer);
}

BOOL CRoomGameControl::GetRoomInfo(tagRoomGameInfo* info) {
    if (info == nullptr) {
        return FALSE;
    }
    const std::optional<std::vector<BYTE>> record = Ask(kSubRoomInfo, nullptr, 0, kAnswerRoomInfo);
    // This size excludes the version word that OnCopyData strips, so the window data itself is 134
    // bytes.
    if (!record || record->size() != kRoomRecordSize) {
        return FALSE;
    }
    // The record fills the first 132 of the structure's 256 bytes and the rest stays zero. The
    // name lies in bytes 51 to 82, and byte 82 is forced to zero to end it.
    std::memset(info, 0, sizeof(*info));
    std::memcpy(info, record->data(), std::min<std::size_t>(record->size(), sizeof(*info)));
    info->szRoomName[sizeof(info->szRoomName) - 1] = '\0';
    return TRUE;
}

WORD CRoomGameControl::Invite(int count) {
    // The count travels as a WORD; without the upper bound 65537 would be sent as 1.
    if (count <= 0 || count > 0xFFFF) {
        return 0;
    }
    const WORD wanted = static_cast<WORD>(count);
    const std::optional<std::vector<BYTE>> answer =
        Ask(kSubInviteCount, &wanted, sizeof(wanted), kAnswerInvited);
    if (!answer || answer->size() != sizeof(WORD)) {
        return 0;
    }
    WORD sent = 0;
    std::memcpy(&sent, answer->data(), sizeof(sent));
    return sent;
}
