// The administrator's records: the broadcast packet, the row stored through the structure-in-INI
// functions against an independent (Python) encoding, the typed days and the scroll delta.

#include "lobby/services/ManagerMsg.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

TEST(ManagerMsgTest, TheBroadcastPacketIsTypeScopeAndTextCutInWholeCharacters) {
    // A packet is the type, the scope, a zero byte and then the text with no terminator, so "AB"
    // gives 3 + 2 = 5 bytes.
    EXPECT_EQ(manager::BuildAdminMessage(9, 1, "AB"), (std::vector<BYTE>{0x09, 0x01, 0x00, 0x41, 0x42}));
    // 255 bytes at most: 'a' and 127 characters fill them; after "ab" only 126 fit whole.
    EXPECT_EQ(manager::BuildAdminMessage(13, 2, "a" + std::string(300, '\xb0')).size(), 3u + 255u);
    // "ab" leaves 253 of the 255 text bytes. 126 two-byte characters take 252 of them, and the odd
    // byte stays unused rather than holding half a character: 2 + 252 = 254.
    const std::vector<BYTE> packet = manager::BuildAdminMessage(13, 2, "ab" + std::string(300, '\xb0'));
    EXPECT_EQ(packet.size(), 3u + 254u);
    EXPECT_EQ(packet[0], 13);
    EXPECT_EQ(packet[1], 2);
}

// Python's encoding of the form: the bytes in upper-case hex, then their sum modulo 256.
std::string PythonStructLine(const tagManagerMsg& message) {
    std::string hex;
    for (std::size_t i = 0; i < sizeof(message); ++i) {
        // Two hex digits and the terminator. The bytes are read as unsigned char because a
        // negative char would print as FFFFFFxx, cut here to "FF".
        char byte[3];
        std::snprintf(byte, sizeof(byte), "%02X", reinterpret_cast<const unsigned char*>(&message)[i]);
        hex += byte;
    }
    // The checksum is appended as two more digits: the bytes 01 FF add up to 256, so the line
    // would be "01FF00".
    const std::string script =
        "import sys; d = bytes.fromhex(sys.argv[1]); print(d.hex().upper() + '%02X' % (sum(d) % 256))";
    test::ChildProcess python;
    std::string out;
    if (python.Start({ZB_PYTHON, "-c", script, hex})) {
        python.WaitLine("", &out, 20000);
    }
    return out;
}

TEST(ManagerMsgTest, RowsGoThroughTheStructureInIniFormAndAWrongChecksumFails) {
    test::TempFolders folders;
    const std::string file = folders.Windows("ManagerMsg.ini");
    // The raw bytes of the whole structure are encoded and later compared with memcmp, the unused
    // end of the text included, so the row starts from {}.
    tagManagerMsg row{};
    std::strcpy(row.szMessage, "系统维护");
    row.nInterval = 30;
    row.nScope = 2;
    row.dwFirstDay = 1700000000;
    ASSERT_TRUE(manager::SaveRow(3, row, file.c_str()));
    const std::string text = folders.Read("ManagerMsg.ini");
    EXPECT_NE(text.find("[MSG3]"), std::string::npos);
    EXPECT_NE(text.find("Data=" + PythonStructLine(row)), std::string::npos) << text;

    tagManagerMsg back{};
    ASSERT_TRUE(manager::LoadRow(3, &back, file.c_str()));
    EXPECT_EQ(std::memcmp(&back, &row, sizeof(row)), 0);
    // Row 4 was never saved. The failed load also clears what the earlier one left in back: nScope
    // was 2 and is now 0.
    EXPECT_FALSE(manager::LoadRow(4, &back, file.c_str()));
    EXPECT_EQ(back.nScope, 0);

    // One checksum digit changed: the row does not load.
    std::string damaged = text;
    // The checksum ends the Data line, so the character before the line break is its last digit.
    const std::size_t end = damaged.find_first_of("\r\n", damaged.find("Data="));
    damaged[end - 1] = damaged[end - 1] == '0' ? '1' : '0';
    folders.Write("ManagerMsg.ini", damaged);
    EXPECT_FALSE(manager::LoadRow(3, &back, file.c_str()));
}

TEST(ManagerMsgTest, DaysOutsideTheRangeAreRefusedNotMoved) {
    // Accepted years run from 2007 to 2027, both included. Month 13, day 0, 29 February outside a
    // leap year, a missing part and trailing text are all refused.
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"2012-2-29", true}, {"2007-1-1", true},   {"2027-12-31", true}, {"2006-12-31", false},
                 {"2028-1-1", false}, {"2012-13-1", false}, {"2013-2-29", false}, {"2012-2-0", false},
                 {"2012-2", false},   {"abc", false},       {"2012-2-3x", false}};
    for (const auto& c : cases) {
        DWORD midnight = 0;
        EXPECT_EQ(manager::ParseDay(c.text, &midnight) != FALSE, c.ok) << c.text;
        if (c.ok) {
            // An accepted day must come back as the same text, so months and days are written
            // without leading zeros.
            EXPECT_EQ(manager::FormatDay(midnight), c.text);
        }
    }
}

TEST(ManagerMsgTest, TheRowsMoveByTheScrolledHeightInHundredths) {
    // The result is (first - second) * 24: (0 - 2) * 24 = -48 and (10 - 0) * 24 = 240, so a larger
    // second position gives a negative move.
    EXPECT_EQ(manager::ScrollDelta(0, 2), -48);
    EXPECT_EQ(manager::ScrollDelta(10, 0), 240);
    EXPECT_EQ(manager::ScrollDelta(0, 100), -2400);
}

} // namespace
