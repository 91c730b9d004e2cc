/*
 * Verifies signatures of downloaded files through OpenSSL and decides whether a file may take a
 * given place under the program folder. IsSignedFor leads the main path: PlaceUnder turns the
 * target path into a place, ReadSignedFor parses the signature file and verifies its header lines
 * together with the file's bytes, and InstalledVersion gives the version the download must reach.
 * IsTrustedFile uses the same verification with an empty prefix. Nothing is kept between calls,
 * and the public key is read from its file for each verification. StartVerifiedProgram does no
 * checking itself, so the check has to come first.
 */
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
    // A name with a separator or a colon is taken as a path and returned as it stands, and so is
    // an empty one. A plain "key.pem" becomes "<program folder>\Trust\key.pem".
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

// Null when the file cannot be opened or holds no PEM public key; the caller has to test for it.
std::unique_ptr<EVP_PKEY, KeyFree> ReadPublicKey(const char* publicKeyFile) {
    File file(std::fopen(platform::ResolvePath(publicKeyFile).c_str(), "rb"));
    if (file == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<EVP_PKEY, KeyFree>(PEM_read_PUBKEY(file.get(), nullptr, nullptr, nullptr));
}

// Whether `signature` is the key's over `prefix` followed by the file's bytes.
bool VerifyPrefixedFile(const char* file, const std::string& prefix, const std::string& signature,
                        const char* publicKeyFile) {
    auto key = ReadPublicKey(publicKeyFile);
    File content(std::fopen(platform::ResolvePath(file).c_str(), "rb"));
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    if (key == nullptr || signature.empty() || content == nullptr || context == nullptr ||
        EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1 ||
        EVP_DigestVerifyUpdate(context.get(), prefix.data(), prefix.size()) != 1) {
        return false;
    }
    char buffer[65536];
    std::size_t read = 0;
    // The prefix went in first, so prefix and file are hashed as one continuous message. Reading
    // in 64 KiB pieces keeps memory use the same for large files.
    while ((read = std::fread(buffer, 1, sizeof buffer, content.get())) > 0) {
        if (EVP_DigestVerifyUpdate(context.get(), buffer, read) != 1) {
            return false;
        }
    }
    // fread returns 0 at the end of the file and on an error alike; without this test a read that
    // broke off would be judged as a shorter file.
    if (std::ferror(content.get())) {
        return false;
    }
    // Only 1 means a match: a wrong signature gives 0 and other failures can give a negative
    // value, which would pass as true in a plain test.
    return EVP_DigestVerifyFinal(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                                 signature.size()) == 1;
}

// A signature file is a few hundred bytes; anything far larger is not one.
constexpr std::size_t kSignatureFileLimit = 8192;

bool ReadSmallFile(const char* path, std::string& content) {
    std::error_code error;
    const std::string resolved = platform::ResolvePath(path);
    // The size is looked at before reading, so an oversized file is never loaded. On failure the
    // error code is set and the size is meaningless, hence the test of the error first.
    const auto size = std::filesystem::file_size(resolved, error);
    return !error && size <= kSignatureFileLimit && platform::ReadWholeFile(resolved, content);
}

// "<word> <value>\n" at `at`: the value, and `at` moved past the line.
bool TakeLine(const std::string& text, std::size_t& at, std::string_view word, std::string& value) {
    // For "name setup.exe\n" at 0, the line ends at 14, the value is the 9 characters from 5, and
    // `at` becomes 15. Since the word and its blank must match before the newline, the length
    // cannot wrap below zero.
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos || text.compare(at, word.size(), word) != 0 ||
        text[at + word.size()] != ' ') {
        return false;
    }
    value = text.substr(at + word.size() + 1, end - at - word.size() - 1);
    at = end + 1;
    return !value.empty();
}

// Two lowercase digits make a byte: "1f" is 1 * 16 + 15 = 31. Uppercase digits and an odd length
// are refused, and a refusal may leave `bytes` partly filled.
bool ParseHex(const std::string& hex, std::string& bytes) {
    if (hex.size() % 2 != 0) {
        return false;
    }
    bytes.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int value = 0;
        for (const char c : {hex[i], hex[i + 1]}) {
            const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                              : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                                                                          : -1;
            if (digit < 0) {
                return false;
            }
            value = value * 16 + digit;
        }
        bytes.push_back(static_cast<char>(value));
    }
    return true;
}

} // namespace

BOOL IsTrustedFile(const char* file, const char* signatureFile, const char* publicKeyFile) {
    if (file == nullptr || signatureFile == nullptr || publicKeyFile == nullptr || *publicKeyFile == '\0') {
        return FALSE;
    }
    std::string signature;
    if (!ReadSmallFile(signatureFile, signature)) {
        return FALSE;
    }
    return VerifyPrefixedFile(file, "", signature, publicKeyFile) ? TRUE : FALSE;
}

BOOL ReadSignedFor(const char* file, const char* signatureFile, const char* publicKeyFile,
                   tagSignedFor& signedFor) {
    // Cleared first, so that a refusal leaves an empty place and version 0.
    signedFor = {};
    std::string text;
    if (file == nullptr || signatureFile == nullptr || publicKeyFile == nullptr || *publicKeyFile == '\0' ||
        !ReadSmallFile(signatureFile, text)) {
        return FALSE;
    }
    std::size_t at = 0;
    std::string place, version, hex, signature;
    if (!TakeLine(text, at, "name", place) || !TakeLine(text, at, "version", version)) {
        return FALSE;
    }
    // Marks the end of the two header lines. They are verified exactly as read, newlines included,
    // and not rebuilt from the parsed values.
    const std::size_t header = at;
    // The signature line must end the file, so nothing unsigned can follow it. At most nine digits
    // keep the version within a DWORD (999999999 fits), so std::stoul below cannot overflow.
    if (!TakeLine(text, at, "signature", hex) || at != text.size() || !ParseHex(hex, signature) ||
        version.size() > 9 || version.find_first_not_of("0123456789") != std::string::npos) {
        return FALSE;
    }
    if (!VerifyPrefixedFile(file, text.substr(0, header), signature, publicKeyFile)) {
        return FALSE;
    }
    signedFor.strPlace = place;
    signedFor.dwVersion = static_cast<DWORD>(std::stoul(version));
    return TRUE;
}

// With folder "C:\Lobby", "C:\Lobby\Tictac\Tictac.so" gives "Tictac/Tictac.so", while
// "C:\Lobby2\a.so" gives nothing because a backslash must follow the folder. The folder therefore
// comes without a trailing backslash, and case must match. Putting slashes round the place lets
// one search find ".." at its start, middle or end, yet leaves a name such as "a..b" alone.
std::string PlaceUnder(const std::string& path, const std::string& folder) {
    if (folder.empty() || path.size() <= folder.size() + 1 || path.compare(0, folder.size(), folder) != 0 ||
        path[folder.size()] != '\\') {
        return {};
    }
    std::string place = path.substr(folder.size() + 1);
    for (char& c : place) {
        c = c == '\\' ? '/' : c;
    }
    // A way out of the folder is no place in it.
    if (place.find('/') == 0 || ("/" + place + "/").find("/../") != std::string::npos ||
        ("/" + place + "/").find("/./") != std::string::npos) {
        return {};
    }
    return place;
}

DWORD InstalledVersion(const std::string& file, const std::string& place, const std::string& programFolder,
                       const char* publicKeyFile) {
    const std::string settings = programFolder + "\\" + kTrustFolder + "\\" + kTrustSettings;
    DWORD version = GetPrivateProfileInt("Versions", place.c_str(), 0, settings.c_str());
    tagSignedFor kept;
    // A record of 3 and a verified signature of 5 give 5. If the file no longer matches its
    // signature, the record's 3 stands.
    if (ReadSignedFor(file.c_str(), (file + ".sig").c_str(), publicKeyFile, kept) && kept.strPlace == place &&
        kept.dwVersion > version) {
        version = kept.dwVersion;
    }
    return version;
}

BOOL IsSignedFor(const char* download, const char* signatureFile, const std::string& target,
                 const std::string& programFolder, const char* publicKeyFile) {
    const std::string place = PlaceUnder(target, programFolder);
    tagSignedFor signedFor;
    if (place.empty() || !ReadSignedFor(download, signatureFile, publicKeyFile, signedFor) ||
        signedFor.strPlace != place) {
        return FALSE;
    }
    // An equal version passes, so the installed version can be put back over itself; 4 over 5 is
    // refused. Where nothing is recorded the installed version is 0 and does not hold a download
    // back.
    return signedFor.dwVersion >= InstalledVersion(target, place, programFolder, publicKeyFile) ? TRUE
                                                                                                : FALSE;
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
    // The name decides first, in lower case, so "A.DLL" counts even before such a file exists. The
    // later tests need an existing regular file.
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
    // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
    // the \x7f escape. The count of bytes read guards each comparison, so a two-byte "#!" file
    // still counts as a script.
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
    // Adds the owner's execute bit and keeps the other permissions. An error here is ignored, as
    // CreateProcess below reports whether the program started.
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
    // Closing the handles does not end the program; it runs on by itself and its exit is not
    // waited for.
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return TRUE;
}
