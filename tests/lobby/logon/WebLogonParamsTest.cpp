// The web log-ons' and the registration's address parameters against OpenSSL: the mobile page's
// signed and enciphered parameter for a given time, the registration page's number both ways, and
// the return detection as a table.

#include "lobby/logon/WebLogonParams.h"
#include "tests/lobby/logon/WebLogonCiphers.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

namespace {

using namespace test::weblogon;

// A fresh set of settings that BuildMobileLogonAddress accepts, so a test can spoil one field and
// leave the rest valid. The device has to stay DEV-0042, because MobilePlainText and
// MobileSignature have that number written into them.
tagMobileLogonSettings Settings() {
    tagMobileLogonSettings settings;
    settings.strLogonUrl = "http://127.0.0.1:8080/mobile/logon?p=";
    settings.strReturnKeyword = "MobileBack";
    settings.strServerIP = "127.0.0.1";
    settings.strDeviceNO = "DEV-0042";
    settings.strKeyHex = kKeyHex;
    settings.strSignText = "www.example.test";
    return settings;
}

TEST(MobileLogonAddress, CarriesTheDeviceAndTheSignedTimeUnderTheKey) {
    const char time[] = "2026-12-16 02:45:07";
    std::string address;
    ASSERT_EQ(BuildMobileLogonAddress(Settings(), time, address), MobileUrlResult::Ok);
    // MobilePlainText undoes the address escaping, the Base64 and the Triple-DES chain, and gives
    // an empty string when the prefix or the device differs, so this one comparison covers those
    // too. The plain text joins its parts with '$', while the signature runs over device, time and
    // site with nothing between them.
    EXPECT_EQ(MobilePlainText(address, Settings().strLogonUrl),
              std::string(time) + "$www.example.test$" + MobileSignature(time, "www.example.test"));
}

TEST(MobileLogonAddress, BadSettingsLoadNothing) {
    std::string address;
    // Applies one change to a copy of the valid settings, so a refusal can only come from the
    // field that was changed.
    auto with = [](auto change) {
        tagMobileLogonSettings settings = Settings();
        change(settings);
        return settings;
    };
    const tagMobileLogonSettings bad[] = {
        with([](auto& s) { s.strLogonUrl.clear(); }),
        with([](auto& s) { s.strReturnKeyword.clear(); }),
        with([](auto& s) { s.strServerIP.clear(); }),
        with([](auto& s) { s.strKeyHex.pop_back(); }),                  // 47 digits
        with([](auto& s) { s.strKeyHex[5] = 'G'; }),                    // not a digit
        with([](auto& s) { s.strLogonUrl += std::string(1000, 'a'); }), // over 1023 characters
    };
    for (const auto& settings : bad) {
        EXPECT_EQ(BuildMobileLogonAddress(settings, "2026-12-16 02:45:07", address),
                  MobileUrlResult::BadSettings);
        EXPECT_TRUE(address.empty());
    }
    // Each field is well formed here, so the answer differs from BadSettings. The length is what
    // is refused: 19 characters of time, 80 of site, 28 of Base64 signature and two '$' make 129,
    // against 65 with the usual site.
    const tagMobileLogonSettings tooLong = with([](auto& s) { s.strSignText = std::string(80, 's'); });
    EXPECT_EQ(BuildMobileLogonAddress(tooLong, "2026-12-16 02:45:07", address),
              MobileUrlResult::PaddingTooLong);
    EXPECT_TRUE(address.empty());
}

TEST(MobileLogonAddress, HexDigitsAndBytes) {
    EXPECT_EQ(HexDigitValue('0'), 0);
    EXPECT_EQ(HexDigitValue('9'), 9);
    EXPECT_EQ(HexDigitValue('a'), 10);
    EXPECT_EQ(HexDigitValue('F'), 15);
    // A character that is no digit gives 0, the same as '0', so the value alone cannot tell a bad
    // digit. The key with a 'G' above is still refused.
    EXPECT_EQ(HexDigitValue('g'), 0);
    // Filled with 7 so that a refused text can be seen to leave the first byte alone, although
    // "A1" alone would make a full byte.
    BYTE bytes[2] = {7, 7};
    EXPECT_FALSE(HexTextToBytes("A1F", bytes, 2));
    EXPECT_EQ(bytes[0], 7);
    // Two bytes take exactly four digits, the high one first and in either case: 'a' and '1' give
    // 10 * 16 + 1 = 0xA1.
    EXPECT_TRUE(HexTextToBytes("a1F0", bytes, 2));
    EXPECT_EQ(bytes[0], 0xA1);
    EXPECT_EQ(bytes[1], 0xF0);
}

TEST(WebLogonReturn, CountsOnlyWebAddressesThatCarryTheKeyword) {
    // An address counts when it is a web address and holds the whole of a keyword that is not
    // empty. The javascript row has the full keyword past position 0, so only its scheme rules it
    // out.
    const struct {
        const char* address;
        const char* keyword;
        bool matchCase;
        bool counts;
    } cases[] = {
        {"http://h/done?MobileBack=1", "MobileBack", false, true},
        {"https://h/done?mobileback=1", "MobileBack", false, true}, // the mobile page ignores case
        {"http://h/done?mobileback=1", "MobileBack", true, false},  // the portal does not
        {"MobileBack://h/", "MobileBack", false, false},            // at position 0, no web address
        {"javascript:MobileBack()", "MobileBack", false, false},
        {"http://h/done?x=MobileBac", "MobileBack", false, false}, // cut at the end
        {"http://h/done?MobileBack=1", "", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsWebLogonReturn(c.address, c.keyword, c.matchCase), c.counts) << c.address;
    }
}

// An '&' does not end the code: whatever follows the word, further parameters included, belongs to
// it.
TEST(WebLogonReturn, TheOpenPlatformsCodeRunsToTheEnd) {
    const struct {
        const char* address;
        const char* code; // null: none
    } cases[] = {
        {"http://h/back?yixlogincode=ABC123&x=1", "ABC123&x=1"},
        {"http://h/back?yixlogincode=", nullptr}, // nothing after the word
        {"http://h/back?yixlogincod", nullptr},   // the word cut at the end
        {"yixlogincode=ABC", nullptr},            // at the start, and no web address
        {"http://h/back?other=1", nullptr},
    };
    for (const auto& c : cases) {
        // The old text shows that a miss empties the buffer; with an empty one the comparison
        // below would pass even if nothing had been written.
        char code[128] = "stale";
        EXPECT_EQ(FindOpenLoginCode(c.address, code), c.code != nullptr) << c.address;
        EXPECT_STREQ(code, c.code != nullptr ? c.code : "") << c.address;
    }
    char code[128]{};
    const std::string longCode = "http://h/b?yixlogincode=" + std::string(200, 'c');
    ASSERT_TRUE(FindOpenLoginCode(longCode.c_str(), code));
    // Of the 200 characters 127 are kept, the last of the 128 bytes being the terminating zero,
    // and a code cut this way still counts as found.
    EXPECT_EQ(std::string(code), std::string(127, 'c'));
}

// Its 24 characters are the three 8-byte DES keys as they stand, unlike the mobile key, which is
// written as 48 hex digits.
const char kRegKey[] = "Q7ZP2MR9XN4TLC6VDH3JFB8G";

// Plays the registration page: enciphers the plain text and puts it into a return address for
// ParseRegistrationReturn.
std::string RegReturn(const std::string& plain) {
    std::vector<unsigned char> bytes(plain.begin(), plain.end());
    // Cipher is called with its own padding off, so the length must be a multiple of 8. The sum
    // always adds at least one zero: 34 bytes become 40, and 8 become 16.
    bytes.resize((bytes.size() + 8) / 8 * 8, 0); // zero padding, always a block
    const auto cipher = Cipher(true, EVP_des_ede3_ecb(), reinterpret_cast<const unsigned char*>(kRegKey),
                               nullptr, bytes, false);
    return "http://127.0.0.1/reg/done?loginPara=" + Base64(cipher);
}

TEST(Registration, TheNumberGoesOutAndTheNewAccountComesBackUnderTheKey) {
    const std::string param = BuildRegistrationParam("12345678", kRegKey);
    // Eight digits and a full block of zeros are 16 bytes, which Base64 writes as 24 characters.
    EXPECT_EQ(param.size(), 24u);
    // Padding stays off so that the zeros remain in the plain text and can be compared.
    const auto plain = Cipher(false, EVP_des_ede3_ecb(), reinterpret_cast<const unsigned char*>(kRegKey),
                              nullptr, Unbase64(param), false);
    EXPECT_EQ(std::string(plain.begin(), plain.end()), std::string("12345678") + std::string(8, '\0'));

    tagRegistrationReturn result;
    ASSERT_TRUE(
        ParseRegistrationReturn(RegReturn("newbie||$$||pa55word||$$||12345678").c_str(), kRegKey, result));
    EXPECT_EQ(result.strAccount, "newbie");
    EXPECT_EQ(result.strPassword, "pa55word");
    EXPECT_EQ(result.strNumber, "12345678");

    // In turn: two fields instead of three, no separator, a Base64 text of three bytes, which is
    // less than one cipher block, and an address without loginPara.
    for (const std::string& bad : {RegReturn("newbie||$$||pa55word"), RegReturn("no separators"),
                                   std::string("http://127.0.0.1/reg/done?loginPara=QUJD"),
                                   std::string("http://127.0.0.1/reg/done?other=1")}) {
        EXPECT_FALSE(ParseRegistrationReturn(bad.c_str(), kRegKey, result)) << bad;
    }
}

} // namespace
