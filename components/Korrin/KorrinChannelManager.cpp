#include "components/Korrin/KorrinChannelManager.h"

#include "components/Korrin/KorrinChatView.h"
#include "components/Korrin/KorrinPickers.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/user/Focus.h"

#include <algorithm>
#include <cstring>

namespace {

std::string Colour(COLORREF colour) {
    return platform::FormatString("#%02x%02x%02x", GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

} // namespace

int CKorrinChannelManager::LineChannel(const korrin::ChatLineData& line) const {
    if (line.target == korrin::kEverybody) {
        return CKorrinChatView::kPublicLine;
    }
    return line.target == m_wLocalIndex ? CKorrinChatView::kLineToMe : CKorrinChatView::kPrivateLine;
}

BOOL CKorrinChatChannel::PickPhrase(LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        return FALSE;
    }
    buffer[0] = '\0';
    std::string phrase;
    // The list belongs to the window the player just pressed the phrase button in.
    if (!korrin::PickPhraseModal(GetActiveWindow(), korrin::LoadPhrases(m_Manager.ProgramFolder()), &phrase)) {
        return FALSE;
    }
    platform::CopyGbk(buffer, static_cast<std::size_t>(size), phrase);
    return TRUE;
}

int CKorrinChatChannel::SendText(int target, LPCSTR text, const tagChatFormat* format) {
    return m_Manager.Send(*this, target, text, format);
}

BOOL CKorrinChatChannel::ShowEmotionPicker(HWND owner, HWND* popup, HWND input) {
    if (popup == nullptr) {
        return FALSE;
    }
    *popup = korrin::CreateEmotionPicker(owner, input, m_Manager.ProgramFolder());
    return *popup != nullptr;
}

CKorrinChannelManager::CKorrinChannelManager(IChatChannelManagerSink* sink, LPCSTR programFolder)
    : m_strProgramFolder(programFolder != nullptr ? programFolder : ""), m_pSink(sink) {}

CKorrinChannelManager::CKorrinChannelManager(IRoomChatChannelSink* sink, LPCSTR programFolder)
    : m_strProgramFolder(programFolder != nullptr ? programFolder : ""), m_pRoomSink(sink) {}

int CKorrinChannelManager::SendData(const std::vector<BYTE>& record) const {
    const int length = static_cast<int>(record.size());
    if (m_pRoomSink != nullptr) {
        // The lobby's sink gives the link's result: nonzero is sent.
        return m_pRoomSink->SendChannelData(record.data(), length) != 0 ? 0 : 1;
    }
    return m_pSink == nullptr ? 1 : m_pSink->vtbl->SendChannelData(m_pSink, record.data(), length);
}

bool CKorrinChannelManager::Accepts(WORD sender) const {
    return m_pRoomSink == nullptr || m_pRoomSink->AcceptMessage(sender) != 0;
}

IChatChannel* CKorrinChannelManager::CreateChannel(IChatView* view) {
    if (view == nullptr) {
        return nullptr;
    }
    m_Channels.push_back(std::make_unique<CKorrinChatChannel>(*this, view));
    return m_Channels.back().get();
}

void CKorrinChannelManager::SetLocalUser(DWORD userKey, LPCSTR name, const BYTE*, DWORD) {
    m_wLocalIndex = static_cast<WORD>(userKey & 0xFFFF);
    m_strLocalName = name != nullptr ? name : "";
}

void CKorrinChannelManager::SetColors(COLORREF name, COLORREF local, COLORREF) {
    m_crName = name;
    m_crLocal = local;
}

std::string CKorrinChannelManager::UserName(WORD userIndex, DWORD* outUserId) const {
    char name[64] = {};
    DWORD userId = 0;
    const BOOL known = m_pRoomSink != nullptr ? m_pRoomSink->GetUserNameAndID(userIndex, sizeof(name), name, &userId)
                       : m_pSink != nullptr
                           ? m_pSink->vtbl->GetUserNameAndID(m_pSink, userIndex, sizeof(name), name, &userId)
                           : FALSE;
    name[sizeof(name) - 1] = '\0';
    if (!known) {
        // Names stay hidden while seats are given out, and unknown senders show no name.
        return "玩家";
    }
    if (outUserId != nullptr) {
        *outUserId = userId;
    }
    return name;
}

std::string CKorrinChannelManager::NameHtml(WORD userIndex, COLORREF colour) const {
    DWORD userId = 0;
    const std::string name = korrin::EscapeText(UserName(userIndex, &userId));
    const std::string shown = platform::FormatString("<font color='%s'>%s</font>", Colour(colour).c_str(), name.c_str());
    // Only the lobby's users are named by id; a link there opens a private chat with him.
    if (m_pRoomSink == nullptr || userId == 0) {
        return shown;
    }
    return platform::FormatString("<a href=\"chatsink://user:%lu\">%s</a>", static_cast<unsigned long>(userId),
                                  shown.c_str());
}

std::string CKorrinChannelManager::LineHtml(const korrin::ChatLineData& line) const {
    const COLORREF nameColour = line.sender == m_wLocalIndex ? m_crLocal : m_crName;
    std::string html = NameHtml(line.sender, nameColour);
    if (line.target != korrin::kEverybody) {
        html += " 对 " + NameHtml(line.target, m_crName);
    }
    return html + platform::FormatString(" 说：<font color='%s'>%s</font>", Colour(line.format.crColor).c_str(),
                                         korrin::EscapeText(line.text).c_str());
}

int CKorrinChannelManager::Send(CKorrinChatChannel& channel, int target, LPCSTR text,
                                const tagChatFormat* format) {
    if (text == nullptr || text[0] == '\0' || (m_pSink == nullptr && m_pRoomSink == nullptr)) {
        return 1;
    }
    korrin::ChatLineData line;
    line.sender = m_wLocalIndex;
    // -1 is everybody; the lobby's targets are user keys, their index in the low word.
    line.target = target == -1 ? korrin::kEverybody : static_cast<WORD>(target);
    if (format != nullptr && m_pRoomSink != nullptr) {
        // The lobby hands its own record; its colour comes first as in the frame's.
        const auto* bytes = reinterpret_cast<const BYTE*>(format);
        line.rawFormat.assign(bytes, bytes + sizeof(tagRoomChatFormat));
        std::memcpy(&line.format.crColor, bytes, sizeof(COLORREF));
    } else if (format != nullptr) {
        line.format = *format;
    }
    line.text = text;
    const std::vector<BYTE> record = korrin::EncodeLine(line);
    if (record.empty()) {
        return 1;
    }
    const int result = SendData(record);
    if (result == 0) {
        channel.View()->AppendHtml(LineHtml(line).c_str(), TRUE, LineChannel(line));
    }
    return result;
}

void CKorrinChannelManager::OnChannelData(const void* data, int length) {
    korrin::ChatLineData line;
    if (!korrin::DecodeLine(data, length, &line)) {
        return;
    }
    // A private line shows only to its sender and its target.
    if (line.target != korrin::kEverybody && line.target != m_wLocalIndex && line.sender != m_wLocalIndex) {
        return;
    }
    if (!Accepts(line.sender)) {
        return;
    }
    const std::string html = LineHtml(line);
    for (const auto& channel : m_Channels) {
        channel->View()->AppendHtml(html.c_str(), TRUE, LineChannel(line));
    }
}
