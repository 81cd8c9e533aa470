// The opponents page on its package over the shipped races: a first game's five opponents, the
// last opponent kept and a tenth refused, a custom map's players, ranked relations, the random
// choices from the front end's generator, and the commit into the new-game record.
#include "FrontEndTestSupport.h"

#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Core/ModelServices.h"
#include "Foundation/FormatString.h"
#include "Foundation/IniSettings.h"
#include "Foundation/PropertyBucket.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/NewGameSetup.h"
#include "Platform/Os/Paths.h"
#include "Rules/RaceConfig.h"
#include "Saves/Scenario.h"
#include "Screens/FrontEnd/FrontEndRandom.h"
#include "Screens/FrontEnd/FrontEndScreens.h"
#include "Screens/FrontEnd/OpponentWnd.h"
#include "TestSupport/SmallGalaxy.h"
#include "Window/PictureFrameWin.h"
#include "Window/SpinnerWin.h"

#include <algorithm>
#include <fstream>

namespace {

class OpponentWndTest : public FrontEndTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrontEndTest::SetUp());
        LoadShippedRaces();
        ResetGameProcessManager();
        SeedFrontEndRandom(2024);
        setup = GameFlowHooks().SetupRecord();
        setup->humanSlot = 0;
        setup->slotRaceName[0] = GetRaceConfig(0)->GetString("DisplayName", "");
        page = std::make_unique<COpponentWnd>(GetDesktopWindow());
        ASSERT_EQ(page->CreateSprite(device.Get()), gfx::kOk);
        page->Show();
    }
    void TearDown() override {
        if (page) {
            GetDesktopWindow()->RemoveChild(page.get());
            page.reset();
        }
        if (setup != nullptr && setup->scenario != nullptr) {
            setup->scenario->Release();
            setup->scenario = nullptr;
        }
        ResetGameProcessManager();
        FrontEndTest::TearDown();
    }
    static int32_t NewGameProcesses() { return CountProcesses(kNewGameProcessType); }
    std::vector<std::string> EnabledNames() const {
        std::vector<std::string> names;
        for (int32_t k = 0; k < kOpponentSlots; ++k) {
            if (page->GetSlot(k).enabled) {
                names.push_back(page->GetSlot(k).name);
            }
        }
        return names;
    }
    // A scenario of the races the lines of its [ACTIVE] section name, loaded into the new-game
    // record (let go at the end of the test).
    void UseDuelScenario(const char* activeLines) {
        const std::string path = m_user.Path() + "/Duel.XR2Scenario";
        std::ofstream(path) << "[INFO]\nTitle=Duel\n[ACTIVE]\n" << activeLines;
        auto* scenario = new CScenario;
        scenario->AddRef();
        scenario->LoadDefinition(path);
        setup->scenario = scenario;
    }
    std::unique_ptr<COpponentWnd> page;
    NewGameSetup* setup = nullptr;
};

TEST_F(OpponentWndTest, AFirstGameFillsFiveOpponentsSkippingThePlayersRace) {
    EXPECT_FALSE(capture.Contains("Cannot find OBJID"));
    EXPECT_FALSE(capture.Contains("String Not Found"));
    const std::vector<std::string> names = EnabledNames();
    ASSERT_EQ(names.size(), 5u);
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i], GetRaceConfig(static_cast<int32_t>(i) + 1)->GetString("DisplayName", "")) << i;
    }
    EXPECT_EQ(page->GetCount(), 5);
    EXPECT_EQ(page->GetPlayersSpinner()->GetIndex(), 4);
    // The available list holds the free races only.
    ASSERT_NE(page->GetAvailableList(), nullptr);
    EXPECT_TRUE(page->SelectAvailable(GetRaceConfig(8)->GetString("DisplayName", "")));
    WriteShot(*page, "OpponentWnd.png");
}

TEST_F(OpponentWndTest, TheLastOpponentStaysAndATenthIsRefused) {
    for (int32_t k = 4; k >= 1; --k) {
        page->RemoveOpponent(k);
    }
    ASSERT_EQ(page->GetCount(), 1);
    page->RemoveOpponent(0);
    EXPECT_TRUE(page->GetSlot(0).enabled);
    EXPECT_TRUE(Queued("OpponentWnd", "NoOpponentsSelected"));
    // Fill up to nine, then one more.
    for (int32_t id = 1; id < 12 && page->GetCount() < kOpponentSlots; ++id) {
        if (page->SelectAvailable(GetRaceConfig(id)->GetString("DisplayName", ""))) {
            page->AddSelectedRace();
        }
    }
    ASSERT_EQ(page->GetCount(), kOpponentSlots);
    page->SelectAvailable(GetRaceConfig(11)->GetString("DisplayName", ""));
    page->AddSelectedRace();
    EXPECT_EQ(page->GetCount(), kOpponentSlots);
    EXPECT_TRUE(Queued("OpponentWnd", "TooManyOpponents"));
}

TEST_F(OpponentWndTest, ATwoPlayerMapDropsTwoOfThreeAndTheSecondNextStarts) {
    page->RemoveOpponent(4);
    page->RemoveOpponent(3);
    ASSERT_EQ(page->GetCount(), 3);
    setup->customMapPlayers = 2;
    page->StartGame();
    EXPECT_EQ(NewGameProcesses(), 0);
    EXPECT_EQ(page->GetCount(), 1);
    EXPECT_EQ(EnabledNames().size(), 1u);
    EXPECT_TRUE(Queued("OpponentWnd", "CustomMapTooManyOpponents"));
    page->Show();
    page->StartGame();
    EXPECT_EQ(NewGameProcesses(), 1);
    int32_t active = 0;
    for (int32_t s = 0; s < 13; ++s) {
        active += setup->slotActive[static_cast<size_t>(s)];
    }
    EXPECT_EQ(active, 2); // the player and one opponent
}

TEST_F(OpponentWndTest, TheCommitFillsTheRecordAndCapsRankedRelations) {
    CGameModeInfo mode;
    SetGameModeInfo(&mode);
    mode.SetModeWithoutData(2); // ranked online
    page->SelectSlot(1);
    page->OnEvent(nullptr, EventCode(wevent::SpinnerStepped, page->Id("Relations_Spinner_Back")), 9, 0);
    ASSERT_EQ(page->GetSlot(1).relations, 9);
    page->CommitOpponents();
    // Record slot 0 is the player's; opponent slot k is record slot k + 1.
    EXPECT_EQ(setup->slotActive[0], 1);
    EXPECT_EQ(setup->slotDifficulty[0], page->GetDifficultySpinner()->GetIndex());
    EXPECT_EQ(setup->slotRelation[2], 7);
    EXPECT_EQ(setup->slotRaceName[1], GetRaceConfig(1)->GetString("Name", ""));
    EXPECT_EQ(setup->slotActive[12], 0);
    EXPECT_EQ(setup->aiLevel, page->GetAverageIntelligence() * 10);
    EXPECT_TRUE(Queued("OpponentWnd", "TooHighRelations"));
    SetGameModeInfo(nullptr);
    // Outside ranked games relations up to 10 stand.
    page->CommitOpponents();
    EXPECT_EQ(setup->slotRelation[2], 9);
}

TEST_F(OpponentWndTest, ARankedStartNamesAnOpponentRaceBeyondTheRankedLimits) {
    ASSERT_TRUE(page->GetSlot(0).enabled);
    EXPECT_EQ(page->FirstInvalidRace(), nullptr) << "the shipped races are their own base races";
    // The first opponent's race buys an ability level no option offers.
    CPropertyBucket* race = FindRaceConfigByDisplayName(page->GetSlot(0).name.c_str());
    ASSERT_NE(race, nullptr);
    race->SetInt("Ability0", 999);
    ASSERT_NE(page->FirstInvalidRace(), nullptr);
    EXPECT_EQ(page->FirstInvalidRace()->name, page->GetSlot(0).name);
    page->WarnOfInvalidRace();
    EXPECT_TRUE(Queued("Dialog", "InvalidRaceConfig"));
}

TEST_F(OpponentWndTest, RandomRacesAndNumberStayWithinTheEligibleRacesAndNeverThePlayers) {
    page->ToggleRandomizeRaces();
    ASSERT_TRUE(page->IsRandomRaces());
    SpinnerWin* players = page->GetPlayersSpinner();
    const std::string player = setup->slotRaceName[0];
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SeedFrontEndRandom(seed);
        players->SetIndex(players->GetItemCount() - 1);
        page->ResolveRandomOpponents(setup, false);
        const std::vector<std::string> names = EnabledNames();
        ASSERT_GE(names.size(), 1u);
        ASSERT_LE(names.size(), 9u);
        for (const std::string& name : names) {
            EXPECT_NE(name, player);
        }
    }
    // The choice comes from the front end's generator: the same seed, the same opponents.
    SeedFrontEndRandom(77);
    players->SetIndex(players->GetItemCount() - 1);
    page->ResolveRandomOpponents(setup, false);
    const std::vector<std::string> first = EnabledNames();
    SeedFrontEndRandom(77);
    players->SetIndex(players->GetItemCount() - 1);
    page->ResolveRandomOpponents(setup, false);
    EXPECT_EQ(EnabledNames(), first);
}

TEST_F(OpponentWndTest, RandomIntelligenceNeverCommitsBelowTheDifficulty) {
    page->ToggleRandomizeIntel();
    page->SelectSlot(0);
    page->OnEvent(nullptr, EventCode(wevent::SpinnerStepped, page->Id("Intel_Spinner_Back")), 0, 1);
    page->GetDifficultySpinner()->SetIndex(6);
    page->CommitOpponents();
    for (int32_t s = 1; s < 12; ++s) {
        if (setup->slotActive[static_cast<size_t>(s)] != 0) {
            EXPECT_GE(setup->slotDifficulty[static_cast<size_t>(s)], 6) << s;
        }
    }
    EXPECT_TRUE(IsRandomIntelligence());
}

// The galaxy creation's thread asks the model hooks whether to move each computer player's
// intelligence; the answer is the switch as the start committed it, and the start hands the
// record's difficulty to the galaxy.
TEST_F(OpponentWndTest, TheStartHandsTheGalaxyItsDifficultyAndTheRandomIntelligenceSwitch) {
    std::unique_ptr<classGalaxy> galaxy;
    ASSERT_NO_FATAL_FAILURE(MakeSmallGalaxy(galaxy));
    FrontEndScreensLink link;
    InstallFrontEndScreens(&link);
    EXPECT_FALSE(InterfaceHooks().RandomizeComputerIntelligence());
    page->ToggleRandomizeIntel();
    // Switched on the page but not yet started: the creation still sees the committed copy.
    EXPECT_FALSE(InterfaceHooks().RandomizeComputerIntelligence());
    page->GetDifficultySpinner()->SetIndex(7);
    page->OnEvent(nullptr, EventCode(wevent::SpinnerStepped, page->Id("Difficulty_Spinner_Back")), 7, 0);
    page->StartGame();
    ASSERT_EQ(NewGameProcesses(), 1);
    EXPECT_TRUE(InterfaceHooks().RandomizeComputerIntelligence());
    EXPECT_EQ(galaxy->setupLevel, setup->aiLevel);
    EXPECT_EQ(setup->aiLevel, 70);
    // A later start with the switch off hands that on too; without the page the answer is false.
    page->ToggleRandomizeIntel();
    page->Show();
    page->StartGame();
    EXPECT_FALSE(InterfaceHooks().RandomizeComputerIntelligence());
    page->ToggleRandomizeIntel();
    page->Show();
    page->StartGame();
    GetDesktopWindow()->RemoveChild(page.get());
    page.reset();
    EXPECT_FALSE(InterfaceHooks().RandomizeComputerIntelligence());
    InstallFrontEndScreens(nullptr);
    DestroySmallGalaxy(galaxy);
}

// A race file of major (CivType 4) or other races; a name starting with '-' is written ignored.
std::string CustomRaceXml(const std::vector<std::pair<std::string, int32_t>>& races) {
    std::string xml = "<?xml version=\"1.0\" ?>\n<Races>\n";
    for (const auto& [entry, civType] : races) {
        const bool ignored = entry[0] == '-';
        const std::string name = ignored ? entry.substr(1) : entry;
        xml += "<Race Name=\"" + name + "\"><RaceID>12</RaceID><CivType>" + std::to_string(civType) +
               "</CivType><Ignore>" + (ignored ? "1" : "0") + "</Ignore><DisplayName>" + name +
               "</DisplayName></Race>\n";
    }
    return xml + "</Races>\n";
}

std::vector<std::string> ListedNames(CCustomListBox* list) {
    std::vector<std::string> names;
    for (int32_t i = 0; CCustomListBoxEntry* e = list->GetEntry(i); ++i) {
        names.push_back(static_cast<COpponentEntryWnd*>(e)->GetName());
    }
    return names;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Saved custom races are listed beside the shipped ones: the user's race files and, with mods on,
// the mod's CustomRaces folder. A file stops at its first race left out; a file whose name is not
// a plain file name is not read; a race that is no major race is not listed.
TEST_F(OpponentWndTest, SavedCustomRacesFromTheUserAndModFoldersAreListed) {
    std::unique_ptr<classGalaxy> galaxy;
    ASSERT_NO_FATAL_FAILURE(MakeSmallGalaxy(galaxy));
    const std::string userFolder = os::FolderOfPath(GameFolders().BuildRaceConfigPath("Any"));
    ASSERT_TRUE(os::CreateFolders(userFolder));
    const std::string player = setup->slotRaceName[0];
    std::ofstream(userFolder + "/Velkari Pact.raceconfigxml") << CustomRaceXml({{"Velkari Pact", 4}});
    // The third race follows an ignored one and is left out with it.
    std::ofstream(userFolder + "/Pair.raceconfigxml")
        << CustomRaceXml({{"Ossuan Drift", 4}, {"-Hidden Ones", 4}, {"Never Listed", 4}});
    std::ofstream(userFolder + "/Tail.raceconfigxml") << CustomRaceXml({{player, 4}, {"After The Player", 4}});
    std::ofstream(userFolder + "/Minor.raceconfigxml") << CustomRaceXml({{"Small Folk", 2}});
    std::ofstream(userFolder + "/Bad%Name.raceconfigxml") << CustomRaceXml({{"Percent Race", 4}});
    const std::string modFolder = m_user.Path() + "/Mods/Test";
    ASSERT_TRUE(os::CreateFolders(modFolder + "/Data/CustomRaces"));
    std::ofstream(modFolder + "/Data/CustomRaces/Modded.xml") << CustomRaceXml({{"Mod Wanderers", 4}});

    page->Show();
    page->Refresh();
    std::vector<std::string> names = ListedNames(page->GetAvailableList());
    EXPECT_TRUE(Has(names, "Velkari Pact"));
    EXPECT_TRUE(Has(names, "Ossuan Drift"));
    EXPECT_FALSE(Has(names, "Hidden Ones"));
    EXPECT_FALSE(Has(names, "Never Listed"));
    EXPECT_FALSE(Has(names, "After The Player"));
    EXPECT_FALSE(Has(names, "Small Folk"));
    EXPECT_FALSE(Has(names, "Percent Race"));
    EXPECT_FALSE(Has(names, player));
    EXPECT_TRUE(Has(names, GetRaceConfig(1)->GetString("DisplayName", ""))); // the shipped races stay
    // Mods are off: the mod's folder is not read.
    EXPECT_FALSE(Has(names, "Mod Wanderers"));

    ModFolders modFolders(modFolder);
    ModelServices services = Services();
    services.folders = &modFolders;
    {
        ScopedModelServices scoped(services);
        page->Show();
        page->Refresh();
        names = ListedNames(page->GetAvailableList());
    }
    EXPECT_TRUE(Has(names, "Mod Wanderers"));
    EXPECT_TRUE(Has(names, "Velkari Pact"));
    DestroySmallGalaxy(galaxy);
}

// A single click on an available race shows it with no slot current and Enable ready to add it; an
// activation that names no entry of the list is ignored.
TEST_F(OpponentWndTest, AClickOnAnAvailableRaceShowsItReadyToEnable) {
    CCustomListBox* list = page->GetAvailableList();
    ASSERT_NE(list, nullptr);
    const std::string name = GetRaceConfig(8)->GetString("DisplayName", "");
    CCustomListBoxEntry* entry = nullptr;
    for (int32_t i = 0; CCustomListBoxEntry* e = list->GetEntry(i); ++i) {
        if (static_cast<COpponentEntryWnd*>(e)->GetName() == name) {
            entry = e;
        }
    }
    ASSERT_NE(entry, nullptr);
    const uint32_t toggle = page->Id("Selected_Deselect_Button");
    list->ScrollToEntry(entry);
    ASSERT_TRUE(ClickWindow(*entry));
    EXPECT_EQ(page->GetCurrentSlot(), -1);
    EXPECT_EQ(page->GetFieldText(page->Id("Selected_Civ_Name_Title")), name);
    EXPECT_EQ(page->GetFieldText(toggle), std::string(GameString("OpponentWnd", "EnableBtn")));
    EXPECT_EQ(page->IsFieldChecked(toggle), 0);
    EXPECT_FALSE(Disabled(*page, toggle));
    EXPECT_FALSE(Visible(page->GetField(page->Id("Selected_Choose_back"))));
    WriteShot(*page, "OpponentWnd_available.png");
    Click(*page, toggle);
    EXPECT_EQ(page->GetCount(), 6);
    EXPECT_EQ(page->GetSlot(5).name, name);
    // A pointer that is no entry of the list is never read as one.
    page->OnEvent(nullptr, EventCode(wevent::EntryActivated, list->GetId()), 0,
                  reinterpret_cast<EventParam>(page.get()));
    EXPECT_EQ(page->GetCurrentSlot(), 5);
}

// Random races hide the slots' races behind question marks; turning them off again through the box
// shows every opponent's portrait once more.
TEST_F(OpponentWndTest, RandomRacesOffShowsTheSlotsPortraitsAgain) {
    const uint32_t box = page->Id("Opponets_Number_Rand_Checkbox");
    auto portrait = [this](int32_t k) {
        auto* frame = dynamic_cast<PictureFrameWin*>(
            page->GetField(page->Id(FormatText("Avalible_Race_Picture_%lu", k + 1).c_str())));
        return frame != nullptr ? frame->GetImageName() : std::string();
    };
    const std::string first = FindRaceConfigByDisplayName(page->GetSlot(0).name.c_str())->GetString("Portrait", "");
    ASSERT_FALSE(first.empty());
    ASSERT_NE(portrait(0).find(first), std::string::npos);
    Click(*page, box);
    ASSERT_TRUE(page->IsRandomRaces());
    EXPECT_TRUE(portrait(0).empty());
    EXPECT_TRUE(Visible(page->GetField(page->Id("Opponent_Question_1"))));
    Click(*page, box);
    ASSERT_FALSE(page->IsRandomRaces());
    EXPECT_FALSE(Visible(page->GetField(page->Id("Opponent_Question_1"))));
    for (int32_t k = 0; k < kOpponentSlots; ++k) {
        const OpponentSlot& slot = page->GetSlot(k);
        if (slot.enabled) {
            const std::string expected = FindRaceConfigByDisplayName(slot.name.c_str())->GetString("Portrait", "");
            EXPECT_NE(portrait(k).find(expected), std::string::npos) << k;
        } else {
            EXPECT_TRUE(portrait(k).empty()) << k;
        }
    }
}

// A double click on a slot's portrait drops its opponent and hands the choice back to the player:
// random races and number end. A slot with no race does nothing.
TEST_F(OpponentWndTest, ADoubleClickOnASlotDropsItsOpponentAndEndsTheRandomChoice) {
    page->ToggleRandomizeRaces();
    ASSERT_TRUE(page->IsRandomRaces());
    ASSERT_EQ(page->GetCount(), 5);
    const uint32_t frame = page->Id("Avalible_Race_Back_2");
    page->OnEvent(nullptr, EventCode(wevent::ButtonDoubleClicked, frame), 0, 0);
    EXPECT_FALSE(page->IsRandomRaces());
    EXPECT_FALSE(page->IsRandomNumber());
    EXPECT_EQ(page->IsFieldChecked(page->Id("Opponets_Number_Rand_Checkbox")), 0);
    EXPECT_FALSE(page->GetSlot(1).enabled);
    EXPECT_EQ(page->GetCount(), 4);
    EXPECT_EQ(page->GetPlayersSpinner()->GetIndex(), 3);
    // The emptied slot: nothing more happens.
    page->OnEvent(nullptr, EventCode(wevent::LeftDoubleClick, page->Id("Avalible_Race_Picture_2")), 0, 0);
    EXPECT_EQ(page->GetCount(), 4);
    // With a scenario the portraits do not react.
    auto* scenario = new CScenario;
    scenario->AddRef();
    setup->scenario = scenario;
    page->OnEvent(nullptr, EventCode(wevent::ButtonDoubleClicked, page->Id("Avalible_Race_Back_1")), 0, 0);
    EXPECT_TRUE(page->GetSlot(0).enabled);
    setup->scenario = nullptr;
    scenario->Release();
}

TEST_F(OpponentWndTest, AScenarioFillsTheSlotsFromItsRacesAndLeavesTheListEmpty) {
    UseDuelScenario("Veduza=1\nDividez=1\nVodadoda=1\n");
    page->Show();
    page->Refresh();
    EXPECT_EQ(page->GetAvailableList()->GetEntry(0), nullptr);
    EXPECT_FALSE(page->IsRandomRaces());
    EXPECT_EQ(EnabledNames().size(), 2u); // the scenario's races but the player's
}

// A race file read into a slot earlier (a race saved under a standard race's name) does not stand in
// for that slot's race in a scenario: the scenario's opponents are the standard races.
TEST_F(OpponentWndTest, AScenarioTakesTheStandardRacesOfItsSlots) {
    const std::string standard = GetRaceConfig(1)->GetString("DisplayName", "");
    GetRaceConfig(1)->SetString("DisplayName", "Impostors");
    UseDuelScenario("Veduza=1\nDividez=1\n");
    page->Hide(1);
    page->Show();
    EXPECT_EQ(EnabledNames(), std::vector<std::string>{standard});
    EXPECT_STREQ(GetRaceConfig(0)->GetString("DisplayName", ""), setup->slotRaceName[0].c_str())
        << "the player's slot is left as it is";
}

} // namespace
