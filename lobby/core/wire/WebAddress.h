#pragma once
// The test every address a server sends passes before the lobby opens it: only http and https
// addresses are opened, each as one argument; anything else (a path, a command, another scheme) is
// never opened and never started as a program.

#include "platform/base/Types.h"

BOOL IsWebAddress(LPCSTR address);
