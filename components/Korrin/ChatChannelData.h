#pragma once
// The chat component's channel data, as one frame's manager sends a typed line and the others'
// read it: the record's length, the sender's and the target's user index (0xFFFF everybody), where
// the text starts counted from byte 16, the line's format, then the text with its zero.

#include "components/Korrin/ChatComponent.h"

#include <string>
#include <string_view>
#include <vector>

namespace korrin {

inline constexpr WORD kEverybody = 0xFFFF;
inline constexpr std::size_t kHeaderSize = 16;
inline constexpr std::size_t kMaxRecord = 1023;

struct ChatLineData {
    WORD sender = kEverybody;
    WORD target = kEverybody;
    tagChatFormat format{};
    // The format record as the sender's manager wrote it, when it is not the frame's: the lobby's
    // is larger, with the colour first as well. Encoding writes it in place of `format`.
    std::vector<BYTE> rawFormat;
    std::string text;
};

// Empty when the text does not fit one record.
std::vector<BYTE> EncodeLine(const ChatLineData& line);
// False for a record that is short, or whose text or format lies outside it.
bool DecodeLine(const void* data, int length, ChatLineData* out);

// '<', '>', '&' and quotes as entities, for text that goes into a line's HTML.
std::string EscapeText(std::string_view text);

} // namespace korrin
