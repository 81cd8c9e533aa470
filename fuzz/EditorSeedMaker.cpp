// Writes the seeds of what the four editors write: the shipped custom maps, scenarios, campaigns and
// a race's tech tree, each read by its editor's reader and written back by its writer, into the
// folders of fuzz/corpus/ of the targets that read such files (the editors' and the game's). Run it
// from the source root after an editor's writer changes: fuzz_editor_seed_maker (built on demand
// from the test build) rewrites the editor_* seeds.
#include "CampaignFile.h"
#include "MapDocument.h"
#include "MapSerializer.h"
#include "ScenarioFile.h"
#include "TechTreeFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {
const fs::path kCorpus = fs::path("fuzz") / "corpus";
const fs::path kEnglish = fs::path("Content") / "Data" / "English";

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text into the targets' folders; each target's choices (read from the input's end by
// fuzz::Input, or a kind byte in front) as the bytes given.
void Write(const char* target, const std::string& name, const std::string& text, const std::string& front = {},
           std::initializer_list<char> back = {}) {
    const fs::path folder = kCorpus / target;
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary);
    out << front << text << std::string(back);
    std::printf("%s/%s: %zu bytes\n", target, name.c_str(), front.size() + text.size() + back.size());
}

bool MakeMapSeeds() {
    for (const fs::path& file :
         {fs::path("Content/Data/CustomMaps/Crossroads.XR2Map"), kEnglish / "Campaigns" / "MeridianGate.xr2map"}) {
        CXRMapSerializer serializer;
        CXRMap map;
        map.SetMapStyle(2);
        if (serializer.LoadText(map, ReadText(file)) == 0) {
            std::fprintf(stderr, "%s: the map editor cannot read it\n", file.string().c_str());
            return false;
        }
        const std::string text = serializer.WriteText(map);
        const std::string name = "editor_" + file.stem().string() + ".XR2Map";
        Write("map_editor", name, text);
        Write("custom_map", name, text);
    }
    return true;
}

bool MakeScenarioSeeds() {
    for (const fs::path& file :
         {kEnglish / "Scenarios" / "TwinSuns.XR2Scenario", kEnglish / "Campaigns" / "MeridianGate.xr2scenario"}) {
        const std::string shipped = ReadText(file);
        std::string text;
        if (!BuildScenarioText(shipped, ReadScenarioText(shipped), text)) {
            std::fprintf(stderr, "%s: the scenario editor cannot write it\n", file.string().c_str());
            return false;
        }
        const std::string name = "editor_" + file.stem().string() + ".xr2scenario";
        Write("scenario_file", name, text);
        // The game's reader: read from the file (the last byte), as the current version (the one
        // before it).
        Write("scenario", name, text, {}, {0, 1});
    }
    return true;
}

bool MakeCampaignSeeds() {
    const fs::path file = kEnglish / "Campaigns" / "MeridianWatch.xr2Campaign";
    const fs::path written = fs::temp_directory_path() / "EditorSeed.xr2campaign";
    if (!WriteCampaignFile(written.string(), ReadCampaignFile(file.string()))) {
        std::fprintf(stderr, "%s: the campaign editor cannot write it\n", file.string().c_str());
        return false;
    }
    const std::string text = ReadText(written);
    fs::remove(written);
    Write("campaign_file", "editor_MeridianWatch.xr2campaign", text);
    // The game's reader: read from the file (the last byte).
    Write("campaign", "editor_MeridianWatch", text, {}, {1});
    return true;
}

bool MakeTechTreeSeeds() {
    TechRecordList base;
    TechRecordList tree;
    const fs::path file = kEnglish / "TechTrees" / "Dividez_TechTree.xml";
    if (!ReadTechFile(base, (kEnglish / "TechTree.xml").string(), TechFileKind::Technologies) ||
        !ReadTechFile(tree, file.string(), TechFileKind::TechTree)) {
        std::fprintf(stderr, "%s: the tech tree editor cannot read it\n", file.string().c_str());
        return false;
    }
    // The kind byte in front: a tech tree.
    Write("tech_tree_file", "editor_Dividez_TechTree.xml", BuildTechTreeText(tree, base), std::string(1, '\0'));
    return true;
}
} // namespace

int main() {
    return MakeMapSeeds() && MakeScenarioSeeds() && MakeCampaignSeeds() && MakeTechTreeSeeds() ? 0 : 1;
}
