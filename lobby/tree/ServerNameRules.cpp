/*
 * Checks that a name stays one plain component: "a.b" passes, "a..b" fails.
 */
#include "lobby/tree/ServerNameRules.h"

bool IsFolderLocalName(std::string_view name) {
    return !name.empty() && name.find_first_of("\\/:") == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}
