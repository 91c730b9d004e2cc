// The coin windows' pure rules: amounts as typed, the closing address, and the records they send
// and read, byte for byte against Python's struct.

#include "lobby/services/CoinRecords.h"
#include "lobby/services/DlgCoinService.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// What Python packs for `expression` (using struct), as hex.
std::string PythonHex(const std::string& expression) {
    // The parentheses make .hex() apply to the whole expression, so it may join several packed
    // parts. The script prints a single line, which is the one read back.
    test::ChildProcess python({ZB_PYTHON, "-c", "import struct; print((" + expression + ").hex())"});
    return python.NextLine();
}

// Writes lower-case digits, high half first, as Python's hex() does, so the two strings compare
// directly. Reading through unsigned char keeps bytes above 127 from going negative before the
// shift.
std::string Hex(const void* data, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<const unsigned char*>(data)[i];
        out.push_back(digits[byte >> 4]);
        out.push_back(digits[byte & 15]);
    }
    return out;
}

// Leading digits count and the rest is ignored, so "12abc" is 12. Commas are dropped only when the
// flag is set; otherwise "1,000" stops at the comma and gives 1. Ten digits give 0 even where the
// value would fit an int, while "500,000,000" passes, since its commas do not count towards the
// length.
TEST(CoinAmountTest, AmountsReadAsTheWindowsReadThem) {
    const struct {
        const char* text;
        bool commas;
        int amount;
    } cases[] = {
        {"10000", false, 10000}, {" 9999 ", false, 9999},  {"500000001", false, 500000001},
        {"abc", false, 0},       {"", false, 0},           {"12abc", false, 12},
        {"1,000", true, 1000},   {"1,000", false, 1},      {"500,000,000", true, 500000000},
        {"-5", false, -5},       {"1234567890", false, 0}, {",,,", true, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CDlgCoinService::ReadAmount(c.text, c.commas), c.amount) << c.text;
    }
}

// The host must be exactly "close", in either case, with a port, path or query allowed after it. A
// longer host, the same text inside a query, https and null do not close.
TEST(CoinAmountTest, OnlyAnHttpAddressOfTheHostCloseCloses) {
    const struct {
        const char* url;
        bool closes;
    } cases[] = {
        {"http://close", true},
        {"http://close/", true},
        {"HTTP://Close/now?x=1", true},
        {"http://close:80/", true},
        {"http://closed/", false},
        {"http://example.com/?http://close", false},
        {"https://close/", false},
        {"http://close.example.com/", false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CDlgCoinService::IsCloseAddress(c.url), c.closes) << (c.url != nullptr ? c.url : "null");
    }
}

TEST(CoinRecordsTest, RequestsAreTheServersRecordsByteForByte) {
    // The zero start matters: Python pads its fixed-length strings with zeros, so leftover bytes
    // behind a short text would break the comparison. The '<' format has no padding, so the record
    // must be 4 + 1 + 128 + 128 = 261 bytes.
    tagSafeBoxOperate operate{};
    operate.nAmount = 123456;
    operate.cbOperation = kSafeBoxWithdraw;
    std::strcpy(operate.szAnswer, "9999");
    std::strcpy(operate.szNote, "note");
    EXPECT_EQ(Hex(&operate, sizeof(operate)),
              PythonHex("struct.pack('<iB128s128s', 123456, 1, b'9999', b'note')"));
    tagTransferRequest request{};
    request.nGameID = 30002;
    std::strcpy(request.szName, "bob");
    request.nAmount = 1000;
    std::strcpy(request.szNote, "gift");
    EXPECT_EQ(Hex(&request, sizeof(request)),
              PythonHex("struct.pack('<i32si128s', 30002, b'bob', 1000, b'gift')"));
}

TEST(CoinRecordsTest, RepliesAreReadByTheirOffsetsAndTextsStayInside) {
    std::vector<BYTE> result(270, 0);
    result[0] = 1;
    const int carried = 777, stored = -3;
    // The numbers sit at offsets 2 and 6, which are not aligned for an int, hence memcpy. The text
    // starts at 14.
    std::memcpy(result.data() + 2, &carried, 4);
    std::memcpy(result.data() + 6, &stored, 4);
    std::memcpy(result.data() + 14, "成功", 4);
    const tagSafeBoxResult safe = ReadSafeBoxResult(result.data(), static_cast<WORD>(result.size()));
    EXPECT_TRUE(safe.bSuccess);
    EXPECT_EQ(safe.nCarried, 777);
    EXPECT_EQ(safe.nStored, -3);
    EXPECT_EQ(safe.strText, "成功");
    // A text with no zero ends with the payload, and never inside a character.
    std::vector<BYTE> full(270, 'x');
    full[0] = 0;
    // The text runs from offset 14 to 269, 256 bytes. The last is half a character and is dropped,
    // leaving 255.
    full[269] = 0xB3; // the lead byte of a character the payload cuts
    const tagSafeBoxResult cut = ReadSafeBoxResult(full.data(), static_cast<WORD>(full.size()));
    EXPECT_FALSE(cut.bSuccess);
    EXPECT_EQ(cut.strText, std::string(255, 'x'));

    std::vector<BYTE> guard(132, 0);
    const int coins = 200000;
    std::memcpy(guard.data(), &coins, 4);
    const tagSafeGuardInfo unguarded = ReadSafeGuardInfo(guard.data(), static_cast<WORD>(guard.size()));
    EXPECT_EQ(unguarded.nStored, 200000);
    EXPECT_TRUE(unguarded.strQuestion.empty());

    // This reply has its own layout: the coins carried at offset 9 and the text from 13.
    std::vector<BYTE> transfer(269, 0);
    transfer[0] = 1;
    std::memcpy(transfer.data() + 9, &coins, 4);
    std::memcpy(transfer.data() + 13, "ok", 2);
    const tagTransferResult sent = ReadTransferResult(transfer.data(), static_cast<WORD>(transfer.size()));
    EXPECT_TRUE(sent.bSuccess);
    EXPECT_EQ(sent.nCarried, 200000);
    EXPECT_EQ(sent.strText, "ok");
}

} // namespace
