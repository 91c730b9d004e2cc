#pragma once
// The voice codecs the agent offers, by the words of the codec list ("ilbc g729 gsm g711u
// g711a"): G.711 mu-law and A-law, GSM 06.10 and, where the library is there, G.729. Each codes
// 20 ms frames of 8 kHz mono 16-bit sound to and from its RTP payload.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sipvox {

constexpr int kSampleRate = 8000;
constexpr std::size_t kFrameSamples = 160; // 20 ms

struct CodecInfo {
    const char* word; // in the codec list
    const char* name; // its SDP encoding name
    int payloadType;  // its static RTP payload type
    const char* fmtp; // its SDP format parameters, or nullptr
};

class VoiceCodec {
public:
    virtual ~VoiceCodec() = default;
    // One frame of kFrameSamples samples to its payload, appended to `payload`.
    virtual void Encode(const int16_t* frame, std::vector<uint8_t>& payload) = 0;
    // A payload to its samples, appended to `samples`; a payload of a wrong size gives what its
    // whole frames hold.
    virtual void Decode(const uint8_t* payload, std::size_t size, std::vector<int16_t>& samples) = 0;

    // The codecs this build has, in the order of the words of `list` (unknown words left out).
    static std::vector<const CodecInfo*> FromList(const std::string& list);
    // The codec of an SDP encoding name (case-insensitive), or nullptr.
    static const CodecInfo* ByName(const char* name);
    static std::unique_ptr<VoiceCodec> Create(const CodecInfo& info);
};

// G.711 sample coding, also for tests and the benchmark.
uint8_t LinearToUlaw(int16_t sample);
int16_t UlawToLinear(uint8_t code);
uint8_t LinearToAlaw(int16_t sample);
int16_t AlawToLinear(uint8_t code);

} // namespace sipvox
