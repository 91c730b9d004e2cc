#pragma once
// The room's side of the props client: what the client asks of the room (IPropertySink), the
// server's prop messages handed to the client, the prop shop, and the client's panel in the prop
// strip of the right pane. The part keeps the server's prop list and service record for the frame,
// the level, the panel's place and whether the strip is open.

#include "components/Zallit/PropertySink.h"
#include "lobby/room/RoomCodec.h"
#include "lobby/room/RoomRecords.h"

#include <optional>

class CDlgUserList;
class CGameUserManage;
class CTableFrameView;
class CUserItem;
class CWnd;

// What the props part sees of its room.
class IRoomPropsHost {
public:
    virtual CUserItem* GetOwnUser() = 0;
    // The user last clicked in the room's lists or tables; null when he is gone.
    virtual CUserItem* GetSelectedUser() = 0;
    virtual BOOL SendRoomCommand(BYTE main, BYTE sub, const void* data, WORD size) = 0;
    // The right pane laid out again, which places the props client's panel in the strip.
    virtual void LayOutRightPane() = 0;

protected:
    ~IRoomPropsHost() = default;
};

class CRoomProps final : public IPropertySink {
public:
    CRoomProps(IRoomPropsHost& host, CWnd& room, CGameUserManage& users, CTableFrameView& tables,
               CDlgUserList& lists)
        : m_Host(host), m_Room(room), m_Users(users), m_Tables(tables), m_Lists(lists) {}

    // ---- IPropertySink ----
    BOOL UseProperty(int propId, LPCSTR targetName, int value1, int value2, const void* data) override;
    int BuyPropertyFor(BYTE kind, DWORD propId, WORD count, LPCSTR receiverName) override;
    BOOL GiveProperty(int propId, LPCSTR receiverName) override;
    int BuyProperty(int propId) override;
    void EndPickTarget() override;
    void OnPickTargetMove(HWND window) override;
    BOOL BeginPickTarget(LPSTR buffer, int size, HWND window) override;
    void Reserved7() override {}
    void OpenUrl(LPCSTR url) override;
    BOOL GetTargetAtCursor(LPSTR buffer, int size, HWND window) override;
    void SelectProperty(int) override {}
    int PropertyRequest(int kind, const void* data, int length) override;

    // ---- The server's prop messages ----
    void OnPropEffect(const CMD_GR_PropEffectHead& head, const void* data, WORD size);
    void OnPropCheck(DWORD propID);
    void OnPropLevel(BYTE level);
    // The list and the service record are kept for the frame and handed to the client.
    void OnPropList(const tagPropList& list);
    void OnPropService(const CMD_GR_PropService& service);
    const std::optional<tagPropList>& GetPropList() const { return m_PropList; }
    const CMD_GR_PropService& GetPropService() const { return m_PropService; }

    // The own user, as the server gave him, is the client's local user.
    void GiveOwnUser(const CUserItem& own);
    void ShowShop();
    // The user menu's prop command: the client's props for the selected user.
    void UseOnSelected();
    // True while the props client picks a target: clicks on users are not user actions then.
    bool IsPickingTarget() const;

    // ---- The panel and the strip ----
    // The client's panel in this room's window; it leaves a room that held it when the room goes.
    void AttachPanel();
    void DetachPanel();
    // The panel's area in room coordinates, placed by the right pane's layout.
    void PlacePanel(const RECT& rect);
    const RECT& GetPanelRect() const { return m_rcPropPanel; }
    // The strip opens when the room is first laid out, and only with a props client.
    bool HasStrip() const;
    BOOL IsPaneShown() const { return m_bPropPaneShown; }
    void SetPaneShown(BOOL shown) { m_bPropPaneShown = shown; }

private:
    // The selected user when his name is the given one, else the room's user of that name.
    CUserItem* FindTarget(LPCSTR name);
    // The name of the user under the cursor in the user lists or the tables; FALSE elsewhere.
    BOOL NameAtCursor(LPSTR buffer, int size, HWND window);
    bool IsUserListWindow(HWND window) const;
    BOOL SendPropData(BYTE subCmdID, const void* data, WORD size);
    HWND RoomWindow() const;

    IRoomPropsHost& m_Host;
    CWnd& m_Room;
    CGameUserManage& m_Users;
    CTableFrameView& m_Tables;
    CDlgUserList& m_Lists;
    std::optional<tagPropList> m_PropList;
    CMD_GR_PropService m_PropService{};
    BOOL m_bPropPaneShown = TRUE;
    RECT m_rcPropPanel{};
    BYTE m_cbPropLevel = 0;
    bool m_bPickingTarget = false;
};
