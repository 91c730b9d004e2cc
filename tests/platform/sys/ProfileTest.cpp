/*
 * Checks the INI file calls against real files: reading strings, numbers, lists and checksummed
 * structs, and writing or deleting entries. Before each test the fixture writes the same sample
 * file, and File gives its path in a different case. Read tests compare the returned count as well
 * as the buffer, because cutting and list endings show in both. Write tests compare the whole file
 * with an expected text; in the long one each step builds on the file the step before left, so its
 * order matters.
 */
#include "platform/sys/Profile.h"

#include "platform/base/LastError.h"
#include "tests/support/TempFolders.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

using namespace platform;

namespace {

// Comments, blanks around names and values, quotes, a bare-LF section, a second [main] (which does
// not count), GBK text, bytes that are not GBK, and no line end after the last line.
const std::string kFile = "; a comment\r\n"
                          "[Main]\r\n"
                          "  Name = Zebulo \t\r\n"
                          "Quoted=\"  spaced  \"\r\n"
                          "Single='x'\r\n"
                          "Half=\"x\r\n"
                          "Empty=\r\n"
                          "Number=  -42\r\n"
                          "Hex=0x10\r\n"
                          "Mixed=12ab\r\n"
                          "Inline=value ; not a comment\r\n"
                          "Gbk=\xD6\xD0\xCE\xC4\r\n"
                          "Bad=\xFF\x81\r\n"
                          "\r\n"
                          "[ Other ]\n"
                          "key=lf\n"
                          "[main]\r\n"
                          "Name=second\r\n"
                          "[Last]\r\n"
                          "tail=end";

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override { m_folders.Write("app/Settings.ini", kFile); }
    // The file is written as app/Settings.ini, so calls that use this path also rely on folder and
    // file being found without regard to case. A write that missed the file would show as a failed
    // comparison of the original.
    std::string File() const { return m_folders.Windows("APP\\settings.INI"); }
    test::TempFolders m_folders;
};

// One lookup and its result. The size is what the call is told about the buffer, with room for the
// ending zero included, and the length of the expected text is also the expected return value.
struct StringCase {
    const char* section;
    const char* key;
    const char* fallback;
    DWORD size;
    std::string expected;
};

TEST_F(ProfileTest, StringsFollowWindowsRules) {
    const StringCase cases[] = {
        {"Main", "Name", "d", 64, "Zebulo"},
        {"MAIN", "nAmE", "d", 64, "Zebulo"},       // names without regard to case
        {" Main ", " Name ", "d", 64, "Zebulo"},   // names given with blanks
        {"Main", "Quoted", "d", 64, "  spaced  "}, // matching quotes taken off
        {"Main", "Single", "d", 64, "x"},          //
        {"Main", "Half", "d", 64, "\"x"},          // a lone quote stays
        {"Main", "Empty", "d", 64, ""},            // an empty value is no default
        {"Main", "Inline", "d", 64, "value ; not a comment"},
        {"Main", "Gbk", "d", 64, "\xD6\xD0\xCE\xC4"},
        {"Main", "Bad", "d", 64, "\xFF\x81"},    // bytes that are not GBK kept
        {"Other", "KEY", "d", 64, "lf"},         // bare LF, blanks in the header
        {"Last", "tail", "d", 64, "end"},        // no final line end
        {"Main", "missing", "def  ", 64, "def"}, // default without trailing blanks
        {"Main", "missing", nullptr, 64, ""},    // null default
        {"None", "Name", "d", 64, "d"},          // missing section
        {"Main", "Name", "d", 4, "Zeb"},         // cut to size - 1
        {"Main", "Gbk", "d", 4, "\xD6\xD0"},     // never inside a double-byte character
        {"Main", "Name", "d", 1, ""},
    };
    for (const StringCase& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key + " size " + std::to_string(c.size));
        char buffer[64];
        // The filler makes a missing end zero visible as extra letters after the value.
        std::memset(buffer, 'z', sizeof(buffer));
        DWORD length = GetPrivateProfileStringA(c.section, c.key, c.fallback, buffer, c.size, File().c_str());
        // The count leaves out the ending zero and is that of the cut text, not of the full value:
        // "Zebulo" with size 4 gives "Zeb" and 3. The GBK value with size 4 gives 2, because the
        // third byte that would fit is the first half of a character.
        EXPECT_EQ(length, c.expected.size());
        EXPECT_EQ(std::string(buffer), c.expected);
    }
}

TEST_F(ProfileTest, IntegersFollowWindowsRules) {
    // Reading stops at the first character that is no digit: "12ab" gives 12 and "0x10" gives 0. A
    // value with text but no leading number gives 0 and not the fallback, which is kept for an
    // empty value or a missing key.
    const struct {
        const char* key;
        INT fallback;
        INT expected;
    } cases[] = {
        {"Number", 7, -42}, {"Hex", 7, 0},     {"Mixed", 7, 12}, {"Name", 7, 0},
        {"Empty", 7, 7},    {"missing", 7, 7}, {"Quoted", 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The call returns an unsigned number, so -42 comes back as 4294967254 and needs the cast
        // to compare as signed.
        EXPECT_EQ(static_cast<INT>(GetPrivateProfileIntA("main", c.key, c.fallback, File().c_str())),
                  c.expected);
    }
    EXPECT_EQ(
        static_cast<INT>(GetPrivateProfileIntA("main", "Number", 3, m_folders.Windows("none.ini").c_str())),
        3);
}

// A list as the buffer holds it: the count excludes only the final zero.
std::string List(const char* buffer, DWORD length) {
    // The explicit length carries the text past its inner zeros. For "Main", "Other" and "Last"
    // the count is 5 + 6 + 5 = 16, each name with its zero, and one more byte takes in the zero
    // that ends the list.
    return std::string(buffer, length + 1);
}
// Turns a literal with inner zeros into a string of its full length, where the plain constructor
// would stop at the first zero. N includes the zero the compiler appends, so one is taken off and
// the written ones stay.
template <std::size_t N> std::string Bytes(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

TEST_F(ProfileTest, ListsEndWithTwoZerosAndAreCutToSizeMinusTwo) {
    char buffer[128];
    DWORD length = GetPrivateProfileSectionNamesA(buffer, sizeof(buffer), File().c_str());
    EXPECT_EQ(List(buffer, length), Bytes("Main\0Other\0Last\0\0"));
    // A null section asks for the section names, as the call above does, and the key and default
    // have no part in it.
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, "ignored", "d", buffer, sizeof(buffer), File().c_str()),
              length);

    // A null key lists the keys of the section. Name appears once, since the second [main] adds
    // nothing.
    length = GetPrivateProfileStringA("main", nullptr, "d", buffer, sizeof(buffer), File().c_str());
    EXPECT_EQ(List(buffer, length),
              Bytes("Name\0Quoted\0Single\0Half\0Empty\0Number\0Hex\0Mixed\0Inline\0Gbk\0Bad\0\0"));

    length = GetPrivateProfileSectionA("OTHER", buffer, sizeof(buffer), File().c_str());
    EXPECT_EQ(List(buffer, length), Bytes("key=lf\0\0"));

    std::memset(buffer, 'z', sizeof(buffer));
    // Of 8 bytes, 6 are left for names once the two ending zeros are set aside: "Main", its zero
    // and the "O" of "Other". The byte behind the stated size must keep its filler.
    EXPECT_EQ(GetPrivateProfileSectionNamesA(buffer, 8, File().c_str()), 6u);
    EXPECT_EQ(std::string(buffer, 8), Bytes("Main\0O\0\0"));
    EXPECT_EQ(buffer[8], 'z');

    length = GetPrivateProfileSectionA("none", buffer, sizeof(buffer), File().c_str());
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(std::string(buffer, 2), Bytes("\0\0"));
}

TEST_F(ProfileTest, AMissingFileGivesDefaultsAndEmptyLists) {
    std::string missing = m_folders.Windows("nowhere\\none.ini");
    char buffer[16];
    EXPECT_EQ(GetPrivateProfileStringA("a", "b", "fallback", buffer, sizeof(buffer), missing.c_str()), 8u);
    EXPECT_STREQ(buffer, "fallback");
    // Read straight after the call it belongs to, as a later call may replace the last error. The
    // default is delivered and the missing file is reported as well.
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetPrivateProfileSectionNamesA(buffer, sizeof(buffer), missing.c_str()), 0u);
    EXPECT_EQ(std::string(buffer, 2), Bytes("\0\0"));
}

TEST_F(ProfileTest, AFileShorterThanAStringsOwnBufferIsReadFromItsOwnText) {
    // A text this short lives inside its string object, which moves when the file is handed on.
    m_folders.Write("app/short.ini", "[Config]\r\nA=1");
    // The text is 13 bytes long, short enough for common string implementations to store inside
    // the object. A view into the text taken before the move would then point at the old object.
    const std::string file = m_folders.Windows("app\\short.ini");
    char buffer[16];
    EXPECT_EQ(GetPrivateProfileStringA("Config", "A", "d", buffer, sizeof(buffer), file.c_str()), 1u);
    EXPECT_STREQ(buffer, "1");
    // Six letters and the zero that ends the name; the final zero of the list is not counted.
    EXPECT_EQ(GetPrivateProfileSectionNamesA(buffer, sizeof(buffer), file.c_str()), 7u);
    EXPECT_STREQ(buffer, "Config");
}

TEST_F(ProfileTest, WritesKeepTheRestOfTheFileByteForByte) {
    const std::string file = File();
    ASSERT_TRUE(WritePrivateProfileStringA("MAIN", "name", "Vantorio", file.c_str()));
    std::string expected = kFile;
    // The 9 bytes are the old value with its blanks and tab, so the line becomes "  Name
    // =Vantorio". The indent, the key's own spelling and the blank before the equals sign stay.
    expected.replace(expected.find(" Zebulo \t"), 9, "Vantorio");
    EXPECT_EQ(m_folders.Read("app/Settings.ini"), expected);

    // A new key goes after the section's last line, before the blank line.
    ASSERT_TRUE(WritePrivateProfileStringA("Main", "Added", "1", file.c_str()));
    // The match starts at the line end of the "Bad" line; skipping its 2 bytes puts the new line
    // in front of the blank one.
    expected.insert(expected.find("\r\n\r\n[ Other ]") + 2, "Added=1\r\n");
    EXPECT_EQ(m_folders.Read("app/Settings.ini"), expected);

    // The last line had no line end.
    ASSERT_TRUE(WritePrivateProfileStringA("last", "more", "2", file.c_str()));
    // The first line end completes the old last line, the second belongs to the new one.
    expected += "\r\nmore=2\r\n";
    EXPECT_EQ(m_folders.Read("app/Settings.ini"), expected);

    ASSERT_TRUE(WritePrivateProfileStringA("New", "k", "v", file.c_str()));
    expected += "[New]\r\nk=v\r\n";
    EXPECT_EQ(m_folders.Read("app/Settings.ini"), expected);

    ASSERT_TRUE(WritePrivateProfileStringA("main", "bad", nullptr, file.c_str()));
    // A null value deletes the whole line: 4 bytes of "Bad=", 2 of value and 2 of line end make 8.
    expected.erase(expected.find("Bad="), 8);
    EXPECT_EQ(m_folders.Read("app/Settings.ini"), expected);

    // Deleting a section takes every copy of it, with its lines.
    ASSERT_TRUE(WritePrivateProfileStringA("MAIN", nullptr, nullptr, file.c_str()));
    // The comment above the first header belongs to no section and stays, while the blank line
    // before [ Other ] was part of [Main] and goes with it.
    EXPECT_EQ(m_folders.Read("app/Settings.ini"),
              "; a comment\r\n[ Other ]\nkey=lf\n[Last]\r\ntail=end\r\nmore=2\r\n[New]\r\nk=v\r\n");
}

TEST_F(ProfileTest, TheFirstWriteCreatesFolderAndFile) {
    std::string file = m_folders.Windows("new\\Folder\\User.ini");
    // Missing folders are created on the way, with the spelling given in the path.
    ASSERT_TRUE(WritePrivateProfileStringA("User", "Face", "3", file.c_str()));
    EXPECT_EQ(m_folders.Read("new/Folder/User.ini"), "[User]\r\nFace=3\r\n");
    // Deleting from a missing file succeeds and creates nothing.
    std::string other = m_folders.Windows("other\\none.ini");
    EXPECT_TRUE(WritePrivateProfileStringA("User", "Face", nullptr, other.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("User", nullptr, nullptr, other.c_str()));
    EXPECT_FALSE(std::filesystem::exists(m_folders.Linux("other/none.ini")));
}

TEST_F(ProfileTest, ALastLineEndingInABareCarriageReturnGetsItsLineEnd) {
    // A new key behind it, and a new section behind it: neither is glued onto the last line.
    for (const char* section : {"Last", "New"}) {
        SCOPED_TRACE(section);
        m_folders.Write("app/Settings.ini", "[Last]\r\ntail=end\r");
        ASSERT_TRUE(WritePrivateProfileStringA(section, "more", "2", File().c_str()));
        // An existing section takes the key directly; a new one needs its header first.
        const std::string head = std::string(section) == "Last" ? "" : "[New]\r\n";
        // The lone carriage return is completed to one full line end rather than followed by a
        // second one.
        EXPECT_EQ(m_folders.Read("app/Settings.ini"), "[Last]\r\ntail=end\r\n" + head + "more=2\r\n");
        char buffer[64];
        GetPrivateProfileStringA("Last", "tail", "", buffer, sizeof(buffer), File().c_str());
        EXPECT_STREQ(buffer, "end");
        GetPrivateProfileStringA(section, "more", "", buffer, sizeof(buffer), File().c_str());
        EXPECT_STREQ(buffer, "2");
    }
}

TEST_F(ProfileTest, ATwentyMegabyteLineIsCutAtTheBufferAndLeftAlone) {
    const std::string file = "[Main]\r\nLong=" + std::string(20 << 20, 'x') + "\r\nAfter=1\r\n";
    m_folders.Write("app/Settings.ini", file);
    char buffer[16];
    // 15 is the buffer size less the ending zero. The line itself holds 20 << 20, or 20971520,
    // letters.
    EXPECT_EQ(GetPrivateProfileStringA("Main", "Long", "", buffer, sizeof(buffer), File().c_str()), 15u);
    EXPECT_EQ(std::string(buffer), std::string(15, 'x'));
    EXPECT_EQ(GetPrivateProfileIntA("Main", "After", 0, File().c_str()), 1u);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both huge texts on a failure.
    EXPECT_TRUE(m_folders.Read("app/Settings.ini") == file);
}

TEST_F(ProfileTest, ALineBreakInAValueCannotAddLines) {
    ASSERT_TRUE(WritePrivateProfileStringA("Last", "text", "one\r\n[Main]\r\nName=evil", File().c_str()));
    char buffer[64];
    GetPrivateProfileStringA("Last", "text", "", buffer, sizeof(buffer), File().c_str());
    // The value ends at its first line break; the header and key behind it are not stored.
    EXPECT_STREQ(buffer, "one");
    GetPrivateProfileStringA("Main", "Name", "", buffer, sizeof(buffer), File().c_str());
    EXPECT_STREQ(buffer, "Zebulo");
}

TEST_F(ProfileTest, StructsCarryAChecksum) {
    const BYTE data[] = {0x01, 0xAB, 0xFF};
    ASSERT_TRUE(WritePrivateProfileStructA("Rows", "Data", data, sizeof(data), File().c_str()));
    char text[16];
    GetPrivateProfileStringA("Rows", "Data", "", text, sizeof(text), File().c_str());
    // The last two digits are the sum of the data bytes, cut to one byte: 0x01 + 0xAB + 0xFF =
    // 0x1AB, which leaves AB.
    EXPECT_STREQ(text, "01ABFFAB");
    BYTE read[3] = {};
    ASSERT_TRUE(GetPrivateProfileStructA("Rows", "Data", read, sizeof(read), File().c_str()));
    EXPECT_EQ(std::memcmp(read, data, sizeof(data)), 0);
    // The size asked for must match the stored one: 2 bytes out of 3 is a failure, not a partial
    // read.
    EXPECT_FALSE(GetPrivateProfileStructA("Rows", "Data", read, 2, File().c_str()));
    // The data digits are unchanged and the checksum is one too high, so the next read must be
    // refused.
    WritePrivateProfileStringA("Rows", "Data", "01ABFFAC", File().c_str());
    EXPECT_FALSE(GetPrivateProfileStructA("Rows", "Data", read, sizeof(read), File().c_str()));
    EXPECT_FALSE(GetPrivateProfileStructA("Rows", "None", read, sizeof(read), File().c_str()));
}

TEST_F(ProfileTest, ConcurrentWritersLoseNothing) {
    const std::string file = File();
    // Both threads add keys to the same section of one file. A write built on text read before the
    // other thread's write would drop that thread's key. The captured path outlives the threads,
    // as both are joined below.
    auto writer = [&file](const char* prefix) {
        for (int i = 0; i < 40; ++i) {
            std::string key = prefix + std::to_string(i);
            WritePrivateProfileStringA("Race", key.c_str(), "1", file.c_str());
        }
    };
    std::thread a(writer, "a");
    std::thread b(writer, "b");
    a.join();
    b.join();
    for (int i = 0; i < 40; ++i) {
        for (const char* prefix : {"a", "b"}) {
            std::string key = prefix + std::to_string(i);
            // The fallback is 0, so a lost key cannot pass for the 1 that was written.
            EXPECT_EQ(GetPrivateProfileIntA("Race", key.c_str(), 0, file.c_str()), 1u) << key;
        }
    }
    char buffer[16];
    GetPrivateProfileStringA("Last", "tail", "", buffer, sizeof(buffer), file.c_str());
    EXPECT_STREQ(buffer, "end");
}

} // namespace
