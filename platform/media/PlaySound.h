#pragma once
// The system's one-sound player: a WAVE file played through the process's output, one at a time
// (a new sound, or a null name, stops the one before). Without an audio device nothing plays and
// the answer is FALSE.

#include "platform/base/Types.h"

constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_LOOP = 0x0008;
constexpr DWORD SND_FILENAME = 0x00020000;

// `sound` is a file name (Windows path); a module (resources) is not looked in. A synchronous play
// returns when the sound has ended; SND_LOOP needs SND_ASYNC and plays until the next call.
BOOL PlaySound(LPCSTR sound, HMODULE module, DWORD flags);
