#pragma once
// How the player of a room gets a seat: the sit-down rules, sitting and looking on, chair clicks
// and the chair and table menus, table passwords, the table search and the seat searches built on
// it, the server's seat proposals and its answers to sit and look-on requests. The room's tables
// (RoomTables.h) own one and hand it their table view; the room's seat bridge implements
// IRoomSeatHost; the tables' handlers call the operations of the same names (OnChairClick ..., the
// commands 32794, 32795, 32815, 32816).

#include "lobby/room/RoomSeatHost.h"
#include "lobby/room/TableFrameHandle.h"
#include "lobby/room/TableView.h"
#include "platform/base/Types.h"

class CTableFrameView;
class CUserItem;

// The menu commands of the seat menus.
constexpr UINT IDM_SIT_HERE = 32794;
constexpr UINT IDM_TABLE_PASSWORD = 32795;
constexpr UINT IDM_FIND_PLAYER = 32791;
constexpr UINT IDM_RELATIONS = 32796;
constexpr UINT IDM_TABLE_NUMBER = 32799;
constexpr UINT IDM_AUTO_SEAT = 32815;
constexpr UINT IDM_CONDITION_SEAT = 32816;

// What the table search accepts and finds.
struct tagSearchTable {
    DWORD bOneNull = 0;    // exactly one free chair
    DWORD bTwoNull = 0;    // exactly two free chairs
    DWORD bAllNull = 0;    // every chair free
    DWORD bNotFull = 0;    // some but not all chairs free
    DWORD bFilterPass = 0; // skip tables with a password
    WORD wStartTable = 0;
    WORD wResultTable = TABLE_NO_TABLE;
    BYTE cbResultChair = TABLE_NO_CHAIR;
};

// How long a sit or look-on request waits for its answer before another may go.
constexpr DWORD SEAT_PENDING_TIMEOUT_MS = 15000;

class CRoomSeatLogic : public ITableFrameHandle {
public:
    CRoomSeatLogic(IRoomSeatHost& host, CTableFrameView& tables);

    // ---- The sit-down rules and requests ----
    // `mode` 0 sit, 1 look on; `show` 1 lets refusals appear. TRUE when the request may go out.
    BOOL CheckSitDown(WORD tableID, BYTE chairID, int mode, BOOL carry, BOOL show);
    void SitAtChair(WORD tableID, BYTE chairID, LPCSTR password = nullptr);
    void RequestLookOn(WORD tableID, BYTE chairID);
    void SendStandUp();

    // ---- ITableFrameHandle ----
    void OnTableDblClick(WORD tableID, BOOL fromMirror) override;
    void OnChairClick(WORD tableID, BYTE chairID, BOOL fromMirror) override;
    void OnChairRightClick(WORD tableID, BYTE chairID, BOOL fromMirror) override;

    // ---- Commands ----
    // 32795: the table-password dialog for the clicked seat, then the sit request.
    void OnTablePassword();
    // 32794: sit on the clicked seat (through the password dialog in password mode).
    void OnSitHere();

    // ---- Searches ----
    void SearchTable(tagSearchTable& search);
    void AutoSeat(BOOL openDialog, BOOL sitAtOnce);
    void FindSeatWithConditions(BOOL sitAtOnce);
    void FindSeat(int mode, BOOL sitAtOnce);
    void ResetProposalTries() { m_nProposalTries = 0; }

    // ---- Answers ----
    // GR_OLD_USER_SIT_RESULT (2) or GR_OLD_USER_LOOKON_RESULT (8) with its code.
    void OnSitResult(BYTE type, DWORD code);
    void OnSeatProposal(const CMD_GR_SeatProposal& proposal);
    // The own user's status changed: whatever was pending is answered.
    void OnOwnStatusChange();

    // The texts of the refusal codes; null for a code without one.
    static LPCSTR SitRefusalText(DWORD code);
    static LPCSTR LookOnRefusalText(DWORD code, BOOL seatAllocation);

    // ---- The room's flags and passwords ----
    BOOL m_bSeatAllocation = FALSE;
    BOOL m_bSeatByServer = FALSE;
    BOOL m_bPasswordMode = FALSE;
    BOOL m_bCarryPassword = FALSE;
    char m_szCarriedPassword[16]{};
    char m_szTablePassword[16]{};

    WORD m_wPendingTable = TABLE_NO_TABLE;
    BYTE m_cbPendingChair = TABLE_NO_CHAIR;
    WORD m_wClickedTable = TABLE_NO_TABLE;
    BYTE m_cbClickedChair = TABLE_NO_CHAIR;
    WORD m_wLastSearchTable = TABLE_NO_TABLE;
    int m_nProposalTries = 0;

private:
    BOOL Refuse(LPCSTR text, BOOL show);
    BOOL HasPending();
    void ClearPending(BOOL takeOff);
    // Scroll, flash and, when asked or in seat-allocation rooms, sit down at once.
    void OfferSeat(WORD tableID, BYTE chairID, BOOL sitAtOnce);
    void SendSitDown(WORD tableID, BYTE chairID, LPCSTR password);
    void ShowSeatMenu(WORD tableID, BOOL chairMenu);
    ITableView* Table(WORD tableID);

    IRoomSeatHost& m_Host;
    CTableFrameView& m_Tables;
    DWORD m_dwPendingTick = 0;
};
