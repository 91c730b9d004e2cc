#pragma once
// The addresses the control bar builds for its downloads and its web buttons.

#include <string>
#include <utility>
#include <vector>

// The address with "seed=<n>" added: after '&' when it has a query already, else after '?'.
std::string AppendSeed(const std::string& url, int seed);

// The address with "name=value" pairs added (values percent-encoded), after '&' when it has a query
// already, else after '?'; cut to 259 bytes.
std::string AppendQueryValues(const std::string& url,
                              const std::vector<std::pair<std::string, std::string>>& values);
