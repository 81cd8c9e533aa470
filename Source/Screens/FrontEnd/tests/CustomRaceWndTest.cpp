// The custom race designer over a small galaxy with the shipped races, ship styles and ability
// options: its pages built from their packages and driven by window events; races saved through
// the race writer and read back by the race loader; the race folders of the kinds of game; the
// name checks; the ability and technology budgets; the personality's intelligence banding; the
// colour picker; and the saved race list.
#include "FrontEndTestSupport.h"

#include "Battles/TurnProcesses.h"
#include "Civs/Civilization.h"
#include "Foundation/IniSettings.h"
#include "Foundation/PropertyBucket.h"
#include "Rules/ShipStyle.h"
#include "Rules/Topics.h"
#include "Rules/FlavorTexts.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/NewGameSetup.h"
#include "Rules/AbilityOptions.h"
#include "Rules/CustomRaceValidation.h"
#include "Rules/PoliticalParty.h"
#include "Rules/ShipDesignFile.h"
#include "Rules/Tech.h"
#include "Rules/TechTree.h"
#include "Saves/Campaign.h"
#include "Foundation/FormatString.h"
#include "Screens/FrontEnd/AbilityOptionEntry.h"
#include "Screens/FrontEnd/ColorPickerWnd.h"
#include "Screens/FrontEnd/CustomPersonalityWnd.h"
#include "Screens/FrontEnd/CustomRaceOverviewWnd.h"
#include "Screens/FrontEnd/CustomRacePrompts.h"
#include "Screens/FrontEnd/CustomRaceWnd.h"
#include "Screens/FrontEnd/OpponentWnd.h"
#include "Screens/FrontEnd/RaceWnd.h"
#include "Screens/FrontEnd/SaveItemWnd.h"
#include "Screens/FrontEnd/SaveRaceWnd.h"
#include "Screens/FrontEnd/SetupAbilitiesWnd.h"
#include "Screens/FrontEnd/SetupAppearanceWnd.h"
#include "Screens/FrontEnd/SetupPoliticalPartyWnd.h"
#include "Screens/FrontEnd/SetupTechnologiesWnd.h"
#include "Window/BinkMovieWin.h"
#include "Window/TestSupport/ScreenInput.h"
#include "Screens/FrontEnd/TournamentWnd.h"
#include "Screens/Research/ResearchTechItemEntry.h"
#include "Screens/Research/TechCategoryColours.h"
#include "Shell/PropertyPageWnd.h"
#include "TestSupport/SmallGalaxy.h"
#include "Window/CustomListBox.h"
#include "Window/ImageSelectWnd.h"
#include "Window/ListBoxWin.h"
#include "Window/PictureFrameWin.h"
#include "Window/SpinnerWin.h"
#include "Window/TexturePainter.h"
#include "Window/ToolTipWin.h"
#include "MapView/ModelViewWindow.h"
#include "Platform/Os/Paths.h"
#include "Rendra/SceneNode.h"
#include "Platform/Os/RegistryStore.h"
#include "Shell/InterfaceHelpers.h"
#include "Window/BinkMovieWin.h"
#include "Window/TestSupport/ScreenInput.h"

#include <fstream>

namespace {

// The fixture keeps the galaxy with its rules data and the three screens that work on one race:
// the designer, the saved race list and the colour picker. SetUp prepares the data only. A test
// then calls Make to build the screens and, in most cases, UseCustomRace to open a named race in
// the designer, which needs Make first. Clicks in the designer reach the list and the picker
// because Make registers all three as created screens. The working race itself is reached through
// GetCustomRace, so tests can change it directly and refresh the pages.
class CustomRaceWndTest : public FrontEndTest {
protected:
    void SetUp() override {
        // The macro leaves SetUp when the base fixture or the small galaxy fails, because
        // everything below dereferences the galaxy.
        ASSERT_NO_FATAL_FAILURE(FrontEndTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(MakeSmallGalaxy(galaxy));
        LoadShippedRaces();
        // The setup screens' topics, read as the program reads them: after the races, before any
        // screen is made (a page made first reads them only once, with whatever races it then finds).
        LoadPreGameFlavorTexts(true);
        LoadAbilityOptionTable(ContentDir() + "/Data/English/AbilityBonuses.xml", "", false, nullptr);
        LoadShippedShipStyles({"DividezEmpire.xml", "DominionOfVodo.xml"});
        // The shipped political parties, as the rules loader registers them.
        pugi::xml_document parties;
        // Each child of the PoliticalParties element becomes a property bucket that is registered
        // in file order. That order matters to the tests, which count on the first party of the
        // list and pick the third by its row. A file without the element gives an empty loop, not
        // a crash.
        LoadXmlFile(parties, (ContentDir() + "/Data/English/PoliticalParties.xml").c_str(), XmlParseOption::RuleFiles);
        for (pugi::xml_node record : parties.first_element_by_path("PoliticalParties").children()) {
            CPropertyBucketParser parser;
            ReadPropertyBucket(record, parser);
            galaxy->RegisterPoliticalParty(parser.GetBucket());
        }
        // This runs after the loop, so that both sides of an opposing pair are registered by the
        // time they are linked.
        galaxy->LinkOpposingParties();
        // Technologies: id 0 is never offered; "Base" -> "Middle" -> "Top", "Side" needs "Base",
        // "Dear" costs more than the budget.
        AddTech("Zero", 10, {});
        // AddTech looks prerequisites up by name, so a technology has to come after the ones it
        // names: "Base", then "Middle", then "Top". "Zero" comes first because the tests expect it
        // to have id 0. The costs are chosen for sums: 50 + 60 + 40 is 150, and "Cheap" then fills
        // the budget to exactly 200.
        AddTech("Base", 50, {});
        AddTech("Middle", 60, {"Base"});
        AddTech("Top", 40, {"Middle"});
        AddTech("Side", 30, {"Base"});
        AddTech("Dear", 250, {});
        AddTech("Cheap", 50, {});
        tree = galaxy->FindOrAddTechTreeDef("TestTree");
        tree->SetDisplayName("Test tree");
        // The tree entries carry the technologies' ids, and TechId dereferences what it finds, so
        // this loop may only name technologies that were added above.
        for (const char* name : {"Zero", "Base", "Middle", "Top", "Side", "Dear", "Cheap"}) {
            tree->AddEntry(galaxy->CreateTechTreeEntry(name, TechId(name), true));
        }
        // The requirements are resolved once all seven entries are in the tree, since an entry may
        // need another one of the same list.
        tree->ResolveRequirements(galaxy.get());
        // The record belongs to the game flow and not to the fixture. Tests that put the address
        // of a local campaign into it set the field back to null before they end.
        setup = GameFlowHooks().SetupRecord();
    }
    // Puts back what the test and SetUp changed, screens first and the galaxy after them, because
    // the screens show races, technologies and parties that live in the galaxy.
    void TearDown() override {
        // The three window types are listed through their common base class. The null check
        // matters because some tests, such as the one on intelligence values, never call Make.
        for (auto* w : std::initializer_list<classEditFieldWin*>{designer.get(), list.get(), picker.get()}) {
            if (w != nullptr) {
                // The desktop lets go of the window before the smart pointer destroys it, so the
                // desktop keeps no pointer to a deleted child.
                GetDesktopWindow()->RemoveChild(w);
            }
        }
        designer.reset();
        list.reset();
        picker.reset();
        // The option table is shared by the whole program and not held by the fixture. SetUp fills
        // it, and the budget test replaces two of its rows, so it is cleared for the next test.
        ResetAbilityOptions();
        // Tests pass the address of a local mode object. Clearing the pointer here covers a test
        // that an ASSERT ended before its own reset.
        SetGameModeInfo(nullptr);
        DestroySmallGalaxy(galaxy);
        FrontEndTest::TearDown();
    }
    // Adds a technology with a cost and with prerequisites given by name. Every prerequisite has
    // to exist already, since the looked up pointer is used without a check. This touches the
    // galaxy only; to be offered by the designer, the technology also needs an entry in the tree.
    void AddTech(const char* name, int32_t cost, std::initializer_list<const char*> prerequisites) {
        classTech* tech = galaxy->FindOrAddTech(name);
        tech->cost = cost;
        tech->SetDisplayName(name);
        for (const char* prerequisite : prerequisites) {
            tech->AddPrerequisite(galaxy->FindTech(prerequisite, false)->id);
        }
        // The prerequisites were stored as ids just above, so there are no names left to resolve
        // and the flag is set by hand.
        tech->requirementsResolved = 1;
    }
    // Looked up, never added again: adding an existing technology resets its definition.
    int32_t TechId(const char* name) { return galaxy->FindTech(name, false)->id; }
    // Builds the three screens and registers each under its class name before its sprite is
    // created. Tests that need movies, ship configurations, base game pictures or a changed tree
    // prepare them before this call.
    void Make() {
        designer = std::make_unique<CCustomRaceWnd>(GetDesktopWindow());
        SetCreatedScreen("CCustomRaceWnd", designer.get());
        ASSERT_EQ(designer->CreateSprite(device.Get()), gfx::kOk);
        list = std::make_unique<CSaveRaceWnd>(GetDesktopWindow());
        SetCreatedScreen("CSaveRaceWnd", list.get());
        ASSERT_EQ(list->CreateSprite(device.Get()), gfx::kOk);
        picker = std::make_unique<CColorPickerWnd>(GetDesktopWindow());
        SetCreatedScreen("CColorPickerWnd", picker.get());
        ASSERT_EQ(picker->CreateSprite(device.Get()), gfx::kOk);
        // The list and the picker are not shown here. They open when a test clicks the designer's
        // load button or a colour button.
        designer->Show();
    }
    // The working race is a custom race of the test tree.
    void UseCustomRace(const char* name) {
        // The second argument tells whose race is edited: true for the player's own, false for an
        // opponent's. The name picks the custom base race, whose fields are then overwritten
        // below.
        ASSERT_EQ(designer->BeginEdit("Custom Race", true), 1);
        classCivilization* race = GetCustomRace();
        race->raceID = kCustomRaceId;
        // The race keeps its tree both as a name and as an object, and the two are set together so
        // that they agree.
        race->techTreeName = "TestTree";
        race->SetTechTreeObject(tree);
        // The name also decides the file: a race renamed to "Alpha" is saved as
        // Alpha.raceconfigxml.
        designer->RenameRace(name);
        // Leader and homeworld must not be empty, because ValidateNames refuses either one with an
        // error message, and a save through the designer's buttons would then stop.
        race->raceLeader = "Ada";
        race->homeworld = "Harbour";
        // The fields above were written straight into the race, so the pages are refreshed to show
        // them. Without this, the edit fields could still hold the former texts.
        designer->Refresh();
    }
    // Gives a path directly below the test's user folder, where races go outside a campaign,
    // ranked game or tournament. For those, the subfolder is part of the name, as in "First
    // Steps/Pilgrims.raceconfigxml".
    std::string UserFile(const std::string& name) const { return m_user.Path() + "/" + name; }

    std::unique_ptr<classGalaxy> galaxy;
    // This points at the tree that SetUp got from the galaxy. It is not owned here and is of no
    // use once TearDown has destroyed the galaxy.
    CTechTree* tree = nullptr;
    NewGameSetup* setup = nullptr;
    std::unique_ptr<CCustomRaceWnd> designer;
    std::unique_ptr<CSaveRaceWnd> list;
    std::unique_ptr<CColorPickerWnd> picker;
};

TEST_F(CustomRaceWndTest, TheDesignerBuildsItsSixPagesAndShowsEachTab) {
    // The ship configurations are registered before the pages are built, because the overview and
    // the appearance page show a ship model. The registry outlives the test and is reset at its
    // end.
    RegisterShipConfigFolders(false, nullptr);
    Make();
    EXPECT_FALSE(capture.Contains("Cannot find OBJID")) << capture.Text();
    EXPECT_FALSE(capture.Contains("String Not Found")) << capture.Text();
    ASSERT_NE(designer->PropertyPage(), nullptr);
    EXPECT_EQ(designer->PropertyPage()->PageCount(), 6u);
    EXPECT_GT(designer->PortraitPicker()->GetImageCount(), 1);
    EXPECT_GT(designer->LogoPicker()->GetImageCount(), 1);
    UseCustomRace("Tessellate");
    // The array is indexed with the tab number in the loop below, so the names must follow the
    // order of the tab constants, and a new tab needs a name here too.
    const char* shots[] = {"CustomRace_Overview.png",  "CustomRace_Abilities.png",  "CustomRace_Tech.png",
                           "CustomRace_Political.png", "CustomRace_Appearance.png", "CustomRace_Personality.png"};
    designer->SelectTab(kTabTechnologies);
    // One bought technology and one chosen ability option give these two pages something to show
    // in their pictures.
    designer->Technologies()->BuyTech(TechId("Base"));
    designer->Abilities()->ChooseOption(0, 2);
    // The overview and the appearance page turn the race's colony ship in its colours.
    for (CModelViewWindow* view : {designer->Overview()->Preview(), designer->Appearance()->Preview()}) {
        ASSERT_NE(view, nullptr);
        ISceneNode* model = view->GetModelNode();
        ASSERT_NE(model, nullptr);
        // The node is only checked for being there. The reference that GetModelNode handed out is
        // released at once, so the model's count is as before.
        model->Release();
        ASSERT_GE(view->GetColors().size(), 3u);
        // Red sits in bits 16 to 23 of the packed colour, and the view holds it as a fraction. A
        // hull of 0x336699 has red 0x33, which is 51, and 51 / 255 gives 0.2.
        const uint32_t hull = GetCustomRace()->baseColor;
        EXPECT_FLOAT_EQ(view->GetColors()[0].r, static_cast<float>((hull >> 16) & 0xFF) / 255.0f);
    }
    for (int32_t tab = 0; tab < kCustomRaceTabCount; ++tab) {
        // The player's own race has no personality page to open: its tab is disabled.
        if (tab == kTabPersonality && Disabled(*designer, designer->TabId(tab))) {
            // SelectTab opens the page without a mouse click, so the disabled tab's page is
            // checked and pictured as well.
            designer->SelectTab(tab);
        } else {
            Click(*designer, designer->TabId(tab));
        }
        EXPECT_EQ(designer->GetActiveTab(), tab);
        EXPECT_EQ(designer->PropertyPage()->GetActivePage()->IsHiddenInTree(), 0);
        WriteShot(*designer, shots[tab]);
    }
    EXPECT_FALSE(capture.Contains("String Not Found"));
    ResetShipConfigRegistry();
}

// Writes a race with known choices, reads the file back as plain properties, and then loads it
// through the designer, so that the writer and the loader are checked separately.
TEST_F(CustomRaceWndTest, ASavedRaceIsWrittenByTheRaceWriterAndReadBack) {
    Make();
    UseCustomRace("Tessellate");
    designer->SelectTab(kTabTechnologies);
    ASSERT_TRUE(designer->Technologies()->BuyTech(TechId("Base")));
    ASSERT_TRUE(designer->Technologies()->BuyTech(TechId("Side")));
    designer->Abilities()->ResetOptions();
    ASSERT_TRUE(designer->Abilities()->ChooseOption(kSpeedAbilityIndex, 1));
    // The bonus is taken from the option table instead of being written as a number, so a change
    // to the shipped options does not break the test. The file is expected to hold ten times this
    // value under "Ability3".
    const int32_t speed = AbilityOptions()[kSpeedAbilityIndex]->options[1].bonus;
    // Only the race colour is set. The file must show the same value for the sector colour, which
    // nobody set.
    designer->Appearance()->TakeColour(0xFF336699u, designer->Appearance()->SwatchId(kRaceColour));
    designer->Refresh();
    ASSERT_TRUE(designer->SaveCustomRace());
    const std::string path = UserFile("Tessellate.raceconfigxml");
    ASSERT_TRUE(os::FileExists(path));
    std::vector<CPropertyBucket> races;
    ReadRaceListFile(path.c_str(), races);
    ASSERT_EQ(races.size(), 1u);
    const CPropertyBucket& race = races[0];
    EXPECT_STREQ(race.GetString("DisplayName", ""), "Tessellate");
    EXPECT_STREQ(race.GetString("RaceLeader", ""), "Ada");
    EXPECT_EQ(race.GetInt("RaceID", -1), kCustomRaceId);
    EXPECT_EQ(race.GetInt("Ability3", 0), speed * 10) << "speed is stored ten times larger";
    // The mask drops the top byte, so the comparison covers red, green and blue and leaves opacity
    // out.
    EXPECT_EQ(race.GetColor("RaceColor", 0) & 0xFFFFFF, 0x336699u);
    EXPECT_EQ(race.GetColor("SectorColor", 0) & 0xFFFFFF, 0x336699u) << "the sector colour follows the race colour";
    std::vector<std::string> techs;
    race.GetAllValues("Tech", techs);
    // Technologies are stored by name and in the order they were bought. A comparison of whole
    // vectors also catches an extra or a repeated entry.
    EXPECT_EQ(techs, (std::vector<std::string>{"Base", "Side"}));
    // Loading it again gives the same race.
    designer->ResetRace(true);
    // The race was reset just before, so the leader and the technologies checked below can only
    // have come from the file.
    ASSERT_EQ(designer->LoadCustomRace("Tessellate", true), 1);
    EXPECT_EQ(GetCustomRace()->raceLeader, "Ada");
    EXPECT_TRUE(IsStartingTech(*GetCustomRace(), TechId("Side")));
    EXPECT_EQ(designer->GetFieldText(designer->Id("CustomRace_Empire_Value")), "Tessellate");
}

TEST_F(CustomRaceWndTest, RaceFilesGoToTheFolderOfTheKindOfGame) {
    CGameModeInfo mode;
    // The folders ask for the current mode at each call, so the same object can be switched
    // between kinds of game without being registered again.
    SetGameModeInfo(&mode);
    IGameFolders& folders = GameFolders();
    const std::string user = folders.GetUserGameFolder();
    mode.SetModeWithoutData(kGameModeRanked);
    EXPECT_EQ(folders.BuildRaceConfigPath("Kor"), user + "\\Larkmoor\\Kor.raceconfigxml");
    mode.SetModeWithoutData(kGameModeTournament);
    EXPECT_EQ(folders.BuildRaceConfigPath("Kor"), user + "\\Larkmoor\\Kor.raceconfigxml");
    mode.SetModeWithoutData(kGameModeNormal);
    EXPECT_EQ(folders.BuildRaceConfigPath("Kor"), user + "\\Kor.raceconfigxml");
    // A running campaign keeps its races in a folder of its title.
    const std::string file = m_user.Path() + "/first.xr2campaign";
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before LoadDefinition reads it.
    std::ofstream(file) << "[INFO]\nTitle=First Steps\nMissions=1\n[Mission0]\nMap=A\nScenario=A\n";
    CCampaign campaign;
    campaign.LoadDefinition(file);
    // The mode is still the normal one here. A campaign in the setup record is enough to move the
    // races into the folder of its title.
    setup->campaign = &campaign;
    EXPECT_EQ(folders.BuildRaceConfigPath("Kor"), user + "\\First Steps\\Kor.raceconfigxml");
    // A title that is no file name gives the campaign file's base name instead.
    std::ofstream(file) << "[INFO]\nTitle=../../escape\nMissions=1\n[Mission0]\nMap=A\nScenario=A\n";
    // The same file now has a title with path separators in it. The folder therefore comes from
    // the file name: first.xr2campaign gives "first".
    CCampaign sneaky;
    sneaky.LoadDefinition(file);
    setup->campaign = &sneaky;
    EXPECT_EQ(folders.BuildRaceConfigPath("Kor"), user + "\\first\\Kor.raceconfigxml");
    setup->campaign = nullptr;
    // Nothing for no name, and never a path cut to fit.
    EXPECT_EQ(folders.BuildRaceConfigPath(""), "");
    EXPECT_EQ(folders.BuildRaceConfigPath("../Kor"), "") << "a name from the preferences never climbs out";
    EXPECT_EQ(folders.BuildRaceConfigPath("*"), user + "\\*.raceconfigxml") << "the pattern of the race list";
    // With 300 letters the name is too long for a path. The answer is an empty string, because a
    // shortened name would point to a different race's file.
    EXPECT_EQ(folders.BuildRaceConfigPath(std::string(300, 'k')), "");
    SetGameModeInfo(nullptr);
}

// The designer writes where the game start reads: a race saved in a campaign or a tournament is
// found again when the game starts.
TEST_F(CustomRaceWndTest, ARaceSavedInACampaignOrTournamentIsFoundAtGameStart) {
    CGameModeInfo mode;
    SetGameModeInfo(&mode);
    const std::string file = m_user.Path() + "/first.xr2campaign";
    std::ofstream(file) << "[INFO]\nTitle=First Steps\nMissions=1\n[Mission0]\nMap=A\nScenario=A\n";
    CCampaign campaign;
    campaign.LoadDefinition(file);
    Make();
    // Each case gives the kind of game, the campaign if there is one, the race's name and the
    // folder where its file is expected.
    struct Case {
        int32_t mode;
        CCampaign* campaign;
        const char* name;
        const char* folder;
    };
    for (const Case& c : {Case{kGameModeCampaign, &campaign, "Campaigner", "First Steps"},
                          Case{kGameModeTournament, nullptr, "Contender", "Larkmoor"},
                          Case{kGameModeRanked, nullptr, "Ranker", "Larkmoor"}}) {
        SCOPED_TRACE(c.name);
        mode.SetModeWithoutData(c.mode);
        // The campaign is set back to null for the tournament and the ranked case, so that the
        // mode alone decides their folder.
        setup->campaign = c.campaign;
        UseCustomRace(c.name);
        ASSERT_TRUE(designer->SaveCustomRace());
        // The game start's reader takes the race's file by the folders' one rule: it is there.
        const std::string path = GameFolders().BuildRaceConfigPath(c.name);
        // The expected path is put together by hand. Comparing it with BuildRaceConfigPath shows
        // that the rule gives the right folder, and the file check after it shows that the
        // designer really wrote there.
        EXPECT_EQ(path, GameFolders().GetUserGameFolder() + "\\" + c.folder + "\\" + c.name + ".raceconfigxml");
        ASSERT_TRUE(os::FileExists(path)) << path;
        // The file is read with the loader itself and not just looked for, and a result of 0 is
        // the success expected here.
        EXPECT_EQ(LoadRaceConfigFile(path.c_str(), -1, 0), 0);
    }
    setup->campaign = nullptr;
    SetGameModeInfo(nullptr);
}

TEST_F(CustomRaceWndTest, NamesAreCheckedInOrderAndAnAsteriskIsHarmless) {
    Make();
    UseCustomRace("Tessellate");
    // Every row but the last breaks one rule, and a null message stands for names that pass. The
    // dot and the slash are refused because the race's name becomes a file name, while an asterisk
    // is accepted.
    const struct {
        const char* name;
        const char* leader;
        const char* home;
        const char* message;
    } cases[] = {{"", "Ada", "Harbour", "EmptyCivName"},
                 {"Dot.Race", "Ada", "Harbour", "InvalidCivFileName"},
                 {"Slash/Race", "Ada", "Harbour", "InvalidCivFileName"},
                 {"Fine", "", "Harbour", "EmptyPlayerName"},
                 {"Fine", "Ada", "", "EmptyHomeworldName"},
                 {"Star*", "Ada", "Harbour", nullptr}};
    for (const auto& c : cases) {
        ClearShellMessages();
        // A new popup queue and cleared messages keep the cases apart. Otherwise Queued could find
        // the message of an earlier row, for instance InvalidCivFileName, which is expected twice.
        Shell().popups = std::make_unique<PopupManager>();
        designer->SetFieldText(designer->Id("CustomRace_Empire_Value"), c.name);
        designer->SetFieldText(designer->Id("CustomRace_Leader_Value"), c.leader);
        designer->SetFieldText(designer->Id("CustomRace_Home_Value"), c.home);
        EXPECT_EQ(designer->ValidateNames(true), c.message == nullptr) << c.name;
        if (c.message != nullptr) {
            EXPECT_TRUE(Queued("ErrorMsgs", c.message)) << c.name;
        }
    }
    // The race called "*" is its own file: saving and deleting it leaves the others alone.
    designer->CollectPages();
    designer->RenameRace("Other");
    // The race has a leader and a homeworld at this point, because CollectPages took them from the
    // fields that the last row filled.
    ASSERT_TRUE(designer->SaveCustomRace());
    designer->RenameRace("*");
    ASSERT_TRUE(designer->SaveCustomRace());
    EXPECT_TRUE(os::FileExists(UserFile("*.raceconfigxml")));
    designer->DeleteCustomRace("*");
    EXPECT_FALSE(os::FileExists(UserFile("*.raceconfigxml")));
    EXPECT_TRUE(os::FileExists(UserFile("Other.raceconfigxml")));
}

// Checks the order in which picture folders are read and which file names are taken, using a base
// game folder that holds a few made-up pictures.
TEST_F(CustomRaceWndTest, PickersReadTheBaseGameBeforeTheProgramAndTheUsersFoldersLast) {
    // The base game installed apart from the program, named by the settings store.
    TempFolder base;
    // Creates the missing folders and an empty file. Empty is enough, since the test compares
    // names and does not look at the pictures.
    auto touch = [](const std::string& path) {
        os::CreateFolders(os::FolderOfPath(path));
        std::ofstream(path) << "";
    };
    // The names cover the cases: a portrait and a logo that fit their patterns, one in the Custom
    // subfolder, a "_Trade" portrait that must be left out, and a picture that fits neither
    // pattern.
    for (const char* name :
         {"Gfx/Race/RaceImage_Elder.png", "Gfx/Race/RaceImage_Elder_Trade.png",
          "Gfx/Race/Custom/RaceImage_Wanderer.png", "Gfx/Race/RaceLogo_Elder.png", "Gfx/Race/Other.png"}) {
        touch(base.Path() + "/" + name);
    }
    touch(m_user.Path() + "/Gfx/Portraits/Mine.png");
    touch(m_user.Path() + "/Gfx/Logos/MyMark.png");
    const char* key = "SOFTWARE\\Quillon\\Corvath.net\\Vekran2";
    ASSERT_TRUE(os::RegistryCreateKey(os::RegistryRoot::LocalMachine, key));
    // The path is stored before Make, so that the base game's folder is known when the pickers are
    // built.
    ASSERT_TRUE(os::RegistryWriteString(os::RegistryRoot::LocalMachine, key, "Path", base.Path()));
    ASSERT_EQ(GameFolders().GetBaseGamePath(), base.Path());
    Make();
    auto stems = [](const ImageSelectWnd* picker) {
        std::vector<std::string> names;
        for (const std::string& path : picker->GetImages()) {
            const size_t slash = path.find_last_of("/\\");
            // Keeps what follows the last slash of either kind. For a path without one, npos + 1
            // wraps to 0 and the whole text is kept.
            names.push_back(path.substr(slash + 1));
        }
        return names;
    };
    const std::vector<std::string> portraits = stems(designer->PortraitPicker());
    // A fatal check is needed here, because front and back below may not be called on an empty
    // vector.
    ASSERT_GE(portraits.size(), 4u);
    EXPECT_EQ(portraits.front(), "RaceImage_Elder.png") << "the base game's folder comes first";
    EXPECT_EQ(portraits.back(), "Mine.png") << "the user's folder comes last";
    EXPECT_EQ(std::count(portraits.begin(), portraits.end(), "RaceImage_Wanderer.png"), 1);
    EXPECT_EQ(std::count(portraits.begin(), portraits.end(), "RaceImage_Elder_Trade.png"), 0);
    EXPECT_EQ(std::count(portraits.begin(), portraits.end(), "Other.png"), 0) << "outside the patterns";
    const std::vector<std::string> logos = stems(designer->LogoPicker());
    EXPECT_EQ(logos.front(), "RaceLogo_Elder.png");
    EXPECT_EQ(logos.back(), "MyMark.png");
}

// Saves one working race under two names, which leaves two files, and deletes them in turn. The
// first deletion must leave the last race preference alone and the second must reset it.
TEST_F(CustomRaceWndTest, DeletingTheLastRaceResetsOnlyItsPreference) {
    Make();
    UseCustomRace("Keep");
    ASSERT_TRUE(designer->SaveCustomRace());
    designer->RenameRace("Gone");
    ASSERT_TRUE(designer->SaveCustomRace());
    IniSettings& prefs = GameFolders().Preferences();
    // The preference is set by hand to the race that stays for now, so the check does not depend
    // on what saving itself stores.
    prefs.SetString("CustomRace", "LastRace", "Keep");
    designer->DeleteCustomRace("Gone");
    EXPECT_EQ(prefs.GetString("CustomRace", "LastRace", ""), "Keep");
    EXPECT_FALSE(os::FileExists(UserFile("Gone.raceconfigxml")));
    designer->DeleteCustomRace("Keep");
    // The deleted race was the preferred one, so the preference falls back to the default name
    // from the game's texts and does not keep naming a missing file.
    EXPECT_EQ(prefs.GetString("CustomRace", "LastRace", ""), GameString("CustomRaceWnd", "CustomCivName"));
    // A race file that no longer reads is reported, forgotten and replaced by the base race.
    std::ofstream(UserFile("Broken.raceconfigxml")) << "<Races><Race Name=";
    // The file above stops in the middle of an attribute and cannot be parsed. The player's choice
    // points to it, so that the test can see the choice being cleared.
    prefs.SetString("RaceSetup", "PlayerEmpire", "Broken");
    EXPECT_EQ(designer->LoadCustomRace("Broken", true), 0);
    EXPECT_TRUE(Queued("ErrorMsgs", "LoadingCustomRace"));
    // With "x" as the fallback, the empty result shows that the entry was really emptied. If the
    // key were simply absent, "x" would come back.
    EXPECT_EQ(prefs.GetString("RaceSetup", "PlayerEmpire", "x"), "");
}

TEST_F(CustomRaceWndTest, AbilityOptionsAreBoughtWithinTheBudget) {
    // Ability 5 offers options costing 3, 5 and 6; ability 6 one costing 5.
    for (int32_t row : {5, 6}) {
        // Both rows of the shipped table are replaced by sets with small known costs, so that the
        // sums below can be followed. This has to happen before Make builds the abilities page.
        auto set = std::make_unique<AbilityOptionSet>();
        set->abilityIndex = row;
        // Each pair holds the bonus first and the cost second, so {20, 5} gives the ability 20 for
        // 5 points.
        const std::vector<std::pair<int32_t, int32_t>> options =
            row == 5 ? std::vector<std::pair<int32_t, int32_t>>{{10, 3}, {20, 5}, {30, 6}}
                     : std::vector<std::pair<int32_t, int32_t>>{{10, 5}};
        for (auto [bonus, cost] : options) {
            AbilityOption option;
            option.text = "Option";
            option.bonus = bonus;
            option.cost = cost;
            set->options.push_back(option);
        }
        set->availableOptions = static_cast<int32_t>(set->options.size());
        AbilityOptions()[static_cast<size_t>(row)] = std::move(set);
    }
    Make();
    UseCustomRace("Thrifty");
    designer->SelectTab(kTabAbilities);
    CSetupAbilitiesWnd& page = *designer->Abilities();
    page.ResetOptions();
    ASSERT_EQ(page.GetBudget(), 15) << "the custom base race's customization points";
    // Spend 8 of a budget of 10 by hand: 3 on ability 5 and 5 on ability 6, with a budget of 10.
    GetRaceConfig(kCustomRaceId)->SetInt("CustomizationPoints", 10);
    if (CPropertyBucket* base = GetDefaultRaceConfig(kCustomRaceId)) {
        base->SetInt("CustomizationPoints", 10);
    }
    ASSERT_TRUE(page.ChooseOption(5, 0));
    ASSERT_TRUE(page.ChooseOption(6, 0));
    ASSERT_EQ(page.GetBudget(), 10);
    ASSERT_EQ(page.GetSpent(), 8);
    // The cost of the option being replaced is given back before the new one is compared with the
    // budget. Option 0 cost 3, so 8 - 3 + 5 makes exactly 10, and reaching the budget is allowed.
    EXPECT_TRUE(page.ChooseOption(5, 1)) << "10 = 5 + 8 - 3";
    EXPECT_EQ(page.GetSpent(), 10);
    EXPECT_EQ(designer->TabTextColour(kTabAbilities), designer->TabTextColour(kTabOverview)) << "nothing left";
    // Going back to the cheaper option returns the total to 8, which is where the refused purchase
    // starts from.
    ASSERT_TRUE(page.ChooseOption(5, 0));
    EXPECT_FALSE(page.ChooseOption(5, 2)) << "6 + 8 - 3 is over 10";
    EXPECT_TRUE(Queued("Dialog", "CannotAffordAbilityOption"));
    // A refused choice changes nothing: the old option stays ticked and the ability keeps its
    // bonus of 10.
    EXPECT_EQ(page.TickedColumn(5), 0);
    EXPECT_EQ(GetCustomRace()->assignedAbilities[5], 10);
    EXPECT_EQ(designer->TabTextColour(kTabAbilities), 0xFFFFFF00u) << "points left: yellow";
    // Unticking gives the cost back and the ability's value goes to 0.
    ASSERT_TRUE(page.ChooseOption(5, 0));
    EXPECT_EQ(page.GetSpent(), 5);
    EXPECT_EQ(GetCustomRace()->assignedAbilities[5], 0);
    EXPECT_EQ(g_remainingCustomizationPoints, 5);
    // A race whose stored values cost more than its budget shows red.
    GetCustomRace()->assignedAbilities[5] = 30;
    GetCustomRace()->assignedAbilities[6] = 10;
    page.Refresh();
    EXPECT_EQ(page.GetSpent(), 11);
    EXPECT_EQ(designer->TabTextColour(kTabAbilities), 0xFFFF0000u);
    // The option entries: a click on a box goes through the page's budget; a cost of 1 reads
    // in the singular text.
    page.ResetOptions();
    page.ShowAbility(6);
    // The entry is fetched after ShowAbility has brought up the list of that ability, and the
    // checks below go through the window instead of calling ChooseOption.
    CAbilityOptionEntry* entry = page.OptionEntry(6, 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetDescription(), FormatText(GameString("AbilityOptionEntry", "Description"), 10, "%", 5));
    ClickControl(*entry, "CustomAbilitie_Entry_Checkbox");
    EXPECT_TRUE(page.OptionEntry(6, 0)->IsTicked());
    EXPECT_EQ(page.TickedColumn(6), 0);
    EXPECT_EQ(page.GetSpent(), 5);
    page.ShowAbility(5);
    // Ability 6 still costs 5 from the click above, so this brings the total to 8 again. The click
    // on the option costing 6 would make it 11.
    ASSERT_TRUE(page.ChooseOption(5, 0));
    CAbilityOptionEntry* dear = page.OptionEntry(5, 2);
    ASSERT_NE(dear, nullptr);
    ClickControl(*dear, "CustomAbilitie_Entry_Checkbox");
    // The entries are fetched from the page again after the click, so the check looks at what the
    // page shows now.
    EXPECT_FALSE(page.OptionEntry(5, 2)->IsTicked()) << "6 + 8 - 3 is over 10: the box stays empty";
    EXPECT_TRUE(page.OptionEntry(5, 0)->IsTicked());
    WriteShot(*designer, "CustomRace_Abilities_options.png");
}

// A race whose ability lies between the offered options (a modded race, say) passes through the
// designer unchanged when the player changes nothing on the abilities page.
TEST_F(CustomRaceWndTest, DoneKeepsAnAbilityTheOptionsDoNotOffer) {
    CPropertyBucket* config = GetRaceConfig(1);
    ASSERT_NE(config, nullptr);
    config->SetInt("Ability0", 15);
    // Two names are needed: BeginEdit finds the race by "Name", while its file is called after
    // "DisplayName".
    const std::string name = config->GetString("Name", "");
    const std::string shown = config->GetString("DisplayName", "");
    Make();
    ASSERT_EQ(designer->BeginEdit(name.c_str(), true), 1);
    designer->SelectTab(kTabOverview);
    // Checked once before Done as well, so that a failure tells whether opening the race or
    // finishing it changed the value.
    ASSERT_EQ(GetCustomRace()->GetAssignedAbility(0), 15);
    ASSERT_TRUE(Click(*designer, designer->Id("CustomRace_Done_Button")));
    EXPECT_EQ(GetCustomRace()->GetAssignedAbility(0), 15);
    std::vector<CPropertyBucket> races;
    ReadRaceListFile(UserFile(shown + ".raceconfigxml").c_str(), races);
    ASSERT_EQ(races.size(), 1u);
    EXPECT_EQ(races[0].GetInt("Ability0", 0), 15);
}

// The special ability follows the player's click on the spinner's arrow.
TEST_F(CustomRaceWndTest, TheSpecialAbilitySpinnerSetsTheRacesSpecialAbility) {
    Make();
    UseCustomRace("Seers");
    designer->SelectTab(kTabAbilities);
    CSetupAbilitiesWnd& page = *designer->Abilities();
    const int32_t before = GetCustomRace()->superAbility;
    // The control is looked up by exactly this text, so its spelling has to stay as it is. The
    // test asks for a changed ability and not for a particular one, which keeps it independent of
    // the list's order.
    ASSERT_TRUE(Click(page, page.Id("CustomAbilitie_Special_Disctiption_Spinner_Up")));
    EXPECT_NE(GetCustomRace()->superAbility, before);
}

TEST_F(CustomRaceWndTest, TechnologiesAreBoughtWithTwoHundredPointsAndRemovedWithWhatNeedsThem) {
    Make();
    UseCustomRace("Scholars");
    CSetupTechnologiesWnd& page = *designer->Technologies();
    designer->SelectTab(kTabTechnologies);
    std::vector<int32_t> available = page.Available();
    EXPECT_EQ(std::count(available.begin(), available.end(), TechId("Zero")), 0) << "id 0 is never offered";
    EXPECT_EQ(std::count(available.begin(), available.end(), TechId("Dear")), 0) << "over the whole budget";
    EXPECT_EQ(std::count(available.begin(), available.end(), TechId("Middle")), 0) << "its prerequisite is not bought";
    ASSERT_TRUE(page.BuyTech(TechId("Base")));
    ASSERT_TRUE(page.BuyTech(TechId("Middle")));
    ASSERT_TRUE(page.BuyTech(TechId("Top")));
    // 50 for "Base", 60 for "Middle" and 40 for "Top". The order of purchase matters, since each
    // is offered once the one before it is bought.
    EXPECT_EQ(page.GetSpent(), 150);
    EXPECT_EQ(designer->TabTextColour(kTabTechnologies), 0xFFFFFF00u);
    // 60 does not fit in the 50 left; 50 does and leaves 0.
    AddTech("Sixty", 60, {});
    // The new technology joins the tree while the designer is open. It has no prerequisites, so
    // the tree's requirements need no second resolving.
    tree->AddEntry(galaxy->CreateTechTreeEntry("Sixty", TechId("Sixty"), true));
    EXPECT_FALSE(page.BuyTech(TechId("Sixty")));
    EXPECT_TRUE(Queued("Dialog", "CannotAffordTechnology"));
    EXPECT_TRUE(page.BuyTech(TechId("Cheap")));
    EXPECT_EQ(page.GetSpent(), 200);
    EXPECT_EQ(GetRemainingTechPoints(), 0);
    EXPECT_TRUE(IsStartingTech(*GetCustomRace(), TechId("Top")));
    // Removing "Base" takes "Middle" and "Top" (which need it) but keeps "Cheap".
    ASSERT_TRUE(page.BuyTech(TechId("Side")) == false);
    page.RemoveTech(TechId("Base"));
    // The removal runs along the chain: "Middle" needs "Base", and "Top" needs "Middle". What
    // remains is "Cheap", with 50 points spent.
    EXPECT_EQ(page.Selected(), std::vector<int32_t>{TechId("Cheap")});
    EXPECT_FALSE(IsStartingTech(*GetCustomRace(), TechId("Top")));
    // "Side" shares a prerequisite with "Middle": removing "Middle" keeps it.
    page.BuyTech(TechId("Base"));
    page.BuyTech(TechId("Middle"));
    page.BuyTech(TechId("Side"));
    page.RemoveTech(TechId("Middle"));
    // The order is part of the check: the remaining technologies stay in the order they were
    // bought.
    EXPECT_EQ(page.Selected(), (std::vector<int32_t>{TechId("Cheap"), TechId("Base"), TechId("Side")}));
    // A loop of prerequisites ends.
    tree->FindEntryByID(TechId("Base"), true)->AddPrerequisite(TechId("Side"));
    page.RemoveTech(TechId("Side"));
    EXPECT_EQ(page.Selected(), std::vector<int32_t>{TechId("Cheap")});
}

TEST_F(CustomRaceWndTest, TechnologyEntriesAreBoughtAndGivenBackByTheirEvents) {
    // The category is set on the tree entry before the pages are built, so that the technology's
    // list entry gets its tint from it.
    tree->FindEntryByID(TechId("Base"), true)->recordKind = "Weapons";
    Make();
    UseCustomRace("Tinkers");
    designer->SelectTab(kTabTechnologies);
    CSetupTechnologiesWnd& page = *designer->Technologies();
    CCustomListBox* available = page.AvailableList();
    CCustomListBox* bought = page.SelectedList();
    ASSERT_NE(available, nullptr);
    ASSERT_NE(bought, nullptr);
    CResearchTechItemEntry* base = page.TechEntry(TechId("Base"));
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetList(), available);
    EXPECT_EQ(base->GetTitle(), "Base");
    EXPECT_EQ(base->GetTintColor(), GetTechCategoryColour("Weapons")) << "tinted with its category's colour";
    // Asking twice must give the same window. The rest of the test relies on that, since it keeps
    // the pointer while the entry moves between the two lists.
    EXPECT_EQ(page.TechEntry(TechId("Dear")), page.TechEntry(TechId("Dear"))) << "one entry per technology";
    // Choosing an entry shows its details; a double click buys it.
    available->ScrollToEntry(base);
    ASSERT_TRUE(ClickWindow(*base));
    EXPECT_EQ(page.SelectedTechId(), TechId("Base"));
    EXPECT_EQ(page.GetFieldText(page.Id("CustomTech_Name_Title")), "Base");
    ASSERT_TRUE(DoubleClickWindow(*base));
    EXPECT_EQ(page.Selected(), std::vector<int32_t>{TechId("Base")});
    // The same entry window has moved to the other list, so the pointer taken before the purchase
    // is still good.
    EXPECT_EQ(base->GetList(), bought);
    EXPECT_NE(available->FindEntryByData(TechId("Middle")), nullptr) << "its prerequisite is bought now";
    // The field shows what is left and not what is spent: 200 - 50 is 150.
    EXPECT_EQ(page.GetFieldText(page.Id("CustomTech_Points_Value")), "150");
    EXPECT_TRUE(IsStartingTech(*GetCustomRace(), TechId("Base")));
    WriteShot(*designer, "CustomRace_TechEntries.png");
    // Choosing in one list lets go of the other's choice; a double click in the bought list gives
    // the technology back with what needs it.
    CResearchTechItemEntry* middle = page.TechEntry(TechId("Middle"));
    ASSERT_NE(middle, nullptr);
    available->ScrollToEntry(middle);
    ASSERT_TRUE(ClickWindow(*middle));
    ASSERT_TRUE(DoubleClickWindow(*middle));
    bought->ScrollToEntry(base);
    ASSERT_TRUE(ClickWindow(*base));
    // The two lists share one details panel, so choosing in the bought list clears the choice in
    // the available one.
    EXPECT_EQ(available->GetSelectedEntry(), nullptr);
    ASSERT_TRUE(DoubleClickWindow(*base));
    // Giving back "Base" took "Middle" with it, so nothing is left in the selection, in the bought
    // list or among the race's starting technologies.
    EXPECT_TRUE(page.Selected().empty());
    EXPECT_EQ(bought->GetEntryCount(), 0);
    EXPECT_FALSE(IsStartingTech(*GetCustomRace(), TechId("Middle")));
}

// A technology chosen with the mouse shows its movie beside its details; one without a movie
// leaves the window empty.
TEST_F(CustomRaceWndTest, AChosenTechnologyPlaysItsMovie) {
    tree->FindEntryByID(TechId("Base"), true)->model = "antimatdrive0";
    // The second technology's model is emptied, so that it surely has no movie whatever the entry
    // held before.
    tree->FindEntryByID(TechId("Cheap"), true)->model.clear();
    RegisterMovieFiles((ContentDir() + "/Movies/techs/*.bik").c_str(), MovieFileTag());
    Make();
    UseCustomRace("Tinkers");
    designer->SelectTab(kTabTechnologies);
    CSetupTechnologiesWnd& page = *designer->Technologies();
    // The cast gives null both for a missing control and for one of another type, and the check
    // after it catches either.
    auto* movie = dynamic_cast<BinkMovieWin*>(FindControl(page, "CustomTech_Current_Bink"));
    ASSERT_NE(movie, nullptr);
    // A frame count of 0 is how the test sees that no movie is open. It is checked first, so that
    // the later rise can be put down to the click.
    EXPECT_EQ(movie->GetFrameCount(), 0u);
    CResearchTechItemEntry* base = page.TechEntry(TechId("Base"));
    ASSERT_NE(base, nullptr);
    ASSERT_TRUE(ClickWindow(*base));
    EXPECT_EQ(page.GetFieldText(page.Id("CustomTech_Name_Title")), "Base");
    EXPECT_GT(movie->GetFrameCount(), 0u) << "the technology's movie is open";
    WriteShot(*designer, "CustomRace_TechMovie.png");
    ASSERT_TRUE(ClickWindow(*page.TechEntry(TechId("Cheap"))));
    EXPECT_EQ(page.GetFieldText(page.Id("CustomTech_Name_Title")), "Cheap");
    EXPECT_EQ(movie->GetFrameCount(), 0u) << "the movie before is closed";
    ShutdownMovieFiles();
}

// Each pair is a value and its level, mostly taken at the edges of a band. A band includes its
// upper end: 15 is still level 0 and 16 is level 1, 50 is level 4 and 51 is level 5. Level 11 ends
// at 150. Values above that or below 0 give level 4, so a bad value ends in the middle of the
// scale.
TEST_F(CustomRaceWndTest, IntelligenceValuesBandIntoLevels) {
    const std::pair<int32_t, int32_t> cases[] = {{0, 0},    {15, 0},   {16, 1},   {20, 1},  {21, 2}, {50, 4}, {51, 5},
                                                 {120, 10}, {121, 11}, {150, 11}, {151, 4}, {-1, 4}, {-15, 4}};
    for (auto [value, level] : cases) {
        EXPECT_EQ(IntelligenceLevelForValue(value), level) << value;
    }
}

TEST_F(CustomRaceWndTest, TheOpponentsLevelMovesThePersonalitySliders) {
    Make();
    // The race is opened as an opponent's, for whom the intelligence level applies and the
    // personality page is meant.
    ASSERT_EQ(designer->BeginEdit("Custom Race", false), 1);
    designer->SelectTab(kTabPersonality);
    CCustomPersonalityWnd& page = *designer->Personality();
    classCivilization* race = GetCustomRace();
    ASSERT_NE(FindTopic("CustomRace_Part1_LowAgression", true), nullptr) << "the setup screens' topics were read";
    // The starting values differ from the ones expected, so that a refresh that did nothing would
    // be noticed.
    race->aiAbilities = 50;
    race->financialResources = 60;
    race->description.clear();
    SetCurrentOpponentIntelligence(0); // value 15: the sliders are asked for money 25, abilities 35
    page.Refresh();
    EXPECT_EQ(page.SliderValue(kAbilitiesSlider), 35);
    EXPECT_EQ(race->aiAbilities, 35);
    // The slider is asked for 25 but moves in tens, so it cannot stand there. The race must get
    // the value the slider really took, plus 10: a slider at 20 means 30 in the race, and one at
    // 30 means 40.
    EXPECT_EQ(race->financialResources, page.SliderValue(kMoneySlider) + 10) << "the value the slider settled on";
    EXPECT_EQ(page.SliderValue(kMoneySlider) % 10, 0) << "the money slider moves in steps of 10";
    // Moving the aggression slider from 25 to 30 changes the first sentence's topic.
    SetCurrentOpponentIntelligence(4);
    page.SetSlider(kAggressionSlider, 25);
    // SetSlider only places the slider. SliderMoved is what carries the values into the race and
    // writes the description anew.
    page.SliderMoved();
    const std::string low = race->description;
    page.SetSlider(kAggressionSlider, 30);
    page.SliderMoved();
    EXPECT_NE(race->description, low);
    const std::string mid = race->description;
    page.SetSlider(kAggressionSlider, 40);
    page.SliderMoved();
    // 30 and 40 lie in the same band, so the sentence stays, while the race's aggression still
    // takes the exact value.
    EXPECT_EQ(race->description, mid);
    EXPECT_EQ(race->aggression, 40);
    WriteShot(*designer, "CustomRace_Opponent_Personality.png");
    // The level is shared by the whole program and TearDown does not reset it, so it is put back
    // to 4 for the tests that follow.
    SetCurrentOpponentIntelligence(4);
}

TEST_F(CustomRaceWndTest, ALeaderNamedLikeTheTagDoesNotLoopTheDescription) {
    Make();
    UseCustomRace("Loop");
    designer->SelectTab(kTabPersonality);
    // The names are the same texts as the tags that the description replaces with them. A
    // replacement that searched its own result again would find the tag each time and not end.
    GetCustomRace()->raceLeader = "[LeaderName]";
    GetCustomRace()->displayName = "[EmpireName]";
    // The page remembers what the last description was made from. Forgetting it makes the next
    // move of a slider write the text with the new names.
    designer->Personality()->ForgetDescriptionInputs();
    designer->Personality()->SetSlider(kAggressionSlider, 90);
    designer->Personality()->SliderMoved();
    EXPECT_FALSE(GetCustomRace()->description.empty());
}

TEST_F(CustomRaceWndTest, TheColourPickerSendsItsMixToTheSwatchThatAsked) {
    Make();
    UseCustomRace("Painted");
    designer->SelectTab(kTabAppearance);
    CSetupAppearanceWnd& page = *designer->Appearance();
    Click(page, page.ButtonId(kHullColour));
    EXPECT_EQ(picker->IsHiddenInTree(), 0);
    WriteShot(*picker, "ColorPickerWnd.png");
    ASSERT_NE(picker->Palette(), nullptr);
    EXPECT_EQ(picker->Palette()->SwatchCount(), kPaletteColours);
    // Nothing was chosen in the palette, so Apply sends the colour the picker opened with.
    Click(*picker, picker->Id("ColorPicker_Apply_Button"));
    EXPECT_EQ(page.SwatchColour(kHullColour), 0xFF505050u) << "the first default swatch";
    EXPECT_EQ(GetCustomRace()->baseColor & 0xFFFFFFu, 0x505050u);
    EXPECT_NE(picker->IsHiddenInTree(), 0);
    // A swatch sets the mixer; Cancel leaves the colour as it was.
    Click(page, page.ButtonId(kTrimColour));
    // The colour is read while the picker is open but before a swatch is chosen, so the check
    // after Cancel compares with the untouched value.
    const uint32_t before = page.SwatchColour(kTrimColour);
    picker->Palette()->SelectSwatch(6);
    EXPECT_EQ(picker->GetNewColour(), 0xFFFF0000u);
    Click(*picker, picker->Id("ColorPicker_Cancel_Button"));
    EXPECT_EQ(page.SwatchColour(kTrimColour), before);
    // The interface colour re-tints at once and the star colours follow it.
    Click(page, page.ButtonId(kInterfaceColour));
    // The top byte 0x12 would be a nearly transparent colour. The mixer replaces it with 0xFF, so
    // 0x12345678 becomes 0xFF345678.
    picker->SetMix(0x12345678u);
    EXPECT_EQ(picker->GetNewColour() >> 24, 0xFFu) << "a picked colour is opaque";
    Click(*picker, picker->Id("ColorPicker_Apply_Button"));
    EXPECT_EQ(GetCustomRace()->interfaceColor & 0xFFFFFFu, 0x345678u);
    EXPECT_EQ(GetCustomRace()->defendedStarColor, GetCustomRace()->interfaceColor);
    // The colour the program's windows use right now has changed too, and not just the race's
    // field, without Done being pressed.
    EXPECT_EQ(GetInterfaceColor() & 0xFFFFFFu, 0x345678u);
    // Colour conversion: rounded into a swatch, truncated into the race.
    const std::array<float, 4> x = {0.999f, 0.5f, 0.0f, 1.0f};
    // Each part is multiplied by 255. For 0.999 that is 254.7, which rounds to 0xFF and truncates
    // to 0xFE. For 0.5 it is 127.5, which gives 0x80 or 0x7F.
    EXPECT_EQ(PackSwatchColour(x), 0xFFFF8000u);
    EXPECT_EQ(PackRaceColour(x), 0xFFFE7F00u);
}

// A race whose style the list does not show (a hidden style) keeps it when a colour is changed: the
// list then has no selection, which is no choice of a race without a style.
TEST_F(CustomRaceWndTest, ARaceKeepsAHiddenStyleWhenItsColoursChange) {
    Make();
    UseCustomRace("Veiled");
    CPropertyBucket hiddenStyle;
    hiddenStyle.AddProperty("Name", "Veiled Style");
    hiddenStyle.AddProperty("Prefix", "DV");
    hiddenStyle.AddInt("Hidden", 1);
    // The style is created with new and handed to the galaxy, so the test does not delete it.
    auto* style = new CShipStyle;
    style->ReadProperties(hiddenStyle);
    galaxy->AddShipStyle(style);
    GetCustomRace()->SetShipStyle(style);
    designer->SelectTab(kTabAppearance);
    CSetupAppearanceWnd& page = *designer->Appearance();
    Click(page, page.ButtonId(kHullColour));
    Click(*picker, picker->Id("ColorPicker_Apply_Button"));
    EXPECT_EQ(GetCustomRace()->baseColor & 0xFFFFFFu, 0x505050u) << "the colour was taken";
    EXPECT_EQ(GetCustomRace()->shipStyle, style);
    // The race lets go of the style before the galaxy removes it, so the working race is not left
    // pointing at it.
    GetCustomRace()->SetShipStyle(nullptr);
    galaxy->RemoveShipStyle("Veiled Style");
}

TEST_F(CustomRaceWndTest, TheRaceListListsLoadsAndDeletesSavedRaces) {
    Make();
    UseCustomRace("Alpha");
    ASSERT_TRUE(designer->SaveCustomRace());
    designer->RenameRace("Beta");
    ASSERT_TRUE(designer->SaveCustomRace());
    Click(*designer, designer->Id("CustomRace_Load_Button"));
    EXPECT_EQ(list->IsHiddenInTree(), 0);
    ASSERT_EQ(list->RowCount(), 2);
    EXPECT_EQ(list->GetRow(0)->GetName(), "Alpha");
    EXPECT_EQ(list->GetRow(1)->GetName(), "Beta");
    EXPECT_NE(list->GetRow(0)->GetTimeText().find(GameString("SaveGame", "Time")), std::string::npos);
    EXPECT_FALSE(list->GetRow(0)->GetPortrait().empty());
    WriteShot(*list, "SaveRaceWnd.png");
    // Nothing chosen: the player is told and the list stays.
    Click(*list, list->Id("SaveGames_Button_Load"));
    // The load needs a chosen row. Without one the player gets a message, and the list stays open
    // so that a choice can still be made.
    EXPECT_TRUE(Queued("SaveRaceWnd", "NothingSelected"));
    EXPECT_EQ(list->IsHiddenInTree(), 0);
    // The time of a race file to the millisecond: "Time: YYYY-MM-DD HH:MM:SS:ms".
    const std::string time = list->GetRow(0)->GetTimeText();
    const std::string label = std::string(GameString("SaveGame", "Time")) + ": ";
    ASSERT_EQ(time.compare(0, label.size(), label), 0) << time;
    const std::string stamp = time.substr(label.size());
    // Date, time and the last colon take 20 characters, so 22 asks for at least two digits of
    // milliseconds. The check is fatal because the positions up to 19 are read below.
    ASSERT_GE(stamp.size(), 22u) << time;
    for (size_t i : {4u, 7u}) {
        EXPECT_EQ(stamp[i], '-') << time;
    }
    EXPECT_EQ(stamp[10], ' ') << time;
    for (size_t i : {13u, 16u, 19u}) {
        EXPECT_EQ(stamp[i], ':') << time;
    }
    // Save with nothing chosen only lists a race of the default name, without time or file; the
    // working race keeps its name.
    Click(*list, list->Id("SaveGames_Button_Save"));
    ASSERT_EQ(list->RowCount(), 3);
    const std::string fresh = GameString("CustomRaceWnd", "NewCustomRace");
    EXPECT_EQ(list->GetRow(2)->GetName(), fresh);
    EXPECT_EQ(list->GetRow(2)->GetTimeText(), "");
    EXPECT_FALSE(os::FileExists(UserFile(fresh + ".raceconfigxml")));
    // The new row is a suggestion in the list and nothing more, so neither the working race nor
    // the disk has changed.
    EXPECT_EQ(GetCustomRace()->name, "Beta");
    // A listed name asks before it overwrites.
    list->SetFieldText(list->Id("SaveGames_SaveGames_Tab_Title"), "Alpha");
    Click(*list, list->Id("SaveGames_Button_Save"));
    EXPECT_TRUE(Queued("", "") || !QueuedTexts().empty());
    // Choosing and deleting, through the prompt's answer.
    CDeleteCustomRacePrompt prompt("Beta");
    // For this prompt kAnswerCancel is the answer that deletes: after it the race's file is gone.
    // The prompt is made and answered directly, without opening it on the screen.
    prompt.OnResult("", kAnswerCancel);
    EXPECT_FALSE(os::FileExists(UserFile("Beta.raceconfigxml")));
    // The list had three rows. The deletion took "Beta", and the row that was never saved is gone
    // as well, which leaves one.
    EXPECT_EQ(list->RowCount(), 1);
}

TEST_F(CustomRaceWndTest, TheRacePageOpensTheDesignerOnTheChosenRace) {
    Make();
    // The designer was shown by Make. It is hidden here so that its being visible later proves
    // that the race page opened it.
    designer->Hide(1);
    // Done leads on to the opponents page, so a simple screen takes its name and the real page
    // need not be built.
    StandIn("COpponentWnd");
    CRaceWnd page(GetDesktopWindow());
    ASSERT_EQ(page.CreateSprite(device.Get()), gfx::kOk);
    page.Show();
    GetRaceConfig(3)->SetInt("PoliticalParty", 2);
    Click(page, page.FrameId(3));
    // The race page shows the race's party with its name.
    EXPECT_NE(page.GetFieldText(page.Id("Race_Political_FText")).find("Frontier Party"), std::string::npos);
    WriteShot(page, "RaceWnd_party.png");
    page.GoNext();
    EXPECT_EQ(designer->IsHiddenInTree(), 0);
    EXPECT_TRUE(designer->IsPlayerMode());
    EXPECT_EQ(GetCustomRace()->displayName, GetRaceConfig(3)->GetString("DisplayName", ""));
    // What the designer changes reaches the race page's preview only through Done.
    classCivilization* preview = page.GetPreviewCivilization(3);
    ASSERT_EQ(SelectedRaceCivilization(), preview);
    designer->SetFieldText(designer->Id("CustomRace_Leader_Value"), "Orsolya");
    GetCustomRace()->baseColor = 0xFF204060u;
    GetCustomRace()->treasury = 1234;
    // The leader, the colour and the treasury were changed in the working race, which is a
    // separate object until Done copies it.
    EXPECT_NE(preview->raceLeader, "Orsolya");
    // Done commits the race to the new game and goes on to the opponents.
    Click(*designer, designer->Id("CustomRace_Done_Button"));
    EXPECT_NE(designer->IsHiddenInTree(), 0);
    EXPECT_EQ(SelectedRaceCivilization(), preview) << "the same preview, now holding the finished race";
    EXPECT_EQ(preview->raceLeader, "Orsolya");
    EXPECT_EQ(preview->baseColor, 0xFF204060u);
    EXPECT_EQ(preview->assignedAbilities, GetCustomRace()->assignedAbilities);
    EXPECT_EQ(preview->techProgress, GetCustomRace()->techProgress);
    EXPECT_EQ(preview->GetTechTree(), GetCustomRace()->GetTechTree());
    EXPECT_EQ(preview->treasury, 1234) << "the whole record, not only the race";
    EXPECT_EQ(setup->slotRaceName[3], GetRaceConfig(3)->GetString("DisplayName", ""));
    EXPECT_EQ(GameFolders().Preferences().GetString("RaceSetup", "PlayerEmpire", ""),
              GetRaceConfig(3)->GetString("DisplayName", ""));
    // The page is a local object, so the desktop has to let go of it before it is destroyed at the
    // end of the test.
    GetDesktopWindow()->RemoveChild(&page);
}

// A shipped race names no party: it has the civilization's own, the first of the shipped list. The
// race page, the designer and the new game show and take that one, also after the player looked
// at another race in the designer first.
TEST_F(CustomRaceWndTest, TheRacePageTheDesignerAndTheGameAgreeOnTheRacesParty) {
    constexpr int32_t kZeriru = 3, kVodo = 6;
    classPoliticalPartyType* unity = galaxy->FindPoliticalPartyByName("UnityParty");
    ASSERT_NE(unity, nullptr);
    // The test is about races that name no party. If the shipped data ever names one here, this
    // stops the test instead of letting it pass for another reason.
    ASSERT_FALSE(GetRaceConfig(kZeriru)->HasProperty("PoliticalParty"));
    Make();
    designer->Hide(1);
    StandIn("COpponentWnd");
    auto tips = std::make_unique<StringTable>();
    tips->LoadFiles((ContentDir() + "/Data/English/ToolTips.tips").c_str());
    // The tooltip table is installed before the page is made, so that its Next button can take its
    // text from it.
    SetToolTipTable(std::move(tips));
    CRaceWnd page(GetDesktopWindow());
    ASSERT_EQ(page.CreateSprite(device.Get()), gfx::kOk);
    page.Show();
    ASSERT_NE(page.FindByName("Next")->GetToolTip(), nullptr);
    EXPECT_NE(std::string(page.FindByName("Next")->GetToolTip()).find("race designer"), std::string::npos)
        << "Next opens the race designer, not the opponents";
    // Reads the title from the page at each call, so the same helper serves before and after the
    // party or the race changes.
    auto partyShown = [this] {
        CSetupPoliticalPartyWnd* political = designer->Political();
        return political->GetFieldText(political->GetObjId("CustomPolitical_Name_Title"));
    };
    // First in the designer on another race: it too has the first party; the player picks the
    // third of the list there, and goes back.
    ASSERT_TRUE(ClickControl(page, page.FrameId(kVodo)));
    ASSERT_TRUE(ClickControl(page, "Next"));
    ASSERT_EQ(designer->IsHiddenInTree(), 0);
    ASSERT_TRUE(ClickControl(*designer, "CustomRace_Tab_Political"));
    EXPECT_EQ(partyShown(), unity->displayName);
    auto* parties = dynamic_cast<ListBoxWin*>(designer->Political()->FindByName("CustomPolitical_Avalible_Listbox"));
    ASSERT_NE(parties, nullptr);
    const WindowRect& list = parties->GetScreenRect();
    ASSERT_TRUE(ClickWindowAt(*parties, (list.right - list.left) / 2,
                              parties->GetLineHeight() * 2 + parties->GetLineHeight() / 2));
    EXPECT_EQ(partyShown(), "Heritage Party");
    EXPECT_EQ(GetCustomRace()->politicalPartyID, galaxy->FindPoliticalPartyByName("HeritageParty")->id);
    ASSERT_TRUE(ClickControl(*designer, "CustomRace_Back_Button"));
    // This page was not registered as a created screen, so the designer's Back cannot bring it up
    // and the test shows it itself.
    page.Show();

    ASSERT_TRUE(ClickControl(page, page.FrameId(kZeriru)));
    // rfind with position 0 looks at the start of the text only, so the result 0 means that the
    // field begins with the party's name. More text may follow it.
    EXPECT_EQ(page.GetFieldText(page.Id("Race_Political_FText")).rfind(unity->displayName, 0), 0u)
        << page.GetFieldText(page.Id("Race_Political_FText"));
    ASSERT_TRUE(ClickControl(page, "Next"));
    ASSERT_EQ(designer->IsHiddenInTree(), 0);
    ASSERT_TRUE(ClickControl(*designer, "CustomRace_Tab_Political"));
    // The party chosen for the other race must not carry over: this race again shows the first
    // one.
    EXPECT_EQ(partyShown(), unity->displayName);
    WriteShot(*designer, "CustomRace_Political_ShippedRace.png");
    ASSERT_TRUE(ClickControl(*designer, "CustomRace_Done_Button"));
    // The new game gives the player that party.
    EXPECT_EQ(setup->humanParty, unity->id);
    EXPECT_EQ(page.GetPreviewCivilization(kZeriru)->politicalPartyID, unity->id);
    GetDesktopWindow()->RemoveChild(&page);
}

// A race's party shows its logo from the government pictures on the race page, the designer's
// overview and its party page.
TEST_F(CustomRaceWndTest, ThePartysLogoIsThePictureInTheGovernmentFolder) {
    Make();
    designer->Hide(1);
    StandIn("COpponentWnd");
    CRaceWnd page(GetDesktopWindow());
    ASSERT_EQ(page.CreateSprite(device.Get()), gfx::kOk);
    page.Show();
    GetRaceConfig(3)->SetInt("PoliticalParty", 2);
    ASSERT_NE(galaxy->FindPoliticalParty(2), nullptr);
    const std::string expected = std::string("Gfx\\Government\\") + galaxy->FindPoliticalParty(2)->model;
    // The picture has to resolve to a real file first. Otherwise two empty paths would count as
    // equal in the checks below.
    ASSERT_FALSE(ResolveResourceFile(expected.c_str()).empty()) << expected << " is one of the shipped pictures";
    const auto pictureOf = [](classEditFieldWin& window, const char* control) {
        auto* frame = dynamic_cast<PictureFrameWin*>(window.GetField(window.GetObjId(control)));
        // A missing control or one of another type gives a text that matches no path, so the
        // comparison fails with a readable message and no null pointer is used.
        return frame != nullptr ? frame->GetImageName() : std::string("(no frame)");
    };
    ASSERT_TRUE(ClickControl(page, page.FrameId(3)));
    EXPECT_EQ(pictureOf(page, "Race_PolParty_Logo"), ResolveResourceFile(expected.c_str()));
    ASSERT_TRUE(ClickControl(page, "Next"));
    ASSERT_EQ(designer->IsHiddenInTree(), 0);
    EXPECT_EQ(pictureOf(*designer->Overview(), "CustomOverView_Political_Logo_PictureFrame"),
              ResolveResourceFile(expected.c_str()));
    ASSERT_TRUE(ClickControl(*designer, "CustomRace_Tab_Political"));
    EXPECT_EQ(pictureOf(*designer->Political(), "CustomPolitical_Logo_PictureFrame"),
              ResolveResourceFile(expected.c_str()));
    GetDesktopWindow()->RemoveChild(&page);
}

// After an opponent was designed (the designer then edits opponents' races), the race page's
// custom race slot opens the designer on the player's own race again: its title says so, and Done
// gives the race to the player.
TEST_F(CustomRaceWndTest, TheCustomSlotEditsThePlayersOwnRaceAfterAnOpponentWasDesigned) {
    Make();
    designer->Hide(1);
    setup->humanSlot = 0;
    setup->slotRaceName[0] = GetRaceConfig(0)->GetString("DisplayName", "");
    auto opponents = std::make_unique<COpponentWnd>(GetDesktopWindow());
    SetCreatedScreen("COpponentWnd", opponents.get());
    ASSERT_EQ(opponents->CreateSprite(device.Get()), gfx::kOk);
    opponents->Show();
    ASSERT_TRUE(ClickControl(*opponents, "Avalible_New_Race_Button"));
    ASSERT_EQ(designer->IsHiddenInTree(), 0);
    ASSERT_FALSE(designer->IsPlayerMode());
    ASSERT_TRUE(ClickControl(*designer, "CustomRace_Back_Button"));
    // The opponents page is hidden so that the last check, that it is visible, can be put down to
    // Done.
    opponents->Hide(1);

    CRaceWnd page(GetDesktopWindow());
    // Here the page is registered under its class name, and since it is a local object the name is
    // cleared again before the test ends.
    SetCreatedScreen("CRaceWnd", &page);
    ASSERT_EQ(page.CreateSprite(device.Get()), gfx::kOk);
    page.Show();
    ASSERT_TRUE(ClickControl(page, page.FrameId(kCustomRaceSlotIndex)));
    ASSERT_TRUE(ClickControl(page, "Next"));
    ASSERT_EQ(designer->IsHiddenInTree(), 0);
    EXPECT_TRUE(designer->IsPlayerMode());
    EXPECT_TRUE(IsEditingPlayerRace());
    EXPECT_EQ(designer->GetFieldText(designer->Id("CustomRace_Title")),
              GameString("CustomRaceWnd", "CustomizeRaceTitle"));
    designer->RenameRace("Tallowmere");
    designer->SetFieldText(designer->Id("CustomRace_Leader_Value"), "Ilse");
    ASSERT_TRUE(ClickControl(*designer, "CustomRace_Done_Button"));
    classCivilization* preview = page.GetPreviewCivilization(kCustomRaceSlotIndex);
    // Both the selected race and the preview must be the same object, so the new game takes what
    // the designer wrote and not an older race.
    EXPECT_EQ(SelectedRaceCivilization(), preview);
    EXPECT_EQ(preview->displayName, "Tallowmere") << "the player's race takes what was designed";
    EXPECT_EQ(preview->raceLeader, "Ilse");
    EXPECT_EQ(setup->humanSlot, kCustomRaceSlotIndex);
    EXPECT_EQ(setup->slotRaceName[static_cast<size_t>(kCustomRaceSlotIndex)], "Tallowmere");
    EXPECT_EQ(GameFolders().Preferences().GetString("CustomRace", "LastRace", ""), "Tallowmere");
    EXPECT_EQ(opponents->IsHiddenInTree(), 0) << "and the opponents page follows";
    SetCreatedScreen("CRaceWnd", nullptr);
    SetCreatedScreen("COpponentWnd", nullptr);
    GetDesktopWindow()->RemoveChild(&page);
    GetDesktopWindow()->RemoveChild(opponents.get());
}

TEST_F(CustomRaceWndTest, BackReturnsToTheTournamentScreenOrTheMissionBriefing) {
    Make();
    CGameModeInfo mode;
    mode.SetModeWithoutData(3);
    SetGameModeInfo(&mode);
    StandInScreen* racePage = StandIn("CRaceWnd");
    CTournamentWnd tournaments(GetDesktopWindow());
    ASSERT_EQ(tournaments.CreateSprite(device.Get()), gfx::kOk);
    tournaments.Hide(1);
    designer->BeginEdit(GetRaceConfig(0)->GetString("Name", ""), true);
    designer->Show();
    Click(*designer, designer->Id("CustomRace_Back_Button"));
    EXPECT_NE(designer->IsHiddenInTree(), 0);
    EXPECT_EQ(tournaments.IsHiddenInTree(), 0) << "the tournament screen again";
    EXPECT_EQ(racePage->shows, 0);
    // An opponent's race of a tournament goes back there too.
    tournaments.Hide(1);
    // The tournament screen is hidden again before each round, so every check sees it come back
    // anew. This round opens the race as an opponent's.
    designer->BeginEdit(GetRaceConfig(0)->GetString("Name", ""), false);
    designer->Show();
    Click(*designer, designer->Id("CustomRace_Back_Button"));
    EXPECT_EQ(tournaments.IsHiddenInTree(), 0);
    // A campaign mission's designer queues the mission briefing again.
    tournaments.Hide(1);
    mode.SetModeWithoutData(kGameModeCampaign);
    designer->BeginEdit(GetRaceConfig(0)->GetString("Name", ""), true);
    designer->Show();
    Click(*designer, designer->Id("CustomRace_Back_Button"));
    EXPECT_NE(designer->IsHiddenInTree(), 0);
    // The count is unsigned, so with an empty queue the index Count() - 1 would wrap round. The
    // fatal check stops the test before that.
    ASSERT_GT(Shell().popups->Count(), 0u);
    EXPECT_EQ(Shell().popups->KindAt(Shell().popups->Count() - 1), kPopupMission);
    EXPECT_EQ(racePage->shows, 0);
    // Outside a tournament the player's race page comes back.
    mode.SetModeWithoutData(0);
    // BeginEdit is not called again: the player's race from the campaign round is still the one
    // being edited, and only the mode has changed.
    designer->Show();
    Click(*designer, designer->Id("CustomRace_Back_Button"));
    EXPECT_EQ(racePage->shows, 1);
    SetGameModeInfo(nullptr);
    GetDesktopWindow()->RemoveChild(&tournaments);
}

TEST_F(CustomRaceWndTest, DoneInACampaignSavesTheRaceAndMakesTheMissionsGame) {
    Make();
    StandInScreen* opponents = StandIn("COpponentWnd");
    CGameModeInfo mode;
    mode.SetModeWithoutData(kGameModeCampaign);
    SetGameModeInfo(&mode);
    const std::string file = m_user.Path() + "/first.xr2campaign";
    std::ofstream(file) << "[INFO]\nTitle=First Steps\nMissions=1\n[Mission0]\nMap=A\nScenario=A\n";
    CCampaign campaign;
    campaign.LoadDefinition(file);
    setup->campaign = &campaign;
    setup->aiLevel = 7;
    UseCustomRace("Pilgrims");
    // The process list is emptied first, so the one process counted after Done is the one that
    // Done queued.
    ResetGameProcessManager();
    Click(*designer, designer->Id("CustomRace_Done_Button"));
    EXPECT_TRUE(os::FileExists(UserFile("First Steps/Pilgrims.raceconfigxml")));
    EXPECT_NE(designer->IsHiddenInTree(), 0);
    EXPECT_EQ(opponents->shows, 0) << "a campaign mission has no opponents page";
    EXPECT_EQ(GameProcessManager().GetProcessCount(), 1u) << "the mission's game is made";
    // The level set in the setup record has reached the galaxy, which shows that the game was set
    // up from that record.
    EXPECT_EQ(galaxy->setupLevel, 7);
    // The queued process is dropped before the local campaign goes out of scope, so that nothing
    // runs later with a mission that is gone.
    ResetGameProcessManager();
    setup->campaign = nullptr;
    SetGameModeInfo(nullptr);
}

TEST_F(CustomRaceWndTest, ACustomRaceWithoutDescriptionAsksForOneAndSavesWhenAccepted) {
    // The dialog is local to this test, so the test itself takes it off the desktop at the end.
    auto dialog = std::make_unique<CSaveItemWnd>(GetDesktopWindow());
    SetCreatedScreen("CSaveItemWnd", dialog.get());
    ASSERT_EQ(dialog->CreateSprite(device.Get()), gfx::kOk);
    Make();
    UseCustomRace("Quiet");
    // The missing description is what makes RequestSave open the dialog, so the field is emptied
    // explicitly in case the race came with a text.
    GetCustomRace()->description.clear();
    designer->SetFieldText(designer->Id("CustomRace_Empire_Value"), "Quiet");
    designer->RequestSave();
    EXPECT_FALSE(os::FileExists(UserFile("Quiet.raceconfigxml"))) << "nothing is saved before the description";
    ASSERT_EQ(dialog->IsHiddenInTree(), 0);
    EXPECT_STREQ(dialog->GetName(), "Quiet");
    dialog->SetDetails("Keepers of the still places.");
    // This button accepts the dialog. The save that was held back now goes through, with the
    // dialog's text as the race's description.
    Click(*dialog, dialog->Id("SaveItem_Button_1"));
    ASSERT_TRUE(os::FileExists(UserFile("Quiet.raceconfigxml")));
    std::vector<CPropertyBucket> races;
    ReadRaceListFile(UserFile("Quiet.raceconfigxml").c_str(), races);
    ASSERT_EQ(races.size(), 1u);
    EXPECT_STREQ(races[0].GetString("Description", ""), "Keepers of the still places.");
    // Saving again under the listed name asks before overwriting.
    designer->RequestSave();
    EXPECT_NE(QueuedTexts().back().find("Quiet"), std::string::npos);
    GetDesktopWindow()->RemoveChild(dialog.get());
}

TEST_F(CustomRaceWndTest, TheOpponentsPageDesignsANewOpponentThatTakesAFreeSlot) {
    Make();
    designer->Hide(1);
    // The player holds slot 0, so the designed opponent has to go to another slot, and the
    // player's name must still be in slot 0 at the end.
    setup->humanSlot = 0;
    setup->slotRaceName[0] = GetRaceConfig(0)->GetString("DisplayName", "");
    auto opponents = std::make_unique<COpponentWnd>(GetDesktopWindow());
    SetCreatedScreen("COpponentWnd", opponents.get());
    ASSERT_EQ(opponents->CreateSprite(device.Get()), gfx::kOk);
    opponents->Show();
    const int32_t before = opponents->GetCount();
    Click(*opponents, opponents->Id("Avalible_New_Race_Button"));
    ASSERT_EQ(designer->IsHiddenInTree(), 0);
    EXPECT_FALSE(designer->IsPlayerMode());
    EXPECT_EQ(designer->GetFieldText(designer->Id("CustomRace_Title")),
              GameString("CustomRaceWnd", "CustomizeOpponentTitle"));
    // The opponents page picks the slot when it opens the designer. The number is read now, so
    // that the same slot can be examined after Done.
    const int32_t slot = opponents->GetDesignerSlot();
    ASSERT_GE(slot, 0);
    // The personality page starts from the opponents page's intelligence; its level comes back.
    EXPECT_EQ(GetCurrentOpponentIntelligence(), opponents->GetIntelSpinner()->GetIndex());
    // 9 stands for a level the player set on the personality page. Done must bring it back to the
    // opponent's slot.
    SetCurrentOpponentIntelligence(9);
    designer->RenameRace("Rival");
    designer->SetFieldText(designer->Id("CustomRace_Leader_Value"), "Vex");
    designer->SetFieldText(designer->Id("CustomRace_Home_Value"), "Cinder");
    WriteShot(*designer, "CustomRace_Opponent_Overview.png");
    Click(*designer, designer->Id("CustomRace_Done_Button"));
    EXPECT_TRUE(os::FileExists(UserFile("Rival.raceconfigxml")));
    EXPECT_EQ(opponents->IsHiddenInTree(), 0);
    EXPECT_TRUE(opponents->GetSlot(slot).enabled);
    EXPECT_EQ(opponents->GetSlot(slot).name, "Rival");
    EXPECT_EQ(opponents->GetSlot(slot).intelligence, 9);
    SetCurrentOpponentIntelligence(4);
    // The count has gone up by one, so Done took a free slot and replaced no opponent already
    // there.
    EXPECT_EQ(opponents->GetCount(), before + 1);
    EXPECT_EQ(setup->slotRaceName[0], GetRaceConfig(0)->GetString("DisplayName", "")) << "the player's race stays";
    // Back from the opponents page edits the player's own race in the designer.
    Click(*opponents, opponents->Id("Opponent_Button_Back"));
    EXPECT_EQ(designer->IsHiddenInTree(), 0);
    EXPECT_TRUE(designer->IsPlayerMode());
    EXPECT_EQ(GetCustomRace()->displayName, GetRaceConfig(0)->GetString("DisplayName", ""));
    SetCreatedScreen("COpponentWnd", nullptr);
    GetDesktopWindow()->RemoveChild(opponents.get());
}

// At shutdown the desktop deletes its screens deepest windows first: a screen's lists go before
// the screen's own destructor runs, which then must not touch them.
TEST_F(CustomRaceWndTest, ScreensTornDownWithTheirParentLeaveNoListBehind) {
    auto holder = std::make_unique<classEditFieldWin>(GetDesktopWindow());
    ASSERT_EQ(holder->CreateSprite(device.Get()), gfx::kOk);
    // Both screens are children of the holder and are deleted by it, so they are plain pointers
    // here. Make is not called, which leaves the fixture's own screens null.
    auto* races = new CSaveRaceWnd(holder.get());
    auto* race = new CCustomRaceWnd(holder.get());
    race->Show();
    race->SelectTab(kTabAbilities);
    // The ability's option list gets its entries here, so that the teardown has a filled list to
    // deal with. The saved race below does the same for the race list.
    race->Abilities()->ShowAbility(0);
    ASSERT_NE(race->Abilities()->OptionEntry(0, 0), nullptr);
    race->RenameRace("Kept");
    // The leader and the homeworld go into the fields, and CollectPages then carries them into the
    // race before it is saved.
    race->SetFieldText(race->Id("CustomRace_Leader_Value"), "Ada");
    race->SetFieldText(race->Id("CustomRace_Home_Value"), "Harbour");
    race->CollectPages();
    ASSERT_TRUE(race->SaveCustomRace());
    races->Show();
    ASSERT_EQ(races->RowCount(), 1);
    holder->DeleteChildren();
    // Each screen can be reached through a global function. A null result shows that the
    // destructor ran and cleared it, so later code does not find a deleted window.
    EXPECT_EQ(GetSaveRaceScreen(), nullptr);
    EXPECT_EQ(GetCustomRaceDesigner(), nullptr);
    GetDesktopWindow()->RemoveChild(holder.get());
}

} // namespace
