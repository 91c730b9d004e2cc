// The accounts file's encoded texts as a damaged or edited "Users.INI" could hold them: decoded
// without a read past the text; a text that decodes encodes and decodes back to itself.

#include "lobby/core/settings/AccountsText.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string plain = CAccountsText::Unscramble(text.c_str());
    if (!plain.empty() && plain.find('\0') == std::string::npos &&
        CAccountsText::Unscramble(CAccountsText::Scramble(plain.c_str()).c_str()) != plain) {
        __builtin_trap(); // a decoded text that does not survive its own encoding
    }
    return 0;
}
