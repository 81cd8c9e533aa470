// The tech tree editor's document with 2,000 technologies: a technologies file and a tech tree
// file that overrides every technology's cost, opened (read and merged on the base) and saved.
#include "BrevikDoc.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {
// Times the tech tree document loading a tree file over an already loaded base and saving the
// result. TechFiles writes both input files to a temporary folder, the base is loaded once before
// the clock starts, and each iteration then loads the tree and saves it with the same document
// object. The prompt class swallows warnings and answers No to every question, so the run never
// waits for a person.
class QuietPrompt : public IEditorPrompt {
public:
    void Warn(const std::string&, const std::string&) override {}
    PromptAnswer Ask(const std::string&, const std::string&, bool) override { return PromptAnswer::No; }
};

// Owns the temporary folder for the benchmark's lifetime. The output streams are locals of the
// constructor, so both files are flushed and closed before anything reads them.
struct TechFiles {
    std::filesystem::path folder;
    std::string base;
    std::string tree;

    TechFiles() : folder(std::filesystem::temp_directory_path() / "bench_data_editors") {
        std::filesystem::create_directories(folder);
        base = (folder / "TechTree.xml").string();
        tree = (folder / "Bench_TechTree.xml").string();
        std::ofstream baseFile(base, std::ios::binary);
        std::ofstream treeFile(tree, std::ios::binary);
        baseFile << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\" ?>\n<Technologies>\n";
        treeFile << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\" ?>\n<TechTrees>\n"
                    "<TechTree InternalName=\"Bench_TechTree\"><DisplayName>Bench</DisplayName>\n";
        for (int i = 0; i < 2000; ++i) {
            const std::string id = "Tech " + std::to_string(i);
            baseFile << "<Weapons ID=\"" << id << "\"><DisplayName>" << id << "</DisplayName><Description>A technology"
                     << " for the benchmark.</Description><Details>Line one|Line two</Details><Category>Beam"
                     << "</Category><Cost>" << 100 + i << "</Cost><AIValue>5</AIValue><Requires>Tech " << (i ? i - 1 : 0)
                     << "</Requires><ResearchAbility>" << i % 7 << "</ResearchAbility><CanBeTraded>1</CanBeTraded>"
                     << "<WillingnessToTrade>50</WillingnessToTrade></Weapons>\n";
            // Each override is 10 below the base cost: Tech 5 costs 105 in the base file and 95
            // here, so a merged record can be told from a base one.
            treeFile << "<Weapons ID=\"" << id << "\"><Cost>" << 90 + i << "</Cost></Weapons>\n";
        }
        baseFile << "</Technologies>\n";
        treeFile << "</TechTree></TechTrees>\n";
    }
    ~TechFiles() { std::filesystem::remove_all(folder); }
};

void BM_TechTreeOpenMergeSave2000(benchmark::State& state) {
    TechFiles files;
    QuietPrompt prompt;
    CBrevikDoc doc;
    doc.LoadBaseTechs(files.base, prompt);
    // Saved inside the same folder, so each iteration writes to the same path and the folder's
    // removal takes the file with it.
    const std::string saved = (files.folder / "Saved_TechTree.xml").string();
    for (auto _ : state) {
        doc.LoadFromPath(files.tree, prompt);
        benchmark::DoNotOptimize(doc.Save(saved, prompt));
    }
    state.counters["technologies"] = static_cast<double>(doc.Tree().Records.size());
}
BENCHMARK(BM_TechTreeOpenMergeSave2000)->Unit(benchmark::kMillisecond);
} // namespace
