#pragma once
// The framework's string class over GBK bytes, with the operations the system's code uses. Searches
// and edits step over double-byte characters as the framework's multi-byte build does: a trail
// byte is never taken for an ASCII character, so Find('\\') does not stop inside "纜". Comparisons
// are byte comparisons; CompareNoCase and the case changes fold ASCII letters only.

#include "platform/base/Types.h"

#include <concepts>
#include <cstdarg>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    // A null pointer is an empty string.
    CString(LPCSTR text);
    CString(LPCSTR text, int length);
    CString(char ch, int repeat = 1);
    CString(std::string_view text) : m_text(text) {}
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(LPCSTR text);
    CString& operator=(char ch);

    // The text of a string-table entry (defined with the string table, platform/user/StringTable.cpp);
    // FALSE and the string unchanged when the table has no such entry.
    BOOL LoadString(UINT nID);

    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    operator LPCSTR() const { return m_text.c_str(); }
    LPCSTR GetString() const { return m_text.c_str(); }
    const std::string& str() const { return m_text; }

    // Any integer index, so that neither int nor size_t is ambiguous with the pointer conversion.
    template <std::integral I> char operator[](I index) const { return GetAt(static_cast<int>(index)); }
    char GetAt(int index) const;
    void SetAt(int index, char ch);

    CString& operator+=(const CString& text);
    CString& operator+=(LPCSTR text);
    CString& operator+=(char ch);

    // strcmp order over unsigned bytes.
    int Compare(LPCSTR text) const;
    int CompareNoCase(LPCSTR text) const;

    void Format(LPCSTR format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(LPCSTR format, va_list args) __attribute__((format(printf, 2, 0)));
    void AppendFormat(LPCSTR format, ...) __attribute__((format(printf, 2, 3)));

    // Counts and positions are clamped to the text, as the framework does.
    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Right(int count) const;

    // The position of the first match at or after `start`, or -1.
    int Find(char ch, int start = 0) const;
    int Find(LPCSTR text, int start = 0) const;
    int ReverseFind(char ch) const;

    // Each returns the number of replacements or removals.
    int Replace(char from, char to);
    int Replace(LPCSTR from, LPCSTR to);
    int Remove(char ch);
    // Each returns the new length.
    int Insert(int index, char ch);
    int Insert(int index, LPCSTR text);
    int Delete(int index, int count = 1);

    CString& MakeLower();
    CString& MakeUpper();

    // Without an argument: white space (space, tab, CR, LF, VT, FF).
    CString& Trim();
    CString& Trim(char ch);
    CString& Trim(LPCSTR set);
    CString& TrimLeft();
    CString& TrimLeft(char ch);
    CString& TrimLeft(LPCSTR set);
    CString& TrimRight();
    CString& TrimRight(char ch);
    CString& TrimRight(LPCSTR set);

    // The leading characters that are (SpanIncluding) or are not (SpanExcluding) in `set`.
    CString SpanIncluding(LPCSTR set) const;
    CString SpanExcluding(LPCSTR set) const;
    // The next token from `start` on, skipping leading delimiters; `start` moves past the delimiter
    // that ends it, and becomes -1 (with an empty result) when no token is left.
    CString Tokenize(LPCSTR delimiters, int& start) const;

    // A writable buffer of at least `minLength` bytes plus the terminator; ReleaseBuffer ends the
    // text at `newLength`, or at its first zero when -1.
    LPSTR GetBuffer(int minLength = 0);
    LPSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

private:
    std::size_t TrimLeftCount(std::string_view set, bool whiteSpace) const;
    std::size_t TrimRightStart(std::string_view set, bool whiteSpace) const;

    std::string m_text;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, LPCSTR b);
CString operator+(LPCSTR a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, LPCSTR b);
bool operator==(LPCSTR a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, LPCSTR b);
bool operator!=(LPCSTR a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator<(const CString& a, LPCSTR b);
bool operator<(LPCSTR a, const CString& b);
