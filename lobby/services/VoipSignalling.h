#pragma once
// Where the voice window sends its signalling: the control bar, which hands each message to the
// open room of the call (and sends nothing when that room has gone).

#include "platform/base/Types.h"

class IVoipSignalling {
public:
    virtual BOOL VoipSendAnswer(BYTE accept) = 0;
    virtual BOOL VoipSendReady(int answeringSide) = 0;
    virtual BOOL VoipSendCancel() = 0;
    virtual BOOL VoipSendHangUp(int reason) = 0;

protected:
    ~IVoipSignalling() = default;
};
