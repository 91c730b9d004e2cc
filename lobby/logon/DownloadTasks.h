#pragma once
// The lobby's download tasks and the addresses it builds for them and for its web buttons.

#include "components/Jarnic/DownService.h"

#include <string>
#include <utility>
#include <vector>

// A task of priority 10; texts cut to their fields at a whole character.
tagDownloadTask MakeDownloadTask(int type, int flag, const char* title, const char* url, const char* folder);

// Packages and installers are fetched only over HTTPS.
bool IsInstallerUrl(const char* url);

// The address with "seed=<n>" added: after '&' when it has a query already, else after '?'.
std::string AppendSeed(const std::string& url, int seed);

// The address with "name=value" pairs added (values percent-encoded), after '&' when it has a query
// already, else after '?'; cut to 259 bytes.
std::string AppendQueryValues(const std::string& url, const std::vector<std::pair<std::string, std::string>>& values);
