// The conversation between the browser control and its web host as either end reads it: the byte
// stream cut into pieces of the sizes the input's first byte gives (as a read could cut it), the
// lines taken out, each decoded; a message that decodes is encoded again and decodes to the same
// message, and its fields read as numbers. A line never ends inside a message, and the reader never
// holds more than its limit between reads.

#include "platform/web/WebHostProtocol.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

using platform::web::DecodeHostMessage;
using platform::web::EncodeHostMessage;
using platform::web::HostLineReader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::size_t piece = static_cast<std::size_t>(data[0]) * 16 + 1;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    --size;
    HostLineReader reader;
    for (std::size_t at = 0; at < size; at += piece) {
        reader.Append(bytes + at, std::min(piece, size - at));
        while (auto line = reader.Next()) {
            if (line->find('\n') != std::string::npos) {
                __builtin_trap(); // a line break inside a line
            }
            const auto message = DecodeHostMessage(*line);
            if (!message) {
                continue;
            }
            const std::string again = EncodeHostMessage(*message);
            if (again.empty() || again.back() != '\n' || again.find('\n') != again.size() - 1) {
                __builtin_trap(); // an encoded message is one line
            }
            const auto back = DecodeHostMessage(std::string_view(again).substr(0, again.size() - 1));
            if (!back || back->verb != message->verb || back->fields != message->fields) {
                __builtin_trap(); // the message does not survive its own encoding
            }
            for (std::size_t field = 0; field <= message->fields.size(); ++field) {
                (void)message->Number(field, -1);
                if (field == message->fields.size() && !message->Field(field).empty()) {
                    __builtin_trap(); // a field past the last is not empty
                }
            }
        }
    }
    return 0;
}
