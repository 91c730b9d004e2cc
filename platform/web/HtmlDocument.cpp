#include "platform/web/HtmlDocument.h"

namespace platform::web {

std::shared_ptr<CScriptObject> CHtmlDocument::GetScript() const {
    if (host_.expired()) {
        return nullptr;
    }
    return std::make_shared<CScriptObject>(host_);
}

} // namespace platform::web
