// The sign-on validation hand-over: the record the component gets, and the component stand-in.

#include "lobby/core/LogonUserInfo.h"
#include "lobby/core/Md5Ctx.h"
#include "lobby/core/NolvarHelper.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"

#include <gtest/gtest.h>

namespace {

// Gives the digest as 32 lower-case hex digits. The zero padding matters: a byte of 0x0A must give
// "0a", or the text would be shorter and no longer match.
std::string Md5Hex(const std::string& text) {
    MD5_CTX md5;
    md5.MD5Update(reinterpret_cast<const BYTE*>(text.data()), static_cast<UINT>(text.size()));
    BYTE digest[16];
    md5.MD5Final(digest);
    std::string hex;
    for (BYTE b : digest) {
        hex += platform::FormatString("%02x", b);
    }
    return hex;
}

TEST(NolvarHelperTest, TheRecordNamesTheUserByPortalAccountOrPasswordDigest) {
    tagLogonUserInfo user{};
    user.dwUserID = 20001;
    platform::CopyGbk(user.szAccount, "alice");
    platform::CopyGbk(user.szLogonKey, "secret");
    // The address is held in network order, so on a little-endian machine the low byte 0x7F is the
    // first number of the dotted text.
    const DWORD address = 0x0100007F; // 127.0.0.1
    tagNolvarSignOn record = CINolvarHelper::BuildSignOn(user, address, "http://site.test", "SUFFIX");
    EXPECT_EQ(record.dwUserID, 20001u);
    EXPECT_STREQ(record.szSiteAddress, "http://site.test");
    EXPECT_STREQ(record.szAccount, "alice");
    // Without a portal account the key goes in as a digest of its own: the ID and key are hashed
    // to 32 hex digits, and the outer text is 5 + 32 + 9 + 6 = 52 characters long.
    EXPECT_EQ(std::string(record.szDigest), Md5Hex("20001" + Md5Hex("20001secret") + "127.0.0.1SUFFIX"));

    // A portal account that is not empty takes the place of the inner digest, and the logon key no
    // longer plays a part. The outer text is then 5 + 11 + 9 + 6 = 31 characters.
    platform::CopyGbk(user.szPortalAccount, "portal-name");
    record = CINolvarHelper::BuildSignOn(user, address, "http://site.test", "SUFFIX");
    EXPECT_EQ(std::string(record.szDigest), Md5Hex("20001portal-name127.0.0.1SUFFIX"));
}

TEST(NolvarHelperTest, TheStandInTakesTheHandOver) {
    CINolvarHelper helper;
    ASSERT_TRUE(helper.Create());
    tagNolvarSignOn record{};
    record.dwUserID = 5;
    platform::CopyGbk(record.szAccount, "bob");
    EXPECT_TRUE(helper->SignOn(&record, 1));
    // Starts zeroed, so the values checked below can only have come from the component's kept
    // record.
    tagNolvarSignOn last{};
    EXPECT_EQ(helper->GetSignOnCount(&last), 1u);
    EXPECT_EQ(last.dwUserID, 5u);
    EXPECT_STREQ(last.szAccount, "bob");
}

} // namespace
