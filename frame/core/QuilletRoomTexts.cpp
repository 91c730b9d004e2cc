// The core's handlers of the room's texts to the table, each given the unscrambled payload.

#include "frame/core/QuilletRoomTexts.h"

#include "components/Korrin/ChatComponent.h"
#include "frame/base/FrameMessageBox.h"
#include "frame/base/FrameStart.h"
#include "frame/base/GameModuleInterface.h"
#include "frame/base/RightViewInterface.h"
#include "frame/core/PayloadFields.h"
#include "frame/core/QuilletUserHost.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "platform/base/Format.h"
#include "platform/sys/FileOps.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

namespace {

using frame::PayloadText;

// OnSeatRefused takes a payload of exactly this size and reads its last byte as the reason.
constexpr int kSeatRefusedSize = 3;
// A longer address is dropped by OnAdUrl, not cut.
constexpr int kMaxAdUrl = 259;
constexpr int kMaxNotice = 2047;
constexpr int kMaxSystemText = 1023;
constexpr char kNoticeCaption[] = "提示";
constexpr char kRefusedByPlayer[] = "此桌有人不欢迎您，所以不能入座！";
constexpr char kKickedByOwner[] = "您被桌主或会员提出房间，请关闭游戏重新进入别的桌子！";
// Game kinds whose rooms' notices the frame does not show.
constexpr int kNoNoticeKinds[] = {51, 104};

// The notices' colour.
constexpr int kOrangeRed = 255, kOrangeGreen = 150, kOrangeBlue = 0;

// Searches from the start after each cut, so pieces that join up are removed too: cutting "<b>"
// from "<<b>b>" leaves "<b>", which goes next. The pattern must not be empty, or find would
// succeed at 0 forever.
void EraseAll(std::string& text, std::string_view what) {
    for (std::size_t at; (at = text.find(what)) != std::string::npos;) {
        text.erase(at, what.size());
    }
}

} // namespace

// True says that the command is one of these texts, even when the handler drops it for its length
// or for want of a panel.
bool CQuilletRoomTexts::OnCommand(BYTE command, const BYTE* data, int length) {
    switch (command) {
    case IPC_CMD_ROOM_NOTICE:
        OnRoomNotice(data, length);
        return true;
    case IPC_CMD_ROOM_NOTICE2:
        OnAdUrl(data, length);
        return true;
    case IPC_CMD_SEAT_REFUSED:
        OnSeatRefused(data, length);
        return true;
    case IPC_CMD_SYSTEM_TEXT:
        OnSystemText(data, length);
        return true;
    case IPC_CMD_CLOSE_WITH_TEXT:
        OnCloseWithText(data, length);
        return true;
    default:
        return false;
    }
}

// Wraps the notice in the notices' colour and hands it to the panel. The notice goes into the HTML
// unescaped, so its own tags take effect.
void CQuilletRoomTexts::OnRoomNotice(const BYTE* data, int length) {
    IRightView* panel = m_Host.RightView();
    // The panel is tested before the game kind; without a panel there is nowhere to show the
    // notice.
    if (panel == nullptr ||
        std::ranges::find(kNoNoticeKinds, m_Host.GameInfo().gameKind) != std::end(kNoNoticeKinds)) {
        return;
    }
    // The room's notice is its own HTML and keeps it.
    std::string text = PayloadText(data, length, kMaxNotice);
    const std::string& folder = frame::StartValues().programFolder;
    std::string html;
    // The picture decides the form: with it the notice's breaks, bold tags and heading are cut,
    // since the icon stands in front; without it the text stays as it came.
    if (PathFileExists((folder + "\\images\\sysmessage.gif").c_str())) {
        // The heading with its colon must come before the one without, or the shorter cut would
        // leave the colon behind.
        for (std::string_view cut : {"<br>", "</br>", "<b>", "</b>", "【系统消息】：", "【系统消息】"}) {
            EraseAll(text, cut);
        }
        // The colour 255, 150, 0 prints as #ff9600; %02x keeps two digits, so the 0 becomes 00.
        html = platform::FormatString("<font color='#%02x%02x%02x' style='font-size:9pt'><img src = "
                                      "'file://%s/images/sysmessage.gif' align='absmiddle' "
                                      "style='margin-top:1px;margin-bottom:3px'> %s</font>",
                                      kOrangeRed, kOrangeGreen, kOrangeBlue, folder.c_str(), text.c_str());
    } else {
        html = platform::FormatString("<font color='#%02x%02x%02x' style='font-size:9pt'>%s</font>",
                                      kOrangeRed, kOrangeGreen, kOrangeBlue, text.c_str());
    }
    // A system message of the chat view; a panel without one takes it as a chat line.
    if (IChatView* view = panel->vtbl->GetChatView(panel)) {
        view->AppendSystemMessage(html.c_str());
        // Returns here so that the notice does not appear a second time as a chat line.
        return;
    }
    panel->vtbl->AppendChatHtml(panel, html.c_str());
}

// Gives the panel the address of its advertisement.
void CQuilletRoomTexts::OnAdUrl(const BYTE* data, int length) {
    IRightView* panel = m_Host.RightView();
    // A shortened address would lead somewhere else, so one over the limit is ignored as a whole.
    if (length > kMaxAdUrl || panel == nullptr) {
        return;
    }
    panel->vtbl->SetAdUrl(panel, PayloadText(data, length, kMaxAdUrl).c_str());
}

// Reason 1 only tells the player that he was refused; reason 2 also closes the panel and the
// window. Any other reason does nothing.
void CQuilletRoomTexts::OnSeatRefused(const BYTE* data, int length) {
    IRightView* panel = m_Host.RightView();
    if (length != kSeatRefusedSize) {
        return;
    }
    if (data[2] == 1) {
        m_Host.ShowSystemMessage(kRefusedByPlayer);
    } else if (data[2] == 2) {
        m_Host.ShowSystemMessage(kKickedByOwner);
        // The panel may be missing; the message before and the closing of the window after do not
        // depend on it.
        if (panel != nullptr) {
            panel->vtbl->Command(panel, kRightViewClose, 0, nullptr);
        }
        if (m_Host.FrameWindow() != nullptr) {
            // Posted, not sent, so this handler returns before the window deals with its closing.
            PostMessage(m_Host.FrameWindow(), WM_CLOSE, 0, 0);
        }
    }
}

// The text goes to the panel as chat HTML without the colour or icon of a room notice; without a
// panel it is dropped.
void CQuilletRoomTexts::OnSystemText(const BYTE* data, int length) {
    IRightView* panel = m_Host.RightView();
    if (panel != nullptr) {
        panel->vtbl->AppendChatHtml(panel, PayloadText(data, length, kMaxSystemText).c_str());
    }
}

// An empty payload shows no box but still closes the window.
void CQuilletRoomTexts::OnCloseWithText(const BYTE* data, int length) {
    if (length > 0) {
        // Comes before the closing, so that the player can read the reason while the window that
        // owns the box still exists.
        frame::ShowMessageBox(m_Host.FrameWindow(), PayloadText(data, length, kMaxSystemText), kNoticeCaption,
                              frame::BoxKind::Information);
    }
    m_Host.CloseFrameWindow();
}
