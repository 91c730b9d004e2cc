/*
 * Shows one user's details in static controls laid out from code, together with an avatar window,
 * three links and badges painted into the background. The constructor registers the dialog
 * template, OnInitDialog attaches the links and creates the avatar, and RefreshPage then rewrites
 * the page from m_pUser and can be repeated at will. Links and value labels compete for the same
 * places, so the fill methods decide which of them is visible. The counters need a score parser,
 * which is looked up again at each refresh and is absent outside a room.
 */
#include "lobby/room/DlgUserInfo_Game.h"

#include "components/Tamsel/LogoResource.h"
#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/loaders/LogoResourceHelper.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/GloryBadge.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/ScoreBufParser.h"
#include "lobby/room/UserItem.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/controls/StaticTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/user/User.h"

#include <array>
#include <utility>

using platform::FormatString;

namespace {

// These positions are client pixels, as they go to MoveWindow, SetWindowPos and the drawing code.
// The numbers in the template below are dialog units, which scale with the dialog's font, so the
// two sets cannot be compared directly.
constexpr POINT kAvatarAt{10, 6};
constexpr SIZE kAvatarSize{84, 125};
constexpr POINT kGloryLinkAt{80, 160};
constexpr int kBadgesLeft = 80, kBadgesTop = 158;
// The page picture's colour behind the links.
constexpr COLORREF kLinkBack = RGB(238, 246, 251);

void RegisterTemplate() {
    // The static's initialiser runs the lambda on the first call only, so later pages reuse the
    // template already registered.
    static const bool registered = [] {
        platform::DialogTemplate t = CDlgUserInfo_Game::PageTemplate(IDD_USER_INFO_GAME);
        const DWORD label = WS_CHILD | WS_VISIBLE;
        const DWORD value = WS_CHILD | WS_VISIBLE | SS_ENDELLIPSIS | SS_NOPREFIX;
        // Without WS_VISIBLE the links start hidden, until a refresh decides to show them.
        // SS_NOTIFY is what lets a static control receive mouse clicks.
        const DWORD link = WS_CHILD | SS_NOTIFY;
        using G = CDlgUserInfo_Game;
        // Beside the avatar: label at 66, value at 104, a row every 11 units.
        const std::array<std::pair<const char*, int>, 8> side{{{"昵    称：", G::kName},
                                                               {"用户 ID：", G::kUserID},
                                                               {"性别年龄：", G::kSexAge},
                                                               {"所在地区：", G::kArea},
                                                               {"社    团：", G::kClub},
                                                               {"魅 力 值：", G::kCharm},
                                                               {"成长级别：", G::kGrowth},
                                                               {"会    员：", G::kMember}}};
        for (std::size_t i = 0; i < side.size(); ++i) {
            const short y = static_cast<short>(4 + 11 * i);
            t.controls.push_back({0, "Static", side[i].first, label, 66, y, 42, 10});
            t.controls.push_back({side[i].second, "Static", "", value, 108, y, 100, 10});
        }
        t.controls.push_back({G::kClubName, "Static", "", WS_CHILD, 108, 48, 100, 10});
        // The links lie on the values they can replace: the loop above puts the club in row 4, at
        // y = 4 + 11 * 4 = 48, and the membership in row 7, at y = 81.
        t.controls.push_back({G::kClubLink, "Static", "立即加入社团", link, 108, 48, 60, 10});
        t.controls.push_back({G::kMemberLink, "Static", "立即拥有会员", link, 108, 81, 60, 10});
        t.controls.push_back({0, "Static", "荣    誉：", label, 7, 94, 44, 10});
        t.controls.push_back({G::kGlory, "Static", "", value, 53, 94, 150, 10});
        t.controls.push_back({G::kGloryLink, "Static", "立即拥有荣誉", link, 53, 106, 60, 10});
        t.controls.push_back({0, "Static", "个性签名：", label, 7, 117, 44, 10});
        t.controls.push_back({G::kSignature, "Static", "", value, 53, 117, 150, 10});
        // In a room: three columns of counters.
        const std::array<std::pair<const char*, int>, 10> counters{{{"等级：", G::kLevel},
                                                                    {"积分：", G::kScore},
                                                                    {"游戏豆：", G::kCoins},
                                                                    {"总局数：", G::kTotal},
                                                                    {"胜率：", G::kWinRate},
                                                                    {"逃跑率：", G::kFleeRate},
                                                                    {"赢局：", G::kWins},
                                                                    {"输局：", G::kLosses},
                                                                    {"和局：", G::kDraws},
                                                                    {"网络延时：", G::kDelay}}};
        for (std::size_t i = 0; i < counters.size(); ++i) {
            // Filled row by row: counters 0, 1 and 2 get x = 7, 75 and 143 at y = 130. The tenth,
            // index 9, wraps to x = 7 at y = 163 and ends at 173, just inside the page's height of
            // 174.
            const short x = static_cast<short>(7 + 68 * (i % 3));
            const short y = static_cast<short>(130 + 11 * (i / 3));
            // The delay stands alone on its row and takes a wider label.
            const short width = counters[i].second == G::kDelay ? 44 : 36;
            t.controls.push_back({0, "Static", counters[i].first, label, x, y, width, 10});
            // Label and value together take 66 of the 68 units between columns: 36 + 30, or 44 +
            // 22 for the delay. A wider label therefore narrows its value and does not run into
            // the next column.
            t.controls.push_back({counters[i].second, "Static", "", value, static_cast<short>(x + width), y,
                                  static_cast<short>(66 - width), 10});
        }
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

std::string ServiceUrl(LPCSTR key) {
    char url[256]{};
    g_GlobalSettings.ReadIniString(url, sizeof(url), INI_KIND_SERVICE, "URL", key, "");
    return url;
}

} // namespace

CDlgUserInfo_Game::CDlgUserInfo_Game(CUserItem* user, tagRoomContext** context)
    : CDlgUserInfo_Base(IDD_USER_INFO_GAME, user), m_ppContext(context) {
    // Done in the constructor so that the template is known before the page's window can be
    // created from its id.
    RegisterTemplate();
}

// The base comes last here because it calls OnPageSize, which can only place the avatar once its
// window exists. The links take over controls from the template, so they can be attached as soon
// as the dialog has its children.
BOOL CDlgUserInfo_Game::OnInitDialog() {
    m_imgBack.LoadImage(g_GlobalSettings.GetSkinPath("\\Orbel\\USER_GAME_INFO.BMP"));
    m_ClubLink.SubclassDlgItem(kClubLink, this);
    m_GloryLink.SubclassDlgItem(kGloryLink, this);
    m_MemberLink.SubclassDlgItem(kMemberLink, this);
    for (CSkinHyperLink* link : {&m_ClubLink, &m_GloryLink, &m_MemberLink}) {
        link->SetBkColor(kLinkBack);
    }
    m_Avatar.Create(IDD_AVATAR, this);
    m_Avatar.ShowWindow(SW_SHOW);
    return CDlgUserInfo_Base::OnInitDialog();
}

void CDlgUserInfo_Game::OnPageSize(int, int) {
    // A size message may arrive before OnInitDialog has created the avatar; the call at the end of
    // OnInitDialog then does the placing.
    if (m_Avatar.GetSafeHwnd() != nullptr) {
        m_Avatar.MoveWindow(kAvatarAt.x, kAvatarAt.y, kAvatarSize.cx, kAvatarSize.cy, FALSE);
    }
}

// Paints in layers: the window colour over the whole client area, then the skin picture, then the
// badges. If the picture did not load, the plain colour remains and the badges are still drawn.
void CDlgUserInfo_Game::PaintBackground(HDC dc, int width, int height) {
    RECT client{0, 0, width, height};
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    if (!m_imgBack.IsNull()) {
        CDC target(dc);
        m_imgBack.DrawImage(&target, -1, -1);
        // The device context belongs to OnPaint, which returns it through EndPaint, so the wrapper
        // must let go of it before it is destroyed.
        target.Detach();
    }
    // Counts only badges that were really drawn, so skipped flags leave no gaps: if the first and
    // third flags draw, the third stands at kBadgesLeft + LOGO_ICON_WIDTH, directly beside the
    // first.
    int drawn = 0;
    for (const LONG value : m_pUser->m_lGloryFlags) {
        if (DrawGloryBadge(dc, LOWORD(static_cast<DWORD>(value)), kBadgesLeft + LOGO_ICON_WIDTH * drawn,
                           kBadgesTop)) {
            ++drawn;
        }
    }
}

// Picks a phrase by age band and sex. Ages outside 1 to 99 and a sex of 0 give an empty string; 1
// selects the left column and every other value the right one.
std::string CDlgUserInfo_Game::SexAgeText(BYTE sex, BYTE age) {
    static constexpr const char* kWords[5][2] = {{"英俊少年", "豆蔻少女"},
                                                 {"超酷帅哥", "青春靓妹"},
                                                 {"翩翩君子", "窈窕淑女"},
                                                 {"成功男士", "风韵女士"},
                                                 {"桃源隐士", "秋水伊人"}};
    if (age < 1 || age > 99 || sex == 0) {
        return {};
    }
    // The upper bounds are inclusive: 14 is still band 0, 15 and 24 are band 1, and 50 to 99 fall
    // into band 4. Sex 1 at age 24 gives "超酷帅哥".
    const int band = age <= 14 ? 0 : age <= 24 ? 1 : age <= 34 ? 2 : age <= 49 ? 3 : 4;
    return kWords[band][sex == 1 ? 0 : 1];
}

std::string CDlgUserInfo_Game::RateText(LONG part, LONG whole) {
    if (whole < 1) {
        return {};
    }
    // The conversion to double comes before the multiplication, so a large part cannot overflow a
    // LONG. 1 of 3 gives "33.33%".
    return FormatString("%.2f%%", static_cast<double>(part) * 100.0 / static_cast<double>(whole));
}

// Follows the card's slot to the context, its user manager and the parser, and gives null as soon
// as one of them is missing. RefreshPage takes null to mean that there is no room to read from.
CScoreBufParser* CDlgUserInfo_Game::RoomScoreParser() const {
    const tagRoomContext* context = m_ppContext != nullptr ? *m_ppContext : nullptr;
    return context != nullptr && context->pUserManage != nullptr ? context->pUserManage->GetScoreParser()
                                                                 : nullptr;
}

void CDlgUserInfo_Game::ShowItem(int id, BOOL show) {
    if (CWnd* item = GetDlgItem(id)) {
        item->ShowWindow(show ? SW_SHOW : SW_HIDE);
    }
}

// Puts a link exactly where a value label stands and swaps their visibility. The label's rectangle
// comes in screen coordinates and has to be converted to the page's own before the move. Hiding
// the label keeps its text from showing under the link; a later refresh must show it again.
void CDlgUserInfo_Game::PlaceOver(CWnd& link, int id) {
    if (CWnd* item = GetDlgItem(id)) {
        RECT rect{};
        item->GetWindowRect(&rect);
        ScreenToClient(&rect);
        link.MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
        item->ShowWindow(SW_HIDE);
        link.ShowWindow(SW_SHOW);
    }
}

// Resets all three links and the club and membership labels, then settles the club row. It has to
// run before FillGloryAndMember, which may show the glory and membership links that this method
// hides. The club row has three outcomes: a link named after the club, an invitation on the user's
// own card, or plain text on someone else's.
void CDlgUserInfo_Game::FillLinksAndClub(BOOL own) {
    for (CWnd* link : {static_cast<CWnd*>(&m_ClubLink), static_cast<CWnd*>(&m_GloryLink),
                       static_cast<CWnd*>(&m_MemberLink)}) {
        link->ShowWindow(SW_HIDE);
    }
    ShowItem(kClub, TRUE);
    ShowItem(kMember, TRUE);
    m_MemberLink.SetUrl(ServiceUrl("UserInfo_Member").c_str());
    m_GloryLink.SetUrl(ServiceUrl("UserInfo_Glory").c_str());
    if (m_pUser->m_szClubName[0] != 0) {
        // The club's id is appended directly to the configured address, so an id of 123 adds "123"
        // to its end.
        m_ClubLink.SetUrl((ServiceUrl("UserInfo_Confra_User") + std::to_string(m_pUser->m_dwClubID)).c_str());
        m_ClubLink.SetWindowText(m_pUser->m_szClubName);
        PlaceOver(m_ClubLink, kClub);
    } else if (own) {
        m_ClubLink.SetUrl(ServiceUrl("UserInfo_Confra").c_str());
        // Set again although the template has the same words, because an earlier refresh may have
        // put a club's name on this link.
        m_ClubLink.SetWindowText("立即加入社团");
        PlaceOver(m_ClubLink, kClub);
    } else {
        SetDlgItemText(kClub, "没有加入社团");
    }
}

// Fills the glory and membership rows by one pattern: the user's own text if he has it, else an
// invitation link on his own card, else a plain note. One non-zero flag is enough to count as
// having glory.
void CDlgUserInfo_Game::FillGloryAndMember(BOOL own) {
    bool glory = false;
    for (const LONG value : m_pUser->m_lGloryFlags) {
        glory = glory || value != 0;
    }
    ShowItem(kGlory, TRUE);
    if (glory) {
        SetDlgItemText(kGlory, IControlBar::GetGloryText(static_cast<WORD>(m_pUser->m_dwGloryID),
                                                         m_pUser->m_cbGloryLevel)
                                   .c_str());
    } else if (own) {
        // Unlike the other two links, this one does not cover its label. It moves to the place on
        // the page where the badge row begins and keeps its size from the template.
        m_GloryLink.SetWindowPos(nullptr, kGloryLinkAt.x, kGloryLinkAt.y, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_GloryLink.ShowWindow(SW_SHOW);
        ShowItem(kGlory, FALSE);
    } else {
        SetDlgItemText(kGlory, "没有荣誉");
    }
    const std::string member =
        IControlBar::GetMemberClassText(m_pUser->m_cbMemberLevel, m_pUser->m_cbMemberClass);
    // An empty text from the control bar is taken to mean no membership.
    if (!member.empty()) {
        SetDlgItemText(kMember, member.c_str());
    } else if (own) {
        PlaceOver(m_MemberLink, kMember);
    } else {
        SetDlgItemText(kMember, "没有加入会员");
    }
}

// Fills the counters that RefreshPage has just blanked, and is called only when a parser was
// found.
void CDlgUserInfo_Game::FillRoomFields(const CScoreBufParser& parser) {
    const CUserItem& user = *m_pUser;
    const LONG total = parser.GetTotal(user);
    SetDlgItemText(kLevel, user.m_szTitle);
    SetDlgItemText(kScore, FormatString("%ld", static_cast<long>(user.m_lScore)).c_str());
    SetDlgItemText(kTotal, FormatString("%ld", static_cast<long>(total)).c_str());
    SetDlgItemText(kWins, FormatString("%ld", static_cast<long>(user.m_lWin)).c_str());
    SetDlgItemText(kLosses, FormatString("%ld", static_cast<long>(user.m_lLose)).c_str());
    SetDlgItemText(kDraws, FormatString("%ld", static_cast<long>(user.m_lDraw)).c_str());
    SetDlgItemText(kDelay, FormatString("%u", static_cast<unsigned>(user.m_wNetDelay)).c_str());
    // Draws are left out of the win rate: 30 wins, 10 losses and 60 draws give 75.00%. The flee
    // rate is measured against the parser's total instead.
    SetDlgItemText(kWinRate, RateText(user.m_lWin, user.m_lWin + user.m_lLose).c_str());
    SetDlgItemText(kFleeRate, RateText(user.m_lFlee, total).c_str());
    // A negative amount is shown as "--", while 0 is a real value and is printed.
    SetDlgItemText(
        kCoins, user.m_lScore2 < 0 ? "--" : FormatString("%ld", static_cast<long>(user.m_lScore2)).c_str());
}

// Returns FALSE without touching anything while the page has no window.
BOOL CDlgUserInfo_Game::RefreshPage() {
    if (GetSafeHwnd() == nullptr) {
        return FALSE;
    }
    const CUserItem& user = *m_pUser;
    // An id of 0 never counts as the user's own, even if the logon record holds 0 too.
    const BOOL own = user.m_dwUserID != 0 && user.m_dwUserID == g_GlobalSettings.m_LogonUser.dwUserID;
    SetDlgItemText(kName, user.m_szName);
    SetDlgItemText(kClubName, user.m_szClubName);
    SetDlgItemText(kUserID, FormatString("%u", static_cast<unsigned>(user.m_dwUserID)).c_str());
    SetDlgItemText(kCharm, FormatString("%ld", static_cast<long>(user.m_lGloryScore)).c_str());
    FillLinksAndClub(own);
    SetDlgItemText(kGrowth, FormatString("%ld (排名%ld位)", static_cast<long>(user.m_lGrowLevel),
                                         static_cast<long>(user.m_lGrowRank))
                                .c_str());
    FillGloryAndMember(own);
    SetDlgItemText(kSignature, user.m_szUnderWrite[0] != 0 ? user.m_szUnderWrite : "这家伙没有填写");
    m_Avatar.ShowAvatar(user.m_dwUserID, user.m_szAvatarUrl, user.m_cbGender,
                        static_cast<int>(user.m_dwAvatarParam));
    CScoreBufParser* parser = RoomScoreParser();
    // Blanked on every refresh, so that figures from a room do not stay on the page once its
    // parser is gone.
    for (int id : {kLevel, kScore, kTotal, kWins, kLosses, kDraws, kDelay, kWinRate, kFleeRate, kCoins}) {
        SetDlgItemText(id, "");
    }
    if (parser != nullptr) {
        FillRoomFields(*parser);
    }
    const tagRoomContext* context = *m_ppContext;
    // A parser implies a context with a user manager, so the room's own caption can be asked for
    // in that branch; otherwise the page's word table answers.
    const std::string sexAge =
        parser != nullptr ? std::string(context->pUserManage->GetSexAgeCaption(user.m_cbGender, user.m_cbAge))
                          : SexAgeText(user.m_cbGender, user.m_cbAge);
    SetDlgItemText(kSexAge, sexAge.c_str());
    char area[100]{};
    platform::CopyGbk(area, std::string(user.m_szArea[2]) + " " + user.m_szArea[1]);
    SetDlgItemText(kArea, area);
    // The badges are painted and are not child controls, so changed flags appear only after a
    // repaint. No erase is needed, as PaintBackground covers the whole client area.
    Invalidate(FALSE);
    return TRUE;
}
