#pragma once
// The find-table window of a room (dialog 101, "查找游戏桌："): searches the room's tables by how
// many chairs are free, shows the table found in a mirror over frame 1100, and sits down there.
// Repeated searches walk through the qualifying tables one after the other. The five conditions
// live in [UserCookie] of the user options file, written when the window goes.

#include "lobby/room/RoomSeatLogic.h"
#include "lobby/room/TableMirror.h"
#include "platform/skin/SkinDialog.h"

struct tagRoomContext;

constexpr UINT IDD_FIND_TABLE = 101;
constexpr int IDC_FIND_ONE_NULL = 1006;
constexpr int IDC_FIND_TWO_NULL = 1008;
constexpr int IDC_FIND_NOT_FULL = 1009;
constexpr int IDC_FIND_ALL_NULL = 1010;
constexpr int IDC_FIND_FILTER_PASS = 1011;
constexpr int IDC_FIND_RESULT = 1033;
constexpr int IDC_FIND_SIT = 1005;
constexpr int IDC_FIND_MIRROR = 1100;

class CDlgFindTable : public CSkinDialog {
public:
    CDlgFindTable(tagRoomContext* context, CRoomSeatLogic* seats);
    ~CDlgFindTable() override;

    // Creates the window (once) and shows it on top.
    BOOL ShowOnTop(CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    WORD GetFoundTable() const { return m_wFoundTable; }
    ITableMirror* GetMirror() const { return m_pMirror; }

protected:
    void OnDestroy() override;

private:
    void OnSitDown();
    void DestroyMirror();
    ITableFrameView* TableView() const;

    tagRoomContext* m_pContext;
    CRoomSeatLogic* m_pSeats;
    DWORD m_bOneNull = 1;
    DWORD m_bTwoNull = 1;
    DWORD m_bNotFull = 1;
    DWORD m_bAllNull = 1;
    DWORD m_bFilterPass = 1;
    WORD m_wFoundTable = TABLE_NO_TABLE;
    ITableMirror* m_pMirror = nullptr;
};
