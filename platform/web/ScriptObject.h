#pragma once
// A page's script object: its functions looked up by name and called with arguments, as the page's
// document hands it out. The calls go to the page of the control that made the object; once that
// control is gone they fail.

#include "platform/web/WebTypes.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::web {

// An argument or result of a script call: nothing (undefined, or a value of another type), a
// number, or a text (GBK).
struct ScriptValue {
    enum class Type { None, Number, String };
    Type type = Type::None;
    double number = 0;
    std::string text;

    static ScriptValue Number(double value) { return ScriptValue{Type::Number, value, {}}; }
    static ScriptValue String(std::string value) { return ScriptValue{Type::String, 0, std::move(value)}; }
    // The value as a 32-bit integer: a number cut toward zero (0 outside the range), a text read as
    // a decimal number, otherwise 0.
    LONG ToLong() const;
};

// What a script object asks its control for; the control answers while its page lives.
class IScriptHost {
public:
    virtual bool HasFunction(const std::string& name) = 0;
    // The result, or nothing when the call failed (no page, a script error, no answer in time).
    virtual std::optional<ScriptValue> CallFunction(const std::string& name,
                                                    const std::vector<ScriptValue>& args) = 0;
    // Sets an attribute of the page's body (UTF-8); false without a body or an answer.
    virtual bool SetBodyAttribute(const std::string& name, const std::string& value) = 0;

protected:
    ~IScriptHost() = default;
};

class CScriptObject {
public:
    explicit CScriptObject(std::weak_ptr<IScriptHost> host) : m_host(std::move(host)) {}

    // The id of the page's function `name` (GBK); DISP_E_UNKNOWNNAME when the page has none.
    HRESULT GetIDsOfNames(const char* name, DISPID* dispId);
    // Calls the function of `dispId` with `args`; its result goes to `result` when given.
    HRESULT Invoke(DISPID dispId, const std::vector<ScriptValue>& args, ScriptValue* result);

private:
    std::weak_ptr<IScriptHost> m_host;
    std::vector<std::string> m_names; // UTF-8; a DISPID is an index here plus one
};

} // namespace platform::web
