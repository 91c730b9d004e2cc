/*
 * Chooses a voice codec and converts sound with it. One table feeds both lookups, by the words of
 * a codec list and by SDP name, and the entry found goes to Create, which makes the matching
 * coder. Encoding and decoding append to the caller's vector and do not clear it. The GSM and
 * G.729 coders carry state from frame to frame, so a stream needs its own object and its frames in
 * order, while G.711 codes each sample by itself.
 */
#include "components/Sipvox/VoiceCodec.h"

#include <algorithm>
#include <sstream>
#include <strings.h>

extern "C" {
#include <gsm.h>
}
#ifdef SIPVOX_G729
extern "C" {
#include <bcg729/decoder.h>
#include <bcg729/encoder.h>
}
#endif

namespace sipvox {
namespace {

const CodecInfo kCodecs[] = {
#ifdef SIPVOX_G729
    {"g729", "G729", 18, "annexb=no"},
#endif
    {"gsm", "GSM", 3, nullptr},
    {"g711u", "PCMU", 0, nullptr},
    {"g711a", "PCMA", 8, nullptr},
};

class G711 final : public VoiceCodec {
public:
    explicit G711(bool ulaw) : m_bUlaw(ulaw) {}
    void Encode(const int16_t* frame, std::vector<uint8_t>& payload) override {
        for (std::size_t i = 0; i < kFrameSamples; ++i) {
            payload.push_back(m_bUlaw ? LinearToUlaw(frame[i]) : LinearToAlaw(frame[i]));
        }
    }
    void Decode(const uint8_t* payload, std::size_t size, std::vector<int16_t>& samples) override {
        for (std::size_t i = 0; i < size; ++i) {
            samples.push_back(m_bUlaw ? UlawToLinear(payload[i]) : AlawToLinear(payload[i]));
        }
    }

private:
    bool m_bUlaw;
};

class Gsm final : public VoiceCodec {
public:
    static constexpr std::size_t kFrameBytes = 33;
    // Separate states for the two directions, so that encoding outgoing sound does not disturb the
    // decoding of incoming sound.
    Gsm() : m_Encoder(gsm_create()), m_Decoder(gsm_create()) {}
    ~Gsm() override {
        gsm_destroy(m_Encoder);
        gsm_destroy(m_Decoder);
    }
    void Encode(const int16_t* frame, std::vector<uint8_t>& payload) override {
        gsm_signal in[kFrameSamples];
        // gsm_encode takes a pointer to non-const samples, so the caller's const frame is copied
        // first.
        std::copy(frame, frame + kFrameSamples, in);
        gsm_frame out;
        gsm_encode(m_Encoder, in, out);
        payload.insert(payload.end(), out, out + kFrameBytes);
    }
    void Decode(const uint8_t* payload, std::size_t size, std::vector<int16_t>& samples) override {
        // Only whole frames are read: 70 bytes give two frames, 320 samples, and the last 4 bytes
        // are ignored. A frame the library rejects adds no samples.
        for (std::size_t at = 0; at + kFrameBytes <= size; at += kFrameBytes) {
            gsm_frame in;
            std::copy(payload + at, payload + at + kFrameBytes, in);
            gsm_signal out[kFrameSamples];
            if (gsm_decode(m_Decoder, in, out) == 0) {
                samples.insert(samples.end(), out, out + kFrameSamples);
            }
        }
    }

private:
    gsm m_Encoder;
    gsm m_Decoder;
};

#ifdef SIPVOX_G729
class G729 final : public VoiceCodec {
public:
    static constexpr std::size_t kFrameBytes = 10; // per 10 ms
    G729() : m_pEncoder(initBcg729EncoderChannel(0)), m_pDecoder(initBcg729DecoderChannel()) {}
    ~G729() override {
        closeBcg729EncoderChannel(m_pEncoder);
        closeBcg729DecoderChannel(m_pDecoder);
    }
    void Encode(const int16_t* frame, std::vector<uint8_t>& payload) override {
        // The library codes 10 ms at a time, so the 160 samples go in as two halves of 80, earlier
        // half first; the length it reports decides how many bytes are appended.
        for (std::size_t half = 0; half < 2; ++half) {
            uint8_t out[kFrameBytes];
            uint8_t length = 0;
            bcg729Encoder(m_pEncoder, frame + half * kFrameSamples / 2, out, &length);
            payload.insert(payload.end(), out, out + length);
        }
    }
    void Decode(const uint8_t* payload, std::size_t size, std::vector<int16_t>& samples) override {
        for (std::size_t at = 0; at + kFrameBytes <= size; at += kFrameBytes) {
            int16_t out[kFrameSamples / 2];
            bcg729Decoder(m_pDecoder, payload + at, kFrameBytes, 0, 0, 0, out);
            samples.insert(samples.end(), out, out + kFrameSamples / 2);
        }
    }

private:
    bcg729EncoderChannelContextStruct* m_pEncoder;
    bcg729DecoderChannelContextStruct* m_pDecoder;
};
#endif

} // namespace

std::vector<const CodecInfo*> VoiceCodec::FromList(const std::string& list) {
    std::vector<const CodecInfo*> found;
    std::istringstream words(list);
    std::string word;
    while (words >> word) {
        for (const CodecInfo& codec : kCodecs) {
            // Found entries point into the static table, so comparing addresses is enough to drop
            // a repeated word: "gsm g711u gsm" gives GSM, then PCMU.
            if (word == codec.word && std::find(found.begin(), found.end(), &codec) == found.end()) {
                found.push_back(&codec);
            }
        }
    }
    return found;
}

const CodecInfo* VoiceCodec::ByName(const char* name) {
    for (const CodecInfo& codec : kCodecs) {
        if (name != nullptr && strcasecmp(name, codec.name) == 0) {
            return &codec;
        }
    }
    return nullptr;
}

std::unique_ptr<VoiceCodec> VoiceCodec::Create(const CodecInfo& info) {
    const std::string name = info.name;
    if (name == "PCMU" || name == "PCMA") {
        return std::make_unique<G711>(name == "PCMU");
    }
    if (name == "GSM") {
        return std::make_unique<Gsm>();
    }
#ifdef SIPVOX_G729
    if (name == "G729") {
        return std::make_unique<G729>();
    }
#endif
    return nullptr;
}

// Codes sign, exponent and mantissa, with all bits inverted at the end. Sample 1000 becomes 1132
// with the bias; its highest bit is 10, so the exponent is 3 and the mantissa 1, and ~0x31 gives
// 0xCE.
uint8_t LinearToUlaw(int16_t sample) {
    constexpr int kBias = 0x84;
    constexpr int kClip = 32635;
    int value = sample;
    const int sign = value < 0 ? 0x80 : 0;
    if (sign != 0) {
        value = -value;
    }
    if (value > kClip) {
        // 32635 plus the bias of 132 is 32767, so the sum cannot pass bit 14, where the search
        // below starts.
        value = kClip;
    }
    value += kBias;
    int exponent = 7;
    for (int mask = 0x4000; (value & mask) == 0 && exponent > 0; mask >>= 1) {
        --exponent;
    }
    const int mantissa = (value >> (exponent + 3)) & 0x0F;
    return static_cast<uint8_t>(~(sign | (exponent << 4) | mantissa));
}

int16_t UlawToLinear(uint8_t code) {
    code = static_cast<uint8_t>(~code);
    // Shifting the mantissa by 3 and adding the bias puts the result in the middle of its step;
    // 0xCE comes back as (8 + 132) * 8 - 132 = 988.
    int value = ((code & 0x0F) << 3) + 0x84;
    value <<= (code & 0x70) >> 4;
    return static_cast<int16_t>((code & 0x80) != 0 ? 0x84 - value : value - 0x84);
}

uint8_t LinearToAlaw(int16_t sample) {
    static const int kSegmentEnd[8] = {0x1F, 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF};
    int value = sample >> 3;
    int mask = 0xD5;
    if (value < 0) {
        mask = 0x55;
        // One's complement, so that -1 maps to 0 and -4096 to 4095, the same range as the positive
        // side.
        value = -value - 1;
    }
    int segment = 0;
    while (segment < 8 && value > kSegmentEnd[segment]) {
        ++segment;
    }
    if (segment >= 8) {
        return static_cast<uint8_t>(0x7F ^ mask);
    }
    int code = segment << 4;
    // Segments 0 and 1 share one step size, hence the fixed shift. Sample 1000 is 125 after the
    // first shift, falls in segment 2 and gives 0x2F, then 0xFA with the mask.
    code |= segment < 2 ? (value >> 1) & 0x0F : (value >> segment) & 0x0F;
    return static_cast<uint8_t>(code ^ mask);
}

int16_t AlawToLinear(uint8_t code) {
    code ^= 0x55;
    int value = (code & 0x0F) << 4;
    const int segment = (code & 0x70) >> 4;
    if (segment == 0) {
        value += 8;
    } else {
        // 0x100 restores the leading bit that the code leaves out and 8 is half a step; segment 0
        // has no such bit. 0xFA gives (240 + 264) * 2 = 1008.
        value += 0x108;
        value <<= segment - 1;
    }
    return static_cast<int16_t>((code & 0x80) != 0 ? value : -value);
}

} // namespace sipvox
