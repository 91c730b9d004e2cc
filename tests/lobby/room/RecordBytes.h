#pragma once
// Builds records byte by byte for the decoder tests, little-endian.

#include "platform/base/Types.h"

#include <string>
#include <vector>

namespace test::room {

class CRecordBytes {
public:
    CRecordBytes& Byte(int v) {
        m_Bytes.push_back(static_cast<BYTE>(v));
        return *this;
    }
    CRecordBytes& Word(int v) { return Byte(v).Byte(v >> 8); }
    CRecordBytes& Dword(long long v) { return Word(static_cast<int>(v)).Word(static_cast<int>(v >> 16)); }
    CRecordBytes& Text(const std::string& text) {
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        return *this;
    }
    CRecordBytes& Zeros(std::size_t n) {
        m_Bytes.insert(m_Bytes.end(), n, 0);
        return *this;
    }
    // An item of the user records: type, total length, data.
    CRecordBytes& Item(int type, const CRecordBytes& data) {
        Byte(type).Byte(static_cast<int>(data.Size() + 2));
        m_Bytes.insert(m_Bytes.end(), data.m_Bytes.begin(), data.m_Bytes.end());
        return *this;
    }
    CRecordBytes& Append(const CRecordBytes& more) {
        m_Bytes.insert(m_Bytes.end(), more.m_Bytes.begin(), more.m_Bytes.end());
        return *this;
    }
    void PutWord(std::size_t at, int v) {
        m_Bytes[at] = static_cast<BYTE>(v);
        m_Bytes[at + 1] = static_cast<BYTE>(v >> 8);
    }
    const BYTE* Data() const { return m_Bytes.data(); }
    WORD Size() const { return static_cast<WORD>(m_Bytes.size()); }
    std::vector<BYTE>& Vector() { return m_Bytes; }

private:
    std::vector<BYTE> m_Bytes;
};

// A user-enter record: the head with the lengths of name, club name and score, then those parts
// and the items; the total length is the whole record unless given.
inline CRecordBytes UserEnterRecord(DWORD userID, const std::string& name, const std::string& club,
                                    const std::vector<BYTE>& score, const CRecordBytes& items, int extra = 0,
                                    int total = -1) {
    CRecordBytes r;
    const std::size_t whole = 32 + name.size() + club.size() + score.size() + items.Size();
    r.Word(total >= 0 ? total : static_cast<int>(whole)).Dword(userID).Word(7).Word(0x5A01).Word(12).Word(30);
    r.Word(4).Dword(99).Dword(0x60).Byte(1).Byte(3).Byte(2).Byte(30);
    r.Byte(static_cast<int>(name.size())).Byte(static_cast<int>(club.size())).Byte(extra);
    r.Byte(static_cast<int>(score.size())).Text(name).Text(club);
    for (BYTE b : score) {
        r.Byte(b);
    }
    return r.Append(items);
}

} // namespace test::room
