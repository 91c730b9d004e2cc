/*
 * Turns the room's column descriptors into a map from column type to offset, which GetColumnValue
 * then uses to cut one column out of a raw score buffer. Parse must have succeeded first.
 */
#include "frame/core/ScoreParser.h"

#include <cstring>

BOOL CScoreParser::Parse(const void* data, int length) {
    // Cleared before the checks, so a refused description also disables the columns loaded
    // earlier.
    m_Loaded = FALSE;
    constexpr int kRecord = static_cast<int>(sizeof(CMD_GR_ScoreColumn));
    if (data == nullptr || length <= 0 || length % kRecord != 0 || length > kStoreBytes) {
        return FALSE;
    }
    std::memcpy(m_Description, data, static_cast<std::size_t>(length));
    m_DescriptionLength = length;
    m_Columns.clear();
    int offset = 0;
    for (int at = 0; at < length; at += kRecord) {
        ScoreColumnDetailInfo detail{};
        std::memcpy(&detail.column, m_Description + at, sizeof(detail.column));
        detail.offset = offset;
        // Offsets are running sums: sizes 4, 8 and 2 give offsets 0, 4 and 12 and a total of 14.
        offset += detail.column.cbSize;
        // A later column of the same type stands for it; the earlier still takes its bytes.
        m_Columns[detail.column.cbType] = detail;
    }
    m_Total = offset;
    m_Loaded = TRUE;
    return TRUE;
}

BOOL CScoreParser::GetColumnValue(const void* buffer, int bufferLength, int type, void* out,
                                  int outLength) const {
    if (!m_Loaded || m_Total == 0 || buffer == nullptr || out == nullptr || bufferLength <= 0 ||
        bufferLength != m_Total) {
        return FALSE;
    }
    auto found = m_Columns.find(type);
    if (found == m_Columns.end() || outLength < found->second.column.cbSize) {
        return FALSE;
    }
    // Clears the whole of out first, so a 2-byte column read into a 4-byte integer leaves no stale
    // upper bytes.
    std::memset(out, 0, static_cast<std::size_t>(outLength));
    std::memcpy(out, static_cast<const BYTE*>(buffer) + found->second.offset, found->second.column.cbSize);
    return TRUE;
}

namespace frame {

CScoreParser& GameScoreParser() {
    static CScoreParser parser;
    return parser;
}

} // namespace frame
