#pragma once
// The ciphers, encodings and key the web log-on tests read the lobby's parameters with, from
// OpenSSL: the mobile page's Triple-DES key and chain start, Base64 and the address decoding.

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

namespace test::weblogon {

inline constexpr char kKeyHex[] = "0123456789ABCDEFFEDCBA98765432100011223344556677";
inline constexpr unsigned char kChainStart[8] = {0x12, 0x34, 0x56, 0x78, 0x90, 0xAB, 0xCD, 0xEF};

inline std::vector<unsigned char> KeyBytes() {
    std::vector<unsigned char> key;
    for (int i = 0; i < 24; ++i) {
        key.push_back(static_cast<unsigned char>(std::stoi(std::string(kKeyHex + 2 * i, 2), nullptr, 16)));
    }
    return key;
}

inline std::string Base64(const std::vector<unsigned char>& bytes) {
    std::string text(bytes.size() / 3 * 4 + 8, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(n));
    return text;
}

inline std::vector<unsigned char> Unbase64(const std::string& text) {
    std::vector<unsigned char> bytes(text.size());
    int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
    n -= static_cast<int>(text.size() - text.find_last_not_of('=') - 1); // the padding's zero bytes
    bytes.resize(static_cast<std::size_t>(n));
    return bytes;
}

inline std::vector<unsigned char> Cipher(bool encrypt, const EVP_CIPHER* cipher, const unsigned char* key,
                                         const unsigned char* iv, const std::vector<unsigned char>& input,
                                         bool pad) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, cipher, nullptr, key, iv, encrypt ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(ctx, pad ? 1 : 0);
    std::vector<unsigned char> out(input.size() + 16);
    int n = 0;
    int tail = 0;
    EVP_CipherUpdate(ctx, out.data(), &n, input.data(), static_cast<int>(input.size()));
    EXPECT_EQ(EVP_CipherFinal_ex(ctx, out.data() + n, &tail), 1);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<std::size_t>(n + tail));
    return out;
}

inline std::string UrlDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

// The plain text of the mobile page's parameter of device "DEV-0042" that an address carries
// after `prefix`: "<time>$<site>$<signature>"; empty when the address is not of that form.
inline std::string MobilePlainText(const std::string& address, const std::string& prefix) {
    if (address.compare(0, prefix.size(), prefix) != 0) {
        return {};
    }
    const std::string parameter = UrlDecoded(address.substr(prefix.size()));
    if (parameter.compare(0, 9, "DEV-0042$") != 0) {
        return {};
    }
    const std::vector<unsigned char> key = KeyBytes();
    const std::vector<unsigned char> plain =
        Cipher(false, EVP_des_ede3_cbc(), key.data(), kChainStart, Unbase64(parameter.substr(9)), true);
    return std::string(plain.begin(), plain.end());
}

// The signature the page checks: Base64 of the SHA-1 of the device, the time and the site.
inline std::string MobileSignature(const std::string& time, const std::string& site) {
    const std::string text = "DEV-0042" + time + site;
    unsigned char digest[20];
    unsigned size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha1(), nullptr);
    return Base64({digest, digest + 20});
}

} // namespace test::weblogon
