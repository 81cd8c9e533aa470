// Scenarios: both versions of the scenario file, the KeshVarin slot, teams, the image of saved
// games, and the events' conditions and sentences.
#include "SaveGameTestSupport.h"

#include "Battles/GameFlowHooks.h"
#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Core/FileVersions.h"
#include "Core/GameTexts.h"
#include "Core/ModelServices.h"
#include "Galaxy/Planet.h"
#include "Rules/RaceDefinition.h"
#include "Rules/Topics.h"
#include "Saves/Campaign.h"
#include "Saves/ScenarioRulesLink.h"

#include <cstring>
#include <memory>

namespace {
class ScenarioTest : public SaveGameTest {
protected:
    CScenario& Read(const std::string& lines) {
        folder.Write("myFirstScenario.xr2scenario", lines);
        scenario.LoadDefinition(folder.File("myFirstScenario.xr2scenario"));
        return scenario;
    }
    std::vector<uint8_t> ImageOf(const CScenario& from) {
        MemBuffer buffer(&GetMemPool(MemPool::UIGame));
        from.Save(buffer);
        return std::vector<uint8_t>(buffer.GetDataPointer() + 4, buffer.GetDataPointer() + buffer.GetPosition());
    }
    CScenario scenario;
};

constexpr const char* kVersion1 = "[INFO]\nPlayerRace=2\n[RULES]\nDisableRange=1\nDisableMinor=2\nConquest=0\n"
                                  "ResearchVictory=1\n[TEAM]\nHuman=1\nDividez=1\nName1=Blue Team\n"
                                  "[ACTIVE]\nHuman=1\nDividez=1\nVodadoda=1\nZerar=1\n"
                                  "[Human]\nDividez=3\nVodadoda=2\n[Vodadoda]\nHuman=7\n"
                                  "[UNIVERSE]\nVelocity=60\nTechRate=40\n"
                                  "[TECHNOLOGY]\nStarting=2\nStarting0=Lasers\nStarting1=\nRestricted=1\n"
                                  "Restricted0=Warp\n"
                                  "[EVENT]\ncount=3\n[EVENT0]\ntype=0\nrace=2\noutcome=1\nstar=Oruvel\n"
                                  "description=Take Oruvel\n[EVENT1]\ntype=9\n[EVENT2]\ntype=1\nrace=13\n";
} // namespace

TEST_F(ScenarioTest, AVersion1File) {
    Read(kVersion1);
    EXPECT_EQ(scenario.GetTitle(), "My First Scenario");
    EXPECT_EQ(scenario.GetPlayerRace(), 2);
    EXPECT_TRUE(scenario.IsRangeDisabled());
    // Only the value 1 sets a rule.
    EXPECT_FALSE(scenario.AreMinorRacesDisabled());
    EXPECT_EQ(scenario.GetVictoryRule(5), 0);
    EXPECT_EQ(scenario.GetVictoryRule(1), 1);
    EXPECT_EQ(scenario.GetVictoryRule(0), 0);
    EXPECT_EQ(scenario.GetVictoryRule(6), 0);
    EXPECT_EQ(scenario.GetTeamName(0), "Blue Team");
    EXPECT_TRUE(scenario.IsRaceActive(0));
    EXPECT_FALSE(scenario.IsRaceActive(3));
    // Team members are at relation 10 whatever their keys say; the later row of a pair wins.
    EXPECT_EQ(scenario.GetRelation(0, 1), kTeamRelation);
    EXPECT_EQ(scenario.GetRelation(1, 0), kTeamRelation);
    EXPECT_EQ(scenario.GetRelation(0, 2), 7);
    EXPECT_EQ(scenario.GetRelation(2, 0), 7);
    EXPECT_EQ(scenario.GetRelation(0, 14), 0);
    EXPECT_EQ(scenario.GetUniverseSetting(3), 60);
    EXPECT_EQ(scenario.GetUniverseSetting(8), 40);
    ASSERT_NE(scenario.GetStartingTech(0), nullptr);
    EXPECT_EQ(*scenario.GetStartingTech(0), "Lasers");
    EXPECT_EQ(scenario.GetStartingTech(1), nullptr);
    EXPECT_EQ(*scenario.GetRestrictedTech(0), "Warp");
    // The event of an unknown type is left out; the KeshVarin slot's race is 23.
    ASSERT_EQ(scenario.GetEventCount(), 2);
    auto* owner = dynamic_cast<CPlanetOwnerEvent*>(scenario.GetEvent(0));
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->planetName, "Oruvel");
    EXPECT_EQ(owner->description, "Take Oruvel");
    EXPECT_EQ(owner->Describe(), "If Vodadoda owns Oruvel then Victory");
    EXPECT_EQ(scenario.GetEvent(1)->race, kKeshVarinRaceId);
    EXPECT_EQ(scenario.GetEvent(1)->Describe(), "If KeshVarins is eliminated then Defeat");
    EXPECT_EQ(scenario.GetEvent(2), nullptr);
}

TEST_F(ScenarioTest, AVersion2FileAndTheKeshVarinSlot) {
    Read("[INFO]\nVersion=2\nTitle=Two|Lines\n[TEAM]\nTeamName1=Red\n"
         "[ACTIVE]\nVeduza=1\nKeshVarins=1\n[MORALITY]\nKeshVarins=9\n[KeshVarins]\nVeduza=4\n"
         "[UNIVERSE]\nShipSpeed=70\nVelocity=10\n[EVENT]\ncount=1\n[EVENT0]\ntype=0\nplanet=Home\nstar=Wrong\n");
    EXPECT_EQ(scenario.GetTitle(), "Two\nLines");
    EXPECT_EQ(scenario.GetTeamName(0), "Red");
    // Without a "Zerar" key the KeshVarins' settings live in slot 11.
    EXPECT_EQ(scenario.GetKeshVarinSlot(), 11);
    EXPECT_TRUE(scenario.IsRaceActive(11));
    EXPECT_EQ(scenario.GetMorality(11), 9);
    EXPECT_EQ(scenario.GetRelation(0, 11), 4);
    EXPECT_EQ(scenario.GetUniverseSetting(3), 70);
    EXPECT_EQ(static_cast<CPlanetOwnerEvent*>(scenario.GetEvent(0))->planetName, "Home");
    // A missing file: every default.
    CScenario missing;
    missing.LoadDefinition(folder.File("gone.xr2scenario"));
    EXPECT_EQ(missing.GetVictoryRule(5), 1);
    EXPECT_EQ(missing.GetVictoryRule(0), 0);
    EXPECT_EQ(missing.GetEventCount(), 0);
    EXPECT_FALSE(missing.IsRaceActive(0));
}

TEST_F(ScenarioTest, TheImageRoundTripsAndOldImagesLackTheirTexts) {
    Read(kVersion1);
    const std::vector<uint8_t> image = ImageOf(scenario);
    CScenario copy;
    uint32_t used = 0;
    ASSERT_TRUE(copy.Load(image.data(), static_cast<uint32_t>(image.size()), &used, GetSaveVersion()));
    EXPECT_EQ(used, image.size());
    EXPECT_EQ(ImageOf(copy), image);
    EXPECT_EQ(copy.GetRelation(2, 0), 7);

    // Images of version 73 and before end without the KeshVarin slot and the ascension goal: a
    // scenario read from them has a new one's.
    Read("[INFO]\nVersion=2\n[RULES]\nAscensionPointsToWin=400\n[ACTIVE]\nKeshVarins=1\n");
    const std::vector<uint8_t> targets = ImageOf(scenario);
    ASSERT_TRUE(copy.Load(targets.data(), static_cast<uint32_t>(targets.size()), &used, GetSaveVersion()));
    EXPECT_EQ(copy.GetKeshVarinSlot(), 11);
    EXPECT_EQ(copy.GetAscensionPointsToWin(), 400);
    ASSERT_TRUE(copy.Load(targets.data(), static_cast<uint32_t>(targets.size() - 8), &used, 73));
    EXPECT_EQ(used, targets.size() - 8);
    EXPECT_EQ(copy.GetKeshVarinSlot(), 13);
    EXPECT_EQ(copy.GetAscensionPointsToWin(), 1000);
    // A slot no file can give the KeshVarins is not taken.
    std::vector<uint8_t> foreign = targets;
    const int32_t elsewhere = 4;
    std::memcpy(foreign.data() + foreign.size() - 8, &elsewhere, 4);
    ASSERT_TRUE(copy.Load(foreign.data(), static_cast<uint32_t>(foreign.size()), &used, GetSaveVersion()));
    EXPECT_EQ(copy.GetKeshVarinSlot(), 13);

    // Version 47 images have no title, image, scenes or conversation: those five texts are cut out.
    std::vector<uint8_t> old = image;
    const std::string title = scenario.GetTitle();
    const size_t at = std::search(old.begin(), old.end(), title.begin(), title.end()) - old.begin() - 4;
    old.erase(old.begin() + static_cast<std::ptrdiff_t>(at),
              old.begin() + static_cast<std::ptrdiff_t>(at + 4 + title.size() + 16));
    CScenario older;
    ASSERT_TRUE(older.Load(old.data(), static_cast<uint32_t>(old.size() - 8), &used, 47));
    EXPECT_EQ(older.GetTitle(), "");
    EXPECT_EQ(older.GetRelation(0, 2), 7);

    // A base name too long for its field, or an image cut short, is refused.
    std::vector<uint8_t> longName = image;
    const uint32_t huge = 300;
    std::memcpy(longName.data(), &huge, 4);
    EXPECT_FALSE(older.Load(longName.data(), static_cast<uint32_t>(longName.size()), &used, GetSaveVersion()));
    EXPECT_FALSE(older.Load(image.data(), static_cast<uint32_t>(image.size() - 2), &used, GetSaveVersion()));
}

TEST_F(ScenarioTest, EventsCheckTheGalaxy) {
    MakeGame();
    classPlanet* planet = nullptr;
    for (classPlanet* candidate : galaxy->planets) {
        if (candidate != nullptr && candidate->GetOwner() == 1) {
            planet = candidate;
            break;
        }
    }
    ASSERT_NE(planet, nullptr);
    planet->SetName("Oruvel");

    CPlanetOwnerEvent owner;
    owner.race = 0;
    owner.planetName = "Oruvel";
    owner.outcome = kEventVictory;
    // Race 0 does not own it; an ally of race 0 does.
    galaxy->civs[1]->SetRelation(0, 5);
    EXPECT_FALSE(owner.Check(*galaxy));
    galaxy->civs[1]->SetRelation(0, 9);
    EXPECT_TRUE(owner.Check(*galaxy));
    EXPECT_EQ(owner.GetEndMode(), 12);

    CDiploRelationEvent relation;
    relation.race = 4;
    relation.relationLevel = 5;
    relation.comparison = 0;
    galaxy->civs[0]->SetRelation(4, 0);
    EXPECT_FALSE(relation.Check(*galaxy)) << "no contact never counts";
    galaxy->civs[0]->SetRelation(4, 2);
    EXPECT_TRUE(relation.Check(*galaxy));
    relation.comparison = 1;
    EXPECT_FALSE(relation.Check(*galaxy));
    relation.relationLevel = kTeamRelation;
    EXPECT_EQ(relation.Describe(), "If relations with Zuzeza are Higher than Team then Defeat.");
    relation.race = 40;
    EXPECT_EQ(relation.Describe(), "If relations with Unknown Race are Higher than Team then Defeat.");

    CRaceElimEvent eliminated;
    eliminated.race = 4;
    EXPECT_FALSE(eliminated.Check(*galaxy));
    galaxy->civs[4]->dead = 1;
    EXPECT_TRUE(eliminated.Check(*galaxy));
    EXPECT_EQ(eliminated.GetEndMode(), 13);
}

TEST_F(ScenarioTest, ATeamOfOneIsNeverEliminatedAndTheFirstMetEventWins) {
    MakeGame();
    Read("[INFO]\nVersion=2\n[TEAM]\nVeduza=1\nDividez=2\nZuzeza=2\n[ACTIVE]\nVeduza=1\nDividez=1\nZuzeza=1\nZerar=0\n"
         "[EVENT]\ncount=3\n[EVENT0]\ntype=5\nteamNum=1\n[EVENT1]\ntype=5\nteamNum=2\noutcome=1\n"
         "[EVENT2]\ntype=1\nrace=4\n");
    galaxy->civs[1]->dead = 1;
    galaxy->civs[4]->dead = 1;
    galaxy->civs[0]->dead = 1;
    CXREvent* met = scenario.FindMetEvent(*galaxy);
    ASSERT_NE(met, nullptr);
    // Team 1 has one member: never met. Team 2 (slots 1 and 4) is gone, and comes before event 2.
    EXPECT_EQ(met, scenario.GetEvent(1));
    EXPECT_EQ(met->GetEndMode(), 22);
    EXPECT_EQ(static_cast<CTeamElimEvent*>(scenario.GetEvent(0))->members.size(), 0u);
}

// The turn's victory check ends the scenario by its first met event, and the scenario's
// conversation phrases go with it.
TEST_F(ScenarioTest, TheVictoryCheckEndsOnTheMetEventAndLetsTheScenarioPhrasesGo) {
    MakeGame();
    Read("[INFO]\nVersion=2\n[EVENT]\ncount=1\n[EVENT0]\ntype=1\nrace=4\noutcome=1\n");
    ModelServices services = Services();
    services.rulesLink = &ScenarioRulesLink();
    ScopedModelServices scope(services);
    galaxy->scenario = &scenario;
    ScenarioTopics().push_back(std::make_unique<CTopic>(1));
    // The player and the civilization of race 4 are still in the game.
    galaxy->civs[0]->colonyCount = 1;
    galaxy->civs[4]->colonyCount = 1;

    EXPECT_EQ(galaxy->CheckVictory(), 0);
    EXPECT_EQ(ScenarioTopics().size(), 1u) << "kept while no event is met";
    galaxy->civs[4]->dead = 1;
    EXPECT_EQ(galaxy->CheckVictory(), 1);
    EXPECT_EQ(galaxy->endMode, scenario.GetEvent(0)->GetEndMode());
    EXPECT_TRUE(ScenarioTopics().empty());
    galaxy->scenario = nullptr;
    ClearScenarioTopics();
}

TEST(ScenarioTitles, MadeFromTheFileName) {
    struct Case {
        const char* name;
        const char* title;
    };
    for (const Case& c : {Case{"myFirstScenario", "My First Scenario"}, Case{"Plain", "Plain"},
                          Case{"2ndWave", "2ndWave"}, Case{"", ""}}) {
        EXPECT_EQ(MakeTitleFromFileName(c.name), c.title) << c.name;
    }
}

TEST_F(ScenarioTest, ANewGameReadsItsScenarioThroughTheRulesLink) {
    folder.Write("linked.xr2scenario", kVersion1);
    ModelServices services = Services();
    services.rulesLink = &ScenarioRulesLink();
    ScopedModelServices scope(services);
    IRulesModelLink& link = RulesModelLink();
    EXPECT_EQ(link.ScenarioRules(nullptr), nullptr);
    EXPECT_EQ(link.LoadScenario(""), nullptr);
    EXPECT_EQ(link.CivilizationRules(nullptr), nullptr);

    ApplyScenarioToGalaxy(folder.File("linked.xr2scenario").c_str(), nullptr);
    ASSERT_NE(galaxy->scenario, nullptr);
    EXPECT_EQ(galaxy->scenario->GetPlayerRace(), 2);
    EXPECT_EQ(galaxy->disableRangeRules, 1) << "the scenario's rules reached the game";
    EXPECT_EQ(galaxy->scenario->GetEventCount(), 2);
}

TEST_F(ScenarioTest, ANewGameGivesBackTheScenarioAndTheCampaignOfTheGameBefore) {
    folder.Write("held.xr2scenario", kVersion1);
    ModelServices services = Services();
    services.rulesLink = &ScenarioRulesLink();
    ScopedModelServices scope(services);

    // The galaxy's holds are the only ones: the next game's kill frees both objects (the leak
    // checker sees nothing left).
    ApplyScenarioToGalaxy(folder.File("held.xr2scenario").c_str(), nullptr);
    ASSERT_NE(galaxy->scenario, nullptr);
    galaxy->campaign = new CCampaign;
    galaxy->campaign->AddRef();
    MakeGame();
    EXPECT_EQ(galaxy->scenario, nullptr);
    EXPECT_EQ(galaxy->campaign, nullptr);

    // With a hold of its own the caller keeps the objects: the kill gave back one hold each.
    ApplyScenarioToGalaxy(folder.File("held.xr2scenario").c_str(), nullptr);
    CScenario* keptScenario = galaxy->scenario;
    keptScenario->AddRef();
    auto* keptCampaign = new CCampaign;
    keptCampaign->AddRef();
    keptCampaign->AddRef();
    galaxy->campaign = keptCampaign;
    galaxy->KillGame();
    EXPECT_EQ(galaxy->scenario, nullptr);
    EXPECT_EQ(galaxy->campaign, nullptr);
    EXPECT_EQ(keptScenario->GetRefCount(), 1);
    EXPECT_EQ(keptCampaign->GetRefCount(), 1);
    keptScenario->Release();
    keptCampaign->Release();
}

TEST_F(ScenarioTest, StarObjectivesNameTheirPlanetsInOrder) {
    Read("[EVENT]\ncount=4\n[EVENT0]\ntype=6\nplanet=Corvanis\n[EVENT1]\ntype=0\nstar=Oruvel\n"
         "[EVENT2]\ntype=6\nplanet=Hope\n[EVENT3]\ntype=1\nrace=2\n");
    EXPECT_EQ(scenario.GetStarTargetPlanets(), (std::vector<std::string>{"Corvanis", "Hope"}));
    CScenario empty;
    EXPECT_TRUE(empty.GetStarTargetPlanets().empty());
}

namespace {
// The loading screen of a campaign's new game shows the mission's title and its picture.
class LoadingScreenFlow : public IGameFlowHooks {
public:
    void SetupLoadingScreen(const std::string& shownTitle, const std::string&, bool, const std::string& picture,
                            bool) override {
        title = shownTitle;
        hintPicture = picture;
    }
    std::string title;
    std::string hintPicture;
};
} // namespace

TEST_F(ScenarioTest, ACampaignsNewGameShowsItsMissionsTitleAndPictureWhileLoading) {
    folder.Write("mission.xr2scenario", "[INFO]\nTitle=The First Mission\nImage=gfx\\mission1.png\nPlayerRace=2\n");
    LoadingScreenFlow flow;
    ModelServices services = Services();
    services.rulesLink = &ScenarioRulesLink();
    services.gameFlow = &flow;
    ScopedModelServices scope(services);
    ApplyScenarioToGalaxy(folder.File("mission.xr2scenario").c_str(), nullptr);
    ASSERT_NE(galaxy->scenario, nullptr);
    std::strncpy(galaxy->scenarioName, "mission", sizeof galaxy->scenarioName - 1);
    galaxy->campaign = new CCampaign;
    galaxy->campaign->AddRef();
    ProcessPtr process(new CCreateNewGameProcess);
    GameProcessManager().Attach(process);
    GameProcessManager().UpdateProcesses(16);
    ResetGameProcessManager();
    galaxy->campaign->Release();
    galaxy->campaign = nullptr;
    EXPECT_EQ(flow.title, GameString("Dialog", "LoadingTitle") + std::string(": The First Mission"));
    EXPECT_EQ(flow.hintPicture, "gfx\\mission1.png");
}

// A scenario game saved and loaded keeps what its file said of the KeshVarins and the ascension
// goal: its ascension progress is shown against the same goal, and the KeshVarins' settings (kept in
// the Zerar slot by a file without one) still stand for the KeshVarins.
TEST_F(ScenarioTest, ASavedScenarioGameKeepsItsAscensionGoalAndKeshVarinSlot) {
    folder.Write("targets.xr2scenario", "[INFO]\nVersion=2\n[RULES]\nAscensionVictory=1\nAscensionPointsToWin=400\n"
                                        "[ACTIVE]\nVeduza=1\nKeshVarins=1\n");
    ModelServices services = Services();
    services.rulesLink = &ScenarioRulesLink();
    ScopedModelServices scope(services);
    MakeGame();
    ApplyScenarioToGalaxy(folder.File("targets.xr2scenario").c_str(), nullptr);
    ASSERT_NE(galaxy->scenario, nullptr);
    galaxy->victorySwitches[4] = 1;
    galaxy->civs[0]->ascensionPoints = 100;
    std::string text;
    ASSERT_EQ(galaxy->GetVictoryProgress(4, text, 0), 25u);
    const std::string figure = text;
    ASSERT_EQ(Load(SaveImageOf(*galaxy)), 1);
    ASSERT_NE(galaxy->scenario, nullptr);
    EXPECT_EQ(galaxy->GetVictoryProgress(4, text, 0), 25u);
    EXPECT_EQ(text, figure);
    EXPECT_EQ(galaxy->scenario->GetKeshVarinSlot(), 11) << "the KeshVarins' settings stay in the Zerar slot";
}
