#pragma once
// The lobby view's proxy as the instant-messaging module takes it with its log-on: SOCKS5 or
// SOCKS4 with the port, the server (63 characters at most), the user name (63) and the password
// (31); without a proxy the use flag is 0 and the texts are empty. The caller wipes the record's
// password once the thread has its copy.

#include "components/YixModule/YixModule.h"

struct tagLogonProxy;

tagYixProxyInfo MakeYixProxyInfo(const tagLogonProxy& proxy);
