#pragma once
// The automatic log-on hand-over: the program that starts the lobby writes a block into the
// mapping "<name>_FILE_MAP" and waits on the event "<name>_EVENT_MAP", which the lobby sets once it
// has taken a valid record. Anything missing or invalid is dropped without a word.

#include "platform/base/Types.h"

class CGlobalSettings;

// TRUE when a record was taken and the event set.
BOOL TakeAutoLogon(LPCSTR name, CGlobalSettings& settings);
