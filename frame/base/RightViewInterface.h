#pragma once
// The right-hand panel as the core drives it: a table of plain functions taking the object first,
// so that a game module that brings its own panel implements the same table.

#include "platform/base/Types.h"

struct IQuillet;
struct IRightView;
struct IRightViewSink;
class IChatView;
class IChatChannel;

struct IRightViewVtbl {
    BOOL (*Initialize)(IRightView* self, IQuillet* frame, IRightViewSink* sink, int reserved, int chairCount);
    BOOL (*SetLocalUser)(IRightView* self, WORD userIndex, const char* name);
    void (*AddUser)(IRightView* self, WORD userIndex);
    void (*RemoveUser)(IRightView* self, WORD userIndex, BOOL clearAway);
    void (*UpdateUser)(IRightView* self, WORD userIndex);
    void (*AppendChatHtml)(IRightView* self, const char* html);
    void (*HighlightUser)(IRightView* self, WORD previousIndex, WORD userIndex);
    void (*SetAdUrl)(IRightView* self, const char* url);
    IChatView* (*GetChatView)(IRightView* self);
    void (*SetChatChannel)(IRightView* self, IChatChannel* channel);
    void (*OnRoomEntered)(IRightView* self);
    void (*SetSeatAway)(IRightView* self, int chair);
    void (*ClearSeatAway)(IRightView* self, int chair);
    void (*Destroy)(IRightView* self);
    BOOL (*GetComponentContext)(IRightView* self, void** out);
    BOOL (*OnSeatMouse)(IRightView* self, int position, UINT message);
    void (*OnChatData)(IRightView* self, const void* data, int length);
    void (*ShowSeatPropertyAvatar)(IRightView* self, int position, int propId, int milliseconds);
    HWND (*GetUserListWindow)(IRightView* self);
    void (*GetUserNameAt)(IRightView* self, char* buffer, int size, HWND window);
    HWND (*GetPropertyBarWindow)(IRightView* self);
    int (*RefreshUserIcon)(IRightView* self, int chair);
    INT_PTR (*Command)(IRightView* self, int code, UINT_PTR argument, void* data);
};

struct IRightView {
    const IRightViewVtbl* vtbl;
};

// The codes of IRightViewVtbl::Command the core uses.
enum RightViewCommand : int {
    kRightViewSeatRect = 1,
    kRightViewShowSeatAvatar = 2,
    kRightViewClose = 3,
    // The sound or user in/out switch changed (from the title bar, the settings or the panel):
    // the panel shows the core's state, so that its pair and the title bar's never disagree.
    kRightViewShowSwitches = 100,
};

// The panel mode of a game that brings its own panel (tagGameInfo::panelMode).
inline constexpr int kPanelModeOwn = 2;
