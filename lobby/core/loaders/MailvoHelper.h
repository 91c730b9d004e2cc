#pragma once
// The loader of the mail component. The lobby asks for its version of the component, the frame
// for its own (MAILVO_FRAME_VERSION); mail objects are asked for with the same version.

#include "components/Mailvo/Mailvo.h"
#include "lobby/core/loaders/TempldateHelper.h"

constexpr DWORD MAILVO_VERSION = 0x02010100;
constexpr DWORD MAILVO_FRAME_VERSION = 0x01010100;

class CIMailvoHelper : public CTempldateHelper<IMailvo> {
public:
    explicit CIMailvoHelper(DWORD version = MAILVO_VERSION)
        : CTempldateHelper(IID_IMailvo, version, "Mailvo.dll", "CreateMailvo") {}
};
