#include "lobby/logon/WebLogonParams.h"

#include "lobby/core/crypto/Des.h"
#include "lobby/core/crypto/Sha1.h"
#include "lobby/core/crypto/UrlEncode.h"
#include "platform/base/Base64.h"
#include "platform/base/Gbk.h"
#include "platform/base/SecretWipe.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace {

constexpr int kKeyBytes = 24;
constexpr int kMaxPlain = 128;
constexpr char kRegSeparator[] = "||$$||";

// One line: a line length beyond any text, so that no break is written.
constexpr int kNoLineBreaks = 0x7FFFFFF0;

std::string Base64Of(const BYTE* bytes, int length) {
    // Room for four characters per started group of three bytes, plus the terminator: 20 bytes
    // give 6 * 4 + 8 = 32, of which 28 and a zero are needed.
    std::vector<char> text(static_cast<std::size_t>(length) / 3 * 4 + 8);
    platform::Base64Encode(bytes, text.data(), length, kNoLineBreaks);
    return text.data();
}

bool IsAllHex(const std::string& text) {
    for (unsigned char c : text) {
        if (!std::isxdigit(c)) {
            return false;
        }
    }
    return true;
}

// The prefix must be given in lower case, as only the text is lowered. A text shorter than the
// prefix fails at its terminating zero, so nothing beyond it is read.
bool StartsWithNoCase(const char* text, const char* prefix) {
    for (; *prefix != '\0'; ++text, ++prefix) {
        if (std::tolower(static_cast<unsigned char>(*text)) != *prefix) {
            return false;
        }
    }
    return true;
}

bool IsHttpAddress(const char* address) {
    return StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://");
}

} // namespace

// '0' and characters that are not hex digits both end at the final return, so a caller that must
// tell them apart checks the text beforehand, as BuildMobileLogonAddress does with IsAllHex.
int HexDigitValue(char digit) {
    if (digit >= '1' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    return 0;
}

BOOL HexTextToBytes(LPCSTR text, BYTE* output, int n) {
    // The text must have exactly two digits per byte; on failure the output stays unwritten. "3F"
    // becomes 3 * 16 + 15 = 63.
    if (text == nullptr || output == nullptr || std::strlen(text) != static_cast<std::size_t>(2 * n)) {
        return FALSE;
    }
    for (int i = 0; i < n; ++i) {
        output[i] = static_cast<BYTE>(HexDigitValue(text[2 * i]) * 16 + HexDigitValue(text[2 * i + 1]));
    }
    return TRUE;
}

MobileUrlResult BuildMobileLogonAddress(const tagMobileLogonSettings& settings, LPCSTR timeText,
                                        std::string& address) {
    // Cleared before the checks, so every failing return leaves an empty address.
    address.clear();
    if (settings.strLogonUrl.empty() || settings.strReturnKeyword.empty() || settings.strServerIP.empty() ||
        settings.strKeyHex.size() != 2 * kKeyBytes || !IsAllHex(settings.strKeyHex)) {
        return MobileUrlResult::BadSettings;
    }
    const std::string time = timeText != nullptr ? timeText : "";
    // The signature: SHA-1 of device number, time and the service's text, one after the other.
    const std::string signedText = settings.strDeviceNO + time + settings.strSignText;
    SHA1 sha;
    SHA1Context context{};
    BYTE digest[20]{};
    sha.Reset(&context);
    sha.Input(&context, reinterpret_cast<const BYTE*>(signedText.data()),
              static_cast<UINT>(signedText.size()));
    sha.Result(&context, digest);
    const std::string plain = time + "$" + settings.strSignText + "$" + Base64Of(digest, sizeof digest);

    CDES des;
    BYTE padded[kMaxPlain]{};
    // Goes in as the buffer's size and serves afterwards as the length to encrypt. PKCS5 adds 1 to
    // 8 bytes, so 127 bytes of text still fit, while 128 would need 136.
    int paddedLength = kMaxPlain;
    if (!des.PadData(CDES::PAD_PKCS5, reinterpret_cast<const BYTE*>(plain.data()),
                     static_cast<int>(plain.size()), padded, &paddedLength)) {
        return MobileUrlResult::PaddingTooLong; // nothing is sent rather than a block of zeros
    }
    BYTE key[kKeyBytes]{};
    HexTextToBytes(settings.strKeyHex.c_str(), key, kKeyBytes);
    des.Transform(FALSE, TRUE, padded, padded, paddedLength, key, kKeyBytes);
    platform::WipeSecret(key, sizeof key);

    std::string parameter;
    // Base64 can contain '+', '/' and '=', which have meanings of their own in an address, hence
    // the encoding.
    UrlEncode((settings.strDeviceNO + "$" + Base64Of(padded, paddedLength)).c_str(), parameter);
    address = settings.strLogonUrl + parameter;
    if (address.size() > WEB_LOGON_MAX_ADDRESS) {
        address.clear();
        return MobileUrlResult::BadSettings;
    }
    return MobileUrlResult::Ok;
}

bool IsWebLogonReturn(LPCSTR address, LPCSTR keyword, bool matchCase) {
    if (address == nullptr || keyword == nullptr || keyword[0] == '\0' || !IsHttpAddress(address)) {
        return false;
    }
    if (matchCase) {
        // The keyword may stand anywhere in the address, its query included.
        return std::strstr(address, keyword) != nullptr;
    }
    return platform::GbkToLower(address).find(platform::GbkToLower(keyword)) != std::string::npos;
}

BOOL FindOpenLoginCode(LPCSTR address, char (&code)[128]) {
    static constexpr char kWord[] = "yixlogincode";
    // sizeof counts the terminating zero, which stands for that extra character: 12 + 1 = 13. From
    // "yixlogincode=AB" the code is "AB".
    constexpr std::size_t kSkip = sizeof kWord; // the word and the one character after it
    code[0] = '\0';
    if (address == nullptr || !IsHttpAddress(address)) {
        return FALSE;
    }
    const char* found = std::strstr(address, kWord);
    if (found == nullptr || found == address || std::strlen(found) <= kSkip) { // an empty code is none
        return FALSE;
    }
    platform::CopyGbk(code, found + kSkip);
    return TRUE;
}

// The number must not be null and the key must have 24 readable bytes; neither is tested here. At
// most 8 bytes of the number are used, so the second half of the block stays zero before
// encryption.
std::string BuildRegistrationParam(LPCSTR number, LPCSTR key) {
    BYTE block[16]{};
    std::memcpy(block, number, std::min<std::size_t>(std::strlen(number), 8));
    CDES des;
    des.Transform(FALSE, FALSE, block, block, sizeof block, reinterpret_cast<const BYTE*>(key), kKeyBytes);
    return Base64Of(block, sizeof block);
}

BOOL ParseRegistrationReturn(LPCSTR address, LPCSTR key, tagRegistrationReturn& result) {
    static constexpr char kWord[] = "loginPara";
    if (address == nullptr || key == nullptr || std::strlen(key) < kKeyBytes || !IsHttpAddress(address)) {
        return FALSE;
    }
    const char* found = std::strstr(address, kWord);
    if (found == nullptr || std::strlen(found) < sizeof kWord) {
        return FALSE;
    }
    // Skips the 9 letters and one more character; the length check above keeps this start inside
    // the string. At most 255 characters are taken.
    const std::string value(found + sizeof kWord,
                            std::min<std::size_t>(std::strlen(found + sizeof kWord), 255));
    std::vector<BYTE> cipher(value.size() / 4 * 3 + 8);
    const int length = platform::Base64Decode(value.c_str(), cipher.data(), static_cast<int>(value.size()));
    // DES works on blocks of 8 bytes, so any other length cannot be a whole cipher text.
    if (length <= 0 || length % 8 != 0) {
        return FALSE;
    }
    CDES des;
    des.Transform(TRUE, FALSE, cipher.data(), cipher.data(), length, reinterpret_cast<const BYTE*>(key),
                  kKeyBytes);
    std::string plain(reinterpret_cast<const char*>(cipher.data()), static_cast<std::size_t>(length));
    platform::WipeSecret(cipher.data(), cipher.size());
    plain.resize(std::strlen(plain.c_str())); // the zero padding ends the text
    const std::size_t first = plain.find(kRegSeparator);
    // The second search starts behind the first separator, which is 6 characters long.
    const std::size_t second = first == std::string::npos ? first : plain.find(kRegSeparator, first + 6);
    if (second == std::string::npos) {
        platform::WipeSecret(plain);
        return FALSE;
    }
    // With "ann||$$||pw||$$||12345678", first is 3 and second 11: the account is "ann", the
    // password the 2 characters from 9, and the number the 8 from 17. The result is written only
    // once both separators are found.
    result.strAccount = plain.substr(0, first);
    result.strPassword = plain.substr(first + 6, second - first - 6);
    result.strNumber = plain.substr(second + 6, 8);
    platform::WipeSecret(plain);
    return TRUE;
}
