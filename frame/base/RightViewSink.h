#pragma once
// The core as the right-hand panel, the chat input, the function buttons, the user menu and the
// user card act on it: a table of plain functions taking the object first, like the panel's own.

#include "components/Korrin/ChatComponent.h"
#include "platform/base/Types.h"

struct IClientUserInfo;
struct IRightViewSink;
struct tagGameInfo;
class IPropertyOperate;

struct IRightViewSinkVtbl {
    // Asks the room for the user's network delay; while a check runs, its start tick.
    int (*CheckNetwork)(IRightViewSink* self, WORD userIndex);
    // Allows or denies one looker-on of the local player, or every one (0xFFFF).
    void (*SetUserLookon)(IRightViewSink* self, WORD userIndex, BOOL allow);
    // A function button (RightViewSinkCode).
    void (*DoCommand)(IRightViewSink* self, int code);
    // A typed line to the user (0xFFFF everybody); 0 when nothing went out.
    int (*SendChatText)(IRightViewSink* self, const char* text, WORD target, const tagChatFormat* format);
    BOOL (*FindUserByID)(IRightViewSink* self, DWORD userId, IClientUserInfo** out);
    int (*Reserved5)(IRightViewSink* self);
    void (*Reserved6)(IRightViewSink* self);
    // 0 none, 1 liked, 2 disliked.
    int (*SetUserRelation)(IRightViewSink* self, WORD userIndex, int relation);
    // The panel's and the menus' commands (RightViewUserCode); a and b as the code says.
    void (*DoUserCommand)(IRightViewSink* self, int code, INT_PTR a, INT_PTR b);
    // A switch or value of the core (RightViewOption).
    INT_PTR (*GetOption)(IRightViewSink* self, int code, void* out);
    int (*UseChatChannel)(IRightViewSink* self);
    void (*OpenURL)(IRightViewSink* self, const char* url);
    int (*Reserved12)(IRightViewSink* self);
    WORD (*GetChatTarget)(IRightViewSink* self);
    void (*SetChatTarget)(IRightViewSink* self, WORD userIndex);
    WORD (*GetMasterChairUserIndex)(IRightViewSink* self);
    const tagGameInfo* (*GetGameInfo)(IRightViewSink* self);
    void (*ShowUserMenu)(IRightViewSink* self, WORD userIndex);
    BOOL (*EnsurePropsClient)(IRightViewSink* self);
    IPropertyOperate* (*GetPropsClient)(IRightViewSink* self);
    void (*SetPropertyFlag)(IRightViewSink* self);
};

struct IRightViewSink {
    const IRightViewSinkVtbl* vtbl;
};

// The function buttons of IRightViewSinkVtbl::DoCommand.
enum RightViewSinkCode : int {
    kSinkMemberPage = 0,
    kSinkGameSettings = 1,
    kSinkClose = 2,
    kSinkShowLobby = 3,
    kSinkInvite = 5,
    kSinkCallAdmin = 6,
    kSinkVisitStatistics = 7,
};

// The commands of IRightViewSinkVtbl::DoUserCommand.
enum RightViewUserCode : int {
    kUserShowInOut = 1,
    kUserSound = 2,
    kUserFlash = 3,
    kUserOpenPage = 4,
    kUserOpenForum = 5,
    kUserLookonFlag = 6,
    kUserGoldPage = 7,
    kUserVoiceCall = 8,
    kUserShowProps = 10,
    kUserRepaintGame = 11,
    kUserShowPropsByName = 12,
    kUserLoudspeaker = 13,
    kUserSpecialProp = 14,
    kUserGameShowsProps = 15,
    kUserKick = 16,
    kUserShowPropsPage = 17,
    kUserPaymentPage = 18,
    kUserUseProp = 19,
    kUserMyProps = 20,
};

// The codes of IRightViewSinkVtbl::GetOption.
enum RightViewOption : int {
    kOptionShowUserInOut = 1,
    kOptionSound = 2,
    kOptionFlash = 3,
    kOptionLookonFlag = 4,
    kOptionLookonAllowed = 5,
    kOptionLevelTable = 6,
    kOptionChatManager = 7,
    kOptionAutoSeat = 8,
    // Copies the prop count byte and the 32 prop records (1409 bytes) into out.
    kOptionPropList = 9,
};
