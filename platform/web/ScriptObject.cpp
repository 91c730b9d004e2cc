/*
 * Finds a page's functions by name and calls them through the control that hosts the page. A
 * caller asks for an id first, which records the name, and then invokes by that id. The host is
 * held weakly, so both steps lock it and fail once it is gone.
 */
#include "platform/web/ScriptObject.h"

#include "platform/base/Gbk.h"

#include <charconv>
#include <cmath>

namespace platform::web {

LONG ScriptValue::ToLong() const {
    if (type == Type::Number) {
        // The bounds leave room for the cut: 2147483647.9 becomes 2147483647 and -2147483648.5
        // becomes -2147483648.
        if (!std::isfinite(number) || number >= 2147483648.0 || number <= -2147483649.0) {
            return 0;
        }
        return static_cast<LONG>(number);
    }
    if (type == Type::String) {
        LONG value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be the number: "12" gives 12, but "12px", " 12" and an empty text
        // give 0.
        return error == std::errc() && end == text.data() + text.size() ? value : 0;
    }
    return 0;
}

HRESULT CScriptObject::GetIDsOfNames(const char* name, DISPID* dispId) {
    auto host = m_host.lock();
    if (name == nullptr || dispId == nullptr || host == nullptr) {
        return E_FAIL;
    }
    const std::string utf8 = GbkToUtf8(name);
    if (!host->HasFunction(utf8)) {
        return DISP_E_UNKNOWNNAME;
    }
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        if (m_names[i] == utf8) {
            *dispId = static_cast<DISPID>(i + 1);
            return S_OK;
        }
    }
    // Names are appended and not removed, so an id handed out earlier keeps its meaning.
    m_names.push_back(utf8);
    *dispId = static_cast<DISPID>(m_names.size());
    return S_OK;
}

HRESULT CScriptObject::Invoke(DISPID dispId, const std::vector<ScriptValue>& args, ScriptValue* result) {
    auto host = m_host.lock();
    if (host == nullptr || dispId < 1 || static_cast<std::size_t>(dispId) > m_names.size()) {
        return E_FAIL;
    }
    auto value = host->CallFunction(m_names[static_cast<std::size_t>(dispId) - 1], args);
    if (!value) {
        return DISP_E_EXCEPTION;
    }
    if (result != nullptr) {
        *result = std::move(*value);
    }
    return S_OK;
}

} // namespace platform::web
