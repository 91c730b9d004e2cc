#pragma once
// The name a download is kept under: the last segment of the address's path (query and fragment
// cut off, percent escapes decoded), refused (empty) when it could leave the target folder or
// names nothing: a separator, "." or "..", a colon or a control byte.

#include <string>

std::string DownloadFileName(const std::string& url);

// The name a package is kept under, the service's own whatever the address calls it: "package-" and
// 16 hex digits of the address without its query and fragment (a later task for the same address
// finds the part to resume), then the address's extension when it is one an installer needs
// (".exe", ".msi", ".zip", in lower case), else none. Empty when the address has no path or its
// last segment is empty.
std::string PackageFileName(const std::string& url);
