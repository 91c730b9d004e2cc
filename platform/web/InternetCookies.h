#pragma once
// The program's internet cookie store: a cookie set here is sent by every web browser control of
// the program with its requests to that site, from its next navigation on (the control hands the
// cookies set since its last one to its web host first). Cookies here live as long as the program,
// like the session cookies of a browser: nothing is written to the disk.

#include "platform/base/Types.h"

#include <string>
#include <vector>

// Sets the cookie `name` for the site of `url` (http or https, with a host) to `data`: its value,
// up to a first ';' (attributes after it are not kept). FALSE for an address without a host or an
// empty name. The same name for the same site replaces the value.
BOOL InternetSetCookie(LPCSTR url, LPCSTR name, LPCSTR data);

namespace platform::web {

struct StoredCookie {
    std::string host;    // the site's host, lower case
    bool secure = false; // set for an https address: sent over https only
    std::string name;
    std::string value;
};

// The cookies set or changed after `generation` (0: all of them); `generation` becomes the store's
// present one. Safe from any thread.
std::vector<StoredCookie> CookiesSetSince(unsigned long long& generation);

} // namespace platform::web
