#include "components/Korrin/KorrinChannelManager.h"

#include "components/Korrin/KorrinChatView.h"
#include "components/Korrin/KorrinPickers.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Path.h"
#include "platform/sys/Time.h"
#include "platform/user/Focus.h"
#include "platform/user/WindowState.h"

#include <algorithm>
#include <cstring>
#include <fstream>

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
    // The caller's own phrases, when it handed any; else the phrase settings of the program folder.
    std::vector<std::string> phrases =
        korrin::SplitPhrases(std::string_view(buffer, strnlen(buffer, static_cast<std::size_t>(size))));
    if (phrases.empty()) {
        phrases = korrin::LoadPhrases(m_Manager.ProgramFolder());
    }
    buffer[0] = '\0';
    std::string phrase;
    // The list belongs to the window the player just pressed the phrase button in.
    if (!korrin::PickPhraseModal(GetActiveWindow(), phrases, &phrase)) {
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
    const BOOL known = m_pRoomSink != nullptr
                           ? m_pRoomSink->GetUserNameAndID(userIndex, sizeof(name), name, &userId)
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

std::string CKorrinChannelManager::NameHtml(WORD userIndex, COLORREF colour, bool link) const {
    DWORD userId = 0;
    const std::string name = korrin::EscapeText(UserName(userIndex, &userId));
    const std::string shown =
        platform::FormatString("<font color='%s'>%s</font>", Colour(colour).c_str(), name.c_str());
    // Only the lobby's users are named by id; a link there opens a private chat with him.
    if (!link || m_pRoomSink == nullptr || userId == 0) {
        return shown;
    }
    return platform::FormatString("<a href=\"chatsink://user:%lu\">%s</a>",
                                  static_cast<unsigned long>(userId), shown.c_str());
}

// The lobby's record shares the colour and the three style flags with the frame's, at the same
// places; its size field is no font size.
void CKorrinChannelManager::TakeRoomFormat(korrin::ChatLineData& line) {
    tagRoomChatFormat room;
    std::memcpy(&room, line.rawFormat.data(), std::min(sizeof room, line.rawFormat.size()));
    line.format.crColor = room.crColor;
    line.format.bItalic = room.bItalic;
    line.format.bBold = room.bBold;
    line.format.bUnderline = room.bUnderline;
}

std::string CKorrinChannelManager::LineHtml(const korrin::ChatLineData& line, bool links) const {
    const COLORREF nameColour = line.sender == m_wLocalIndex ? m_crLocal : m_crName;
    std::string html = NameHtml(line.sender, nameColour, links);
    if (line.target != korrin::kEverybody) {
        html += " 对 " + NameHtml(line.target, m_crName, links);
    }
    // The typed text in the sender's colour and font style: bold, italic and underline as he set them.
    std::string text = korrin::EscapeText(line.text);
    const struct {
        int on;
        const char* open;
        const char* close;
    } styles[] = {{line.format.bUnderline, "<u>", "</u>"},
                  {line.format.bItalic, "<i>", "</i>"},
                  {line.format.bBold, "<b>", "</b>"}};
    for (const auto& style : styles) {
        if (style.on != 0) {
            text = style.open + text + style.close;
        }
    }
    return html + platform::FormatString(" 说：<font color='%s'>%s</font>",
                                         Colour(line.format.crColor).c_str(), text.c_str());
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
        TakeRoomFormat(line);
        m_RoomFormat = line.rawFormat;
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
        const std::string html = LineHtml(line);
        channel.View()->AppendHtml(html.c_str(), TRUE, LineChannel(line));
        KeepPrivate(line);
    }
    return result;
}

int CKorrinChannelManager::SendPrivate(DWORD userKey, const std::string& text) {
    korrin::ChatLineData line;
    line.sender = m_wLocalIndex;
    line.target = static_cast<WORD>(userKey & 0xFFFF);
    if (m_RoomFormat.empty()) {
        // Nothing typed in the room yet: the lobby's record with its usual white text.
        tagRoomChatFormat format;
        format.crColor = 0xFFFFFF;
        const auto* bytes = reinterpret_cast<const BYTE*>(&format);
        m_RoomFormat.assign(bytes, bytes + sizeof(format));
    }
    line.rawFormat = m_RoomFormat;
    TakeRoomFormat(line);
    line.text = text;
    const std::vector<BYTE> record = korrin::EncodeLine(line);
    if (record.empty() || m_pRoomSink == nullptr) {
        return 1;
    }
    const int result = SendData(record);
    if (result == 0) {
        const std::string html = LineHtml(line);
        for (const auto& channel : m_Channels) {
            channel->View()->AppendHtml(html.c_str(), TRUE, LineChannel(line));
        }
        KeepPrivate(line);
    }
    return result;
}

CKorrinPrivateChat* CKorrinChannelManager::PrivateChatOf(WORD userIndex) const {
    for (const auto& chat : m_PrivateChats) {
        if (chat->IsLive() && static_cast<WORD>(chat->UserKey() & 0xFFFF) == userIndex) {
            return chat.get();
        }
    }
    return nullptr;
}

void CKorrinChannelManager::KeepPrivate(const korrin::ChatLineData& line) {
    if (line.target == korrin::kEverybody || (line.sender != m_wLocalIndex && line.target != m_wLocalIndex)) {
        return;
    }
    if (CKorrinPrivateChat* chat = PrivateChatOf(line.sender == m_wLocalIndex ? line.target : line.sender)) {
        // The window's names are no links: it has no user menu to open.
        chat->AddLine(LineHtml(line, false));
    }
    if (m_bSaveMessages) {
        SaveLine(line);
    }
}

void CKorrinChannelManager::SaveLine(const korrin::ChatLineData& line) {
    // The player's own files go to his data folder, never to the program folder.
    const std::string file = platform::UserDataFolder() + "\\ChatHistory\\PrivateChat.txt";
    const std::string path = platform::ResolvePath(file);
    std::string text = platform::FormatLocalTime("[%Y-%m-%d %H:%M:%S] ") + UserName(line.sender) + " 对 " +
                       UserName(line.target) + " 说：" + line.text;
    // One line a message: a line break another lobby sent must not start a line of its own.
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    text += '\n';
    const std::size_t slash = path.rfind('/');
    bool saved = slash != std::string::npos && platform::CreateFolders(path.substr(0, slash)) != FALSE;
    if (saved) {
        std::ofstream out(path, std::ios::app | std::ios::binary);
        saved = static_cast<bool>(out << text) && static_cast<bool>(out.flush());
    }
    if (!saved && !m_bSaveFailed) {
        m_bSaveFailed = true;
        const std::string notice =
            "<font color='#ff0000'>私聊记录没有保存成功：" + korrin::EscapeText(file) + "</font>";
        for (const auto& channel : m_Channels) {
            channel->View()->AppendHtml(notice.c_str(), TRUE, 0);
        }
    }
}

void CKorrinChannelManager::OpenPrivateChat(DWORD userKey) {
    const WORD index = static_cast<WORD>(userKey & 0xFFFF);
    char name[64] = {};
    DWORD userId = 0;
    if (m_pRoomSink == nullptr || userKey == 0xFFFFFFFF || index == m_wLocalIndex ||
        !m_pRoomSink->GetUserNameAndID(index, sizeof(name), name, &userId)) {
        return;
    }
    name[sizeof(name) - 1] = '\0';
    CKorrinPrivateChat* chat = PrivateChatOf(index);
    if (chat == nullptr) {
        m_PrivateChats.push_back(std::make_unique<CKorrinPrivateChat>(
            userKey, name, m_strProgramFolder,
            [this](DWORD key, const std::string& text) { return SendPrivate(key, text); }));
        chat = m_PrivateChats.back().get();
    }
    chat->Open(GetActiveWindow());
}

void CKorrinChannelManager::RemoveUser(DWORD userKey) {
    CKorrinPrivateChat* chat = PrivateChatOf(static_cast<WORD>(userKey & 0xFFFF));
    if (chat == nullptr) {
        return;
    }
    chat->PeerLeft();
    // A window nobody looks at goes; one he reads stays, saying so, until he closes the room.
    if (chat->Window() == nullptr || !IsWindowVisible(chat->Window())) {
        std::erase_if(m_PrivateChats, [chat](const auto& kept) { return kept.get() == chat; });
    }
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
    KeepPrivate(line);
}
