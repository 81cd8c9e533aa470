// The galaxy setup page on its package: the spinners' lists and the preference defaults, the
// icons, the custom map and the size moving together, scenarios with and without rules, Next that
// keeps or restarts the galaxy's creation, and the random choices' guards.
#include "FrontEndTestSupport.h"

#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Core/ModelServices.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/NewGameSetup.h"
#include "Platform/Os/Paths.h"
#include "Saves/CustomMapFile.h"
#include "Saves/Scenario.h"
#include "Screens/FrontEnd/FrontEndRandom.h"
#include "Screens/FrontEnd/GalaxyWnd.h"
#include "Shell/MessageBoxWnd.h"
#include "Window/BinkMovieWin.h"
#include "Window/ComboBoxWin.h"
#include "Window/EntryFieldWin.h"
#include "Window/ListBoxWin.h"
#include "Window/PictureFrameWin.h"
#include "Window/SpinnerWin.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

class GalaxyWndTest : public FrontEndTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrontEndTest::SetUp());
        ResetGameProcessManager();
        SeedFrontEndRandom(99);
        page = std::make_unique<CGalaxyWnd>(GetDesktopWindow());
        ASSERT_EQ(page->CreateSprite(device.Get()), gfx::kOk);
        page->Show();
        setup = GameFlowHooks().SetupRecord();
        ASSERT_NE(setup, nullptr);
    }
    void TearDown() override {
        if (setup != nullptr && setup->scenario != nullptr) {
            setup->scenario->Release();
            setup->scenario = nullptr;
        }
        if (page) {
            GetDesktopWindow()->RemoveChild(page.get());
            page.reset();
        }
        ResetGalaxyPageTables();
        ResetGameProcessManager();
        FrontEndTest::TearDown();
    }
    // A new page, which scans the folders again.
    void RemakePage() {
        GetDesktopWindow()->RemoveChild(page.get());
        page.reset();
        ResetGalaxyPageTables();
        page = std::make_unique<CGalaxyWnd>(GetDesktopWindow());
        ASSERT_EQ(page->CreateSprite(device.Get()), gfx::kOk);
        page->Show();
    }
    // A pick as a player makes it: the combo box opened with a click, its row clicked.
    static void Pick(ComboBoxWin* combo, const std::string& text) {
        ListBoxWin* list = combo->GetList();
        int32_t row = -1;
        for (int32_t i = 0; i < list->GetItemCount(); ++i) {
            if (text == list->ItemAtIndex(i)->Text()) {
                row = i;
            }
        }
        ASSERT_GE(row, 0) << text;
        ASSERT_TRUE(ClickWindow(*combo->GetButton()));
        ASSERT_EQ(combo->IsOpen(), 1);
        // The list scrolled to the row, as the player's wheel would.
        list->SetTopIndex(row);
        const int32_t line = row - list->GetTopIndex();
        const WindowRect& rect = list->GetScreenRect();
        ASSERT_TRUE(ClickWindowAt(*list, (rect.right - rect.left) / 2,
                                  list->GetLineHeight() * line + list->GetLineHeight() / 2));
    }
    // Lists a file under a display name, as the page's scan does, and puts it in the combo box.
    void ListFile(SetupFileTable& table, ComboBoxWin* combo, const std::string& name, const std::string& path) {
        table[name] = path;
        combo->AddItem(name.c_str(), combo->GetCount(), listplace::Last);
    }
    void Choose(ComboBoxWin* combo, const char* text, const char* control) {
        combo->SelectText(text, 0);
        page->OnEvent(nullptr, EventCode(wevent::ComboChosen, page->Id(control)), 0, 0);
    }
    std::string WriteScenario(const std::string& name, const std::string& text) {
        const std::string path = m_user.Path() + "/" + name + ".XR2Scenario";
        std::ofstream(path) << text;
        return path;
    }
    std::string IconOf(const char* control) {
        auto* frame = dynamic_cast<PictureFrameWin*>(page->GetField(page->Id(control)));
        return frame != nullptr ? frame->GetImageName() : std::string();
    }
    static int32_t NewGameProcesses() { return CountProcesses(kNewGameProcessType); }

    std::unique_ptr<CGalaxyWnd> page;
    NewGameSetup* setup = nullptr;
};

TEST_F(GalaxyWndTest, FillsItsSpinnersAndTakesThePagesDefaults) {
    EXPECT_FALSE(capture.Contains("Cannot find OBJID"));
    EXPECT_FALSE(capture.Contains("String Not Found"));
    const struct {
        int32_t kind;
        int32_t items;
        int32_t index;
    } cases[] = {{kSpinnerSize, 9, 1},      {kSpinnerDensity, 4, 0},   {kSpinnerAnomalies, 6, 4},
                 {kSpinnerHabitable, 6, 2}, {kSpinnerTechRate, 6, 2},  {kSpinnerStars, 6, 3},
                 {kSpinnerPlanets, 6, 2},   {kSpinnerAsteroids, 6, 4}, {kSpinnerMinorRaces, 10, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_NE(page->GetSpinner(c.kind), nullptr);
        EXPECT_EQ(page->GetSpinner(c.kind)->GetItemCount(), c.items);
        EXPECT_EQ(page->GetSpinner(c.kind)->GetIndex(), c.index);
    }
    EXPECT_STREQ(page->GetSpinner(kSpinnerSize)->GetText(), "Small");
    EXPECT_STREQ(page->GetSpinner(kSpinnerMinorRaces)->GetText(), "Random");
    int32_t index = -1;
    EXPECT_TRUE(page->GetSpinnerChoice(kSpinnerAsteroids, &index) == false && index == 4);
    EXPECT_FALSE(page->GetSpinnerChoice(kSpinnerMinorRaces, &index)); // not a kind the shell asks for
    // Index 3: the minor races' icon takes the index, the others one more; random shows Random_1.
    page->GetSpinner(kSpinnerMinorRaces)->SetIndex(3);
    page->GetSpinner(kSpinnerAnomalies)->SetIndex(3);
    EXPECT_NE(IconOf("Minor_Icon").find("MinorRaces_3.png"), std::string::npos) << IconOf("Minor_Icon");
    EXPECT_NE(IconOf("Anomalies_Icon").find("Anomaly_4.png"), std::string::npos) << IconOf("Anomalies_Icon");
    page->GetSpinner(kSpinnerStars)->SetIndex(5);
    EXPECT_NE(IconOf("Stars_Icon").find("Random_1.png"), std::string::npos);
    WriteShot(*page, "GalaxyWnd.png");
}

// The shipped custom map is found in the content's CustomMaps folder and gives its players.
TEST_F(GalaxyWndTest, TheShippedCustomMapIsListedWithItsPlayers) {
    ASSERT_EQ(CustomMapTable().count("Crossroads"), 1u);
    Choose(page->GetCustomMapCombo(), "Crossroads", "Galaxy_Custom_Combo_Back");
    EXPECT_EQ(page->GetCustomMapName(), "Crossroads");
    EXPECT_EQ(CountCustomMapPlayers(CustomMapTable()["Crossroads"]), 4) << CustomMapTable()["Crossroads"];
    EXPECT_NE(page->IsCreated(), 0);
    ApplyCustomMapAndScenario("Crossroads", "None");
    EXPECT_EQ(setup->customMapPlayers, 4);
    // The scan keeps the folder the file was found in.
    EXPECT_NE(setup->customMapPath.find("CustomMaps/Crossroads.XR2Map"), std::string::npos) << setup->customMapPath;
}

// A map the game saved from a running galaxy lies in the user's CustomMaps folder and is listed too.
TEST_F(GalaxyWndTest, AMapSavedIntoTheUsersFolderIsListed) {
    const std::string folder = GameFolders().GetUserGameFolder() + "/CustomMaps";
    ASSERT_TRUE(os::CreateFolders(folder));
    std::stringstream map;
    map << std::ifstream(ContentDir() + "/Data/CustomMaps/Crossroads.XR2Map").rdbuf();
    std::string text = map.str();
    const std::string shipped = "<Title>Crossroads</Title>";
    const size_t title = text.find(shipped);
    ASSERT_NE(title, std::string::npos);
    text.replace(title, shipped.size(), "<Title>My Saved Galaxy</Title>");
    std::ofstream(folder + "/My_Saved_Galaxy.XR2Map") << text;
    ASSERT_NO_FATAL_FAILURE(RemakePage());
    ASSERT_EQ(CustomMapTable().count("My Saved Galaxy"), 1u);
    EXPECT_EQ(CustomMapTable().count("Crossroads"), 1u);
    // None, the two shipped maps and the saved one.
    EXPECT_EQ(page->GetCustomMapCombo()->GetCount(), 4);
    ApplyCustomMapAndScenario("My Saved Galaxy", "None");
    EXPECT_NE(setup->customMapPath.find("My_Saved_Galaxy.XR2Map"), std::string::npos) << setup->customMapPath;
    EXPECT_EQ(setup->customMapPlayers, 4);
}

// In another language the lists show the titles of the language's copies of the files, while each
// title still leads to the file found; a file the language has no copy of keeps its own title.
TEST_F(GalaxyWndTest, InAnotherLanguageTheTitlesComeFromTheLanguagesCopies) {
    const std::string language = m_user.Path() + "/French/";
    ASSERT_TRUE(os::CreateFolders(language + "CustomMaps"));
    ASSERT_TRUE(os::CreateFolders(language + "Scenarios"));
    std::stringstream map;
    map << std::ifstream(ContentDir() + "/Data/CustomMaps/Crossroads.XR2Map").rdbuf();
    std::string text = map.str();
    const size_t title = text.find("<Title>Crossroads</Title>");
    ASSERT_NE(title, std::string::npos);
    text.replace(title, std::string("<Title>Crossroads</Title>").size(), "<Title>Carrefour</Title>");
    std::ofstream(language + "CustomMaps/Crossroads.XR2Map") << text;
    std::ofstream(language + "Scenarios/OpenFrontier.XR2Scenario") << "[INFO]\nTitle=Frontiere Ouverte\n";

    struct LanguageFolders : ShellGameFolders {
        std::string folder;
        std::string GetLanguage() override { return "French"; }
        std::string GetLanguageDataFolder() override { return folder; }
    } french;
    french.folder = language;
    ModelServices services = Services();
    services.folders = &french;
    ScopedModelServices scoped(services);
    ASSERT_NO_FATAL_FAILURE(RemakePage());
    ASSERT_EQ(CustomMapTable().count("Carrefour"), 1u);
    EXPECT_EQ(CustomMapTable().count("Crossroads"), 0u);
    EXPECT_NE(CustomMapTable()["Carrefour"].find("Data/CustomMaps/Crossroads.XR2Map"), std::string::npos)
        << CustomMapTable()["Carrefour"];
    ASSERT_EQ(ScenarioTable().count("Frontiere Ouverte"), 1u);
    EXPECT_EQ(ScenarioTable()["Frontiere Ouverte"].find(language), std::string::npos);
    EXPECT_EQ(ScenarioTable().count("Twin Suns"), 1u);
    // The preferences' base names still find the files.
    EXPECT_EQ(FindSetupDisplayName(CustomMapTable(), "Crossroads"), "Carrefour");
    GetDesktopWindow()->RemoveChild(page.get());
    page.reset();
}

TEST_F(GalaxyWndTest, TheCustomMapAndTheSizeMoveTogether) {
    // A whole map under another name (a map that cannot be read is refused).
    std::ofstream(m_user.Path() + "/RingOfFire.xr2map", std::ios::binary)
        << std::ifstream(ContentDir() + "/Data/CustomMaps/Crossroads.XR2Map", std::ios::binary).rdbuf();
    ListFile(CustomMapTable(), page->GetCustomMapCombo(), "Ring Of Fire", m_user.Path() + "/RingOfFire.xr2map");
    Choose(page->GetCustomMapCombo(), "Ring Of Fire", "Galaxy_Custom_Combo_Back");
    EXPECT_EQ(page->GetCustomMapName(), "Ring Of Fire");
    EXPECT_STREQ(page->GetSpinner(kSpinnerSize)->GetText(), "Custom");
    // "None" while the size is Custom: size index 1.
    Choose(page->GetCustomMapCombo(), "None", "Galaxy_Custom_Combo_Back");
    EXPECT_EQ(page->GetSpinner(kSpinnerSize)->GetIndex(), 1);
    // Any other size resets the map to "None".
    Choose(page->GetCustomMapCombo(), "Ring Of Fire", "Galaxy_Custom_Combo_Back");
    page->GetSpinner(kSpinnerSize)->SetIndex(3);
    EXPECT_EQ(page->GetCustomMapName(), "None");
    // The preferences store base names: both they and display names resolve.
    EXPECT_EQ(ResolveSetupFile(CustomMapTable(), "RingOfFire"), m_user.Path() + "/RingOfFire.xr2map");
    EXPECT_EQ(ResolveSetupFile(CustomMapTable(), "ring of fire"), m_user.Path() + "/RingOfFire.xr2map");
    EXPECT_EQ(ResolveSetupFile(CustomMapTable(), "Elsewhere"), "");
}

TEST_F(GalaxyWndTest, AScenarioWithoutRulesAllowsEveryVictoryAndItsRateIsClamped) {
    const std::string bare = WriteScenario("Bare", "[INFO]\nTitle=Bare\n[UNIVERSE]\nTechRate=400\n");
    const std::string strict =
        WriteScenario("Strict", "[INFO]\nTitle=Strict\nDescription=One|two\n[RULES]\nCulturalVictory="
                                "0\nResearchVictory=1\n[UNIVERSE]\nTechRate=40\n");
    ListFile(ScenarioTable(), page->GetScenarioCombo(), "Bare", bare);
    ListFile(ScenarioTable(), page->GetScenarioCombo(), "Strict", strict);
    Choose(page->GetScenarioCombo(), "Strict", "Scenario_Combo_Container");
    EXPECT_EQ(page->GetScenarioName(), "Strict");
    EXPECT_EQ(setup->victorySwitches[0], 0); // cultural
    EXPECT_EQ(setup->victorySwitches[1], 1); // research
    EXPECT_EQ(page->GetSpinner(kSpinnerTechRate)->GetIndex(), 2);
    EXPECT_NE(page->GetVictoryDescription().find("research"), std::string::npos);
    Choose(page->GetScenarioCombo(), "Bare", "Scenario_Combo_Container");
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(setup->victorySwitches[static_cast<size_t>(i)], 1) << i;
    }
    // 400 / 20 is past the list: the last real rate, not the random item.
    EXPECT_EQ(page->GetSpinner(kSpinnerTechRate)->GetIndex(), 4);
    // The commit loads the scenario and sets the rate to 2.
    page->CommitSettings();
    ASSERT_NE(setup->scenario, nullptr);
    EXPECT_EQ(setup->scenarioPath, bare);
    EXPECT_EQ(setup->techRate, 2);
    Choose(page->GetScenarioCombo(), "Normal", "Scenario_Combo_Container");
    EXPECT_EQ(page->GetScenarioName(), "Normal");
    EXPECT_EQ(page->GetSpinner(kSpinnerTechRate)->GetIndex(), 2);
}

TEST_F(GalaxyWndTest, NextUnchangedKeepsTheCreationAndARandomChoiceRestartsIt) {
    // Nothing random: every spinner on a real item.
    page->GetSpinner(kSpinnerMinorRaces)->SetIndex(2);
    page->CommitSettings();
    EXPECT_FALSE(page->HasChanged());
    std::atomic<bool> release{false};
    SetGalaxyCreationBody([&release] {
        while (!release) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    StartGalaxyThread();
    page->GoNext();
    EXPECT_EQ(NewGameProcesses(), 0);
    EXPECT_FALSE(Visible(page.get()));
    page->Show();
    page->GetSpinner(kSpinnerStars)->SetIndex(page->GetSpinner(kSpinnerStars)->GetItemCount() - 1);
    EXPECT_TRUE(page->HasChanged());
    page->GoNext();
    EXPECT_EQ(NewGameProcesses(), 1);
    // The random item became a real one in the record.
    EXPECT_LT(setup->starSetting, page->GetSpinner(kSpinnerStars)->GetItemCount() - 1);
    release = true;
    KillGalaxyThread();
    SetGalaxyCreationBody(nullptr);
}

// Back from the setup of a ranked or tournament game stops the galaxy being built for it (the title
// screen keeps New Game disabled while such a creation runs); a normal game's creation goes on, so
// that New Game can take it up again.
TEST_F(GalaxyWndTest, BackFromARankedSetupStopsItsGalaxyCreation) {
    const struct {
        int32_t mode;
        bool keepsCreation;
    } cases[] = {{kGameModeRanked, false}, {kGameModeTournament, false}, {kGameModeNormal, true}};
    SetGalaxyCreationBody([] {
        while (!GalaxyCreationCancelled()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    struct ModeScope {
        CGameModeInfo mode;
        ModeScope() { SetGameModeInfo(&mode); }
        ~ModeScope() { SetGameModeInfo(nullptr); }
    } scope;
    CGameModeInfo& mode = scope.mode;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        mode.SetModeWithoutData(c.mode);
        page->Show();
        StartGalaxyThread();
        ASSERT_TRUE(IsGalaxyThreadRunning());
        ASSERT_TRUE(ClickControl(*page, "Back"));
        EXPECT_FALSE(Visible(page.get()));
        EXPECT_EQ(IsGalaxyThreadRunning(), c.keepsCreation);
        KillGalaxyThread();
    }
    SetGalaxyCreationBody(nullptr);
}

TEST_F(GalaxyWndTest, RandomItemsAloneOrAShortSizeListNeverDivideByZero) {
    SpinnerWin* density = page->GetSpinner(kSpinnerDensity);
    density->Clear();
    density->AddTextItem("Random", 0);
    SpinnerWin* size = page->GetSpinner(kSpinnerSize);
    size->Clear();
    size->AddTextItem("Custom", 0);
    size->AddTextItem("Random", 0);
    size->SetIndex(1);
    page->CommitSettings();
    EXPECT_EQ(setup->starDensity, 0);
    EXPECT_EQ(setup->galaxySize, 0);
}

TEST_F(GalaxyWndTest, VictoryBoxesReachTheRecordAtOnceAndOptionsOnlyOnCommit) {
    const uint32_t research = page->Id("Scenaro_Research_Checkbox");
    ASSERT_EQ(page->IsFieldChecked(research), 1);
    Click(*page, research);
    EXPECT_EQ(page->IsFieldChecked(research), 0);
    EXPECT_EQ(setup->victorySwitches[1], 0);
    const uint32_t trading = page->Id("Scenario_Game_Options_1_Checkbox");
    const int32_t before = setup->gameOptions[0];
    Click(*page, trading);
    EXPECT_EQ(setup->gameOptions[0], before);
    page->CommitSettings();
    EXPECT_EQ(setup->gameOptions[0], before == 0 ? 1 : 0);
    // Without any of the four the description is the military one.
    for (const char* box : {"Scenaro_Colture_Checkbox", "Scenaro_Population_Checkbox", "Scenaro_Ascention_Checkbox"}) {
        Click(*page, page->Id(box));
    }
    EXPECT_EQ(page->GetVictoryDescription(), GameString("GalaxyWnd", "MilitaryVictoryDescription"));
}

} // namespace

namespace {
// The page was made before the movies were registered (as at the program's start): the size
// movie opens when the page shows, and plays in its frame.
TEST_F(GalaxyWndTest, TheSizeMoviePlaysInItsFrame) {
    auto* movie = dynamic_cast<BinkMovieWin*>(page->FindByName("Size_PictureFrame"));
    ASSERT_NE(movie, nullptr);
    EXPECT_FALSE(movie->IsOpen());
    RegisterMovieFiles((ContentDir() + "/Movies/*.bik").c_str(), MovieFileTag());
    page->Hide(1);
    page->Show();
    EXPECT_TRUE(movie->IsOpen());
    for (int i = 0; i < 5; ++i) {
        page->Update();
    }
    WriteShot(*page, "GalaxyWnd_size_movie.png");
    ShutdownMovieFiles();
}
} // namespace

// A damaged custom map and a damaged scenario among the lists, each cut short, garbage and empty:
// picked with the mouse, each is refused with a message that names the file and why, the earlier
// choice stays, the page goes on taking choices, and the commit builds nothing from the file.
TEST_F(GalaxyWndTest, ADamagedMapOrScenarioIsRefusedWithAMessageAndTheEarlierChoiceStays) {
    std::stringstream shipped;
    shipped << std::ifstream(ContentDir() + "/Data/CustomMaps/Crossroads.XR2Map").rdbuf();
    const std::string map = shipped.str();
    const std::string scenario =
        "[INFO]\nVersion=2\nTitle=Sound\nDescription=A sound one.\n\n[UNIVERSE]\nTechRate=60\n";
    // A scenario the editor wrote (its sections in the editor's order), cut at a line end in TEAM.
    const std::string editorsCut = "[INFO]\nVersion=2\nDescription=\nDetails=\nTitle=Cut\nImage=\nVictory=\n"
                                   "Defeat=\nPlayerRace=0\nConversation=\nIntroScenePath=\nVictoryScenePath=\n\n"
                                   "[TEAM]\nVeduza=0\nTeamName1=\n";
    const struct {
        const char* name;
        bool isMap;
        std::string text;
        const char* why;
        const char* missing = "";
    } cases[] = {
        {"CutMap", true, map.substr(0, map.size() / 2), "MapFileDamaged"},
        {"GarbageMap", true, std::string("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", 16), "MapFileDamaged"},
        {"EmptyMap", true, "", "SetupFileEmpty"},
        {"CutScenario", false, scenario.substr(0, 30), "ScenarioFileDamaged"},
        {"GarbageScenario", false, std::string("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10), "ScenarioFileDamaged"},
        {"EmptyScenario", false, "", "SetupFileEmpty"},
        {"HeadlessScenario", false, "[UNIVERSE]\nTechRate=60\n", "ScenarioFileNoInfo"},
        {"EditorsCutScenario", false, editorsCut, "ScenarioFileCut", "ACTIVE"},
    };
    const std::string folder = GameFolders().GetUserGameFolder() + "/CustomMaps";
    ASSERT_TRUE(os::CreateFolders(folder));
    for (const auto& c : cases) {
        if (c.isMap) {
            std::ofstream(folder + "/" + c.name + ".XR2Map", std::ios::binary) << c.text;
        }
    }
    // The page scans the user's maps; the scenarios are listed as the scan lists them.
    ASSERT_NO_FATAL_FAILURE(RemakePage());
    ListFile(ScenarioTable(), page->GetScenarioCombo(), "Sound", WriteScenario("Sound", scenario));
    for (const auto& c : cases) {
        if (!c.isMap) {
            ListFile(ScenarioTable(), page->GetScenarioCombo(), c.name, WriteScenario(c.name, c.text));
        }
    }
    PopupManager& popups = *Shell().popups;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ComboBoxWin* combo = c.isMap ? page->GetCustomMapCombo() : page->GetScenarioCombo();
        const char* sound = c.isMap ? "Crossroads" : "Sound";
        ASSERT_NO_FATAL_FAILURE(Pick(combo, sound));
        ASSERT_EQ(c.isMap ? page->GetCustomMapName() : page->GetScenarioName(), sound);
        const size_t before = popups.Count();
        ASSERT_NO_FATAL_FAILURE(Pick(combo, c.name));
        ASSERT_EQ(popups.Count(), before + 1) << "no message for the damaged file";
        const CMessageData* message = popups.RequestAt(before).Message;
        ASSERT_NE(message, nullptr);
        EXPECT_NE(message->text.find(std::string(c.name) + (c.isMap ? ".XR2Map" : ".XR2Scenario")), std::string::npos)
            << message->text;
        const std::string why = *c.missing == '\0' ? std::string(GameString("GalaxyWnd", c.why))
                                                   : FormatText(GameString("GalaxyWnd", c.why), c.missing);
        EXPECT_NE(message->text.find(why), std::string::npos) << message->text;
        // The earlier choice stands, on the page and in its combo box.
        EXPECT_EQ(c.isMap ? page->GetCustomMapName() : page->GetScenarioName(), sound);
        EXPECT_STREQ(combo->GetSelectedText(), sound);
        // Forced into the combo box anyway (a file damaged after it was picked), the commit takes
        // no map or scenario from it.
        combo->SelectText(c.name, 0);
        page->CommitSettings();
        EXPECT_TRUE(setup->customMapPath.empty() || setup->customMapPath.find(c.name) == std::string::npos)
            << setup->customMapPath;
        EXPECT_TRUE(setup->scenarioPath.find(c.name) == std::string::npos) << setup->scenarioPath;
        if (!c.isMap) {
            EXPECT_EQ(setup->scenario, nullptr);
        }
        combo->SelectText(sound, 0);
    }
    // The page still takes choices: the sound scenario's rate, the shipped map with its players.
    ASSERT_NO_FATAL_FAILURE(Pick(page->GetScenarioCombo(), "Sound"));
    ASSERT_NO_FATAL_FAILURE(Pick(page->GetScenarioCombo(), "Normal"));
    ASSERT_NO_FATAL_FAILURE(Pick(page->GetScenarioCombo(), "Sound"));
    EXPECT_EQ(page->GetSpinner(kSpinnerTechRate)->GetIndex(), 3);
    ASSERT_NO_FATAL_FAILURE(Pick(page->GetCustomMapCombo(), "Crossroads"));
    page->CommitSettings();
    EXPECT_NE(setup->customMapPath.find("Crossroads"), std::string::npos) << setup->customMapPath;
    EXPECT_EQ(setup->customMapPlayers, 4);
    ASSERT_NE(setup->scenario, nullptr);
    EXPECT_NE(setup->scenarioPath.find("Sound"), std::string::npos);
}

// The refusal shows as a message box over the page; its OK gives the page back to the player.
TEST_F(GalaxyWndTest, TheRefusalShowsOverThePageAndOkGivesThePageBack) {
    const std::string folder = GameFolders().GetUserGameFolder() + "/CustomMaps";
    ASSERT_TRUE(os::CreateFolders(folder));
    std::ofstream(folder + "/Torn.XR2Map") << "<?xml version=\"1.0\"?>\n<XR2Map>\n\t<Info>\n\t\t<Title>Torn";
    ASSERT_NO_FATAL_FAILURE(RemakePage());
    CMessageBoxWnd box(GetDesktopWindow());
    box.Hide(1);
    box.Create();
    box.SetPopup(1);
    ASSERT_EQ(box.CreateSprite(device.Get()), gfx::kOk);
    SetCreatedScreen("CMessageBoxWnd", &box);
    ASSERT_NO_FATAL_FAILURE(Pick(page->GetCustomMapCombo(), "Torn"));
    Shell().popups->Update();
    ASSERT_TRUE(Visible(&box));
    EXPECT_FALSE(Visible(box.GetEntryField()));
    const std::string shown = box.GetFieldText(box.TextId());
    EXPECT_NE(shown.find("Torn.XR2Map"), std::string::npos) << shown;
    EXPECT_NE(shown.find(GameString("GalaxyWnd", "MapFileDamaged")), std::string::npos) << shown;
    EXPECT_EQ(box.GetFieldText(box.TitleId()), GameString("GalaxyWnd", "SetupFileRefusedTitle"));
    WriteShot(*GetDesktopWindow(), "GalaxyWndDamagedMap.png");
    ASSERT_TRUE(ClickWindow(*box.GetOkButton()));
    Shell().popups->Update();
    EXPECT_FALSE(Visible(&box));
    ASSERT_NO_FATAL_FAILURE(Pick(page->GetCustomMapCombo(), "Crossroads"));
    EXPECT_EQ(page->GetCustomMapName(), "Crossroads");
    SetCreatedScreen("CMessageBoxWnd", nullptr);
    GetDesktopWindow()->RemoveChild(&box);
}
