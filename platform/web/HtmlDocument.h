#pragma once
// The document of the page a web browser control shows, as far as the system reaches into it: its
// script object.

#include "platform/web/ScriptObject.h"

#include <memory>

namespace platform::web {

class CHtmlDocument {
public:
    explicit CHtmlDocument(std::weak_ptr<IScriptHost> host) : m_host(std::move(host)) {}

    // The page's script object; null once the control is gone.
    std::shared_ptr<CScriptObject> GetScript() const;
    // The page's function `name` (GBK) called with `args` through the script object; nothing when
    // the page has no such function or the call failed.
    std::optional<ScriptValue> CallFunction(const char* name, const std::vector<ScriptValue>& args) const;
    // Sets an attribute of the page's body (GBK); FALSE when the page has no body.
    BOOL SetBodyAttribute(const char* name, const char* value) const;

private:
    std::weak_ptr<IScriptHost> m_host;
};

} // namespace platform::web
