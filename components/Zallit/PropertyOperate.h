#pragma once
// The props client component ("Zallit.dll"): the lobby and the frame load it through its factory
// "dllCreatePropertyOperate" (version); the lobby keeps it in the settings object, the frame in its
// core. The slots stand in their order; the three neither program calls keep their place under a
// neutral name. Without it the props features are off.

#include "platform/base/Types.h"

constexpr DWORD PROPERTY_OPERATE_VERSION = 0x40003;

class IPropertySink;

// One prop of the player's prop list, as the props client fills it.
#pragma pack(push, 1)
struct tagPropertyItem {
    DWORD dwPropID;
    char szName[32];
    int nCount;
    float fPrice;
};
static_assert(sizeof(tagPropertyItem) == 44);
#pragma pack(pop)

// The kinds of option that SetOption (slot 33) takes.
enum PropertyOption : int {
    PROPERTY_OPTION_PROP_LIST = 1,   // value: the room's 10-byte prop entries; count: how many
    PROPERTY_OPTION_CONTEXT = 2,     // value: the shared component context
    PROPERTY_OPTION_USE_ON_SELF = 3, // value: the prop id
    PROPERTY_OPTION_SKIN_FOLDER = 4, // value: the skin folder's path
};

class IPropertyOperate {
public:
    virtual void Release() = 0; // 0
    // The program folder followed by a backslash.
    virtual void SetProgramFolder(LPCSTR folder) = 0; // 1
    // The prop shop for a room (the lobby) or the frame's prop panel, which the component calls
    // back through the sink; the frame first opens it without one.
    virtual void OpenShop(IPropertySink* sink) = 0; // 2
    // The user a prop is for (flag 0) or the own user (flag 1); the frame names the user whose
    // props it shows.
    virtual void SetTarget(LPCSTR name, int flag) = 0; // 3
    virtual void Reserved4() = 0;                      // 4
    // Whether the client knows the prop (the server asks).
    virtual BOOL IsKnownProp(int propId) = 0; // 5
    virtual void SetPropLevel(int level) = 0; // 6
    // The values of a prop notice the server sent.
    virtual void OnPropNotice(DWORD value, WORD word) = 0; // 7
    virtual void ClearList() = 0;                          // 8
    // The component's own windows go while the lobby is in the background.
    virtual void HideWindows() = 0; // 9
    // The lobby's main window became active.
    virtual void OnWindowActivated() = 0; // 10
    virtual void Reserved11() = 0;        // 11
    // The two values the lobby reports for the props module after a room log-on.
    virtual void GetReportValues(DWORD* first, DWORD* second) = 0; // 12
    // True while the player picks the target of a prop.
    virtual BOOL IsPickingTarget() = 0; // 13
    // The loudspeaker message of the user; FALSE when the service offers none.
    virtual BOOL Loudspeaker(IPropertySink* sink, LPCSTR userName) = 0; // 14
    // Plays a prop's animation over the rectangle with its 64 bytes of effect data.
    virtual void PlayAnimation(int propId, const RECT* rect, const void* effect) = 0; // 15
    // The frame: a special prop of the kind; the lobby: the prop the player agreed to buy.
    virtual void SelectSpecialProp(int kind) = 0; // 16
    // Attaches a program's props sink with the window its prop bar is drawn in (the frame's bar
    // window, a lobby room's window).
    virtual void AttachPropertyBar(IPropertySink* sink, HWND bar) = 0; // 17
    // Places the props panel: the frame gives the rectangle (0, 0, width, height) of its host, the
    // lobby the panel area in the room window's coordinates.
    virtual void PlacePanel(const RECT* rect) = 0; // 18
    // As slot 13: true while the player picks a target.
    virtual BOOL IsChoosingTarget() = 0; // 19
    // Ends any picking of a target (the page changed, the room closes).
    virtual void EndPicking() = 0; // 20
    // The room's user list control, whose rows name targets.
    virtual void SetUserListWindow(HWND list) = 0; // 21
    virtual int Query(int code) = 0;               // 22
    // The room's prop list of 6-byte entries (prop id, count).
    virtual void SetPropList(const void* entries, int count) = 0; // 23
    // The local player: user id, name, second score, a reserved 0 and membership level code.
    virtual void SetLocalUser(DWORD userId, LPCSTR name, int secondScore, int reserved,
                              BYTE memberLevel) = 0; // 24
    virtual void Reserved25() = 0;                   // 25
    virtual void ShowMyProps(int reserved) = 0;      // 26
    // True when the prop may not be used by or on a looker-on.
    virtual BOOL IsRefusedForLookon(int propId) = 0; // 27
    // Runs a prop on a target: a seat effect (file, rectangle, chair) or the use of a chosen
    // prop (target name, data, bar slot); `window` is the window it happens on.
    virtual BOOL RunProperty(int propId, LPCSTR text, const void* data, int slot, int reserved,
                             HWND window) = 0; // 28
    // A props service record of the server, whole.
    virtual void OnPropService(const void* data, int length) = 0; // 29
    // For a non-zero id the picture file and name of that prop; for 0 the prop the player has
    // chosen, with its picture file and name. The prop id.
    virtual int GetPropInfo(int propId, LPSTR picture, int pictureSize, LPSTR name,
                            int nameSize) = 0; // 30
    virtual void Prepare() = 0;                // 31
    // Fills at most `capacity` items of the player's prop list; the number filled.
    virtual int GetPropList(tagPropertyItem* items, int capacity) = 0;  // 32
    virtual void SetOption(int kind, const void* value, int count) = 0; // 33

protected:
    ~IPropertyOperate() = default;
};

extern "C" {
using CreatePropertyOperateProc = IPropertyOperate* (*)(DWORD version);
}
