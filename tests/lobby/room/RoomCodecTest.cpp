// The room's decoders fed short, long and malformed records, and the encoders' layouts.

#include "lobby/room/RoomCodec.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "tests/lobby/room/RecordBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using test::room::CRecordBytes;
using test::room::UserEnterRecord;

// Each call gives a fresh builder, so an item's payload can be chained inside the argument of
// Item. Item puts a type byte and a length byte in front of the payload, and that length counts
// both of them: a one-byte payload has length 3.
CRecordBytes Bytes() {
    return CRecordBytes();
}

// One record carries a different value for nearly every field, so an item stored into a
// neighbouring field shows up as a wrong number or text. Item order in the message is free: 29, 28
// and 27 fill m_szArea[0], [1] and [2], though 4 comes before them and 30 after.
TEST(RoomCodecTest, UserEnterFillsTheHeadTextsScoreAndItems) {
    CRecordBytes items;
    items.Item(4, Bytes().Text("签名")).Item(29, Bytes().Text("华东")).Item(28, Bytes().Text("江苏"));
    items.Item(27, Bytes().Text("南京")).Item(30, Bytes().Text("face.png")).Item(31, Bytes().Byte(25));
    items.Item(32, Bytes().Dword(1234)).Item(33, Bytes().Byte(1)).Item(34, Bytes().Byte(1));
    items.Item(35, Bytes().Text("备注")).Item(37, Bytes().Text("掌门"));
    items.Item(40, Bytes().Dword(70).Word(3).Byte(2).Dword(0x00090003).Dword(100).Dword(40).Byte(0));
    items.Item(41, Bytes().Dword(-5)).Item(42, Bytes().Byte(4)).Item(43, Bytes().Dword(11));
    items.Item(44, Bytes().Dword(12)).Item(45, Bytes().Dword(13));
    // Items 46 and 48 begin with a dword that the checks below step over: from 46 the values 21
    // and 22 are expected, from 48 the second dword, 48. The zeros after it complete the payload.
    items.Item(46, Bytes().Dword(0).Dword(21).Dword(22)).Item(48, Bytes().Dword(0).Dword(48).Zeros(8));
    CRecordBytes flags;
    // A leading dword stands before the ten flags here too. Flag i is sent as i + 1, so
    // m_lGloryFlags[9] must be 10; a decoder that took the leading dword as flag 0 would give 9.
    flags.Dword(0);
    for (int i = 0; i < 10; ++i) {
        flags.Dword(i + 1);
    }
    items.Item(47, flags);
    const auto record = UserEnterRecord(30001, "玩家", "俱乐部", {1, 0, 0, 0}, items);
    const auto user = CRoomCodec::DecodeUserEnter(record.Data(), record.Size());
    ASSERT_TRUE(user);
    EXPECT_EQ(user->m_dwUserID, 30001u);
    // The key, face, delay, table, club and the other head values up to the member level are not
    // passed in by this test. They come from UserEnterRecord, so a change to its fixed head must
    // be followed here.
    EXPECT_EQ(user->GetUserKey(), 0x5A010007u);
    EXPECT_EQ(user->m_wFace, 12);
    EXPECT_EQ(user->m_wNetDelay, 30);
    EXPECT_EQ(user->m_wTableID, 4);
    EXPECT_EQ(user->m_dwClubID, 99u);
    EXPECT_EQ(user->m_dwRight, 0x60u);
    EXPECT_EQ(user->m_cbChairID, 1);
    EXPECT_EQ(user->m_cbStatus, 3);
    EXPECT_EQ(user->m_cbGender, 2);
    EXPECT_EQ(user->m_cbMemberLevel, 30);
    EXPECT_STREQ(user->m_szName, "玩家");
    EXPECT_STREQ(user->m_szClubName, "俱乐部");
    EXPECT_EQ(user->m_cbScore[0], 1);
    EXPECT_STREQ(user->m_szUnderWrite, "签名");
    EXPECT_STREQ(user->m_szArea[0], "华东");
    EXPECT_STREQ(user->m_szArea[1], "江苏");
    EXPECT_STREQ(user->m_szArea[2], "南京");
    EXPECT_STREQ(user->m_szAvatarUrl, "face.png");
    EXPECT_EQ(user->m_cbAge, 25);
    EXPECT_EQ(user->m_dwAvatarParam, 1234u);
    EXPECT_EQ(user->m_cbHasPhone, 1);
    EXPECT_EQ(user->m_cbPhoneUser, 1);
    EXPECT_STREQ(user->m_szExtraText, "备注");
    EXPECT_STREQ(user->m_szCustomTitle, "掌门");
    EXPECT_EQ(user->m_lGloryScore, 70);
    EXPECT_EQ(user->m_dwGloryID, 3u);
    EXPECT_EQ(user->m_cbGloryLevel, 2);
    EXPECT_EQ(user->m_dwGlory, 0x00090003u) << "FlagSort off: the value's own high word";
    EXPECT_EQ(user->m_lGloryStep, 100);
    EXPECT_EQ(user->m_lGloryNeed, 40);
    // Item 40 ends with a zero byte and the field reads 0. Where item 40 is skipped, in the
    // wrong-length test, the same field reads 1, so this also shows that the item was taken.
    EXPECT_EQ(user->m_dwShowFace, 0u);
    // The expected colour is read from the global settings and not written as a number, so the
    // check follows the setting's current value.
    EXPECT_EQ(user->m_crName, g_GlobalSettings.m_crGlory);
    EXPECT_EQ(user->m_lExtraValue3, -5);
    EXPECT_EQ(user->m_cbMemberClass, 4);
    EXPECT_EQ(user->m_lGrowValue, 11);
    EXPECT_EQ(user->m_lGrowValueEx, 12);
    EXPECT_EQ(user->m_lGrowLevel, 13);
    EXPECT_EQ(user->m_lExtraValue1, 21);
    EXPECT_EQ(user->m_lExtraValue2, 22);
    EXPECT_EQ(user->m_lGloryFlags[9], 10);
    EXPECT_EQ(user->m_lGrowRank, 48);
}

// Two outcomes are kept apart: a record whose lengths contradict each other gives no user at all,
// while extra bytes after the total or an unknown item type leave the record valid.
TEST(RoomCodecTest, UserEnterFailsOrSkipsAsTheChecksSay) {
    const std::vector<BYTE> score{1, 2, 3, 4};
    struct Case {
        const char* what;
        CRecordBytes record;
        bool decoded;
    };
    // The name has 2 bytes, the club name none and the score 4, so with the 32-byte head a record
    // without items is 38 bytes long. A total other than -1 replaces the true one, which lets a
    // row lie about the length alone.
    auto withItems = [&](const CRecordBytes& items, int total = -1) {
        return UserEnterRecord(5, "ab", "", score, items, 0, total);
    };
    CRecordBytes longName;
    longName = UserEnterRecord(5, std::string(32, 'n'), "", score, Bytes());
    CRecordBytes shortHead = withItems(Bytes());
    // Cutting the finished record to 31 bytes leaves it one short of the head, so the decoder must
    // refuse before it relies on any length stored there.
    shortHead.Vector().resize(31);
    // The two wrong totals are 39, one more than the 38 bytes present, and 37, one less than the
    // parts need. An item length of 0 has to be refused because a walk that advances by that
    // length would never move on. The item claiming 9 bytes has only 5 in the message.
    const Case cases[] = {
        {"no items", withItems(Bytes()), true},
        {"a head of 31 bytes", shortHead, false},
        {"total above the message", withItems(Bytes(), 32 + 2 + 4 + 1), false},
        {"total below its parts", withItems(Bytes(), 32 + 2 + 3), false},
        {"a name of 32 bytes", longName, false},
        {"the fourth part counted beyond the total", UserEnterRecord(5, "ab", "", score, Bytes(), 1), false},
        {"an item running past the total", withItems(Bytes().Byte(4).Byte(9).Text("abc")), false},
        {"an item of total length 2", withItems(Bytes().Byte(4).Byte(2).Byte(0)), false},
        {"an item of total length 0", withItems(Bytes().Byte(4).Byte(0).Byte(0)), false},
        {"two bytes left after the items", withItems(Bytes().Item(31, Bytes().Byte(1)).Byte(4).Byte(3)),
         false},
        {"a message longer than the total", withItems(Bytes()).Append(Bytes().Text("tail")), true},
        {"an item of an unknown type", withItems(Bytes().Item(99, Bytes().Text("zz"))), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CRoomCodec::DecodeUserEnter(c.record.Data(), c.record.Size()).has_value(), c.decoded)
            << c.what;
    }
    // A size of 40 exceeds the 32-byte head, so the length gives no reason to refuse and the null
    // pointer itself has to be caught.
    EXPECT_FALSE(CRoomCodec::DecodeUserEnter(nullptr, 40));
}

// A known item with an unfitting length is dropped alone and its field keeps its default, while
// the rest of the record is still decoded. A name of 32 bytes, by contrast, fails the whole
// record.
TEST(RoomCodecTest, ItemsOfTheWrongLengthAreSkippedAndTextsStayInsideTheirFields) {
    CRecordBytes items;
    // The payload is 4 + 2 + 1 + 4 + 4 + 4 = 19 bytes, plus 2 for type and length. The final byte
    // of the full form is left out, so none of the glory values may be stored.
    items.Item(40, Bytes().Dword(70).Word(3).Byte(2).Dword(5).Dword(1).Dword(1)); // 21 bytes, not 22
    items.Item(31, Bytes().Byte(1).Byte(2));                                      // t = 4
    items.Item(4, Bytes().Text(std::string(127, 's')));                           // t = 129: kept
    items.Item(6, Bytes().Text(std::string(32, 't')));                            // t = 34: skipped
    items.Item(29, Bytes().Text(std::string(14, 'a') + "\xd6"));                  // a cut lead byte
    items.Item(30, Bytes().Text("..\\..\\secret.bmp"));
    const auto record = UserEnterRecord(5, "", "", {}, items);
    const auto user = CRoomCodec::DecodeUserEnter(record.Data(), record.Size());
    ASSERT_TRUE(user);
    // An empty name is replaced by a default text, so the user still has something to show.
    EXPECT_STREQ(user->m_szName, "游戏玩家");
    EXPECT_EQ(user->m_dwGloryID, 0u);
    EXPECT_EQ(user->m_dwShowFace, 1u);
    EXPECT_EQ(user->m_cbAge, 0);
    EXPECT_EQ(std::string(user->m_szUnderWrite), std::string(127, 's'));
    EXPECT_STREQ(user->m_szTitle, "");
    EXPECT_EQ(std::string(user->m_szArea[0]), std::string(14, 'a'));
    EXPECT_STREQ(user->m_szAvatarUrl, "") << "a path is refused";
}

// Every text goes through four fields, the name, the club name, item 28 and item 30, to prove that
// the same cutting rule holds for head texts and item texts.
TEST(RoomCodecTest, ReceivedTextsEndAtTheirFirstZeroAndKeepWholeCharacters) {
    struct Case {
        const char* what;
        std::string sent;
        std::string kept;
    };
    // Strings with a zero inside are built with an explicit length, since the plain constructor
    // would stop at that zero and the row would test nothing. The third and fourth rows both send
    // 15 bytes: 13 plus a whole character is kept in full, 14 plus a lone lead byte loses its last
    // byte.
    const Case cases[] = {
        {"double-byte text", "江苏", "江苏"},
        {"a zero inside", std::string("ab\0cd", 5), "ab"},
        {"a double-byte character ending at the field's last byte", std::string(13, 'a') + "中",
         std::string(13, 'a') + "中"},
        {"a lead byte cut at the end", std::string(14, 'a') + "\xd6", std::string(14, 'a')},
        {"a zero right after a lead byte", std::string("a\xd6\0b", 4), "a"},
    };
    for (const Case& c : cases) {
        CRecordBytes items;
        items.Item(28, Bytes().Text(c.sent)).Item(30, Bytes().Text(c.sent));
        const auto record = UserEnterRecord(5, c.sent, c.sent, {}, items);
        const auto user = CRoomCodec::DecodeUserEnter(record.Data(), record.Size());
        // The assertion leaves the test before the lines below dereference an empty optional, and
        // the row's name tells which text failed.
        ASSERT_TRUE(user) << c.what;
        EXPECT_EQ(std::string(user->m_szName), c.kept) << c.what;
        EXPECT_EQ(std::string(user->m_szClubName), c.kept) << c.what;
        EXPECT_EQ(std::string(user->m_szArea[1]), c.kept) << c.what;
        EXPECT_EQ(std::string(user->m_szAvatarUrl), c.kept) << c.what;
    }
}

// Slashes and a colon are accepted only as part of an http or https address, whose scheme may be
// in capitals. Otherwise separators, drive letters and other schemes are refused, and so is ".."
// on its own. An empty path is accepted.
TEST(RoomCodecTest, AvatarPathsAreAddressesOrBareNames) {
    for (const char* good : {"face.png", "http://127.0.0.1/a.png", "HTTPS://x.example/b.jpg", ""}) {
        EXPECT_TRUE(CRoomCodec::IsAcceptableAvatarPath(good)) << good;
    }
    for (const char* bad : {"..", "a/b.png", "c:\\x.bmp", "..\\x", "file:///etc/passwd", "\\\\host\\x"}) {
        EXPECT_FALSE(CRoomCodec::IsAcceptableAvatarPath(bad)) << bad;
    }
}

TEST(RoomCodecTest, FindUserResultHeadItemsAndRoomRows) {
    // Builds a result whose counts can be made false while its bytes stay right: nameLength
    // changes only the stored count, and head replaces the stored head length.
    auto result = [](const CRecordBytes& items, int tail, int nameLength = 3, int head = -1) {
        CRecordBytes r;
        // The head length covers 17 fixed bytes, the name, the text and the items, and includes
        // its own two bytes. The room rows in the tail lie beyond it, so without items it is 22.
        const int h = head >= 0 ? head : 17 + 3 + 2 + items.Size();
        r.Word(h).Dword(30001).Zeros(4).Word(9).Byte(0).Byte(1).Byte(2).Byte(nameLength).Byte(2);
        r.Text("bob").Text("hi").Append(items).Zeros(static_cast<std::size_t>(tail));
        return r;
    };
    const auto whole = result(Bytes().Item(4, Bytes().Text("sig")).Item(32, Bytes().Dword(8)), 128);
    const auto decoded = CRoomCodec::DecodeFindUserResult(whole.Data(), whole.Size());
    ASSERT_TRUE(decoded);
    // The unary plus hands EXPECT_EQ a plain value instead of a reference to the field, which
    // matters for records whose fields may be unaligned.
    EXPECT_EQ(+decoded->dwUserID, 30001u);
    EXPECT_EQ(+decoded->wFace, 9);
    EXPECT_EQ(decoded->strName, "bob");
    EXPECT_EQ(decoded->strText, "hi");
    EXPECT_EQ(decoded->strUnderWrite, "sig");
    EXPECT_EQ(+decoded->lAvatarParam, 8);
    // The 128 tail bytes make two rows of 64. With 100 bytes, as below, the result is still
    // decoded, but no row is taken, not even the first 64 bytes.
    EXPECT_EQ(decoded->Rooms.size(), 2u);

    const auto partial = result(Bytes(), 100);
    const auto noRows = CRoomCodec::DecodeFindUserResult(partial.Data(), partial.Size());
    ASSERT_TRUE(noRows);
    EXPECT_TRUE(noRows->Rooms.empty()) << "100 bytes are no whole rows";

    const auto overrun = result(Bytes().Byte(4).Byte(50).Text("x"), 0);
    EXPECT_FALSE(CRoomCodec::DecodeFindUserResult(overrun.Data(), overrun.Size()));
    const auto zeroItem = result(Bytes().Byte(4).Byte(0).Byte(0), 0);
    EXPECT_FALSE(CRoomCodec::DecodeFindUserResult(zeroItem.Data(), zeroItem.Size()));
    // The stored head length of 200 lies far beyond the 22 bytes sent.
    const auto headTooLong = result(Bytes(), 0, 3, 200);
    EXPECT_FALSE(CRoomCodec::DecodeFindUserResult(headTooLong.Data(), headTooLong.Size()));
    const auto nameTooLong = result(Bytes(), 0, 33);
    EXPECT_FALSE(CRoomCodec::DecodeFindUserResult(nameTooLong.Data(), nameTooLong.Size()));
}

// Each decoder is tried one byte below its least length, exactly at it, and far above it: the
// first must fail, and surplus bytes must not matter.
TEST(RoomCodecTest, FixedRecordsCheckTheirLengths) {
    // The buffer has to stay larger than the 4000 bytes claimed in the loop, or the decoders would
    // be told of memory that is not there.
    BYTE buffer[4096] = {};
    struct Case {
        const char* what;
        std::function<bool(WORD)> decodes;
        WORD least;
    };
    const Case cases[] = {
        {"room info", [&](WORD n) { return CRoomCodec::DecodeRoomInfo(buffer, n).has_value(); }, 42},
        {"user status",
         [&](WORD n) { return CRoomCodec::DecodeFixed<CMD_GR_UserStatus>(buffer, n).has_value(); }, 10},
        {"verify code 2",
         [&](WORD n) { return CRoomCodec::DecodeFixed<CMD_GR_VerifyCode2>(buffer, n).has_value(); }, 196},
        {"voip answer",
         [&](WORD n) {
             // The third argument sets the least length accepted, so 91 bytes pass and 90 do not.
             return CRoomCodec::DecodeFixed<CMD_GR_VoipAnswer>(buffer, n, GR_MIN_VOIP_ANSWER).has_value();
         },
         91},
        {"user extra 3",
         [&](WORD n) {
             return CRoomCodec::DecodeFixed<CMD_GR_UserExtra3>(buffer, n, GR_MIN_USER_EXTRA3).has_value();
         },
         16},
        {"gold table", [&](WORD n) { return CRoomCodec::DecodeGoldTable(buffer, n).has_value(); }, 35},
        {"prop avatar", [&](WORD n) { return CRoomCodec::DecodePropAvatar(buffer, n, nullptr).has_value(); },
         62},
        {"prop question", [&](WORD n) { return CRoomCodec::DecodePropQuestion(buffer, n).has_value(); },
         1028},
        {"mail item", [&](WORD n) { return CRoomCodec::DecodeFixed<tagMailInfo>(buffer, n).has_value(); },
         704},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.decodes(static_cast<WORD>(c.least - 1))) << c.what;
        EXPECT_TRUE(c.decodes(c.least)) << c.what;
        EXPECT_TRUE(c.decodes(4000)) << c.what << ", long";
    }
}

TEST(RoomCodecTest, RoomInfoClampsTheRuleLengthAndScoresMustBeExact) {
    CRecordBytes info;
    // This is exactly the least length of 42 bytes: 10 before the rule and 32 for it. The stored
    // rule length of 200 is brought down to 32 instead of failing the record.
    info.Byte(11).Byte(1).Zeros(4).Word(200).Byte(2).Byte(200).Zeros(32);
    const auto decoded = CRoomCodec::DecodeRoomInfo(info.Data(), info.Size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->cbRuleLength, 32);
    EXPECT_EQ(+decoded->wTableCount, 200);

    DWORD id = 0;
    CRecordBytes score;
    // A four-byte id, a count and three scores make 8 bytes, and the size must match the count
    // exactly. Unlike the fixed records, a ninth byte is refused.
    score.Dword(7).Byte(3).Byte(1).Byte(2).Byte(3);
    EXPECT_EQ(CRoomCodec::DecodeUserScore(score.Data(), score.Size(), &id)->size(), 3u);
    EXPECT_EQ(id, 7u);
    score.Byte(0);
    EXPECT_FALSE(CRoomCodec::DecodeUserScore(score.Data(), score.Size(), &id)) << "one byte more than 5 + n";
    EXPECT_FALSE(CRoomCodec::DecodeUserScore(score.Data(), 7, &id));
}

TEST(RoomCodecTest, PropListsAreEmptyOrWholeEntries) {
    BYTE list[30] = {};
    // A size of zero is a valid empty list and not a failure, whereas 5 bytes are refused.
    EXPECT_EQ(CRoomCodec::DecodePropList(GR_SUB_PROP_LIST, list, 0)->nCount, 0);
    EXPECT_FALSE(CRoomCodec::DecodePropList(GR_SUB_PROP_LIST, list, 5));
    EXPECT_EQ(CRoomCodec::DecodePropList(GR_SUB_PROP_LIST, list, 13)->nCount, 2);
    EXPECT_EQ(CRoomCodec::DecodePropList(GR_SUB_PROP_LIST, list, 13)->Bytes.size(), 13u);
    EXPECT_FALSE(CRoomCodec::DecodePropList(GR_SUB_PROP_LIST_EX, list, 9));
    EXPECT_EQ(CRoomCodec::DecodePropList(GR_SUB_PROP_LIST_EX, list, 30)->nCount, 3);
}

TEST(RoomCodecTest, UpdateNoticeLengthsAreSummedInFullAndItsTextsCut) {
    CRecordBytes notice;
    // The head takes 9 bytes and the texts 300, 2 and 600. Finding "v1" proves that the decoder
    // advances by the sent length of 300 and not by the 259 characters it keeps.
    notice.Byte(1).Byte(2).Byte(3).Word(300).Word(2).Word(600).Text(std::string(300, 'a')).Text("v1");
    notice.Text(std::string(600, 'u'));
    const auto decoded = CRoomCodec::DecodeRoomUpdateNotice(notice.Data(), notice.Size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->strFirstText.size(), 259u);
    EXPECT_EQ(decoded->strVersion, "v1");
    EXPECT_EQ(decoded->strAddress.size(), 511u);
    // Lengths whose 16-bit sum wraps to the message's size do not pass.
    CRecordBytes wrapping;
    // The true sum is 9 + 65535 + 2 + 0 = 65546. In 16 bits that is 10, which would seem to fit
    // into the 12 bytes given, so the addition must be done in a wider type.
    wrapping.Byte(0).Byte(0).Byte(0).Word(0xFFFF).Word(2).Word(0).Text("abc");
    EXPECT_FALSE(CRoomCodec::DecodeRoomUpdateNotice(wrapping.Data(), wrapping.Size()));
}

TEST(RoomCodecTest, TheOlderFamilysAnswersAndRecords) {
    const BYTE echo[] = {1, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    const auto answer = CRoomCodec::AnswerEcho(echo, sizeof(echo));
    ASSERT_TRUE(answer);
    // The first byte turns from 1 into 2, the middle is copied, and the last byte becomes 0
    // although 1 was received.
    EXPECT_EQ(*answer, (std::vector<BYTE>{2, 9, 8, 7, 6, 5, 4, 3, 2, 0}));
    EXPECT_EQ(*CRoomCodec::AnswerEcho(echo, 1), (std::vector<BYTE>{2}))
        << "the same length n, also for n = 1";
    const BYTE notEcho[] = {3, 0};
    EXPECT_FALSE(CRoomCodec::AnswerEcho(notEcho, 2));

    const BYTE ping[] = {2, 1, 2, 3, 4, 5, 6, 7, 8, 99};
    // The answer has nine bytes whatever follows in the request: the leading 2 becomes 3, eight
    // bytes are copied and the 99 is dropped. Eight bytes in total are one too few.
    EXPECT_EQ(*CRoomCodec::AnswerPing(ping, sizeof(ping)), (std::vector<BYTE>{3, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(CRoomCodec::AnswerPing(ping, 8));

    // Multi-byte values go out lowest byte first, so the key 0x5A010007 is written as 7, 0, 1,
    // 0x5A.
    EXPECT_EQ(CRoomCodec::EncodeKick(0x5A010007, 1).Payload, (std::vector<BYTE>{18, 7, 0, 1, 0x5A, 1}));
    EXPECT_EQ(CRoomCodec::EncodeDelayProbe(0x01020304).Payload, (std::vector<BYTE>{5, 4, 3, 2, 1}));
    EXPECT_EQ(CRoomCodec::EncodeDismissGoldTable(0x0102).Payload, (std::vector<BYTE>{3, 2, 1}));

    // MSG20: head, count, indices to keys, rest.
    const BYTE msg20[] = {2, 0xAA, 0xBB, 2, 0, 7, 0, 8, 0, 0xCC};
    // Index 9 stands for a user who cannot be found; every other index gets a key with 1 in its
    // high word, so widened entries are easy to recognise.
    auto keyOf = [](WORD index) -> std::optional<DWORD> {
        return index == 9 ? std::nullopt : std::optional<DWORD>(0x10000u | index);
    };
    // The first byte tells how many head bytes follow, here 2, then comes a two-byte count. Each
    // two-byte index grows into a four-byte key, 7 becoming 7, 0, 1, 0, so 10 bytes turn into 14.
    const auto rebuilt = CRoomCodec::EncodeMsg20(msg20, sizeof(msg20), keyOf);
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->Payload, (std::vector<BYTE>{2, 0xAA, 0xBB, 2, 0, 7, 0, 1, 0, 8, 0, 1, 0, 0xCC}));
    EXPECT_TRUE(CRoomCodec::EncodeMsg20(msg20, 9, keyOf)) << "an empty rest is whole";
    // Head, count and two indices need 1 + 2 + 2 + 4 = 9 bytes, so 8 would cut the second index in
    // half.
    EXPECT_FALSE(CRoomCodec::EncodeMsg20(msg20, 8, keyOf));
    const BYTE unknown[] = {0, 1, 0, 9, 0};
    // One index without a key refuses the whole message; it is not sent with a gap.
    EXPECT_FALSE(CRoomCodec::EncodeMsg20(unknown, sizeof(unknown), keyOf));

    // The frame's version: command 129, sub and flag its first two bytes, its fourth byte on.
    const BYTE version[] = {0x1C, 0x00, 0x0F, 0x00};
    // The third byte, 0x0F, appears nowhere in the packet: the payload starts at the fourth.
    const auto packet = CRoomCodec::EncodeFrameVersion(version, sizeof(version));
    EXPECT_EQ(packet.cbMain, 129);
    EXPECT_EQ(packet.cbSub, 0x1C);
    EXPECT_EQ(packet.cbFlag, 0);
    EXPECT_EQ(packet.Payload, (std::vector<BYTE>{0}));

    std::string text;
    CRecordBytes chat;
    chat.Word(1).Word(0xFFFF).Byte(255).Byte(0).Byte(0).Text("hello").Byte(0).Text("after");
    ASSERT_TRUE(CRoomCodec::DecodeRoomChat(chat.Data(), chat.Size(), &text));
    EXPECT_EQ(text, "hello");
    // Seven bytes stand before the text, so 6 cannot hold even the fixed part.
    EXPECT_FALSE(CRoomCodec::DecodeRoomChat(chat.Data(), 6, &text));
}

TEST(RoomCodecTest, RequestsHaveTheirLayoutsAndNoStrayBytes) {
    const DWORD version[2] = {0x00010002, 3};
    tagMachineIdentity mi{};
    mi.szComputerName[0] = 'm';
    const auto logon =
        CRoomCodec::EncodeLogon(20001, "0123456789abcdefXYZ", version, 70000, mi, LOBBY_CLIENT_VERSION);
    // Reading the record as raw bytes checks the offsets themselves, which comparing by field name
    // could not do if padding moved a field.
    const auto* bytes = reinterpret_cast<const BYTE*>(&logon);
    EXPECT_EQ(std::string(logon.szPassword), "0123456789abcde") << "15 characters and the zero";
    EXPECT_EQ(bytes[20], 14);
    // The value 70000 does not fit in 16 bits and is held at the maximum; plain truncation would
    // send 4464.
    EXPECT_EQ(+logon.dwSendIdleTime, 0xFFFFu);
    EXPECT_EQ(bytes[34 + 20], 'm');
    EXPECT_EQ(+logon.ClientVersion.dwMainVersion, 2012u);
    const auto token = CRoomCodec::EncodeLogonToken(20001, "TOKEN", version, 5, mi, LOBBY_CLIENT_VERSION);
    EXPECT_EQ(reinterpret_cast<const BYTE*>(&token)[68], 14);
    EXPECT_EQ(+token.dwGameVersion[1], 3u);

    EXPECT_FALSE(CRoomCodec::EncodeLogonExtra("a", ""));
    EXPECT_TRUE(CRoomCodec::EncodeLogonExtra("a", "b"));

    const auto sit = CRoomCodec::EncodeSitDown(30, 5, 1, "0123456789abcdefXYZ");
    // The password is cut to 15 characters and the count includes the ending zero. Only the used
    // part is sent, so the size is 6 + 16 = 22, or 6 with no password.
    EXPECT_EQ(sit.cbPasswordLength, 16);
    EXPECT_EQ(CRoomCodec::SitDownSize(sit), 22);
    EXPECT_EQ(CRoomCodec::SitDownSize(CRoomCodec::EncodeSitDown(30, 5, 1, nullptr)), 6);

    tagRuleOptions rules;
    // With the limits switched off the filter carries the widest bounds, so it excludes nobody by
    // score, delay or flee rate. The lowest score is 0x80000001, one above the smallest 32-bit
    // value.
    auto filter = CRoomCodec::EncodeSeatFilter(rules);
    EXPECT_EQ(static_cast<DWORD>(+filter.lScoreLow), 0x80000001u);
    EXPECT_EQ(+filter.lScoreHigh, 0x7FFFFFFF);
    EXPECT_EQ(+filter.wMaxNetDelay, 0xFFFF);
    EXPECT_EQ(+filter.wMaxFleeRate, 0xFFFF);
    EXPECT_EQ(filter.cbRefuseSameIP, 1);
    rules.bLimitScore = rules.bLimitNetDelay = rules.bLimitFleeRate = TRUE;
    rules.nScoreLow = -10;
    rules.nMaxNetDelay = 900;
    filter = CRoomCodec::EncodeSeatFilter(rules);
    EXPECT_EQ(+filter.lScoreLow, -10);
    EXPECT_EQ(+filter.wMaxNetDelay, 900);
    // No flee rate was set above, so 100 is what a switched-on limit sends by default.
    EXPECT_EQ(+filter.wMaxFleeRate, 100);

    const auto answer = CRoomCodec::EncodeVoipAnswer(1, 2, TRUE);
    EXPECT_EQ(reinterpret_cast<const BYTE*>(&answer)[88], 1);
    EXPECT_EQ(CRoomCodec::EncodeVoipHangUp(1, 2).cbEndCall, 1);
    const auto buy = CRoomCodec::EncodePropBuyFor(9, 2, 3, 20001, TRUE);
    // TRUE has to arrive as the single byte 1 at a fixed offset, so the raw bytes are checked here
    // as well.
    EXPECT_EQ(reinterpret_cast<const BYTE*>(&buy)[35], 1);
    EXPECT_EQ(reinterpret_cast<const BYTE*>(&buy)[36], 1);
    EXPECT_EQ(+buy.dwTargetUserID, 20001u);
}

} // namespace
