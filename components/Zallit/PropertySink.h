#pragma once
// What the props client calls back in the program that loaded it (the frame's core, a lobby
// room): an ordinary interface whose slots stand in their order.

#include "platform/base/Types.h"

class IPropertySink {
public:
    // Uses the prop on the named user (empty: no target) with its 64 bytes of data.
    virtual BOOL UseProperty(int propId, LPCSTR targetName, int reserved1, int reserved2,
                             const void* data64) = 0;                                         // 0
    virtual int BuyPropertyFor(BYTE kind, DWORD propId, WORD count, LPCSTR receiverName) = 0; // 1
    virtual BOOL GiveProperty(int propId, LPCSTR receiverName) = 0;                           // 2
    virtual int BuyProperty(int propId) = 0;                                                  // 3
    virtual void EndPickTarget() = 0;                                                         // 4
    virtual void OnPickTargetMove(HWND window) = 0;                                           // 5
    // The user name under the cursor in the window; TRUE with it in the buffer.
    virtual BOOL BeginPickTarget(LPSTR buffer, int size, HWND window) = 0;   // 6
    virtual void Reserved7() = 0;                                            // 7
    virtual void OpenUrl(LPCSTR url) = 0;                                    // 8
    virtual BOOL GetTargetAtCursor(LPSTR buffer, int size, HWND window) = 0; // 9
    // The player chose the prop-bar slot.
    virtual void SelectProperty(int index) = 0; // 10
    // A request of the client to the server (kind 1: the record goes out unchanged).
    virtual int PropertyRequest(int kind, const void* data, int length) = 0; // 11

protected:
    ~IPropertySink() = default;
};
