// The addresses a web log-on or registration page navigates to, as the lobby reads them: the page is
// the server's, so every byte of the address is outside input. The return test, the open
// platform's code and the registration return never read past the address, a code is zero-ended
// within its array, and a registration return that decodes holds a number of at most 8 characters.

#include "lobby/logon/WebLogonParams.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the keyword's length (the settings' text), the rest is the address.
    if (size == 0) {
        return 0;
    }
    const std::size_t keywordLength = data[0] % 16;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string keyword = rest.substr(0, std::min(keywordLength, rest.size()));
    const std::string address = rest.substr(keyword.size());
    IsWebLogonReturn(address.c_str(), keyword.c_str(), true);
    IsWebLogonReturn(address.c_str(), keyword.c_str(), false);
    char code[128];
    std::memset(code, 'x', sizeof(code));
    if (FindOpenLoginCode(address.c_str(), code) && std::memchr(code, 0, sizeof(code)) == nullptr) {
        __builtin_trap(); // a code that is not zero-ended inside its array
    }
    tagRegistrationReturn result;
    if (ParseRegistrationReturn(address.c_str(), "0123456789abcdefghijklmn", result) &&
        result.strNumber.size() > 8) {
        __builtin_trap();
    }
    return 0;
}
