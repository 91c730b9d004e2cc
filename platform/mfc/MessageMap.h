#pragma once
// Message maps: each class that declares one has a static table of the messages, commands and
// notifications it handles, chained to its base class's table. An entry calls its handler through
// a small function made by the entry's macro, which unpacks wParam and lParam the way the handler's
// signature wants them.
//
//   class CMyDlg : public CDialog { ... DECLARE_MESSAGE_MAP() };
//   BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//       ON_WM_PAINT()
//       ON_BN_CLICKED(1172, &CMyDlg::OnBack)
//       ON_MESSAGE(WM_USER + 10, &CMyDlg::OnTrayNotify)
//   END_MESSAGE_MAP()

#include "platform/base/Types.h"

class CCmdTarget;

// Calls the entry's handler on `target`; returns whether the message counts as handled (false lets
// it go on to the next entry and to default processing) and stores the handler's result.
using AFX_PMSGTHUNK = bool (*)(CCmdTarget* target, UINT message, WPARAM wParam, LPARAM lParam,
                               LRESULT* result);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;           // the message; WM_COMMAND and WM_NOTIFY entries also match code and id
    UINT nCode;              // notification code
    UINT nID;                // first control or command id
    UINT nLastID;            // last id of a range (nID for a single id)
    const UINT* pRegistered; // a registered message: the variable holding its number (else null)
    AFX_PMSGTHUNK pfn;       // null ends the table
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

#define afx_msg

#define DECLARE_MESSAGE_MAP()                                                                                \
protected:                                                                                                   \
    static const AFX_MSGMAP* GetThisMessageMap();                                                            \
    const AFX_MSGMAP* GetMessageMap() const override;                                                        \
                                                                                                             \
private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                                      \
        return GetThisMessageMap();                                                                          \
    }                                                                                                        \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                                        \
        using ThisClass [[maybe_unused]] = theClass;                                                         \
        using TheBaseClass = baseClass;                                                                      \
        static const AFX_MSGMAP_ENTRY zbMessageEntries[] = {

#define END_MESSAGE_MAP()                                                                                    \
    { 0, 0, 0, 0, nullptr, nullptr }                                                                         \
    }                                                                                                        \
    ;                                                                                                        \
    static const AFX_MSGMAP zbMessageMap = {&TheBaseClass::GetThisMessageMap, &zbMessageEntries[0]};         \
    return &zbMessageMap;                                                                                    \
    }

// The handler-calling function of an entry; `self` is the object as the map's class, `wParam`,
// `lParam` and `result` (LRESULT*) are at hand. The body returns whether the message was handled.
#define ZB_MSG_THUNK(...)                                                                                    \
    [](CCmdTarget* zbTarget, [[maybe_unused]] UINT message, [[maybe_unused]] WPARAM wParam,                  \
       [[maybe_unused]] LPARAM lParam, [[maybe_unused]] LRESULT* result) -> bool {                           \
        [[maybe_unused]] ThisClass* self = static_cast<ThisClass*>(zbTarget);                                \
        __VA_ARGS__                                                                                          \
    }

// An entry for a message whose handler is called as `call` with its result as the message's.
#define ZB_ON_MSG_RESULT(msg, call)                                                                          \
    { msg, 0, 0, 0, nullptr, ZB_MSG_THUNK(*result = (LRESULT)(call); return true;) }                         \
    ,
// An entry for a message whose handler returns nothing; the message's result is 0.
#define ZB_ON_MSG_VOID(msg, call)                                                                            \
    { msg, 0, 0, 0, nullptr, ZB_MSG_THUNK(call; *result = 0; return true;) }                                 \
    ,

// User and registered messages: LRESULT handler(WPARAM, LPARAM).
#define ON_MESSAGE(msg, memberFxn) ZB_ON_MSG_RESULT(msg, (self->*(memberFxn))(wParam, lParam))
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                                                   \
    {                                                                                                        \
        0, 0, 0, 0, &(nMessageVariable),                                                                     \
            ZB_MSG_THUNK(*result = (LRESULT)(self->*(memberFxn))(wParam, lParam); return true;)              \
    }                                                                                                        \
    ,
// Thread messages of a CWinThread: void handler(WPARAM, LPARAM).
#define ON_THREAD_MESSAGE(msg, memberFxn) ZB_ON_MSG_VOID(msg, (self->*(memberFxn))(wParam, lParam))

// Commands (menus, accelerators, and BN_CLICKED of buttons): void handler().
#define ON_COMMAND(id, memberFxn)                                                                            \
    { WM_COMMAND, 0, (UINT)(id), (UINT)(id), nullptr, ZB_MSG_THUNK((self->*(memberFxn))(); return true;) }   \
    ,
// void handler(UINT id).
#define ON_COMMAND_RANGE(idFirst, idLast, memberFxn)                                                         \
    {                                                                                                        \
        WM_COMMAND, 0, (UINT)(idFirst), (UINT)(idLast), nullptr,                                             \
            ZB_MSG_THUNK((self->*(memberFxn))(LOWORD(wParam)); return true;)                                 \
    }                                                                                                        \
    ,
// Control notifications through WM_COMMAND: void handler().
#define ON_CONTROL(code, id, memberFxn)                                                                      \
    {                                                                                                        \
        WM_COMMAND, (UINT)(code), (UINT)(id), (UINT)(id), nullptr,                                           \
            ZB_MSG_THUNK((self->*(memberFxn))(); return true;)                                               \
    }                                                                                                        \
    ,
#define ON_CONTROL_RANGE(code, idFirst, idLast, memberFxn)                                                   \
    {                                                                                                        \
        WM_COMMAND, (UINT)(code), (UINT)(idFirst), (UINT)(idLast), nullptr,                                  \
            ZB_MSG_THUNK((self->*(memberFxn))(LOWORD(wParam)); return true;)                                 \
    }                                                                                                        \
    ,
// WM_NOTIFY: void handler(NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, memberFxn)                                                                       \
    {                                                                                                        \
        WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(id), nullptr,                                            \
            ZB_MSG_THUNK(*result = 0; (self->*(memberFxn))(reinterpret_cast<NMHDR*>(lParam), result);        \
                         return true;)                                                                       \
    }                                                                                                        \
    ,
// void handler(UINT id, NMHDR*, LRESULT*).
#define ON_NOTIFY_RANGE(code, idFirst, idLast, memberFxn)                                                    \
    {                                                                                                        \
        WM_NOTIFY, (UINT)(code), (UINT)(idFirst), (UINT)(idLast), nullptr,                                   \
            ZB_MSG_THUNK(*result = 0;                                                                        \
                         (self->*(memberFxn))(static_cast<UINT>(reinterpret_cast<NMHDR*>(lParam)->idFrom),   \
                                              reinterpret_cast<NMHDR*>(lParam), result);                     \
                         return true;)                                                                       \
    }                                                                                                        \
    ,

// Notifications a control handles itself, before its parent sees them ("reflected"). The plain
// forms use them up; the _EX forms return whether the parent is spared them.
constexpr UINT WM_REFLECT_BASE = 0xBC00;
// void handler(NMHDR*, LRESULT*).
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                                   \
    {                                                                                                        \
        WM_REFLECT_BASE + WM_NOTIFY, (UINT)(code), 0, 0, nullptr,                                            \
            ZB_MSG_THUNK(*result = 0; (self->*(memberFxn))(reinterpret_cast<NMHDR*>(lParam), result);        \
                         return true;)                                                                       \
    }                                                                                                        \
    ,
// BOOL handler(NMHDR*, LRESULT*).
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                                                                \
    {                                                                                                        \
        WM_REFLECT_BASE + WM_NOTIFY, (UINT)(code), 0, 0, nullptr,                                            \
            ZB_MSG_THUNK(*result = 0;                                                                        \
                         return (self->*(memberFxn))(reinterpret_cast<NMHDR*>(lParam), result) != FALSE;)    \
    }                                                                                                        \
    ,
// void handler().
#define ON_CONTROL_REFLECT(code, memberFxn)                                                                  \
    {                                                                                                        \
        WM_REFLECT_BASE + WM_COMMAND, (UINT)(code), 0, 0, nullptr,                                           \
            ZB_MSG_THUNK((self->*(memberFxn))(); return true;)                                               \
    }                                                                                                        \
    ,
// BOOL handler().
#define ON_CONTROL_REFLECT_EX(code, memberFxn)                                                               \
    {                                                                                                        \
        WM_REFLECT_BASE + WM_COMMAND, (UINT)(code), 0, 0, nullptr,                                           \
            ZB_MSG_THUNK(return (self->*(memberFxn))() != FALSE;)                                            \
    }                                                                                                        \
    ,
