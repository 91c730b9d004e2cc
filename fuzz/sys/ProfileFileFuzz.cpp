// Profile (INI) files as anything may have left them: parsed, listed and read; then a key written
// and deleted, which must read back as written.

#include "platform/sys/ProfileFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::ProfileFile file(std::string(reinterpret_cast<const char*>(data), size));
    for (const std::string& section : file.SectionNames()) {
        file.SectionLines(section);
        for (const std::string& key : file.KeyNames(section)) {
            file.Value(section, key);
        }
    }
    const std::string section = file.SectionNames().empty() ? "Fuzz" : file.SectionNames().front();
    file.SetValue(section, "ZbFuzzKey", "value");
    if (file.Value(section, "ZbFuzzKey") != "value") {
        __builtin_trap(); // a written key that does not read back
    }
    file.DeleteKey(section, "ZbFuzzKey");
    file.DeleteSection("ZbFuzzOther");
    return 0;
}
