// Encode plus decode of the link's packets in memory (frame, check, scramble, unscramble), against a
// memcpy of the same bytes measured in the same run.

#include "lobby/core/link/LinkCodec.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>
#include <vector>

namespace {

double NowSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Seconds for `rounds` copies of `size` bytes each way (the codec also reads and writes every byte twice).
double MemcpySeconds(std::size_t size, std::int64_t rounds) {
    std::vector<BYTE> a(size, 0x5A);
    std::vector<BYTE> b(size);
    const double start = NowSeconds();
    for (std::int64_t i = 0; i < rounds; ++i) {
        std::memcpy(b.data(), a.data(), size);
        benchmark::DoNotOptimize(b.data());
        std::memcpy(a.data(), b.data(), size);
        benchmark::ClobberMemory();
    }
    return NowSeconds() - start;
}

void EncodeDecode(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    std::vector<BYTE> payload(size);
    for (std::size_t i = 0; i < size; ++i) {
        payload[i] = static_cast<BYTE>(i * 7);
    }
    CLinkCodec client(CLinkCodec::ROLE_CLIENT);
    CLinkCodec server(CLinkCodec::ROLE_SERVER);
    BYTE wire[LINK_WIRE_LIMIT];
    BYTE body[LINK_BODY_LIMIT];
    std::size_t used = 0;
    std::size_t bodySize = 0;
    // The first packet with its key is made before the timing.
    server.Decode(wire, client.EncodeCommand(101, 1, 0, payload.data(), 4, wire, 0x1234), &used, body,
                  &bodySize);
    const double start = NowSeconds();
    for (auto _ : state) {
        const std::size_t n = client.EncodeCommand(101, 1, 0, payload.data(), size, wire, 0);
        if (server.Decode(wire, n, &used, body, &bodySize) != CLinkCodec::DECODE_PACKET) {
            state.SkipWithError("the packet did not decode");
            break;
        }
        benchmark::DoNotOptimize(body);
    }
    const double codecSeconds = NowSeconds() - start;
    const double copySeconds = MemcpySeconds(size + LINK_PACKET_COMMAND, state.iterations());
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
    // Bytes per second of the codec over bytes per second of memcpy: the memcpy time over the codec's.
    state.counters["ratio_to_memcpy"] = codecSeconds > 0 ? copySeconds / codecSeconds : 0;
}

} // namespace

// 64-byte payloads, and the largest payload: a full body of 4096 bytes.
BENCHMARK(EncodeDecode)->Arg(64)->Arg(LINK_COMMAND_PAYLOAD_LIMIT);
BENCHMARK_MAIN();
