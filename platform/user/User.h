#pragma once
// The window model, message loop, timers and input, in one include.

#include "platform/base/CurrentThread.h"
#include "platform/base/LastError.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/NestedLoop.h"
#include "platform/user/Styles.h"
#include "platform/user/Timers.h"
#include "platform/user/VirtualKeys.h"
#include "platform/user/WatchFd.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowProc.h"
