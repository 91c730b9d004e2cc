/*
 * Reaches into a page through a weak reference to its script host, so a document object may
 * outlive the control and its calls then fail quietly. CallFunction resolves the name to an id
 * first and invokes that.
 */
#include "platform/web/HtmlDocument.h"

#include "platform/base/Gbk.h"

namespace platform::web {

std::shared_ptr<CScriptObject> CHtmlDocument::GetScript() const {
    if (m_host.expired()) {
        return nullptr;
    }
    return std::make_shared<CScriptObject>(m_host);
}

std::optional<ScriptValue> CHtmlDocument::CallFunction(const char* name,
                                                       const std::vector<ScriptValue>& args) const {
    const auto script = GetScript();
    DISPID id = 0;
    if (script == nullptr || name == nullptr || script->GetIDsOfNames(name, &id) != S_OK) {
        return std::nullopt;
    }
    ScriptValue result;
    if (script->Invoke(id, args, &result) != S_OK) {
        return std::nullopt;
    }
    return result;
}

BOOL CHtmlDocument::SetBodyAttribute(const char* name, const char* value) const {
    // The locked reference keeps the host alive until the call returns.
    const auto host = m_host.lock();
    if (host == nullptr || name == nullptr || value == nullptr) {
        return FALSE;
    }
    return host->SetBodyAttribute(GbkToUtf8(name), GbkToUtf8(value)) ? TRUE : FALSE;
}

} // namespace platform::web
