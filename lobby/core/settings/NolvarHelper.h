#pragma once
// The lobby's loader of the sign-on validation component, and the hand-over of the logged-on user
// to it after each log-on result. The component is optional: when it cannot be loaded the
// hand-over is skipped and the loader keeps the error text.

#include "components/Nolvar/Nolvar.h"
#include "lobby/core/loaders/TempldateHelper.h"

#include <string>

constexpr DWORD NOLVAR_VERSION = 0x02010100;

struct tagLogonUserInfo;

class CINolvarHelper : public CTempldateHelper<INolvar> {
public:
    CINolvarHelper() : CTempldateHelper(IID_INolvar, NOLVAR_VERSION, "Nolvar.dll", "CreateNolvar") {}

    // The one loader of the process, made on first use.
    static CINolvarHelper& Instance();

    // Hands the logged-on user over; `clientIP` is the address of the log-on reply, its first
    // dotted part in the least significant byte. FALSE when the component is not there.
    BOOL HandOver(DWORD clientIP);

    // The record the hand-over gives the component.
    static tagNolvarSignOn BuildSignOn(const tagLogonUserInfo& user, DWORD clientIP,
                                       const std::string& siteAddress, const std::string& suffix);
};
