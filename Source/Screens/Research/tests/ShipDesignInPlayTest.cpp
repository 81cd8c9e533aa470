// The ship design screen reached in play as a player reaches it, through the main screen's shipyard
// button and the shipyard's New, played with the mouse and the keyboard: a warship and a troop ship
// put together by dragging parts from the list onto the hull's markers, named, saved through the
// description question, and found in the shipyard's list; Done goes back to the shipyard, whose Done
// gives the map back. The stock troop ship comes with the troop bay.
#include "ResearchTestSupport.h"

#include "Galaxy/GameModeInfo.h"
#include "MapView/GameScreen.h"
#include "MapView/GameScreenShell.h"
#include "MapView/MiniMap.h"
#include "Screens/Research/ComponentEntryWnd.h"
#include "Screens/Research/ResearchScreens.h"
#include "Screens/Research/ShipDesignPrompts.h"
#include "Screens/Research/ShipDesignScreen.h"
#include "Screens/Research/ShipDesignWindow.h"
#include "Screens/Research/ShipYardWnd.h"
#include "Shell/DesktopEvents.h"
#include "Shell/GameFlowCommands.h"
#include "Shell/GameScreenLink.h"
#include "Shell/MessageBoxWnd.h"
#include "Shell/PopupManager.h"
#include "Window/CustomListBox.h"
#include "Window/EntryFieldWin.h"
#include "Window/TestSupport/ScreenInput.h"

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class ShipDesignInPlayTest : public ResearchScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ResearchScreenTest::SetUp());
        SetGameModeInfo(&m_mode);
        m_mode.SetInGame(true);
        RegisterGameScreen();
        RegisterResearchScreens();
        // The main screen first, then the management screens and the message box, as the creation
        // table makes them.
        ASSERT_NO_FATAL_FAILURE(MakeOnDesktop(main));
        SetCreatedScreen("CGameScreen", main.get());
        main->Create();
        ASSERT_NO_FATAL_FAILURE(MakeOnDesktop(yard));
        yard->Hide(1);
        SetCreatedScreen("CShipYardWnd", yard.get());
        ASSERT_NO_FATAL_FAILURE(MakeOnDesktop(designer));
        designer->Hide(1);
        SetCreatedScreen("CShipDesignScreen", designer.get());
        Shell().popups = std::make_unique<PopupManager>();
        box = std::make_unique<CMessageBoxWnd>(GetDesktopWindow());
        box->Hide(1);
        box->Create();
        ASSERT_EQ(box->CreateSprite(device.Get()), gfx::kOk);
        SetCreatedScreen("CMessageBoxWnd", box.get());
        main->SetTintPending(1);
        main->ApplyTint();
        main->Show();
        main->SetPanelMode(panelmode::None, false);
    }
    void TearDown() override {
        Shell().popups.reset();
        for (const char* name : {"CMessageBoxWnd", "CShipDesignScreen", "CShipYardWnd", "CGameScreen"}) {
            SetCreatedScreen(name, nullptr);
        }
        if (yard) {
            yard->ReleaseLists();
        }
        if (designer) {
            designer->ClearLists();
        }
        for (MWin* w : std::initializer_list<MWin*>{box.get(), designer.get(), yard.get(), main.get()}) {
            if (w != nullptr) {
                GetDesktopWindow()->RemoveChild(w);
            }
        }
        box.reset();
        designer.reset();
        yard.reset();
        main.reset();
        ClearShipDesignEntryCache();
        InstallGameScreenShell(nullptr);
        SetGameModeInfo(nullptr);
        ResearchScreenTest::TearDown();
    }
    static bool Visible(const MWin* w) { return w != nullptr && w->IsHiddenInTree() == 0; }

    // The shipyard's button on the main screen, then its New: the design screen in the map's place.
    void OpenNewDesign() {
        ASSERT_TRUE(ClickControl(*main, "ShipYardBtn"));
        ASSERT_EQ(main->GetPanelMode(), panelmode::ShipYard);
        ASSERT_TRUE(Visible(yard.get()));
        ASSERT_TRUE(ClickControl(*yard, "ShipYard_New_Button"));
        ASSERT_TRUE(Visible(designer.get())) << "New did not open the design screen";
        EXPECT_FALSE(Visible(main->GetMapView()));
    }
    // The shown entries of the design screen's list whose component the test takes.
    std::vector<CComponentEntryWnd*> Offered(const std::function<bool(const CComponentDef&)>& takes) const {
        std::vector<CComponentEntryWnd*> shown;
        for (CCustomListBoxEntry* e : designer->GetComponentList()->ShownEntries()) {
            auto* entry = dynamic_cast<CComponentEntryWnd*>(e);
            if (entry != nullptr && entry->GetComponent() != nullptr && takes(*entry->GetComponent())) {
                shown.push_back(entry);
            }
        }
        return shown;
    }
    // The hull of that name chosen with a click in the Hull tab.
    void ChooseHull(const char* name) {
        ASSERT_TRUE(ClickControl(*designer, "SDesign_Hull_Button"));
        const auto hulls = Offered([name](const CComponentDef& c) { return std::string(c.GetName()) == name; });
        ASSERT_EQ(hulls.size(), 1u) << name << " is not offered";
        designer->GetComponentList()->ScrollToEntry(hulls.front());
        ASSERT_TRUE(ClickWindow(*hulls.front()));
        ASSERT_NE(designer->GetView()->GetShip(), nullptr);
    }
    // A part of that name dragged from the tab's list onto the marker of a free hardpoint of the
    // letter ('W' weapons, 'P' the rest); answers the hardpoint it went to.
    std::string DragPart(const char* tab, const char* part, char letter) {
        EXPECT_TRUE(ClickControl(*designer, tab));
        const auto entries = Offered([part](const CComponentDef& c) { return std::string(c.GetName()) == part; });
        if (entries.empty()) {
            ADD_FAILURE() << part << " is not offered";
            return {};
        }
        CComponentEntryWnd* entry = entries.front();
        designer->GetComponentList()->ScrollToEntry(entry);
        // Chosen with a click, the part shows its model in the picture beside the list (a model not
        // found is named on the error output, once a run).
        testing::internal::CaptureStderr();
        const bool clicked = ClickWindow(*entry);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(clicked);
        EXPECT_EQ(said.find("is missing or damaged"), std::string::npos) << said;
        const std::vector<std::string> free = designer->GetView()->FreeHardpoints(letter);
        float x = 0.0f;
        float y = 0.0f;
        if (free.empty() || !designer->GetView()->HardpointScreenPoint(free.front(), x, y)) {
            ADD_FAILURE() << "no free hardpoint " << letter << " shows";
            return {};
        }
        const ScreenPoint from = CentreOf(*entry);
        DragTo(from.x, from.y, static_cast<int32_t>(x + 0.5f), static_cast<int32_t>(y + 0.5f));
        return free.front();
    }
    // The name typed over the name field, Save pressed, the description typed into the question
    // and OK pressed: the popup queue shows the question as the frame does.
    void SaveAs(const char* name, const char* description) {
        ASSERT_TRUE(ClickControl(*designer, "SDesign_Class_Value"));
        // Typed keys reach the focused field through the desktop's handler, as in the game.
        GetDesktopWindow()->SetEventCallback(&DesktopEventHandler);
        bool typed = KeyPress(SDLK_END);
        for (size_t i = designer->GetFieldText(designer->Id("SDesign_Class_Value")).size(); i > 0 && typed; --i) {
            typed = KeyPress(SDLK_BACKSPACE);
        }
        typed = typed && TypeText(name);
        GetDesktopWindow()->SetEventCallback(nullptr);
        ASSERT_TRUE(typed);
        ASSERT_EQ(designer->GetFieldText(designer->Id("SDesign_Class_Value")), name);
        ASSERT_NO_FATAL_FAILURE(AnswerPopups());
        ASSERT_TRUE(ClickControl(*designer, "SDesign_Button_Save"));
        // A few frames: the queue shows its head at the next.
        for (int32_t frame = 0; frame < 3 && !Visible(box.get()); ++frame) {
            Shell().popups->Update();
        }
        ASSERT_TRUE(Visible(box.get())) << "Save asked nothing";
        ASSERT_NE(dynamic_cast<CShipDescriptionPrompt*>(box->GetMessage()), nullptr);
        ASSERT_NE(box->GetEntryField(), nullptr);
        ASSERT_TRUE(ClickWindow(*box->GetEntryField()));
        GetDesktopWindow()->SetEventCallback(&DesktopEventHandler);
        typed = TypeText(description);
        GetDesktopWindow()->SetEventCallback(nullptr);
        ASSERT_TRUE(typed);
        ASSERT_TRUE(ClickWindow(*box->GetOkButton()));
        Shell().popups->Update();
    }
    // Whatever the queue shows (the news of a game's beginning) answered by its OK, as the frame
    // shows each in turn.
    void AnswerPopups() {
        for (int32_t answered = 0; answered < 50; ++answered) {
            Shell().popups->Update();
            if (!Visible(box.get())) {
                return;
            }
            ASSERT_NE(box->GetOkButton(), nullptr);
            ASSERT_TRUE(ClickWindow(*box->GetOkButton()));
        }
        FAIL() << "the popups do not end";
    }
    // The designs the shipyard lists under its first filter (all of the player's).
    std::vector<std::string> Listed() const {
        std::vector<std::string> names;
        for (CCustomListBoxEntry* e : yard->GetPartsList()->ShownEntries()) {
            auto* entry = dynamic_cast<CComponentEntryWnd*>(e);
            if (entry != nullptr && entry->GetDesign() != nullptr) {
                names.push_back(entry->GetDesign()->GetName());
            }
        }
        return names;
    }
    static bool Has(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    std::unique_ptr<CGameScreen> main;
    std::unique_ptr<CShipYardWnd> yard;
    std::unique_ptr<CShipDesignScreen> designer;
    std::unique_ptr<CMessageBoxWnd> box;
    CGameModeInfo m_mode;
};

TEST_F(ShipDesignInPlayTest, AWarshipPutTogetherByDragsIsSavedListedAndDoneGivesBackTheShipyardThenTheMap) {
    ASSERT_NO_FATAL_FAILURE(OpenNewDesign());
    ASSERT_NO_FATAL_FAILURE(ChooseHull("SmallHull"));
    const std::string gun = DragPart("SDesign_Weapons_Button", "LumenBeam", 'W');
    const std::string drive = DragPart("SDesign_Propulsion_Button", "FusionThruster", 'P');
    ASSERT_FALSE(gun.empty());
    ASSERT_FALSE(drive.empty());
    std::vector<std::string> attached;
    for (const HardpointState& part : designer->GetView()->ListAttachedParts()) {
        attached.push_back(part.hardpoint);
    }
    std::sort(attached.begin(), attached.end());
    EXPECT_EQ(attached, (std::vector<std::string>{drive, gun})) << "the drops did not land on the markers";
    ASSERT_NE(designer->GetDesign(), nullptr);
    EXPECT_EQ(designer->GetDesign()->GetComponents().size(), 3u);
    EXPECT_GT(designer->GetDesign()->GetAttack(-1), 0.0f);
    WriteShot(*GetDesktopWindow(), "ShipDesign_InPlay_Warship.png");

    ASSERT_NO_FATAL_FAILURE(SaveAs("Drag Lancer", "Built by hand."));
    classShipTypes* saved = game->Galaxy().FindShipType("DragLancer", 0, 0);
    ASSERT_NE(saved, nullptr) << "the design was not saved";
    EXPECT_EQ(saved->description, "Built by hand.");
    EXPECT_TRUE(civ->CanBuildType(saved)) << "the saved design cannot be built";
    // Saving goes back to the shipyard, which lists the new design.
    EXPECT_FALSE(Visible(designer.get()));
    ASSERT_TRUE(Visible(yard.get())) << "saving did not go back to the shipyard";
    EXPECT_EQ(main->GetPanelMode(), panelmode::ShipYard);
    EXPECT_TRUE(Has(Listed(), "DragLancer")) << "the saved design shows in no list";

    // Done on the design screen goes back to the shipyard, and the shipyard's Done to the map.
    ASSERT_TRUE(ClickControl(*yard, "ShipYard_New_Button"));
    ASSERT_TRUE(Visible(designer.get()));
    ASSERT_TRUE(ClickControl(*designer, "SDesign_Button_Close"));
    EXPECT_FALSE(Visible(designer.get()));
    EXPECT_EQ(main->GetPanelMode(), panelmode::ShipYard);
    ASSERT_TRUE(Visible(yard.get())) << "Done left neither the shipyard nor the map";
    ASSERT_TRUE(ClickControl(*yard, "ShipYard_Button_Close"));
    EXPECT_EQ(main->GetPanelMode(), panelmode::None);
    EXPECT_TRUE(Visible(main->GetMapView())) << "the map stays hidden";
    EXPECT_TRUE(Visible(main->GetMiniMap())) << "the minimap stays hidden";
    WriteShot(*GetDesktopWindow(), "ShipDesign_InPlay_BackOnTheMap.png");
}

// With the troop bay researched, the shipyard offers the stock troop ship, and the player can put a
// troop bay on a cargo hull of their own.
TEST_F(ShipDesignInPlayTest, TheTroopBayBringsTheStockTransportAndATroopShipOfThePlayersOwn) {
    // Play begins as a new game's does: the game's own designs become the player's.
    m_mode.SetModeWithoutData(kGameModeNormal);
    UIBeginGame();
    main->SetPanelMode(panelmode::None, false);
    const int32_t invasion = civ->FindTreeTechId("Planetary Invasion");
    ASSERT_GE(invasion, 0);
    ASSERT_FALSE(civ->HasTech(invasion));
    ASSERT_TRUE(ClickControl(*main, "ShipYardBtn"));
    ASSERT_TRUE(Visible(yard.get()));
    EXPECT_FALSE(Has(Listed(), "Transport")) << "the transport is offered before the troop bay";
    ASSERT_TRUE(ClickControl(*yard, "ShipYard_Button_Close"));

    civ->CompleteResearchOnTech(invasion, false, false, false);
    ASSERT_TRUE(ClickControl(*main, "ShipYardBtn"));
    EXPECT_TRUE(Has(Listed(), "Transport")) << "no transport is offered after the troop bay";

    ASSERT_TRUE(ClickControl(*yard, "ShipYard_New_Button"));
    ASSERT_TRUE(Visible(designer.get()));
    ASSERT_NO_FATAL_FAILURE(ChooseHull("CargoHull"));
    EXPECT_FALSE(DragPart("SDesign_Modules_Button", "TroopsModule", 'P').empty());
    EXPECT_FALSE(DragPart("SDesign_Propulsion_Button", "FusionThruster", 'P').empty());
    ASSERT_NE(designer->GetDesign(), nullptr);
    ASSERT_EQ(designer->GetDesign()->GetComponents().size(), 3u) << "a drop placed nothing";
    WriteShot(*GetDesktopWindow(), "ShipDesign_InPlay_TroopShip.png");
    ASSERT_NO_FATAL_FAILURE(SaveAs("Drag Lander", "Troops."));
    classShipTypes* saved = game->Galaxy().FindShipType("DragLander", 0, 0);
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(Has(Listed(), "DragLander"));

    // The same name again: the question names the design it replaces, and Yes replaces it.
    ASSERT_TRUE(ClickControl(*yard, "ShipYard_New_Button"));
    ASSERT_NO_FATAL_FAILURE(ChooseHull("CargoHull"));
    EXPECT_FALSE(DragPart("SDesign_Modules_Button", "TroopsModule", 'P').empty());
    ASSERT_NO_FATAL_FAILURE(SaveAs("Drag Lander", "Troops again."));
    for (int32_t frame = 0; frame < 3 && !Visible(box.get()); ++frame) {
        Shell().popups->Update();
    }
    ASSERT_TRUE(Visible(box.get()));
    ASSERT_NE(dynamic_cast<COverwriteShipDesignPrompt*>(box->GetMessage()), nullptr);
    EXPECT_EQ(designer->GetLastPrompt(), "OverwriteShipDesign");
    EXPECT_NE(box->GetMessage()->text.find("Drag Lander"), std::string::npos) << box->GetMessage()->text;
    ASSERT_TRUE(ClickWindow(*box->GetCancelButton())); // "Yes"
    Shell().popups->Update();
    classShipTypes* revised = game->Galaxy().FindShipType("DragLander", 0, 0);
    ASSERT_NE(revised, nullptr);
    EXPECT_EQ(revised->revision, 1);
    EXPECT_EQ(revised->description, "Troops again.");
}

} // namespace
