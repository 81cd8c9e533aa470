// Readers of texts from data and mods at the sizes a damaged or hostile file brings: token
// replacement with 100,000 occurrences, a text template that refers to itself, and listing the
// sections of an INI file with 500 and 2,000 of them.
#include "Foundation/DebugLog.h"
#include "Foundation/IniSettings.h"
#include "Foundation/ParseBuffer.h"
#include "Foundation/TextTemplate.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void ParseBufferReplaceTokens(benchmark::State& state) {
    std::string text;
    for (int64_t i = 0; i < state.range(0); ++i) {
        text += "<%NAME%>";
    }
    ParseBuffer buffer;
    for (auto _ : state) {
        buffer.SetText(text.c_str());
        buffer.ReplaceTokens({{"%NAME%", "Vey"}});
        benchmark::DoNotOptimize(buffer.GetBuffer());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// 123 bytes: forty references to itself.
void TextTemplateSelfReferring(benchmark::State& state) {
    SetDebugFile("/dev/null");
    TextTemplate engine;
    std::string self;
    for (int i = 0; i < 40; ++i) {
        self += "%A%";
    }
    engine.AddText("A", self);
    for (auto _ : state) {
        std::string text = "%A%";
        engine.Expand(text, 0);
        benchmark::DoNotOptimize(text.data());
    }
}

void IniReadAllSections(benchmark::State& state) {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("halvane-bench-" + std::to_string(::getpid()) + "-sections.ini");
    {
        std::ofstream out(path);
        for (int64_t i = 0; i < state.range(0); ++i) {
            out << "[Race" << i << "]\nName=Race " << i << "\nShips=" << i % 9 << "\nColour=" << i * 7 << "\n";
        }
    }
    for (auto _ : state) {
        IniSettings races(path.string());
        races.ReadAllSections();
        benchmark::DoNotOptimize(races.GetSectionCount());
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

} // namespace

BENCHMARK(ParseBufferReplaceTokens)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(TextTemplateSelfReferring)->Unit(benchmark::kMillisecond);
BENCHMARK(IniReadAllSections)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
