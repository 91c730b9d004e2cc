// The sign-on validation hand-over: the record the component gets, and the component stand-in.

#include "lobby/core/settings/NolvarHelper.h"
#include "lobby/core/settings/LogonUserInfo.h"
#include "platform/base/Gbk.h"

#include <gtest/gtest.h>

namespace {

// The digest covers the user ID, a middle part, the dotted address and the suffix. The middle part
// is the portal account if there is one, otherwise the MD5 of the ID and the logon key.
TEST(NolvarHelperTest, TheRecordNamesTheUserByPortalAccountOrPasswordDigest) {
    tagLogonUserInfo user{};
    user.dwUserID = 20001;
    platform::CopyGbk(user.szAccount, "alice");
    platform::CopyGbk(user.szLogonKey, "secret");
    // The lowest byte is the first number of the address: 0x7F is 127 and the top byte 0x01 is the
    // final 1.
    const DWORD address = 0x0100007F; // 127.0.0.1
    tagNolvarSignOn record = CINolvarHelper::BuildSignOn(user, address, "http://site.test", "SUFFIX");
    EXPECT_EQ(record.dwUserID, 20001u);
    EXPECT_STREQ(record.szSiteAddress, "http://site.test");
    EXPECT_STREQ(record.szAccount, "alice");
    // md5("20001" + md5("20001secret") + "127.0.0.1SUFFIX"), as Python's hashlib gives it.
    EXPECT_STREQ(record.szDigest, "206e81c47d38fe7d8ad49c4a2b2e085a");

    // Setting only this field changes the digest, so the portal account takes precedence even
    // though the logon key is still there.
    platform::CopyGbk(user.szPortalAccount, "portal-name");
    record = CINolvarHelper::BuildSignOn(user, address, "http://site.test", "SUFFIX");
    EXPECT_STREQ(record.szDigest,
                 "b38aef91c2170ce2cf9f3addf52ee1a2"); // md5("20001portal-name127.0.0.1SUFFIX")
}

TEST(NolvarHelperTest, TheStandInTakesTheHandOver) {
    CINolvarHelper helper;
    ASSERT_TRUE(helper.Create());
    tagNolvarSignOn record{};
    record.dwUserID = 5;
    platform::CopyGbk(record.szAccount, "bob");
    EXPECT_TRUE(helper->SignOn(&record, 1));
    // Starts empty, so the ID and account checked below must have been filled in by the component.
    tagNolvarSignOn last{};
    EXPECT_EQ(helper->GetSignOnCount(&last), 1u);
    EXPECT_EQ(last.dwUserID, 5u);
    EXPECT_STREQ(last.szAccount, "bob");
}

} // namespace
