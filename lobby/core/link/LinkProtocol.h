#pragma once
// The framing of the lobby's TCP link to the log-on and game servers (docs/link-protocol.md).

#include "platform/base/Types.h"

// The long header, the only one a sender writes: 0xFF and the body length. A receiver also takes a
// single byte below 0xFF as the body length.
#pragma pack(push, 1)
struct tagLinkHead {
    BYTE cbMark;    // LINK_HEAD_MARK
    WORD wBodySize; // little-endian
};
#pragma pack(pop)
static_assert(sizeof(tagLinkHead) == 3);

constexpr BYTE LINK_HEAD_MARK = 0xFF;
constexpr std::size_t LINK_BODY_LIMIT = 4096; // a body, with the key bytes of a first packet
constexpr std::size_t LINK_KEY_BYTES = 4;     // the key a connection's first packet carries
constexpr std::size_t LINK_WIRE_LIMIT = sizeof(tagLinkHead) + LINK_BODY_LIMIT;

// The bytes of a body before its payload.
constexpr std::size_t LINK_PACKET_COMMAND = 5; // check, main id, sub id, flag, 0
constexpr std::size_t LINK_PACKET_SHORT = 2;   // check, command
constexpr BYTE LINK_COMMAND_MIN = 100;         // main ids from here, short commands below
constexpr std::size_t LINK_COMMAND_PAYLOAD_LIMIT = LINK_BODY_LIMIT - LINK_PACKET_COMMAND;
constexpr std::size_t LINK_SHORT_PAYLOAD_LIMIT = LINK_BODY_LIMIT - LINK_PACKET_SHORT;

// The states of a link.
constexpr int LINK_STATE_IDLE = 0;
constexpr int LINK_STATE_CONNECTING = 2;
constexpr int LINK_STATE_CONNECTED = 3;

// Why a link closed, as IClientSocketService::OnSocketClose hears it: 1 is the peer; the others are
// the link's own, for a stream it cannot go on with. Owners give their own reasons to Close.
constexpr int LINK_CLOSE_BY_PEER = 1;
constexpr int LINK_CLOSE_DATA_TOO_LARGE = 2; // a header announced more than LINK_BODY_LIMIT
constexpr int LINK_CLOSE_DATA_TOO_SHORT = 3; // a body shorter than check byte and command
constexpr int LINK_CLOSE_SEND_FAILED = 4;    // a write failed, or the send queue overflowed
