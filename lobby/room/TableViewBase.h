#pragma once
// The state and the simple operations every table shares, whatever its chair count: the users on
// six chairs, the flags, the hovered chair, and the redraws the setters ask of the frame view.

#include "lobby/room/TableView.h"

class CTableViewBase : public ITableView {
public:
    CTableViewBase() = default;
    virtual ~CTableViewBase() = default;
    CTableViewBase(const CTableViewBase&) = delete;
    CTableViewBase& operator=(const CTableViewBase&) = delete;

    void Attach(WORD tableID, ITableFrameView* frame) override;
    CUserItem* GetChairUser(BYTE chair) override;
    BOOL SetChairUser(BYTE chair, CUserItem* user) override;
    void SetMouseDown(BOOL down) override;
    void SetFocusFrame(BOOL focus) override;
    void SetHoverChair(BYTE chair) override;
    void SetPlaying(BOOL playing) override;
    void SetLocked(BOOL locked) override;
    BOOL GetFocusFrame() override { return m_bFocusFrame; }
    BYTE GetHoverChair() override { return m_cbHoverChair; }
    BOOL IsPlaying() override { return m_bPlaying; }
    BOOL IsLocked() override { return m_bLocked; }
    void SetGoldTable(BOOL gold, LPCSTR ownerName) override;
    BOOL IsGoldTable() override { return m_bGoldTable; }
    BOOL HasMsgBoard() override { return m_bMsgBoard; }
    BOOL IsBlessingTable() override { return m_bBlessingTable; }
    BOOL IsMatchTable() override { return m_bMatchTable; }
    void SetMsgBoard(BOOL board) override { m_bMsgBoard = board; }
    void SetBlessingTable(BOOL blessing) override { m_bBlessingTable = blessing; }
    void SetMatchTable(BOOL match) override;

    WORD GetTableID() const { return m_wTableID; }
    // The caption the table writes on itself, with its colour: the gold table's owner, the
    // blessing or match record's text, else "- n -".
    void GetCaption(char (&text)[64], COLORREF& colour);

protected:
    // Asks the frame view to redraw this table; `force` redraws even while users are hidden.
    void Redraw(BOOL force);

    BOOL m_bLocked = FALSE;
    BOOL m_bPlaying = FALSE;
    BOOL m_bFocusFrame = FALSE;
    BOOL m_bMouseDown = FALSE;
    BOOL m_bGoldTable = FALSE;
    char m_szGoldOwner[32]{};
    BYTE m_cbHoverChair = TABLE_NO_CHAIR;
    WORD m_wTableID = 0;
    ITableFrameView* m_pTableFrame = nullptr;
    CUserItem* m_pChairUsers[TABLE_MAX_CHAIRS]{};
    BOOL m_bMsgBoard = FALSE;
    BOOL m_bBlessingTable = FALSE;
    BOOL m_bMatchTable = FALSE;
};
