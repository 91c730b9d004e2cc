#pragma once
// The chat emotions of the skinned library: a line "/<emotion>" (and, after one blank, whom it is
// aimed at) becomes the sentence the emotion says, with the sender's name and the target's, and
// "你" for the player's own name. The emotions are the library's own table; a line that names none
// is left to the caller as ordinary chat.

#include "platform/base/Types.h"

#include <string>

class CGetEmotion {
public:
    // The local player's name (at most 63 bytes are kept).
    void SetMyName(LPCSTR name);
    // The sentence for `line` from `sender` into `out` (at most size - 1 bytes, cut between whole
    // characters, always terminated); FALSE with `out` emptied when the line names no emotion or the
    // sender is missing.
    BOOL GetEmotion(LPCSTR sender, LPCSTR line, LPSTR out, int size) const;

private:
    std::string Called(const std::string& name) const;

    std::string m_strMyName;
};
