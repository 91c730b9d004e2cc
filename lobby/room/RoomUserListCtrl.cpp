/*
 * Shows a room's users as rows whose item data points at user records the list does not own. The
 * row order is held twice, in the list control and in m_Rows; InsertRow and DeleteRow change both,
 * and SortByColumn rebuilds m_Rows from the control. AddUser picks a row, then FillIcons and
 * FillTexts write its cells from the record. Columns must be set first, because without them
 * AddUser adds no row and SetColumns drops the rows there are. The image list and the cell text
 * buffer are shared by all instances. Hovering over a glory badge starts a timer that opens the
 * pop-up.
 */
#include "lobby/room/RoomUserListCtrl.h"

#include "components/Tamsel/LogoResource.h"
#include "lobby/core/loaders/LogoResourceHelper.h"
#include "lobby/core/options/LobbyOptions.h"
#include "lobby/core/options/RoomOptions.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/ScoreBufParser.h"
#include "lobby/services/DlgGloryShow.h"
#include "lobby/services/GloryPopup.h"
#include "platform/base/Gbk.h"
#include "platform/mfc/ImageList.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The image list every user list shares: the list icons, then the face strip from the face base.
struct tagListImages {
    CImageList images;
    // Index of the first face picture in the shared list; GetFaceIcon adds it to a mapped face id.
    int nFaceBase = 0;
    int nFaceCount = 0; // the pictures of the face strip
    int nBadgeCount = 0;
    // Until the resource fills them in, the huge thresholds lie above any WORD face id, so MapFace
    // returns ids unchanged.
    tagFaceSections sections{0x7FFFFFFF, 0x7FFFFFFF, 0, 0, 0};
    bool built = false;
};

// Built on the first call that finds g_pLogoResource set. An earlier call gets the empty defaults
// and the next one tries again. The flag is set before the loading starts, so the strips are added
// once at most.
tagListImages& ListImages() {
    static tagListImages shared;
    if (!shared.built && g_pLogoResource != nullptr) {
        shared.built = true;
        shared.images.Create(LOGO_ICON_WIDTH, LOGO_ICON_HEIGHT, ILC_COLOR16 | ILC_MASK, 64, 16);
        shared.images.Add(g_pLogoResource->GetListIconStrip(), RGB(255, 0, 255));
        // The count has to be read between the two Add calls: it is the number of list icons and
        // so the index the first face will get. With 60 icons the faces start at index 60.
        shared.nFaceBase = shared.images.GetImageCount();
        shared.images.Add(g_pLogoResource->GetFaceStrip(), RGB(0, 128, 128));
        shared.nFaceCount = shared.images.GetImageCount() - shared.nFaceBase;
        shared.nBadgeCount = g_pLogoResource->GetBadgeCount();
        g_pLogoResource->GetFaceSections(&shared.sections);
    }
    return shared;
}

int BadgeCount() {
    return ListImages().nBadgeCount;
}

// The last cell text, shared by every list as the list's text callback buffer was.
char g_szCellText[1024];

// The value goes through C variable arguments, so its type must match the format exactly; that is
// why callers cast to long for %ld. The result points into the shared buffer and lasts until the
// next cell text is made. Longer text is cut at 1023 characters.
LPCSTR Cell(const char* format, auto value) {
    std::snprintf(g_szCellText, sizeof g_szCellText, format, value);
    return g_szCellText;
}

// The length is bounded by the field size, so a name that fills its whole array without a
// terminator is not read past its end.
LPCSTR CellText(const char* text, std::size_t size) {
    const std::string_view view(text, strnlen(text, size));
    platform::CopyGbk(g_szCellText, view);
    return g_szCellText;
}
template <std::size_t N> LPCSTR CellText(const char (&text)[N]) {
    return CellText(text, N);
}

// A rate in percent with two decimals, empty below 0.01.
LPCSTR RateCell(double rate) {
    // One flight in 20000 games gives 0.005 and an empty cell, while 5.0 gives " 5.00%", padded on
    // the left to five characters before the percent sign.
    if (rate < 0.01) {
        g_szCellText[0] = '\0';
        return g_szCellText;
    }
    return Cell("%5.2f%%", rate);
}

// These arrays are sets of column types for modes 1 to 3 of SetColumnOrder. Only membership
// counts: the order of the numbers, or a number given twice, does not change the layout.
constexpr std::array<BYTE, 18> kOrderGame = {36, 42, 11, 38, 3,  8,  7,  6,  9,
                                             10, 11, 12, 13, 14, 15, 16, 19, 18};
constexpr std::array<BYTE, 12> kOrderUser = {36, 42, 11, 38, 3, 0, 23, 24, 27, 28, 29, 4};
constexpr std::array<BYTE, 9> kOrderArea = {36, 42, 11, 38, 3, 27, 28, 29, 4};

template <typename T> int ThreeWay(const T& a, const T& b) {
    return a < b ? -1 : b < a ? 1 : 0;
}

// Compares bytes up to the terminator or the field size. For names this means GBK byte order and
// case counts: "B" sorts before "a".
int CompareText(const char* a, const char* b, std::size_t size) {
    return ThreeWay(std::string_view(a, strnlen(a, size)), std::string_view(b, strnlen(b, size)));
}

} // namespace

// The placeholder is one record for every free seat. Its address is what marks a row as a
// placeholder, so the comparisons with &m_Placeholder depend on no copy of it being put into a
// row.
CRoomUserListCtrl::CRoomUserListCtrl(tagRoomContext* context)
    : m_pContext(context), m_pGloryPopup(&CDlgGloryShow::Instance()) {
    m_Placeholder.m_cbStatus = 1;
    platform::CopyGbk(m_Placeholder.m_szName, "游戏玩家");
}

CRoomUserListCtrl::~CRoomUserListCtrl() = default;

void CRoomUserListCtrl::InitListCtrl() {
    CSkinListCtrl::InitListCtrl();
    // Without this style a report list draws an icon in column 0 only, and the rights, status and
    // face icons would not appear.
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_SUBITEMIMAGES);
    SetBkColor(USER_LIST_BACK);
    SetTextColor(g_LobbyOptions.m_crUserListText);
    tagListImages& shared = ListImages();
    // The image list is attached only when the strips are loaded by now, so g_pLogoResource should
    // be set before the list is initialised.
    if (shared.built) {
        SetImageList(&shared.images, LVSIL_SMALL);
    }
}

// Deletes all rows along with the columns, so the caller has to add the users again. A null
// descriptor array leaves the list without columns, whatever the count.
BOOL CRoomUserListCtrl::SetColumns(const CMD_GR_ListColumn* columns, WORD count) {
    if (m_hWnd == nullptr) {
        return FALSE;
    }
    SetRedraw(FALSE);
    DeleteAllItems();
    m_Rows.Clear();
    while (GetColumnCount() > 0) {
        DeleteColumn(0);
    }
    m_pColumns = columns;
    m_wColumnCount = columns == nullptr ? 0 : count;
    for (int i = 0; i < m_wColumnCount; ++i) {
        // The extra zeroed byte ends a caption that fills its whole descriptor field.
        char caption[sizeof columns[i].szCaption + 1]{};
        std::memcpy(caption, columns[i].szCaption, sizeof columns[i].szCaption);
        InsertColumn(i, caption, columns[i].nFormat, columns[i].nWidth);
    }
    // New columns come in their own order; the mode chosen for the list stays and is laid again.
    const int mode = m_nColumnOrder;
    // Resetting to 0 keeps SetColumnOrder from returning early because the mode looks unchanged.
    // For mode 0 the early return is right, since newly inserted columns already stand in their
    // own order.
    m_nColumnOrder = 0;
    SetColumnOrder(mode);
    SetRedraw(TRUE);
    return TRUE;
}

const CMD_GR_ListColumn* CRoomUserListCtrl::GetColumnAt(int column) const {
    return column >= 0 && column < m_wColumnCount ? &m_pColumns[column] : nullptr;
}

// Compares addresses, not user ids. The null test keeps a null user from matching while the room
// has no own user yet.
bool CRoomUserListCtrl::IsOwnUser(const CUserItem* user) const {
    return user != nullptr && user == m_pContext->pOwnUser;
}

// The add, update and remove methods answer TRUE for an ignored user, so a null pointer or a
// filtered user does not look like a missing row to their callers.
bool CRoomUserListCtrl::Ignores(const CUserItem* user) const {
    return user == nullptr || (m_bOwnUserOnly && !IsOwnUser(user));
}

// Placeholders weigh 0, and so does everyone except the own user while there is no user manager.
int CRoomUserListCtrl::WeightOf(const CUserItem& user) const {
    // The own user stays in row 0: no search for a lighter row finds him.
    if (IsOwnUser(&user)) {
        return INT_MAX;
    }
    if (&user == &m_Placeholder || m_pContext->pUserManage == nullptr) {
        return 0;
    }
    return m_pContext->pUserManage->GetSortWeight(user);
}

// Plain users go to the end without a weight search. For the others, with rows weighing INT_MAX,
// 50, 20 and 0, a user of weight 20 gets row 2, ahead of the one who weighs the same. With row
// moves off, everyone but the own user is appended.
int CRoomUserListCtrl::PriorityRow(const CUserItem& user) const {
    if (IsOwnUser(&user)) {
        return 0;
    }
    const bool plain = user.m_dwRight < UR_STAFF && user.m_cbRelation != USER_RELATION_FRIEND &&
                       user.m_cbMemberLevel == 0 && user.m_dwGlory == 0;
    if (!m_bRowMoves || plain) {
        return m_Rows.Count();
    }
    return m_Rows.FirstAtMost(WeightOf(user));
}

// The row is clamped before both inserts so that the control and m_Rows use the same index. The
// record must outlive the row, because drawing and sorting read it through the item data. Pass
// `mapped` as false for placeholders, which all carry the same record and so cannot be found by
// it.
int CRoomUserListCtrl::InsertRow(int row, CUserItem* user, int weight, bool mapped) {
    row = std::clamp(row, 0, m_Rows.Count());
    InsertItem(LVIF_PARAM | LVIF_IMAGE, row, "", 0, 0, -1, reinterpret_cast<LPARAM>(user));
    m_Rows.Insert(row, user, weight, mapped);
    return row;
}

void CRoomUserListCtrl::DeleteRow(int row) {
    DeleteItem(row);
    m_Rows.Erase(row);
    // Keeps the hovered row pointing at the same user: with 5 hovered, deleting row 3 makes it 4,
    // and deleting row 5 itself clears it.
    if (m_nGloryRow == row) {
        m_nGloryRow = -1;
    } else if (m_nGloryRow > row) {
        --m_nGloryRow;
    }
}

// A user who already has a row keeps it, even when a position is given. With no columns set
// nothing is inserted, yet the answer is still TRUE.
BOOL CRoomUserListCtrl::AddUser(CUserItem* user, int position) {
    if (Ignores(user)) {
        return TRUE;
    }
    if (m_Rows.RowOf(user) >= 0) {
        return UpdateUser(user);
    }
    if (m_wColumnCount == 0) {
        return TRUE;
    }
    // An explicit position is only capped at the end of the list and is not checked against the
    // weights.
    const int row = position < 0 ? PriorityRow(*user) : std::min(position, m_Rows.Count());
    InsertRow(row, user, WeightOf(*user), true);
    FillIcons(row, *user, false);
    FillTexts(row, *user);
    return TRUE;
}

// Stores the new weight but leaves the row where it is; ReorderUser is the call that moves it.
BOOL CRoomUserListCtrl::UpdateUser(CUserItem* user) {
    if (Ignores(user)) {
        return TRUE;
    }
    const int row = m_Rows.RowOf(user);
    if (row < 0) {
        return FALSE;
    }
    m_Rows.SetWeight(row, WeightOf(*user));
    FillIcons(row, *user, false);
    FillTexts(row, *user);
    return TRUE;
}

// Does not refresh the stored weight. A change of relation shows up here too, because the status
// icon depends on both status and relation.
BOOL CRoomUserListCtrl::UpdateUserStatus(CUserItem* user) {
    if (Ignores(user)) {
        return TRUE;
    }
    const int row = m_Rows.RowOf(user);
    if (row < 0) {
        return FALSE;
    }
    FillIcons(row, *user, true);
    FillTexts(row, *user);
    return TRUE;
}

// Call this before the record is freed, as the row's item data and m_Rows both point at it.
BOOL CRoomUserListCtrl::RemoveUser(CUserItem* user) {
    if (Ignores(user)) {
        return TRUE;
    }
    const int row = m_Rows.RowOf(user);
    if (row < 0) {
        return FALSE;
    }
    DeleteRow(row);
    return TRUE;
}

void CRoomUserListCtrl::ShowMovedRow(int row) {
    EnsureVisible(row, FALSE);
    SetHotItem(row);
}

BOOL CRoomUserListCtrl::ReorderUser(CUserItem* user, BOOL force) {
    const int row = m_Rows.RowOf(user);
    if (row < 0) {
        return FALSE;
    }
    if (!m_bRowMoves) {
        return TRUE;
    }
    // The fresh weight is stored before the search, so the user's own row also qualifies and the
    // first result cannot lie below it.
    const int weight = WeightOf(*user);
    m_Rows.SetWeight(row, weight);
    // The first row of another user weighing at most w + 1: his own row counts only when no
    // lighter row comes before it.
    int target = m_Rows.FirstAtMost(weight == INT_MAX ? weight : weight + 1);
    // The search hit his own row, so nobody lighter stands above him. Searching on from the next
    // row shows whether heavier users stand below him.
    if (target == row) {
        target = m_Rows.FirstAtMost(weight == INT_MAX ? weight : weight + 1, row + 1);
    }
    // A target of row or row + 1 means he is already in place. From row 20 a target of 3 moves him
    // up 17 rows, while 16 is only 4 away and needs `force`. For a target further down the
    // difference is negative, so such a move also needs `force`.
    if (target == row || target == row + 1 || (row - target < 6 && !force)) {
        return TRUE;
    }
    return MoveUser(user, target);
}

// `position` counts rows as they are before the move, so row + 1 means the place he already has.
BOOL CRoomUserListCtrl::MoveUser(CUserItem* user, int position) {
    const int row = m_Rows.RowOf(user);
    if (row < 0) {
        return FALSE;
    }
    if (!m_bRowMoves || position == row || position == row + 1) {
        return TRUE;
    }
    // Weight and selection are lost with the old row, so both are read before it is deleted and
    // given to the new one.
    const int weight = m_Rows.WeightAt(row);
    const BOOL selected = (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    DeleteRow(row);
    // Deleting the row shifts the later ones up by one. Moving row 2 before row 5 therefore
    // inserts at 4, still in front of the same neighbour.
    if (row < position) {
        --position;
    }
    position = std::clamp(position, 0, m_Rows.Count());
    InsertRow(position, user, weight, true);
    FillIcons(position, *user, false);
    FillTexts(position, *user);
    if (selected) {
        SetItemState(position, LVIS_SELECTED, LVIS_SELECTED);
    }
    ShowMovedRow(position);
    return TRUE;
}

// Without the base the mapped id is returned unchecked and may lie outside the strip. With a base
// of 60 and 100 faces, id 5 gives 65 and id 150 falls back to 60.
int CRoomUserListCtrl::GetFaceIcon(const CUserItem& user, BOOL withBase) const {
    const tagListImages& shared = ListImages();
    const int face = MapFace(user.m_wFace, shared.sections);
    if (!withBase) {
        return face;
    }
    // A face id the strip has no picture for (one a server forces on a user) shows the first face,
    // never an icon of whatever lies past the strip.
    return shared.nFaceBase + (face >= 0 && face < shared.nFaceCount ? face : 0);
}

// Joins separate id ranges into one run of pictures. If the second range starts at 1000 and nSize1
// is 200, id 1005 becomes 205. If the third starts at 2000 and nSize13 + nSize14 is 300, id 2003
// becomes 303. The third is tested first because its ids would pass the second test as well.
int CRoomUserListCtrl::MapFace(int face, const tagFaceSections& sections) {
    if (face >= sections.nFirstThird) {
        return face - sections.nFirstThird + sections.nSize13 + sections.nSize14;
    }
    if (face >= sections.nFirstSecond) {
        return face - sections.nFirstSecond + sections.nSize1;
    }
    return face;
}

int CRoomUserListCtrl::GetCellIcon(const CUserItem& user, int column) const {
    const int badges = BadgeCount();
    switch (column) {
    case 0: {
        // Only the low 16 bits hold the badge number: 0x00020005 is badge 5. A number past the
        // loaded badges falls back to image 0.
        const int badge = static_cast<int>(user.m_dwGlory & 0xFFFF);
        return badge >= 1 && badge <= badges ? badge : 0;
    }
    case 1:
        // The first match wins, so rights hide membership. The 0x10000 test must precede the
        // UR_STAFF one to get its own icon.
        if (user.m_dwRight >= 0x10000) {
            return badges + 30;
        }
        if (user.m_dwRight >= UR_STAFF) {
            return badges + 31;
        }
        if ((user.m_dwRight & 0x10) != 0) {
            return badges + 32;
        }
        if (user.m_cbMemberLevel == 20) {
            return badges + 33;
        }
        if (user.m_cbMemberLevel == 30) {
            // At level 30 the class picks the icon, so class 2 gives badges + 35.
            return badges + 33 + user.m_cbMemberClass;
        }
        return 0;
    case 2: {
        // Each relation has a block of 7 status icons. With 20 badges and status 3, a plain user
        // gets 23, a friend 37 and a disliked one 44. No relation here picks the block for k = 1.
        const int k = user.m_cbRelation == USER_RELATION_FRIEND     ? 2
                      : user.m_cbRelation == USER_RELATION_DISLIKED ? 3
                                                                    : 0;
        return badges + user.m_cbStatus + 7 * k;
    }
    case 3:
        return GetFaceIcon(user, TRUE);
    default:
        return -1;
    }
}

void CRoomUserListCtrl::FillIcons(int row, const CUserItem& user, bool statusOnly) {
    // A status refresh starts at column 2 and stops before the face. The limit by column count
    // matters for lists that have fewer than four columns.
    for (int column = statusOnly ? 2 : 0; column < std::min<int>(USER_LIST_ICON_COLUMNS, m_wColumnCount);
         ++column) {
        if (statusOnly && column != 2) {
            break;
        }
        SetItem(row, column, LVIF_IMAGE, nullptr, GetCellIcon(user, column), 0, 0, 0);
    }
}

void CRoomUserListCtrl::FillTexts(int row, const CUserItem& user) {
    // The first four columns are treated as icon columns by position, whatever type their
    // descriptors give. Each text is copied by the control, so the shared buffer can be used again
    // for the next column.
    for (int column = USER_LIST_ICON_COLUMNS; column < m_wColumnCount; ++column) {
        SetItemText(row, column, GetCellText(user, m_pColumns[column].cbColumnType));
    }
}

LPCSTR CRoomUserListCtrl::GetCellText(const CUserItem& user, BYTE columnType) const {
    const LONG games = m_pScoreParser != nullptr ? m_pScoreParser->GetTotal(user)
                                                 : user.m_lWin + user.m_lLose + user.m_lDraw + user.m_lFlee;
    IGameUserManage* manage = m_pContext->pUserManage;
    // Cleared first, so that each branch with nothing to show can return the buffer as an empty
    // text.
    g_szCellText[0] = '\0';
    switch (columnType) {
    case 0:
        return Cell("%ld", static_cast<long>(user.m_dwUserID));
    case 1:
        return Cell("%d", user.m_wUserIndex);
    case 2:
        return Cell("%d", user.m_wIndexHigh);
    case 3:
        return CellText(user.m_szName);
    case 4:
        return CellText(user.m_szUnderWrite);
    case 6:
        return user.m_szCustomTitle[0] != '\0' ? CellText(user.m_szCustomTitle) : CellText(user.m_szTitle);
    case 7:
        return user.m_lScore2 < 0 ? Cell("%s", "--") : Cell("%ld", static_cast<long>(user.m_lScore2));
    case 8:
        return Cell("%ld", static_cast<long>(user.m_lScore));
    case 9:
        // Tables and chairs are stored from 0 and shown from 1, so table 0 reads "1". The value
        // 0xFFFF here, and 255 for the chair, stands for none and leaves the cell empty.
        return user.m_wTableID == 0xFFFF ? g_szCellText : Cell("%d", user.m_wTableID + 1);
    case 10:
        return user.m_cbChairID == 255 ? g_szCellText : Cell("%d", user.m_cbChairID + 1);
    case 12:
        return Cell("%ld", static_cast<long>(user.m_lWin));
    case 13:
        return Cell("%ld", static_cast<long>(user.m_lLose));
    case 14:
        return Cell("%ld", static_cast<long>(user.m_lDraw));
    case 15:
        return Cell("%ld", static_cast<long>(user.m_lFlee));
    case 16:
        // Flights are measured against all games: 3 in 40 give 7.50 percent. The test also keeps
        // the division away from zero.
        if (user.m_lFlee <= 0 || games <= 0) {
            return g_szCellText;
        }
        return RateCell(user.m_lFlee * 100.0 / games);
    case 17: {
        // A server's negative loss count could leave no games to divide by.
        const double played = static_cast<double>(user.m_lWin) + user.m_lLose;
        // The win rate counts wins and losses only, leaving out draws and flights: 30 wins and 10
        // losses give 75.00 percent.
        if (user.m_lWin < 1 || played < 1) {
            return g_szCellText;
        }
        return RateCell(user.m_lWin * 100.0 / played);
    }
    case 18:
        return Cell("%ld", static_cast<long>(games));
    case 19:
        return Cell("%d", user.m_wNetDelay);
    case 20:
        return manage == nullptr ? g_szCellText : Cell("%s", manage->GetColumnCaption(user.m_cbMemberLevel));
    case 21:
        return Cell("%ld", static_cast<long>(user.m_dwRight));
    case 22:
        return Cell("%ld", static_cast<long>(user.m_dwClubID));
    case 23:
        return CellText(user.m_szClubName);
    case 25:
        return user.m_cbRelation == USER_RELATION_FRIEND     ? Cell("%s", "友好")
               : user.m_cbRelation == USER_RELATION_DISLIKED ? Cell("%s", "厌恶")
                                                             : g_szCellText;
    case 26:
        return manage == nullptr ? g_szCellText
                                 : Cell("%s", manage->GetSexAgeCaption(user.m_cbGender, user.m_cbAge));
    case 27:
        return CellText(user.m_szArea[2]);
    case 28:
        return CellText(user.m_szArea[1]);
    case 29:
        return CellText(user.m_szArea[0]);
    case 30:
        return CellText(user.m_szAvatarUrl);
    case 31:
        return user.m_cbAge == 0 ? Cell("%s", "--") : Cell("%d", user.m_cbAge);
    case 35:
        return CellText(user.m_szExtraText);
    case 39:
        return Cell("%ld", static_cast<long>(user.m_lGloryScore));
    default:
        return g_szCellText;
    }
}

// Hides the placeholder record, so callers see a free seat as no user at all.
CUserItem* CRoomUserListCtrl::GetUserAt(int row) const {
    CUserItem* user = m_Rows.UserAt(row);
    return user == &m_Placeholder ? nullptr : user;
}

CUserItem* CRoomUserListCtrl::GetSelectedUser() const {
    const int row = GetNextItem(-1, LVNI_SELECTED);
    return row < 0 ? nullptr : GetUserAt(row);
}

// Changes only the order in which columns are displayed. Column indexes stay as they were, so
// m_pColumns and the cell writes still match. An unknown mode is ignored and also answers TRUE.
BOOL CRoomUserListCtrl::SetColumnOrder(int mode) {
    if (mode == m_nColumnOrder || mode < 0 || mode > 3) {
        return TRUE;
    }
    m_nColumnOrder = mode;
    std::vector<int> order;
    std::vector<bool> placed(m_wColumnCount, false);
    // Walks the columns rather than the type list, so the chosen ones keep their own relative
    // order. Types 36, 42, 11, 38, 8, 3 in mode 2 give the order 0, 1, 2, 3, 5, 4, because 8 is
    // not in the user set.
    auto putFirst = [&](auto types) {
        for (int column = 0; column < m_wColumnCount; ++column) {
            if (std::find(types.begin(), types.end(), m_pColumns[column].cbColumnType) != types.end()) {
                order.push_back(column);
                placed[static_cast<std::size_t>(column)] = true;
            }
        }
    };
    if (mode == 1) {
        putFirst(kOrderGame);
    } else if (mode == 2) {
        putFirst(kOrderUser);
    } else if (mode == 3) {
        putFirst(kOrderArea);
    }
    // The columns not chosen follow in their own order. In mode 0 that is all of them, which
    // restores the plain layout.
    for (int column = 0; column < m_wColumnCount; ++column) {
        if (!placed[static_cast<std::size_t>(column)]) {
            order.push_back(column);
        }
    }
    if (!order.empty()) {
        SetColumnOrderArray(static_cast<int>(order.size()), order.data());
    }
    if (m_hWnd != nullptr) {
        Invalidate(TRUE);
    }
    return TRUE;
}

void CRoomUserListCtrl::SetPlaceholderRows(int count) {
    if (count > 1000) {
        return;
    }
    const int rows = m_Rows.Count();
    if (count > rows) {
        // Starts at row 1 to leave row 0 to the own user. With one row and a count of 9, n runs
        // from 1 to 7 and the list ends up with 8 rows.
        for (int n = 1; n <= count - rows - 1; ++n) {
            // The returned row is used instead of n because InsertRow clamps: in an empty list n =
            // 1 lands in row 0.
            const int i = InsertRow(n, &m_Placeholder, 0, false);
            SetItem(i, 0, LVIF_IMAGE, nullptr, -1, 0, 0, 0);
            if (m_wColumnCount > 2) {
                SetItem(i, 2, LVIF_IMAGE, nullptr, BadgeCount() + 29, 0, 0, 0);
            }
            FillTexts(i, m_Placeholder);
        }
        return;
    }
    for (int removed = 0; removed < rows - count - 1;) {
        int row = 0;
        // Searches from the top each time, since a deletion shifts the rows. When no placeholder
        // is left the loop ends early, so real users are not removed.
        while (row < m_Rows.Count() && m_Rows.UserAt(row) != &m_Placeholder) {
            ++row;
        }
        if (row >= m_Rows.Count()) {
            break;
        }
        DeleteRow(row);
        ++removed;
    }
}

int CRoomUserListCtrl::Compare(const CUserItem& a, const CUserItem& b, BYTE type) const {
    // Own user first whatever the direction; equal keys compare equal, so that the stable sort
    // keeps their order.
    if (IsOwnUser(&a) || IsOwnUser(&b)) {
        return IsOwnUser(&a) == IsOwnUser(&b) ? 0 : IsOwnUser(&a) ? -1 : 1;
    }
    // Flag 0 means descending: -1 turns the "less" result around.
    const int direction = m_cbSortDescending == 0 ? -1 : 1;
    if (type == 3) {
        // Friends and higher member levels come first in both directions. The direction turns
        // round only the names within one level, so level 30 stays above level 20 on every click.
        if (g_RoomOptions.bFriendListTop) {
            const bool friendA = a.m_cbRelation == USER_RELATION_FRIEND;
            const bool friendB = b.m_cbRelation == USER_RELATION_FRIEND;
            if (friendA != friendB) {
                return friendA ? -1 : 1;
            }
        }
        if (a.m_cbMemberLevel != b.m_cbMemberLevel) {
            return a.m_cbMemberLevel > b.m_cbMemberLevel ? -1 : 1;
        }
        return direction * CompareText(a.m_szName, b.m_szName, sizeof a.m_szName);
    }
    if (type == 42) {
        const int level = ThreeWay(a.m_cbMemberLevel, b.m_cbMemberLevel);
        return direction * (level != 0 ? level : ThreeWay(a.m_cbMemberClass, b.m_cbMemberClass));
    }
    const LONG gamesA = m_pScoreParser != nullptr ? m_pScoreParser->GetTotal(a) : 0;
    const LONG gamesB = m_pScoreParser != nullptr ? m_pScoreParser->GetTotal(b) : 0;
    // Users without counted games rate 0 instead of dividing by zero.
    auto fleeRate = [](const CUserItem& u, LONG games) {
        return games > 0 ? double(u.m_lFlee) / games : 0.0;
    };
    auto winRate = [](const CUserItem& u) {
        const double played = double(u.m_lWin) + u.m_lLose;
        return played > 0 ? u.m_lWin / played : 0.0;
    };
    auto relation = [&](const CUserItem& u) { return static_cast<int>(u.m_cbRelation); };
    int order = 0;
    switch (type) {
    case 0:
        order = ThreeWay(a.m_dwUserID, b.m_dwUserID);
        break;
    case 1:
        order = ThreeWay(a.m_wUserIndex, b.m_wUserIndex);
        break;
    case 2:
        order = ThreeWay(a.m_wIndexHigh, b.m_wIndexHigh);
        break;
    case 4:
        order = CompareText(a.m_szUnderWrite, b.m_szUnderWrite, sizeof a.m_szUnderWrite);
        break;
    // The title column is ordered by score, not by the title text it shows.
    case 6:
    case 8:
        order = ThreeWay(a.m_lScore, b.m_lScore);
        break;
    case 7:
        order = ThreeWay(a.m_lScore2, b.m_lScore2);
        break;
    case 9:
        order = ThreeWay(a.m_wTableID, b.m_wTableID);
        break;
    case 10:
        order = ThreeWay(a.m_cbChairID, b.m_cbChairID);
        break;
    case 11:
        order = ThreeWay(a.m_cbStatus, b.m_cbStatus);
        break;
    case 12:
        order = ThreeWay(a.m_lWin, b.m_lWin);
        break;
    case 13:
        order = ThreeWay(a.m_lLose, b.m_lLose);
        break;
    case 14:
        order = ThreeWay(a.m_lDraw, b.m_lDraw);
        break;
    case 15:
        order = ThreeWay(a.m_lFlee, b.m_lFlee);
        break;
    case 16:
        order = ThreeWay(fleeRate(a, gamesA), fleeRate(b, gamesB));
        break;
    case 17:
        order = ThreeWay(winRate(a), winRate(b));
        break;
    case 18:
        order = ThreeWay(gamesA, gamesB);
        break;
    case 19:
        order = ThreeWay(a.m_wNetDelay, b.m_wNetDelay);
        break;
    case 20:
        order = ThreeWay(a.m_cbMemberLevel, b.m_cbMemberLevel);
        break;
    case 21:
        order = ThreeWay(a.m_dwRight, b.m_dwRight);
        break;
    case 22:
        order = ThreeWay(a.m_dwClubID, b.m_dwClubID);
        break;
    case 23:
        order = CompareText(a.m_szClubName, b.m_szClubName, sizeof a.m_szClubName);
        break;
    case 25:
        order = ThreeWay(relation(a), relation(b));
        break;
    case 26:
        order = m_pContext->pUserManage == nullptr
                    ? 0
                    : CompareText(m_pContext->pUserManage->GetSexAgeCaption(a.m_cbGender, a.m_cbAge),
                                  m_pContext->pUserManage->GetSexAgeCaption(b.m_cbGender, b.m_cbAge), 64);
        break;
    case 27:
        order = CompareText(a.m_szArea[2], b.m_szArea[2], sizeof a.m_szArea[2]);
        break;
    case 28:
        order = CompareText(a.m_szArea[1], b.m_szArea[1], sizeof a.m_szArea[1]);
        break;
    case 29:
        order = CompareText(a.m_szArea[0], b.m_szArea[0], sizeof a.m_szArea[0]);
        break;
    case 30:
        order = CompareText(a.m_szAvatarUrl, b.m_szAvatarUrl, sizeof a.m_szAvatarUrl);
        break;
    case 31:
        order = ThreeWay(a.m_cbAge, b.m_cbAge);
        break;
    case 35:
        order = CompareText(a.m_szExtraText, b.m_szExtraText, sizeof a.m_szExtraText);
        break;
    case 36:
        // The high 16 bits rank the glory, unlike the badge icon, which uses the low ones:
        // 0x00020005 sorts as 2.
        order = ThreeWay(a.m_dwGlory >> 16, b.m_dwGlory >> 16);
        break;
    case 39:
        order = ThreeWay(a.m_lGloryScore, b.m_lGloryScore);
        break;
    default:
        // For types without a key every pair compares equal, apart from the own user, who still
        // comes first.
        return 0;
    }
    return direction * order;
}

void CRoomUserListCtrl::SortByColumn(int column) {
    const CMD_GR_ListColumn* descriptor = GetColumnAt(column);
    if (descriptor == nullptr) {
        return;
    }
    const BYTE type = descriptor->cbColumnType;
    // The callback must be a plain function and cannot capture, so the list and type travel
    // through the data pointer. The context may live on the stack because SortItems returns only
    // when sorting is done.
    struct SortContext {
        const CRoomUserListCtrl* list;
        BYTE type;
    } context{this, type};
    SortItems(
        [](LPARAM a, LPARAM b, LPARAM data) {
            const auto* sort = reinterpret_cast<const SortContext*>(data);
            return sort->list->Compare(*reinterpret_cast<const CUserItem*>(a),
                                       *reinterpret_cast<const CUserItem*>(b), sort->type);
        },
        reinterpret_cast<DWORD_PTR>(&context));
    // The row order follows the list's new order.
    std::vector<std::pair<CUserItem*, int>> rows;
    // Sorting moves items in the control only. Until m_Rows is rebuilt from the item data, its row
    // lookups would give the old rows.
    rows.reserve(static_cast<std::size_t>(GetItemCount()));
    for (int row = 0; row < GetItemCount(); ++row) {
        auto* user = reinterpret_cast<CUserItem*>(GetItemData(row));
        rows.emplace_back(user, WeightOf(*user));
    }
    m_Rows.Assign(rows, &m_Placeholder);
    m_nGloryRow = -1;
    // One flag serves all columns, so clicking another column also turns the direction round. The
    // first sort is descending.
    m_cbSortDescending = m_cbSortDescending == 0 ? 1 : 0;
}

int CRoomUserListCtrl::HitCell(CPoint point, int* column) const {
    LVHITTESTINFO hit{};
    hit.pt = point;
    const int row = const_cast<CRoomUserListCtrl*>(this)->SubItemHitTest(&hit);
    *column = row >= 0 ? hit.iSubItem : -1;
    return row;
}

void CRoomUserListCtrl::OnMouseMove(UINT nFlags, CPoint point) {
    CSkinListCtrl::OnMouseMove(nFlags, point);
    // Windows cancels leave tracking once it has reported a leave, so it is requested again on
    // each move; otherwise OnMouseLeave would stop being called.
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    TrackMouseEvent(&track);
    int column = -1;
    const int row = HitCell(point, &column);
    const CUserItem* user = row >= 0 ? GetUserAt(row) : nullptr;
    if (column == 0 && user != nullptr && user->m_dwGloryID != 0) {
        // The timer starts only when the badge is entered, so moving within the same badge does
        // not restart the 500 ms.
        if (row != m_nGloryRow) {
            m_nGloryRow = row;
            SetTimer(USER_LIST_TIMER_GLORY_SHOW, USER_LIST_GLORY_DELAY_MS, nullptr);
        }
        return;
    }
    if ((column == 0 || m_nGloryRow >= 0) && m_pGloryPopup != nullptr) {
        m_pGloryPopup->HideIfMouseOut();
    }
    // Clearing the row also disarms a pending show timer, because OnTimer finds that the row no
    // longer matches.
    m_nGloryRow = -1;
}

void CRoomUserListCtrl::OnMouseLeave() {
    CSkinListCtrl::OnMouseLeave();
    if (m_pGloryPopup != nullptr && m_pGloryPopup->IsVisible()) {
        SetTimer(USER_LIST_TIMER_GLORY_HIDE, USER_LIST_GLORY_DELAY_MS, nullptr);
    }
    m_nGloryRow = -1;
}

void CRoomUserListCtrl::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != USER_LIST_TIMER_GLORY_SHOW && nIDEvent != USER_LIST_TIMER_GLORY_HIDE) {
        CSkinListCtrl::OnTimer(nIDEvent);
        return;
    }
    // A window timer repeats until killed, so this makes each one fire once.
    KillTimer(nIDEvent);
    if (m_pGloryPopup == nullptr) {
        return;
    }
    if (nIDEvent == USER_LIST_TIMER_GLORY_HIDE) {
        m_pGloryPopup->HideIfMouseOut();
        return;
    }
    // The mouse may have moved, or the rows may have scrolled or shifted, during the delay. The
    // cell under the cursor is looked up again and must still be the glory cell of the remembered
    // row.
    POINT cursor{};
    GetCursorPos(&cursor);
    CPoint client(cursor.x, cursor.y);
    ScreenToClient(&client);
    int column = -1;
    const int row = HitCell(client, &column);
    const CUserItem* user = row >= 0 ? GetUserAt(row) : nullptr;
    if (row != m_nGloryRow || column != 0 || user == nullptr || user->m_dwGloryID == 0) {
        return;
    }
    const tagGloryShowInfo glory{user->m_dwGloryID, user->m_cbGloryLevel,
                                 static_cast<DWORD>(user->m_lGloryNeed),
                                 static_cast<DWORD>(user->m_lGloryStep)};
    // The pop-up gets the cursor's screen position, not the client point used for the hit test.
    m_pGloryPopup->ShowGlory(glory, cursor.x - 8, cursor.y);
}

void CRoomUserListCtrl::OnKillFocus(CWnd* pNewWnd) {
    CSkinListCtrl::OnKillFocus(pNewWnd);
    // The selection goes with the focus, so a command that needs GetSelectedUser has to read it
    // before the focus moves elsewhere.
    const int row = GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0) {
        SetItemState(row, 0, LVIS_SELECTED);
    }
}

BOOL CRoomUserListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // The icon columns keep their width, and the face column neither resizes nor sorts.
    const auto* header = reinterpret_cast<const NMHEADER*>(lParam);
    // The sender is checked before iItem is read, as other notifications share only the leading
    // NMHDR and may be shorter than NMHEADER.
    if (header != nullptr && GetHeaderCtrl() != nullptr && header->hdr.hwndFrom == GetHeaderCtrl()->m_hWnd) {
        const UINT code = header->hdr.code;
        // Header codes are negative numbers held in a UINT, so HDN_LAST is the smaller bound and
        // HDN_FIRST the larger.
        if (header->iItem == 3 && code >= HDN_LAST && code <= HDN_FIRST) {
            *pResult = TRUE;
            return TRUE;
        }
        // Blocks dragging and double-clicking the divider of columns 0 to 2, while their clicks
        // pass on and can still sort.
        if ((code == HDN_BEGINTRACK || code == HDN_DIVIDERDBLCLICK) && header->iItem >= 0 &&
            header->iItem < 3) {
            *pResult = TRUE;
            return TRUE;
        }
    }
    return CSkinListCtrl::OnNotify(wParam, lParam, pResult);
}

void CRoomUserListCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    *pResult = CDRF_DODEFAULT;
    // Asking for item notifications here is what makes the control send the per-row stage below;
    // without it no row would get its colour.
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        *pResult = CDRF_NOTIFYITEMDRAW;
        return;
    }
    if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) {
        return;
    }
    // Placeholder rows carry a record too, so they are drawn in the name colour of m_Placeholder.
    const auto* user = reinterpret_cast<const CUserItem*>(draw->nmcd.lItemlParam);
    if (user != nullptr) {
        draw->clrText =
            user->m_cbRelation == USER_RELATION_FRIEND ? g_GlobalSettings.m_crFriend : user->m_crName;
    }
}

void CRoomUserListCtrl::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    if (m_wColumnCount > 0) {
        SortByColumn(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem);
    }
}

BEGIN_MESSAGE_MAP(CRoomUserListCtrl, CSkinListCtrl)
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_TIMER()
ON_WM_KILLFOCUS()
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CRoomUserListCtrl::OnCustomDraw)
ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CRoomUserListCtrl::OnColumnClick)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CRoomUserListCtrl, CSkinListCtrl)
