/*
 * Creates the props component through the shared loader with a version number alone, and reports a
 * failed load to the debugging output; the base destructor releases what is held.
 */
#include "lobby/core/loaders/PropertyOperateHelper.h"

#include "lobby/core/diagnostics/DebugOutput.h"

CPropertyOperateHelper::CPropertyOperateHelper()
    : CComponentLoader("Zallit.dll", "dllCreatePropertyOperate",
                       [](void* object) { static_cast<IPropertyOperate*>(object)->Release(); }) {}

BOOL CPropertyOperateHelper::Create() {
    if (!Load([](FARPROC factory) -> void* {
            return reinterpret_cast<CreatePropertyOperateProc>(factory)(PROPERTY_OPERATE_VERSION);
        })) {
        DebugOutputText(GetErrorText());
        return FALSE;
    }
    return TRUE;
}
