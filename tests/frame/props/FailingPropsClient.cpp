// A props client library whose factory fails: with FAILING_FACTORY_THROWS it throws, else it
// gives no client.

#include "components/Zallit/PropertyOperate.h"

#include <stdexcept>

extern "C" __attribute__((visibility("default"))) IPropertyOperate* dllCreatePropertyOperate(DWORD) {
#if FAILING_FACTORY_THROWS
    throw std::runtime_error("the client could not start");
#else
    return nullptr;
#endif
}
