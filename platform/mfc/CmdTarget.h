#pragma once
// The root of the framework's classes that take messages: it owns the lookup of message maps.

#include "platform/controls/Notify.h"
#include "platform/mfc/MessageMap.h"
#include "platform/mfc/Object.h"
#include "platform/user/Messages.h"

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Walks this object's message map, then its bases' maps, and calls the first entry that takes
    // the message. WM_COMMAND entries match the notification code (0 for menus and accelerators)
    // and the id; WM_NOTIFY entries match the NMHDR's code and id.
    bool DispatchToMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // Routes a command (code and id, with the WM_COMMAND's parameters) to this object's map; the
    // frame windows extend the route to their views.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, WPARAM wParam, LPARAM lParam);

    // The notification code and id of a WM_COMMAND or WM_NOTIFY.
    struct CodeAndId {
        UINT code;
        UINT id;
    };

protected:
    bool Dispatch(UINT message, CodeAndId codeAndId, WPARAM wParam, LPARAM lParam, LRESULT* result);

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};
