/*
 * Checks CLogonCodec in both directions against bytes laid out by hand. The encoder test turns the
 * returned records into byte vectors and looks at fixed offsets; the decoder tests build a packet
 * with the Put helpers, pass its exact length through Size, and look at the decoded fields. A
 * decoder that refuses a packet gives a result that tests false, so the tests probe lengths just
 * below, at and above each limit. Texts get special care: they may lack a terminator, and must
 * then end at the field or at the packet, whichever comes first.
 */
#include "lobby/logon/LogonCodec.h"
#include "lobby/core/wire/LogonProtocol.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<BYTE> Bytes(const void* data, std::size_t size) {
    const BYTE* p = static_cast<const BYTE*>(data);
    return std::vector<BYTE>(p, p + size);
}

// Takes the record's memory as it stands, so T has to be a plain wire structure and not a type
// that holds pointers.
template <typename T> std::vector<BYTE> Bytes(const T& record) {
    return Bytes(&record, sizeof(record));
}

// The buffer grows only when the write ends past it, and a gap is filled with zeros. Two bytes at
// 5 make a 5-byte buffer 7 long, while a write inside the buffer leaves its size alone.
void Put(std::vector<BYTE>& buffer, std::size_t at, const void* data, std::size_t size) {
    if (buffer.size() < at + size) {
        buffer.resize(at + size);
    }
    std::memcpy(buffer.data() + at, data, size);
}
// No terminator is written; the text ends only where a zero already follows it or where the packet
// ends.
void PutText(std::vector<BYTE>& buffer, std::size_t at, const std::string& text) {
    Put(buffer, at, text.data(), text.size());
}
// The width written is that of T, so callers name it: PutValue<WORD>(p, 4, 17) writes two bytes,
// whereas a deduced int would write four and run over the next field.
template <typename T> void PutValue(std::vector<BYTE>& buffer, std::size_t at, T value) {
    Put(buffer, at, &value, sizeof(value));
}

// The packet length is a WORD on the wire, so test buffers must stay below 65536 bytes.
WORD Size(const std::vector<BYTE>& buffer) {
    return static_cast<WORD>(buffer.size());
}

// The offsets checked here fix the log-on request: account at 0, password at 32, machine identity
// at 48 to 79, version from 80.
TEST(LogonCodec, RequestsAreLaidOutWithBoundedZeroFilledTexts) {
    tagMachineIdentity mi{};
    // A value that is neither zero nor text makes both ends of the identity visible in the encoded
    // bytes.
    std::memset(&mi, 0xA5, sizeof(mi));
    const tagClientVersion cv{2012, 2, 1};
    const std::string longAccount(40, 'a');
    const auto r = CLogonCodec::EncodeLogonAccount(longAccount.c_str(), "pw", mi, cv);
    const auto b = Bytes(r);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data())), std::string(31, 'a')); // 31 + terminator
    EXPECT_EQ(b[31], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 32)), "pw");
    // The password's terminator and the rest of its field must be zero, so that no leftover memory
    // goes out with the request.
    for (int i = 34; i < 48; ++i) {
        EXPECT_EQ(b[i], 0) << i;
    }
    EXPECT_EQ(b[48], 0xA5);
    EXPECT_EQ(b[79], 0xA5);
    DWORD version = 0;
    std::memcpy(&version, b.data() + 80, 4);
    EXPECT_EQ(version, 2012u);

    // A double-byte character that does not fit is left out whole: "中" is D6 D0.
    const std::string gbk = std::string(14, 'x') + "中";
    // The text is 16 bytes, 14 plus 2, and the field has no room for all of them and a terminator.
    // Cutting by bytes alone could leave the lone lead byte D6 at the end.
    const auto m = CLogonCodec::EncodeLogonMobile(gbk.c_str(), "", mi, cv);
    EXPECT_EQ(std::string(m.szMobile), std::string(14, 'x'));

    // The account text starts at 4 and its field runs to 67; from 68 to the record's end all bytes
    // are zero.
    const auto t = CLogonCodec::EncodeGetTokenQuisp(7, "portal");
    const auto tb = Bytes(t);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(tb.data() + 4)), "portal");
    for (std::size_t i = 68; i < tb.size(); ++i) {
        ASSERT_EQ(tb[i], 0) << "the token is sent empty";
    }

    // Sixty servers are cut to 50, and the size to send counts only the entries in use: 2 + 50 * 6
    // = 302. An empty list is just the 2-byte count. The unary + makes a temporary, so EXPECT_EQ
    // binds no reference to the record's field.
    std::vector<tagExpandedServer> servers(60, tagExpandedServer{0x0100007F, 9000});
    const auto e = CLogonCodec::EncodeExpandedKinds(servers);
    EXPECT_EQ(+e.wCount, 50);
    EXPECT_EQ(CLogonCodec::ExpandedKindsSize(e), 302);
    EXPECT_EQ(CLogonCodec::ExpandedKindsSize(CLogonCodec::EncodeExpandedKinds({})), 2);

    // The signature starts at 80 and the face follows at 208, which leaves 128 bytes for the
    // signature.
    const auto c = CLogonCodec::EncodeChangeInfo(9, "acc", "old", "new", "sig", 33);
    const auto cb = Bytes(c);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cb.data() + 64)), "new");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cb.data() + 80)), "sig");
    EXPECT_EQ(cb[208], 33);
}

// The three replies share their first 39 bytes. The KEY form then inserts 16 bytes and the QUISP
// form 64, which moves the e-mail from 39 to 55 or 103. The address follows 80 bytes after the
// e-mail and takes four bytes, which gives the minimums 123, 139 and 187.
TEST(LogonCodec, LogonResultsNeedTheirMinimumAndTakeTheirOwnFields) {
    struct Case {
        WORD sub;
        std::size_t minimum;
        std::size_t emailAt;
        std::size_t addressAt;
    };
    for (const Case& c :
         {Case{LS_SUB_LOGON_SUCCESS, 123, 39, 119}, Case{LS_SUB_LOGON_SUCCESS_KEY, 139, 55, 135},
          Case{LS_SUB_LOGON_SUCCESS_QUISP, 187, 103, 183}}) {
        std::vector<BYTE> p(c.minimum);
        PutValue<DWORD>(p, 0, 4242);
        PutValue<WORD>(p, 4, 17);
        p[6] = 1;
        PutText(p, 7, std::string(32, 'A')); // no terminator: read as 31
        // This has to be written before the e-mail. In the plain reply both start at 39, and the
        // longer e-mail text then covers the key completely.
        PutText(p, 39, "KEYKEY");
        PutText(p, c.emailAt, "me@example");
        PutValue<DWORD>(p, c.addressAt, 0x0100007F);
        EXPECT_FALSE(CLogonCodec::DecodeLogonResult(c.sub, p.data(), Size(p) - 1)) << c.sub;
        const auto r = CLogonCodec::DecodeLogonResult(c.sub, p.data(), Size(p));
        ASSERT_TRUE(r) << c.sub;
        EXPECT_EQ(r->dwUserID, 4242u);
        EXPECT_EQ(r->wFaceID, 17);
        EXPECT_EQ(r->cbSex, 1);
        EXPECT_EQ(std::string(r->szAccount), std::string(31, 'A'));
        EXPECT_EQ(std::string(r->szEmail), "me@example");
        EXPECT_EQ(r->dwClientIP, 0x0100007Fu);
        // Bytes 39 onward are a password in one reply and an account in another, so each field
        // must stay empty for the subs that do not carry it.
        EXPECT_EQ(std::string(r->szPassword), c.sub == LS_SUB_LOGON_SUCCESS_KEY ? "KEYKEY" : "");
        EXPECT_EQ(std::string(r->szQuispAccount), c.sub == LS_SUB_LOGON_SUCCESS_QUISP ? "KEYKEY" : "");
    }
}

TEST(LogonCodec, TokenAndCardTextsStopAtThePacketEnd) {
    // The token of LS_SUB_TOKEN is at 20, that of LS_SUB_TOKEN_QUISP at 68.
    std::vector<BYTE> token(148);
    PutValue<DWORD>(token, 0, 5);
    PutText(token, 20, "tok20");
    PutText(token, 68, "tok68");
    EXPECT_EQ(CLogonCodec::DecodeToken(LS_SUB_TOKEN, token.data(), Size(token))->strToken, "tok20");
    // 196 is 68 + 128, room for the whole token field of the second form. The first token is still
    // in the buffer at 20, so a decoder using the wrong offset would return it.
    token.resize(196);
    EXPECT_EQ(CLogonCodec::DecodeToken(LS_SUB_TOKEN_QUISP, token.data(), Size(token))->strToken, "tok68");

    // A short packet whose token has no terminator: read up to the packet's end, no further.
    std::vector<BYTE> shortToken(25, 'T');
    // The heap block is exactly as long as the packet, so a memory checker can catch a read even
    // one byte past the end. The token is the 25 - 20 = 5 bytes that are there.
    auto* heap = new BYTE[shortToken.size()];
    std::memcpy(heap, shortToken.data(), shortToken.size());
    EXPECT_EQ(CLogonCodec::DecodeToken(LS_SUB_TOKEN, heap, Size(shortToken))->strToken, "TTTTT");
    // With 20 bytes the packet ends where the token would begin, and it is refused.
    EXPECT_FALSE(CLogonCodec::DecodeToken(LS_SUB_TOKEN, heap, 20));
    delete[] heap;

    // A full token field without terminator gives 127 bytes.
    std::vector<BYTE> full(148, 'k');
    // The field is 148 - 20 = 128 bytes, and its last byte is given up for a terminator.
    EXPECT_EQ(CLogonCodec::DecodeToken(LS_SUB_TOKEN, full.data(), Size(full))->strToken.size(), 127u);

    auto* card = new BYTE[3]{'A', '1', 'C'};
    const tagPswCardChallenge shortCard = CLogonCodec::DecodePswCard(card, 3);
    EXPECT_EQ(shortCard.strText, "A1C");
    // Received is always compared over 32 bytes: the three that came, then 29 zeros.
    EXPECT_EQ(std::string(shortCard.Received.data(), 32), std::string("A1C") + std::string(29, '\0'));
    delete[] card;
    // The text stops at 31 bytes; the bytes handed back are the reply's first 32.
    std::vector<BYTE> longCard(100, 'z');
    // Byte 31 is the one where the two results differ: the text leaves it out, the bytes to hand
    // back keep it.
    longCard[31] = 'Q';
    const tagPswCardChallenge wide = CLogonCodec::DecodePswCard(longCard.data(), Size(longCard));
    EXPECT_EQ(wide.strText, std::string(31, 'z'));
    EXPECT_EQ(std::string(wide.Received.data(), 32), std::string(31, 'z') + "Q");
}

// The header is four bytes, with the close flag at 0, the kind of message at 1 and the text length
// at 2. The packet must be exactly 4 plus that length.
TEST(LogonCodec, SystemMessageLengthMustMatch) {
    std::vector<BYTE> p{1, LS_MSG_FLAG_BOX, 0, 0};
    auto m = CLogonCodec::DecodeSysMessage(p.data(), Size(p)); // empty text, still closes
    ASSERT_TRUE(m);
    EXPECT_EQ(m->cbCloseLink, 1);
    EXPECT_EQ(m->strText, "");
    PutText(p, 4, "hello");
    EXPECT_FALSE(CLogonCodec::DecodeSysMessage(p.data(), Size(p))) << "length field 0, packet 9";
    PutValue<WORD>(p, 2, 5);
    EXPECT_EQ(CLogonCodec::DecodeSysMessage(p.data(), Size(p))->strText, "hello");
    // 4 + 1025 = 1029, so the length does match here; the packet is refused because the text is
    // too long.
    std::vector<BYTE> big(1029);
    PutValue<WORD>(big, 2, 1025);
    EXPECT_FALSE(CLogonCodec::DecodeSysMessage(big.data(), Size(big)));
    EXPECT_FALSE(CLogonCodec::DecodeSysMessage(p.data(), 3));
}

// The box starts with a close byte, the style at 1, the text length at 5 and the text at 7.
// Entries follow until the packet ends, each with its own size, a 4-byte answer, an action byte
// and an address.
TEST(LogonCodec, ActionBoxEntriesEndAtABadSize) {
    std::vector<BYTE> p;
    p.push_back(0);
    PutValue<DWORD>(p, 1, 0x24);
    PutValue<WORD>(p, 5, 3);
    PutText(p, 7, "abc");
    // The offset is taken before anything is written, and the order of the writes matters: after
    // the answer the buffer is exactly at + 6 long, so push_back puts the action in its place. The
    // size counts the entry's own 7-byte head.
    auto entry = [&p](WORD size, DWORD answer, BYTE action, const std::string& address) {
        const std::size_t at = p.size();
        PutValue<WORD>(p, at, size);
        PutValue<DWORD>(p, at + 2, answer);
        p.push_back(action);
        PutText(p, at + 7, address);
    };
    entry(7 + 10, 6, 1, "http://a/x");                    // address without terminator: bounded by the entry
    entry(7 + 11, 7, 2, std::string("https://b/\0", 11)); // with one
    auto box = CLogonCodec::DecodeActionBox(p.data(), Size(p));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->strText, "abc");
    EXPECT_EQ(box->dwStyle, 0x24u);
    ASSERT_EQ(box->Entries.size(), 2u);
    EXPECT_EQ(box->Entries[0].strAddress, "http://a/x");
    EXPECT_EQ(box->Entries[1].dwAnswerID, 7u);
    EXPECT_EQ(box->Entries[1].strAddress, "https://b/");

    // Sizes 0 and 3 are smaller than an entry's head, and 0 would never move the reader forward;
    // 200 reaches past the 15 bytes that remain. Each ends the list but keeps the two good entries
    // before it.
    for (WORD bad : {WORD(0), WORD(3), WORD(200)}) {
        auto q = p;
        const std::size_t at = q.size();
        PutValue<WORD>(q, at, bad);
        PutValue<DWORD>(q, at + 2, 1);
        q.push_back(1);
        PutText(q, at + 7, "http://c");
        EXPECT_EQ(CLogonCodec::DecodeActionBox(q.data(), Size(q))->Entries.size(), 2u) << bad;
    }
    // A bad text length costs the whole box, unlike a bad entry, since the entries can only be
    // found after the text.
    PutValue<WORD>(p, 5, 2000);
    EXPECT_FALSE(CLogonCodec::DecodeActionBox(p.data(), Size(p))) << "text past the packet";
}

// Three single bytes are followed by three text lengths at 3, 5 and 7 and the texts from 9. The
// packet must be exactly as long as they say: 9 + 2 + 3 + 4 = 18.
TEST(LogonCodec, UpdateNoticeMustAddUp) {
    std::vector<BYTE> p{1, 2, 3};
    PutValue<WORD>(p, 3, 2);
    PutValue<WORD>(p, 5, 3);
    PutValue<WORD>(p, 7, 4);
    PutText(p, 9, "ab1.2http");
    auto n = CLogonCodec::DecodeUpdateNotice(p.data(), Size(p));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->cbAsk, 1);
    EXPECT_EQ(n->strFirstText, "ab");
    EXPECT_EQ(n->strVersion, "1.2");
    EXPECT_EQ(n->strAddress, "http");
    // One byte more than the sum is refused, as is a packet shorter than the 9-byte head.
    p.push_back(0);
    EXPECT_FALSE(CLogonCodec::DecodeUpdateNotice(p.data(), Size(p)));
    EXPECT_FALSE(CLogonCodec::DecodeUpdateNotice(p.data(), 8));

    // The lengths add up here, 9 + 300 = 309, so the notice is accepted and its version only cut
    // to 259 bytes.
    std::vector<BYTE> longVersion{0, 0, 0};
    PutValue<WORD>(longVersion, 3, 0);
    PutValue<WORD>(longVersion, 5, 300);
    PutValue<WORD>(longVersion, 7, 0);
    PutText(longVersion, 9, std::string(300, 'v'));
    EXPECT_EQ(CLogonCodec::DecodeUpdateNotice(longVersion.data(), Size(longVersion))->strVersion.size(),
              259u);
}

// A short packet is accepted and filled up with zeros, a long one is refused. The last argument
// tells whether a countdown may follow the record.
TEST(LogonCodec, MessageBoxIsCompletedSealedAndBounded) {
    std::vector<BYTE> p(200, 'x');
    p[186] = 77; // button count out of range
    auto box = CLogonCodec::DecodeMessageBox(p.data(), Size(p), false);
    ASSERT_TRUE(box);
    EXPECT_EQ(+box->MessageBox.cbButtonCount, 10);
    EXPECT_EQ(std::string(box->MessageBox.szTitle), std::string(31, 'x'));
    EXPECT_EQ(box->MessageBox.Buttons[1].szCaption[0], 0) << "completed with zeros";
    // The record is 3137 bytes and the countdown is a WORD right behind it, which makes 3139.
    // Without the countdown the same packet is two bytes too long.
    std::vector<BYTE> full(3139);
    PutValue<WORD>(full, 3137, 15);
    EXPECT_FALSE(CLogonCodec::DecodeMessageBox(full.data(), Size(full), false));
    EXPECT_EQ(CLogonCodec::DecodeMessageBox(full.data(), Size(full), true)->wCountdown + 0, 15);
    full.push_back(0);
    EXPECT_FALSE(CLogonCodec::DecodeMessageBox(full.data(), Size(full), true));
}

TEST(LogonCodec, ListRecordsAreWholeAndSealed) {
    // Two whole 48-byte records and one that lacks its last byte. With no zero anywhere, each text
    // must lose its last byte to the terminator.
    std::vector<BYTE> p(48 * 2 + 47, 'n');
    auto kinds = CLogonCodec::DecodeRecords<CMD_LS_KindItem>(p.data(), Size(p));
    ASSERT_EQ(kinds.size(), 2u) << "a remainder is ignored";
    EXPECT_EQ(std::string(kinds[1].szKindName), std::string(15, 'n'));
    EXPECT_EQ(std::string(kinds[1].szModuleName), std::string(15, 'n'));
    // 296 is one byte less than a web record, so no record is whole. The size claimed here must
    // stay below a full record, since p holds only 143 bytes.
    EXPECT_TRUE(CLogonCodec::DecodeRecords<CMD_LS_WebItem>(p.data(), 296).empty());
}

} // namespace
