// The core as the props client's sink: a prop used, bought or given at the table goes to the room;
// the client's target picking asks the panel; the chosen prop-bar slot runs a pending prop use.

#include "frame/base/FrameMessageBox.h"
#include "frame/base/RightViewInterface.h"
#include "frame/core/QuilletPartHost.h"
#include "frame/core/QuilletProps.h"
#include "frame/core/UserList.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "platform/base/Gbk.h"
#include "platform/user/Input.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowGeometry.h"

#include <cstring>

namespace {

// Goes into the record as the target when no name is given, and is also the answer of
// FindUserIndexByName that UseProperty takes as "not found".
constexpr WORD kNoTarget = 0xFFFF;
// Eight bytes of header and these 64 fill kEffectRecordSize, 72, exactly.
constexpr int kPropDataSize = 64;
constexpr int kNameSize = 32;
constexpr int kPropertyRequestSend = 1;

// The field must be zeroed beforehand and at least kNameSize bytes long: a null name leaves it
// untouched, so the room then gets an empty name.
void PutName(BYTE* field, const char* name) {
    if (name != nullptr) {
        platform::CopyGbk(reinterpret_cast<char*>(field), kNameSize, name);
    }
}

} // namespace

// Looks up the target, lets CheckShowPropUse veto a show prop, then packs the record that
// OnPropAvatar reads in the same layout. TRUE means only that the command went to the host; the
// result of SendCmd is not looked at.
BOOL CQuilletProps::UseProperty(int propId, LPCSTR targetName, int, int, const void* data64) {
    const bool noTarget = targetName == nullptr || targetName[0] == '\0';
    const WORD target = noTarget ? kNoTarget : m_Host.FindUserIndexByName(targetName);
    if (!noTarget && target == kNoTarget) {
        frame::ShowMessageBox(m_Host.FrameWindow(),
                              "对不起，您所选择的用户已离开，道具使用失败，请重新选择使用对象!", "提示",
                              frame::BoxKind::Information);
        return FALSE;
    }
    // A prop without a target skips this check. CheckShowPropUse tells the player the reason
    // itself, so no second message is needed here.
    CClientUserInfo* user = nullptr;
    if (!noTarget && m_Host.UserList().FindUser(target, &user) && IsPropOfKind(propId, kShowPropKind) &&
        !CheckShowPropUse(*user)) {
        return FALSE;
    }
    // Both indices go low byte first: local user 5 without a target gives 05 00 FF FF. The bytes
    // not named here are zero, so missing effect data goes out as zeros.
    BYTE record[kEffectRecordSize] = {LOBYTE(m_Host.LocalUserIndex()), HIBYTE(m_Host.LocalUserIndex()),
                                      LOBYTE(target), HIBYTE(target)};
    std::memcpy(record + 4, &propId, sizeof(propId));
    if (data64 != nullptr) {
        std::memcpy(record + 8, data64, kPropDataSize);
    }
    m_Host.SendCmd(IPC_CMD_PROP_USE, record, sizeof(record));
    return TRUE;
}

int CQuilletProps::BuyPropertyFor(BYTE kind, DWORD propId, WORD count, LPCSTR receiverName) {
    // Packed layout: kind at 0, prop id at 1, count at 5, name at 7, and 7 + 32 = 39 bytes. The id
    // and the count lie at odd offsets, hence memcpy.
    BYTE record[39] = {kind};
    std::memcpy(record + 1, &propId, sizeof(propId));
    std::memcpy(record + 5, &count, sizeof(count));
    PutName(record + 7, receiverName);
    return m_Host.SendCmd(IPC_CMD_PROP_BUY_FOR, record, sizeof(record));
}

BOOL CQuilletProps::GiveProperty(int propId, LPCSTR receiverName) {
    // Prop id and name, 4 + 32 bytes; zeroed first because PutName may write nothing.
    BYTE record[36] = {};
    std::memcpy(record, &propId, sizeof(propId));
    PutName(record + 4, receiverName);
    m_Host.SendCmd(IPC_CMD_PROP_GIVE, record, sizeof(record));
    return TRUE;
}

int CQuilletProps::BuyProperty(int propId) {
    BYTE record[4] = {};
    std::memcpy(record, &propId, sizeof(propId));
    return m_Host.SendCmd(IPC_CMD_PROP_BUY, record, sizeof(record));
}

// Passes the mouse move on to the panel's user list while a target is being picked; other windows
// are ignored.
void CQuilletProps::OnPickTargetMove(HWND window) {
    if (Panel() == nullptr || !IsModuleRecentEnough() || window == nullptr ||
        window != Panel()->vtbl->GetUserListWindow(Panel())) {
        return;
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    // GetCursorPos gives screen coordinates, while WM_MOUSEMOVE carries them relative to the
    // window's client area.
    ScreenToClient(window, &cursor);
    PostMessage(window, WM_MOUSEMOVE, 0, MAKELPARAM(cursor.x, cursor.y));
}

BOOL CQuilletProps::BeginPickTarget(LPSTR buffer, int size, HWND window) {
    if (Panel() == nullptr || !IsModuleRecentEnough() || buffer == nullptr || size <= 0) {
        return FALSE;
    }
    // Emptied first, so that a panel that writes no name leaves an empty string, which the return
    // value reports as no target.
    buffer[0] = '\0';
    Panel()->vtbl->GetUserNameAt(Panel(), buffer, size, window);
    // Keeps the buffer terminated even if the name filled it. With a size of 1 there is room for
    // the terminator only, and the answer is FALSE.
    buffer[size - 1] = '\0';
    return buffer[0] != '\0';
}

BOOL CQuilletProps::GetTargetAtCursor(LPSTR buffer, int size, HWND window) {
    return BeginPickTarget(buffer, size, window);
}

// Replaces an earlier pending use completely. A non-empty szTarget is what marks a use as pending,
// so a null or empty name leaves SelectProperty nothing to run.
void CQuilletProps::SetPendingPropUse(DWORD propId, const char* targetName, const BYTE data[16], int slot) {
    m_PendingProp = {};
    m_PendingProp.dwPropID = propId;
    m_PendingProp.nSlot = slot;
    if (targetName != nullptr) {
        platform::CopyGbk(m_PendingProp.szTarget, sizeof(m_PendingProp.szTarget), targetName);
    }
    if (data != nullptr) {
        std::memcpy(m_PendingProp.cbData, data, sizeof(m_PendingProp.cbData));
    }
}

// Serves two callers. An index from 0 to 9 ends a seat effect and may run the pending use;
// PlaySeatEffect passes its chair plus kPropBarSlots, which only gives the seat its picture back.
void CQuilletProps::SelectProperty(int index) {
    m_nSelectedPropSlot = -1;
    // A negative slot is no slot of the bar.
    if (index < 0 || !IsModuleRecentEnough()) {
        return;
    }
    if (Panel() != nullptr) {
        Panel()->vtbl->Command(Panel(), kRightViewShowSeatAvatar,
                               static_cast<UINT_PTR>(index % kPropBarSlots), reinterpret_cast<void*>(1));
    }
    // Ignores an index past the bar's slots, which keeps the call from PlaySeatEffect from
    // starting another effect inside itself.
    OnSeatEffectEnded(index);
    if (Panel() == nullptr || m_PendingProp.szTarget[0] == '\0' || index >= kPropBarSlots) {
        return;
    }
    Panel()->vtbl->Command(Panel(), kRightViewShowSeatAvatar, static_cast<UINT_PTR>(m_PendingProp.nSlot),
                           nullptr);
    if (Client() != nullptr) {
        // The 16 bytes of cbData stand where PlaySeatEffect passes its RECT, which has the same
        // size.
        Client()->RunProperty(static_cast<int>(m_PendingProp.dwPropID), m_PendingProp.szTarget,
                              m_PendingProp.cbData, m_PendingProp.nSlot, 0, m_Host.GameWindow());
    }
    m_nSelectedPropSlot = m_PendingProp.nSlot;
    // Marks the use as spent, so that the next slot report does not run it again.
    m_PendingProp.szTarget[0] = '\0';
}

// Sends the client's bytes to the room unchanged. The answer is 0 whether or not something was
// sent.
int CQuilletProps::PropertyRequest(int kind, const void* data, int length) {
    if (kind == kPropertyRequestSend && data != nullptr && length > 0) {
        m_Host.SendCmd(IPC_CMD_PROP_SEND, data, length);
    }
    return 0;
}
