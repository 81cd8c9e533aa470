// Test doubles for the rules' views of civilizations, scenarios and the other rule families, and
// a fixture that installs them around a fresh galaxy in a temporary user folder.
#pragma once

#include "Foundation/PropertyBucket.h"
#include "Galaxy/Galaxy.h"
#include "TestSupport/ModelTestSupport.h"
#include "TestSupport/RecordingModelHooks.h"
#include "LogCapture.h"
#include "Rules/CivilizationRules.h"
#include "Rules/ComponentDef.h"
#include "Rules/RaceConfig.h"
#include "Rules/RuleLookups.h"
#include "Rules/ScenarioRules.h"
#include "Rules/ShipTypes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Stands in for the civilizations, scenarios and rule tables that the rules code asks about, so a
// test sets plain fields beforehand and reads recorded effects afterwards. The galaxy stores
// civilizations and scenarios as opaque pointers; the link casts the fakes to those types and
// back, and owns the objects behind them. The lookups answer technology and ability questions from
// tables the test fills. The fixture puts link and lookups into the services record before the
// model starts and the galaxy is made, then empties the galaxy's civilization and scenario
// pointers before killing it. The closing helper checks the links between definitions and designs
// in both directions.
class FakeCivilization : public ICivilizationRules {
public:
    CivilizationRace race;
    int32_t slot = -1;
    uint32_t nameHash = 0;
    // Read with the map's index operator, so an ability the test did not set answers 0 and gains
    // an entry.
    std::map<int32_t, int32_t> abilityBonus;
    int32_t intelligence = 0;
    int32_t budget = 0;
    std::array<int32_t, 7> tendencies{};
    int32_t treasury = 0;
    // When false, FindTreeTechId answers -1 and TreeHasTech answers false whatever treeTechs
    // holds; AddTechToTree still adds its entry.
    bool hasTree = true;
    // Technologies of the civilization's tree by name; ids not listed are not in the tree.
    std::map<std::string, int32_t> treeTechs;
    // CompleteResearchOnTech adds to both this set and researched, while MarkTechKnown adds here
    // alone. ResetTechProgress empties this set and leaves researched as it was.
    std::set<int32_t> known;
    std::set<int32_t> researched;
    std::set<int32_t> excluded;
    std::set<int32_t> disallowed;
    int32_t agents = 0;
    std::map<int32_t, int32_t> relations;
    std::map<int32_t, float> relationScores;
    // Holds selected calls in order, as the method's name with its argument after a space, such as
    // "RecalcAbility 3". Setters that change a field leave no entry, so check the field for those.
    std::vector<std::string> calls;

    CivilizationRace& Race() override { return race; }
    const CivilizationRace& Race() const override { return race; }
    int32_t GetSlot() const override { return slot; }
    void SetSlot(int32_t value) override { slot = value; }
    uint32_t GetNameHash() const override { return nameHash; }
    void ResetState() override { calls.push_back("ResetState"); }
    // Nothing is recalculated: the request is logged and the preset bonus returned.
    int32_t RecalcAbility(int32_t index) override {
        calls.push_back("RecalcAbility " + std::to_string(index));
        return abilityBonus[index];
    }
    int32_t GetAbilityBonus(int32_t index) override { return abilityBonus[index]; }
    // Clears the race's own arrays; the bonuses in abilityBonus stay.
    void ClearAbilities() override {
        race.assignedAbilities.fill(0);
        race.inherentAbilities.fill(0);
    }
    bool HasTechTree() const override { return hasTree; }
    int32_t FindTreeTechId(const char* name) const override {
        // A null name is looked up as the empty string, because building a std::string from null
        // is undefined.
        auto found = treeTechs.find(name ? name : "");
        return hasTree && found != treeTechs.end() ? found->second : -1;
    }
    bool TreeHasTech(int32_t techId) override {
        // The map is keyed by name, so finding an id means walking the values.
        for (const auto& [name, id] : treeTechs) {
            if (id == techId) {
                return hasTree;
            }
        }
        return false;
    }
    void AddTechToTree(int32_t techId) override {
        // Only the id is given here, so the key is made from it: id 12 is stored under "#12".
        // Adding the same id again overwrites that entry, and FindTreeTechId finds it by "#12",
        // not by the technology's name.
        treeTechs["#" + std::to_string(techId)] = techId;
        calls.push_back("AddTechToTree " + std::to_string(techId));
    }
    // Recorded for the test to inspect; TreeHasTech and FindTreeTechId do not consult this set.
    void ExcludeTreeTech(int32_t techId) override { excluded.insert(techId); }
    void SetTechTree(const char* name) override { calls.push_back(std::string("SetTechTree ") + name); }
    void UseGalaxyTechTree(const char* name) override { calls.push_back(std::string("UseGalaxyTechTree ") + name); }
    void CompleteResearchOnTech(int32_t techId) override {
        researched.insert(techId);
        known.insert(techId);
    }
    void MarkTechKnown(int32_t techId) override { known.insert(techId); }
    bool IsTechKnown(int32_t techId) override { return known.count(techId) != 0; }
    bool IsTechAllowed(int32_t techId) override { return disallowed.count(techId) == 0; }
    // As a civilization decides it: the design is available to it and its alignment allows it.
    bool CanBuildShipType(const classShipTypes* design) const override {
        // The null test must come first, since the availability check is a call on the design.
        if (design == nullptr || design->IsAvailableTo(*this) == 0) {
            return false;
        }
        // The two alignment flags are tested in turn, so an undecided civilization, the default
        // here, can build only designs with neither flag set.
        if (design->currentStats.goodOnly != 0 && alignment != kAlignmentGood) {
            return false;
        }
        return design->currentStats.evilOnly == 0 || alignment == kAlignmentEvil;
    }
    void ResizeTechProgress(int32_t count) override { calls.push_back("ResizeTechProgress " + std::to_string(count)); }
    void ResetTechProgress() override { known.clear(); }
    int32_t GetIntelligence() override { return intelligence; }
    void SetIntelligence(int32_t value) override { intelligence = value; }
    int32_t GetBudgetValue() override { return budget; }
    void SetBudgetValue(int32_t value) override { budget = value; }
    // The index is not checked and must lie in 0 to 6.
    int32_t GetTendency(int32_t index) override { return tendencies[index]; }
    void SetTendency(int32_t index, int32_t value) override { tendencies[index] = value; }
    int32_t GetTreasury() override { return treasury; }
    void SetTreasury(int32_t value) override { treasury = value; }
    int32_t GetDefaultPoliticalParty() override { return 7; }
    void AddEspionageAgents(int32_t count) override { agents += count; }
    // The flag is ignored: both forms of the question get the same field.
    int32_t GetAlignment(bool) const override { return alignment; }
    bool OwnsGalacticAchievement(const char* name) const override { return ownedWonders.count(name) != 0; }
    bool OwnsAgentFreeAchievement(const char* name) override {
        // Needs the name in ownedWonders and absent from spiedWonders; a name in spiedWonders
        // alone does not count as owned.
        return ownedWonders.count(name) != 0 && spiedWonders.count(name) == 0;
    }
    bool OwnsTradeGood(const char* name) const override { return ownedTradeGoods.count(name) != 0; }
    void SetRelation(int32_t other, int32_t level) override { relations[other] = level; }
    void SetRelationScore(int32_t other, float score) override { relationScores[other] = score; }

    int32_t alignment = kAlignmentUndecided;
    std::set<std::string> ownedWonders;
    // Owned wonders with an espionage agent on their tile.
    std::set<std::string> spiedWonders;
    std::set<std::string> ownedTradeGoods;
};

class FakeScenario : public IScenarioRules {
public:
    bool prepared = false;
    std::string textsPath;
    bool disableRange = false;
    bool disableMinor = false;
    bool disableEspionage = false;
    // Keyed by the ordered pair: an entry for {1, 2} does not answer GetRelation(2, 1), which
    // falls back to 5. Set both directions if the test needs them to agree.
    std::map<std::pair<int32_t, int32_t>, int32_t> relations;
    int32_t keshVarinSlot = 13;
    // An index without an entry answers 50, so a test lists just the values it cares about.
    std::map<int32_t, int32_t> universe;
    std::array<int32_t, 6> victoryRules{};
    std::set<int32_t> activeRaces;
    std::vector<std::string> startingTechs;
    std::vector<std::string> restrictedTechs;

    void PrepareForNewGame() override { prepared = true; }
    void LoadTexts(const char* path) override { textsPath = path; }
    void PrepareKind5Events() override {}
    bool DisablesRange() override { return disableRange; }
    bool DisablesMinorRaces() override { return disableMinor; }
    bool DisablesEspionage() override { return disableEspionage; }
    std::string GetConversationFile() override { return "Conversations.xml"; }
    int32_t GetRelation(int32_t a, int32_t b) override {
        auto found = relations.find({a, b});
        return found == relations.end() ? 5 : found->second;
    }
    int32_t GetKeshVarinSlot() override { return keshVarinSlot; }
    int32_t GetUniverseValue(int32_t index) override {
        auto found = universe.find(index);
        return found == universe.end() ? 50 : found->second;
    }
    // The index is not checked and must lie in 0 to 5.
    int32_t GetVictoryRule(int32_t index) override { return victoryRules[index]; }
    bool IsRaceActive(int32_t raceSlot) override { return activeRaces.count(raceSlot) != 0; }
    std::vector<std::string> GetStartingTechs() override { return startingTechs; }
    std::vector<std::string> GetRestrictedTechs() override { return restrictedTechs; }
};

// Civilization and scenario objects of the galaxy are the fakes, passed through opaque pointers.
class FakeModelLink : public IRulesModelLink {
public:
    // Owns every civilization made through NewCivilization or the fixture. Each is allocated
    // separately, so pointers held by the galaxy stay valid when the vector grows; removing an
    // entry would leave the galaxy's pointer dangling.
    std::vector<std::unique_ptr<FakeCivilization>> made;
    // Handed out by LoadScenario as a bare pointer while ownership stays here. Left empty, it
    // makes LoadScenario answer null.
    std::unique_ptr<FakeScenario> loadedScenario;
    // Set to false to make NewCivilization answer null and exercise the caller's failure path.
    bool canMakeCivilizations = true;

    ICivilizationRules* CivilizationRules(classCivilization* civ) override {
        // Valid only for pointers that began as a FakeCivilization. The cast goes to that exact
        // type first, and the return then converts it to the interface; casting straight to the
        // interface would skip any base adjustment. Null stays null.
        return reinterpret_cast<FakeCivilization*>(civ);
    }
    // Only the race id and personality are filled in; the third argument is ignored and the slot
    // stays -1 until someone calls SetSlot.
    classCivilization* NewCivilization(int32_t personality, int32_t raceId, int32_t) override {
        if (!canMakeCivilizations) {
            return nullptr;
        }
        made.push_back(std::make_unique<FakeCivilization>());
        made.back()->race.raceID = raceId;
        made.back()->race.aiPersonality = personality;
        return reinterpret_cast<classCivilization*>(made.back().get());
    }
    IScenarioRules* ScenarioRules(CScenario* scenario) override { return reinterpret_cast<FakeScenario*>(scenario); }
    CScenario* LoadScenario(const char*) override { return reinterpret_cast<CScenario*>(loadedScenario.get()); }

    static classCivilization* AsCivilization(FakeCivilization* civ) {
        return reinterpret_cast<classCivilization*>(civ);
    }
    static CScenario* AsScenario(FakeScenario* scenario) { return reinterpret_cast<CScenario*>(scenario); }
};

class FakeRuleLookups : public IRuleLookups {
public:
    // Technologies by id (the position).
    std::vector<TechnologyInfo> techs;
    // Offered ability levels: (ability, level) -> cost.
    std::map<std::pair<int32_t, int32_t>, int32_t> abilityOptions;
    // Names are appended on each call, so repeats show up as duplicates, and the entries in techs
    // are not changed.
    std::vector<std::string> excludedEverywhere;
    std::string conversationPath;

    // The id is the position the entry is about to take: the first technology gets 0, the next 1.
    // GetTechnology relies on this, so entries must not be removed or reordered once ids have been
    // handed out.
    int32_t AddTech(const std::string& name, int32_t cost = 100, int32_t alignment = 0) {
        TechnologyInfo info;
        info.id = static_cast<int32_t>(techs.size());
        info.name = name;
        info.cost = cost;
        info.alignmentRequirement = alignment;
        techs.push_back(info);
        return info.id;
    }
    bool FindTechnology(const char* name, bool includeDisabled, TechnologyInfo& info) override {
        for (const TechnologyInfo& tech : techs) {
            if (name != nullptr && tech.name == name) {
                // The first entry with the name decides. If it is disabled and the caller did not
                // ask for disabled ones, the search ends there, without trying later entries of
                // the same name, and info is left untouched.
                if (tech.disabled && !includeDisabled) {
                    return false;
                }
                info = tech;
                return true;
            }
        }
        return false;
    }
    int32_t GetTechnologyCount() override { return static_cast<int32_t>(techs.size()); }
    bool GetTechnology(int32_t index, TechnologyInfo& info) override {
        // The test for a negative index comes before the vector is read, and a failed call leaves
        // info unchanged.
        if (index < 0 || index >= static_cast<int32_t>(techs.size())) {
            return false;
        }
        info = techs[index];
        return true;
    }
    void ExcludeTechInAllGameTrees(const char* name) override { excludedEverywhere.emplace_back(name); }
    int32_t GetDialogueTagNumber(const char* tag) override { return std::string(tag) == "Generic" ? 1 : 9; }
    void ReloadConversationTopics(const std::string& path) override { conversationPath = path; }
    // Level 0 is offered for every ability without an entry. With abilityOptions[{2, 1}] = 5,
    // level 1 of ability 2 is offered at cost 5, while level 2 is not offered and costs -1.
    bool IsAbilityLevelOffered(int32_t ability, int32_t level) override {
        return level == 0 || abilityOptions.count({ability, level}) != 0;
    }
    int32_t GetAbilityLevelCost(int32_t ability, int32_t level) override {
        if (level == 0) {
            return 0;
        }
        auto found = abilityOptions.find({ability, level});
        return found == abilityOptions.end() ? -1 : found->second;
    }
};

// A galaxy in a temporary user folder with the fakes installed; everything is cleared afterwards.
class ShipRulesFixture : public ::testing::Test {
protected:
    // The services record carries the addresses of link and lookups, which are members and so
    // outlive the test body. It must be complete before BeginModelTest receives it.
    void SetUp() override {
        ModelServices services = hooks.AsServices();
        services.rulesLink = &link;
        services.ruleLookups = &lookups;
        BeginModelTest(services);
        galaxy = std::make_unique<classGalaxy>();
        SetGalaxy(galaxy.get());
        // This is a global that would otherwise carry over from an earlier test in the same
        // process.
        g_currentPlayer = -1;
    }
    // The order matters. The civilization and scenario pointers really lead to fakes owned by the
    // link or the test, so they are cleared before KillGalaxy can reach them as model objects. The
    // galaxy is withdrawn as the global one before the model test ends.
    void TearDown() override {
        galaxy->ClearShipDefinitions();
        galaxy->civs.fill(nullptr);
        galaxy->scenario = nullptr;
        galaxy->KillGalaxy();
        SetGalaxy(nullptr);
        EndModelTest();
    }

    // A civilization placed in a slot of the galaxy.
    FakeCivilization& PlaceCivilization(int32_t slot, uint32_t nameHash = 0) {
        // The link owns the new civilization, so the returned reference stays good for the whole
        // test, even after more are placed. The slot indexes the galaxy's array unchecked; placing
        // a second one in the same slot replaces the pointer, while the first lives on in the
        // link.
        link.made.push_back(std::make_unique<FakeCivilization>());
        FakeCivilization& civ = *link.made.back();
        civ.slot = slot;
        civ.nameHash = nameHash;
        galaxy->civs[slot] = FakeModelLink::AsCivilization(&civ);
        return civ;
    }

    // Registers the definitions of an XML text with the component reader.
    static void ReadComponents(const std::string& xml, bool fromMod = false) {
        pugi::xml_document document;
        // A failed assertion leaves this helper only, so the calling test carries on without the
        // components.
        ASSERT_TRUE(document.load_string(xml.c_str()));
        ReadComponentFile(document, fromMod);
    }

    TempFolder folder;
    LogCapture log;
    RecordingModelHooks hooks{folder.Path()};
    FakeModelLink link;
    FakeRuleLookups lookups;
    // Declared last and so destroyed first, while the link, lookups and hooks still exist.
    std::unique_ptr<classGalaxy> galaxy;
};

// Every ship and template definition points to the galaxy's design or template of its name, and
// that design points back to it (the build lists show a definition through its design). Answers
// how many definitions were checked.
inline size_t ExpectDesignsLinkedToTheirDefinitions(const classGalaxy& galaxy) {
    // Counts definitions that have a design, including those that fail a later expectation.
    // Callers should check the number, since with no definitions registered nothing fails and the
    // answer is 0.
    size_t checked = 0;
    for (int32_t componentClass : {kComponentShip, kComponentShipTemplate}) {
        const bool templates = componentClass == kComponentShipTemplate;
        std::vector<CComponentDef*> definitions;
        GetComponentsOfClass(componentClass, definitions);
        for (CComponentDef* definition : definitions) {
            // Adds the definition's name to any failure reported in this pass of the loop.
            SCOPED_TRACE(definition->GetName());
            classShipTypes* design = definition->linkedDesign;
            EXPECT_NE(design, nullptr) << "the definition points to no design";
            if (design == nullptr) {
                // The checks below read through the design, so a definition without one is
                // reported, left uncounted, and the loop moves on.
                continue;
            }
            EXPECT_EQ(design->GetName(), definition->GetName());
            EXPECT_EQ(design->designComponent, definition) << "the design does not point back";
            bool listed = false;
            // Templates and ordinary designs sit in separate lists, so a design in the wrong list
            // counts as missing. The comparison is by address: another design with the same name
            // does not satisfy it.
            for (QVLinkedList* node = templates ? galaxy.shipTemplates : galaxy.shipTypes; node != nullptr;
                 node = node->GetNext()) {
                listed = listed || node == design;
            }
            EXPECT_TRUE(listed) << "the design is not in the galaxy's list";
            ++checked;
        }
    }
    return checked;
}
