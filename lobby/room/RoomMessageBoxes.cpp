// What a game server asks and tells the player through the lobby services' windows: its message
// boxes (main 200 subs 13 and 6), its system dialog (200/5), the prop question (154/26), the
// new-mail notice (152/82), the seat-allocation notice, and the pages of the boxes it has the
// frame show (the frame's answer and dialog action).

#include "lobby/room/RoomMessageBoxes.h"

#include "components/Zallit/PropertyOperate.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/widgets/MessageHandle.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/RoomBusyScope.h"
#include "lobby/room/RoomOwner.h"
#include "lobby/room/RoomPartHost.h"
#include "lobby/room/RoomProps.h"
#include "lobby/services/DlgMessage.h"
#include "lobby/services/DlgMsgBox.h"
#include "lobby/services/DlgVistal.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/user/User.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kMailNoticeText[] = "您有%d封新邮件,请查收！";
constexpr UINT kMailNoticeMs = 6000000;
constexpr int kSysDialogSeconds = 1;
constexpr BYTE kCountdownBoxButtons = 2;
constexpr char kSeatWaitText[] = "系统正在为您分配座位,请耐心等待一会儿...";

} // namespace

CRoomMessageBoxes::CRoomMessageBoxes(IRoomPartHost& room, ISocketLine& link, CWnd& window, CRoomProps& props,
                                     int& busyDepth, RoomAlive alive)
    : m_Room(room), m_Link(link), m_Window(window), m_Props(props), m_nBusyDepth(busyDepth),
      m_IsRoomAlive(std::move(alive)) {}

CRoomMessageBoxes::~CRoomMessageBoxes() = default;

void CRoomMessageBoxes::OnMessageBox(const CMD_LS_MessageBoxEx& box, bool withCountdown) {
    if (!m_pMsgBox) {
        m_pMsgBox = std::make_shared<CDlgMsgBox>(nullptr);
        m_pMsgBox->SetModalEnded([this, alive = m_IsRoomAlive](const CMD_LS_MessageBox&, int resultAction) {
            // The room may have gone while the box ran: then nothing of it is touched. A button of
            // action 11 closes the room and asks for another server of its kind.
            if (alive() && resultAction == MSGBOX_ACTION_ANSWER_MARK) {
                const DWORD kind = m_Room.GetGameKind();
                m_Room.CloseThroughOwner();
                if (g_pRoomOwner != nullptr) {
                    g_pRoomOwner->ReenterKind(kind);
                }
            }
        });
    }
    const bool closeLink = box.MessageBox.cbCloseLink == 1;
    if (closeLink) {
        m_Room.CloseLinkForServer();
    }
    // The counting box of a room shows two buttons (the record's button count), whatever the
    // server counted; the plain box keeps the server's count.
    CMD_LS_MessageBox record = box.MessageBox;
    if (withCountdown) {
        record.cbButtonCount = kCountdownBoxButtons;
    }
    const std::shared_ptr<CDlgMsgBox> running = m_pMsgBox;
    running->ShowServerBox(record, closeLink ? nullptr : &m_Link, withCountdown ? box.wCountdown : 0);
    // The close byte ends the room, not only its link, for both kinds of box.
    if (m_IsRoomAlive() && closeLink) {
        m_Room.AskToBeClosed();
    }
}

INT_PTR CRoomMessageBoxes::RunMessage(CDlgMessage& box) {
    CDlgMessage* const outer = m_pRunningMessage;
    m_pRunningMessage = &box;
    const RoomAlive alive = m_IsRoomAlive;
    const CRoomBusyScope busy(m_nBusyDepth);
    const INT_PTR result = box.DoModal();
    if (alive()) {
        m_pRunningMessage = outer;
    }
    return result;
}

void CRoomMessageBoxes::OnSysDialog(const CMD_LS_SysDialog& dialog) {
    // The server's int picks the Yes/No form; either form answers by itself after its second, so
    // that a server's dialog never holds the room for long.
    CDlgMessage box(TRUE, kSysDialogSeconds, dialog.lYesNo != 0 ? TRUE : FALSE, nullptr);
    box.SetMessage(std::string(dialog.szText, strnlen(dialog.szText, sizeof dialog.szText)).c_str());
    RunMessage(box);
}

void CRoomMessageBoxes::OnPropQuestion(const CMD_GR_PropQuestion& question) {
    CDlgMessage box(FALSE, 0, TRUE, nullptr);
    box.SetMessage(std::string(question.szText, strnlen(question.szText, sizeof question.szText)).c_str());
    const RoomAlive alive = m_IsRoomAlive;
    if (RunMessage(box) != IDYES || !alive()) {
        return;
    }
    if (IPropertyOperate* props = g_GlobalSettings.GetPropsClient()) {
        props->SelectSpecialProp(static_cast<int>(question.dwPropID));
        m_Props.ShowShop();
    }
}

void CRoomMessageBoxes::OnMailNotice(LONG count) {
    g_GlobalSettings.ShowGlobalMessage(
        platform::FormatString(kMailNoticeText, static_cast<int>(count)).c_str(),
        static_cast<int>(kMailNoticeMs), 1);
}

void CRoomMessageBoxes::OnFrameDialog(const void* data, WORD size) {
    RememberRelayedDialog(data, size);
    m_Room.SendFrameCommand(IPC_CMD_SERVER_DIALOG, data, size);
}

void CRoomMessageBoxes::RememberRelayedDialog(const void* data, WORD size) {
    CMD_LS_MessageBox record{};
    std::memcpy(&record, data, std::min<std::size_t>(size, sizeof record));
    record.cbButtonCount = std::min<BYTE>(record.cbButtonCount, MSGBOX_MAX_BUTTONS);
    m_RelayedDialog = record;
    m_ChosenDialogPage.reset();
}

void CRoomMessageBoxes::OnFrameDialogReply(const BYTE* data, int size) {
    m_ChosenDialogPage.reset();
    CMD_LS_MsgBoxAnswer answer{};
    if (!m_RelayedDialog || size != static_cast<int>(sizeof answer)) {
        return;
    }
    std::memcpy(&answer, data, sizeof answer);
    const CMD_LS_MessageBox& relayed = *m_RelayedDialog;
    if (answer.dwKey1 == relayed.dwKey1 && answer.dwKey2 == relayed.dwKey2 &&
        answer.cbButton < relayed.cbButtonCount) {
        m_ChosenDialogPage = relayed.Buttons[answer.cbButton].WebInfo;
    }
}

void CRoomMessageBoxes::OnFrameDialogAction(const BYTE*, int size) {
    // The frame only says that the chosen button's page is to open; which page is the room's own
    // copy of what it relayed, never an address the frame hands in.
    if (!m_ChosenDialogPage || size < static_cast<int>(sizeof(tagWebOpenInfo))) {
        return;
    }
    tagWebOpenInfo page = *m_ChosenDialogPage;
    m_ChosenDialogPage.reset();
    page.szUrl[sizeof page.szUrl - 1] = 0;
    if (page.cbMode != LS_WEB_MODE_POPUP) {
        OpenWebOrder(page);
        return;
    }
    if (!m_pWebPopup) {
        m_pWebPopup = std::make_unique<CDlgVistal>(nullptr);
    }
    m_pWebPopup->SetPageSize(page.wWidth, page.wHeight);
    m_pWebPopup->ShowUrl(page.szUrl);
}

void CRoomMessageBoxes::ShowSeatWaitBox() {
    auto& box = m_pSeatWaitBox;
    if (!box) {
        box = std::make_unique<CDlgMsgBox>(&m_Window);
        CMD_LS_MessageBox record{};
        platform::CopyGbk(record.szText, kSeatWaitText);
        box->SetMessageBox(record, nullptr);
    }
    if (box->GetSafeHwnd() == nullptr && !box->Create(IDD_MSGBOX, &m_Window)) {
        return;
    }
    box->ShowWindow(SW_SHOW);
    ::BringWindowToTop(box->GetSafeHwnd());
}

void CRoomMessageBoxes::CloseSeatWaitBox() {
    if (m_pSeatWaitBox) {
        m_pSeatWaitBox->CloseBox();
    }
}

void CRoomMessageBoxes::CloseBoxes() {
    if (m_pMsgBox) {
        m_pMsgBox->CloseBox();
    }
    if (m_pSeatWaitBox) {
        m_pSeatWaitBox->CloseBox();
    }
    if (m_pRunningMessage != nullptr) {
        m_pRunningMessage->EndDialog(IDCANCEL);
        m_pRunningMessage = nullptr;
    }
}
