#pragma once
// Which addresses the web browser control loads: http and https, about:blank, and files inside the
// program folder or the user data folder. Everything else (javascript: from outside the page, data:,
// other folders, schemes of other programs) is refused, so that no page or server can make the
// control run a local program or read a file elsewhere on the machine.

#include <string>
#include <string_view>
#include <vector>

namespace platform::web {

// `address` is UTF-8; `folders` are Linux folders (resolved, without links) that file addresses may
// name files in. A file address must name an existing file, found inside one of them after every
// link and "..", with no query and no host but "localhost".
bool IsLoadableAddress(std::string_view address, const std::vector<std::string>& folders);

// The folders the control lets file addresses name: the program folder and the user data folder.
std::vector<std::string> LoadableFolders();

// True for an http or https address (what may be handed to the desktop's browser).
bool IsWebAddress(std::string_view address);

} // namespace platform::web
