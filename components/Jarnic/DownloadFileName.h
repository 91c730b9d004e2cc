#pragma once
// The name a download is kept under: the last segment of the address's path (query and fragment
// cut off, percent escapes decoded), refused (empty) when it could leave the target folder or
// names nothing: a separator, "." or "..", a colon or a control byte.

#include <string>

std::string DownloadFileName(const std::string& url);
