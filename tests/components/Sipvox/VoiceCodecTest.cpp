// The agent's codecs and its jitter buffer on their own: G.711 both laws against their tables'
// known points, every codec's round trip of a tone, the codec list's words, and the buffer's order,
// prefill, losses and depth.

#include "components/Sipvox/VoiceCodec.h"
#include "components/Sipvox/AudioPath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace sipvox;

// In mu-law the stored bits are inverted, so zero gives 0xFF and the sign bit is clear for
// negatives (-1 gives 0x7F). In A-law every other bit is flipped with 0x55, so zero gives 0x80 ^
// 0x55 = 0xD5.
TEST(VoiceCodecTest, G711KnownPointsAndItsErrorBound) {
    EXPECT_EQ(LinearToUlaw(0), 0xFF);
    EXPECT_EQ(LinearToUlaw(-1), 0x7F);
    EXPECT_EQ(LinearToUlaw(32767), 0x80);
    EXPECT_EQ(LinearToUlaw(-32768), 0x00);
    EXPECT_EQ(LinearToAlaw(0), 0xD5);
    EXPECT_EQ(LinearToAlaw(-1), 0x55);
    EXPECT_EQ(LinearToAlaw(32767), 0xAA);
    EXPECT_EQ(LinearToAlaw(-32768), 0x2A);
    // The counter is an int because an int16_t could never exceed 32767 and the loop would not
    // end.
    for (int s = -32768; s <= 32767; s += 7) {
        const auto sample = static_cast<int16_t>(s);
        // The steps grow with the level, so the bound does too: 16 up to a magnitude of 256, then
        // a sixteenth, as 500 for a sample of 8000.
        const double bound = std::max(16.0, std::abs(s) / 16.0);
        EXPECT_LE(std::abs(UlawToLinear(LinearToUlaw(sample)) - s), bound) << s;
        EXPECT_LE(std::abs(AlawToLinear(LinearToAlaw(sample)) - s), bound) << s;
    }
}

TEST(VoiceCodecTest, EachCodecCarriesATone) {
    for (const CodecInfo* info : VoiceCodec::FromList("ilbc g729 gsm g711u g711a")) {
        auto codec = VoiceCodec::Create(*info);
        ASSERT_NE(codec, nullptr) << info->name;
        std::vector<int16_t> out;
        // One codec object takes all 25 frames, so state it carries from frame to frame is
        // exercised; Decode has to append to out for the size check below to hold.
        for (int frame = 0; frame < 25; ++frame) {
            int16_t samples[kFrameSamples];
            for (std::size_t i = 0; i < kFrameSamples; ++i) {
                samples[i] =
                    static_cast<int16_t>(8000 * std::sin(2 * M_PI * 1000 * (frame * 160.0 + i) / 8000));
            }
            std::vector<uint8_t> payload;
            codec->Encode(samples, payload);
            codec->Decode(payload.data(), payload.size(), out);
        }
        ASSERT_EQ(out.size(), 25 * kFrameSamples) << info->name;
        double sum = 0;
        // The first 8 frames are left out, giving codecs with memory time to settle; the level is
        // taken over the other 17.
        for (std::size_t i = 8 * kFrameSamples; i < out.size(); ++i) {
            sum += static_cast<double>(out[i]) * out[i];
        }
        const double rms = std::sqrt(sum / static_cast<double>(out.size() - 8 * kFrameSamples));
        // The tone's RMS is about 5657, so anything from about 3677 to 7637 passes; lossy codecs
        // need that room.
        EXPECT_NEAR(rms / (8000 / std::sqrt(2.0)), 1.0, 0.35) << info->name;
    }
}

TEST(VoiceCodecTest, TheListsWordsInTheirOrder) {
    auto names = [](const std::string& list) {
        std::string out;
        for (const CodecInfo* info : VoiceCodec::FromList(list)) {
            out += std::string(info->name) + " ";
        }
        return out;
    };
#ifdef SIPVOX_G729
    EXPECT_EQ(names("ilbc g729 gsm g711u g711a"), "G729 GSM PCMU PCMA ");
#endif
    // Doubled spaces are harmless, ilbc yields no codec, and a repeated word keeps only its first
    // place.
    EXPECT_EQ(names("g711a  ilbc gsm g711a"), "PCMA GSM ");
    EXPECT_EQ(names("opus"), "");
    EXPECT_EQ(VoiceCodec::ByName("pcmu")->payloadType, 0);
    EXPECT_EQ(VoiceCodec::ByName("L16"), nullptr);
}

std::vector<int16_t> Frame(int16_t value) {
    return std::vector<int16_t>(kFrameSamples, value);
}

// Frames hold one value throughout, so the first sample tells which frame was played, 0 meaning
// silence.
int16_t PullFrame(JitterBuffer& buffer) {
    int16_t out[kFrameSamples];
    buffer.Pull(out, kFrameSamples);
    return out[0];
}

TEST(JitterBufferTest, OrderPrefillLossAndDepth) {
    JitterBuffer buffer;
    buffer.Push(100, Frame(1));
    EXPECT_EQ(PullFrame(buffer), 0) << "one frame is not yet enough";
    buffer.Push(102, Frame(3));
    buffer.Push(101, Frame(2));
    EXPECT_EQ(PullFrame(buffer), 1);
    EXPECT_EQ(PullFrame(buffer), 2) << "put back in order";
    EXPECT_EQ(PullFrame(buffer), 3);
    // 102 has already been played, so 101 comes too late to be queued.
    buffer.Push(101, Frame(9));
    EXPECT_EQ(buffer.Depth(), 0u) << "a late frame is dropped";
    buffer.Push(104, Frame(5));
    buffer.Push(105, Frame(6));
    EXPECT_EQ(PullFrame(buffer), 0) << "103 was lost: silence in its place";
    EXPECT_EQ(PullFrame(buffer), 5);
    EXPECT_EQ(PullFrame(buffer), 6);
    // Twelve frames, 106 to 117, overfill the buffer; the next pull must give the oldest of the
    // last kMaxDepth.
    for (uint16_t s = 106; s < 106 + 12; ++s) {
        buffer.Push(s, Frame(static_cast<int16_t>(s)));
    }
    EXPECT_EQ(buffer.Depth(), JitterBuffer::kMaxDepth) << "the oldest went";
    EXPECT_EQ(PullFrame(buffer), 106 + 12 - static_cast<int>(JitterBuffer::kMaxDepth));
    // Modulo 65536 this is 118 behind 117, too far to count as late like 101 above; the frames
    // still queued are discarded.
    buffer.Push(65535, Frame(7)); // a jump: a new start
    buffer.Push(0, Frame(8));
    EXPECT_EQ(PullFrame(buffer), 7);
    EXPECT_EQ(PullFrame(buffer), 8) << "across the sequence's wrap";
}

} // namespace
