#pragma once
// The chat component ("Korrin.dll"): the chat view a panel shows its table chat in, and the chat
// channel manager of the frame core, which carries typed lines between the frames of a table as
// channel data through the lobby. Both factories take the version, the address the interface is
// written to, the caller's sink and the program folder; nonzero is success. The slots stand in
// their order; those neither side calls keep their place under a neutral name.

#include "platform/base/Types.h"

constexpr DWORD KORRIN_VERSION = 0x30004;
// The lobby's chat channel manager: its sink is an IRoomChatChannelSink (below).
constexpr DWORD KORRIN_ROOM_MANAGER_VERSION = 0x30005;

#pragma pack(push, 1)
// The text effects of a typed line.
struct tagChatEffect {
    BYTE cbPresent; // nonzero when any effect was chosen
    int nRolling;
    int nFlame;
    int nEngrave;
};
static_assert(sizeof(tagChatEffect) == 13);

// The font and effects sent with every typed line.
struct tagChatFormat {
    COLORREF crColor = 0;
    int nSize = 9;
    int bItalic = 0;
    int bBold = 0;
    int bUnderline = 0;
    tagChatEffect effects{};
};
static_assert(sizeof(tagChatFormat) == 33);

// The lobby's font and effects of a typed line (channel manager version 0x30005).
struct tagRoomChatFormat {
    COLORREF crColor = 0;
    DWORD dwSize = 84; // the record's size
    int bItalic = 0;
    int bBold = 0;
    int bUnderline = 0;
    BYTE cbEffects = 1; // effects present
    BYTE cbReserved[3]{};
    int nScroll = 0;
    int nFire = 0;
    int nEmboss = 0;
    BYTE cbReserved2[48]{};
};
static_assert(sizeof(tagRoomChatFormat) == 84);

// The view's default text format.
struct tagChatViewFormat {
    int nMask;
    COLORREF crColor;
};
#pragma pack(pop)

class IComponentContext;
class IChatView;

// What the view tells its panel: clicks on the links of the lines it shows.
class IChatViewSink {
public:
    // A click on a link "keyword://value" of a line (a user link: "user", the user id).
    virtual void OnLinkClicked(LPCSTR keyword, LPCSTR value) = 0;            // 0
    virtual void OnReserved() = 0;                                           // 1
    virtual void OnLinkMenu(int x, int y, LPCSTR keyword, LPCSTR value) = 0; // 2
    virtual void OpenUrl(LPCSTR url) = 0;                                    // 3
    virtual int OnSettingChanged(int kind, int** value) = 0;                 // 4

protected:
    ~IChatViewSink() = default;
};

class IChatView {
public:
    virtual void AppendHtml(LPCSTR html, BOOL newLine, int channel) = 0; // 0
    virtual void Slot1() = 0;                                            // 1
    virtual void SetTextFormat(const tagChatViewFormat* format) = 0;     // 2
    virtual void Clear() = 0;                                            // 3
    virtual void SaveToFile(int reserved) = 0;                           // 4
    virtual void Slot5() = 0;                                            // 5
    virtual void Slot6() = 0;                                            // 6
    // A user link: the user id and his name (shown escaped, in the colour and size given).
    virtual void AppendUserLink(DWORD userID, LPCSTR name, COLORREF colour, int size) = 0; // 7
    // Destroys the view and its window.
    virtual void Release() = 0; // 8
    // The component context the view's component shares with the other components.
    virtual void GetComponentContext(void** out) = 0; // 9
    virtual void Slot10() = 0;                        // 10
    virtual void Slot11() = 0;                        // 11
    virtual void Slot12() = 0;                        // 12
    virtual void Slot13() = 0;                        // 13
    virtual void SetBackColor(COLORREF colour) = 0;   // 14
    virtual void Slot15() = 0;                        // 15
    // Stops (FALSE) or resumes (TRUE) showing new lines.
    virtual void EnableDisplay(BOOL show, BOOL reserved) = 0; // 16
    // A line of HTML of its own (the lobby's second kind of line).
    virtual void AppendLine(LPCSTR html) = 0; // 17
    virtual void Slot18() = 0;                // 18
    virtual void Slot19() = 0;                // 19
    // Which lines show: 4 all, 5 the club's; 0, 1, 2 toggle private, public and to-me lines.
    virtual void SetFilter(int filter) = 0;            // 20
    virtual void Slot21() = 0;                         // 21
    virtual void Slot22() = 0;                         // 22
    virtual void AppendSystemMessage(LPCSTR html) = 0; // 23

protected:
    ~IChatView() = default;
};

// The channel of one view: what is typed goes out through it, what comes in shows in its view.
class IChatChannel {
public:
    virtual void Slot0() = 0; // 0
    virtual void Slot1() = 0; // 1
    virtual void Slot2() = 0; // 2
    virtual void Slot3() = 0; // 3
    virtual void Slot4() = 0; // 4
    virtual void Slot5() = 0; // 5
    // A phrase the player picks; TRUE with it in the buffer. A caller with phrase settings of its
    // own (the frame: the game's phrases) hands them in the buffer, one a line; an empty buffer
    // (the room's) lists the component's own.
    virtual BOOL PickPhrase(LPSTR buffer, int size) = 0; // 6
    virtual void Slot7() = 0;                            // 7
    virtual void Slot8() = 0;                            // 8
    virtual void Slot9() = 0;                            // 9
    // Sends a typed line to a user index, or to everybody (-1); 0 when it went out.
    virtual int SendText(int target, LPCSTR text, const tagChatFormat* format) = 0; // 10
    virtual BOOL ShowEmotionPicker(HWND owner, HWND* popup, HWND input) = 0;        // 11

protected:
    ~IChatChannel() = default;
};

// The chat channel manager's sink, called like the frame's own interfaces: the object first.
struct IChatChannelManagerSink;
struct IChatChannelManagerSinkVtbl {
    // Channel data for the other frames of the table, through the lobby; 0 when it went out.
    int (*SendChannelData)(IChatChannelManagerSink* self, const void* data, int length);
    int (*IsReady)(IChatChannelManagerSink* self);
    // The name (at most length - 1 bytes) and id of a user of the table; FALSE when unknown.
    BOOL(*GetUserNameAndID)
    (IChatChannelManagerSink* self, WORD userIndex, int length, char* buffer, DWORD* outUserId);
    int (*Reserved3)(IChatChannelManagerSink* self);
    void (*Reserved4)(IChatChannelManagerSink* self);
};
struct IChatChannelManagerSink {
    const IChatChannelManagerSinkVtbl* vtbl;
};

// The lobby's sink of the channel manager (version 0x30005), slots in order.
class IRoomChatChannelSink {
public:
    // Channel data for the other lobbies of the room; its result is the link's.
    virtual int SendChannelData(const void* data, int length) = 0; // 0
    // 1 when a line of this sender (user index) is to show.
    virtual int AcceptMessage(WORD userIndex) = 0; // 1
    // The name (at most length - 1 bytes) and id of a user of the room; FALSE when unknown.
    virtual BOOL GetUserNameAndID(WORD userIndex, int length, char* buffer, DWORD* outUserId) = 0; // 2
    virtual int Reserved3() = 0;                                                                   // 3
    // The room's name (256 bytes) and its server id (u32 at 256).
    virtual void GetRoomInfo(BYTE* record) = 0; // 4

protected:
    ~IRoomChatChannelSink() = default;
};

class IChatChannelManager {
public:
    // The channel of a view; the manager owns it. Null for a null view.
    virtual IChatChannel* CreateChannel(IChatView* view) = 0; // 0
    // The local user: his index (the lobby gives his user key, the index in its low word), name,
    // the 80-byte user block and user id.
    virtual void SetLocalUser(DWORD userKey, LPCSTR name, const BYTE* block, DWORD userId) = 0; // 1
    // Channel data relayed from another frame or lobby.
    virtual void OnChannelData(const void* data, int length) = 0; // 2
    // The lobby's private chat with a user (his key): lines typed next go to him.
    virtual void OpenPrivateChat(DWORD userKey) = 0; // 3
    virtual void Slot4() = 0;                        // 4
    // A user left the room.
    virtual void RemoveUser(DWORD userKey) = 0; // 5
    virtual void Slot6() = 0;                   // 6
    virtual void Release() = 0;                 // 7
    // The colours of names, of the local user's lines and of links.
    virtual void SetColors(COLORREF name, COLORREF local, COLORREF link) = 0; // 8
    virtual void Slot9() = 0;                                                 // 9
    virtual void Slot10() = 0;                                                // 10
    // Whether private lines are kept.
    virtual void SetSaveMessages(BOOL save) = 0; // 11

protected:
    ~IChatChannelManager() = default;
};

// The context the components share; the frame hands it on and never owns it.
class IComponentContext {
public:
    virtual void Slot0() = 0;
    virtual void Slot1() = 0;
    virtual void Slot2() = 0;
    virtual void Slot3() = 0;
    virtual void Slot4() = 0;
    virtual void Slot5() = 0;
    virtual void Release() = 0; // 6

protected:
    ~IComponentContext() = default;
};

extern "C" {
using CreateChatViewProc = BOOL (*)(DWORD version, IChatView** out, IChatViewSink* sink, HWND parent,
                                    LPCSTR programFolder);
// With KORRIN_ROOM_MANAGER_VERSION the sink is an IRoomChatChannelSink.
using CreateChatChannelManagerProc = BOOL (*)(DWORD version, IChatChannelManager** out,
                                              IChatChannelManagerSink* sink, LPCSTR programFolder);
}
