#pragma once
// What the own user changes of the log-on data: the password (when the flag is set), the face and
// the signature, in the order of the change-info request.

#include "platform/base/Types.h"

struct tagSecurityOption {
    int bChangePassword = 0;
    WORD wFaceID = 0;
    char szSignature[128] = {};
    char szNewPassword[16] = {};
};
static_assert(sizeof(tagSecurityOption) == 152);
