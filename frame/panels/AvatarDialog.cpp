/*
 * Builds the user card in code and keeps it in step with one record at a time. The constructor
 * registers the dialog template, OnInitDialog binds the controls to their members and places them,
 * and SetUserInfo then copies a record in, updates picture and labels and asks for a repaint.
 * OnPaint composes background and icons in a memory bitmap that outlives the paint, because the
 * labels draw over it until the next one. Clicks, buttons and menu commands act on the stored user
 * index, id and relation.
 */
#include "frame/panels/AvatarDialog.h"

#include "frame/base/FrameStart.h"
#include "frame/base/GameModuleInterface.h"
#include "frame/base/PanelGlobals.h"
#include "frame/base/RightViewSink.h"
#include "frame/base/SkinDefs.h"
#include "frame/panels/AvatarImageImpl.h"
#include "frame/panels/ForcedAvatar.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "lobby/core/loaders/LogoResourceHelper.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/user/User.h"

#include <cstring>
#include <iterator>

namespace {

// The template, the subclassing in OnInitDialog and the switch in OnCommand find a control by
// these numbers alone. Each must stay unique in the dialog and differ from kLiked and kDisliked,
// which arrive in the same switch.
enum : int {
    kPicture = 1023,
    kRelationButton = 1077,
    kNetworkButton = 1076,
    kAnimationButton = 1067,
    kShowSiteButton = 1003,
    kSex = 1101,
    kAge = 1100,
    kMaxim = 1090,
    kAddress = 1089,
    kMember = 1088,
    kClub = 1069,
    kUserId = 1031,
    kName = 1025,
    kScore = 1026,
    kLevel = 1027,
    kGloryScore = 1028,
    kSpecialName = 1111,
};

// The labels in member order.
constexpr int kLabelIds[12] = {kSex,    kAge,  kMaxim, kAddress, kMember,     kClub,
                               kUserId, kName, kScore, kLevel,   kGloryScore, kSpecialName};

// Pixels of this colour in the icon strip stay transparent when DrawIcons copies a cell.
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr UINT kLeftResource = 185;
constexpr UINT kMiddleResource = 184;
// Cell n of the strip starts at x = n * 21, so cell 3 covers the pixels 63 to 83.
constexpr int kIconCX = 21;
constexpr int kIconCY = 16;
constexpr int kMemberIconX = 200;
constexpr int kGloryIconX = 220;
constexpr char kNoClub[] = "未加任何社团";
constexpr char kShowUserPage[] = "view/show_user.asp?user_id=";

// The static's initialiser runs once per process, so further cards register nothing again. The
// constructor calls this, which puts the template in place before a window can be created from it.
void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = CAvatarDialog::kTemplateId;
        t.style = WS_CHILD | WS_CLIPCHILDREN;
        t.cx = 459;
        t.cy = 128;
        const DWORD shown = WS_CHILD | WS_VISIBLE;
        // Controls without WS_VISIBLE are still created, subclassed and, for the labels, filled by
        // SetUserInfo, so code that reads them needs no special case.
        const DWORD hidden = WS_CHILD;
        t.controls = {
            {kPicture, "Static", "avatar", shown | SS_NOTIFY, 10, 10, 34, 46},
            {kName, "Static", "username", shown, 60, 6, 130, 12},
            {kUserId, "Static", "username", shown, 60, 18, 130, 12},
            {kScore, "Static", "userscore", shown, 60, 30, 130, 12},
            {kGloryScore, "Static", "gold", shown, 60, 42, 130, 12},
            {kLevel, "Static", "状态和级别", shown, 60, 54, 130, 12},
            {kClub, "Static", "社团", shown, 8, 66, 130, 12},
            {kMaxim, "Static", "Maxim", shown, 60, 66, 130, 12},
            {kMember, "Static", "Member", hidden, 200, 6, 100, 12},
            {kAddress, "Static", "Address", hidden, 200, 18, 100, 12},
            {kAge, "Static", "Static", hidden, 200, 30, 60, 12},
            {kSex, "Static", "Static", hidden, 200, 42, 60, 12},
            {kSpecialName, "Static", "SpecialName", hidden, 200, 54, 100, 12},
            {kShowSiteButton, "Button", "Vanto秀", hidden | BS_OWNERDRAW, 300, 6, 40, 12},
            {kAnimationButton, "Button", "", hidden | BS_OWNERDRAW, 300, 20, 40, 12},
            {kNetworkButton, "Button", "", hidden | BS_OWNERDRAW, 300, 34, 40, 12},
            {kRelationButton, "Button", "", hidden | BS_OWNERDRAW, 300, 48, 40, 12},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

void RegisterRelationMenu() {
    static const bool registered = [] {
        const auto item = [](UINT id, const char* text) {
            platform::MenuItemTemplate entry;
            entry.id = id;
            entry.text = text;
            return entry;
        };
        // The two entries sit inside a popup because a tracked menu must be a submenu;
        // ShowRelationMenu fetches it with GetSubMenu(0).
        platform::MenuItemTemplate popup;
        popup.text = "showuserio";
        popup.flags = MF_POPUP;
        popup.popup = {item(CAvatarDialog::kLiked, "设为\"喜爱\"玩家"),
                       item(CAvatarDialog::kDisliked, "设为\"厌恶\"玩家")};
        platform::RegisterMenuTemplate(CAvatarDialog::kRelationMenu, {popup});
        return true;
    }();
    (void)registered;
}

} // namespace

CAvatarDialog::CAvatarDialog() : CDialog(kTemplateId, nullptr) {
    RegisterTemplate();
}

// Membership cells lie behind the glory cells, so their position moves with the number of badges.
// With 10 badges, level 20 gives cell 43, and level 30 with grade 2 gives 10 + 33 + 2 = 45. Other
// levels have no icon.
int CAvatarDialog::MemberIconCell(int memberLevel, int memberGrade, int gloryCount) {
    if (memberLevel == 20) {
        return gloryCount + 33;
    }
    if (memberLevel == 30) {
        return gloryCount + 33 + memberGrade;
    }
    return -1;
}

// The id is itself the cell number, counted from 1. With 10 badges, ids 1 to 10 pass, while 0 and
// 11 give -1 and draw nothing.
int CAvatarDialog::GloryIconCell(int gloryId, int gloryCount) {
    return gloryId >= 1 && gloryId <= gloryCount ? gloryId : -1;
}

// The position of the id in kLabelIds is the index into m_Labels, so both must keep the same
// length and order. An id outside the table gives null; callers in this class pass table ids and
// mostly use the result unchecked.
frame::CTransStatic* CAvatarDialog::Label(int id) {
    for (std::size_t i = 0; i < std::size(kLabelIds); ++i) {
        if (kLabelIds[i] == id) {
            return &m_Labels[i];
        }
    }
    return nullptr;
}

// Label is not const because its callers change the control through the pointer; this one only
// reads, so the cast changes nothing. An unknown id gives an empty string.
std::string CAvatarDialog::LabelText(int id) const {
    return const_cast<CAvatarDialog*>(this)->Label(id) != nullptr
               ? const_cast<CAvatarDialog*>(this)->Label(id)->GetText()
               : std::string();
}

// Subclassing comes first, since everything after it works on the real windows behind the members.
// The starting values stand until the first SetUserInfo on the created window.
BOOL CAvatarDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_btRelation.SubclassDlgItem(kRelationButton, this);
    m_btNetwork.SubclassDlgItem(kNetworkButton, this);
    m_btAnimation.SubclassDlgItem(kAnimationButton, this);
    m_btShowSite.SubclassDlgItem(kShowSiteButton, this);
    for (std::size_t i = 0; i < std::size(kLabelIds); ++i) {
        m_Labels[i].SubclassDlgItem(static_cast<UINT>(kLabelIds[i]), this);
    }
    m_Picture.SubclassDlgItem(kPicture, this);

    // 1. The picture: the card hears its mouse, a woman's default face, its place.
    m_ToolTip.Create(m_hWnd);
    m_Picture.SetMouseSink(this);
    m_Picture.SetAvatarSex(2);
    // The box (16, 16)-(50, 70).
    m_Picture.MoveWindow(16, 16, 50 - 16, 70 - 16, FALSE);

    // 2. Texts to start with.
    for (const int id : {kGloryScore, kScore, kUserId}) {
        Label(id)->SetNumber(0);
    }
    Label(kSpecialName)->SetCentered(TRUE);
    for (const int id : {kName, kSpecialName, kLevel, kClub, kAddress, kMaxim}) {
        Label(id)->SetText("");
    }
    Label(kAge)->SetText("--");

    // 3. The relation menu; the maxim's tip.
    RegisterRelationMenu();
    m_Menu.LoadMenu(kRelationMenu);
    // The tool is added with an empty text so that SetUserInfo only has to replace the text for
    // the same window.
    m_ToolTip.AddTool(Label(kMaxim)->GetSafeHwnd(), 1, "");
    m_ToolTip.Activate(TRUE);

    // 4. The shown labels at the skin's places, 200 x 19.
    const CSkinDefs& skin = g_SkinDefs;
    const struct {
        int id, x, y;
    } places[] = {{kName, skin.AvatarUserNameX, skin.AvatarUserNameY},
                  {kUserId, skin.AvatarUserIDX, skin.AvatarUserIDY},
                  {kScore, skin.AvatarScoreX, skin.AvatarScoreY},
                  {kGloryScore, skin.AvatarGloryScoreX, skin.AvatarGloryScoreY},
                  {kLevel, skin.AvatarLevelX, skin.AvatarLevelY},
                  {kClub, skin.AvatarMemberX, skin.AvatarMemberY},
                  {kMaxim, skin.AvatarMaximX, skin.AvatarMaximY}};
    // FALSE skips the repaint here; OnPaint invalidates the labels once there is a background for
    // them to draw over.
    for (const auto& place : places) {
        Label(place.id)->MoveWindow(place.x, place.y, 200, 19, FALSE);
    }
    Label(kGloryScore)->SetTextColor(RGB(255, 0, 0));

    // A skin without the card's pictures falls back on the program's bitmaps 185 and 184; the frame
    // carries 184 only.
    if (!m_Left.LoadImage(frame::SkinFile("avatar窗口背景.bmp").c_str())) {
        m_Left.LoadImage(kLeftResource, nullptr);
    }
    if (!m_Middle.LoadImage(frame::SkinFile("avatar窗口背景中.bmp").c_str())) {
        m_Middle.LoadImage(kMiddleResource, nullptr);
    }
    m_Right.LoadImage(frame::SkinFile("avatar窗口背景右.bmp").c_str());
    return TRUE;
}

// Only the pointers are copied: the caller keeps the avatars and must keep them alive while the
// animation button can reach them. A smaller count leaves the remaining slots as they were, so 4
// leaves slots 4 and 5 alone. Null entries are allowed and are skipped later.
void CAvatarDialog::SetSeatAvatars(CAvatarImageImpl** avatars, int count) {
    if (avatars == nullptr || count < 0 || count > kSeats) {
        return;
    }
    std::copy(avatars, avatars + count, m_pSeatAvatars);
}

// The running picture is stopped and unloaded before the new file is loaded. If loading fails
// nothing is drawn, and the control stays visible without a picture.
void CAvatarDialog::ShowForcedPicture(int faceId, int sex) {
    m_Picture.Stop();
    m_Picture.UnLoad();
    m_Picture.ShowWindow(SW_SHOW);
    if (m_Picture.Load(frame::ForcedAvatarFile(frame::StartValues().programFolder, faceId, sex, 2).c_str())) {
        m_Picture.Draw();
    }
}

// Takes over a record in two stages: first the members, which need no window, then the picture and
// labels, which do. The record is only read during the call, so the caller may reuse it
// afterwards. A null record leaves the card unchanged.
void CAvatarDialog::SetUserInfo(const tagAvatarCardInfo* info) {
    if (info == nullptr) {
        return;
    }
    // 1.
    m_wUserIndex = info->wUserIndex;
    m_nScore = info->nScore;
    m_nGloryScore = info->nGloryScore;
    m_dwUserID = info->dwUserID;
    // strnlen bounds the read to the field, so a text that fills all 64 bytes without a terminator
    // is not read past its end.
    platform::CopyGbk(m_szLevel,
                      std::string_view(info->szLevel, strnlen(info->szLevel, sizeof(info->szLevel))));
    platform::CopyGbk(m_szUserName, std::string_view(info->szUserName,
                                                     strnlen(info->szUserName, sizeof(info->szUserName))));
    platform::CopyGbk(
        m_szAvatarPath,
        std::string_view(info->szAvatarPath, strnlen(info->szAvatarPath, sizeof(info->szAvatarPath))));
    const auto text = [](const char* field, std::size_t size) {
        return std::string(field, strnlen(field, size));
    };

    // 2., 3. A forced transformation shows its prop's picture, everybody else his avatar.
    IClientUserInfo* user = frame::PanelUser(m_wUserIndex);
    // A user who is no longer found gets face 0. The branch below uses the user pointer without
    // another check, so 0 must never count as a forced prop.
    const int face = user != nullptr ? user->vtbl->GetFaceID(user) : 0;
    if (m_hWnd != nullptr && frame::IsForcedAvatarProp(face)) {
        ShowForcedPicture(face, user->vtbl->GetGender(user));
    } else if (m_hWnd != nullptr) {
        // The picture is told whose avatar it is, and how to fall back, before ShowAvatar puts it
        // on show.
        m_Picture.SetAvatarUrl(m_szAvatarPath);
        m_Picture.SetAvatarParam(info->nAvatarParam);
        m_Picture.SetAvatarSex(info->nSex);
        m_Picture.SetAvatarUserID(static_cast<int>(info->dwUserID));
        m_Picture.SetDefaultFace(2);
        m_Picture.SetAvatarType(0);
        m_Picture.ShowAvatar();
    }

    // 4., 5.
    m_nRelation = info->nRelation;
    // Before the window exists only the members are kept. OnInitDialog does not replay them, so
    // the texts appear with the next call after creation.
    if (m_hWnd == nullptr) {
        return;
    }
    Label(kGloryScore)->SetNumber(m_nGloryScore);
    Label(kScore)->SetNumber(m_nScore);
    Label(kName)->SetText(m_szUserName);
    Label(kSpecialName)->SetText(m_szUserName);
    Label(kLevel)->SetText(m_szLevel);
    Label(kUserId)->SetTextString(platform::FormatString("%d", static_cast<int>(m_dwUserID)));
    const std::string club = text(info->szClub, sizeof(info->szClub));
    Label(kClub)->SetTextString(club.empty() ? kNoClub : club);
    Label(kMember)->SetTextString(text(info->szMemberName, sizeof(info->szMemberName)));
    Label(kAddress)->SetTextString(text(info->szAddress, sizeof(info->szAddress)));
    const std::string maxim = text(info->szMaxim, sizeof(info->szMaxim));
    Label(kMaxim)->SetTextString(maxim);
    if (!maxim.empty()) {
        m_ToolTip.UpdateTipText(Label(kMaxim)->GetSafeHwnd(), maxim.c_str());
    }
    // Only 0 and 1 are tested; 2 and any other value take the last text.
    Label(kSex)->SetText(info->nSex == 0 ? "--" : info->nSex == 1 ? "男" : "女");
    Label(kAge)->SetText(frame::AgeTitle(info->nAge, info->nSex));

    // 6.
    ::EnableWindow(m_btRelation.GetSafeHwnd(), m_wUserIndex != g_wLocalUserIndex);
    // The background is repainted too, because the membership and glory icons belong to it and not
    // to a label.
    Invalidate(FALSE);
}

// Reached through the sink set on m_Picture in OnInitDialog, so the messages are those of the
// avatar and not of the whole card. The result is 1 whether or not the message was used.
int CAvatarDialog::OnMouseEvent(UINT message, WPARAM, LPARAM) {
    switch (message) {
    case WM_MOUSEMOVE:
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        break;
    case WM_LBUTTONDOWN: {
        if (m_wUserIndex == kNobody) {
            break;
        }
        // The parts are joined without a separator, so the site value must bring its own final
        // slash. Id 123 ends the address with user_id=123.
        const std::string page =
            frame::StartValues().avatarShowSite + kShowUserPage + std::to_string(m_dwUserID);
        // The page window is created on the first click and reused afterwards; later clicks only
        // change its address and show it again.
        if (m_ShowPage.GetSafeHwnd() == nullptr) {
            m_ShowPage.Create(CUserAvatarDialog::kTemplateId, this);
        }
        m_ShowPage.SetUrl(page.c_str());
        m_ShowPage.Show(TRUE);
        break;
    }
    case WM_RBUTTONDOWN:
        if (m_wUserIndex != kNobody) {
            frame::SendUserCommand(m_hWnd, IPC_CMD_SHOW_USER_INFO, m_wUserIndex);
        }
        break;
    default:
        break;
    }
    return 1;
}

// Receives the four buttons and also the two menu entries, since ShowRelationMenu names this
// window as the menu's owner. Other ids go on to the base class.
BOOL CAvatarDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    IRightViewSink* sink = g_pRightViewSink;
    switch (LOWORD(wParam)) {
    case kShowSiteButton:
        if (sink != nullptr) {
            // The site text travels as a bare pointer inside an integer, so the receiver gets the
            // address of the characters and not a copy.
            sink->vtbl->DoUserCommand(sink, kUserOpenPage,
                                      reinterpret_cast<INT_PTR>(frame::StartValues().avatarShowSite.c_str()),
                                      0);
        }
        return TRUE;
    case kAnimationButton:
        // This switches the seat pictures, not the card's own. Each visible one flips its own
        // state, so a mix of running and stopped pictures stays a mix; hidden ones keep their
        // state.
        for (CAvatarImageImpl* avatar : m_pSeatAvatars) {
            CPictureEx* picture = avatar != nullptr ? avatar->GetPicture() : nullptr;
            if (picture != nullptr && picture->GetSafeHwnd() != nullptr &&
                ::IsWindowVisible(picture->GetSafeHwnd())) {
                picture->SetAnimating(!picture->IsAnimating());
            }
        }
        return TRUE;
    case kNetworkButton:
        if (sink != nullptr && m_wUserIndex != kNobody) {
            sink->vtbl->CheckNetwork(sink, m_wUserIndex);
        }
        return TRUE;
    case kRelationButton:
        ShowRelationMenu();
        return TRUE;
    case kLiked:
        // Choosing the entry that is already checked takes the relation back: with 1 stored, liked
        // sends 0, while with 0 or 2 stored it sends 1.
        SetRelation(m_nRelation == 1 ? 0 : 1);
        return TRUE;
    case kDisliked:
        SetRelation(m_nRelation == 2 ? 0 : 2);
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

// A relation needs another user to point at and a sink to receive it, so the menu stays closed for
// nobody, for the local user and without a sink.
void CAvatarDialog::ShowRelationMenu() {
    if (m_wUserIndex == kNobody || m_wUserIndex == g_wLocalUserIndex || g_pRightViewSink == nullptr) {
        return;
    }
    CMenu* popup = m_Menu.GetSubMenu(0);
    if (popup == nullptr) {
        return;
    }
    // The same menu object serves every user, so both marks are set anew each time; otherwise the
    // mark of the previous user would remain.
    popup->CheckMenuItem(kLiked, m_nRelation == 1 ? MF_CHECKED : MF_UNCHECKED);
    popup->CheckMenuItem(kDisliked, m_nRelation == 2 ? MF_CHECKED : MF_UNCHECKED);
    // GetWindowRect gives screen coordinates, which TrackPopupMenu expects, so the menu opens
    // directly below the button.
    RECT button{};
    ::GetWindowRect(m_btRelation.GetSafeHwnd(), &button);
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, button.left, button.bottom, this);
}

// The sink is told first and the local copy follows, so the next menu shows the new mark without
// waiting for another SetUserInfo.
void CAvatarDialog::SetRelation(int relation) {
    if (g_pRightViewSink == nullptr || m_wUserIndex == kNobody) {
        return;
    }
    g_pRightViewSink->vtbl->SetUserRelation(g_pRightViewSink, m_wUserIndex, relation);
    m_nRelation = relation;
}

// The avatar timer works once per start: it shows the avatar and then removes itself. Other timers
// go to the base class.
void CAvatarDialog::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kShowAvatarTimer) {
        m_Picture.ShowAvatar();
        KillTimer(kShowAvatarTimer);
        return;
    }
    CDialog::OnTimer(nIDEvent);
}

// Draws left, middle and right in that order, so the right picture covers the end of the tiled
// middle. In a client 600 wide with a left part of 150 and a right part of 100, the middle fills
// 150 to 600 and the right part starts at 500. Icons come last, on top.
void CAvatarDialog::PaintBackground(HDC memory, const RECT& client) {
    CDC dc(memory);
    // Without its picture (and bitmap 185, which the frame does not carry) the left part draws
    // nothing and the middle starts at the left edge.
    int left = 0;
    if (!m_Left.IsNull()) {
        m_Left.DrawImage(&dc, 0, 0);
        left = m_Left.GetWidth();
    }
    if (!m_Middle.IsNull()) {
        m_Middle.TileDrawImage(&dc, left, 0, client.right - left, client.bottom);
    }
    if (!m_Right.IsNull()) {
        m_Right.DrawImage(&dc, client.right - m_Right.GetWidth(), 0);
    }
    DrawIcons(memory);
}

// Looks the user up at every paint instead of storing his badges, so the icons follow his current
// data. Without logo resources, user or strip the card is painted without icons.
void CAvatarDialog::DrawIcons(HDC memory) {
    ILogoResource* logo = g_pLogoResource;
    IClientUserInfo* user = frame::PanelUser(m_wUserIndex);
    if (logo == nullptr || user == nullptr) {
        return;
    }
    const HBITMAP strip = logo->GetListIconStrip();
    if (strip == nullptr) {
        return;
    }
    BITMAP size{};
    ::GetObject(strip, sizeof(size), &size);
    const int gloryCount = logo->GetBadgeCount();
    tagGloryInfo glory{};
    user->vtbl->GetGloryInfo(user, &glory);
    // The icon row hangs from the skin's card height: a height of 128 puts its top at 81.
    const int y = g_SkinDefs.AvatarDialogHeight - 47;
    const HDC source = ::CreateCompatibleDC(memory);
    // The strip belongs to the logo resource: it is selected only for the copying, put back before
    // the DC is deleted, and not deleted here.
    const HGDIOBJ old = ::SelectObject(source, strip);
    for (const auto& [cell, x] : {std::pair{MemberIconCell(user->vtbl->GetMemberLevel(user),
                                                           user->vtbl->GetMemberGrade(user), gloryCount),
                                            kMemberIconX},
                                  std::pair{GloryIconCell(glory.wGloryID, gloryCount), kGloryIconX}}) {
        // A cell past the strip draws nothing.
        if (cell >= 0 && (cell + 1) * kIconCX <= size.bmWidth) {
            ::TransparentBlt(memory, x, y, kIconCX, kIconCY, source, cell * kIconCX, 0, kIconCX, kIconCY,
                             kKey);
        }
    }
    ::SelectObject(source, old);
    ::DeleteDC(source);
}

// Paints into a bitmap and copies it to the window in one step, then keeps that bitmap as the
// labels' background. Children are invalidated only after the new bitmap has been handed to them,
// so they never redraw over the old one.
void CAvatarDialog::OnPaint() {
    PAINTSTRUCT paint{};
    const HDC dc = ::BeginPaint(m_hWnd, &paint);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const HDC memory = ::CreateCompatibleDC(dc);
    // An empty client area still gets a canvas of 1 x 1, so the labels always have a bitmap made
    // for this window's colours.
    const HBITMAP canvas =
        ::CreateCompatibleBitmap(dc, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1));
    const HGDIOBJ old = ::SelectObject(memory, canvas);
    PaintBackground(memory, client);
    ::BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    // The picture copies its background from the memory DC, so this must happen while the canvas
    // is still selected there.
    m_Picture.CaptureParentBackground(memory);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::EndPaint(m_hWnd, &paint);
    // The labels draw over this background until the next paint.
    if (m_hBackground != nullptr) {
        ::DeleteObject(m_hBackground);
    }
    // The card owns the canvas from here on; it is deleted at the next paint or in OnDestroy.
    m_hBackground = canvas;
    for (frame::CTransStatic& label : m_Labels) {
        label.SetBackBitmap(m_hBackground);
        if (label.GetSafeHwnd() != nullptr) {
            label.Invalidate(FALSE);
        }
    }
    for (CWnd* button : {static_cast<CWnd*>(&m_btRelation), static_cast<CWnd*>(&m_btNetwork),
                         static_cast<CWnd*>(&m_btAnimation), static_cast<CWnd*>(&m_btShowSite)}) {
        if (button->GetSafeHwnd() != nullptr) {
            button->Invalidate(FALSE);
        }
    }
}

// TRUE reports the background as erased. OnPaint covers the whole client area, and erasing before
// it would only flicker.
BOOL CAvatarDialog::OnEraseBkgnd(CDC*) {
    return TRUE;
}

// Stretches the maxim to the card's right edge and leaves its position and height alone. The size
// message can arrive before OnInitDialog has bound the label, hence the window check.
void CAvatarDialog::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    frame::CTransStatic* maxim = Label(kMaxim);
    if (maxim == nullptr || maxim->GetSafeHwnd() == nullptr) {
        return;
    }
    RECT place{};
    ::GetWindowRect(maxim->GetSafeHwnd(), &place);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place), 2);
    // Two pixels stay free at the right: a card 459 wide with the label at 60 gives 397. A card
    // too narrow gives width 0 instead of a negative one.
    maxim->MoveWindow(place.left, place.top, std::max<LONG>(cx - 2 - place.left, 0), place.bottom - place.top,
                      TRUE);
}

// The labels let go of the shared bitmap before it is deleted, so none is left holding a dead
// handle.
void CAvatarDialog::OnDestroy() {
    for (frame::CTransStatic& label : m_Labels) {
        label.SetBackBitmap(nullptr);
    }
    if (m_hBackground != nullptr) {
        ::DeleteObject(m_hBackground);
        m_hBackground = nullptr;
    }
    m_Menu.DestroyMenu();
    CDialog::OnDestroy();
}
