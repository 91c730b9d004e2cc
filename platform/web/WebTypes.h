#pragma once
// The numbers of the web browser control's interface: result codes, ready states, navigation
// flags and the failure codes NavigateError reports.

#include "platform/base/Types.h"

using DISPID = LONG;

constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009u);

enum READYSTATE : LONG {
    READYSTATE_UNINITIALIZED = 0,
    READYSTATE_LOADING = 1,
    READYSTATE_LOADED = 2,
    READYSTATE_INTERACTIVE = 3,
    READYSTATE_COMPLETE = 4,
};

// Flags of Navigate.
constexpr DWORD navOpenInNewWindow = 0x1;
constexpr DWORD navNoHistory = 0x2;
constexpr DWORD navNoReadFromCache = 0x4;

// NavigateError's status: an HTTP status of 400 or more as it is, or one of these.
constexpr DWORD INET_E_CANNOT_CONNECT = 0x800C0004u;
constexpr DWORD INET_E_RESOURCE_NOT_FOUND = 0x800C0005u;
constexpr DWORD INET_E_DOWNLOAD_FAILURE = 0x800C0008u;
constexpr DWORD INET_E_UNKNOWN_PROTOCOL = 0x800C000Du;
