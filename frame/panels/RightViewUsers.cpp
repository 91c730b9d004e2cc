// The panel's users: one row each in the list (the local player first), one entry each in the
// target combo (newest first), the chat target, the highlighted user and the card's record.

#include "frame/base/GameModuleInterface.h"
#include "frame/base/PanelGlobals.h"
#include "frame/base/RightViewSink.h"
#include "frame/panels/AvatarImageImpl.h"
#include "frame/panels/RightViewDlg.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/user/User.h"

#include <cstring>
#include <string>

namespace {

// AddUser compares this with std::strcmp, byte for byte, so it must be compiled in the same
// encoding as the text GetMemberName writes.
constexpr char kClassicMember[] = "经典会员";
constexpr int kClassicMemberIcon = 4;
constexpr int kScoreOfRoom = 17;
constexpr int kOffline = 3;
// Faces that stand for a forced-transformation prop on the user.
constexpr int kFirstForcedFace = 1042;
constexpr int kLastForcedFace = 1046;

// Reads the name into a 64-byte buffer and caps size at that, so a larger request still stays
// inside it. PickUser asks for 32 to hand on a shorter name.
std::string NameOf(IClientUserInfo* user, int size = 64) {
    char name[64] = {};
    user->vtbl->GetUserName(user, name, std::min(size, static_cast<int>(sizeof(name))));
    return name;
}

} // namespace

// The item data of a row is its user index, which makes this search the link from a user to his
// row. Rows shift when others are inserted or deleted, so look the row up again rather than keep
// the number.
int CRightViewDlg::FindUserRow(WORD userIndex) const {
    if (m_UserList.GetSafeHwnd() == nullptr) {
        return -1;
    }
    for (int row = 0; row < m_UserList.GetItemCount(); ++row) {
        if (m_UserList.GetItemData(row) == userIndex) {
            return row;
        }
    }
    return -1;
}

// Entry 0 stands for everybody and carries kEverybody, so a result of 0 is not a user. Callers
// that delete an entry therefore test for > 0, while -1 means not found or no combo yet.
int CRightViewDlg::FindTargetEntry(WORD userIndex) const {
    if (m_Target.GetSafeHwnd() == nullptr) {
        return -1;
    }
    for (int entry = 0; entry < m_Target.GetCount(); ++entry) {
        if (m_Target.GetItemData(entry) == userIndex) {
            return entry;
        }
    }
    return -1;
}

// Writes the cell only when its text differs, so a refresh with unchanged values leaves the list
// alone. The comparison covers the first 127 bytes, which is longer than the texts the callers
// here build.
void CRightViewDlg::SetRowText(int row, int column, const char* text) {
    char shown[128] = {};
    m_UserList.GetItemText(row, column, shown, sizeof(shown));
    if (std::strncmp(shown, text, sizeof(shown) - 1) != 0) {
        m_UserList.SetItemText(row, column, text);
    }
}

int CRightViewDlg::GetUserListIcon(WORD userIndex) const {
    IClientUserInfo* user = frame::PanelUser(userIndex);
    if (user == nullptr || m_LogoResource.GetInterface() == nullptr) {
        return -1;
    }
    const WORD icon = user->vtbl->GetListIcon(user);
    // The record's 0xFFFF means no icon; as a WORD it would widen to 65535, so it is turned into
    // the -1 the callers test for.
    return icon == 0xFFFF ? -1 : icon;
}

// Fills columns 1, 2, 3 and 5 with score, level, club and glory score. Column 0 holds the name and
// icon and column 4 the watched player, both written elsewhere. levelLength must not exceed the 64
// bytes of level; AddUser passes 32 and UpdateUser 64. The core must be present, since it is used
// here without a test.
void CRightViewDlg::WriteUserColumns(int row, IClientUserInfo* user, int levelLength) {
    char level[64] = {};
    const WORD userIndex = user->vtbl->GetUserIndex(user);
    if (g_pRightViewSink != nullptr &&
        g_pRightViewSink->vtbl->GetOption(g_pRightViewSink, kOptionLevelTable, nullptr)) {
        const char* name = g_pFrameCore->vtbl->GetLevelName(g_pFrameCore, user->vtbl->GetLevelIndex(user));
        platform::CopyGbk(level, levelLength, name != nullptr ? name : "");
    } else {
        g_pFrameCore->vtbl->GetUserLevelName(g_pFrameCore, userIndex, level, levelLength);
    }
    int score = 0;
    // The list shows score type 17 when the core's room score flag is set and type 0 otherwise;
    // the card asks for type 0 in either case.
    const int type = g_pFrameCore->vtbl->GetRoomScoreFlag(g_pFrameCore) ? kScoreOfRoom : 0;
    user->vtbl->GetScore(user, type, &score, sizeof(score));
    char club[64] = {};
    user->vtbl->GetClubName(user, club, sizeof(club));
    tagGloryInfo glory{};
    user->vtbl->GetGloryInfo(user, &glory);
    SetRowText(row, 2, level);
    SetRowText(row, 1, platform::FormatString("%d", score).c_str());
    SetRowText(row, 3, club);
    SetRowText(row, 5, platform::FormatString("%d", glory.nGloryScore).c_str());
}

void CRightViewDlg::AddUser(WORD userIndex) {
    IClientUserInfo* user = frame::PanelUser(userIndex);
    if (user == nullptr || m_UserList.GetSafeHwnd() == nullptr) {
        return;
    }
    // A user whose record comes again keeps one row and one entry.
    if (const int old = FindUserRow(userIndex); old >= 0) {
        m_UserList.DeleteItem(old);
    }
    // The test is > 0 so that the entry for everybody at 0 can't be deleted.
    if (const int old = FindTargetEntry(userIndex); old > 0) {
        m_Target.DeleteString(old);
    }
    const bool local = userIndex == g_wLocalUserIndex;
    // The local chair has to be known before any seat is drawn below, because SeatPosition turns a
    // chair into a position relative to it.
    if (local) {
        g_nLocalChair = user->vtbl->GetChairID(user);
    }
    int icon = GetUserListIcon(userIndex);
    char member[32] = {};
    user->vtbl->GetMemberName(user, member, sizeof(member));
    // The fixed icon is only a fallback for a record without a list icon of its own. UpdateUser
    // leaves the image alone when GetUserListIcon gives -1, so the fallback stays on the row.
    if (icon == -1 && std::strcmp(member, kClassicMember) == 0) {
        icon = kClassicMemberIcon;
    }
    const std::string name = NameOf(user);
    const int row =
        m_UserList.InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE, local ? 0 : m_UserList.GetItemCount(),
                              name.c_str(), 0, 0, icon, userIndex);
    if (row < 0) {
        return;
    }
    // Position 1 keeps everybody at 0 and puts the newest user right below it, so entry 0 must
    // already be in place.
    const int entry = m_Target.InsertString(1, name.c_str());
    m_Target.SetItemData(entry, userIndex);
    tagGloryInfo glory{};
    if (user->vtbl->GetGloryInfo(user, &glory) && glory.wGloryID != 0) {
        // Colours are set by user index, not by row, so they need no change when rows move;
        // RemoveUser has to take them off itself.
        m_UserList.SetItemColors(userIndex, kMarkedBack, kGloryText);
    }
    WriteUserColumns(row, user, 32);
    // Turns the card back to the local player. While his own record has not come yet, FillUserCard
    // fails and the card keeps its former user.
    ShowUserCard(g_wLocalUserIndex);
    // An onlooker has no seat picture: he gets the watched player's name in column 4 and the
    // method ends here.
    if (!user->vtbl->IsPlayer(user)) {
        char watched[64] = {};
        user->vtbl->GetLookonTarget(user, watched, sizeof(watched));
        SetRowText(row, 4, watched);
        return;
    }
    if (!ShowForcedAvatar(user)) {
        ShowSeatAvatar(user->vtbl->GetChairID(user), TRUE);
    }
    // This follows the seat picture because the panel's SetSeatAway raises the away picture only
    // on a seat window that is visible.
    if (user->vtbl->GetUserStatus(user) == kOffline) {
        vtbl->SetSeatAway(this, user->vtbl->GetChairID(user));
    }
}

// When the local player leaves, the whole table is emptied: seats, timers, rows, targets and away
// marks. For another user only his own traces go. The record may already be gone, so what needs it
// is guarded by a null test, while row, entry and colours are found by index alone.
void CRightViewDlg::RemoveUser(WORD userIndex, BOOL clearAway) {
    IClientUserInfo* user = frame::PanelUser(userIndex);
    if (userIndex == g_wLocalUserIndex) {
        // Runs while g_nLocalChair still holds the chair, since ShowSeatAvatar needs it to find
        // each seat's position.
        ShowSeatAvatar(-1, FALSE);
        KillTimer(kCardTimer);
        KillTimer(kAdvertTimer);
        if (m_UserList.GetSafeHwnd() != nullptr) {
            m_UserList.DeleteAllItems();
        }
        if (m_Target.GetSafeHwnd() != nullptr) {
            m_Target.ResetContent();
            // ResetContent also drops the entry for everybody, which the rest of the panel expects
            // at 0, so it is added again and selected at once.
            const int everybody = m_Target.AddString("所有人");
            m_Target.SetItemData(everybody, kEverybody);
            m_Target.SetCurSel(everybody);
        }
        g_nLocalChair = -1;
        for (int chair = 0; chair < g_nChairCount; ++chair) {
            vtbl->ClearSeatAway(this, chair);
        }
    } else if (user != nullptr && user->vtbl->IsPlayer(user)) {
        ShowSeatAvatar(user->vtbl->GetChairID(user), FALSE);
    }
    m_UserList.RemoveItemColors(userIndex);
    if (clearAway && user != nullptr) {
        vtbl->ClearSeatAway(this, user->vtbl->GetChairID(user));
    }
    if (const int row = FindUserRow(userIndex); row >= 0) {
        m_UserList.DeleteItem(row);
    }
    if (const int entry = FindTargetEntry(userIndex); entry > 0) {
        m_Target.DeleteString(entry);
    }
    // The core forgets a departed target too, so that the next line goes to everybody.
    if (g_pRightViewSink != nullptr && g_pRightViewSink->vtbl->GetChatTarget(g_pRightViewSink) == userIndex) {
        g_pRightViewSink->vtbl->SetChatTarget(g_pRightViewSink, kEverybody);
        // Deleting the selected entry leaves a combo with no selection, so the choice is put back
        // on everybody after the deletion above.
        SelectTarget(kEverybody);
    }
    if (m_wCardUser == userIndex) {
        ShowUserCard(g_wLocalUserIndex);
    }
}

// Refreshes a user who already has a row; one without a row is ignored, not added. Seat pictures
// and the target combo's entry are not rewritten here, except that FillUserCard may show a forced
// avatar.
void CRightViewDlg::UpdateUser(WORD userIndex) {
    IClientUserInfo* user = frame::PanelUser(userIndex);
    const int row = FindUserRow(userIndex);
    if (userIndex == kEverybody || user == nullptr || row < 0) {
        return;
    }
    WriteUserColumns(row, user, 64);
    // Name and icon are written together, so without a list icon of his own the row keeps both as
    // they were.
    if (const int icon = GetUserListIcon(userIndex); icon >= 0) {
        m_UserList.SetItem(row, 0, LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE, NameOf(user).c_str(), icon, 0, 0,
                           userIndex);
    }
    // The card takes his new record where it is: the turn of card and advertisement goes on.
    tagAvatarCardInfo card{};
    if (m_wCardUser == userIndex && FillUserCard(userIndex, &card)) {
        m_Card.SetUserInfo(&card);
    }
}

// Accepts faces 1042 to 1046 inclusive, and only for a player on chairs 0 to 5, the size of the
// seat arrays. Face 1044 on chair 2 is shown at the position SeatPosition gives for that chair;
// face 1047 returns false, and AddUser then shows the ordinary avatar.
bool CRightViewDlg::ShowForcedAvatar(IClientUserInfo* user) const {
    const int face = user->vtbl->GetFaceID(user);
    const int chair = user->vtbl->GetChairID(user);
    if (!user->vtbl->IsPlayer(user) || face < kFirstForcedFace || face > kLastForcedFace || chair < 0 ||
        chair >= kSeats) {
        return false;
    }
    const int position = frame::SeatPosition(chair, g_nChairCount, g_nLocalChair);
    CAvatarImageImpl* avatar = m_pSeatAvatars[position];
    if (avatar == nullptr) {
        return false;
    }
    avatar->ShowForcedAvatar(TRUE, user->vtbl->GetGender(user), m_nSeatModes[position], face);
    return true;
}

// kEverybody stands for nobody on either side: as previousIndex there is nothing to clear, as
// userIndex the highlight is just taken away.
void CRightViewDlg::HighlightUser(WORD previousIndex, WORD userIndex) {
    if (previousIndex != kEverybody) {
        m_UserList.RemoveItemColors(previousIndex);
    }
    if (userIndex != kEverybody) {
        m_UserList.SetItemColors(userIndex, kMarkedBack, kHighlightText);
    }
}

// Works from a chair instead of a user index and returns the icon now shown, or -1 when the chair
// has no user, the user no row or the record no icon; in those cases the row is untouched.
int CRightViewDlg::RefreshUserIcon(int chair) {
    IClientUserInfo* user = nullptr;
    if (g_pFrameCore == nullptr || !g_pFrameCore->vtbl->GetChairUser(g_pFrameCore, chair, &user) ||
        user == nullptr) {
        return -1;
    }
    const WORD userIndex = user->vtbl->GetUserIndex(user);
    const int row = FindUserRow(userIndex);
    const int icon = GetUserListIcon(userIndex);
    if (row < 0 || icon < 0) {
        return -1;
    }
    m_UserList.SetItem(row, 0, LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE, NameOf(user).c_str(), icon, 0, 0,
                       userIndex);
    return icon;
}

// Moves only the combo, falling back to entry 0 for a user who has none. A selection set by code
// sends no CBN_SELCHANGE, so PickUser and RemoveUser set the core's chat target themselves.
void CRightViewDlg::SelectTarget(WORD userIndex) {
    const int entry = FindTargetEntry(userIndex);
    m_Target.SetCurSel(entry >= 0 ? entry : 0);
}

// Takes the row from the pointer's place at this moment, turned into the list's client
// coordinates. A click below the last row gives -1 and does nothing.
void CRightViewDlg::OnRowClick(bool right) {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(m_UserList.GetSafeHwnd(), &cursor);
    const int row = m_UserList.HitTest(CPoint(cursor.x, cursor.y));
    if (row < 0 || g_pRightViewSink == nullptr) {
        return;
    }
    const WORD userIndex = static_cast<WORD>(m_UserList.GetItemData(row));
    if (right) {
        ShowUserMenu(userIndex);
        return;
    }
    PickUser(userIndex);
}

// Acts as a switch: with user 7 picked, the first click makes him the chat target and a second
// sets everybody again. The card turns to him either way.
void CRightViewDlg::PickUser(WORD userIndex) {
    if (g_pRightViewSink == nullptr) {
        return;
    }
    if (g_pRightViewSink->vtbl->GetChatTarget(g_pRightViewSink) == userIndex) {
        g_pRightViewSink->vtbl->SetChatTarget(g_pRightViewSink, kEverybody);
        SelectTarget(kEverybody);
    } else {
        g_pRightViewSink->vtbl->SetChatTarget(g_pRightViewSink, userIndex);
        SelectTarget(userIndex);
    }
    ShowUserCard(userIndex);
    if (IClientUserInfo* user = frame::PanelUser(userIndex)) {
        const std::string name = NameOf(user, 32);
        // The name travels as a bare pointer in an INT_PTR, so name has to outlive the call; a
        // temporary in its place must not end sooner.
        g_pRightViewSink->vtbl->DoUserCommand(g_pRightViewSink, kUserShowPropsByName,
                                              reinterpret_cast<INT_PTR>(name.c_str()), 0);
    }
}

void CRightViewDlg::OnTargetChange() {
    const int entry = m_Target.GetCurSel();
    if (entry < 0 || g_pRightViewSink == nullptr) {
        return;
    }
    WORD userIndex = static_cast<WORD>(m_Target.GetItemData(entry));
    // Choosing entry 0 or oneself both mean everybody, so the player never becomes his own chat
    // target through the combo.
    if (entry == 0 || userIndex == g_wLocalUserIndex) {
        userIndex = kEverybody;
    }
    g_pRightViewSink->vtbl->SetChatTarget(g_pRightViewSink, userIndex);
    m_wMenuUser = userIndex;
    m_Input.SetFocus();
}

// Returns FALSE before touching out, so a caller's record survives a missing user. Despite its
// name and const it also has a visible effect: at the end it shows the forced avatar on the user's
// seat if his face calls for one.
BOOL CRightViewDlg::FillUserCard(WORD userIndex, tagAvatarCardInfo* out) const {
    IClientUserInfo* user = frame::PanelUser(userIndex);
    if (user == nullptr || out == nullptr) {
        return FALSE;
    }
    std::memset(out, 0, sizeof(*out));
    out->wUserIndex = userIndex;
    user->vtbl->GetScore(user, 0, &out->nScore, sizeof(out->nScore));
    tagGloryInfo glory{};
    user->vtbl->GetGloryInfo(user, &glory);
    out->nGloryScore = glory.nGloryScore;
    out->nReserved1 = 1;
    out->nReserved2 = 0;
    out->dwUserID = user->vtbl->GetUserID(user);
    char member[64] = {};
    user->vtbl->GetMemberName(user, member, sizeof(member));
    char gloryName[sizeof(glory.szGloryName) + 1] = {};
    // The name field may fill its whole array with no terminator; the copy is one byte longer and
    // zeroed, so it always ends.
    std::memcpy(gloryName, glory.szGloryName, sizeof(glory.szGloryName));
    std::string level;
    // A glory name wins over the member name. Glory level 3 gives "3级" and the name, level 1 or 0
    // the name alone. Without a glory name, a member level of 19 shows just the member name, while
    // 20 with grade 5 shows "5级" before it.
    if (gloryName[0] != '\0') {
        level = glory.cbGloryLevel > 1 ? platform::FormatString("%d级%s", glory.cbGloryLevel, gloryName)
                                       : gloryName;
    } else if (static_cast<BYTE>(user->vtbl->GetMemberLevel(user)) < 20) {
        level = member;
    } else {
        level = platform::FormatString("%d级%s", user->vtbl->GetMemberGrade(user), member);
    }
    platform::CopyGbk(out->szLevel, level);
    platform::CopyGbk(out->szUserName, NameOf(user));
    user->vtbl->GetClubName(user, out->szClub, sizeof(out->szClub));
    user->vtbl->GetAvatarPath(user, out->szAvatarPath, sizeof(out->szAvatarPath));
    char third[64] = {};
    user->vtbl->GetAddress3(user, third, sizeof(third), nullptr);
    const char* first = user->vtbl->GetAddress1(user);
    const char* second = user->vtbl->GetAddress2(user);
    // A missing part becomes empty text but its space stays, so with no second part two spaces
    // stand between the first and the third.
    platform::CopyGbk(out->szAddress, platform::FormatString("%s %s %s", first != nullptr ? first : "",
                                                             second != nullptr ? second : "", third));
    out->nSex = user->vtbl->GetGender(user);
    platform::CopyGbk(out->szMemberName, member);
    const char* maxim = user->vtbl->GetMaxim(user);
    platform::CopyGbk(out->szMaxim, maxim != nullptr ? maxim : "");
    out->nAvatarParam = user->vtbl->GetExtValue2(user);
    out->nRelation = user->vtbl->GetRelation(user);
    out->nAge = user->vtbl->GetExtValue3(user);
    ShowForcedAvatar(user);
    return TRUE;
}

void CRightViewDlg::ShowUserCard(WORD userIndex) {
    // A card without a window counts as shown, so a repeated call for the same user ends early.
    // While the advertisement has the card hidden, the same call goes on and brings the card back.
    const bool cardShown = m_Card.GetSafeHwnd() == nullptr || ::IsWindowVisible(m_Card.GetSafeHwnd());
    if (m_wCardUser == userIndex && cardShown) {
        return;
    }
    // Both timers stop first, so that only the one started below is left running and the card gets
    // its full turn, 30000 ms by default, before the advertisement timer fires.
    KillTimer(kCardTimer);
    KillTimer(kAdvertTimer);
    m_AdDialog.ShowWindow(SW_HIDE);
    if (m_Card.GetSafeHwnd() != nullptr) {
        m_Card.ShowWindow(SW_SHOW);
    }
    SetTimer(kAdvertTimer, m_nAdvertInterval, nullptr);
    tagAvatarCardInfo card{};
    if (FillUserCard(userIndex, &card)) {
        // Set only once the record is filled, so m_wCardUser keeps naming the user whose data the
        // card really holds.
        m_wCardUser = userIndex;
        m_Card.SetUserInfo(&card);
    }
}
