// Throughput of building and reading back a 64 MiB saved image through MemBuffer, in 4-byte
// fields and in 4 KiB blocks, beside a plain memcpy of the same bytes.
#include "Foundation/MemBuffer.h"
#include "Foundation/MemManager.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {
// Divides evenly by both unit sizes: 67,108,864 bytes are 16,777,216 four-byte fields or 16,384
// blocks of 4 KiB, so every loop below covers exactly the whole image with no remainder.
constexpr uint32_t kImageBytes = 64u << 20;
constexpr uint32_t kBlockBytes = 4096;
// The saved-game writer's buffer: 2 MB to start with, 1 MB per enlargement.
constexpr uint32_t kInitial = 2u << 20;
constexpr uint32_t kGrowth = 1u << 20;

// The buffer is made and destroyed inside the timed loop, so each iteration starts again from
// kInitial and the cost of growing to 64 MiB is part of the figure. Making it once outside would
// time only the stores.
void WriteFields(benchmark::State& state) {
    MemManager manager("Bench");
    for (auto _ : state) {
        MemBuffer buffer(kInitial, kGrowth, &manager);
        for (uint32_t i = 0; i < kImageBytes / 4; ++i) {
            buffer.WriteValue(i);
        }
        benchmark::DoNotOptimize(buffer.GetDataPointer());
    }
    // The cast keeps the product in 64 bits: 64 iterations of 64 MiB already reach 2^32, one more
    // than a uint32_t holds.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kImageBytes);
}

void WriteBlocks(benchmark::State& state) {
    MemManager manager("Bench");
    std::vector<uint8_t> block(kBlockBytes, 0x5A);
    for (auto _ : state) {
        MemBuffer buffer(kInitial, kGrowth, &manager);
        for (uint32_t i = 0; i < kImageBytes / kBlockBytes; ++i) {
            buffer.Write(block.data(), kBlockBytes);
        }
        benchmark::DoNotOptimize(buffer.GetDataPointer());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kImageBytes);
}

// The image is filled once, before timing, and the vector owns it throughout; each iteration
// attaches a new buffer to the same bytes and detaches it before that buffer is destroyed. The sum
// wraps around, which is well defined for unsigned values, and serves only to keep the reads from
// being dropped.
void ReadFields(benchmark::State& state) {
    std::vector<uint8_t> image(kImageBytes, 0x11);
    MemManager manager("Bench");
    for (auto _ : state) {
        MemBuffer buffer(&manager);
        buffer.Attach(image.data(), kImageBytes, false);
        uint32_t sum = 0, value = 0;
        for (uint32_t i = 0; i < kImageBytes / 4; ++i) {
            buffer.ReadValue(value);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
        buffer.Detach();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kImageBytes);
}

void ReadBlocks(benchmark::State& state) {
    std::vector<uint8_t> image(kImageBytes, 0x11);
    std::vector<uint8_t> target(kBlockBytes);
    MemManager manager("Bench");
    for (auto _ : state) {
        MemBuffer buffer(&manager);
        buffer.Attach(image.data(), kImageBytes, false);
        for (uint32_t i = 0; i < kImageBytes / kBlockBytes; ++i) {
            buffer.Read(target.data(), kBlockBytes);
        }
        benchmark::DoNotOptimize(target.data());
        buffer.Detach();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kImageBytes);
}

// The baseline for the other four. Both vectors are filled before the loop, so first touching
// their pages isn't timed, and ClobberMemory makes the compiler treat the copied bytes as read.
void PlainMemcpy(benchmark::State& state) {
    std::vector<uint8_t> source(kImageBytes, 0x11);
    std::vector<uint8_t> target(kImageBytes);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), kImageBytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kImageBytes);
}
} // namespace

BENCHMARK(PlainMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteFields)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadFields)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadBlocks)->Unit(benchmark::kMillisecond);
