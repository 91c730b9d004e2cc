#pragma once
// What the settings object's notice call needs of the lobby's notice toast (a lobby service the
// program installs at start-up): queue a notice, and empty the queue and close the toast.

#include "platform/base/Types.h"

class INoticeToast {
public:
    // Queues a notice shown for `milliseconds` (plus the toast's own time); `kind` 0 a plain
    // notice, any other a new-mail notice drawn as a link. Returns 1.
    virtual int AddMessage(LPCSTR text, UINT milliseconds, UINT kind) = 0;
    // Empties the queue and ends the notice on screen; the toast's window goes. Returns 1.
    virtual int ClearMessages() = 0;

protected:
    ~INoticeToast() = default;
};
