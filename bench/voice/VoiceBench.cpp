// The voice path's cost and delay. The codecs alone: one 20 ms frame encoded and decoded. A call:
// two agents on loopback through kamailio (the callee in a process of its own, as in the tests),
// a 1 kHz tone fed to both microphones a second after each agent's sound began (SDL's disk
// driver); each iteration is one call, and its counters are the mouth-to-ear delay and the caller
// agent's CPU seconds per second of call, beside what the codec alone costs for that second (50
// frames encoded and decoded) and the ratio of the two. The delay is the mean of the two ways: the
// tone's place in a loudspeaker's file less its place in the microphone's is the delay plus the
// time between the two agents' start of sound, which counts once for and once against. The CPU
// is this process's user and system time, which runs nothing but the caller's agent meanwhile.

#include "components/Sipvox/VoiceCodec.h"
#include "lobby/core/loaders/SipAgentHelper.h"
#include "tests/components/Sipvox/VoiceRig.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sys/resource.h>
#include <thread>

namespace {

void CodecFrame(benchmark::State& state, const char* word) {
    const auto codecs = sipvox::VoiceCodec::FromList(word);
    if (codecs.empty()) {
        state.SkipWithError("codec not built");
        return;
    }
    auto codec = sipvox::VoiceCodec::Create(*codecs.front());
    int16_t frame[sipvox::kFrameSamples];
    for (std::size_t i = 0; i < sipvox::kFrameSamples; ++i) {
        frame[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 1000 * i / 8000.0));
    }
    std::vector<uint8_t> payload;
    std::vector<int16_t> samples;
    for (auto _ : state) {
        payload.clear();
        samples.clear();
        codec->Encode(frame, payload);
        codec->Decode(payload.data(), payload.size(), samples);
        benchmark::DoNotOptimize(samples.data());
    }
    // A second of call is 50 frames each way.
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(CodecFrame, PCMU, "g711u");
BENCHMARK_CAPTURE(CodecFrame, PCMA, "g711a");
BENCHMARK_CAPTURE(CodecFrame, GSM, "gsm");
BENCHMARK_CAPTURE(CodecFrame, G729, "g729");

class WaitingSink : public ISipAgentSink {
public:
    void OnAgentState(LONG code, LPCSTR) override {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Codes.push_back(code);
        m_Ready.notify_all();
    }
    void OnAgentNotify(LONG, const char* const[5], const LONG[6]) override {}
    bool WaitFor(LONG code, int limitMs = 10000) {
        std::unique_lock<std::mutex> hold(m_Lock);
        return m_Ready.wait_for(hold, std::chrono::milliseconds(limitMs), [&] {
            for (auto it = m_Codes.begin(); it != m_Codes.end(); ++it) {
                if (*it == code) {
                    m_Codes.erase(m_Codes.begin(), it + 1);
                    return true;
                }
            }
            return false;
        });
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Ready;
    std::vector<LONG> m_Codes;
};

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The CPU seconds the codec alone spends on one second of call: 50 frames encoded and 50 decoded,
// timed over many seconds' worth.
double CodecSecondsPerSecond(const char* word) {
    const auto codecs = sipvox::VoiceCodec::FromList(word);
    if (codecs.empty()) {
        return NAN;
    }
    auto codec = sipvox::VoiceCodec::Create(*codecs.front());
    int16_t frame[sipvox::kFrameSamples];
    for (std::size_t i = 0; i < sipvox::kFrameSamples; ++i) {
        frame[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 1000 * i / 8000.0));
    }
    constexpr int kSeconds = 200;
    std::vector<uint8_t> payload;
    std::vector<int16_t> samples;
    const double before = CpuSeconds();
    for (int i = 0; i < kSeconds * 50; ++i) {
        payload.clear();
        samples.clear();
        codec->Encode(frame, payload);
        codec->Decode(payload.data(), payload.size(), samples);
        benchmark::DoNotOptimize(samples.data());
    }
    return (CpuSeconds() - before) / kSeconds;
}

void Call(benchmark::State& state, const char* codecs) {
    constexpr double kToneStart = 1.0;
    constexpr double kCallSeconds = 3.0;
    std::string folder = (std::filesystem::temp_directory_path() / "zb-voice-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no folder");
        return;
    }
    voice::WriteTone(folder + "/tone.raw", kToneStart, 2.0);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILEIN", (folder + "/tone.raw").c_str(), 1);
    setenv("SDL_DISKAUDIOFILE", (folder + "/caller.raw").c_str(), 1);
    voice::SipProxy proxy;
    WaitingSink events;
    CSipAgentHelper agent;
    test::ChildProcess peer;
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "SDL_DISKAUDIO", 13) != 0) {
            environment.emplace_back(*e);
        }
    }
    environment.push_back("SDL_DISKAUDIOFILEIN=" + folder + "/tone.raw");
    environment.push_back("SDL_DISKAUDIOFILE=" + folder + "/callee.raw");
    if (!proxy.Start() || !agent.Create(&events) || agent.GetInterface()->Initialize() != 0 ||
        !peer.Start({SIPVOX_PEER}, test::ChildProcess::Output::Piped, &environment) ||
        !peer.WaitLine("ready")) {
        state.SkipWithError("no proxy or agents");
        return;
    }
    peer.WriteLine(std::string("codecs ") + codecs);
    peer.WriteLine("logon 9020102 " + voice::Password("9020102") + " " + proxy.Address());
    ISipAgent* caller = agent.GetInterface();
    caller->Logon("9020101", voice::Password("9020101").c_str(), proxy.Address().c_str(), "");
    if (!peer.WaitLine("state 0 ") || !events.WaitFor(SIP_STATE_REGISTERED)) {
        state.SkipWithError("not registered");
        return;
    }
    double delays = 0, cpu = 0;
    for (auto _ : state) {
        std::filesystem::remove(folder + "/callee.raw");
        std::filesystem::remove(folder + "/caller.raw");
        caller->PlaceCall("9020102", "");
        if (!peer.WaitLine("state 2 ")) {
            state.SkipWithError("no call");
            break;
        }
        peer.WriteLine("answer");
        if (!events.WaitFor(SIP_STATE_TALKING)) {
            state.SkipWithError("not answered");
            break;
        }
        const double before = CpuSeconds();
        std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(kCallSeconds * 1000)));
        cpu += (CpuSeconds() - before) / kCallSeconds;
        caller->HangUp();
        peer.WaitLine("state 9 ");
        double ways = 0;
        for (const char* file : {"/callee.raw", "/caller.raw"}) {
            const voice::Heard heard = voice::Listen(voice::ReadSamples(folder + file));
            ways += heard.onset >= 0 ? (heard.onset - kToneStart) * 1000 : NAN;
        }
        delays += ways / 2;
    }
    const double codec = CodecSecondsPerSecond(codecs);
    const double perSecond = cpu / static_cast<double>(state.iterations());
    state.counters["mouth_to_ear_ms"] = delays / static_cast<double>(state.iterations());
    state.counters["agent_cpu_s_per_s"] = perSecond;
    state.counters["codec_cpu_s_per_s"] = codec;
    state.counters["agent_to_codec"] = perSecond / codec;
    caller->Logoff();
    peer.WriteLine("quit");
    agent.Release();
    std::filesystem::remove_all(folder);
}
BENCHMARK_CAPTURE(Call, PCMU, "g711u")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Call, GSM, "gsm")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
