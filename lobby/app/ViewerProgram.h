#pragma once
// The page viewer "Flimmer.exe" of the program folder, started with each argument quoted as one
// argument of its own (never through a shell).

#include "platform/base/Types.h"

#include <string>
#include <vector>

BOOL RunPageViewer(const std::vector<std::string>& arguments);
