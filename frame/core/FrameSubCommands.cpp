// The room's game data and the frame's own sub-commands inside it: game scene, start and end,
// master chair, ready marks, texts, look-on permission, the level table and download orders (to their
// parts) and the module's extra events.

#include "frame/core/FrameSubCommands.h"

#include "frame/base/FrameMessageBox.h"
#include "frame/base/FrameStart.h"
#include "frame/core/PayloadFields.h"
#include "frame/core/Quillet.h"
#include "lobby/core/channel/FrameUserRecords.h"
#include "lobby/core/crypto/UrlEncode.h"
#include "platform/base/Gbk.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowState.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr BYTE kNoChair = 255;
using frame::kStatusPlaying;
using frame::kStatusReady;
using frame::kStatusSitting;
using frame::ReadDword;
using frame::ReadWord;
// Compared with the game kind at game start; for other kinds the lookers-on are not gone through
// again there.
constexpr int kLookOnListKind = 5;
// A word (2 bytes) and a name field (32 bytes) put the text at offset 34, so a record of 37 bytes
// leaves 3 for it.
constexpr int kFloatMessageLeast = 37;
constexpr char kGameDataError[] = "游戏数据错误!";
constexpr char kKickedByHost[] = "您被桌主踢出房间!";
constexpr char kErrorCaption[] = "错误";

// A text of a sub-command, cut to what the frame shows.
std::string SubText(const BYTE* data, int length) {
    return frame::PayloadText(data, length, FRAME_SUB_TEXT_LIMIT);
}

} // namespace

// Splits a payload into the chair (byte 0), the sub-command (byte 1) and the rest, whose length is
// 2 less. Subs from 128 up go to OnFrameSubCommand, lower ones to the game's view. Sub 128 itself
// ends there without effect, as the range accepted starts at 129. Until there is a local user
// everything is dropped, the frame's own orders included.
void CQuillet::OnGameData(const BYTE* data, int length) {
    if (data == nullptr || length < 2 || LocalUser() == nullptr) {
        return;
    }
    const int chair = data[0];
    const int sub = data[1];
    if (sub >= FRAME_SUB_FIRST) {
        OnFrameSubCommand(chair, sub, data + 2, length - 2);
        return;
    }
    // A message from a chair must come from one that holds a user; 255 is from no chair.
    if (chair != kNoChair && m_UserList.GetChairUserIndex(chair) == CUserList::kNoUser) {
        return;
    }
    // The view may not exist yet; the game's message is then lost, not kept for later.
    if (m_View != nullptr) {
        m_View->vtbl->OnGameMessage(m_View, chair, sub, data + 2, length - 2);
    }
}

void CQuillet::OnFrameSubCommand(int chair, int sub, const BYTE* data, int length) {
    // The frame's own orders come from the server alone (no chair): a player's game message is
    // relayed with his chair, and must not download, update or close anything here.
    if (chair != kNoChair || sub < FRAME_SUB_GAME_SCENE || sub > FRAME_SUB_LINK_MENU || length < 0 ||
        (length > 0 && data == nullptr)) {
        return;
    }
    IModuleGameView* view = m_View;
    // Many orders start with a 32-bit value. A shorter payload reads as 0 here, so a case that
    // must tell a real 0 from a missing value tests hasValue first.
    const bool hasValue = length >= 4;
    const DWORD value = hasValue ? ReadDword(data) : 0;
    switch (sub) {
    case FRAME_SUB_GAME_SCENE:
    case FRAME_SUB_GAME_SCENE_ALT:
        // The scene proper starts after the leading 4 bytes. Without them the order is ignored
        // whole, and the game is not marked as on.
        if (hasValue) {
            m_Play.OnGameOn();
            if (view != nullptr) {
                view->vtbl->OnGameScene(view, data + 4, length - 4);
            }
        }
        break;
    case FRAME_SUB_GAME_START: {
        SetChairStatus(-1, kStatusPlaying);
        m_Play.OnGameOn();
        CClientUserInfo* local = LocalUser();
        // By now the chairs and m_Play already stand at playing; without a local user the frame
        // tells the player and closes, and the view never hears of the start.
        if (local == nullptr) {
            frame::ShowMessageBox(nullptr, kGameDataError, "", frame::BoxKind::Information);
            CloseFrameWindow();
            return;
        }
        // A looker-on sends no acknowledgement. A player's goes out before his view is given the
        // scene.
        if (local->IsPlayer()) {
            SendGameMessage(FRAME_SUB_SCENE_ACK, nullptr, 0);
        }
        if (view != nullptr) {
            // Unlike the plain scene orders, a start without the 4 leading bytes still reaches the
            // view, as a null scene of length 0. The scene comes before OnGameStart, so the view
            // can set itself up first.
            view->vtbl->OnGameScene(view, hasValue ? data + 4 : nullptr, hasValue ? length - 4 : 0);
            view->vtbl->OnGameStart(view);
        }
        // The ready marks belong to the wait before the game, so they go once it has started.
        m_UserList.SetChairReady(-1, FALSE);
        if (m_GameInfo.gameKind == kLookOnListKind && local->IsPlayer()) {
            // Each looker-on allowed by the rules or by the player's own choice hears it again.
            WORD lookers[256];
            // The limit passed equals the array's size, and the count returned bounds the loop
            // below.
            const int count = m_UserList.ListLookers(local->GetChairID(), lookers, 256);
            for (int i = 0; i < count; ++i) {
                if (IsLookonAllowed(lookers[i]) || m_Lookon.IsException(lookers[i])) {
                    SetUserLookon(lookers[i], TRUE);
                }
            }
        }
        break;
    }
    // The view gets the whole payload, with no leading value cut off, and gets it before the
    // vacant chairs are released, so it handles the end with the table still as it was played.
    case FRAME_SUB_GAME_END:
        m_Play.SetGameIdle(TRUE);
        // The chairs go back to sitting here just for games that use the frame's start; for the
        // others their status is left alone.
        if (m_Play.UsesFrameStart()) {
            SetChairStatus(-1, kStatusSitting);
        }
        if (view != nullptr) {
            view->vtbl->OnGameEnd(view, data, length);
        }
        m_UserList.ReleaseVacantChairs();
        break;
    // An end with a reason to show. Here the chairs return to sitting for every game, a pending
    // host proposal is dropped, and the view is told last, by event 7 without data, instead of
    // through OnGameEnd.
    case FRAME_SUB_GAME_END_TEXT:
        m_Play.OnGameOver();
        SetChairStatus(-1, kStatusSitting);
        m_Play.ForgetHostProposal();
        m_UserList.ReleaseVacantChairs();
        ShowSystemMessage(SubText(data, length).c_str());
        if (view != nullptr) {
            view->vtbl->OnFrameEvent(view, 7, 0, 0);
        }
        break;
    case FRAME_SUB_SET_MASTER_CHAIR:
        if (hasValue) {
            m_Play.SetMasterChair(value);
        }
        break;
    case FRAME_SUB_ERROR_TEXT:
        frame::ShowMessageBox(nullptr, SubText(data, length), kErrorCaption, frame::BoxKind::Warning);
        break;
    case FRAME_SUB_UPDATE_CLIENT: {
        // The name is encoded for its place in the address, while the update itself is started
        // under the plain short name.
        std::string module;
        UrlEncode(m_GameInfo.moduleShortName, module);
        const std::string url =
            frame::StartValues().downloadSite + "/mygames/download/GameClient/" + module + ".dll";
        m_Downloads.StartModuleUpdate(url.c_str(), m_GameInfo.moduleShortName);
        break;
    }
    case FRAME_SUB_CLIENT_TOO_OLD:
        m_Downloads.PromptModuleDownload();
        break;
    case FRAME_SUB_GAME_EXTRA:
        // A payload of exactly 4 bytes is an event without data: the view gets the value, a null
        // pointer and length 0.
        if (hasValue && view != nullptr) {
            view->vtbl->OnFrameData(view, static_cast<int>(value), length > 4 ? data + 4 : nullptr,
                                    length - 4);
        }
        break;
    case FRAME_SUB_CHAIR_READY:
        // The chair comes from the server: only a chair of the table is marked.
        if (hasValue && value < static_cast<DWORD>(m_UserList.GetChairCount())) {
            m_UserList.SetChairReady(static_cast<int>(value), TRUE);
            SetChairStatus(static_cast<int>(value), kStatusReady);
        }
        break;
    case FRAME_SUB_SYSTEM_TEXT:
        ShowSystemMessage(SubText(data, length).c_str());
        break;
    case FRAME_SUB_SET_LOOKON_ALLOWED:
        if (hasValue) {
            // Any value but 0 allows looking on.
            m_LookonAllowed = value != 0;
        }
        break;
    case FRAME_SUB_DOWNLOAD_FILE:
        m_Downloads.OnDownloadFileRecord(data, length);
        break;
    case FRAME_SUB_KICKED_BY_HOST:
        ShowSystemMessage(kKickedByHost);
        break;
    case FRAME_SUB_SET_VALUE:
        if (hasValue) {
            m_Play.SetReservedValue(value);
        }
        break;
    case FRAME_SUB_LEVEL_TABLE:
        m_Levels.OnLevelTable(data, length);
        break;
    case FRAME_SUB_FLOAT_MESSAGE:
        // Bytes 0 and 1 hold the number, bytes 2 to 33 the name, of which at most 31 bytes are
        // kept, and the text runs from byte 34 to the end.
        if (length >= kFloatMessageLeast) {
            const WORD floatValue = ReadWord(data);
            const std::string name = frame::PayloadText(data + 2, 32, 31);
            SendFloatMessage(name.c_str(), SubText(data + 34, length - 34).c_str(), floatValue);
        }
        break;
    case FRAME_SUB_GAME_EVENT2:
    case FRAME_SUB_GAME_EVENT1:
    case FRAME_SUB_GAME_EVENT3:
        if (view != nullptr) {
            // The sub numbers do not follow the event codes: 157 gives code 1, 156 gives 2 and 158
            // gives 3. The payload travels uncopied, as a pointer cast to an integer with its
            // length beside it.
            const int code = sub == FRAME_SUB_GAME_EVENT1 ? 1 : sub == FRAME_SUB_GAME_EVENT2 ? 2 : 3;
            view->vtbl->OnFrameEvent(view, code, reinterpret_cast<INT_PTR>(data), length);
        }
        break;
    case FRAME_SUB_START_ALLOWED:
        if (hasValue) {
            m_Play.OnStartAllowed(value != 0);
        }
        break;
    case FRAME_SUB_LINK_MENU:
        m_ServerDialog.OnLinkMenu(data, length);
        break;
    // The accepted range has gaps, such as 132 to 134; those numbers end here without effect.
    default:
        break;
    }
}
