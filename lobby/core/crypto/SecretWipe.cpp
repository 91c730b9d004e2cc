/*
 * Zeroes memory with explicit_bzero, which the compiler does not drop as a dead store; strings are
 * wiped before clear makes their size 0.
 */
#include "lobby/core/crypto/SecretWipe.h"

#include <cstring>

void WipeSecret(void* bytes, std::size_t size) {
    if (bytes != nullptr && size > 0) {
        ::explicit_bzero(bytes, size);
    }
}

void WipeSecret(std::string& text) {
    WipeSecret(text.data(), text.size());
    text.clear();
}
