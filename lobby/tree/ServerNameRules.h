#pragma once
// Names that a server sends (kind names, module names) become file names in the program folder
// only when they cannot leave it.

#include <string_view>

// Not empty, no path separator, no "..", no ':' and no leading '/'.
bool IsFolderLocalName(std::string_view name);
