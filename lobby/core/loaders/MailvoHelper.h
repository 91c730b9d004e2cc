#pragma once
// The lobby's loader of the mail component.

#include "components/Mailvo/Mailvo.h"
#include "lobby/core/loaders/TempldateHelper.h"

constexpr DWORD MAILVO_VERSION = 0x02010100;

class CIMailvoHelper : public CTempldateHelper<IMailvo> {
public:
    CIMailvoHelper() : CTempldateHelper(IID_IMailvo, MAILVO_VERSION, "Mailvo.dll", "CreateMailvo") {}
};
