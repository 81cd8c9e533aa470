// Research: what a civilization knows and may use, paying points in with their carry, completing
// technologies with prerequisites and effects, and trading and stealing them.
#include "TestSupport/CivTestSupport.h"

#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/PropertyBucket.h"
#include "Foundation/StringTable.h"
#include "Platform/Os/DebugOutput.h"
#include "Rules/ComponentDef.h"
#include "Rules/RaceDefinition.h"
#include "Rules/Tech.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Checks how points turn into known technologies, on a fixture whose technologies have exact
// prices. SetUp gives civilization 0 a tree with a root technology; TechCosting then adds
// technologies to that shared tree and hands the enlarged tree to the civilizations present at
// that moment. A civilization created later has to be given the tree through
// UseTreeKeepingProgress before it can research. From there a test either pays points in or
// completes a technology directly, and reads the outcome from the progress values, the message
// history and the calls recorded by the hooks.
class ResearchTest : public CivTest {
protected:
    void SetUp() override {
        CivTest::SetUp();
        human = &Civ(0);
        Tech("Root", 0);
        UseTree(*human);
    }
    // A technology whose research cost in this galaxy is exactly the given value.
    classTech& TechCosting(const std::string& techName, int32_t researchCost, int32_t alignment = 3,
                           std::vector<int32_t> prerequisites = {}) {
        // Start from a placeholder base cost of 1; the search below replaces it.
        classTech& tech = Tech(techName, 1, alignment, prerequisites);
        // The price is computed from the base cost and the number of technologies researched, so
        // the wanted price is found by trial: the first base that gives it wins. The result is
        // exact only for the human player's count at this moment; once a technology is completed,
        // the remaining ones may have another price.
        for (int32_t base = 1; base < 10000; ++base) {
            tech.cost = base;
            if (tech.GetResearchCost(human->summaryRecords.techsResearched) == researchCost) {
                // The tree entry carries its own cost beside the technology's. The search changes
                // the technology alone, so the base it found has to be copied here to keep the two
                // equal.
                Entry(tech.id).cost = base;
                // The new technology raised the galaxy's count, so the progress vectors of
                // existing civilizations are one slot short until they are widened. Slots of
                // civilizations that were never created are null.
                for (classCivilization* civ : galaxy->civs) {
                    if (civ != nullptr) {
                        UseTreeKeepingProgress(*civ);
                    }
                }
                return tech;
            }
        }
        // This records a failure without leaving the function, so the test still gets a valid
        // reference, with the last base tried, 9999.
        ADD_FAILURE() << "no base cost gives " << researchCost;
        return tech;
    }
    // Progress is indexed by technology id, so the vector must be as long as the galaxy's
    // technology count. Resizing keeps the values already there and fills new slots with 0, which
    // lets a test add technologies halfway through without losing what was researched.
    void UseTreeKeepingProgress(classCivilization& civ) {
        civ.techTree = &Tree();
        civ.techProgress.resize(static_cast<size_t>(galaxy->techCount), 0);
        civ.techCount = galaxy->techCount;
    }

    classCivilization* human = nullptr;
};

} // namespace

// Follows one carry through two technologies: 120 points against a price of 100 leave 20, and the
// next payment of 30 then puts 20 + 30 = 50 into Shields.
TEST_F(ResearchTest, PaymentsCompleteAndCarryTheRest) {
    classTech& lances = TechCosting("Lances", 100);
    classTech& shields = TechCosting("Shields", 100);
    ASSERT_EQ(human->GetResearchCost(&lances), 100);
    EXPECT_TRUE(human->HasTech(0)) << "the root is known even when its entry reads 0";

    EXPECT_FALSE(human->ApplyResearchPoints(50)) << "nothing chosen: the points are lost";
    EXPECT_EQ(human->researchCarry, 0);

    human->SetCurrentResearch(lances.id);
    EXPECT_TRUE(human->ApplyResearchPoints(120));
    EXPECT_TRUE(human->HasTech(lances.id));
    EXPECT_EQ(human->researchCarry, 20);
    // -1 means that nothing is being researched, so the next technology has to be chosen before
    // more points are paid.
    EXPECT_EQ(human->currentResearch, -1);
    // The count is 1 and not 2: knowing the root adds nothing to it.
    EXPECT_EQ(human->summaryRecords.techsResearched, 1);

    human->SetCurrentResearch(shields.id);
    EXPECT_FALSE(human->ApplyResearchPoints(30));
    EXPECT_EQ(human->techProgress[static_cast<size_t>(shields.id)], 50) << "the carry is paid in first";
    // This is the third call of ApplyResearchPoints, yet the count reads 1: it is not a running
    // total of the calls.
    EXPECT_EQ(human->researchApplications, 1);

    // A technology the tree lacks keeps its points in the carry.
    classTech* stray = galaxy->FindOrAddTech("Stray");
    // The stray technology joins the galaxy but gets no tree entry. The progress vector still has
    // to grow, or its id would lie past the end.
    UseTreeKeepingProgress(*human);
    // The field is written directly, so the state is reached whatever SetCurrentResearch does with
    // a technology outside the tree.
    human->currentResearch = stray->id;
    human->ApplyResearchPoints(15);
    // The earlier carry of 20 went into Shields, so the 15 found here are exactly the points just
    // paid.
    EXPECT_EQ(human->researchCarry, 15);
}

TEST_F(ResearchTest, WithoutAHumanPlayerEachCivilizationPaysByItsOwnCount) {
    classTech& lances = TechCosting("Lances", 100);
    classCivilization& other = Civ(1);
    // This civilization was created after TechCosting handed out the tree, so it needs the tree
    // and a progress slot for Lances now.
    UseTreeKeepingProgress(other);
    // The current player is a global that outlives the test, so it is saved here and put back at
    // the end for the tests that follow.
    const int32_t savedPlayer = g_currentPlayer;
    g_currentPlayer = kMaxCivs; // the human slot of a game of computer players: nobody holds it

    human->summaryRecords.techsResearched = 0;
    other.summaryRecords.techsResearched = 60;
    const int32_t cheap = human->GetResearchCost(&lances);
    const int32_t dear = other.GetResearchCost(&lances);
    EXPECT_EQ(cheap, lances.GetResearchCostForCount(0));
    EXPECT_EQ(dear, lances.GetResearchCostForCount(60));
    EXPECT_GT(cheap, 0);
    EXPECT_GT(dear, cheap) << "a civilization that researched more pays more";

    human->SetCurrentResearch(lances.id);
    // One point short must not complete the technology, and the single point after it must, which
    // pins the limit at exactly the price.
    EXPECT_FALSE(human->ApplyResearchPoints(cheap - 1));
    EXPECT_FALSE(human->HasTech(lances.id));
    EXPECT_TRUE(human->ApplyResearchPoints(1)) << "research completes with no human player";
    EXPECT_TRUE(human->HasTech(lances.id));
    EXPECT_EQ(human->summaryRecords.techsResearched, 1);
    // The percentage stays at 100 although the count, and with it the price for this civilization,
    // has changed since the points were paid.
    EXPECT_EQ(human->GetResearchPercent(lances.id), 100);
    EXPECT_EQ(human->GetResearchCost(nullptr), -1) << "only a missing technology has no price";
    g_currentPlayer = savedPlayer;
}

// Asking for Telescopes alone also completes its two missing prerequisites, walking their list
// from the end: Lenses, then Optics, then Telescopes itself.
TEST_F(ResearchTest, PrerequisitesAreCompletedLastFirst) {
    Story();
    classTech& a = TechCosting("Optics", 100);
    classTech& b = TechCosting("Lenses", 100);
    classTech& c = TechCosting("Telescopes", 100, 3, {a.id, b.id});
    // Messages are told only after turn 0, so the turn has to be set before anything is completed.
    galaxy->turn = 4;
    GameStrings().SetString("Dialog", "MiscTechResearched", "Researched %s");
    // The third argument is true here and false in the other tests. The result is 1 although three
    // technologies become known, so it does not count the prerequisites.
    ASSERT_EQ(human->CompleteResearchOnTech(c.id, false, true, false), 1);
    for (int32_t id : {a.id, b.id, c.id}) {
        EXPECT_TRUE(human->HasTech(id)) << id;
    }
    ASSERT_EQ(human->GetMessageHistoryCount(), 3);
    EXPECT_STREQ(human->GetMessageHistoryEntry(0)->text, "Researched Lenses");
    EXPECT_STREQ(human->GetMessageHistoryEntry(1)->text, "Researched Optics");
    EXPECT_STREQ(human->GetMessageHistoryEntry(2)->text, "Researched Telescopes");
    EXPECT_EQ(human->GetMessageHistoryEntry(2)->turn, 4);
}

TEST_F(ResearchTest, CompletingGrantsAbilitiesAndChoosesTheNextResearch) {
    classTech& base = TechCosting("Navigation", 100);
    // TechCosting made the tree entry before this ability was set, so technology and entry are
    // both given the value to keep them in step.
    base.abilities[3] = 2;
    Entry(base.id).abilities[3] = 2;
    classTech& next = TechCosting("Star Charts", 100, 3, {base.id});
    human->SetCurrentResearch(base.id);
    human->ApplyResearchPoints(100);
    EXPECT_EQ(human->assignedAbilities[3], 2);
    // Star Charts is open because its one prerequisite, Navigation, has just become known.
    EXPECT_EQ(human->currentResearch, next.id) << "the human player's next research follows on";
    EXPECT_EQ(hooks.CallsNamed("QueueCivilizationPopup").size(), 1u);
    EXPECT_EQ(hooks.CallsNamed("MarkStale").size(), 1u);
}

// A major computer civilization completing the last prerequisite of the victory technology
// warns the human player while the research victory is on: once, and only for a major race.
TEST_F(ResearchTest, TheLastPrerequisiteOfTheVictoryTechnologyWarnsThePlayer) {
    classTech& a = TechCosting("Unified Field", 100);
    classTech& b = TechCosting("Stellar Cartography", 100);
    classTech& victory = TechCosting("Transcendence", 100, 3, {a.id, b.id});
    // Slot 1 names the technology whose prerequisites are watched; without it the two completions
    // below would be ordinary ones.
    galaxy->specialTechIds[1] = victory.id;
    classCivilization& rival = Civ(1);
    UseTreeKeepingProgress(rival);
    // Completing a technology can queue other popups too, so the calls are filtered by their code.
    // The list is rebuilt from the hook's record at each use and therefore covers what happened
    // since that record was last cleared.
    const auto warnings = [&] {
        std::vector<std::string> found;
        for (const auto& call : hooks.CallsNamed("QueueCivilizationPopup")) {
            if (call.code == static_cast<int32_t>(CivilizationPopup::TechVictoryWarning)) {
                found.push_back(call.text);
            }
        }
        return found;
    };
    rival.CompleteResearchOnTech(a.id, false, false, false);
    EXPECT_TRUE(warnings().empty()) << "one prerequisite is still missing";
    rival.CompleteResearchOnTech(b.id, false, false, false);
    // The text ends with the id of the victory technology, not of the prerequisite that was just
    // completed.
    EXPECT_EQ(warnings(), std::vector<std::string>{"1," + std::to_string(victory.id)});

    struct Case {
        const char* what;
        int32_t raceId;
        int32_t researchSwitch;
    } quiet[] = {{"a minor race", 20, 1}, {"the research victory off", 1, 0}};
    classCivilization& other = Civ(2);
    UseTreeKeepingProgress(other);
    for (const Case& c : quiet) {
        other.raceID = c.raceId;
        galaxy->victorySwitches[1] = c.researchSwitch;
        hooks.calls.clear();
        other.CompleteResearchOnTech(a.id, false, false, false);
        other.CompleteResearchOnTech(b.id, false, false, false);
        EXPECT_TRUE(warnings().empty()) << c.what;
        // Forget both prerequisites, so that the next case completes them anew and reaches the
        // same last step.
        other.techProgress.assign(other.techProgress.size(), 0);
    }
    // The switch goes back on, so that the silence below can come only from the civilization being
    // the player's own.
    galaxy->victorySwitches[1] = 1;
    hooks.calls.clear();
    human->CompleteResearchOnTech(a.id, false, false, false);
    human->CompleteResearchOnTech(b.id, false, false, false);
    EXPECT_TRUE(warnings().empty()) << "the player is not warned of its own research";
}

TEST_F(ResearchTest, ATechnologyAShipComponentNeedsAsksThePlayersAutomaticDesignsToBeRedone) {
    CComponentDef launcher;
    launcher.SetString("Name", "RailLauncher");
    launcher.SetInt("ComponentClass", 1);
    launcher.SetString("Tech_Requirement", "Rails");
    launcher.CacheValues();
    RegisterComponentDef(launcher);
    LinkComponentTechRequirements();
    // Rails counts because a component requires it, Shrinking because of its miniaturization value
    // of 5, and Poetry for neither reason. With the option off, Rails still makes the build lists
    // stale but leaves no designs pending.
    struct Case {
        const char* tech;
        int32_t miniaturization;
        int32_t designForPlayer; // the game option "DesignShipsForPlayer"
        bool buildListsStale;
        int32_t designsPending;
    } cases[] = {
        {"Rails", 0, 1, true, 1}, {"Shrinking", 5, 1, true, 1}, {"Poetry", 0, 1, false, 0}, {"Rails", 0, 0, true, 0}};
    std::map<std::string, classTech*> made;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tech) + " option " + std::to_string(c.designForPlayer));
        // A reference into the map: assigning it below fills the map's slot, so the second Rails
        // case finds the technology made by the first instead of adding another of the same name.
        classTech*& tech = made[c.tech];
        if (tech == nullptr) {
            tech = &TechCosting(c.tech, 100);
            tech->abilities[kAbilityMiniaturization] = c.miniaturization;
            Entry(tech->id).abilities[kAbilityMiniaturization] = c.miniaturization;
        }
        // Rails is completed twice, so its progress is cleared to make it unknown again before
        // each case.
        human->techProgress[static_cast<size_t>(tech->id)] = 0;
        human->designsPending = 0;
        galaxy->designShipsForPlayer = c.designForPlayer;
        hooks.calls.clear();
        ASSERT_EQ(human->CompleteResearchOnTech(tech->id, false, false, false), 1);
        bool stale = false;
        // Several displays can be marked stale by one completion, so the calls are searched for
        // the build lists rather than counted.
        for (const auto& call : hooks.CallsNamed("MarkStale")) {
            stale = stale || call.code == static_cast<int32_t>(StaleDisplay::BuildLists);
        }
        EXPECT_EQ(stale, c.buildListsStale);
        EXPECT_EQ(human->designsPending, c.designsPending);
    }
    // Component definitions are registered through free functions and not held by the fixture, so
    // the test clears them itself.
    ClearComponentDefs();
}

TEST_F(ResearchTest, WhichTechnologiesMayBeUsed) {
    // Technology alignments: 2 good, 1 evil, 0 neutral, 3 none.
    classTech& open = TechCosting("Farming", 100, 3);
    classTech& good = TechCosting("Charity", 100, 2);
    classTech& evil = TechCosting("Slavery", 100, 1);
    classTech& neutral = TechCosting("Balance", 100, 0);
    classTech& impossible = TechCosting("Miracles", 100, 3);
    Entry(impossible.id).researchable = 0;
    // Undecided is not the same as neutral: an undecided civilization gets only the technology
    // without an alignment, while a neutral one also gets the neutral technology.
    struct Case {
        int32_t kind;
        bool open, good, evil, neutral;
    } cases[] = {{kAlignmentUndecided, true, false, false, false},
                 {kAlignmentGood, true, true, false, false},
                 {kAlignmentEvil, true, false, true, false},
                 {kAlignmentNeutral, true, false, false, true}};
    for (const Case& c : cases) {
        human->alignmentKind = c.kind;
        EXPECT_EQ(human->IsTechIDAllowed(open.id), c.open) << c.kind;
        EXPECT_EQ(human->IsTechIDAllowed(good.id), c.good) << c.kind;
        EXPECT_EQ(human->IsTechIDAllowed(evil.id), c.evil) << c.kind;
        EXPECT_EQ(human->IsTechIDAllowed(neutral.id), c.neutral) << c.kind;
        EXPECT_FALSE(human->IsTechIDAllowed(impossible.id)) << "an unobtainable technology is closed";
    }
    // Being known outweighs an entry that is not researchable.
    human->MarkTechKnown(impossible.id);
    EXPECT_TRUE(human->IsTechIDAllowed(impossible.id)) << "until it is known";
    // The civilization is still neutral from the last case, which allowed Farming, so the
    // exclusion alone closes it.
    Entry(open.id).excluded = 1;
    EXPECT_FALSE(human->IsTechIDAllowed(open.id));
}

// A race page shows a race before any game: the civilization it fills finds no game tree of the
// race's tree name, takes its own copy of the rules' tree of that name, and its starting
// technologies are known without any report of their loss; the rules' tree stays as it was.
TEST_F(ResearchTest, ARaceShownBeforeAGameKnowsItsStartingTechnologies) {
    classTech& lances = TechCosting("Lances", 100);
    CTechTree* pilots = galaxy->FindOrAddTechTreeDef("Pilots_TechTree");
    ASSERT_NE(pilots, nullptr);
    pilots->AddEntry(galaxy->CreateTechTreeEntry("Lances", lances.id, true));
    // Research marks a tree's entry researchable: the rules' entry must not see it.
    pilots->FindEntryByID(lances.id, true)->researchable = 0;
    // With no game tree of this name, the civilization has to fall back on the rules' tree, which
    // is the path under test.
    ASSERT_EQ(galaxy->FindGameTechTree("Pilots_TechTree"), nullptr);
    CPropertyBucket race;
    race.AddProperty("Name", "Pilots");
    race.AddProperty("DisplayName", "Pilots");
    race.AddProperty("TechTree", "Pilots_TechTree");
    race.AddProperty("Tech", "Lances");
    classCivilization& shown = Civ(3, "Pilots");
    // Without a tree of its own, the civilization depends on ApplyRaceDefinition to find one.
    shown.techTree = nullptr;
    shown.ResizeTechProgress(galaxy->techCount);
    std::string output;
    // The sink holds a reference to the local string, so it is replaced before that string goes
    // out of scope.
    os::SetDebugOutputSink([&output](std::string_view text) { output += text; });
    ASSERT_TRUE(ApplyRaceDefinition(shown, &race, false));
    os::SetDebugOutputSink({});
    EXPECT_EQ(output.find("could not be given"), std::string::npos) << output;
    ASSERT_NE(shown.GetTechTree(), nullptr);
    EXPECT_NE(shown.GetTechTree(), pilots) << "the civilization works in its own copy";
    EXPECT_TRUE(shown.HasTech(lances.id));
    EXPECT_EQ(pilots->FindEntryByID(lances.id, true)->researchable, 0) << "the rules' tree is unchanged";
}

// The comparison respects case: "Military" gets its own message, while "military" falls through to
// the general one, as does a category without a message of its own.
TEST_F(ResearchTest, CategoryChoosesTheMessageExactly) {
    struct Case {
        const char* category;
        const char* text;
    } cases[] = {{"Military", "military"}, {"Defenses", "defense"}, {"military", "misc"}, {"Economics", "misc"}};
    GameStrings().SetString("Dialog", "MilitaryTechResearched", "military");
    GameStrings().SetString("Dialog", "DefenseTechResearched", "defense");
    GameStrings().SetString("Dialog", "MiscTechResearched", "misc");
    galaxy->turn = 2;
    int32_t index = 0;
    for (const Case& c : cases) {
        classTech& tech = TechCosting(std::string("Tech") + std::to_string(index), 100);
        // The category is read from the tree entry, so it is set there once TechCosting has
        // created the entry.
        Entry(tech.id).category = c.category;
        human->CompleteResearchOnTech(tech.id, false, false, false);
        // Each completion adds one message, so the case number is also the position in the
        // history.
        EXPECT_STREQ(human->GetMessageHistoryEntry(index)->text, c.text) << c.category;
        ++index;
    }
    galaxy->turn = 0;
    human->CompleteResearchOnTech(TechCosting("Quiet", 100).id, false, false, false);
    EXPECT_EQ(human->GetMessageHistoryCount(), index) << "nothing is told on turn 0";
}

TEST_F(ResearchTest, TakingAndStealingTechnologies) {
    classCivilization& other = Civ(3);
    classTech& shared = TechCosting("Trade Law", 100);
    classTech& theirs = TechCosting("Dark Arts", 100, 1);
    UseTreeKeepingProgress(other);
    other.MarkTechKnown(shared.id);
    other.MarkTechKnown(theirs.id);
    human->alignmentKind = kAlignmentGood;
    EXPECT_EQ(human->TakeTechsFrom(&other), 1) << "the evil technology is not allowed";
    EXPECT_TRUE(human->HasTech(shared.id));
    EXPECT_FALSE(human->HasTech(theirs.id));
    EXPECT_EQ(human->techsChanged, 1) << "the effects wait for the next turn";
    // The alignment that stopped the human player from taking Dark Arts does not keep it from
    // being offered. After the exchange it is the one technology the other civilization knows and
    // the human player lacks.
    EXPECT_EQ(other.FindTechToOffer(human), &Entry(theirs.id));
}
