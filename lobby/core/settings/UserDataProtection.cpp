#include "lobby/core/settings/UserDataProtection.h"

#include "platform/base/Hex.h"
#include "platform/base/SecretWipe.h"
#include "platform/sys/Path.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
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

// The key is written to a file of its own and put in place by a link, so that the name only ever
// holds a whole key: a process that reads a half-written one would take it for damaged.
bool CreateKeyFile(const std::string& path, unsigned char* key) {
    if (RAND_bytes(key, static_cast<int>(kKeySize)) != 1) {
        return false;
    }
    const std::string made = path + "." + std::to_string(::getpid()) + ".new";
    ::unlink(made.c_str());
    const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    bool ok = ::write(fd, key, kKeySize) == static_cast<ssize_t>(kKeySize) && ::fsync(fd) == 0;
    ::close(fd);
    ok = ok && ::link(made.c_str(), path.c_str()) == 0; // fails when another process made it first
    ::unlink(made.c_str());
    return ok;
}

// Something that is no usable key stands at the name: it goes (a link goes, not what it names).
bool RemoveDamagedKey(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return false;
    }
    return S_ISDIR(info.st_mode) ? ::rmdir(path.c_str()) == 0 : ::unlink(path.c_str()) == 0;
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
    if (m_bHaveKey || ReadKeyFile(m_strKeyPath, m_Key)) {
        return m_bHaveKey = true;
    }
    if (!create) {
        return false;
    }
    if (CreateKeyFile(m_strKeyPath, m_Key) || ReadKeyFile(m_strKeyPath, m_Key)) {
        return m_bHaveKey = true; // the first key, or the one another process made meanwhile
    }
    // A key that cannot be read (cut short, readable by others, another's, a link) would turn the
    // remembering off for good: it is replaced, and the user is told once.
    if (RemoveDamagedKey(m_strKeyPath) && CreateKeyFile(m_strKeyPath, m_Key)) {
        m_bKeyRemade = true;
        return m_bHaveKey = true;
    }
    return false;
}

bool CUserDataProtection::TakeKeyRemade() {
    const bool remade = m_bKeyRemade;
    m_bKeyRemade = false;
    return remade;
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
        raw.size() < static_cast<std::size_t>(kNonceSize + kTagSize)) {
        return FALSE;
    }
    if (!LoadKey(false)) {
        // The value's key is gone or damaged: what it sealed is lost either way, and the next
        // secret is sealed under a new key. A key that was missing is news to the user as well.
        const bool missing = ::access(m_strKeyPath.c_str(), F_OK) != 0 && errno == ENOENT;
        if (LoadKey(true) && missing) {
            m_bKeyRemade = true;
        }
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
