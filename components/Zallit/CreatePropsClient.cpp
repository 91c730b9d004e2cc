// The props client's factory: one client per call, of this version only.

#include "components/Zallit/PropsClient.h"

extern "C" __attribute__((visibility("default"))) IPropertyOperate* dllCreatePropertyOperate(DWORD version) {
    if (version != PROPERTY_OPERATE_VERSION) {
        return nullptr;
    }
    return new CPropsClient;
}
