#include "lobby/core/trust/TrustCheck.h"

#include "platform/sys/FileOps.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Handle.h"
#include "platform/sys/Path.h"
#include "platform/sys/Process.h"
#include "platform/sys/Profile.h"
#include "platform/user/WindowState.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

std::string InstalledTrustKey() {
    const std::string folder = platform::ProgramFolder() + "\\" + kTrustFolder;
    char key[1024]{};
    GetPrivateProfileString("Frame", "TrustKey", "", key, sizeof key,
                            (folder + "\\" + kTrustSettings).c_str());
    const std::string name = key;
    if (name.empty() || name.find_first_of("\\/:") != std::string::npos) {
        return name;
    }
    return folder + "\\" + name;
}

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

std::unique_ptr<EVP_PKEY, KeyFree> ReadPublicKey(const char* publicKeyFile) {
    File file(std::fopen(platform::ResolvePath(publicKeyFile).c_str(), "rb"));
    if (file == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<EVP_PKEY, KeyFree>(PEM_read_PUBKEY(file.get(), nullptr, nullptr, nullptr));
}

} // namespace

BOOL IsTrustedFile(const char* file, const char* signatureFile, const char* publicKeyFile) {
    if (file == nullptr || signatureFile == nullptr || publicKeyFile == nullptr || *publicKeyFile == '\0') {
        return FALSE;
    }
    auto key = ReadPublicKey(publicKeyFile);
    std::string signature;
    if (key == nullptr || !platform::ReadWholeFile(platform::ResolvePath(signatureFile), signature) ||
        signature.empty()) {
        return FALSE;
    }
    File content(std::fopen(platform::ResolvePath(file).c_str(), "rb"));
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    if (content == nullptr || context == nullptr ||
        EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1) {
        return FALSE;
    }
    char buffer[65536];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, content.get())) > 0) {
        if (EVP_DigestVerifyUpdate(context.get(), buffer, read) != 1) {
            return FALSE;
        }
    }
    if (std::ferror(content.get())) {
        return FALSE;
    }
    return EVP_DigestVerifyFinal(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                                 signature.size()) == 1;
}

bool IsCodeFile(const char* file) {
    if (file == nullptr) {
        return false;
    }
    std::string name = file;
    const std::size_t slash = name.find_last_of("\\/");
    name = slash == std::string::npos ? name : name.substr(slash + 1);
    for (char& c : name) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    auto endsWith = [&](std::string_view tail) {
        return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (endsWith(".dll") || endsWith(".so") || endsWith(".exe") || endsWith(".sh") ||
        name.find(".so.") != std::string::npos) {
        return true;
    }
    const std::string path = platform::ResolvePath(file);
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::is_regular_file(status)) {
        return false;
    }
    if ((status.permissions() & (std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec |
                                 std::filesystem::perms::others_exec)) != std::filesystem::perms::none) {
        return true;
    }
    char head[4] = {};
    File content(std::fopen(path.c_str(), "rb"));
    const std::size_t got = content != nullptr ? std::fread(head, 1, sizeof head, content.get()) : 0;
    return (got >= 4 && std::memcmp(head,
                                    "\x7f"
                                    "ELF",
                                    4) == 0) ||
           (got >= 2 && head[0] == '#' && head[1] == '!');
}

BOOL StartVerifiedProgram(const char* file) {
    if (file == nullptr) {
        return FALSE;
    }
    // The download arrives as data; a trusted program may run.
    std::error_code ignored;
    std::filesystem::permissions(platform::ResolvePath(file), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add, ignored);
    STARTUPINFO startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!CreateProcess(file, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        return FALSE;
    }
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return TRUE;
}
