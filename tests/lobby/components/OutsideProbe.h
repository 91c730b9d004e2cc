#pragma once
// The test stand-ins of the complaint form ("QuerelDLL.dll") and the props client ("Zallit.dll"):
// one library built under both names, with both factories. Each call to their interfaces is
// written as one line to a log that the export "ProbeCalls" gives; "ProbeClear" empties it.

extern "C" {
using ProbeCallsProc = const char* (*)();
using ProbeClearProc = void (*)();
}
