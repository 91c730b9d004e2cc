// The registry's text store as anything may have left it: what parses is written out again, and
// that text must parse to the same store (it serialises to the same text).

#include "platform/sys/RegistryStore.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::RegistryStore store =
        platform::RegistryStore::Parse(std::string(reinterpret_cast<const char*>(data), size));
    const std::string text = store.Serialize();
    if (platform::RegistryStore::Parse(text).Serialize() != text) {
        __builtin_trap(); // a store that does not survive its own text
    }
    return 0;
}
