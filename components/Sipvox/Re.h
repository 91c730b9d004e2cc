#pragma once
// The SIP stack's headers, as its library was built (with IPv6).

#ifndef HAVE_INET6
#define HAVE_INET6 1
#endif
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>

extern "C" {
#include <re.h>
}
