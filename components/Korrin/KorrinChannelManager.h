#pragma once
// The chat component's channel manager: one channel per view. A line typed into a channel goes to
// the other frames of the table as channel data through the manager's sink and shows in the
// channel's own view; channel data relayed from another frame shows in every view, unless it is a
// private line for somebody else. The lobby's private chat with one user has a window of its own
// (KorrinPrivateChat.h); while SetSaveMessages is on, every private line to or from the local user is
// added to "ChatHistory\PrivateChat.txt" of the user data folder.

#include "components/Korrin/ChatChannelData.h"
#include "components/Korrin/ChatComponent.h"
#include "components/Korrin/KorrinPrivateChat.h"

#include <memory>
#include <string>
#include <vector>

class CKorrinChannelManager;

class CKorrinChatChannel final : public IChatChannel {
public:
    CKorrinChatChannel(CKorrinChannelManager& manager, IChatView* view) : m_Manager(manager), m_pView(view) {}

    void Slot0() override {}
    void Slot1() override {}
    void Slot2() override {}
    void Slot3() override {}
    void Slot4() override {}
    void Slot5() override {}
    // The phrase list near the cursor; TRUE with the picked phrase in the buffer.
    BOOL PickPhrase(LPSTR buffer, int size) override;
    void Slot7() override {}
    void Slot8() override {}
    void Slot9() override {}
    int SendText(int target, LPCSTR text, const tagChatFormat* format) override;
    // The emotion grid, hidden for the caller to place; a pick writes into `input`.
    BOOL ShowEmotionPicker(HWND owner, HWND* popup, HWND input) override;

    IChatView* View() const { return m_pView; }

private:
    CKorrinChannelManager& m_Manager;
    IChatView* m_pView;
};

class CKorrinChannelManager final : public IChatChannelManager {
public:
    // The frame's manager: its sink is the frame core's table of functions.
    CKorrinChannelManager(IChatChannelManagerSink* sink, LPCSTR programFolder);
    // The lobby's manager: lines travel with the lobby's format record, and each sender is asked
    // about first.
    CKorrinChannelManager(IRoomChatChannelSink* sink, LPCSTR programFolder);

    IChatChannel* CreateChannel(IChatView* view) override;
    void SetLocalUser(DWORD userKey, LPCSTR name, const BYTE* block, DWORD userId) override;
    void OnChannelData(const void* data, int length) override;
    // The private chat window with the user of that key, shown with the focus in its box.
    void OpenPrivateChat(DWORD userKey) override;
    void Slot4() override {}
    // His private chat window, if any, says he left and sends no more.
    void RemoveUser(DWORD userKey) override;
    void Slot6() override {}
    void Release() override { delete this; }
    void SetColors(COLORREF name, COLORREF local, COLORREF link) override;
    void Slot9() override {}
    void Slot10() override {}
    void SetSaveMessages(BOOL save) override { m_bSaveMessages = save; }

    const std::string& ProgramFolder() const { return m_strProgramFolder; }
    // Sends a typed line and shows it in the sender's view; 0 when it went out.
    int Send(CKorrinChatChannel& channel, int target, LPCSTR text, const tagChatFormat* format);

private:
    // A line typed into a private chat window, to that user alone; 0 when it went out.
    int SendPrivate(DWORD userKey, const std::string& text);
    // A line to or from the local user alone: into the peer's private chat window when it is open,
    // and into the saved private lines when they are kept.
    void KeepPrivate(const korrin::ChatLineData& line);
    void SaveLine(const korrin::ChatLineData& line);
    CKorrinPrivateChat* PrivateChatOf(WORD userIndex) const;
    std::string LineHtml(const korrin::ChatLineData& line, bool links = true) const;
    static void TakeRoomFormat(korrin::ChatLineData& line);
    // The view's channel of a line: public, to the local user, or private between others.
    int LineChannel(const korrin::ChatLineData& line) const;
    std::string UserName(WORD userIndex, DWORD* userId = nullptr) const;
    // The user's name in a colour, escaped, as a link to him when he is known and `link` is set.
    std::string NameHtml(WORD userIndex, COLORREF colour, bool link = true) const;
    int SendData(const std::vector<BYTE>& record) const;
    bool Accepts(WORD sender) const;

    std::string m_strProgramFolder;
    IChatChannelManagerSink* m_pSink = nullptr;
    IRoomChatChannelSink* m_pRoomSink = nullptr;
    BOOL m_bSaveMessages = FALSE;
    bool m_bSaveFailed = false; // told once
    // The lobby's last format record, for the lines of the private chat windows.
    std::vector<BYTE> m_RoomFormat;
    std::vector<std::unique_ptr<CKorrinPrivateChat>> m_PrivateChats;
    std::vector<std::unique_ptr<CKorrinChatChannel>> m_Channels;
    WORD m_wLocalIndex = korrin::kEverybody;
    std::string m_strLocalName;
    COLORREF m_crName = 0x0096FF;
    COLORREF m_crLocal = 0xF0DCBE;
};
