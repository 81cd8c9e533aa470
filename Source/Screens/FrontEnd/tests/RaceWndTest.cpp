// The race selection page over the shipped races: the preferred race from the preferences, a click
// on a portrait choosing its race with its details, ignored races hidden and passed over, the
// custom race's own picture, a scenario's race fixed, the choice stored for the next game, and the
// chosen race as a preview civilization with its abilities, starting technologies and colony ship.
#include "FrontEndTestSupport.h"

#include "Civs/Civilization.h"
#include "Foundation/FormatString.h"
#include "Foundation/IniSettings.h"
#include "Foundation/PropertyBucket.h"
#include "Galaxy/NewGameSetup.h"
#include "MapView/ModelViewWindow.h"
#include "Platform/Os/DebugOutput.h"
#include "Rendra/SceneNode.h"
#include "Rules/ShipDesignFile.h"
#include "Rules/ShipStyle.h"
#include "Rules/Tech.h"
#include "Rules/TechTree.h"
#include "Saves/Scenario.h"
#include "Screens/FrontEnd/RaceWnd.h"
#include "TestSupport/SmallGalaxy.h"
#include "Window/ListBoxWin.h"
#include "Window/PictureFrameWin.h"

#include <fstream>
#include <string>
#include <string_view>

namespace {

class RaceWndTest : public FrontEndTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrontEndTest::SetUp());
        LoadShippedRaces();
        setup = GameFlowHooks().SetupRecord();
    }
    void TearDown() override {
        if (page) {
            GetDesktopWindow()->RemoveChild(page.get());
            page.reset();
        }
        DropScenario();
        FrontEndTest::TearDown();
    }
    void Make() {
        page = std::make_unique<CRaceWnd>(GetDesktopWindow());
        ASSERT_EQ(page->CreateSprite(device.Get()), gfx::kOk);
        page->Show();
    }
    // A scenario whose player plays the race of that slot, loaded into the new-game record.
    void UseScenarioOfRace(int32_t slot) {
        const std::string path = m_user.Path() + "/Fixed.XR2Scenario";
        std::ofstream(path) << "[INFO]\nTitle=Fixed\nPlayerRace=" << slot << "\n";
        auto* scenario = new CScenario;
        scenario->AddRef();
        scenario->LoadDefinition(path);
        setup->scenario = scenario;
    }
    void DropScenario() {
        if (setup->scenario != nullptr) {
            setup->scenario->Release();
            setup->scenario = nullptr;
        }
    }
    std::string PictureOf(const char* control) const {
        auto* frame = dynamic_cast<PictureFrameWin*>(page->GetField(page->Id(control)));
        return frame != nullptr ? frame->GetImageName() : std::string();
    }
    std::unique_ptr<CRaceWnd> page;
    NewGameSetup* setup = nullptr;
};

TEST_F(RaceWndTest, APortraitChoosesItsRaceAndShowsItsDetails) {
    GameFolders().Preferences().SetInt("RaceSetup", "PlayerRace", 2);
    Make();
    EXPECT_FALSE(capture.Contains("Cannot find OBJID"));
    EXPECT_FALSE(capture.Contains("String Not Found"));
    EXPECT_EQ(page->GetSelectedSlot(), 2);
    EXPECT_EQ(setup->humanSlot, 2);
    Click(*page, page->FrameId(5));
    EXPECT_EQ(page->GetSelectedSlot(), 5);
    CPropertyBucket* race = GetRaceConfig(5);
    EXPECT_EQ(page->GetFieldText(page->Id("Name_Value")), race->GetString("DisplayName", ""));
    EXPECT_EQ(page->GetFieldText(page->Id("Race_Homeworld_Value")), race->GetString("Homeworld", ""));
    auto* techs = dynamic_cast<ListBoxWin*>(page->GetField(page->Id("Race_Tech_LB")));
    ASSERT_NE(techs, nullptr);
    WriteShot(*page, "RaceWnd.png");
    page->StorePlayerRace();
    EXPECT_EQ(setup->humanSlot, 5);
    EXPECT_EQ(setup->slotRaceName[5], race->GetString("DisplayName", ""));
    EXPECT_EQ(GameFolders().Preferences().GetInt("RaceSetup", "PlayerRace", -1), 5);
    // The custom race shows its own picture, as portrait and as the chosen picture.
    Click(*page, page->FrameId(kCustomRaceSlotIndex));
    EXPECT_NE(PictureOf("Selected_Race_PictureFrame").find("race_custom.png"), std::string::npos);
    EXPECT_NE(PictureOf("Race_PictureFrame_13").find("race_custom.png"), std::string::npos);
}

TEST_F(RaceWndTest, IgnoredRacesAreHiddenAndThePreferredOneMovesOn) {
    GetRaceConfig(0)->SetInt("Ignore", 1);
    GetRaceConfig(1)->SetInt("Ignore", 1);
    GameFolders().Preferences().SetInt("RaceSetup", "PlayerRace", 0);
    Make();
    EXPECT_FALSE(Visible(page->GetField(page->Id("Race_Picture_Back_1"))));
    EXPECT_FALSE(Visible(page->GetField(page->Id("Race_Picture_Back_2"))));
    EXPECT_TRUE(Visible(page->GetField(page->Id("Race_Picture_Back_3"))));
    EXPECT_EQ(page->GetSelectedSlot(), 2);
    // With a scenario every race shows, only the scenario's one enabled.
    UseScenarioOfRace(4);
    page->Hide(1);
    page->Show();
    EXPECT_TRUE(Visible(page->GetField(page->PortraitId(0))));
    EXPECT_TRUE(Visible(page->GetField(page->FrameId(0))));
    EXPECT_TRUE(Disabled(*page, page->PortraitId(0)));
}

TEST_F(RaceWndTest, WithAScenarioOnlyItsRaceCanBeChosen) {
    UseScenarioOfRace(4);
    Make();
    EXPECT_EQ(page->GetSelectedSlot(), 4);
    // Another race's portrait is disabled: a player's click cannot reach it.
    EXPECT_TRUE(Disabled(*page, page->PortraitId(7)));
    EXPECT_EQ(page->GetSelectedSlot(), 4);
    EXPECT_TRUE(Disabled(*page, page->Id("Race_Picture_Back_8")));
    DropScenario();
}

// Back on the galaxy page the player turns the scenario off again: every race shows undimmed and can
// be chosen once more.
TEST_F(RaceWndTest, WithoutTheScenarioAgainEveryRaceCanBeChosen) {
    UseScenarioOfRace(4);
    Make();
    ASSERT_TRUE(Disabled(*page, page->PortraitId(7)));
    page->Hide(1);
    DropScenario();
    page->Show();
    EXPECT_FALSE(Disabled(*page, page->PortraitId(7)));
    EXPECT_FALSE(Disabled(*page, page->FrameId(7)));
    Click(*page, page->FrameId(7));
    EXPECT_EQ(page->GetSelectedSlot(), 7);
}

// A galaxy with the Zeriru's ship style, their tree and its technologies, and the ship
// configurations registered, as the program has them before a game.
class RacePreviewTest : public RaceWndTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(RaceWndTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(MakeSmallGalaxy(galaxy));
        pugi::xml_document document;
        LoadXmlFile(document, (ContentDir() + "/Data/English/ShipStyles/ZeriruEmpire.xml").c_str(),
                    XmlParseOption::RuleFiles);
        ReadShipStyleFile(document);
        CTechTree* tree = galaxy->FindOrAddTechTreeDef("Zeriru_TechTree");
        for (const char* name : {"Zero", "Applied Computation", "Deep Core", "Soil Enhancement"}) {
            classTech* tech = galaxy->FindOrAddTech(name);
            tech->cost = 40;
            tech->SetDisplayName(name);
            tech->requirementsResolved = 1;
            tree->AddEntry(galaxy->CreateTechTreeEntry(name, tech->id, true));
        }
        tree->ResolveRequirements(galaxy.get());
        RegisterShipConfigFolders(false, nullptr);
    }
    void TearDown() override {
        if (page) {
            GetDesktopWindow()->RemoveChild(page.get());
            page.reset();
        }
        ResetShipConfigRegistry();
        DestroySmallGalaxy(galaxy);
        RaceWndTest::TearDown();
    }
    std::vector<std::string> Items(const char* control) const {
        std::vector<std::string> items;
        if (auto* list = dynamic_cast<ListBoxWin*>(page->GetField(page->Id(control)))) {
            for (int32_t i = 0; i < list->GetItemCount(); ++i) {
                items.emplace_back(list->ItemAtIndex(i)->Text());
            }
        }
        return items;
    }
    std::unique_ptr<classGalaxy> galaxy;
};

TEST_F(RacePreviewTest, TheChosenRaceIsAPreviewCivilizationWithItsColonyShip) {
    constexpr int32_t kZeriru = 3;
    CPropertyBucket* race = GetRaceConfig(kZeriru);
    ASSERT_NE(race, nullptr);
    // An inherent value that the assigned one cancels is not listed; two that add up are.
    race->SetInt(GetAbilityKey(0), 5);
    race->SetInt("Ability0", -5);
    race->SetInt(GetAbilityKey(1), 2);
    race->SetInt("Ability1", 1);
    Make();
    // Choosing the race gives its preview its starting technologies, and none is reported lost.
    std::string debugOutput;
    os::SetDebugOutputSink([&debugOutput](std::string_view text) { debugOutput += text; });
    Click(*page, page->FrameId(kZeriru));
    os::SetDebugOutputSink({});
    EXPECT_EQ(debugOutput.find("could not be given"), std::string::npos) << debugOutput;
    classCivilization* civ = page->GetPreviewCivilization(kZeriru);
    ASSERT_NE(civ, nullptr);
    EXPECT_EQ(SelectedRaceCivilization(), civ);
    EXPECT_EQ(civ->displayName, race->GetString("DisplayName", ""));
    EXPECT_EQ(page->GetFieldText(page->Id("Name_Value")), civ->displayName);

    const std::vector<std::string> abilities = Items("Race_Abilities_LB");
    auto line = [](int32_t ability, int32_t value) {
        return FormatText("%s: %+ld", GameString("Abilities", FormatText("Ability%lu", ability).c_str()), value);
    };
    EXPECT_EQ(std::count(abilities.begin(), abilities.end(), line(1, 3)), 1);
    for (const std::string& text : abilities) {
        EXPECT_NE(text.rfind(GameString("Abilities", "Ability0") + std::string(":"), 0), 0u) << text;
    }
    // The starting technologies of the race's tree, in id order; the tree's others are not.
    EXPECT_EQ(Items("Race_Tech_LB"), (std::vector<std::string>{"Applied Computation", "Soil Enhancement"}));

    // The colony ship in the race's style turns in the model view, in the race's colours.
    CModelViewWindow* view = page->GetModelView();
    ASSERT_NE(view, nullptr);
    ISceneNode* model = view->GetModelNode();
    ASSERT_NE(model, nullptr);
    model->Release();
    ASSERT_GE(view->GetColors().size(), 3u);
    EXPECT_NEAR(view->GetColors()[0].b, static_cast<float>(civ->baseColor & 0xFF) / 255.0f, 1e-6f);
    EXPECT_NEAR(view->GetColors()[1].r, static_cast<float>((civ->trimColor >> 16) & 0xFF) / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(view->GetRotationSpeed(), 0.0002f);
    WriteShot(*page, "RaceWnd_preview.png");

    // Another race: the chosen civilization follows, and its party is the one stored.
    Click(*page, page->FrameId(5));
    EXPECT_EQ(SelectedRaceCivilization(), page->GetPreviewCivilization(5));
    page->StorePlayerRace();
    EXPECT_EQ(setup->humanParty, page->GetPreviewCivilization(5)->politicalPartyID);
    // The civilizations go with the page.
    GetDesktopWindow()->RemoveChild(page.get());
    page.reset();
    EXPECT_EQ(SelectedRaceCivilization(), nullptr);
}

} // namespace
