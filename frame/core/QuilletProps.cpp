// The room's prop commands and the props client: seat effects and animations of props used at the
// table, the player's prop list, the server's prop notices and services.

#include "frame/core/QuilletProps.h"

#include "frame/base/ComponentContextHolder.h"
#include "frame/base/FrameMessageBox.h"
#include "frame/base/FrameStart.h"
#include "frame/base/PanelGlobals.h"
#include "frame/base/RightViewInterface.h"
#include "frame/base/SkinDefs.h"
#include "frame/core/HtmlText.h"
#include "frame/core/PayloadFields.h"
#include "frame/core/QuilletPartHost.h"
#include "frame/core/TextHelpers.h"
#include "frame/core/UserList.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "lobby/core/channel/FrameUserRecords.h"
#include "lobby/core/version/FileVersionInfo.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/base/WinString.h"
#include "platform/sys/FileOps.h"
#include "platform/user/WindowGeometry.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using frame::ReadDword;
using frame::ReadWord;

// The props client's option that uses a prop on the local player himself.
constexpr int kPropOptionUseOnSelf = 3;
// The prop whose seat effect waits before it plays.
constexpr DWORD kDelayedProp = 293;
// Props of this kind without seat files play in the seat's picture, 5 seconds unless they say.
constexpr int kSeatPictureKind = 14;
constexpr int kSeatPictureMs = 5000;
// The effect data follows the user index (2 bytes), the target index (2) and the prop id (4).
constexpr int kEffectDataAt = 8;
// Bytes per entry in the room's prop list; OnPropList divides the payload length by it.
constexpr int kPropListEntry = 10;
constexpr int kPropInfoLeast = 74;
// The text follows two DWORDs and a WORD, which OnPropInfoBox reads at 0, 4 and 8.
constexpr int kPropInfoTextAt = 10;
constexpr int kPropServiceLeast = 307;
constexpr char kInfoCaption[] = "信息";
// A module the frame never plays prop effects for.
constexpr char kNoEffectsModule[] = "Blastgrid";
// The corner of the main window where an animation without a target plays.
constexpr int kAnimationWidth = 252;
constexpr int kAnimationHeight = 350;
constexpr SIZE kEffectBox{91, 126};
constexpr SIZE kLargeEffectBox{125, 175};

// The seat effect file of a prop: "S" for the user who used it, "R" for its target, by gender.
std::string EffectFile(DWORD propId, char role, const CClientUserInfo* user) {
    // Prop 293 used by a man gives "...\AvatarFlash\293S" here, and "293SM.swf" once the gender is
    // added.
    const std::string base =
        platform::FormatString("%s\\PropBase\\AvatarFlash\\%u%c", frame::StartValues().programFolder.c_str(),
                               static_cast<unsigned>(propId), role);
    // An unknown user counts as a man.
    const bool woman = user != nullptr && user->GetGender() == FRAME_GENDER_WOMAN;
    // A woman without a file of her own takes the man's.
    if (woman && PathFileExists((base + "F.swf").c_str())) {
        return base + "F.swf";
    }
    // An empty string means that the prop has no effect file for this role; OnPropAvatar chooses
    // its course by that.
    return PathFileExists((base + "M.swf").c_str()) ? base + "M.swf" : std::string();
}

} // namespace

// Loads and sets up the client once; while it stays loaded, later calls return at the first check
// and do not ask again whether props are enabled.
BOOL CQuilletProps::EnsureClient(BOOL ask) {
    if (m_Client.IsLoaded()) {
        return TRUE;
    }
    // The setup below gives the client this user's name as its first target, so loading waits
    // until he is known.
    CClientUserInfo* local = m_Host.LocalUser();
    if (local == nullptr) {
        return FALSE;
    }
    // The setting is tested first, so a client is not created while props are disabled. Both
    // failures lead to the same question, and only when the caller asked for it; the room's
    // commands fail silently.
    if (!m_Host.ArePropsEnabled() || !m_Client.Create()) {
        if (ask && frame::ShowMessageBox(
                       nullptr, "道具系统已升级，想体验更多更新的道具功能，马上点击确定下载安装最新版大厅！",
                       "提示", frame::BoxKind::InformationYesNo) == frame::BoxAnswer::Yes) {
            m_Host.OpenWebPage(
                (frame::StartValues().downloadSite + "/MyGames/DownLoad/Setup-Corvane.exe").c_str());
        }
        return FALSE;
    }
    IPropertyOperate* props = m_Client.GetInterface();
    const frame::FrameStartValues& start = frame::StartValues();
    props->SetOption(PROPERTY_OPTION_CONTEXT, g_ComponentContext.GetInterface(), 0);
    props->Prepare();
    // The program folder is kept without a closing backslash, and the client gets it with one.
    props->SetProgramFolder((start.programFolder + "\\").c_str());
    props->SetTarget(local->GetUserName(nullptr, 0), 0);
    // The folder the frame's pictures come from: the game's own skin, or the fallback one when
    // the frame uses that.
    const std::string skin = frame::SkinFolder();
    props->SetOption(PROPERTY_OPTION_SKIN_FOLDER, skin.c_str(), 0);
    // No sink is passed yet; OpenForUser opens the shop again with this object as the sink.
    props->OpenShop(nullptr);
    return TRUE;
}

// Effects need a panel. A game in any mode but kPanelModeOwn then passes at once; in that mode the
// module's name and file version decide. The version is read anew at each call that gets that far,
// so keep this out of tight loops.
BOOL CQuilletProps::IsModuleRecentEnough() const {
    if (Panel() == nullptr) {
        return FALSE;
    }
    if (m_Host.GameInfo().panelMode != kPanelModeOwn) {
        return TRUE;
    }
    if (lstrcmpi(m_Host.GameInfo().moduleShortName, kNoEffectsModule) == 0) {
        return FALSE;
    }
    // The module's version block, read from where the frame loaded it.
    CFileVersionInfo version(CFileVersionInfo::kFrameMaxBlockSize);
    DWORD productHigh = 0;
    DWORD productLow = 0;
    DWORD fileHigh = 0;
    DWORD fileLow = 0;
    if (!version.Open(platform::FormatString("%s\\%s.dll", frame::StartValues().gameFolder.c_str(),
                                             m_Host.GameInfo().moduleShortName)
                          .c_str()) ||
        !version.GetProductVersion(productHigh, productLow) || !version.GetFileVersion(fileHigh, fileLow)) {
        // A module whose version cannot be read counts as too old.
        return FALSE;
    }
    // The first rule that names the module, compared without regard to case, decides alone; later
    // rules for the same name are not reached.
    for (const frame::ModuleVersionRule& rule : frame::StartValues().recentModules) {
        if (lstrcmpi(rule.moduleName.c_str(), m_Host.GameInfo().moduleShortName) == 0) {
            return LOWORD(productHigh) > rule.productMinor || HIWORD(fileLow) > rule.fileRelease ||
                   LOWORD(fileLow) >= rule.fileBuild;
        }
    }
    // A module that no rule names is recent enough.
    return TRUE;
}

// Works in three steps: move the rectangle from screen to window coordinates, widen a small one to
// the effect's box around the same centre, then push it back inside the window.
void CQuilletProps::FitEffectRect(RECT* rect, BOOL large) const {
    if (rect == nullptr || m_Host.FrameWindow() == nullptr) {
        return;
    }
    // Only the corner is converted; width and height are the same in both systems and are added
    // back.
    POINT corner{rect->left, rect->top};
    ScreenToClient(m_Host.FrameWindow(), &corner);
    const LONG width = rect->right - rect->left;
    const LONG height = rect->bottom - rect->top;
    *rect = RECT{corner.x, corner.y, corner.x + width, corner.y + height};
    const SIZE box = large ? kLargeEffectBox : kEffectBox;
    // The width alone decides, and the box then sets both sides. A seat of 40 by 56 at (100, 200)
    // gets left 100 - 25 = 75 and top 200 - 35 = 165, so the box spans 75 to 166 and 165 to 291.
    // Neither edge goes below 0.
    if (width < box.cx) {
        const LONG left = std::max<LONG>(0, rect->left + (width - box.cx) / 2);
        const LONG top = std::max<LONG>(0, rect->top + (height - box.cy) / 2);
        *rect = RECT{left, top, left + box.cx, top + box.cy};
    }
    // The box stays inside the main window, its left and top edges first.
    RECT window{};
    GetWindowRect(m_Host.FrameWindow(), &window);
    const LONG right = window.right - window.left;
    const LONG bottom = window.bottom - window.top;
    if (rect->right > right) {
        // With a window 800 wide, a box from 750 to 841 moves left by 41 to 709 to 800. The shift
        // is capped at the left edge, so a box wider than the window starts at 0 and sticks out on
        // the right.
        const LONG shift = std::min(rect->right - right, rect->left);
        rect->left -= shift;
        rect->right -= shift;
    }
    if (rect->bottom > bottom) {
        const LONG shift = std::min(rect->bottom - bottom, rect->top);
        rect->top -= shift;
        rect->bottom -= shift;
    }
}

// True says that the command is one of the props', even when its payload was too short or no
// client could take it.
bool CQuilletProps::OnCommand(BYTE command, const BYTE* data, int length) {
    switch (command) {
    case IPC_CMD_PROP_AVATAR:
        OnPropAvatar(data, length, false);
        return true;
    case IPC_CMD_PROP_ANIMATION:
        OnPropAnimation(data, length);
        return true;
    case IPC_CMD_PROP_LIST:
    case IPC_CMD_PROP_LIST2:
        OnPropList(data, length);
        return true;
    case IPC_CMD_PROP_INFO_BOX:
    case IPC_CMD_PROP_INFO_BOX2:
        OnPropInfoBox(data, length);
        return true;
    case IPC_CMD_PROP_SERVICE:
        // A service message does not load the client; without one it is dropped, unlike the
        // avatar, animation and list commands, which call EnsureClient.
        if (length >= kPropServiceLeast && Client() != nullptr) {
            Client()->OnPropService(data, length);
        }
        return true;
    default:
        return false;
    }
}

// Plays a prop used at the table. The user's own effect goes first and the target's is kept for
// OnSeatEffectEnded; without a user's effect the target's plays at once; without a target's file a
// show prop falls back to the seat picture.
void CQuilletProps::OnPropAvatar(const BYTE* data, int length, bool replay) {
    // A shorter record is taken as far as it goes, the rest zero.
    BYTE record[kEffectRecordSize] = {};
    // The clamp also turns a negative length into 0 and cuts a longer payload to the 72 bytes of
    // the record.
    std::memcpy(record, data, static_cast<std::size_t>(std::clamp(length, 0, kEffectRecordSize)));
    if (!EnsureClient() || !IsModuleRecentEnough()) {
        return;
    }
    CClientUserInfo* target = nullptr;
    // Without a present target nothing plays, not even the user's own effect.
    if (!m_Host.UserList().FindUser(ReadWord(record + 2), &target) || !target->IsPresentPlayer()) {
        return;
    }
    CClientUserInfo* user = nullptr;
    const bool userKnown = m_Host.UserList().FindUser(ReadWord(record), &user);
    // Must hold before the chair number is used as an index into m_Animations and as part of a
    // timer number.
    const bool userPlays =
        userKnown && user->IsPlayer() && m_Host.UserList().IsValidChair(user->GetChairID());
    const DWORD propId = ReadDword(record + 4);
    // The replay flag keeps the record that the timer brings back from being put off again.
    if (propId == kDelayedProp && userPlays && !replay) {
        AnimationSlot& slot = m_Animations[user->GetChairID()];
        // A second one while the first still waits plays at once.
        if (!slot.pending) {
            // The whole record is kept, because the payload is gone when the timer fires and
            // OnPropAvatar starts over from it.
            std::memcpy(slot.record, record, sizeof(slot.record));
            slot.pending = true;
            // Chair 3 gets timer 66 + 3 = 69; chair 5 gets the last one, 71.
            m_Host.SetGameTimer(kFirstAnimationTimer + static_cast<UINT>(user->GetChairID()),
                                kAnimationDelayMs);
            return;
        }
    }
    const std::string userFile = userKnown ? EffectFile(propId, 'S', user) : std::string();
    const std::string targetFile = EffectFile(propId, 'R', target);
    if (!userFile.empty() && userPlays) {
        // Drops a target's effect still kept from an earlier prop, so that it cannot follow this
        // one.
        m_SecondEffect = {};
        PlaySeatEffect(static_cast<int>(propId), userFile, SeatRect(*user), user->GetChairID());
        if (!targetFile.empty()) {
            // The target's effect follows when the props client reports the end of the first.
            m_SecondEffect.file = targetFile;
            // The place is worked out now, not when the effect starts; a panel that moves in
            // between does not change it.
            m_SecondEffect.rect = SeatRect(*target);
            m_SecondEffect.chair = target->GetChairID();
            m_SecondEffect.propId = static_cast<int>(propId);
        }
        return;
    }
    if (!targetFile.empty()) {
        m_SecondEffect = {};
        PlaySeatEffect(static_cast<int>(propId), targetFile, SeatRect(*target), target->GetChairID());
    }
    // A show prop without seat files plays in the target's seat picture, with its sound.
    if (targetFile.empty() && Panel() != nullptr &&
        IsPropOfKind(static_cast<int>(propId), kSeatPictureKind)) {
        // The first DWORD of the effect data is the time in milliseconds: 3000 shows the picture
        // for 3 seconds, 0 for kSeatPictureMs.
        const DWORD shown = ReadDword(record + kEffectDataAt);
        const CClientUserInfo* local = m_Host.LocalUser();
        // At least 1, so that SeatPosition is not given an empty table. An unknown local user
        // counts as sitting on chair 0.
        const int chairs = std::max(m_Host.UserList().GetChairCount(), 1);
        const int position =
            frame::SeatPosition(target->GetChairID(), chairs, local != nullptr ? local->GetChairID() : 0);
        Panel()->vtbl->ShowSeatPropertyAvatar(Panel(), position, static_cast<int>(propId),
                                              shown != 0 ? static_cast<int>(shown) : kSeatPictureMs);
        // A wave file: the sound path plays it (the music player takes only MIDI).
        const std::string sound = platform::FormatString("%s\\avatar\\property\\sound\\%u.wav",
                                                         frame::StartValues().programFolder.c_str(), propId);
        if (PathFileExists(sound.c_str())) {
            m_Host.PlaySound(sound.c_str(), TRUE, FALSE);
        }
    }
}

// The panel fills in the seat's rectangle by user index, and FitEffectRect makes it one of the
// main window. Without a panel it starts from an empty rectangle.
RECT CQuilletProps::SeatRect(const CClientUserInfo& user) {
    RECT rect{};
    if (Panel() != nullptr) {
        Panel()->vtbl->Command(Panel(), kRightViewSeatRect, user.GetUserIndex(), &rect);
    }
    FitEffectRect(&rect, FALSE);
    return rect;
}

// Needs a loaded client, which it does not test: OnPropAvatar gets here after EnsureClient,
// OnSeatEffectEnded after its own check.
void CQuilletProps::PlaySeatEffect(int propId, const std::string& file, const RECT& rect, int chair) {
    // The seat of the effect that still plays gets its picture back first: the same report as
    // the props client's end of an effect, past the bar's slots so that no prop is used.
    if (m_nLastEffectChair >= 0) {
        // Chair 3 goes in as 13. SelectProperty takes 13 % 10 = 3 for the picture, while 13 itself
        // is past the bar, so neither the kept effect nor the pending use starts.
        SelectProperty(m_nLastEffectChair + kPropBarSlots);
    }
    Client()->RunProperty(propId, file.c_str(), &rect, chair, 0, m_Host.FrameWindow());
    // Remembered until OnSeatEffectEnded reports this chair, or until the next effect ends it.
    m_nLastEffectChair = chair;
    if (Panel() != nullptr) {
        Panel()->vtbl->Command(Panel(), kRightViewShowSeatAvatar, static_cast<UINT_PTR>(chair), nullptr);
    }
}

// Clears the playing chair, then starts the target's effect if OnPropAvatar kept one. Indices
// outside the bar are turned away first.
void CQuilletProps::OnSeatEffectEnded(int chair) {
    if (chair < 0 || chair >= kPropBarSlots) {
        return;
    }
    if (chair == m_nLastEffectChair) {
        // Cleared before the next effect starts, or PlaySeatEffect would end this finished one a
        // second time.
        m_nLastEffectChair = -1;
    }
    if (m_SecondEffect.file.empty() || Client() == nullptr) {
        return;
    }
    // A copy is needed: PlaySeatEffect takes the file by reference, and the member is emptied
    // before the call so that the end of this second effect does not play it again.
    const SecondEffect effect = m_SecondEffect;
    m_SecondEffect = {};
    PlaySeatEffect(effect.propId, effect.file, effect.rect, effect.chair);
}

// The chair indexes the slots directly, so the caller must pass 0 to 5, the timer number less
// kFirstAnimationTimer.
void CQuilletProps::OnAnimationTimer(int chair) {
    AnimationSlot& slot = m_Animations[chair];
    // Stopped first, so that the timer serves one record only.
    m_Host.KillGameTimer(kFirstAnimationTimer + static_cast<UINT>(chair));
    if (!slot.pending) {
        return;
    }
    BYTE record[kEffectRecordSize];
    std::memcpy(record, slot.record, sizeof(record));
    // The slot stays taken while its effect replays, so that the replay plays at once.
    OnPropAvatar(record, kEffectRecordSize, true);
    // From here on the next delayed prop of this chair waits again.
    slot = {};
}

void CQuilletProps::OnPropAnimation(const BYTE* data, int length) {
    BYTE record[kEffectRecordSize] = {};
    std::memcpy(record, data, static_cast<std::size_t>(std::clamp(length, 0, kEffectRecordSize)));
    if (!EnsureClient() || !IsModuleRecentEnough()) {
        return;
    }
    RECT client{};
    GetClientRect(m_Host.FrameWindow(), &client);
    // The default place is the bottom right corner: a client area of 1000 by 700 gives 748, 350,
    // 1000, 700. A known target's seat replaces it below.
    RECT rect{client.right - kAnimationWidth, client.bottom - kAnimationHeight, client.right, client.bottom};
    CClientUserInfo* target = nullptr;
    if (m_Host.UserList().FindUser(ReadWord(record + 2), &target) && Panel() != nullptr) {
        Panel()->vtbl->Command(Panel(), kRightViewSeatRect, target->GetUserIndex(), &rect);
    }
    Client()->PlayAnimation(static_cast<int>(ReadDword(record + 4)), &rect, record + 8);
}

// Hands the room's raw entries to the client and reads the full items back, since UseFromList also
// needs the name, price and count.
void CQuilletProps::OnPropList(const BYTE* data, int length) {
    if (!EnsureClient()) {
        return;
    }
    IPropertyOperate* props = Client();
    // Counts whole entries only: 45 bytes give 4, and a negative length gives 0.
    props->SetOption(PROPERTY_OPTION_PROP_LIST, data, std::max(length, 0) / kPropListEntry);
    // Zeroed so that entries the client does not fill have prop id 0, which ends the count below.
    std::memset(m_PropList, 0, sizeof(m_PropList));
    props->GetPropList(m_PropList, kMaxProps);
    m_nPropCount = 0;
    // The list ends at the first id of 0 or at kMaxProps; the limit is tested first, so a full
    // list is not read past its end.
    while (m_nPropCount < kMaxProps && m_PropList[m_nPropCount].dwPropID != 0) {
        ++m_nPropCount;
    }
}

// Shows the payload's text, if any, and separately passes its numbers to a loaded client when the
// first DWORD is not 0.
void CQuilletProps::OnPropInfoBox(const BYTE* data, int length) {
    if (length < kPropInfoLeast) {
        return;
    }
    const std::string text = frame::PayloadText(data + kPropInfoTextAt, length - kPropInfoTextAt, length);
    if (!text.empty()) {
        frame::ShowMessageBox(nullptr, text, kInfoCaption, frame::BoxKind::Information);
    }
    if (Client() != nullptr && ReadDword(data) != 0) {
        Client()->OnPropNotice(ReadDword(data + 4), ReadWord(data + 8));
    }
}

// Asked from the host at each call and not kept, so that a panel that comes or goes is noticed;
// callers test it for null.
IRightView* CQuilletProps::Panel() const {
    return m_Host.RightView();
}

void CQuilletProps::OpenForUser(WORD userIndex) {
    // The local user is tested here too, because EnsureClient does not look at him once the client
    // is loaded.
    if (m_Host.LocalUser() == nullptr || !EnsureClient(TRUE)) {
        return;
    }
    // From here the client has this object as its sink for uses, purchases and target picking.
    Client()->OpenShop(this);
    CClientUserInfo* user = nullptr;
    // An unknown user leaves the shop open with the target it had.
    if (m_Host.UserList().FindUser(userIndex, &user)) {
        Client()->SetTarget(user->GetUserName(nullptr, 0), 0);
    }
}

// Loads the prop-information component on first need, then walks the prop's items until one that
// offers the kind interface names this kind.
BOOL CQuilletProps::IsPropOfKind(int propId, int kind) {
    // Without the prop-information component no prop is of any kind.
    if (!m_Info.IsLoaded() && !m_Info.Initialize(0)) {
        return FALSE;
    }
    IVoPropertyInfo* info = m_Info.GetPropInfo(propId);
    // A prop without information gives a null first item, so the loop is skipped and the answer is
    // FALSE.
    for (IVoPropertyItem* item = info != nullptr ? info->FirstItem() : nullptr; item != nullptr;
         item = info->NextItem()) {
        auto* itemKind = static_cast<IVoPropertyKind*>(
            item->QueryInterface(&IID_IVoPropertyKind, VO_PROPERTY_KIND_VERSION));
        if (itemKind != nullptr && itemKind->GetKind() == kind) {
            return TRUE;
        }
    }
    return FALSE;
}

// Uses a prop from the panel's list. One the player owns and aims at himself goes to the client;
// every other case goes to the room through BuyPropertyFor.
void CQuilletProps::UseFromList(int slot, WORD targetIndex) {
    CClientUserInfo* target = nullptr;
    if (slot < 0 || slot >= m_nPropCount || !m_Host.UserList().FindUser(targetIndex, &target)) {
        return;
    }
    const tagPropertyItem& item = m_PropList[slot];
    // Checked before the question below, so that the player is not asked to pay for a prop that
    // this target cannot take.
    if (IsPropOfKind(static_cast<int>(item.dwPropID), kShowPropKind) && !CheckShowPropUse(*target)) {
        return;
    }
    if (item.nCount <= 0) {
        const std::string question = platform::FormatString(
            "您当前没有[%s]道具，确实要直接购买并使用吗（消耗[%0.2f]Zo币）？",
            std::string(item.szName, strnlen(item.szName, sizeof(item.szName))).c_str(),
            static_cast<double>(item.fPrice));
        if (frame::ShowMessageBox(m_Host.FrameWindow(), question, "提示", frame::BoxKind::InformationYesNo) !=
            frame::BoxAnswer::Yes) {
            return;
        }
    }
    // With a count of 0 even a use on himself skips this branch, since the prop must be bought
    // first.
    if (targetIndex == m_Host.LocalUserIndex() && item.nCount > 0 && Client() != nullptr) {
        const DWORD propId = item.dwPropID;
        Client()->SetOption(kPropOptionUseOnSelf, &propId, 0);
        return;
    }
    BuyPropertyFor(4, item.dwPropID, 1, target->GetUserName(nullptr, 0));
}

// Shared by UseProperty and UseFromList. The tests run from the target to the game to the module,
// and only the first that fails is shown.
BOOL CQuilletProps::CheckShowPropUse(CClientUserInfo& target) {
    const char* failure = nullptr;
    if (!target.IsPlayer()) {
        failure = "道具使用失败，秀类道具只能对玩家使用!";
    } else if (!m_bGameShowsProps) {
        failure = "道具使用失败，此游戏不支持Vanto秀!";
    } else if (!IsModuleRecentEnough()) {
        failure = "道具使用失败，游戏客户端版本太低!";
    }
    if (failure != nullptr) {
        frame::ShowMessageBox(m_Host.FrameWindow(), failure, "提示", frame::BoxKind::Information);
        return FALSE;
    }
    return TRUE;
}
