/*
 * Implements the string class on a std::string of GBK bytes. Positions, counts and lengths are
 * bytes, while the searching, replacing and trimming loops advance by CharLength, so they look
 * only at places where a character starts. Pointers pass through View, which makes null an empty
 * text, and the cutting and inserting methods pass their numbers through Clamp. The trim, span and
 * token methods build on each other: TrimLeftCount serves SpanIncluding, and both span methods
 * serve Tokenize.
 */
#include "platform/base/CString.h"

#include "platform/base/Format.h"
#include "platform/base/Gbk.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

// The length of the character at `i`: 2 for a lead byte with its trail, otherwise 1.
std::size_t CharLength(std::string_view text, std::size_t i) {
    // A lead byte in last place has no trail and counts as 1, so a step of CharLength never passes
    // the end.
    return (platform::IsGbkLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
}

// Whether the character (one or two bytes) is one of the characters of `set`.
bool InSet(std::string_view set, std::string_view ch) {
    // The set is walked by characters too, so a trail byte inside it cannot match a single-byte
    // character. An empty set matches nothing.
    for (std::size_t i = 0; i < set.size(); i += CharLength(set, i)) {
        if (set.substr(i, CharLength(set, i)) == ch) {
            return true;
        }
    }
    return false;
}

std::string_view View(LPCSTR text) {
    return text ? std::string_view(text) : std::string_view();
}

// Brings a signed position or count into 0..limit: with limit 5, -3 becomes 0 and 10 becomes 5.
std::size_t Clamp(int value, std::size_t limit) {
    return value < 0 ? 0 : std::min(static_cast<std::size_t>(value), limit);
}

int ByteCompare(std::string_view a, std::string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    // memcmp compares unsigned bytes, so GBK bytes from 0x80 up sort behind ASCII. When the common
    // part is equal the shorter text is smaller: "ab" comes before "abc".
    int rc = std::memcmp(a.data(), b.data(), n);
    if (rc != 0) {
        return rc < 0 ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

CString::CString(LPCSTR text) : m_text(View(text)) {}

// Copies exactly `length` bytes, zeros included, so that many must be readable at `text`. A null
// pointer or a length of 0 or less gives an empty string.
CString::CString(LPCSTR text, int length) {
    if (text != nullptr && length > 0) {
        m_text.assign(text, static_cast<std::size_t>(length));
    }
}

CString::CString(char ch, int repeat) : m_text(repeat > 0 ? static_cast<std::size_t>(repeat) : 0, ch) {}

CString& CString::operator=(LPCSTR text) {
    m_text = View(text);
    return *this;
}

CString& CString::operator=(char ch) {
    m_text.assign(1, ch);
    return *this;
}

// An index outside the text reads as '\0', so a loop may look one place past the last byte.
char CString::GetAt(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < m_text.size()
               ? m_text[static_cast<std::size_t>(index)]
               : '\0';
}

// Replaces one byte and never lengthens the text: an index outside it is ignored.
void CString::SetAt(int index, char ch) {
    if (index >= 0 && static_cast<std::size_t>(index) < m_text.size()) {
        m_text[static_cast<std::size_t>(index)] = ch;
    }
}

CString& CString::operator+=(const CString& text) {
    m_text += text.m_text;
    return *this;
}

CString& CString::operator+=(LPCSTR text) {
    m_text += View(text);
    return *this;
}

CString& CString::operator+=(char ch) {
    m_text += ch;
    return *this;
}

int CString::Compare(LPCSTR text) const {
    return ByteCompare(m_text, View(text));
}

int CString::CompareNoCase(LPCSTR text) const {
    return platform::GbkCompareNoCase(m_text, View(text));
}

void CString::FormatV(LPCSTR format, va_list args) {
    // The result is complete before m_text changes, so an argument may point into this very
    // string.
    m_text = platform::FormatStringV(format, args);
}

void CString::Format(LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    m_text += platform::FormatStringV(format, args);
    va_end(args);
}

CString CString::Left(int count) const {
    return CString(std::string_view(m_text).substr(0, Clamp(count, m_text.size())));
}

// The full length is more than is left after `first`, and the other overload clamps it to the
// rest.
CString CString::Mid(int first) const {
    return Mid(first, GetLength());
}

// The count is clamped to what follows `begin`: Mid(3, 10) of "hello" begins at 3, takes 2 and
// gives "lo".
CString CString::Mid(int first, int count) const {
    std::size_t begin = Clamp(first, m_text.size());
    return CString(std::string_view(m_text).substr(begin, Clamp(count, m_text.size() - begin)));
}

CString CString::Right(int count) const {
    std::size_t n = Clamp(count, m_text.size());
    return CString(std::string_view(m_text).substr(m_text.size() - n));
}

int CString::Find(char ch, int start) const {
    return Find(std::string(1, ch).c_str(), start);
}

// `start` must be the first byte of a character, because the walk takes it as one. It may equal
// the length, where only an empty text is found; an empty text is found at `start` itself.
int CString::Find(LPCSTR text, int start) const {
    std::string_view needle = View(text);
    if (start < 0 || static_cast<std::size_t>(start) > m_text.size()) {
        return -1;
    }
    std::string_view hay(m_text);
    for (std::size_t i = static_cast<std::size_t>(start); i + needle.size() <= hay.size();
         i += CharLength(hay, i)) {
        if (hay.substr(i, needle.size()) == needle) {
            return static_cast<int>(i);
        }
        if (i == hay.size()) {
            break;
        }
    }
    return -1;
}

// Walks forward and remembers the last match, because going backwards a trail byte could not be
// told from a single-byte character.
int CString::ReverseFind(char ch) const {
    int found = -1;
    for (std::size_t i = 0; i < m_text.size(); i += CharLength(m_text, i)) {
        if (CharLength(m_text, i) == 1 && m_text[i] == ch) {
            found = static_cast<int>(i);
        }
    }
    return found;
}

int CString::Replace(char from, char to) {
    int count = 0;
    for (std::size_t i = 0; i < m_text.size(); i += CharLength(m_text, i)) {
        // The length test keeps lead bytes from matching, and the step of 2 passes over their
        // trail bytes.
        if (CharLength(m_text, i) == 1 && m_text[i] == from) {
            m_text[i] = to;
            ++count;
        }
    }
    return count;
}

// Copies into a new string and goes on behind each match in the old one, so inserted text is not
// searched again: "a" to "aa" turns "aa" into "aaaa" and returns 2. An empty `from` changes
// nothing; an empty or null `to` deletes the matches.
int CString::Replace(LPCSTR from, LPCSTR to) {
    std::string_view needle = View(from);
    std::string_view replacement = View(to);
    if (needle.empty()) {
        return 0;
    }
    std::string out;
    int count = 0;
    std::string_view text(m_text);
    for (std::size_t i = 0; i < text.size();) {
        if (text.substr(i, needle.size()) == needle) {
            out += replacement;
            i += needle.size();
            ++count;
        } else {
            std::size_t length = CharLength(text, i);
            out += text.substr(i, length);
            i += length;
        }
    }
    // `from` and `to` may point into this string, as m_text is replaced only after the last use of
    // both.
    m_text = std::move(out);
    return count;
}

int CString::Remove(char ch) {
    std::string out;
    int count = 0;
    for (std::size_t i = 0; i < m_text.size(); i += CharLength(m_text, i)) {
        std::size_t length = CharLength(m_text, i);
        if (length == 1 && m_text[i] == ch) {
            ++count;
        } else {
            // A double-byte character is copied whole, even if its trail byte equals `ch`.
            out.append(m_text, i, length);
        }
    }
    m_text = std::move(out);
    return count;
}

int CString::Insert(int index, char ch) {
    return Insert(index, std::string(1, ch).c_str());
}

// A negative index inserts at the front and one behind the end appends.
int CString::Insert(int index, LPCSTR text) {
    m_text.insert(Clamp(index, m_text.size()), View(text));
    return GetLength();
}

int CString::Delete(int index, int count) {
    std::size_t begin = Clamp(index, m_text.size());
    // Delete(3, 10) on "hello" removes the 2 bytes from position 3 on and returns 3.
    m_text.erase(begin, Clamp(count, m_text.size() - begin));
    return GetLength();
}

CString& CString::MakeLower() {
    m_text = platform::GbkToLower(m_text);
    return *this;
}

CString& CString::MakeUpper() {
    m_text = platform::GbkToUpper(m_text);
    return *this;
}

// Counts the bytes of the leading characters to trim. With `whiteSpace` true, `set` is ignored and
// only single-byte white space counts; otherwise whole characters are looked up in `set`.
std::size_t CString::TrimLeftCount(std::string_view set, bool whiteSpace) const {
    std::size_t i = 0;
    while (i < m_text.size()) {
        std::size_t length = CharLength(m_text, i);
        std::string_view ch = std::string_view(m_text).substr(i, length);
        bool trims =
            whiteSpace ? (length == 1 && kWhiteSpace.find(ch[0]) != std::string_view::npos) : InSet(set, ch);
        if (!trims) {
            break;
        }
        i += length;
    }
    return i;
}

// Finds where the trailing run of trimmed characters begins; the length of the text means there is
// no such run.
std::size_t CString::TrimRightStart(std::string_view set, bool whiteSpace) const {
    // Walk forward, since only a forward walk knows where characters start.
    std::size_t start = m_text.size();
    for (std::size_t i = 0; i < m_text.size();) {
        std::size_t length = CharLength(m_text, i);
        std::string_view ch = std::string_view(m_text).substr(i, length);
        bool trims =
            whiteSpace ? (length == 1 && kWhiteSpace.find(ch[0]) != std::string_view::npos) : InSet(set, ch);
        if (!trims) {
            // A character that stays ends the current run. In "a b  " the run opened at 1 is
            // dropped at "b", and the one opened at 3 lasts to the end, so 3 is returned.
            start = m_text.size();
        } else if (start == m_text.size()) {
            start = i;
        }
        i += length;
    }
    return start;
}

CString& CString::TrimLeft() {
    m_text.erase(0, TrimLeftCount({}, true));
    return *this;
}

CString& CString::TrimLeft(char ch) {
    return TrimLeft(std::string(1, ch).c_str());
}

CString& CString::TrimLeft(LPCSTR set) {
    m_text.erase(0, TrimLeftCount(View(set), false));
    return *this;
}

CString& CString::TrimRight() {
    // Erases from the found position to the end, which is nothing when the position is the length.
    m_text.erase(TrimRightStart({}, true));
    return *this;
}

CString& CString::TrimRight(char ch) {
    return TrimRight(std::string(1, ch).c_str());
}

CString& CString::TrimRight(LPCSTR set) {
    m_text.erase(TrimRightStart(View(set), false));
    return *this;
}

CString& CString::Trim() {
    return TrimRight().TrimLeft();
}

CString& CString::Trim(char ch) {
    return TrimRight(ch).TrimLeft(ch);
}

CString& CString::Trim(LPCSTR set) {
    return TrimRight(set).TrimLeft(set);
}

CString CString::SpanIncluding(LPCSTR set) const {
    return Left(static_cast<int>(TrimLeftCount(View(set), false)));
}

CString CString::SpanExcluding(LPCSTR set) const {
    std::string_view chars = View(set);
    std::size_t i = 0;
    // An empty or null set stops nowhere, so the whole text is returned.
    while (i < m_text.size() && !InSet(chars, std::string_view(m_text).substr(i, CharLength(m_text, i)))) {
        i += CharLength(m_text, i);
    }
    return Left(static_cast<int>(i));
}

// On "a,,b" with "," and start 0 the calls give "a" (start 2), then "b" (start 5), then an empty
// string and -1. Tokens are never empty, so an empty result means the end, and a start of -1 stays
// -1.
CString CString::Tokenize(LPCSTR delimiters, int& start) const {
    if (start < 0 || static_cast<std::size_t>(start) >= m_text.size()) {
        start = -1;
        return CString();
    }
    CString rest = Mid(start);
    // Without delimiters the rest is one token; `start` at the length makes the next call report
    // the end.
    if (View(delimiters).empty()) {
        start = GetLength();
        return rest;
    }
    int skipped = rest.SpanIncluding(delimiters).GetLength();
    // Only delimiters are left, so there is no further token.
    if (skipped == rest.GetLength()) {
        start = -1;
        return CString();
    }
    CString token = rest.Mid(skipped).SpanExcluding(delimiters);
    int from = start + skipped;
    start = from + token.GetLength() + 1;
    return token;
}

// Keeps the present text and fills the added bytes with zeros; it never shortens. Until
// ReleaseBuffer is called, GetLength reports the enlarged size, and a change to the string through
// another method may invalidate the pointer.
LPSTR CString::GetBuffer(int minLength) {
    if (minLength > GetLength()) {
        m_text.resize(static_cast<std::size_t>(minLength));
    }
    return m_text.data();
}

// Unlike GetBuffer this also cuts: the text gets exactly `length` bytes, or none for a negative
// value.
LPSTR CString::GetBufferSetLength(int length) {
    m_text.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0) {
        // The search for the zero is bounded by the size, so a buffer filled to its last byte
        // keeps its whole length. After GetBuffer(260) and writing "abc" with its zero, the length
        // becomes 3.
        m_text.resize(strnlen(m_text.data(), m_text.size()));
    } else {
        // A length beyond the buffer is held to its size, so no bytes are added here.
        m_text.resize(std::min(static_cast<std::size_t>(newLength), m_text.size()));
    }
}

namespace {
// Copies the left operand through the constructor that fits its type, then appends the right one;
// a null pointer on either side adds nothing.
template <typename A, typename B> CString Concat(const A& a, const B& b) {
    CString out(a);
    out += b;
    return out;
}
} // namespace

CString operator+(const CString& a, const CString& b) {
    return Concat(a, b);
}
CString operator+(const CString& a, LPCSTR b) {
    return Concat(a, b);
}
CString operator+(LPCSTR a, const CString& b) {
    return Concat(a, b);
}
CString operator+(const CString& a, char b) {
    return Concat(a, b);
}
CString operator+(char a, const CString& b) {
    return Concat(a, b);
}

// Compares all bytes, also those behind an embedded zero; the overloads with a pointer see that
// operand only up to its first zero.
bool operator==(const CString& a, const CString& b) {
    return a.str() == b.str();
}
bool operator==(const CString& a, LPCSTR b) {
    return a.Compare(b) == 0;
}
bool operator==(LPCSTR a, const CString& b) {
    return b.Compare(a) == 0;
}
bool operator!=(const CString& a, const CString& b) {
    return !(a == b);
}
bool operator!=(const CString& a, LPCSTR b) {
    return !(a == b);
}
bool operator!=(LPCSTR a, const CString& b) {
    return !(a == b);
}
bool operator<(const CString& a, const CString& b) {
    return a.Compare(b) < 0;
}
bool operator<(const CString& a, LPCSTR b) {
    return a.Compare(b) < 0;
}
// Compare is called on the right operand here, so the test is turned round: a < b when b compares
// greater than a.
bool operator<(LPCSTR a, const CString& b) {
    return b.Compare(a) > 0;
}
