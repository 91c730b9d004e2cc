#pragma once
// Starting the programs the lobby runs: by absolute path, with an argument vector (each argument
// reaches the program as it stands, never quoted into another or read by a shell). Names a server
// sent (game programs, hall programs) are bare file names that must exist in the program folder or
// in the game's own folder below it.

#include "platform/base/Types.h"

#include <string>
#include <string_view>
#include <vector>

// A file name without folder: no separator, no drive colon, not "." or "..", no control byte.
bool IsBareProgramName(std::string_view name);

// The absolute Windows path of the server-named program `name` ("Chess.exe"): the program folder's
// file, or the file in the folder named after the program ("Chess\\Chess.exe"); empty when the name
// is not bare or no such file exists.
std::string FindServerProgram(std::string_view name);

// Starts `path` (absolute) with `arguments`, in `folder` when given (else the lobby's current
// folder). -1 when it cannot be started; 0 when started without waiting; with `wait`, the exit code
// once it ended.
int LaunchProgram(const std::string& path, const std::vector<std::string>& arguments, bool wait,
                  const std::string& folder = std::string());

// The command line that gives `path` and `arguments` back one by one to the started program.
std::string BuildCommandLine(const std::string& path, const std::vector<std::string>& arguments);
