// Opening a file by the path the game writes (backslashes, another letter case than on disk)
// through the path layer, beside a plain fopen of the file's real path. Each folder on the way
// holds 200 other entries, so that the case-blind search has something to scan.
#include "Platform/Os/Paths.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class Tree {
public:
    Tree() {
        std::string pattern = (std::filesystem::temp_directory_path() / "halvane-bench-XXXXXX").string();
        m_root = ::mkdtemp(pattern.data()) ? pattern : std::string();
        std::filesystem::path folder = m_root;
        for (const char* part : {"Data", "Gfx", "Ships"}) {
            for (int i = 0; i < 200; ++i) {
                std::ofstream(folder / ("Other" + std::to_string(i) + ".dat")) << i;
            }
            folder /= part;
            std::filesystem::create_directories(folder);
        }
        m_real = (folder / "Hull.DDS").string();
        std::ofstream(m_real) << "DDS ";
        m_asWritten = m_root + "\\data\\GFX\\ships\\hull.dds";
    }
    ~Tree() {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    const std::string& Real() const { return m_real; }
    const std::string& AsWritten() const { return m_asWritten; }

private:
    std::string m_root;
    std::string m_real;
    std::string m_asWritten;
};

const Tree& SharedTree() {
    static Tree tree;
    return tree;
}

void PlainFopen(benchmark::State& state) {
    const std::string& path = SharedTree().Real();
    for (auto _ : state) {
        FILE* file = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(file);
        if (file != nullptr) {
            std::fclose(file);
        }
    }
}

void OpenFileExactPath(benchmark::State& state) {
    const std::string& path = SharedTree().Real();
    for (auto _ : state) {
        FILE* file = os::OpenFile(path, "rb");
        benchmark::DoNotOptimize(file);
        if (file != nullptr) {
            std::fclose(file);
        }
    }
}

void OpenFileMixedCaseBackslash(benchmark::State& state) {
    const std::string& path = SharedTree().AsWritten();
    for (auto _ : state) {
        FILE* file = os::OpenFile(path, "rb");
        if (file == nullptr) {
            state.SkipWithError("the mixed-case path did not resolve");
            break;
        }
        std::fclose(file);
    }
}

} // namespace

BENCHMARK(PlainFopen);
BENCHMARK(OpenFileExactPath);
BENCHMARK(OpenFileMixedCaseBackslash);
