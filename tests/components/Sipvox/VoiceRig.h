#pragma once
// What the voice tests and the benchmark share: the project's SIP proxy (kamailio) on free
// loopback ports, the test accounts' passwords, tone files for the disk audio driver's microphone
// and the measure of what a loudspeaker file got (when the tone began, its frequency and level).

#include "tests/support/ChildProcess.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace voice {

constexpr int kRate = 8000;

// kamailio through tools/sip_server/sip_proxy.py, its log lines on its output.
class SipProxy {
public:
    // On free ports, or on those given (the program folder's VoipBuddy.ini names one).
    bool Start(int port = 0, int gatewayPort = 0) {
        m_Process = std::make_unique<test::ChildProcess>(
            std::vector<std::string>{ZB_PYTHON, ZB_SOURCE_DIR "/tools/sip_server/sip_proxy.py", "--port",
                                     std::to_string(port), "--gateway-port", std::to_string(gatewayPort)});
        std::string line;
        if (!m_Process->WaitLine("listening ", &line, 20000)) {
            return false;
        }
        m_nPort = std::stoi(line.substr(10));
        if (!m_Process->WaitLine("gateway ", &line, 5000)) {
            return false;
        }
        m_nGatewayPort = std::stoi(line.substr(8));
        return true;
    }
    std::string Address() const { return "127.0.0.1:" + std::to_string(m_nPort); }
    int Port() const { return m_nPort; }
    int GatewayPort() const { return m_nGatewayPort; }
    // Waits for a log line that starts with `text`; the lines before it are passed over.
    bool Saw(const std::string& text, int limitMs = 10000) {
        return m_Process->WaitLine(text, nullptr, limitMs);
    }

private:
    std::unique_ptr<test::ChildProcess> m_Process;
    int m_nPort = 0;
    int m_nGatewayPort = 0;
};

inline std::string Password(const std::string& account) {
    test::ChildProcess python({ZB_PYTHON, "-c",
                               "import sys; sys.path.insert(0, sys.argv[1]); import voip_accounts; "
                               "print(voip_accounts.password(sys.argv[2]))",
                               ZB_SOURCE_DIR "/tools/pylib", account});
    return python.NextLine();
}

// Raw 16-bit mono 8 kHz: `silence` seconds of nothing, then `tone` seconds of `frequency` Hz at
// `amplitude`, then a second of nothing.
inline void WriteTone(const std::string& path, double silence, double tone, double frequency = 1000,
                      double amplitude = 8000) {
    std::vector<int16_t> samples(static_cast<std::size_t>((silence + tone + 1.0) * kRate), 0);
    const auto first = static_cast<std::size_t>(silence * kRate);
    const auto count = static_cast<std::size_t>(tone * kRate);
    for (std::size_t i = 0; i < count; ++i) {
        samples[first + i] = static_cast<int16_t>(amplitude * std::sin(2 * M_PI * frequency * i / kRate));
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(samples.data()),
               static_cast<std::streamsize>(samples.size() * 2));
}

inline std::vector<int16_t> ReadSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

inline double Seconds(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return in ? static_cast<double>(in.tellg()) / 2 / kRate : 0;
}

// What a loudspeaker file heard: where the tone began (seconds from the file's start; negative
// when none), and over the second after its first 100 ms the strongest frequency of 800 to 1200
// Hz, the median RMS level of its 20 ms windows and the share of those windows that were silent
// (frames lost or late on a loaded machine are silence, which neither moves the frequency nor the
// median).
struct Heard {
    double onset = -1;
    double frequency = 0;
    double rms = 0;
    double gaps = 0;
};

inline double Rms(const std::vector<int16_t>& s, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count && i < s.size(); ++i) {
        sum += static_cast<double>(s[i]) * s[i];
    }
    return count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0;
}

// The power of one frequency over the samples (Goertzel).
inline double Power(const std::vector<int16_t>& s, std::size_t from, std::size_t count, double frequency) {
    const double k = 2 * std::cos(2 * M_PI * frequency / kRate);
    double a = 0, b = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        const double next = s[i] + k * a - b;
        b = a;
        a = next;
    }
    return a * a + b * b - k * a * b;
}

inline Heard Listen(const std::vector<int16_t>& s, double threshold = 1000) {
    Heard heard;
    constexpr std::size_t kWindow = kRate / 100; // 10 ms
    std::size_t at = 0;
    while (at + kWindow <= s.size() && Rms(s, at, kWindow) < threshold) {
        at += kWindow;
    }
    if (at + kWindow > s.size()) {
        return heard;
    }
    heard.onset = static_cast<double>(at) / kRate;
    const std::size_t from = at + kRate / 10;
    const std::size_t count = std::min<std::size_t>(kRate, s.size() > from ? s.size() - from : 0);
    if (count < kRate / 2) {
        return heard;
    }
    double best = 0;
    for (double f = 800; f <= 1200; f += 2) {
        const double power = Power(s, from, count, f);
        if (power > best) {
            best = power;
            heard.frequency = f;
        }
    }
    std::vector<double> levels;
    int silent = 0;
    for (std::size_t w = from; w + 160 <= from + count; w += 160) {
        levels.push_back(Rms(s, w, 160));
        silent += levels.back() < threshold ? 1 : 0;
    }
    std::sort(levels.begin(), levels.end());
    heard.rms = levels[levels.size() / 2];
    heard.gaps = static_cast<double>(silent) / static_cast<double>(levels.size());
    return heard;
}

} // namespace voice
