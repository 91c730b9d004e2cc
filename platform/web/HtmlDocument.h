#pragma once
// The document of the page a web browser control shows, as far as the system reaches into it: its
// script object.

#include "platform/web/ScriptObject.h"

#include <memory>

namespace platform::web {

class CHtmlDocument {
public:
    explicit CHtmlDocument(std::weak_ptr<IScriptHost> host) : host_(std::move(host)) {}

    // The page's script object; null once the control is gone.
    std::shared_ptr<CScriptObject> GetScript() const;

private:
    std::weak_ptr<IScriptHost> host_;
};

} // namespace platform::web
