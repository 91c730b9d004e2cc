#pragma once
// The room's boxes: the server's message box (modal or not, with its countdown), its system dialog
// and prop question as modal boxes that the room's close ends, the seat-allocation wait box, the
// copy of the server's box relayed to the frame with the page of the button chosen there, and the
// web pop-up that page may open in. It sees the room through IRoomPartHost, the room's link and
// window, the props part and the room's busy count, which outlive it, and asks whether the room is
// still alive after every modal run (a box's loop may close the room).

#include "lobby/core/wire/LogonRecords.h"
#include "lobby/room/RoomRecords.h"

#include <functional>
#include <memory>
#include <optional>

class CDlgMessage;
class CDlgMsgBox;
class CDlgVistal;
class CRoomProps;
class CWnd;
class IRoomPartHost;
class ISocketLine;

class CRoomMessageBoxes final {
public:
    // True while the room is alive; it is asked without touching the room.
    using RoomAlive = std::function<bool()>;

    CRoomMessageBoxes(IRoomPartHost& room, ISocketLine& link, CWnd& window, CRoomProps& props, int& busyDepth,
                      RoomAlive alive);
    ~CRoomMessageBoxes();
    CRoomMessageBoxes(const CRoomMessageBoxes&) = delete;
    CRoomMessageBoxes& operator=(const CRoomMessageBoxes&) = delete;

    void OnMessageBox(const CMD_LS_MessageBoxEx& box, bool withCountdown);
    void OnSysDialog(const CMD_LS_SysDialog& dialog);
    void OnPropQuestion(const CMD_GR_PropQuestion& question);
    void OnMailNotice(LONG count);
    // The server's box for the frame: kept, then relayed.
    void OnFrameDialog(const void* data, WORD size);
    // The frame's answer to the relayed box, and its order to open the chosen button's page.
    void OnFrameDialogReply(const BYTE* data, int size);
    void OnFrameDialogAction(const BYTE* data, int size);
    // Runs a modal message box that CloseBoxes can end; the result, or IDCANCEL when it was ended.
    INT_PTR RunMessage(CDlgMessage& box);
    // The seat-allocation wait box: shown while the server looks for a seat, closed when it found one.
    void ShowSeatWaitBox();
    void CloseSeatWaitBox();
    // Ends the boxes of the room when it closes.
    void CloseBoxes();

private:
    void RememberRelayedDialog(const void* data, WORD size);

    IRoomPartHost& m_Room;
    ISocketLine& m_Link;
    CWnd& m_Window;
    CRoomProps& m_Props;
    int& m_nBusyDepth;
    RoomAlive m_IsRoomAlive;
    // Shared with a modal run on the stack, so that the box outlives a room that goes meanwhile.
    std::shared_ptr<CDlgMsgBox> m_pMsgBox;
    std::unique_ptr<CDlgMsgBox> m_pSeatWaitBox;
    std::unique_ptr<CDlgVistal> m_pWebPopup;
    CDlgMessage* m_pRunningMessage = nullptr;
    std::optional<CMD_LS_MessageBox> m_RelayedDialog;
    std::optional<tagWebOpenInfo> m_ChosenDialogPage;
};
