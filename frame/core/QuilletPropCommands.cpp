// The room's prop commands and the props client: seat effects and animations of props used at the
// table (a prop of the delayed kind waits two seconds in its chair's slot), the player's prop list,
// the server's prop notices and services, and the chat component's channel data.

#include "frame/core/ComponentContextHolder.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "frame/core/FrameMessageBox.h"
#include "frame/core/FrameStart.h"
#include "frame/core/HtmlText.h"
#include "frame/core/PayloadFields.h"
#include "frame/core/Quillet.h"
#include "lobby/core/channel/FrameUserRecords.h"
#include "frame/core/SkinDefs.h"
#include "frame/core/TextHelpers.h"
#include "frame/panels/PanelGlobals.h"
#include "lobby/core/version/FileVersionInfo.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/base/WinString.h"
#include "platform/sys/FileOps.h"
#include "platform/user/WindowGeometry.h"

#include <algorithm>
#include <cstring>

namespace {

using frame::ReadDword;
using frame::ReadWord;

// The prop whose seat effect waits before it plays.
constexpr DWORD kDelayedProp = 293;
// Props of this kind without seat files play in the seat's picture, 5 seconds unless they say.
constexpr int kSeatPictureKind = 14;
constexpr int kSeatPictureMs = 5000;
constexpr int kEffectDataAt = 8;
constexpr int kPropListEntry = 10;
constexpr int kPropInfoLeast = 74;
constexpr int kPropInfoTextAt = 10;
constexpr int kPropServiceLeast = 307;
constexpr int kMaxChannelData = 4064;
constexpr int kChannelTextOffsetAt = 12;
constexpr int kChannelTextBase = 16;
constexpr int kChatLineSize = 267;
constexpr int kChatLineText = 259;
constexpr char kInfoCaption[] = "信息";
// A module the frame never plays prop effects for.
constexpr char kNoEffectsModule[] = "Blastgrid";
// The corner of the main window where an animation without a target plays.
constexpr int kAnimationWidth = 252;
constexpr int kAnimationHeight = 350;
constexpr SIZE kEffectBox{91, 126};
constexpr SIZE kLargeEffectBox{125, 175};

#pragma pack(push, 1)
// A chat line as the panel takes it.
struct ChatLine {
    WORD wSender;
    WORD wTarget;
    BYTE cbColour[3];
    char szText[kChatLineText + 1];
};
static_assert(sizeof(ChatLine) == kChatLineSize);
#pragma pack(pop)

// The seat effect file of a prop: "S" for the user who used it, "R" for its target, by gender.
std::string EffectFile(DWORD propId, char role, const CClientUserInfo* user) {
    const std::string base =
        platform::FormatString("%s\\PropBase\\AvatarFlash\\%u%c", frame::StartValues().programFolder.c_str(),
                               static_cast<unsigned>(propId), role);
    const bool woman = user != nullptr && user->GetGender() == FRAME_GENDER_WOMAN;
    // A woman without a file of her own takes the man's.
    if (woman && PathFileExists((base + "F.swf").c_str())) {
        return base + "F.swf";
    }
    return PathFileExists((base + "M.swf").c_str()) ? base + "M.swf" : std::string();
}

} // namespace

BOOL CQuillet::EnsurePropsClient(BOOL ask) {
    if (m_PropsClient.IsLoaded()) {
        return TRUE;
    }
    CClientUserInfo* local = LocalUser();
    if (local == nullptr) {
        return FALSE;
    }
    if (!m_bPropsEnabled || !m_PropsClient.Create()) {
        if (ask && frame::ShowMessageBox(nullptr,
                                         "道具系统已升级，想体验更多更新的道具功能，马上点击确定下载安装最新版大厅！",
                                         "提示", frame::BoxKind::InformationYesNo) == frame::BoxAnswer::Yes) {
            OpenWebPage((frame::StartValues().downloadSite + "/MyGames/DownLoad/Setup-Corvane.exe").c_str());
        }
        return FALSE;
    }
    IPropertyOperate* props = m_PropsClient.GetInterface();
    const frame::FrameStartValues& start = frame::StartValues();
    props->SetOption(PROPERTY_OPTION_CONTEXT, g_ComponentContext.GetInterface(), 0);
    props->Prepare();
    props->SetProgramFolder((start.programFolder + "\\").c_str());
    props->SetTarget(local->GetUserName(nullptr, 0), 0);
    // The folder the frame's pictures come from: the game's own skin, or the fallback one when
    // the frame uses that.
    const std::string skin = frame::SkinFolder();
    props->SetOption(PROPERTY_OPTION_SKIN_FOLDER, skin.c_str(), 0);
    props->OpenShop(nullptr);
    return TRUE;
}

BOOL CQuillet::IsModuleRecentEnough() const {
    if (m_pPanel == nullptr) {
        return FALSE;
    }
    if (m_GameInfo.panelMode != kPanelModeOwn) {
        return TRUE;
    }
    if (lstrcmpi(m_GameInfo.moduleShortName, kNoEffectsModule) == 0) {
        return FALSE;
    }
    // The module's version block, read from where the frame loaded it.
    CFileVersionInfo version;
    DWORD productHigh = 0;
    DWORD productLow = 0;
    DWORD fileHigh = 0;
    DWORD fileLow = 0;
    if (!version.Open(platform::FormatString("%s\\%s.dll", frame::StartValues().gameFolder.c_str(),
                                             m_GameInfo.moduleShortName)
                          .c_str()) ||
        !version.GetProductVersion(productHigh, productLow) || !version.GetFileVersion(fileHigh, fileLow)) {
        return FALSE;
    }
    for (const frame::ModuleVersionRule& rule : frame::StartValues().recentModules) {
        if (lstrcmpi(rule.moduleName.c_str(), m_GameInfo.moduleShortName) == 0) {
            return LOWORD(productHigh) > rule.productMinor || HIWORD(fileLow) > rule.fileRelease ||
                   LOWORD(fileLow) >= rule.fileBuild;
        }
    }
    return TRUE;
}

void CQuillet::FitEffectRect(RECT* rect, BOOL large) const {
    if (rect == nullptr || m_FrameWindow == nullptr) {
        return;
    }
    POINT corner{rect->left, rect->top};
    ScreenToClient(m_FrameWindow, &corner);
    const LONG width = rect->right - rect->left;
    const LONG height = rect->bottom - rect->top;
    *rect = RECT{corner.x, corner.y, corner.x + width, corner.y + height};
    const SIZE box = large ? kLargeEffectBox : kEffectBox;
    if (width < box.cx) {
        const LONG left = std::max<LONG>(0, rect->left + (width - box.cx) / 2);
        const LONG top = std::max<LONG>(0, rect->top + (height - box.cy) / 2);
        *rect = RECT{left, top, left + box.cx, top + box.cy};
    }
    // The box stays inside the main window, its left and top edges first.
    RECT window{};
    GetWindowRect(m_FrameWindow, &window);
    const LONG right = window.right - window.left;
    const LONG bottom = window.bottom - window.top;
    if (rect->right > right) {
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

bool CQuillet::OnPropCommand(BYTE command, const BYTE* data, int length) {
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
        if (length >= kPropServiceLeast && PropsClient() != nullptr) {
            PropsClient()->OnPropService(data, length);
        }
        return true;
    case IPC_CMD_CHANNEL_DATA:
        OnChannelData(data, length);
        return true;
    default:
        return false;
    }
}

void CQuillet::OnPropAvatar(const BYTE* data, int length, bool replay) {
    // A shorter record is taken as far as it goes, the rest zero.
    BYTE record[kEffectRecordSize] = {};
    std::memcpy(record, data, static_cast<std::size_t>(std::clamp(length, 0, kEffectRecordSize)));
    if (!EnsurePropsClient() || !IsModuleRecentEnough()) {
        return;
    }
    CClientUserInfo* target = nullptr;
    if (!m_UserList.FindUser(ReadWord(record + 2), &target) || !target->IsPresentPlayer()) {
        return;
    }
    CClientUserInfo* user = nullptr;
    const bool userKnown = m_UserList.FindUser(ReadWord(record), &user);
    const bool userPlays = userKnown && user->IsPlayer() && m_UserList.IsValidChair(user->GetChairID());
    const DWORD propId = ReadDword(record + 4);
    if (propId == kDelayedProp && userPlays && !replay) {
        AnimationSlot& slot = m_Animations[user->GetChairID()];
        // A second one while the first still waits plays at once.
        if (!slot.pending) {
            std::memcpy(slot.record, record, sizeof(slot.record));
            slot.pending = true;
            SetGameTimer(kFirstAnimationTimer + static_cast<UINT>(user->GetChairID()), kAnimationDelayMs);
            return;
        }
    }
    const std::string userFile = userKnown ? EffectFile(propId, 'S', user) : std::string();
    const std::string targetFile = EffectFile(propId, 'R', target);
    if (!userFile.empty() && userPlays) {
        m_SecondEffect = {};
        PlaySeatEffect(static_cast<int>(propId), userFile, SeatRect(*user), user->GetChairID());
        if (!targetFile.empty()) {
            // The target's effect follows when the props client reports the end of the first.
            m_SecondEffect.file = targetFile;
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
    if (targetFile.empty() && m_pPanel != nullptr && IsPropOfKind(static_cast<int>(propId), kSeatPictureKind)) {
        const DWORD shown = ReadDword(record + kEffectDataAt);
        const CClientUserInfo* local = LocalUser();
        const int chairs = std::max(m_UserList.GetChairCount(), 1);
        const int position = frame::SeatPosition(target->GetChairID(), chairs, local != nullptr ? local->GetChairID() : 0);
        m_pPanel->vtbl->ShowSeatPropertyAvatar(m_pPanel, position, static_cast<int>(propId),
                                               shown != 0 ? static_cast<int>(shown) : kSeatPictureMs);
        // A wave file: the sound path plays it (the music player takes only MIDI).
        const std::string sound = platform::FormatString("%s\\avatar\\property\\sound\\%u.wav",
                                                         frame::StartValues().programFolder.c_str(), propId);
        if (PathFileExists(sound.c_str())) {
            PlaySound(sound.c_str(), TRUE, FALSE);
        }
    }
}

RECT CQuillet::SeatRect(const CClientUserInfo& user) {
    RECT rect{};
    if (m_pPanel != nullptr) {
        m_pPanel->vtbl->Command(m_pPanel, kRightViewSeatRect, user.GetUserIndex(), &rect);
    }
    FitEffectRect(&rect, FALSE);
    return rect;
}

void CQuillet::PlaySeatEffect(int propId, const std::string& file, const RECT& rect, int chair) {
    // The seat of the effect that still plays gets its picture back first: the same report as
    // the props client's end of an effect, past the bar's slots so that no prop is used.
    if (m_nLastEffectChair >= 0) {
        SelectProperty(m_nLastEffectChair + kPropBarSlots);
    }
    PropsClient()->RunProperty(propId, file.c_str(), &rect, chair, 0, m_FrameWindow);
    m_nLastEffectChair = chair;
    if (m_pPanel != nullptr) {
        m_pPanel->vtbl->Command(m_pPanel, kRightViewShowSeatAvatar, static_cast<UINT_PTR>(chair), nullptr);
    }
}

void CQuillet::OnSeatEffectEnded(int chair) {
    if (chair < 0 || chair >= kPropBarSlots) {
        return;
    }
    if (chair == m_nLastEffectChair) {
        m_nLastEffectChair = -1;
    }
    if (m_SecondEffect.file.empty() || PropsClient() == nullptr) {
        return;
    }
    const SecondEffect effect = m_SecondEffect;
    m_SecondEffect = {};
    PlaySeatEffect(effect.propId, effect.file, effect.rect, effect.chair);
}

void CQuillet::OnAnimationTimer(int chair) {
    AnimationSlot& slot = m_Animations[chair];
    KillGameTimer(kFirstAnimationTimer + static_cast<UINT>(chair));
    if (!slot.pending) {
        return;
    }
    BYTE record[kEffectRecordSize];
    std::memcpy(record, slot.record, sizeof(record));
    // The slot stays taken while its effect replays, so that the replay plays at once.
    OnPropAvatar(record, kEffectRecordSize, true);
    slot = {};
}

void CQuillet::OnPropAnimation(const BYTE* data, int length) {
    BYTE record[kEffectRecordSize] = {};
    std::memcpy(record, data, static_cast<std::size_t>(std::clamp(length, 0, kEffectRecordSize)));
    if (!EnsurePropsClient() || !IsModuleRecentEnough()) {
        return;
    }
    RECT client{};
    GetClientRect(m_FrameWindow, &client);
    RECT rect{client.right - kAnimationWidth, client.bottom - kAnimationHeight, client.right, client.bottom};
    CClientUserInfo* target = nullptr;
    if (m_UserList.FindUser(ReadWord(record + 2), &target) && m_pPanel != nullptr) {
        m_pPanel->vtbl->Command(m_pPanel, kRightViewSeatRect, target->GetUserIndex(), &rect);
    }
    PropsClient()->PlayAnimation(static_cast<int>(ReadDword(record + 4)), &rect, record + 8);
}

void CQuillet::OnPropList(const BYTE* data, int length) {
    if (!EnsurePropsClient()) {
        return;
    }
    IPropertyOperate* props = PropsClient();
    props->SetOption(PROPERTY_OPTION_PROP_LIST, data, std::max(length, 0) / kPropListEntry);
    std::memset(m_PropList, 0, sizeof(m_PropList));
    props->GetPropList(m_PropList, kMaxProps);
    m_nPropCount = 0;
    while (m_nPropCount < kMaxProps && m_PropList[m_nPropCount].dwPropID != 0) {
        ++m_nPropCount;
    }
}

void CQuillet::OnPropInfoBox(const BYTE* data, int length) {
    if (length < kPropInfoLeast) {
        return;
    }
    const std::string text = frame::PayloadText(data + kPropInfoTextAt, length - kPropInfoTextAt, length);
    if (!text.empty()) {
        frame::ShowMessageBox(nullptr, text, kInfoCaption, frame::BoxKind::Information);
    }
    if (PropsClient() != nullptr && ReadDword(data) != 0) {
        PropsClient()->OnPropNotice(ReadDword(data + 4), ReadWord(data + 8));
    }
}

void CQuillet::OnChannelData(const BYTE* data, int length) {
    // The chat component reads the data itself when the panel has its channel; the panel gets the
    // line too.
    const int kept = std::clamp(length, 0, kMaxChannelData);
    if (m_pChatChannel != nullptr) {
        m_ChatManager.OnChannelData(data, kept);
    }
    // Read over a cleared copy: a short payload (even an empty one) gives zeros where it ends.
    BYTE copy[kMaxChannelData + 1] = {};
    if (data != nullptr && kept > 0) {
        std::memcpy(copy, data, static_cast<std::size_t>(kept));
    }
    // The text lies where the data says, which must be inside the copy.
    const DWORD offset = ReadDword(copy + kChannelTextOffsetAt);
    if (offset >= static_cast<DWORD>(kMaxChannelData - kChannelTextBase)) {
        return;
    }
    const int textAt = kChannelTextBase + static_cast<int>(offset);
    // The line reaches the panel and the game as plain text, its tags taken out; whoever shows it
    // as HTML escapes it there.
    std::string text = frame::PayloadText(copy + textAt, kMaxChannelData - textAt, kMaxChannelData);
    frame::StripTags(text);
    ChatLine line{};
    line.wSender = ReadWord(copy + 4);
    line.wTarget = ReadWord(copy + 8);
    platform::CopyGbk(line.szText, sizeof(line.szText), text.c_str());
    if (m_pPanel != nullptr) {
        m_pPanel->vtbl->OnChatData(m_pPanel, &line, sizeof(line));
    }
    if (m_View != nullptr) {
        m_View->vtbl->OnFrameEvent(m_View, kFrameEventChannelText, line.wSender,
                                   reinterpret_cast<INT_PTR>(line.szText));
    }
}
