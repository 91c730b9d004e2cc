#pragma once
// The packets a log-on gets from the test log-on server (the log-on result and the whole game list),
// recorded by the server itself in its --record mode.

#include "platform/base/Types.h"

#include <string>
#include <vector>

struct tagRecordedPacket {
    DWORD dwCommand; // main | sub << 8 | flag << 16, as the link hands it on
    std::vector<BYTE> Payload;
};

// Runs the server (an argument vector, no shell) to record a log-on with `servers` servers;
// empty when it failed.
std::vector<tagRecordedPacket> RecordLogon(int servers);
