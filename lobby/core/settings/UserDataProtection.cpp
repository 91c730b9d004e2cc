#include "lobby/core/settings/UserDataProtection.h"

#include "platform/base/Hex.h"
#include "platform/base/SecretWipe.h"
#include "platform/sys/Path.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kPrefix[] = "ZBP1:";
constexpr std::size_t kPrefixLength = sizeof(kPrefix) - 1;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
constexpr std::size_t kKeySize = 32;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::string ToHex(const unsigned char* data, std::size_t size) {
    return platform::HexEncode(std::string_view(reinterpret_cast<const char*>(data), size));
}

// Only the user's own regular file, readable by nobody else, counts as a key.
bool ReadKeyFile(const std::string& path, unsigned char* key) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid() &&
              (info.st_mode & 077) == 0 && info.st_size == static_cast<off_t>(kKeySize);
    ok = ok && ::read(fd, key, kKeySize) == static_cast<ssize_t>(kKeySize);
    ::close(fd);
    return ok;
}

bool CreateKeyFile(const std::string& path, unsigned char* key) {
    if (RAND_bytes(key, static_cast<int>(kKeySize)) != 1) {
        return false;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::write(fd, key, kKeySize) == static_cast<ssize_t>(kKeySize) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        ::unlink(path.c_str());
    }
    return ok;
}

} // namespace

CUserDataProtection::CUserDataProtection(std::string dataFolder) {
    if (!dataFolder.empty() && dataFolder.back() != '\\') {
        dataFolder += '\\';
    }
    m_strKeyPath = platform::ResolvePath(dataFolder + "ProtectKey.bin");
}

bool CUserDataProtection::IsProtected(const char* value) {
    return value != nullptr && std::strncmp(value, kPrefix, kPrefixLength) == 0;
}

bool CUserDataProtection::LoadKey(bool create) {
    if (!m_bHaveKey) {
        m_bHaveKey = ReadKeyFile(m_strKeyPath, m_Key) || (create && CreateKeyFile(m_strKeyPath, m_Key)) ||
                     (create && ReadKeyFile(m_strKeyPath, m_Key)); // another process made it first
    }
    return m_bHaveKey;
}

std::string CUserDataProtection::Protect(const std::string& secret) {
    if (secret.empty() || !LoadKey(true)) {
        return {};
    }
    unsigned char nonce[kNonceSize];
    if (RAND_bytes(nonce, kNonceSize) != 1) {
        return {};
    }
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    std::string sealed(secret.size(), '\0');
    unsigned char tag[kTagSize];
    int written = 0, last = 0;
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, m_Key, nonce) != 1 ||
        EVP_EncryptUpdate(ctx.get(), out, &written, reinterpret_cast<const unsigned char*>(secret.data()),
                          static_cast<int>(secret.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out + written, &last) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag) != 1) {
        return {};
    }
    return kPrefix + ToHex(nonce, kNonceSize) + ToHex(out, sealed.size()) + ToHex(tag, kTagSize);
}

BOOL CUserDataProtection::Unprotect(const char* value, std::string& secret) {
    secret.clear();
    std::string raw;
    if (!IsProtected(value) || !platform::HexDecode(value + kPrefixLength, raw) ||
        raw.size() < static_cast<std::size_t>(kNonceSize + kTagSize) || !LoadKey(false)) {
        return FALSE;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(raw.data());
    const int cipherSize = static_cast<int>(raw.size()) - kNonceSize - kTagSize;
    std::string plain(static_cast<std::size_t>(cipherSize), '\0');
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int written = 0, last = 0;
    unsigned char tag[kTagSize];
    std::memcpy(tag, bytes + kNonceSize + cipherSize, kTagSize);
    const bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, m_Key, bytes) == 1 &&
                    EVP_DecryptUpdate(ctx.get(), out, &written, bytes + kNonceSize, cipherSize) == 1 &&
                    EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag) == 1 &&
                    EVP_DecryptFinal_ex(ctx.get(), out + written, &last) == 1;
    if (!ok) {
        platform::WipeSecret(plain);
        return FALSE;
    }
    secret = std::move(plain);
    return TRUE;
}
