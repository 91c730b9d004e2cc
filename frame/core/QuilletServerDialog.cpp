// The server's dialogs that the room relays and the game server's link menus: both are shown in
// the frame's message box with the buttons the server chose, and the button pressed decides what
// happens: a reply to the server, a web page, or nothing.

#include "frame/core/QuilletServerDialog.h"

#include "frame/core/FrameSubCommands.h"
#include "frame/core/PayloadFields.h"
#include "frame/core/QuilletPartHost.h"
#include "frame/widgets/MessageBoxEx.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "lobby/core/wire/LogonRecords.h"
#include "platform/base/ReceivedText.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What a button does: answer the server, open its page, both, or answer (the second form).
constexpr BYTE kActionReply = 1;
constexpr BYTE kActionWebPage = 2;
constexpr BYTE kActionReplyAndPage = 3;
constexpr BYTE kActionReplyOnly = 11;

bool Replies(BYTE action) {
    return action == kActionReply || action == kActionReplyAndPage || action == kActionReplyOnly;
}

bool OpensPage(BYTE action) {
    return action == kActionWebPage || action == kActionReplyAndPage;
}

#pragma pack(push, 1)
struct DialogReply {
    DWORD dwKey1;
    DWORD dwKey2;
    BYTE cbButton;
};
static_assert(sizeof(DialogReply) == 9);
#pragma pack(pop)

// A fixed text field of a record: up to its first zero, never past the field. The box takes the
// text, not the field, so a field the server filled to the brim is shown whole.
std::string FieldText(const char* field, std::size_t size) {
    return platform::ReceivedText(field, size, size);
}

// Copies at most `length` bytes of the payload into a zeroed record.
template <typename Record> Record TakeRecord(const BYTE* data, int length) {
    Record record{};
    std::memcpy(&record, data, std::min(static_cast<std::size_t>(std::max(length, 0)), sizeof(record)));
    return record;
}

// The captions of a record's buttons or items.
template <typename Item, std::size_t N> std::vector<std::string> Captions(const Item (&items)[N]) {
    std::vector<std::string> captions;
    for (const Item& item : items) {
        captions.push_back(FieldText(item.szCaption, sizeof(item.szCaption)));
    }
    return captions;
}

} // namespace

int CQuilletServerDialog::RunButtonBox(const std::string& title, const std::string& text, UINT count,
                                       const std::vector<std::string>& captions, UINT defaultIndex,
                                       DWORD userData) {
    CMessageBoxEx box(m_Host.FrameWindow() != nullptr ? CWnd::FromHandle(m_Host.FrameWindow()) : nullptr);
    box.SetMessage(title.c_str(), text.c_str());
    box.SetButtonCount(count);
    box.SetUserData(userData);
    for (UINT i = 0; i < box.GetButtonCount(); ++i) {
        box.SetButtonText(i, captions[i].c_str(), i == defaultIndex);
    }
    const INT_PTR result = box.DoModal();
    // Only a button the box showed counts.
    return result >= 1 && result <= static_cast<INT_PTR>(box.GetButtonCount()) ? static_cast<int>(result) : 0;
}

void CQuilletServerDialog::OnServerDialog(const BYTE* data, int length) {
    const auto record = TakeRecord<CMD_LS_MessageBox>(data, length);
    const int chosen = RunButtonBox(FieldText(record.szTitle, sizeof(record.szTitle)),
                                    FieldText(record.szText, sizeof(record.szText)), record.cbButtonCount,
                                    Captions(record.Buttons), record.cbDefaultButton, record.dwKey1);
    if (chosen == 0) {
        return;
    }
    const tagMsgBoxButton& button = record.Buttons[chosen - 1];
    if (Replies(button.cbAction)) {
        const DialogReply reply{record.dwKey1, record.dwKey2, static_cast<BYTE>(chosen - 1)};
        m_Host.SendCmd(IPC_CMD_DIALOG_REPLY, &reply, sizeof(reply));
    }
    if (OpensPage(button.cbAction)) {
        // A page meant for a web window (mode 3) opens in the frame's own when it has one; every
        // other page, and that one without it, goes to the room, which shows it.
        tagWebOpenInfo page = button.WebInfo;
        page.szUrl[sizeof(page.szUrl) - 1] = '\0';
        if (IVistal* web = m_Vistal.GetComponent(); page.cbMode == 3 && web != nullptr) {
            web->SetSize(page.wWidth, page.wHeight);
            web->OpenUrl(page.szUrl);
            return;
        }
        m_Host.SendCmd(IPC_CMD_DIALOG_ACTION, &page, sizeof(page));
    }
}

void CQuilletServerDialog::OnLinkMenu(const BYTE* data, int length) {
    const auto menu = TakeRecord<tagLinkMenu>(data, length);
    const int chosen = RunButtonBox(FieldText(menu.szTitle, sizeof(menu.szTitle)),
                                    FieldText(menu.szText, sizeof(menu.szText)), menu.cbItemCount,
                                    Captions(menu.Items), menu.cbDefaultItem, 0);
    if (chosen == 0) {
        return;
    }
    const std::string url = FieldText(menu.Items[chosen - 1].szUrl, sizeof(menu.Items[chosen - 1].szUrl));
    if (!url.empty()) {
        m_Host.OpenWebPage(url.c_str());
    }
}
