/*
 * Tests the path of packets between two peers: they are queued, packed into a flat batch, written
 * to or appended in a buffer, taken out by the reader and walked packet by packet. Each packet has
 * a four-byte head (mark, payload length with the low byte first, command) followed by its
 * payload. A batch holds at most 4100 bytes. The buffer's cbFull flag and wLength tell whether a
 * batch is waiting and how long it is.
 */
#include "platform/ipc/IpcBatch.h"
#include "platform/ipc/IpcPacketQueue.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform::ipc;

namespace {

// The length counts the payload alone; the head is added when the queue packs it. A distinct fill
// byte lets a test tell whose payload it got back.
tagIPC_PACKAGE Package(BYTE command, std::size_t length, BYTE fill = 0x5A) {
    tagIPC_PACKAGE package;
    package.cbCommand = command;
    package.Payload.assign(length, fill);
    return package;
}

struct Walked {
    BYTE command;
    std::vector<BYTE> payload;
};

// Collects each packet in order, copying its payload out of the batch. Returning true lets the
// walk go on, so it ends only at the end of the batch or at a broken packet.
BatchWalk Walk(const std::vector<BYTE>& batch, std::vector<Walked>& out) {
    return WalkBatch(batch.data(), batch.size(), [&](BYTE command, const BYTE* payload, WORD length) {
        out.push_back({command, std::vector<BYTE>(payload, payload + length)});
        return true;
    });
}

} // namespace

TEST(IpcBatch, LargestPayloadTravelsAloneInA4099ByteBatch) {
    CIpcPacketQueue queue;
    queue.Push(Package(7, 4095));
    queue.Push(Package(8, 0));
    BYTE batch[IPC_MAX_BATCH];
    // 4095 bytes and the head make 4099. One byte is left, and an empty packet needs four.
    EXPECT_EQ(queue.PackBatch(0, batch), 4099u);
    EXPECT_FALSE(queue.IsEmpty()); // even an empty packet does not fit behind it
    EXPECT_EQ(batch[0], IPC_PACKET_MARK);
    EXPECT_EQ(batch[1] | (batch[2] << 8), 4095);
    EXPECT_EQ(batch[3], 7);
}

TEST(IpcBatch, Two2046BytePayloadsFillOneBatchOf4100Bytes) {
    CIpcPacketQueue queue;
    for (BYTE command = 1; command <= 3; ++command) {
        queue.Push(Package(command, 2046, command));
    }
    BYTE batch[IPC_MAX_BATCH];
    // Two packets of 2046 + 4 bytes fill the batch to its last byte, so this pins the limit as
    // inclusive.
    ASSERT_EQ(queue.PackBatch(0, batch), 4100u);
    std::vector<Walked> walked;
    EXPECT_EQ(Walk(std::vector<BYTE>(batch, batch + 4100), walked), BatchWalk::Complete);
    ASSERT_EQ(walked.size(), 2u);
    EXPECT_EQ(walked[1].command, 2);
    EXPECT_EQ(walked[1].payload, std::vector<BYTE>(2046, 2));
    tagIPC_PACKAGE left;
    ASSERT_TRUE(queue.Pop(left)); // the third waits for the next flush
    EXPECT_EQ(left.cbCommand, 3);
}

TEST(IpcBatch, PacketsAreAppendedBehindABatchThePeerHasNotTaken) {
    tagIPCBuffer buffer{};
    CIpcPacketQueue queue;
    queue.Push(Package(1, 1000));
    BYTE batch[IPC_MAX_BATCH];
    std::size_t length = queue.PackBatch(0, batch);
    ASSERT_TRUE(WriteBatch(buffer, batch, length));
    // WriteBatch needs an empty buffer; a refusal keeps the waiting batch from being overwritten.
    EXPECT_FALSE(WriteBatch(buffer, batch, length)); // still full: no second batch

    queue.Push(Package(2, 3000));
    queue.Push(Package(3, 100));
    // The first argument is what the buffer already holds and reduces the room left. The result
    // counts only the newly packed bytes.
    length = queue.PackBatch(std::size_t{buffer.wLength}, batch);
    EXPECT_EQ(length, 3004u); // 1004 + 3004 + 100 > 4096 for the third
    ASSERT_TRUE(AppendBatch(buffer, batch, length));
    EXPECT_EQ(int{buffer.wLength}, 4008);
    EXPECT_EQ(buffer.cbFull, 1);
    // 4008 + 100 would be 4108.
    EXPECT_FALSE(AppendBatch(buffer, batch, 100)); // would pass the 4100 bytes a buffer may hold

    BYTE taken[IPC_MAX_BATCH];
    ASSERT_EQ(TakeBatch(buffer, taken), 4008);
    EXPECT_EQ(buffer.cbFull, 0);
    EXPECT_EQ(int{buffer.wLength}, 0);
    // Taking empties the buffer, and -1 then says that no batch is waiting.
    EXPECT_EQ(TakeBatch(buffer, taken), -1);
    std::vector<Walked> walked;
    EXPECT_EQ(Walk(std::vector<BYTE>(taken, taken + 4008), walked), BatchWalk::Complete);
    ASSERT_EQ(walked.size(), 2u);
    EXPECT_EQ(walked[0].command, 1);
    EXPECT_EQ(walked[1].command, 2);
}

TEST(IpcBatch, ControlPacketReplacesWhatTheBufferHeld) {
    tagIPCBuffer buffer{};
    const BYTE data[] = {IPC_PACKET_MARK, 1, 0, 5, 9};
    ASSERT_TRUE(WriteBatch(buffer, data, sizeof(data)));
    // Unlike WriteBatch this succeeds on a full buffer: the five waiting bytes are dropped, and
    // only the four-byte head of the control packet remains.
    WriteControlPacket(buffer, IPC_CMD_CLOSE);
    EXPECT_EQ(buffer.cbFull, 1);
    EXPECT_EQ(int{buffer.wLength}, 4);
    EXPECT_EQ(std::vector<BYTE>(buffer.cbData, buffer.cbData + 4),
              (std::vector<BYTE>{IPC_PACKET_MARK, 0, 0, IPC_CMD_CLOSE}));
}

TEST(IpcBatch, TakingALengthBeyondTheLimitTakesOnly4100Bytes) {
    tagIPCBuffer buffer{};
    buffer.cbFull = 1;
    buffer.wLength = 0xFFFF; // as a broken writer could leave it
    BYTE taken[IPC_MAX_BATCH];
    // The destination has 4100 bytes, so copying the 65535 claimed would run far past its end.
    EXPECT_EQ(TakeBatch(buffer, taken), IPC_MAX_BATCH);
}

TEST(IpcBatch, WalkStopsAtTheFirstBrokenPacket) {
    struct Case {
        const char* what;
        std::vector<BYTE> batch;
        BatchWalk result;
        // The number of packets handed over before the walk ended. Those ahead of a broken one are
        // still delivered, the broken one is not.
        std::size_t packets;
    };
    const Case cases[] = {
        {"empty batch", {}, BatchWalk::Complete, 0},
        {"empty payload", {0xAA, 0, 0, 9}, BatchWalk::Complete, 1},
        {"two packets", {0xAA, 1, 0, 9, 1, 0xAA, 2, 0, 10, 1, 2}, BatchWalk::Complete, 2},
        {"wrong mark", {0xAB, 0, 0, 9}, BatchWalk::Broken, 0},
        {"wrong mark second", {0xAA, 0, 0, 9, 0x55, 0, 0, 9}, BatchWalk::Broken, 1},
        {"payload past the end", {0xAA, 3, 0, 9, 1, 2}, BatchWalk::Broken, 0},
        {"leftover shorter than a head", {0xAA, 0, 0, 9, 0xAA, 0}, BatchWalk::Broken, 1},
    };
    for (const Case& c : cases) {
        std::vector<Walked> walked;
        EXPECT_EQ(Walk(c.batch, walked), c.result) << c.what;
        EXPECT_EQ(walked.size(), c.packets) << c.what;
    }
}
