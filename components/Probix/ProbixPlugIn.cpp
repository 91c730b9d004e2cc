// The file-transfer plug-in stand-in: a relay between the frame and the server. What the frame
// sends for a user goes to the server as old command 29 with the user's key in front; what the
// server sends goes to the frame as channel command 60, its two words in front.

#include "components/Probix/FileTransfer.h"

#include <cstring>
#include <vector>

namespace {

constexpr BYTE kServerCommand = 29; // GR_OLD_FILE_TRANSFER
constexpr BYTE kFrameCommand = 60;  // IPC_CMD_FILE_TRANSFER
constexpr int kMaxData = 4096;

std::vector<BYTE> WithHead(DWORD first, DWORD second, const void* data, int length) {
    const size_t size = data != nullptr && length > 0 ? static_cast<size_t>(length) : 0;
    std::vector<BYTE> packet(8 + size);
    std::memcpy(packet.data(), &first, 4);
    std::memcpy(packet.data() + 4, &second, 4);
    if (size > 0) {
        std::memcpy(packet.data() + 8, data, size);
    }
    return packet;
}

class CProbixPlugIn final : public IFileTransferPlugIn {
public:
    explicit CProbixPlugIn(IGameRoom* room) : m_pRoom(room) {}

    void OnServerData(DWORD first, DWORD second, const void* data, int length) override {
        if (length >= 0 && length <= kMaxData) {
            const std::vector<BYTE> packet = WithHead(first, second, data, length);
            m_pRoom->SendFrameData(kFrameCommand, packet.data(), static_cast<int>(packet.size()));
        }
    }
    void OnFrameData(DWORD first, DWORD userKey, const void* data, int length) override {
        if (length >= 0 && length <= kMaxData) {
            const std::vector<BYTE> packet = WithHead(first, userKey, data, length);
            m_pRoom->SendRoomData(kServerCommand, packet.data(), static_cast<int>(packet.size()));
        }
    }
    void Reserved2() override {}
    void Release() override { delete this; }

private:
    IGameRoom* m_pRoom;
};

} // namespace

extern "C" __attribute__((visibility("default"))) BOOL
CreateFileTransferPlugIns(int version, const tagFileTransferInit* init, IFileTransferPlugIn** holder) {
    if (version != FILE_TRANSFER_VERSION || init == nullptr || init->pGameRoom == nullptr ||
        holder == nullptr) {
        return FALSE;
    }
    *holder = new CProbixPlugIn(init->pGameRoom);
    return TRUE;
}
