#pragma once
// The window model the framework sits on.

#include "platform/user/User.h"
