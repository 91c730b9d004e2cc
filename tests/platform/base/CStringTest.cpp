/*
 * Checks CString, the platform's string class, by feeding it short fixed texts and comparing the
 * results. Cases build their own strings and share just one constant, so they can run in any
 * order. Much of the checking turns on two-byte GBK characters whose second byte equals an ASCII
 * character: searching, replacing, trimming and case folding must treat such a pair as one unit.
 */
#include "platform/base/CString.h"

#include <gtest/gtest.h>

namespace {

// "纜" is 0xE7 0x5C in GBK: its trail byte is a backslash. "中" is 0xD6 0xD0.
const char* const kTrailBackslash = "\xE7\x5C";

TEST(CStringTest, ConstructionAndAccess) {
    EXPECT_TRUE(CString().IsEmpty());
    EXPECT_TRUE(CString(static_cast<LPCSTR>(nullptr)).IsEmpty());
    EXPECT_EQ(CString("abcdef", 3), "abc");
    EXPECT_EQ(CString('x', 3), "xxx");
    CString s("hello");
    EXPECT_EQ(s.GetLength(), 5);
    EXPECT_EQ(s[1], 'e');
    EXPECT_EQ(s[std::size_t{4}], 'o');
    s.SetAt(0, 'J');
    EXPECT_STREQ(static_cast<LPCSTR>(s), "Jello");
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CStringTest, ConcatenationAndComparison) {
    CString s = CString("a") + "b" + 'c';
    s += CString("d");
    s += "e";
    s += 'f';
    EXPECT_EQ(s, "abcdef");
    EXPECT_EQ("x" + CString("y"), "xy");
    EXPECT_EQ('x' + CString("y"), "xy");
    EXPECT_TRUE(CString("abc") != "abd");
    EXPECT_TRUE(CString("ABC") < CString("abc"));
    // 'a' is 0x61 and the lead byte 0xD6; read as signed char, 0xD6 would be -42 and sort first.
    EXPECT_TRUE(CString("a") < CString("\xD6\xD0")); // unsigned bytes
    EXPECT_LT(CString("abc").Compare("abd"), 0);
    EXPECT_EQ(CString("Skin.INI").CompareNoCase("skin.ini"), 0);
    // A trail byte that looks like a letter is not folded.
    EXPECT_NE(CString("\xB0\x41").CompareNoCase("\xB0\x61"), 0);
}

TEST(CStringTest, Format) {
    CString s;
    s.Format("%s\\%s\\%03d", "a", "b", 7);
    EXPECT_EQ(s, "a\\b\\007");
    s.AppendFormat("-%x", 255);
    EXPECT_EQ(s, "a\\b\\007-ff");
    // Long enough to show that the result is not cut to a small buffer: 5000 characters and the
    // "!" make 5001.
    std::string big(5000, 'z');
    s.Format("%s!", big.c_str());
    EXPECT_EQ(s.GetLength(), 5001);
}

struct SliceCase {
    CString result;
    const char* expected;
};

TEST(CStringTest, SlicesAreClamped) {
    const CString s("abcdef");
    // Out-of-range arguments are clamped, not refused. Mid(-3, 2) moves the start to 0 but keeps
    // the count of 2, hence "ab".
    const SliceCase cases[] = {
        {s.Left(2), "ab"},       {s.Left(-1), ""},       {s.Left(99), "abcdef"}, {s.Mid(4), "ef"},
        {s.Mid(-3, 2), "ab"},    {s.Mid(2, 99), "cdef"}, {s.Mid(9), ""},         {s.Right(2), "ef"},
        {s.Right(99), "abcdef"}, {s.Right(-2), ""},
    };
    for (const SliceCase& c : cases) {
        EXPECT_EQ(c.result, c.expected);
    }
}

TEST(CStringTest, SearchesStepOverDoubleByteCharacters) {
    CString path = CString("C:\\") + kTrailBackslash + "\\x.ini";
    EXPECT_EQ(path.Find('\\'), 2);
    EXPECT_EQ(path.Find('\\', 3), 5);
    EXPECT_EQ(path.ReverseFind('\\'), 5);
    EXPECT_EQ(CString(kTrailBackslash).Find('\\'), -1);
    EXPECT_EQ(CString("abcabc").Find("bc", 2), 4);
    // An empty pattern matches where the search starts; a start beyond the end finds nothing.
    EXPECT_EQ(CString("abc").Find("", 1), 1);
    EXPECT_EQ(CString("abc").Find("c", 9), -1);
    EXPECT_EQ(CString("abc").Find('z'), -1);
}

TEST(CStringTest, EditsStepOverDoubleByteCharacters) {
    // Three bytes here are 0x5C, but the middle one is a trail byte, so two are replaced.
    CString s = CString("a\\") + kTrailBackslash + "\\b";
    EXPECT_EQ(s.Replace('\\', '/'), 2);
    EXPECT_EQ(s, CString("a/") + kTrailBackslash + "/b");
    CString t = CString(kTrailBackslash) + "\\\\";
    EXPECT_EQ(t.Remove('\\'), 2);
    EXPECT_EQ(t, kTrailBackslash);
    CString u("one two one");
    EXPECT_EQ(u.Replace("one", "1"), 2);
    EXPECT_EQ(u, "1 two 1");
    EXPECT_EQ(u.Replace("", "x"), 0);
    // Insert and Delete return the new length: 7 + 1 = 8, then 9 with the index 99 clamped to the
    // end.
    EXPECT_EQ(u.Insert(1, "+"), 8);
    EXPECT_EQ(u.Insert(99, '!'), 9);
    EXPECT_EQ(u, "1+ two 1!");
    EXPECT_EQ(u.Delete(1, 2), 7);
    EXPECT_EQ(u.Delete(5, 99), 5);
    EXPECT_EQ(u, "1two ");
}

TEST(CStringTest, CaseAndTrimming) {
    // Joined from pieces because in a single literal the escape \x41 would also swallow "Cd" as
    // hex digits.
    CString s = CString("Ab") + "\xB0\x41" + "Cd";
    EXPECT_EQ(CString(s).MakeLower(), CString("ab") + "\xB0\x41" + "cd");
    EXPECT_EQ(CString(s).MakeUpper(), CString("AB") + "\xB0\x41" + "CD");
    EXPECT_EQ(CString(" \t x y \r\n").Trim(), "x y");
    EXPECT_EQ(CString("  x  ").TrimLeft(), "x  ");
    EXPECT_EQ(CString("  x  ").TrimRight(), "  x");
    EXPECT_EQ(CString("xxaxx").Trim('x'), "a");
    // The argument is a set of characters, so their order does not matter.
    EXPECT_EQ(CString("[-a-]").Trim("[]-"), "a");
    // A trail byte equal to a trimmed character stays with its lead byte.
    EXPECT_EQ(CString(CString("a") + kTrailBackslash).TrimRight('\\'), CString("a") + kTrailBackslash);
}

TEST(CStringTest, SpansAndTokens) {
    EXPECT_EQ(CString("123abc").SpanIncluding("0123456789"), "123");
    EXPECT_EQ(CString("key=value").SpanExcluding("=;"), "key");
    CString line(";;a;bb;;c;");
    int pos = 0;
    std::vector<std::string> tokens;
    // The position, not the token, ends the loop: it becomes -1 only on the call that finds no
    // further token, so "c" is still collected.
    for (CString token = line.Tokenize(";", pos); pos != -1; token = line.Tokenize(";", pos)) {
        tokens.push_back(token.GetString());
    }
    EXPECT_EQ(tokens, (std::vector<std::string>{"a", "bb", "c"}));
    pos = 0;
    EXPECT_EQ(CString(";;;").Tokenize(";", pos), "");
    EXPECT_EQ(pos, -1);
}

TEST(CStringTest, Buffers) {
    CString s;
    char* buffer = s.GetBuffer(16);
    std::strcpy(buffer, "written");
    // Writing through the pointer does not update the length; without an argument it is measured
    // up to the terminating zero.
    s.ReleaseBuffer();
    EXPECT_EQ(s, "written");
    EXPECT_EQ(s.GetLength(), 7);
    buffer = s.GetBufferSetLength(3);
    buffer[0] = 'W';
    s.ReleaseBuffer(3);
    EXPECT_EQ(s, "Wri");
    s.GetBuffer(8);
    s.ReleaseBuffer(2);
    EXPECT_EQ(s, "Wr");
}

} // namespace
