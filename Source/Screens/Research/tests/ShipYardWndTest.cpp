// The shipyard and the component entries over a seeded game: the entries' texts, the standard
// designs and templates under the tabs and filters a player clicks, a user design opened in the
// shipyard under the player's filter, obsoleted and deleted through the buttons.
#include "CameraPanelSupport.h"
#include "ResearchTestSupport.h"

#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/GameModeInfo.h"
#include "MapView/ModelViewWindow.h"
#include "Rendra/Camera.h"
#include "Rendra/SceneNode.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"
#include "Screens/Research/ComponentEntryWnd.h"
#include "Screens/Research/ShipComponentLists.h"
#include "Screens/Research/ResearchScreens.h"
#include "Screens/Research/ShipDesignScreen.h"
#include "Screens/Research/ShipYardWnd.h"
#include "Shell/GameFlowCommands.h"
#include "Shell/InvalidateNotices.h"
#include "Shell/PopupManager.h"
#include "Shell/MessageBoxWnd.h"
#include "Shell/MessageData.h"
#include "Shell/PromptClasses.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"
#include "Ships/ShipDesigner.h"
#include "Ships/StarShip.h"

#include "Platform/Os/Paths.h"
#include "Window/CustomListBox.h"
#include "Window/ListBoxWin.h"
#include "Window/TestSupport/ScreenInput.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class ShipYardWndTest : public ResearchScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ResearchScreenTest::SetUp());
        galaxy = &game->Galaxy();
        ASSERT_NO_FATAL_FAILURE(MakeOnDesktop(yard));
    }
    void TearDown() override {
        if (box) {
            SetShipYardDesignDeleter(nullptr);
            Shell().popups.reset();
            GetDesktopWindow()->RemoveChild(box.get());
            box.reset();
        }
        if (yard) {
            yard->ReleaseLists();
            GetDesktopWindow()->RemoveChild(yard.get());
            yard.reset();
        }
        ClearShipDesignEntryCache();
        SetGameModeInfo(nullptr);
        ResearchScreenTest::TearDown();
    }
    std::string DesignFile(const classShipTypes& design) const {
        return os::ResolvePath(GameFolders().GetShipDesignFolder() + "\\" + design.name + ".xml");
    }
    // A player's click on the control, through the input path at its place on the screen.
    bool Click(const char* control) { return ClickControl(*yard, control); }
    // The names of the designs the parts list shows now.
    std::vector<std::string> ShownParts() const {
        std::vector<std::string> names;
        for (CCustomListBoxEntry* entry : yard->GetPartsList()->ShownEntries()) {
            auto* row = dynamic_cast<CComponentEntryWnd*>(entry);
            names.push_back(row != nullptr && row->GetDesign() != nullptr ? row->GetDesign()->GetName() : "?");
        }
        return names;
    }
    // The program's message box, where the shipyard's questions are put, and the popup queue.
    void OpenMessageBox() {
        Shell().popups = std::make_unique<PopupManager>();
        box = std::make_unique<CMessageBoxWnd>(GetDesktopWindow());
        box->Hide(1);
        box->Create();
        ASSERT_EQ(box->CreateSprite(device.Get()), gfx::kOk);
        SetCreatedScreen("CMessageBoxWnd", box.get());
        SetCreatedScreen("CShipYardWnd", yard.get());
        SetShipYardDesignDeleter(&DeleteDesignThroughShipYard);
    }

    classGalaxy* galaxy = nullptr;
    std::unique_ptr<CShipYardWnd> yard;
    CGameModeInfo mode;
    std::unique_ptr<CMessageBoxWnd> box;
};

TEST_F(ShipYardWndTest, ComponentEntriesComposeTheirTexts) {
    std::vector<CComponentDef*> weapons;
    ASSERT_GT(GetComponentsOfClass(1, weapons), 0);
    CCustomListBox list(nullptr, 0);
    auto* weapon = new CComponentEntryWnd(&list, weapons.front(), "S0", 0);
    weapon->AddRef();
    const std::string line = weapon->GetDescriptionText();
    EXPECT_NE(line.find(GameString("SDesignEntryWnd", "Damage")), std::string::npos) << line;
    EXPECT_NE(line.find(GameString("SDesignEntryWnd", "Size")), std::string::npos) << line;
    weapon->SetShownSize(42);
    EXPECT_NE(weapon->GetStatisticsText().find(": 42 "), std::string::npos) << weapon->GetStatisticsText();
    EXPECT_EQ(std::string(weapon->GetModelFileName()), "S0_" + weapons.front()->GetModel() + ".x");
    EXPECT_EQ(weapon->GetDetailsText().find('\n') != std::string::npos, true);
    weapon->SetCountSuffix(3);
    EXPECT_EQ(weapon->GetShownName(), weapon->GetDisplayName() + " (3)");
    weapon->SetNothing(1);
    EXPECT_EQ(weapon->GetComponent(), nullptr);
    EXPECT_EQ(weapon->GetDisplayName(), GameString("SDesignEntryWnd", "Nothing"));
    EXPECT_EQ(std::string(weapon->GetThumbnailPath()), "./gfx/Thumbnails/NoImage.png");
    weapon->Release();

    // An atlas without any strength logs the warning and shows only size and cost.
    CComponentDef atlas;
    atlas.SetString("Name", "BareAtlas");
    atlas.SetInt("ComponentClass", 10);
    atlas.SetInt("Size", 4);
    atlas.SetInt("Cost", 9);
    atlas.CacheValues();
    auto* bare = new CComponentEntryWnd(&list, &atlas, "S0", 0);
    bare->AddRef();
    EXPECT_TRUE(capture->Contains("Atlas component 'BareAtlas' does not have any valid bonuses"));
    EXPECT_EQ(bare->GetDescriptionText(), FormatText("%s: 4 %c %s: 9", GameString("SDesignEntryWnd", "Size"),
                                                     static_cast<char>(149), GameString("SDesignEntryWnd", "Cost")));
    EXPECT_EQ(std::string(bare->GetThumbnailPath()), "./Gfx/Thumbnails/S0_NoImage.png") << "no Thumbnail, no Model";
    bare->Release();
}

// The shown design turns against the stars, in a camera that eases into its moves, unless the
// interface option hides the stars; the option is read each time the shipyard shows.
TEST_F(ShipYardWndTest, TheDesignsTurnAgainstTheStarsUnlessTheOptionHidesThem) {
    yard->SetCivilization(0);
    yard->Show();
    CModelViewWindow* view = yard->GetModelView();
    ASSERT_NE(view, nullptr);
    ISceneNode* stars = view->GetBackgroundNode();
    ASSERT_NE(stars, nullptr) << "a star box behind the design";
    EXPECT_FALSE(stars->IsHidden());
    EXPECT_TRUE(view->GetCamera()->IsSmoothing());
    WriteShot(*yard, "ShipYardWndStars.png");
    GameFolders().Preferences().SetInt("Interface", "HideNebulasAndStars", 1);
    yard->Hide(1);
    yard->Show();
    EXPECT_TRUE(stars->IsHidden());
    GameFolders().Preferences().SetInt("Interface", "HideNebulasAndStars", 0);
    yard->Hide(1);
    yard->Show();
    EXPECT_FALSE(stars->IsHidden());
}

// The camera panel under the shipyard's back frame turns and zooms the shown design.
TEST_F(ShipYardWndTest, TheCameraPanelTurnsTheShownDesign) {
    yard->SetCivilization(0);
    yard->Show();
    ICamera* camera = yard->GetModelView() != nullptr ? yard->GetModelView()->GetCamera() : nullptr;
    ASSERT_NE(camera, nullptr);
    ExpectCameraPanelMovesTheView(*yard, "Camera_Control_Back", *camera);
}

TEST_F(ShipYardWndTest, ANewGameListsTheStandardDesignsAndTemplatesUnderTheirTabs) {
    // Play begins as a new game's does: the game's own designs and templates become the player's.
    Shell().popups = std::make_unique<PopupManager>();
    mode.SetModeWithoutData(kGameModeNormal);
    SetGameModeInfo(&mode);
    UIBeginGame();
    yard->SetCivilization(0);
    yard->Show();
    ASSERT_TRUE(Click("ShipYard_Tab_Ships"));
    EXPECT_EQ(yard->GetKind(), 0);
    struct FilterCase {
        const char* button;
        bool standard; // the standard designs are listed
    };
    const FilterCase kShipFilters[] = {{"SDesign_Button_Filter_1", true},   // all designs
                                       {"SDesign_Button_Filter_2", true},   // built-in designs
                                       {"SDesign_Button_Filter_3", false}}; // the player's own
    for (const FilterCase& filter : kShipFilters) {
        SCOPED_TRACE(filter.button);
        ASSERT_TRUE(Click(filter.button));
        const std::vector<std::string> shown = ShownParts();
        for (const char* name : {"ColonyShip", "Constructor", "Scout", "SpaceMiner", "SurveyShip"}) {
            EXPECT_EQ(std::find(shown.begin(), shown.end(), name) != shown.end(), filter.standard) << name;
        }
    }
    ASSERT_TRUE(Click("SDesign_Button_Filter_1"));
    ASSERT_NE(yard->GetShownDesign(), nullptr) << "the first design is shown";
    EXPECT_GT(yard->GetStatsList()->GetItemCount(), 0);

    // The templates a player starts new designs from.
    ASSERT_TRUE(Click("ShipYard_Tab_Templates"));
    EXPECT_EQ(yard->GetKind(), 1);
    ASSERT_TRUE(Click("SDesign_Button_Filter_1"));
    const std::vector<std::string> templates = ShownParts();
    EXPECT_NE(std::find(templates.begin(), templates.end(), "ColonyShipTemplate1_t"), templates.end());
    EXPECT_NE(std::find(templates.begin(), templates.end(), "FighterTemplate1_t"), templates.end());
    for (CCustomListBoxEntry* entry : yard->GetPartsList()->ShownEntries()) {
        auto* row = dynamic_cast<CComponentEntryWnd*>(entry);
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->GetDesign(), nullptr);
        EXPECT_EQ(row->GetDesign()->isTemplate, 1) << row->GetDesign()->GetName();
    }
    ASSERT_NE(yard->GetShownDesign(), nullptr);
    EXPECT_EQ(yard->GetShownDesign()->isTemplate, 1);
    ExpectCleanLog();
    WriteShot(*yard, "ShipYardWndTemplates.png");
}

// A game left with the shipyard open and another begun: the shell's reset for the new game lets go
// of the old game's shown design, its model and the list of its designs.
TEST_F(ShipYardWndTest, ANewGameAfterAnotherLetsGoOfTheOldGamesDesignModelAndList) {
    Shell().popups = std::make_unique<PopupManager>();
    mode.SetModeWithoutData(kGameModeNormal);
    SetGameModeInfo(&mode);
    UIBeginGame();
    SetCreatedScreen("CShipYardWnd", yard.get());
    // As the program's registration subscribes it.
    SubscribeGameReset(&ResearchScreensForgetGame);
    yard->SetCivilization(0);
    yard->Show();
    ASSERT_TRUE(Click("ShipYard_Tab_Ships"));
    ASSERT_TRUE(Click("SDesign_Button_Filter_1"));
    ASSERT_NE(yard->GetShownDesign(), nullptr);
    ASSERT_GT(yard->GetPartsList()->GetEntryCount(), 0);
    ISceneNode* model = yard->GetModelView()->GetModelNode();
    ASSERT_NE(model, nullptr);
    model->Release();

    Shell().skipFirstGameReset = 0;
    UIResetForNewGame();
    UnsubscribeGameReset(&ResearchScreensForgetGame);
    EXPECT_EQ(yard->GetShownDesign(), nullptr);
    EXPECT_EQ(yard->GetPartsList()->GetEntryCount(), 0);
    model = yard->GetModelView()->GetModelNode();
    EXPECT_EQ(model, nullptr);
    if (model != nullptr) {
        model->Release();
    }
}

TEST_F(ShipYardWndTest, AUserDesignOpensUnderTheOwnFilterAndIsObsoletedThenDeleted) {
    classShipTypes* lancer = MakeUserDesign("YardLancer");
    ASSERT_NE(lancer, nullptr);
    EXPECT_TRUE(civ->CanBuildType(lancer));
    EXPECT_TRUE(civ->CanBuildShipType(lancer));
    ASSERT_NE(lancer->designComponent, nullptr);
    EXPECT_EQ(lancer->designComponent->linkedDesign, lancer);
    classShipTypes* spare = MakeUserDesign("YardSpare");
    ASSERT_NE(spare, nullptr);
    ASSERT_TRUE(os::FileExists(DesignFile(*spare)));

    yard->Show();
    EXPECT_GE(yard->GetPartsList()->GetEntryCount(), 2);
    yard->OpenForDesign(lancer);
    EXPECT_EQ(yard->GetFilter(), 2) << "the player's own designs";
    EXPECT_EQ(yard->GetShownDesign(), lancer);
    ASSERT_NE(yard->GetPartsList()->GetSelectedEntry(), nullptr);
    EXPECT_EQ(yard->GetPartsList()->GetSelectedEntry()->GetEntryData(), lancer->designId);
    EXPECT_GT(yard->GetStatsList()->GetItemCount(), 0);
    ExpectCleanLog();
    WriteShot(*yard, "ShipYardWnd.png");

    // A ship refitting to the design loses that refit when the design is obsoleted.
    classShipTypes* base = MakeUserDesign("YardBase");
    ASSERT_NE(base, nullptr);
    classStarShip* refitting = galaxy->CreateShip(base, 0, nullptr);
    ASSERT_NE(refitting, nullptr);
    refitting->BeginUpgrade(lancer->designId, 4);
    ASSERT_EQ(refitting->nUpgradeTurns, 4);
    Click("ShipYard_Obsolete_Button");
    EXPECT_EQ(lancer->hidden, 1);
    EXPECT_EQ(refitting->nUpgradeTurns, 0);
    EXPECT_EQ(yard->GetShownDesign(), nullptr) << "the shown design is cleared";

    yard->OpenForDesign(spare);
    ASSERT_EQ(yard->GetShownDesign(), spare);
    const int32_t spareId = spare->designId;
    OpenMessageBox();
    ASSERT_TRUE(Click("ShipYard_Delete_Button"));
    ASSERT_EQ(box->IsHiddenInTree(), 0) << "the player is asked first";
    EXPECT_NE(galaxy->FindShipTypeById(spareId, true), nullptr) << "nothing is deleted before the answer";
    ASSERT_TRUE(ClickWindow(*box->GetCancelButton()));
    EXPECT_FALSE(os::FileExists(DesignFile(*lancer) + "x")) << "nothing else touched";
    EXPECT_EQ(galaxy->FindShipTypeById(spareId, true), nullptr) << "no ship of it: removed";
    EXPECT_EQ(yard->GetShownDesign(), nullptr);
    EXPECT_FALSE(os::FileExists(os::ResolvePath(GameFolders().GetShipDesignFolder() + "\\YardSpare.xml")));
    EXPECT_TRUE(os::FileExists(DesignFile(*lancer)));
}

// A design of an event that no ship uses any more is retired by the galaxy; the open shipyard lets
// go of it and lists the rest.
TEST_F(ShipYardWndTest, ARetiredDesignLeavesTheOpenShipyard) {
    classShipTypes* keeper = MakeUserDesign("YardKeeper");
    classShipTypes* gift = MakeUserDesign("YardGift");
    ASSERT_NE(keeper, nullptr);
    ASSERT_NE(gift, nullptr);
    gift->eventFlag = 1;
    // It already sat one pass unused.
    gift->idlePasses = 1;
    SetCreatedScreen("CShipYardWnd", yard.get());
    SubscribeInvalidate(InvalidateKind::RetiredDesign, &ResearchScreensInvalidate);
    yard->Show();
    yard->OpenForDesign(gift);
    ASSERT_EQ(yard->GetShownDesign(), gift);
    std::vector<std::string> shown = ShownParts();
    ASSERT_NE(std::find(shown.begin(), shown.end(), "YardGift"), shown.end());

    galaxy->RetireIdleShipTypes();
    UnsubscribeInvalidate(InvalidateKind::RetiredDesign, &ResearchScreensInvalidate);
    EXPECT_EQ(galaxy->FindShipTypeById(keeper->designId, true), keeper);
    EXPECT_EQ(yard->GetShownDesign(), nullptr);
    shown = ShownParts();
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "YardGift"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "YardKeeper"), shown.end());
    // Filled again later, the list still leaves it out.
    yard->Refresh();
    shown = ShownParts();
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "YardGift"), shown.end());
}

// Deleting a design whose ships are in service asks next whether they are decommissioned; yes
// refunds a quarter of each ship's cost, and the design is deleted after either answer. The game's
// own designs cannot be deleted, and the player is told so.
TEST_F(ShipYardWndTest, DeletingADesignInServiceAsksAboutItsShipsThenDeletesIt) {
    classShipTypes* lancer = MakeUserDesign("YardServing");
    ASSERT_NE(lancer, nullptr);
    const int32_t lancerId = lancer->designId;
    classStarShip* serving = galaxy->CreateShip(lancer, 0, nullptr);
    ASSERT_NE(serving, nullptr);
    const int32_t treasury = civ->treasury;
    const int32_t refund = lancer->currentStats.cost / 4;
    yard->Show();
    yard->OpenForDesign(lancer);
    OpenMessageBox();
    ASSERT_TRUE(Click("ShipYard_Delete_Button"));
    ASSERT_EQ(box->IsHiddenInTree(), 0);
    ASSERT_TRUE(ClickWindow(*box->GetCancelButton()));
    EXPECT_NE(galaxy->FindShipTypeById(lancerId, true), nullptr) << "the ships' question comes first";
    PopupManager& popups = *Shell().popups;
    ASSERT_EQ(popups.Count(), 1u);
    EXPECT_NE(dynamic_cast<CDecommisionDeletedDesignPrompt*>(popups.RequestAt(0).Message), nullptr);
    popups.Update();
    ASSERT_EQ(box->IsHiddenInTree(), 0);
    WriteShot(*box, "MessageBox_DecommissionDeletedDesign.png");
    ASSERT_TRUE(ClickWindow(*box->GetCancelButton()));
    EXPECT_NE(serving->IsDestroyed(), 0) << "yes decommissions the ship";
    EXPECT_EQ(civ->treasury, treasury + refund);
    EXPECT_EQ(yard->GetShownDesign(), nullptr) << "and the design is deleted";
    EXPECT_EQ(galaxy->FindShipTypeById(lancerId, true), nullptr);
    EXPECT_FALSE(os::FileExists(os::ResolvePath(GameFolders().GetShipDesignFolder() + "\\YardServing.xml")));

    // A design that came with the game stays, and the player reads why.
    classShipTypes* core = MakeUserDesign("YardCore");
    ASSERT_NE(core, nullptr);
    popups.Update();
    yard->OpenForDesign(core);
    ASSERT_EQ(yard->GetShownDesign(), core);
    core->userDefined = 0;
    ASSERT_TRUE(Click("ShipYard_Delete_Button"));
    ASSERT_EQ(box->IsHiddenInTree(), 0);
    EXPECT_EQ(box->GetMessage()->text, GameString("Dialog", "CannotDeleteCoreShipType"));
    EXPECT_EQ(yard->GetShownDesign(), core);
    ExpectCleanLog();
}

// Upgrade opens the design screen on the shown design; Obsolete asks first whether the design's
// ships in service go; the special text is the design's abilities.
TEST_F(ShipYardWndTest, UpgradeOpensTheShownDesignAndObsoleteAsksAboutItsShips) {
    classShipTypes* lancer = MakeUserDesign("YardUpgrade");
    ASSERT_NE(lancer, nullptr);
    ASSERT_NE(galaxy->CreateShip(lancer, 0, nullptr), nullptr);
    auto designer = std::make_unique<CShipDesignScreen>(GetDesktopWindow());
    ASSERT_EQ(designer->CreateSprite(device.Get()), gfx::kOk);
    SetCreatedScreen("CShipDesignScreen", designer.get());
    yard->Show();
    yard->OpenForDesign(lancer);
    ASSERT_EQ(yard->GetShownDesign(), lancer);
    std::string abilities;
    galaxy->DesignAbilityText(abilities, lancer);
    EXPECT_EQ(yard->GetFieldText(yard->Id("ShipYard_Special_Text_Top")), abilities);

    ASSERT_TRUE(Click("ShipYard_Upgrade_Button"));
    EXPECT_EQ(designer->IsHiddenInTree(), 0) << "the design screen is shown";
    EXPECT_TRUE(designer->IsOpened());
    EXPECT_EQ(designer->GetReplacedDesign(), lancer) << "saving replaces the design";
    ASSERT_NE(designer->GetDesign(), nullptr);
    EXPECT_EQ(designer->GetDesign()->name, lancer->name);
    EXPECT_EQ(designer->GetFieldText(designer->Id("SDesign_Class_Value")), lancer->displayName);
    designer->Hide(1);

    OpenMessageBox();
    yard->Show();
    yard->OpenForDesign(lancer);
    ASSERT_TRUE(Click("ShipYard_Obsolete_Button"));
    EXPECT_EQ(lancer->hidden, 1);
    EXPECT_EQ(box->IsHiddenInTree(), 0) << "the player is asked about the ship in service";
    EXPECT_NE(dynamic_cast<CDecommisionDeletedDesignPrompt*>(box->GetMessage()), nullptr);
    // No: the ship serves on, and the design is retired, not deleted.
    ASSERT_TRUE(ClickWindow(*box->GetOkButton()));
    EXPECT_EQ(galaxy->CountLivingShipsOfDesign(lancer->designId, 0), 1);
    EXPECT_EQ(lancer->hidden, 1);
    EXPECT_EQ(lancer->deleted, 0);
    ExpectCleanLog();
    designer->ClearLists();
    GetDesktopWindow()->RemoveChild(designer.get());
}

} // namespace

namespace {

class ComponentListTest : public ResearchScreenTest {
protected:
    void TearDown() override {
        list.RemoveAllEntries();
        ReleaseEntrySet(entrySet);
        ClearShipDesignEntryCache();
        ResearchScreenTest::TearDown();
    }
    int32_t Fill(int32_t componentClass, const classShipTypes* design = nullptr) {
        ComponentListFill fill;
        fill.list = &list;
        fill.componentClass = componentClass;
        fill.styleName = "S0";
        fill.design = design;
        return FillComponentList(fill, entrySet, categories);
    }
    CCustomListBox list{nullptr, 0};
    std::vector<CComponentEntryWnd*> entrySet;
    ComponentListCategories categories;
};

TEST_F(ComponentListTest, WeaponsAreListedWeakestFirstAndEntriesComeFromTheCache) {
    std::vector<CComponentDef*> all;
    GetComponentsOfClass(1, all);
    // The weapons the tree offers are researched; those it does not stay out of the list.
    std::vector<std::string> requirements;
    for (CComponentDef* weapon : all) {
        weapon->GetAllValues("Tech_Requirement", requirements);
        for (const std::string& tech : requirements) {
            const int32_t id = civ->FindTreeTechId(tech.c_str());
            if (id >= 0 && !civ->HasTech(id)) {
                civ->CompleteResearchOnTech(id, false, true, false);
            }
        }
    }
    int32_t usable = 0;
    for (CComponentDef* weapon : all) {
        const std::string model = GetComponentModelFileName(*weapon, "S0");
        usable += civ->MeetsTechRequirements(weapon) && os::FileExists("./gfx/models/" + model) ? 1 : 0;
    }
    ASSERT_GT(usable, 1);
    ASSERT_EQ(Fill(1), usable);
    for (int32_t i = 1; i < list.GetEntryCount(); ++i) {
        const auto* before = dynamic_cast<CComponentEntryWnd*>(list.GetEntry(i - 1));
        const auto* after = dynamic_cast<CComponentEntryWnd*>(list.GetEntry(i));
        EXPECT_LE(CompareComponentEntries(*before, *after), 0) << i;
    }
    CCustomListBoxEntry* first = list.GetEntry(0);
    ASSERT_EQ(Fill(1), usable) << "a refill";
    EXPECT_EQ(list.GetEntry(0), first) << "the same cached entry";
    EXPECT_EQ(static_cast<int32_t>(entrySet.size()), usable);
    EXPECT_GT(PreloadComponentEntries(*civ, nullptr), 0);
    EXPECT_EQ(PreloadComponentEntries(*civ, nullptr), 0) << "each class and style once";
}

} // namespace
