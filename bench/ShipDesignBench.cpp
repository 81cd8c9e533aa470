// Design statistics recomputed for every design and template of the default content.
#include "Foundation/XmlParse.h"
#include "Platform/Os/Paths.h"
#include "Rules/ComponentDef.h"
#include "Rules/RuleLookups.h"
#include "Rules/ShipTypes.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

const std::string kContent = HALVANE_CONTENT_DIR;

// The default technologies by name, numbered in file order.
class ContentTechnologies : public IRuleLookups {
public:
    ContentTechnologies() {
        pugi::xml_document document;
        LoadXmlFile(document, (kContent + "/Data/English/TechTree.xml").c_str(), XmlParseOption::RuleFiles);
        for (pugi::xml_node tech : document.child("Technologies")) {
            if (!tech.attribute("NoParse") && tech.attribute("ID")) {
                TechnologyInfo info;
                info.id = static_cast<int32_t>(m_techs.size());
                info.name = tech.attribute("ID").value();
                info.cost = std::atoi(tech.child_value("Cost"));
                m_techs.emplace(info.name, info);
            }
        }
    }
    bool FindTechnology(const char* name, bool, TechnologyInfo& info) override {
        auto found = m_techs.find(name);
        if (found == m_techs.end()) {
            return false;
        }
        info = found->second;
        return true;
    }

private:
    std::unordered_map<std::string, TechnologyInfo> m_techs;
};

void ReadFile(const std::string& path, int32_t (*reader)(pugi::xml_node, bool)) {
    pugi::xml_document document;
    LoadXmlFile(document, path.c_str(), XmlParseOption::RuleFiles);
    reader(document, false);
}

void BM_RecalcEveryDefaultDesign(benchmark::State& state) {
    ContentTechnologies technologies;
    SetRuleLookups(&technologies);
    ReadFile(kContent + "/Data/English/XR2Types.xml", ReadComponentFile);
    ReadFile(kContent + "/Data/English/XR2Ships.xml", ReadComponentFile);
    for (const std::string& name : os::ListFolder(kContent + "/Data/ShipTemplates", "*.xml", os::ListKind::Files)) {
        ReadFile(kContent + "/Data/ShipTemplates/" + name, ReadShipTemplateFile);
    }
    std::vector<std::unique_ptr<classShipTypes>> designs;
    for (auto& [name, definition] : GetComponentRegistry()) {
        if (definition.GetClass() == kComponentShip || definition.GetClass() == kComponentShipTemplate) {
            designs.push_back(std::make_unique<classShipTypes>());
            designs.back()->name = name;
            designs.back()->InitFromDefinition(definition);
        }
    }
    for (auto _ : state) {
        for (auto& design : designs) {
            design->RecalcStats();
            benchmark::DoNotOptimize(design->currentStats.cost);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(designs.size()));
    state.counters["designs"] = static_cast<double>(designs.size());
    designs.clear();
    ClearComponentDefs();
    SetRuleLookups(nullptr);
}
BENCHMARK(BM_RecalcEveryDefaultDesign);

} // namespace
