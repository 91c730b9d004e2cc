#pragma once
// The contract between the frame and a game module: tables of plain functions, each taking its
// object first, so that a module built by any compiler finds each operation in its slot. Pointers
// and window handles inside these calls are full-width; window handles are 32-bit on this platform.

#include "frame/base/GameInfo.h"
#include "platform/base/Types.h"

struct IQuillet;
struct IModuleGameView;
struct IClientUserInfo;
struct IRightView;

#pragma pack(push, 1)
// A user's glory as the module reads it.
struct tagGloryInfo {
    WORD wGloryID; // 0: none
    int nGloryScore;
    int nGloryValue3;
    char szGloryName[32];
    BYTE cbGloryLevel;
};
static_assert(sizeof(tagGloryInfo) == 43);
#pragma pack(pop)

// What a level text is asked for: a score, the games played (compared unsigned) and the user.
struct tagLevelQuery {
    int nScore;
    int nGames;
    WORD wUserIndex;
};

// One user at the table as the module and the panel read him. A text getter copies into the
// buffer given (at most length - 1 bytes and a zero) and returns it, or returns the record's own
// text for a null buffer.
struct IClientUserInfoVtbl {
    WORD (*GetUserIndex)(const IClientUserInfo* self);
    int (*GetChairID)(const IClientUserInfo* self);
    DWORD (*GetUserID)(const IClientUserInfo* self);
    const char* (*GetUserName)(const IClientUserInfo* self, char* buffer, int length);
    int (*GetTableID)(const IClientUserInfo* self);
    int (*GetUserStatus)(const IClientUserInfo* self);
    int (*GetFaceID)(const IClientUserInfo* self);
    DWORD (*GetUserRight)(const IClientUserInfo* self);
    const char* (*GetClubName)(const IClientUserInfo* self, char* buffer, int length);
    BOOL (*IsPlayer)(const IClientUserInfo* self);
    BOOL (*GetScoreBlock)(const IClientUserInfo* self, void* buffer, int length);
    DWORD (*GetNetCheckTick)(const IClientUserInfo* self);
    int (*GetNetDelay)(const IClientUserInfo* self);
    const char* (*GetMemberName)(const IClientUserInfo* self, char* buffer, int length);
    const char* (*GetLookonTarget)(const IClientUserInfo* self, char* buffer, int length);
    int (*GetRelation)(const IClientUserInfo* self);
    HBITMAP (*GetFaceBitmap)(const IClientUserInfo* self);
    BOOL (*IsPresentPlayer)(const IClientUserInfo* self);
    int (*GetSecondScore)(const IClientUserInfo* self);
    int (*GetExtValue1)(const IClientUserInfo* self);
    char* (*GetAvatarPath)(const IClientUserInfo* self, char* buffer, int length);
    int (*GetGender)(const IClientUserInfo* self);
    BOOL (*GetAddress3)(const IClientUserInfo* self, char* buffer, int length, int* out);
    BOOL (*GetScore)(const IClientUserInfo* self, int type, void* buffer, unsigned length);
    const char* (*GetMaxim)(const IClientUserInfo* self);
    const char* (*GetAddress1)(const IClientUserInfo* self);
    const char* (*GetAddress2)(const IClientUserInfo* self);
    const char* (*PeekAvatarPath)(const IClientUserInfo* self);
    int (*GetExtValue2)(const IClientUserInfo* self);
    int (*GetExtValue3)(const IClientUserInfo* self);
    int (*GetReserved1)(const IClientUserInfo* self);
    int (*GetReserved2)(const IClientUserInfo* self);
    int (*GetLevelIndex)(const IClientUserInfo* self);
    const char* (*GetLevelTitle)(const IClientUserInfo* self);
    BOOL (*GetGloryInfo)(const IClientUserInfo* self, tagGloryInfo* out);
    BYTE (*GetMemberGrade)(const IClientUserInfo* self);
    BYTE (*GetMemberLevel)(const IClientUserInfo* self);
    WORD (*GetListIcon)(const IClientUserInfo* self);
    int (*GetExtValue4)(const IClientUserInfo* self);
    int (*GetExtValue5)(const IClientUserInfo* self);
};

struct IClientUserInfo {
    const IClientUserInfoVtbl* vtbl;
};

// The frame's interface, handed to the module by CreateGameView. Slots follow the contract's order.
struct IQuilletVtbl {
    BOOL (*SendGameMessage)(IQuillet* self, BYTE sub, const void* data, int length);
    BOOL (*SendReady)(IQuillet* self);
    void (*RequestAttention)(IQuillet* self);
    BOOL (*SetGameTimer)(IQuillet* self, UINT id, UINT ms);
    BOOL (*KillGameTimer)(IQuillet* self, UINT id);
    int (*GetMasterChair)(IQuillet* self);
    BOOL (*IsGameIdle)(IQuillet* self);
    WORD (*GetChairUserIndex)(IQuillet* self, int chair);
    BOOL (*GetChairUser)(IQuillet* self, int chair, IClientUserInfo** out);
    BOOL (*GetUserInfo)(IQuillet* self, WORD userIndex, IClientUserInfo** out);
    BOOL (*GetReservedValue)(IQuillet* self, int* out);
    void (*EnableSound)(IQuillet* self, BOOL on);
    BOOL (*PlaySound)(IQuillet* self, const char* file, BOOL async, BOOL loop);
    BOOL (*GetGameDirectory)(IQuillet* self, char* buffer, int size);
    int (*SendCmd)(IQuillet* self, BYTE command, const void* data, int length);
    void (*SetLookonPermission)(IQuillet* self, BOOL allow, WORD userIndex);
    const char* (*GetLevelText)(IQuillet* self, const tagLevelQuery* query, int* outLevel, char* buffer,
                                int length);
    BOOL (*GetMyUserInfo)(IQuillet* self, IClientUserInfo** out);
    void (*ShowSystemMessage)(IQuillet* self, const char* text);
    void (*Release)(IQuillet* self);
    void (*EnableFlashWindow)(IQuillet* self, BOOL on);
    void (*CloseFrame)(IQuillet* self);
    int (*GetSeatedCount)(IQuillet* self);
    void (*ShowUserInOut)(IQuillet* self, BOOL on);
    void (*SendFloatMessage)(IQuillet* self, const char* name, const char* text, DWORD value);
    int (*GetRoomScoreFlag)(IQuillet* self);
    void (*SendTableRequest)(IQuillet* self);
    BOOL (*SendHostProposal)(IQuillet* self, const void* data, int length, BOOL pendingReady);
    BOOL (*CancelHostProposal)(IQuillet* self);
    BOOL (*DownloadFile)(IQuillet* self, const char* url, const char* name, int mode, BOOL run);
    BOOL (*IsLookonAllowed)(IQuillet* self);
    BOOL (*OpenURL)(IQuillet* self, const char* url);
    BOOL (*SetRightView)(IQuillet* self, IRightView* view);
    HBITMAP (*LoadSkinBitmap)(IQuillet* self, UINT id);
    BOOL (*AddForwardedMessage)(IQuillet* self, UINT message);
    BOOL (*RemoveForwardedMessage)(IQuillet* self, UINT message);
    BOOL (*WriteConfigString)(IQuillet* self, const char* key, const char* value);
    int (*ReadConfigInt)(IQuillet* self, const char* key);
    int (*ReadConfigString)(IQuillet* self, const char* key, char* buffer, int length);
    const char* (*GetLevelName)(IQuillet* self, UINT index);
    void (*SetReadyCountdown)(IQuillet* self, int seconds);
    BOOL (*PlayMusic)(IQuillet* self, const char* file, BOOL loop);
    BOOL (*GetUserLevelName)(IQuillet* self, WORD userIndex, char* buffer, int length);
    BOOL (*IsPropertyEnabled)(IQuillet* self);
    int (*QueryProperty)(IQuillet* self, int code);
    int (*UseProperty)(IQuillet* self, int propId, WORD userIndex);
    BOOL (*PlaySoundEx)(IQuillet* self, const char* file, int volume, int pan);
    BOOL (*RequestNewSeat)(IQuillet* self);
};

struct IQuillet {
    const IQuilletVtbl* vtbl;
};

// The module's view of the game; slots 10, 16, 18 and 19 are the module's own and never called.
struct IModuleGameViewVtbl {
    BOOL (*CreateGameWindow)(IModuleGameView* self, HWND* outWindow, HWND parent, void* componentContext);
    void (*OnGameScene)(IModuleGameView* self, const void* data, int length);
    void (*OnUserStatusChange)(IModuleGameView* self, int chair, int oldStatus, int newStatus);
    void (*GetClientInfo)(IModuleGameView* self, void* out);
    void (*OnGameStart)(IModuleGameView* self);
    void (*OnGameMessage)(IModuleGameView* self, int chair, int sub, const void* data, int length);
    BOOL (*CanClose)(IModuleGameView* self, int a, int b);
    void (*OnTimer)(IModuleGameView* self, UINT id, int param);
    BOOL (*SupportsStandalone)(IModuleGameView* self);
    void (*OnGameEnd)(IModuleGameView* self, const void* data, int length);
    void (*Slot10)(IModuleGameView* self);
    void (*OnPanelCollapsed)(IModuleGameView* self, BOOL collapsed);
    BOOL (*ShowSettings)(IModuleGameView* self, int* sound, int* flash, int* showUserIO, int* extra);
    void (*OnFrameData)(IModuleGameView* self, int value, const void* data, int length);
    void (*OnUserSit)(IModuleGameView* self, int chair, WORD userIndex, BOOL isPlayer);
    void (*OnUserLeave)(IModuleGameView* self, int chair, WORD userIndex, BOOL wasPlayer);
    void (*Slot16)(IModuleGameView* self);
    int (*GetChairCount)(IModuleGameView* self);
    void (*Slot18)(IModuleGameView* self);
    void (*Slot19)(IModuleGameView* self);
    HWND (*AttachSeatAvatar)(IModuleGameView* self, int chair, void* avatar, void* info);
    void (*OnCountdown)(IModuleGameView* self, int viewChair, int value, int reserved);
    INT_PTR (*OnFrameEvent)(IModuleGameView* self, int code, INT_PTR a, INT_PTR b);
};

struct IModuleGameView {
    const IModuleGameViewVtbl* vtbl;
};

// The events of IModuleGameViewVtbl::OnFrameEvent that the frame's start-up raises.
enum FrameEvent : int {
    kFrameEventRoomEntered = 4,
    kFrameEventLocalUserLeft = 5,
    kFrameEventUsesFrameStart = 6,
    kFrameEventStarted = 8,
    kFrameEventSoundKind = 9,
    kFrameEventSoundSwitched = 15,
    kFrameEventChannelText = 16,
};

// The module's one export.
using CreateGameViewFn = BOOL (*)(DWORD version, IQuillet* frame, IModuleGameView** outView,
                                  tagGameInfo* outInfo);
inline constexpr char kCreateGameViewName[] = "CreateGameView";
inline constexpr DWORD kCreateGameViewVersion = 0x000E001C;

// The message the game window gets once the frame has hosted it.
inline constexpr UINT WM_GAME_WINDOW_HOSTED = 0x0400 + 100;
