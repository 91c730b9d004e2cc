/*
 * Decides whether the own user may sit at or watch a chair, sends the request and remembers it as
 * the single pending one until an answer, a status change or the timeout clears it. Chair clicks
 * and the table searches ask CheckSitDown first. SendSitDown then puts the user on the chair
 * before the server has agreed, and OnSitResult takes him off again on a refusal. The clicked seat
 * is shared state: it has to be stored before the password dialog or the seat menu opens, because
 * their handlers take no seat as an argument.
 */
#include "lobby/room/RoomSeatLogic.h"

#include "lobby/core/options/GameRuleOption.h"
#include "lobby/core/options/RoomOptions.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/RoomCodec.h"
#include "lobby/room/TableFrameView.h"
#include "lobby/room/UserItem.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/sys/Time.h"
#include "platform/user/User.h"

#include <cstring>

namespace {

// CheckSitDown, the menus, the searches and the seat proposals act in this state alone and
// otherwise return without a word. A chair click in the closed state gets a message instead.
constexpr LONG kReady = 6;
constexpr LONG kClosed = 7;

constexpr const char* kPending = "上次请求还没有收到服务器回应,请稍候！";
constexpr const char* kCloseGameFirst = "对不起，你必须首先关闭游戏才能再次寻找位子";
constexpr const char* kInGame = "你正在游戏中，不能换位置，请先结束游戏！";

struct tagRefusal {
    DWORD dwCode;
    const char* pszText;
};

// Searched for an exact match. The codes here end in a zero byte, and OnSitResult looks up just
// such codes, so an entry with another low byte would not be found.
constexpr tagRefusal kSitRefusals[] = {
    {0x4020100, "请求数据无效"},
    {0x4020200, "桌子已经满了，不能再坐下"},
    {0x4020400, "游戏已经开始，不能坐下"},
    {0x4020500, "服务器报错"},
    {0x4020600, "密码不正确，请在“设置”中设置您坐到椅子上时携带的密码"},
    {0x4020700, "你正在游戏中，不能坐到其它椅子上"},
    {0x4020800, "桌子上有人谢绝和你玩"},
    {0x4020900, "您的积分太高，有人不愿跟同桌"},
    {0x4020A00, "您的积分太低，有人不愿跟您同桌"},
    {0x4020B00, "您的网络太慢，有人不愿跟同桌"},
    {0x4020C00, "您的逃跑率太高，有人不愿跟您同桌"},
    {0x4020D00, "您与本桌某玩家的IP地址相同，有人不愿跟您同桌"},
    {0x4020E00, "本桌有两玩家的IP地址相同，与您的设置不符"},
};

constexpr const char* kLookOnForbidden = "您不能进行旁观,此桌已禁止旁观";
constexpr const char* kLookOnNotPlaying = "不能旁观这桌游戏，请旁观其它已经开始游戏的桌子";
constexpr const char* kLookOnPassword = "密码不正确，请在“设置”中设定您携带的密码";
constexpr const char* kLookOnSeatAllocation = "您好，此游戏房间为防作弊房间，不能进行旁观";

} // namespace

CRoomSeatLogic::CRoomSeatLogic(IRoomSeatHost& host, CTableFrameView& tables)
    : m_Host(host), m_Tables(tables) {}

LPCSTR CRoomSeatLogic::SitRefusalText(DWORD code) {
    for (const tagRefusal& refusal : kSitRefusals) {
        if (refusal.dwCode == code) {
            return refusal.pszText;
        }
    }
    // An unknown code gives null, which the caller takes as nothing to show.
    return nullptr;
}

LPCSTR CRoomSeatLogic::LookOnRefusalText(DWORD code, BOOL seatAllocation) {
    if (code == 0x4080700) {
        return kLookOnPassword;
    }
    if (code == 0x4080100) {
        return seatAllocation ? kLookOnSeatAllocation : kLookOnForbidden;
    }
    // Five codes pass, 0x4080200 to 0x4080600 in steps of 0x100. 0x4080300 gives a text; 0x4080301
    // lies in the range too, but its low byte is not zero, so it falls through to null.
    if (code >= 0x4080200 && code <= 0x4080600 && (code & 0xFF) == 0) {
        return seatAllocation ? kLookOnSeatAllocation : kLookOnNotPlaying;
    }
    return nullptr;
}

ITableView* CRoomSeatLogic::Table(WORD tableID) {
    return m_Tables.GetTableView(tableID);
}

// Returns FALSE in each case, so a check can end with a single return. The searches pass show as
// FALSE, since they try many tables and must not open a box for each one.
BOOL CRoomSeatLogic::Refuse(LPCSTR text, BOOL show) {
    if (show && text != nullptr) {
        m_Host.ShowMessage(text, MB_ICONQUESTION);
    }
    return FALSE;
}

// Not a pure question: a request whose age has reached the timeout is dropped here, and the own
// user is taken off its chair. The tick difference is unsigned and so survives the wrap of the
// counter: from 0xFFFFFFF0 to 0x10 is 0x20, or 32 ms.
BOOL CRoomSeatLogic::HasPending() {
    if (m_wPendingTable == TABLE_NO_TABLE) {
        return FALSE;
    }
    // A request the server never answered does not block the room for good.
    if (GetTickCount() - m_dwPendingTick >= SEAT_PENDING_TIMEOUT_MS) {
        ClearPending(TRUE);
        return FALSE;
    }
    return TRUE;
}

void CRoomSeatLogic::ClearPending(BOOL takeOff) {
    CUserItem* own = m_Host.GetOwnUser();
    // The chair is emptied just when the own user is the one on it. After a look-on request, or
    // when somebody else has been seated there meanwhile, the chair keeps its user.
    if (takeOff && own != nullptr && m_Tables.GetChairUser(m_wPendingTable, m_cbPendingChair) == own) {
        m_Tables.SetChairUser(m_wPendingTable, m_cbPendingChair, nullptr);
    }
    m_wPendingTable = TABLE_NO_TABLE;
    m_cbPendingChair = TABLE_NO_CHAIR;
}

// TRUE means the request may be sent. Mode 1 is looking on, other modes are sitting; carry says
// that a password goes along, which lets a locked table pass. The early tests fail silently, the
// later ones give a reason if show is set.
BOOL CRoomSeatLogic::CheckSitDown(WORD tableID, BYTE chairID, int mode, BOOL carry, BOOL show) {
    CUserItem* own = m_Host.GetOwnUser();
    const CMD_GR_RoomInfo& info = m_Host.GetRoomInfo();
    ITableView* table = Table(tableID);
    if (own == nullptr || m_Host.GetRoomState() != kReady || table == nullptr ||
        tableID >= info.wTableCount || chairID >= info.cbChairCount) {
        return FALSE;
    }
    const bool lookOn = mode == 1;
    // Sitting needs an empty chair and looking on needs an occupied one. For a sit request on a
    // taken chair the comparison is true against false, so it is refused.
    if ((table->GetChairUser(chairID) != nullptr) != lookOn) {
        return FALSE;
    }
    if (m_bSeatAllocation && own->m_cbStatus > US_FREE) {
        return Refuse(kCloseGameFirst, show);
    }
    if (HasPending()) {
        return Refuse(kPending, show);
    }
    if (lookOn && info.cbAllowLookOn == 0) {
        return Refuse("对不起，此游戏房间不允许旁观！", show);
    }
    if (own->m_cbStatus == US_PLAYING || own->m_cbStatus == US_OFFLINE) {
        return Refuse(kInGame, show);
    }
    // A running game blocks sitting but is required for looking on, so the two modes want opposite
    // answers from the same table.
    if (table->IsPlaying()) {
        if (!lookOn) {
            return Refuse("此桌游戏已经开始了，暂时不能加入！", show);
        }
    } else if (lookOn) {
        return FALSE;
    }
    // A locked table with no password at hand ends this attempt either way. On Yes the seat is
    // stored and the dialog posted; OnTablePassword later starts a new attempt, which passes here
    // because the table password is then filled.
    if (table->IsLocked() && !carry && m_szTablePassword[0] == '\0') {
        if (show && m_Host.ShowMessage("此游戏桌设置了密码，你现在是否填写密码进入？",
                                       MB_YESNO | MB_ICONQUESTION) == IDYES) {
            m_wClickedTable = tableID;
            m_cbClickedChair = chairID;
            m_Host.PostTablePassword();
        }
        return FALSE;
    }
    // The user's own rules about fellow players do not matter to a watcher, nor in a
    // seat-allocation room, so the loop below is skipped.
    if (lookOn || m_bSeatAllocation) {
        return TRUE;
    }
    // The first player who breaks a rule decides the refusal and its text. The own user is left
    // out, so his own values cannot count against him.
    for (BYTE chair = 0; chair < info.cbChairCount; ++chair) {
        const CUserItem* other = table->GetChairUser(chair);
        if (other == nullptr || other == own) {
            continue;
        }
        LPCSTR format = nullptr;
        const tagRuleOptions& rules = m_Host.GetRuleOptions();
        if (rules.bLimitNetDelay && other->m_wNetDelay > rules.nMaxNetDelay) {
            format = "[ %s ] 的网络延时太高了，与你的设置不符！";
        } else if (rules.bLimitDetest && other->m_cbRelation == USER_RELATION_DISLIKED) {
            format = "你设置了不与不受欢迎的玩家游戏，此桌有你不欢迎的玩家 [ %s ] ！";
        } else if (rules.bLimitFleeRate) {
            // The rate in hundredths of a percent, in full width: a 16-bit cut would let a
            // high rate pass as a small one.
            const LONG games = m_Host.GetGameCount(*other);
            if (games > 0) {
                // 3 flights in 40 games give 3 * 10000 / 40 = 750, that is 7.50 percent; a limit
                // of 750 still accepts it and 749 does not. The test for games above zero guards
                // the division.
                const long long rate = static_cast<long long>(other->m_lFlee) * 10000 / games;
                if (rate != 0 && rate > rules.wEscapeRate) {
                    format = "[ %s ] 的逃跑率太高了，与你的设置不符！";
                }
            }
        }
        // Tested when the rules above found nothing. Both bounds are inclusive: a score equal to
        // the high or the low limit is accepted.
        if (format == nullptr && rules.bLimitScore) {
            if (other->m_lScore > rules.nScoreHigh) {
                format = "[ %s ] 的积分太高了，与你的设置不符！";
            } else if (other->m_lScore < rules.nScoreLow) {
                format = "[ %s ] 的积分太低了，与你的设置不符！";
            }
        }
        if (format != nullptr) {
            // The formatted string is a temporary that lives to the end of this statement, so its
            // pointer stays valid while the box is open.
            return Refuse(platform::FormatString(format, other->m_szName).c_str(), show);
        }
    }
    return TRUE;
}

void CRoomSeatLogic::SendSitDown(WORD tableID, BYTE chairID, LPCSTR password) {
    LPCSTR given = password;
    if (given == nullptr || given[0] == '\0') {
        // A password given by the caller wins, then the one typed for this table, then the carried
        // one if carrying is switched on. Otherwise an empty string is sent, so the encoder does
        // not get null.
        given = m_szTablePassword[0] != '\0' ? m_szTablePassword
                : m_bCarryPassword           ? m_szCarriedPassword
                                             : "";
    }
    // The seat is recorded along with the tick, so that ClearPending knows which chair to empty
    // and HasPending can measure the age.
    m_wPendingTable = tableID;
    m_cbPendingChair = chairID;
    m_dwPendingTick = GetTickCount();
    if (m_bSeatAllocation) {
        m_Host.ShowSeatWaitBox();
    }
    // Shows the user on the chair ahead of the server's answer. ClearPending with TRUE undoes
    // this.
    m_Tables.SetChairUser(tableID, chairID, m_Host.GetOwnUser());
    const CMD_GR_SitDown record = CRoomCodec::EncodeSitDown(m_Host.GetOwnNetDelay(), tableID, chairID, given);
    // The length is computed from the record and is not its sizeof, unlike for the look-on record,
    // which is sent whole.
    m_Host.SendUserData(GR_SUB_SIT_DOWN, &record, CRoomCodec::SitDownSize(record));
}

void CRoomSeatLogic::SitAtChair(WORD tableID, BYTE chairID, LPCSTR password) {
    if (!CheckSitDown(tableID, chairID, 0, m_bCarryPassword, TRUE)) {
        return;
    }
    // A seat chosen by hand ends the running search, so the next automatic search does not
    // continue from the table it last found.
    m_wLastSearchTable = TABLE_NO_TABLE;
    m_Tables.EnsureTableVisible(tableID);
    SendSitDown(tableID, chairID, password);
}

void CRoomSeatLogic::RequestLookOn(WORD tableID, BYTE chairID) {
    if (!CheckSitDown(tableID, chairID, 1, m_bCarryPassword, TRUE)) {
        return;
    }
    m_wLastSearchTable = TABLE_NO_TABLE;
    m_Tables.EnsureTableVisible(tableID);
    // Recorded as pending like a sit request, but the chair is left alone, since the player to be
    // watched is sitting on it.
    m_wPendingTable = tableID;
    m_cbPendingChair = chairID;
    m_dwPendingTick = GetTickCount();
    const CMD_GR_LookOn record =
        CRoomCodec::EncodeLookOn(m_Host.GetOwnNetDelay(), tableID, chairID, m_szCarriedPassword);
    m_Host.SendUserData(GR_SUB_LOOK_ON, &record, sizeof(record));
}

void CRoomSeatLogic::SendStandUp() {
    m_Host.SendUserData(GR_SUB_STAND_UP, nullptr, 0);
}

// ---- Clicks ----

void CRoomSeatLogic::OnChairClick(WORD tableID, BYTE chairID, BOOL fromMirror) {
    if (tableID == TABLE_NO_TABLE || chairID == TABLE_NO_CHAIR) {
        return;
    }
    const LONG state = m_Host.GetRoomState();
    if (state == kClosed) {
        m_Host.ShowMessage("与服务器的连接已经关闭，操作失败！", MB_ICONQUESTION);
        return;
    }
    // A second click on the seat already asked for is ignored quietly. A click on another chair
    // goes on and gets the message about the pending request from CheckSitDown.
    if (state != kReady || (tableID == m_wPendingTable && chairID == m_cbPendingChair)) {
        return;
    }
    CUserItem* own = m_Host.GetOwnUser();
    CUserItem* sitting = m_Tables.GetChairUser(tableID, chairID);
    // A click on the own chair means standing up. It does nothing during a game, while a request
    // is pending or in a seat-allocation room.
    if (own != nullptr && sitting == own) {
        if (own->m_cbStatus == US_PLAYING || own->m_cbStatus == US_OFFLINE || HasPending()) {
            return;
        }
        if (!m_bSeatAllocation) {
            m_wLastSearchTable = TABLE_NO_TABLE;
            SendStandUp();
        }
    } else if (sitting != nullptr) {
        RequestLookOn(tableID, chairID);
    } else if (m_bPasswordMode) {
        // Stored first, because OnTablePassword reads the seat from these members.
        m_wClickedTable = tableID;
        m_cbClickedChair = chairID;
        OnTablePassword();
    } else {
        SitAtChair(tableID, chairID);
    }
    // The branches above can open message boxes or the password dialog, which handle other
    // messages while open. The room may have gone by then, so it is tested before its windows are
    // touched.
    if (fromMirror && m_Host.IsRoomValid()) {
        m_Host.CloseMirrorWindows();
    }
}

void CRoomSeatLogic::OnTableDblClick(WORD /*tableID*/, BOOL fromMirror) {
    if (fromMirror) {
        m_Host.CloseMirrorWindows();
    }
}

void CRoomSeatLogic::ShowSeatMenu(WORD tableID, BOOL chairMenu) {
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING | MF_DISABLED, 0, chairMenu ? "【 游戏椅子菜单 】" : "【 游戏桌子菜单 】");
    menu.AppendMenu(MF_SEPARATOR);
    if (chairMenu) {
        menu.AppendMenu(MF_STRING, IDM_SIT_HERE, "在这位置坐下");
        menu.AppendMenu(MF_STRING, IDM_TABLE_PASSWORD, "设置携带密码...");
    } else {
        menu.AppendMenu(MF_STRING, IDM_AUTO_SEAT, "自动寻位");
        menu.AppendMenu(MF_STRING, IDM_CONDITION_SEAT, "自定义条件寻位...");
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING, IDM_FIND_PLAYER, "查找玩家...");
        menu.AppendMenu(MF_STRING, IDM_RELATIONS, "玩家关系管理...");
    }
    if (tableID != TABLE_NO_TABLE) {
        menu.AppendMenu(MF_SEPARATOR);
        // Table ids count from 0 and the player sees them from 1: table 0 is shown as number 1.
        menu.AppendMenu(MF_STRING, IDM_TABLE_NUMBER,
                        platform::FormatString("游戏桌号码：[ - %d - ]  ", tableID + 1).c_str());
    }
    // The menu is a local object and is destroyed on return, which works because TrackMenu comes
    // back after the popup has closed.
    m_Host.TrackMenu(menu);
}

void CRoomSeatLogic::OnChairRightClick(WORD tableID, BYTE chairID, BOOL /*fromMirror*/) {
    if (m_Host.GetRoomState() != kReady || m_bSeatAllocation) {
        return;
    }
    CUserItem* sitting = chairID != TABLE_NO_CHAIR ? m_Tables.GetChairUser(tableID, chairID) : nullptr;
    if (chairID == TABLE_NO_CHAIR || Table(tableID) == nullptr) {
        // Clears the seat of an earlier click. A sit command that arrives later then finds no
        // table in OnSitHere and does nothing.
        m_wClickedTable = TABLE_NO_TABLE;
        m_cbClickedChair = TABLE_NO_CHAIR;
        ShowSeatMenu(Table(tableID) != nullptr ? tableID : TABLE_NO_TABLE, FALSE);
    } else if (sitting != nullptr) {
        m_Host.OnUserListAction(*sitting, g_RoomOptions.nActionRightClickList);
    } else {
        // The menu's commands arrive without a seat, so OnSitHere and OnTablePassword take it from
        // here.
        m_wClickedTable = tableID;
        m_cbClickedChair = chairID;
        ShowSeatMenu(tableID, TRUE);
    }
}

void CRoomSeatLogic::OnSitHere() {
    // The state is tested again, because it may have changed while the menu was open.
    if (m_Host.GetRoomState() != kReady || Table(m_wClickedTable) == nullptr) {
        return;
    }
    if (m_bPasswordMode) {
        OnTablePassword();
    } else {
        SitAtChair(m_wClickedTable, m_cbClickedChair);
    }
}

void CRoomSeatLogic::OnTablePassword() {
    // Copied to locals, since another click handled while the dialog is open may overwrite the
    // members.
    const WORD tableID = m_wClickedTable;
    const BYTE chairID = m_cbClickedChair;
    if (Table(tableID) == nullptr) {
        return;
    }
    char password[16]{};
    // The room is tested right after the dialog, before a member is touched again.
    if (!m_Host.AskTablePassword(tableID, m_szCarriedPassword, password) || !m_Host.IsRoomValid()) {
        return;
    }
    // Kept in the member because CheckSitDown and SendSitDown both look for it there. The local
    // copy is wiped as soon as it has been taken over.
    platform::CopyGbk(m_szTablePassword, password);
    std::memset(password, 0, sizeof(password));
    // The chair was free when it was clicked, but somebody may have sat down while the password
    // was typed.
    if (m_Tables.GetChairUser(tableID, chairID) != nullptr) {
        m_Host.ShowMessage(
            platform::FormatString("你请求 [ %d ] 号游戏桌的位置已经被其他玩家捷足先登了，下次要快点了！",
                                   tableID + 1)
                .c_str(),
            MB_ICONQUESTION);
        return;
    }
    SitAtChair(tableID, chairID);
    // Wiped after the attempt, so the password of this table does not go along to the next one.
    std::memset(m_szTablePassword, 0, sizeof(m_szTablePassword));
}

// ---- Searches ----

void CRoomSeatLogic::SearchTable(tagSearchTable& search) {
    // Set to no seat in advance, which is what the caller finds when the loop ends without a
    // match.
    search.wResultTable = TABLE_NO_TABLE;
    search.cbResultChair = TABLE_NO_CHAIR;
    const WORD count = m_Tables.GetTableCount();
    const BYTE chairs = m_Tables.GetChairCount();
    const CUserItem* own = m_Host.GetOwnUser();
    for (WORD i = 0; i < count; ++i) {
        // Goes round once from the start table: with 10 tables and start 8 the order is 8, 9, 0
        // and on to 7. With no tables the loop body does not run, so the modulo cannot divide by
        // zero.
        const WORD tableID = static_cast<WORD>((search.wStartTable + i) % count);
        ITableView* table = Table(tableID);
        if ((own != nullptr && own->m_wTableID == tableID) || table->IsPlaying() ||
            (search.bFilterPass && table->IsLocked())) {
            continue;
        }
        BYTE chair = TABLE_NO_CHAIR;
        // Returns the number of free chairs and fills in one of them, which is the chair that is
        // checked and offered.
        const int free = table->GetFreeChairs(chair);
        if (free == 0 || !CheckSitDown(tableID, chair, 0, m_bCarryPassword, FALSE)) {
            continue;
        }
        // One fulfilled wish is enough. At a table for four, 3 free chairs match bNotFull alone,
        // while 4 free chairs match bAllNull and not bNotFull.
        if ((search.bOneNull && free == 1) || (search.bTwoNull && free == 2) ||
            (search.bAllNull && free == chairs) || (search.bNotFull && free < chairs)) {
            search.wResultTable = tableID;
            search.cbResultChair = chair;
            return;
        }
    }
}

void CRoomSeatLogic::OfferSeat(WORD tableID, BYTE chairID, BOOL sitAtOnce) {
    m_Tables.EnsureTableVisible(tableID);
    m_Tables.FlashChair(tableID, chairID);
    // Without the wish to sit at once the chair just flashes and the user decides. A
    // seat-allocation room sends the request in either case.
    if (sitAtOnce || m_bSeatAllocation) {
        SendSitDown(tableID, chairID, nullptr);
    }
}

void CRoomSeatLogic::AutoSeat(BOOL openDialog, BOOL sitAtOnce) {
    const CUserItem* own = m_Host.GetOwnUser();
    if (m_Host.GetRoomState() != kReady || own == nullptr) {
        return;
    }
    if (openDialog) {
        m_Host.ShowFindTable();
        return;
    }
    if (HasPending()) {
        Refuse(kPending, TRUE);
        return;
    }
    if (m_bSeatAllocation && own->m_cbStatus >= 2) {
        Refuse(kCloseGameFirst, TRUE);
        return;
    }
    if (own->m_cbStatus == US_PLAYING) {
        Refuse(kInGame, TRUE);
        return;
    }
    tagSearchTable search;
    search.bOneNull = 1;
    // At a table for two, two free chairs mean an empty table. The wish is off there, so tables
    // with somebody waiting come first and empty ones are left to FindSeatWithConditions.
    search.bTwoNull = m_Tables.GetChairCount() != 2;
    search.bNotFull = 1;
    search.bFilterPass = 1;
    // Continues behind the last table found, so repeated searches move on: after table 4 the next
    // one starts at 5.
    search.wStartTable = static_cast<WORD>(m_wLastSearchTable + 1);
    SearchTable(search);
    m_wLastSearchTable = search.wResultTable;
    if (search.wResultTable == TABLE_NO_TABLE) {
        // No partly filled table fits, so empty tables are tried next. That search shows the
        // message if it finds nothing either.
        FindSeatWithConditions(sitAtOnce);
    } else if (m_bSeatByServer) {
        // The found seat goes to the server as a request. Nothing is marked pending and no chair
        // is filled at this point.
        const CMD_GR_SeatRequest request =
            CRoomCodec::EncodeSeatRequest(search.wResultTable, search.cbResultChair);
        m_Host.SendUserData(GR_SUB_SEAT_REQUEST, &request, sizeof(request));
    } else {
        OfferSeat(search.wResultTable, search.cbResultChair, sitAtOnce);
    }
}

void CRoomSeatLogic::FindSeatWithConditions(BOOL sitAtOnce) {
    tagSearchTable search;
    search.bAllNull = 1;
    search.bFilterPass = 1;
    search.wStartTable = static_cast<WORD>(m_wLastSearchTable + 1);
    SearchTable(search);
    m_wLastSearchTable = search.wResultTable;
    if (search.wResultTable == TABLE_NO_TABLE) {
        m_Host.ShowMessage("找不到符合条件的游戏桌，修改搜索参数再次尝试！", MB_ICONQUESTION);
        return;
    }
    OfferSeat(search.wResultTable, search.cbResultChair, sitAtOnce);
}

void CRoomSeatLogic::FindSeat(int mode, BOOL sitAtOnce) {
    if (m_Host.GetRoomState() != kReady) {
        return;
    }
    if (mode == 0) {
        // Mode 0 lets the room option decide: value 4 searches directly, other values open the
        // find-table window. A nonzero mode passed in also opens the window, because AutoSeat
        // takes it as its dialog flag.
        mode = g_RoomOptions.nActionHitAutoJoin != 4 ? 1 : 0;
        // A fresh search gets its full number of proposal tries again.
        m_nProposalTries = 0;
    }
    AutoSeat(mode, sitAtOnce);
}

// ---- Answers ----

void CRoomSeatLogic::OnSitResult(BYTE type, DWORD code) {
    if (type == GR_OLD_USER_LOOKON_RESULT) {
        // A look-on request put nobody on the chair, so TRUE here forgets the request and leaves
        // the watched player seated.
        ClearPending(TRUE);
        if (LPCSTR text = LookOnRefusalText(code, m_bSeatAllocation)) {
            m_Host.ShowMessage(text, MB_ICONQUESTION);
        }
        return;
    }
    // A code with a nonzero low byte is not treated as a refusal: 0x4020201 drops the request and
    // leaves the chair as drawn, while 0x4020200 empties the chair and shows the text for a full
    // table.
    if ((code & 0xFF) != 0) {
        ClearPending(FALSE);
        return;
    }
    ClearPending(TRUE);
    if (LPCSTR text = SitRefusalText(code)) {
        m_Host.ShowMessage(text, MB_ICONINFORMATION);
    }
}

void CRoomSeatLogic::OnSeatProposal(const CMD_GR_SeatProposal& proposal) {
    if (m_Host.GetRoomState() != kReady) {
        return;
    }
    if (proposal.cbFound != 0) {
        // A seat outside the room is no proposal.
        if (Table(proposal.wTableID) == nullptr || proposal.cbChairID >= m_Tables.GetChairCount()) {
            return;
        }
        // This seat comes from the server and has not been through SearchTable; the bounds test
        // above is what lets it be used as an index.
        OfferSeat(proposal.wTableID, proposal.cbChairID, g_RoomOptions.bSitImmediately);
        return;
    }
    // Tested before the count goes up, so from 0 four empty answers lead to AutoSeat and the fifth
    // goes straight to the empty tables.
    if (m_nProposalTries > 3) {
        FindSeatWithConditions(g_RoomOptions.bSitImmediately);
    } else {
        AutoSeat(FALSE, g_RoomOptions.bSitImmediately);
        ++m_nProposalTries;
    }
}

void CRoomSeatLogic::OnOwnStatusChange() {
    // FALSE leaves the chair untouched: after a status change the own user may really be sitting
    // there, and taking him off would hide him.
    ClearPending(FALSE);
}
