// Frames timed one by one for the screen benchmarks, whose goals are given as a median and a 90th
// percentile: the counters median_ms and p90_ms of the frames' wall times.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace benchsupport {

template <class Frame> void TimeFrames(benchmark::State& state, Frame&& frame) {
    std::vector<double> frameMs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    if (frameMs.empty()) {
        return;
    }
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["median_ms"] = frameMs[frameMs.size() / 2];
    state.counters["p90_ms"] = frameMs[std::min(frameMs.size() - 1, frameMs.size() * 9 / 10)];
}

} // namespace benchsupport
