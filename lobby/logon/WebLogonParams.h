#pragma once
// The enciphered address parameters of the web log-ons and the registration page, and how their
// returns are told apart, without windows: the mobile page's signed parameter, the return
// addresses of the mobile, portal and open-platform pages, and the registration page's number and
// its "loginPara" return. A return counts only for an http or https address.

#include "platform/base/Types.h"

#include <string>

// ---- Mobile web log-on ----

// One hexadecimal digit: '1'..'9' 1..9, 'A'..'F' and 'a'..'f' 10..15, anything else (also '0') 0.
int HexDigitValue(char digit);
// Only when `text` has exactly 2n characters: n bytes, each the high digit times 16 plus the low.
BOOL HexTextToBytes(LPCSTR text, BYTE* output, int n);

struct tagMobileLogonSettings {
    std::string strLogonUrl;
    std::string strReturnKeyword;
    std::string strServerIP;
    std::string strDeviceNO;
    std::string strKeyHex;   // "DK" unscrambled: 48 hexadecimal digits
    std::string strSignText; // the service's text mixed into the signature
};

enum class MobileUrlResult {
    Ok,
    PaddingTooLong, // "error": the plain text does not fit its 128 bytes
    BadSettings, // "读取配置文件错误,无法登陆": a required value empty, a bad key or too long an address
};

// The log-on page's address for the local time text "%Y-%m-%d %H:%M:%S": LogonUrl followed by the
// URL-encoded "DeviceNO$<Base64 of Triple-DES-CBC of time$sign$Base64(SHA-1(device time sign))>".
MobileUrlResult BuildMobileLogonAddress(const tagMobileLogonSettings& settings, LPCSTR timeText,
                                        std::string& address);

constexpr std::size_t WEB_LOGON_MAX_ADDRESS = 1023;

// ---- Returns ----

// An http or https address that contains the keyword (never an empty one), compared with or
// without letter case.
bool IsWebLogonReturn(LPCSTR address, LPCSTR keyword, bool matchCase);
// The open platform's code: the rest of the address 13 characters after "yixlogincode", which must
// stand after the first character; cut to 127 characters at a whole character. FALSE when none.
BOOL FindOpenLoginCode(LPCSTR address, char (&code)[128]);

// ---- Registration ----

// The registration page's parameter for the eight-digit number: Base64 of the Triple-DES-ECB cipher
// of the digits and eight zero bytes under the 24-character key.
std::string BuildRegistrationParam(LPCSTR number, LPCSTR key);

struct tagRegistrationReturn {
    std::string strAccount;  // the whole account as the page gave it
    std::string strPassword; // the whole password
    std::string strNumber;   // at most 8 characters
};
// Reads "loginPara" of the address: FALSE when it is missing or does not decode and decipher into
// "account||$$||password||$$||number".
BOOL ParseRegistrationReturn(LPCSTR address, LPCSTR key, tagRegistrationReturn& result);
