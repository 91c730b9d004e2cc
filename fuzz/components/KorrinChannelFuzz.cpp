// The chat component's channel data as another lobby or frame could send it: decoded, and when it
// decodes, encoded again to the same line; then handed to the lobby's channel manager, which asks
// its sink about the sender and shows the line nowhere (it has no views).

#include "components/Korrin/ChatChannelData.h"
#include "components/Korrin/KorrinChannelManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A room that knows every sender and accepts every line.
class AcceptingRoom : public IRoomChatChannelSink {
public:
    int SendChannelData(const void*, int) override { return 1; }
    int AcceptMessage(WORD) override { return 1; }
    BOOL GetUserNameAndID(WORD, int length, char* buffer, DWORD* id) override {
        if (buffer != nullptr && length > 0) {
            buffer[0] = '\0';
        }
        if (id != nullptr) {
            *id = 1;
        }
        return TRUE;
    }
    int Reserved3() override { return 0; }
    void GetRoomInfo(BYTE*) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    korrin::ChatLineData line;
    if (korrin::DecodeLine(data, static_cast<int>(size), &line)) {
        line.rawFormat.clear();
        const std::vector<BYTE> again = korrin::EncodeLine(line);
        korrin::ChatLineData back;
        if (!again.empty() &&
            (!korrin::DecodeLine(again.data(), static_cast<int>(again.size()), &back) ||
             back.text != line.text || back.sender != line.sender || back.target != line.target)) {
            std::abort();
        }
        (void)korrin::EscapeText(line.text);
    }
    static AcceptingRoom room;
    CKorrinChannelManager manager(&room, "");
    manager.OnChannelData(data, static_cast<int>(size));
    return 0;
}
