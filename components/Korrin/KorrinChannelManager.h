#pragma once
// The chat component's channel manager: one channel per view. A line typed into a channel goes to
// the other frames of the table as channel data through the manager's sink and shows in the
// channel's own view; channel data relayed from another frame shows in every view, unless it is a
// private line for somebody else.

#include "components/Korrin/ChatChannelData.h"
#include "components/Korrin/ChatComponent.h"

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
    void OpenPrivateChat(DWORD userKey) override { m_dwPrivateKey = userKey; }
    void Slot4() override {}
    // The stand-in keeps nothing per user.
    void RemoveUser(DWORD) override {}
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
    std::string LineHtml(const korrin::ChatLineData& line) const;
    // The view's channel of a line: public, to the local user, or private between others.
    int LineChannel(const korrin::ChatLineData& line) const;
    std::string UserName(WORD userIndex, DWORD* userId = nullptr) const;
    // The user's name in a colour, escaped, as a link to him when he is known.
    std::string NameHtml(WORD userIndex, COLORREF colour) const;
    int SendData(const std::vector<BYTE>& record) const;
    bool Accepts(WORD sender) const;

    std::string m_strProgramFolder;
    IChatChannelManagerSink* m_pSink = nullptr;
    IRoomChatChannelSink* m_pRoomSink = nullptr;
    DWORD m_dwPrivateKey = 0xFFFFFFFF;
    BOOL m_bSaveMessages = FALSE;
    std::vector<std::unique_ptr<CKorrinChatChannel>> m_Channels;
    WORD m_wLocalIndex = korrin::kEverybody;
    std::string m_strLocalName;
    COLORREF m_crName = 0x0096FF;
    COLORREF m_crLocal = 0xF0DCBE;
};
