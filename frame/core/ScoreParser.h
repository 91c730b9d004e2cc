#pragma once
// The layout of the room's score buffers: the column descriptors as the room sent them, each
// column's offset in a user's raw score buffer, and reads of one column from such a buffer.

#include "lobby/core/channel/FrameUserRecords.h"
#include "platform/base/Types.h"

#include <map>

class CScoreParser {
public:
    static constexpr int kStoreBytes = 512;

    // Takes a new description of n 19-byte descriptors; FALSE (and nothing loaded) for an empty
    // one, one that is not whole descriptors, or one larger than the store.
    BOOL Parse(const void* data, int length);
    // Copies the column of `type` out of a user's raw buffer into `out` (zeroed for outLen bytes);
    // FALSE unless the buffer is exactly as long as the description says and the column fits out.
    BOOL GetColumnValue(const void* buffer, int bufferLength, int type, void* out, int outLength) const;
    BOOL IsLoaded() const { return m_Loaded; }

private:
    struct ScoreColumnDetailInfo {
        CMD_GR_ScoreColumn column;
        int offset;
    };

    BYTE m_Description[kStoreBytes]{};
    int m_DescriptionLength = 0;
    int m_Total = 0;
    BOOL m_Loaded = FALSE;
    std::map<int, ScoreColumnDetailInfo> m_Columns;
};

namespace frame {
// The frame's one description of the room's score columns.
CScoreParser& GameScoreParser();
} // namespace frame
