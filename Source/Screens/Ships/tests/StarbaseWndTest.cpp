// The starbase screen on its package over a small seeded galaxy: a fleet with two constructors and
// a warship gives up its constructors and is disbanded; a starbase is founded and then fitted with
// a module, the constructors used up; a paid module costing the whole treasury goes through the
// payment prompt; general modules skip a terror star; a repair module only for a damaged base.
#include "ShipScreensTestSupport.h"

#include "Foundation/IniSettings.h"
#include "Galaxy/AscensionCrystal.h"
#include "Graphics/ResourceGraphic.h"
#include "MapView/ModelViewWindow.h"
#include "Rendra/SceneNode.h"
#include "Rules/StarbaseModule.h"
#include "Screens/Ships/ShipScreens.h"
#include "Screens/Ships/StarbaseEntryWnd.h"
#include "Screens/Ships/StarbaseWnd.h"
#include "Shell/MessageBoxWnd.h"
#include "Shell/ShellState.h"
#include "Shell/ShipScreensLink.h"
#include "Window/CustomListBox.h"
#include "Window/TestSupport/ScreenInput.h"

#include <algorithm>

namespace {

// Plays through founding and fitting with a real window. SetUp gives civilization 0 money, a
// technology tree and a small set of modules, each differing in type, cost or requirement. A test
// passes SetConstructorAndStarbase a constructor or fleet, a starbase or both: without a starbase
// the list offers types to found, with one it offers modules. Accept acts on the selected row and
// uses up a constructor. Tests read the outcome from the rows, the ships and the treasury, and
// hide the window before setting up another case.
class StarbaseWndTest : public ShipScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShipScreenTest::SetUp());
        classCivilization* civ = galaxy->GetCivilization(0);
        // The terror star depends on a known technology, so the civilization needs a tree to be
        // asked about. Nothing is marked known in it here.
        civ->SetTechTreeObject(galaxy->FindOrAddGameTechTree("ShipScreensTree"));
        civ->treasury = 500;
        hull = Component(kComponentHull, "Medium Hull", {});
        constructorDesign = Design("Builder", {hull});
        // Set on the design; Constructor() sets the same flag on each ship it makes.
        constructorDesign->currentStats.abilityFlags |= kShipAbilityConstruct;
        warshipDesign = Design("Lancer", {hull, Component(kComponentWeapon, "Beam", {{"Damage", 4}, {"Class", 1}})});
        // Module 0 is a placeholder: a required module id of 0 means none.
        Module("Placeholder", 7, "Trade", 0, 0);
        guns = Module("Gun Battery", kStarbaseMilitary, "StarbaseAttack", 0, 0);
        // The three values are told apart by the row test: 2 is the mass drivers, 3 the beam and 0
        // the missiles.
        guns->vecAttack = {2.0f, 3.0f, 0.0f};
        // The cost of 10 is what the payment test sets against a treasury of 10 and then 11.
        Module("Docking Ring", kModuleTypeGeneral, "ShipDocking", 10, 0);
        repair = Module("Repair Bay", kModuleTypeGeneral, "RepairQV", 5, 0);
        repair->nAbility = kStarbaseAbilityRepairQV;
        // Requires the gun battery by its id, so that module has to be created first. It stays out
        // of the list until the battery is fitted.
        Module("Heavy Guns", kStarbaseMilitary, "StarbaseAttack", 0, guns->nID);
        ASSERT_NO_FATAL_FAILURE(MakeOnDesktop(screen));
        SetCreatedScreen("CStarbaseWnd", screen.get());
    }
    void TearDown() override {
        // The window may still hold constructors and a starbase, so it goes before the fixture
        // that made them.
        DropWindow(screen);
        ShipScreenTest::TearDown();
    }
    // Creates or refills a module by name. The value is 5 for all of them, so tests tell modules
    // apart by type, cost and requirement; the required id is 0 for none.
    classStarbaseModule* Module(const char* name, int32_t type, const char* ability, int32_t cost, int32_t required) {
        classStarbaseModule* module = galaxy->FindOrCreateStarbaseModule(name);
        module->szName = name;
        module->nModuleType = type;
        module->szAbility = ability;
        module->nAbility = FindStarbaseAbility(ability);
        module->nAbilityValue = 5;
        module->nCost = cost;
        module->nModuleRequirement = required;
        // No technology needed: every slot empty (-1; the starbase's requirement check reads a 0
        // slot as a technology the tree cannot give and waives the required module).
        module->anTechRequirements.fill(-1);
        return module;
    }
    classStarShip* Constructor(int32_t column, int32_t row, const char* name) {
        classStarShip* ship = AddShip(0, column, row, constructorDesign, name);
        // The ship carries the ability itself, besides the flag on its design.
        ship->nAbilities |= kShipAbilityConstruct;
        return ship;
    }
    // Makes a finished starbase directly, without a constructor, for tests that start at the
    // module choice. Its record is built from the module count, so the modules of SetUp must
    // already exist.
    classStarShip* Starbase(int32_t column, int32_t row, int32_t type) {
        classStarShip* base = AddShip(0, column, row, Design("Base", {hull}, 40), "Base");
        base->nAbilities |= kShipAbilityStarbase;
        base->pStarbase = std::make_unique<classStarbase>(galaxy->starbaseModuleCount);
        base->pStarbase->nType = type;
        base->pStarbase->SetOwner(0);
        return base;
    }
    // Reads the visible name of each row from top to bottom, so a comparison covers the order as
    // well as the content. Without a list the result is empty.
    std::vector<std::string> RowNames() const {
        std::vector<std::string> names;
        CCustomListBox* list = screen->GetChoiceList();
        for (int32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            names.push_back(list->GetEntry(i)->GetFieldText(list->GetEntry(i)->GetObjId("Starbase_Entry_Name_Title")));
        }
        return names;
    }
    // Selects by the exact visible name, as a player would pick it. A missing row is reported as a
    // failure but does not stop the test, so the click that follows acts on whatever was selected
    // before.
    void SelectRow(const char* name) {
        CCustomListBox* list = screen->GetChoiceList();
        for (int32_t i = 0; i < list->GetEntryCount(); ++i) {
            CCustomListBoxEntry* entry = list->GetEntry(i);
            if (entry->GetFieldText(entry->GetObjId("Starbase_Entry_Name_Title")) == name) {
                list->SelectEntry(entry, 0);
                return;
            }
        }
        ADD_FAILURE() << "no row " << name;
    }

    CComponentDef* hull = nullptr;
    classShipTypes* constructorDesign = nullptr;
    classShipTypes* warshipDesign = nullptr;
    classStarbaseModule* guns = nullptr;
    classStarbaseModule* repair = nullptr;
    std::unique_ptr<CStarbaseWnd> screen;
};

TEST_F(StarbaseWndTest, AFleetGivesUpItsConstructorsWhichFoundAndFitAStarbase) {
    int32_t id = 50;
    CFleet* fleet = AddFleet(0, 4, 4, 1, "Work Fleet");
    classStarShip* first = Constructor(4, 4, "First");
    classStarShip* second = Constructor(4, 4, "Second");
    classStarShip* warship = AddShip(0, 4, 4, warshipDesign, "Escort");
    // Every ship gets its own id, counting up from 50, before any of them joins the fleet.
    for (classStarShip* ship : ships) {
        ship->SetId(id++);
    }
    ASSERT_EQ(fleet->AddShip(first), 1);
    ASSERT_EQ(fleet->AddShip(second), 1);
    ASSERT_EQ(fleet->AddShip(warship), 1);
    // Passing no starbase means founding. Of the three members the two constructors leave for the
    // screen, which leaves the warship alone.
    screen->SetConstructorAndStarbase(fleet, nullptr);
    EXPECT_EQ(screen->GetConstructorCount(), 2);
    EXPECT_NE(fleet->IsDestroyed(), 0) << "the fleet left with one warship is disbanded";
    // The warship is not lost with the fleet: it goes on as a single ship.
    EXPECT_FALSE(warship->IsInFleet());
    screen->Show();
    ExpectCleanLog();
    // Three rows in a fixed order. The list has no mining starbase, as no resource was placed for
    // these constructors.
    EXPECT_EQ(RowNames(), std::vector<std::string>({GameString("StarbaseWnd", "MilitaryStarbase"),
                                                    GameString("StarbaseWnd", "EconomyStarbase"),
                                                    GameString("StarbaseWnd", "CultureStarbase")}))
        << "no terror star without its technology";
    EXPECT_EQ(Text(*screen, "StarBase_Stat_Value_3"), "2");
    WriteShot(*screen, "StarbaseWnd_Found.png");

    // Founding: the acting (last) constructor becomes a military starbase; the screen turns to its modules.
    classStarShip* acting = screen->GetConstructors().back();
    // No row was clicked, so Accept takes the one selected at the start, the military starbase in
    // the first row.
    Click(*screen, "StarBase_Accept_Button");
    // The starbase is the same ship object as the constructor, changed in place, so pointers to it
    // stay good.
    ASSERT_EQ(screen->GetStarbase(), acting);
    ASSERT_NE(acting->GetStarbase(), nullptr);
    EXPECT_EQ(acting->GetStarbase()->nType, kStarbaseMilitary);
    // Two constructors came in and one became the starbase, which leaves one to fit a module with.
    EXPECT_EQ(screen->GetConstructorCount(), 1);
    EXPECT_EQ(screen->IsHiddenInTree(), 0);
    // Military modules and the general ones; Heavy Guns waits for the gun battery; the repair bay
    // is there only while the new base is damaged.
    const bool damaged = acting->UpdateHitPoints() < acting->CalcMaxHitPoints();
    // Whether a new starbase starts out damaged is not fixed here, so the expected rows are worked
    // out from its hit points.
    std::vector<std::string> expected = {"Gun Battery", "Docking Ring"};
    if (damaged) {
        expected.push_back("Repair Bay");
    }
    EXPECT_EQ(RowNames(), expected);
    // The count is one above the rows: 3 modules against 2 rows, or 4 against 3 with damage. Heavy
    // Guns is of this starbase's type but has no row yet.
    EXPECT_EQ(screen->GetModuleCount(), damaged ? 4 : 3);
    WriteShot(*screen, "StarbaseWnd_Modules.png");

    // Fitting the free gun battery uses up the last constructor and closes the screen.
    SelectRow("Gun Battery");
    // Remembered before the click, because the screen's own list is empty afterwards. The ship can
    // still be asked, as it is marked destroyed and not yet deleted.
    classStarShip* last = screen->GetConstructors().back();
    Click(*screen, "StarBase_Accept_Button");
    EXPECT_TRUE(acting->GetStarbase()->HasModule(guns->nID));
    EXPECT_NE(last->IsDestroyed(), 0);
    EXPECT_EQ(screen->GetConstructorCount(), 0);
    EXPECT_NE(screen->IsHiddenInTree(), 0);
    // The gun battery makes Heavy Guns available.
    screen->SetConstructorAndStarbase(nullptr, acting);
    // Opened without any constructor, the screen still lists what the starbase could take.
    screen->Show();
    const std::vector<std::string> now = RowNames();
    EXPECT_NE(std::find(now.begin(), now.end(), "Heavy Guns"), now.end());
    EXPECT_EQ(std::find(now.begin(), now.end(), "Gun Battery"), now.end()) << "a fitted module is not offered again";
}

TEST_F(StarbaseWndTest, AModuleCostingTheWholeTreasuryGoesThroughThePrompt) {
    classStarShip* base = Starbase(3, 3, kStarbaseMilitary);
    classStarShip* constructor = Constructor(3, 3, "Builder");
    base->SetId(70);
    constructor->SetId(71);
    // Exactly the price of the docking ring. Having just enough is the case that leads to the
    // question.
    galaxy->GetCivilization(0)->treasury = 10;
    screen->SetConstructorAndStarbase(constructor, base);
    screen->Show();
    SelectRow("Docking Ring");
    Click(*screen, "StarBase_Accept_Button");
    // Nothing has happened yet: the module is not fitted and the 10 are still in the treasury.
    EXPECT_FALSE(base->GetStarbase()->HasModule(galaxy->FindStarbaseModuleByName("Docking Ring")->nID));
    EXPECT_EQ(galaxy->GetCivilization(0)->treasury, 10);
    bool prompted = false;
    for (const std::string& text : QueuedTexts()) {
        // The question is recognised by the module's name in any queued text, so its wording may
        // change freely.
        prompted = prompted || text.find("Docking Ring") != std::string::npos;
    }
    EXPECT_TRUE(prompted);
    // The screen closes while the question is still open, so the answer has to work without it.
    EXPECT_NE(screen->IsHiddenInTree(), 0);
    EXPECT_EQ(constructor->IsDestroyed(), 0) << "the constructor waits for the answer";
    // Below the treasury it is paid at once.
    galaxy->GetCivilization(0)->treasury = 11;
    // The same pair again with 11 in the treasury. One more than the price is enough to skip the
    // question, and 11 - 10 leaves 1.
    screen->SetConstructorAndStarbase(constructor, base);
    screen->Show();
    SelectRow("Docking Ring");
    Click(*screen, "StarBase_Accept_Button");
    EXPECT_TRUE(base->GetStarbase()->HasModule(galaxy->FindStarbaseModuleByName("Docking Ring")->nID));
    EXPECT_EQ(galaxy->GetCivilization(0)->treasury, 1);
}

TEST_F(StarbaseWndTest, GeneralModulesSkipATerrorStarAndRepairWaitsForDamage) {
    // No module of SetUp is made for a terror star and the general ones do not count for it, so
    // both the rows and the module count are empty.
    classStarShip* terror = Starbase(2, 2, kStarbaseTerrorStar);
    screen->SetConstructorAndStarbase(nullptr, terror);
    screen->Show();
    EXPECT_TRUE(RowNames().empty());
    EXPECT_EQ(screen->GetModuleCount(), 0);
    screen->Hide(1);

    classStarShip* base = Starbase(5, 5, kStarbaseMilitary);
    base->nDamage = 10;
    // The hit points are worked out from the damage, so they are brought up to date before the
    // screen compares them with the maximum.
    base->UpdateHitPoints();
    screen->SetConstructorAndStarbase(nullptr, base);
    screen->Show();
    // With damage the repair bay joins the two usual rows. Heavy Guns is still absent, as this
    // starbase has no gun battery.
    EXPECT_EQ(RowNames(), std::vector<std::string>({"Gun Battery", "Docking Ring", "Repair Bay"}));
    EXPECT_EQ(screen->GetModuleCount(), 4);
    EXPECT_EQ(Text(*screen, "StarBase_List_Title"), GameString("StarbaseWnd", "AvailableModules"));
}

TEST_F(StarbaseWndTest, ThePreviewShowsTheStarbaseOnItsResourceOrTheSiteAgainstTheSky) {
    // The preview takes its models from the map, so this has to be in place before the window is
    // shown.
    ScreenMapView map(galaxy.get());
    classStarShip* base = Starbase(5, 5, kStarbaseMining);
    classResource* resource = PlaceResourceUnder(*base);
    screen->SetConstructorAndStarbase(nullptr, base);
    screen->Show();
    CModelViewWindow* view = screen->GetModelView();
    ASSERT_NE(view, nullptr);
    // The background is a node of its own, apart from the model, so each can be checked alone.
    EXPECT_NE(view->GetBackgroundNode(), nullptr) << "the star box";
    ISceneNode* model = view->GetModelNode();
    ASSERT_NE(model, nullptr) << "the starbase as the map draws it";
    EXPECT_TRUE(HoldsResourceGraphic(model));
    model->Release();
    WriteShot(*screen, "StarbaseWnd_Preview.png");
    // The window is hidden before the resource it shows is taken away.
    screen->Hide(1);
    RemoveResource(*base, resource);

    // Before founding: the resource under a constructor is shown alone; an empty site shows nothing.
    classStarShip* constructor = Constructor(7, 7, "Prospector");
    // Placed by hand for a ship that is still a constructor, using the first resource slot
    // directly. It needs the mapper and a position to stand on the ship's tile.
    auto* ground = new classResource;
    ground->SetSectorMapper(mapper);
    ground->SetPosition(constructor->GetPosition());
    galaxy->resources[0] = ground;
    // Makes sure the count covers slot 0 without lowering it if the galaxy already has more.
    galaxy->resourceCount = std::max(galaxy->resourceCount, 1);
    constructor->pTargetResource = ground;
    screen->SetConstructorAndStarbase(constructor, nullptr);
    screen->Show();
    model = view->GetModelNode();
    // Here the model itself is the resource's graphic, whereas the starbase's model above only
    // contains one.
    EXPECT_NE(dynamic_cast<CResourceGraphic*>(model), nullptr);
    // EXPECT lets the test go on after a failure, so a missing model must not be released.
    if (model != nullptr) {
        model->Release();
    }
    screen->Hide(1);
    // Every pointer to the resource is cleared and the old count restored before it is deleted.
    constructor->pTargetResource = nullptr;
    galaxy->resources[0] = nullptr;
    galaxy->resourceCount = resourcesBefore;
    delete ground;
    // The same constructor with no target left: the site is empty, so the preview must have
    // dropped the earlier model.
    screen->SetConstructorAndStarbase(constructor, nullptr);
    screen->Show();
    model = view->GetModelNode();
    EXPECT_EQ(model, nullptr);
    if (model != nullptr) {
        model->Release();
    }
    // The window outlives the local map, so the view gives up its model here.
    view->RemoveModel();
}

// With no human playing, the terror star is offered by what the observed civilization knows.
TEST_F(StarbaseWndTest, TheTerrorStarIsOfferedByTheViewedCivilizationsKnowledge) {
    classTech* terror = galaxy->FindOrAddTech("TerrorStar0");
    classCivilization* observed = &PlaceCivilization(*galaxy, 2);
    observed->SetTechTreeObject(galaxy->FindOrAddGameTechTree("ShipScreensTree"));
    // The technology is first put into the observed civilization's tree and then marked known; the
    // check below makes sure that both took effect.
    observed->AddTechToTree(terror->id);
    observed->MarkTechKnown(terror->id);
    ASSERT_TRUE(observed->HasTechNamed("TerrorStar0"));
    classStarShip* constructor = Constructor(8, 8, "Dreadwright");
    const std::string terrorName = GameString("StarbaseWnd", "TerrorStar");
    struct Case {
        int32_t aiTest;
        bool offered;
    };
    // Civilization 2 is observed in both cases. With the switch at 0 the player's own knowledge
    // counts and the terror star is missing; with 1 it is civilization 2's, and the row appears.
    for (const Case& c : {Case{0, false}, Case{1, true}}) {
        Shell().switches.aiTest = c.aiTest;
        g_observedPlayer = 2;
        screen->SetConstructorAndStarbase(constructor, nullptr);
        screen->Show();
        const std::vector<std::string> names = RowNames();
        EXPECT_EQ(std::find(names.begin(), names.end(), terrorName) != names.end(), c.offered) << c.aiTest;
        screen->Hide(1);
    }
    // The switch and the observed player are global, so they are put back or they would leak into
    // later tests.
    Shell().switches.aiTest = 0;
    g_observedPlayer = 0;
}

TEST_F(StarbaseWndTest, AConstructorNextToItsTargetCrystalOffersOnlyTheAscensionBase) {
    classStarShip* constructor = Constructor(5, 5, "Seeker");
    auto crystal = std::make_unique<CAscensionCrystal>();
    // Column 6 against the constructor's column 5 in the same row: directly beside it, not on the
    // same tile.
    crystal->SetPosition(TileCentre(6, 5));
    constructor->pTargetCrystal = crystal.get();
    screen->SetConstructorAndStarbase(constructor, nullptr);
    screen->Show();
    EXPECT_EQ(RowNames(), std::vector<std::string>({GameString("StarbaseWnd", "AscensionStarbase")}));
    // While founding, a row's data holds the starbase type it stands for.
    EXPECT_EQ(screen->GetChoiceList()->GetEntry(0)->GetEntryData(), kStarbaseAscension);
    // The crystal is owned by this test and ends with it, so the ship lets go of it first.
    constructor->pTargetCrystal = nullptr;
}

TEST_F(StarbaseWndTest, AModuleRowShowsTheOverallOrTheLastPositiveValue) {
    classStarShip* base = Starbase(6, 6, kStarbaseMilitary);
    screen->SetConstructorAndStarbase(nullptr, base);
    screen->Show();
    // Beam 3 and missile 0 and mass driver 2: the last positive (mass drivers) is shown.
    auto* row = dynamic_cast<CStarbaseEntryWnd*>(screen->GetChoiceList()->GetEntry(0));
    ASSERT_NE(row, nullptr);
    // Confirms that the first row is the gun battery, as the expected text depends on its three
    // values.
    ASSERT_EQ(row->GetModule(), guns);
    EXPECT_EQ(row->GetDetails(), std::string(GameString("StarbaseAbilities", "MassDrivers")) + " +2");
    const std::array<const char*, 3> keys = {"Beam", "Missiles", "MassDrivers"};
    // One value is 0, so there is no overall line. Beam 3 and missiles 4 are both positive and the
    // later one wins.
    EXPECT_EQ(DescribeThreeValues({3.0f, 4.0f, 0.0f}, "OverallAttack", keys),
              std::string(GameString("StarbaseAbilities", "Missiles")) + " +4");
    // Now that all three are positive the overall line takes over. Its +3 is neither the largest
    // value, 4, nor the last, 1.
    EXPECT_EQ(DescribeThreeValues({3.0f, 4.0f, 1.0f}, "OverallAttack", keys),
              std::string(GameString("StarbaseAbilities", "OverallAttack")) + " +3");
    // Being above zero is not enough: 0.4 gives no line at all, not even a +0.
    EXPECT_EQ(DescribeThreeValues({0.0f, 0.4f, 0.0f}, "OverallAttack", keys), "");
    // A paid general module shows its cost.
    auto* docking = dynamic_cast<CStarbaseEntryWnd*>(screen->GetChoiceList()->GetEntry(1));
    ASSERT_NE(docking, nullptr);
    EXPECT_NE(docking->GetDetails().find(std::string(GameString("StarbaseAbilities", "ExtraCost")) + " 10"),
              std::string::npos);
}

} // namespace

namespace {
// A constructor of the player reaching its own starbase, through the running program's hooks and
// the real message box: asked first whether to upgrade when the player wants the question (Yes
// opens the module choice), the module choice at once when not; a fleet's constructors likewise.
class StarbaseQuestionTest : public StarbaseWndTest {
protected:
    // Adds the live hooks and a real message box to the starbase fixture. Both windows are hidden
    // before a test starts, so one that is visible later was opened by the popup queue.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StarbaseWndTest::SetUp());
        InstallShipScreens(&link);
        box = std::make_unique<CMessageBoxWnd>(GetDesktopWindow());
        box->Hide(1);
        box->Create();
        ASSERT_EQ(box->CreateSprite(device.Get()), gfx::kOk);
        SetCreatedScreen("CMessageBoxWnd", box.get());
        screen->Hide(1);
        // The modules need no technology, as the game's files write it (empty slots are 0), so that
        // the ship's own count of what the starbase can still take finds them.
        for (int32_t id = 0; id < galaxy->starbaseModuleCount; ++id) {
            // Replaces the -1 that Module() wrote into every slot, for all modules including the
            // placeholder.
            galaxy->FindStarbaseModule(id)->anTechRequirements.fill(0);
        }
        base = Starbase(3, 3, kStarbaseMilitary);
        base->SetId(70);
    }
    void TearDown() override {
        // The preference is kept outside the fixture and one test turns it off, so it is set back
        // to asking each time.
        GameFolders().Preferences().SetInt("Prompts", "PromptToUpgradeStarbase", 1);
        // Questions still waiting are dropped and the hooks taken out before the windows they
        // would use are destroyed.
        Shell().popups->Clear(0);
        InstallShipScreens(nullptr);
        DropWindow(box);
        StarbaseWndTest::TearDown();
    }
    // The constructor steps onto the starbase's tile as the player ordered it there.
    void Arrive(classStarShip& constructor) {
        // The way of moving is set before the meeting, so the ship counts as one sent onto the
        // tile and not as passing through.
        constructor.nMoveMode = kMoveAnimatedEnter;
        constructor.OnMeetShip(base);
    }
    // Looks at the waiting popups without taking any of them, so a test can check the queue before
    // running it.
    static std::vector<int32_t> Kinds() {
        std::vector<int32_t> kinds;
        for (size_t i = 0; i < Shell().popups->Count(); ++i) {
            kinds.push_back(Shell().popups->KindAt(i));
        }
        return kinds;
    }
    // Frames of the popup queue until the starbase window shows (or the queue is empty).
    bool StarbaseWindowOpens() {
        // Limited to four updates, so a window that never opens makes the test fail instead of
        // hang.
        for (int32_t frame = 0; frame < 4 && screen->IsHiddenInTree() != 0; ++frame) {
            Shell().popups->Update();
        }
        return screen->IsHiddenInTree() == 0;
    }

    // Installed by its address, so it has to last until TearDown has taken the hooks out again.
    ShipScreensLink link;
    std::unique_ptr<CMessageBoxWnd> box;
    classStarShip* base = nullptr;
};

TEST_F(StarbaseQuestionTest, AConstructorOnItsStarbaseIsAskedAndYesOpensTheModuleChoice) {
    classStarShip* constructor = Constructor(3, 3, "Builder");
    constructor->SetId(71);
    Arrive(*constructor);
    // Only the question is queued. The module choice must not be waiting behind it, since the
    // player could still say no.
    ASSERT_EQ(Kinds(), std::vector<int32_t>{kPopupMessageBox}) << "the player is asked";
    EXPECT_NE(QueuedTexts().front().find(base->GetName()), std::string::npos) << QueuedTexts().front();
    Shell().popups->Update();
    ASSERT_EQ(box->IsHiddenInTree(), 0);
    WriteShot(*box, "MessageBox_UpgradeStarbase.png");
    // Yes sits on the box's cancel button here, so clicking that one accepts.
    ASSERT_TRUE(ClickWindow(*box->GetCancelButton()));
    EXPECT_NE(box->IsHiddenInTree(), 0) << "Yes answers the question";
    ASSERT_TRUE(StarbaseWindowOpens()) << "Yes opens the module choice";
    EXPECT_EQ(screen->GetStarbase(), base);
    EXPECT_EQ(screen->GetConstructorCount(), 1);
    // Opening the choice changes nothing on the starbase: the constructor is still counted and no
    // module is fitted.
    EXPECT_EQ(base->GetStarbase()->CountModules(), 0) << "nothing is fitted before the player chose";
}

TEST_F(StarbaseQuestionTest, WithoutTheQuestionTheModuleChoiceOpensAtOnceAlsoForAFleet) {
    GameFolders().Preferences().SetInt("Prompts", "PromptToUpgradeStarbase", 0);
    classStarShip* constructor = Constructor(3, 3, "Builder");
    constructor->SetId(71);
    Arrive(*constructor);
    // With the preference at 0 the pair of constructor and starbase is queued directly, with no
    // message box before it.
    ASSERT_EQ(Kinds(), std::vector<int32_t>{kPopupStarbasePair});
    ASSERT_TRUE(StarbaseWindowOpens());
    EXPECT_EQ(screen->GetStarbase(), base);
    screen->Hide(1);
    // Lets the queue finish with the closed window, so the fleet's request starts from a clean
    // state.
    Shell().popups->Update();

    CFleet* fleet = AddFleet(0, 3, 3, 2, "Work Fleet");
    classStarShip* member = Constructor(3, 3, "Member");
    classStarShip* escort = AddShip(0, 3, 3, warshipDesign, "Escort");
    int32_t id = 80;
    // The cast gives the list one element type, as the fleet is a kind of ship too. The fleet gets
    // id 80, the member 81 and the escort 82.
    for (classStarShip* ship : {static_cast<classStarShip*>(fleet), member, escort}) {
        ship->SetId(id++);
    }
    ASSERT_EQ(fleet->AddShip(member), 1);
    ASSERT_EQ(fleet->AddShip(escort), 1);
    // The fleet is asked directly, without stepping onto the tile, but has to end in the same
    // window.
    fleet->UpgradeStarbaseWithConstructors(base);
    ASSERT_TRUE(StarbaseWindowOpens()) << "the fleet's constructors choose the module";
    EXPECT_EQ(screen->GetStarbase(), base);
    // Only a lower bound: the member must be among the constructors, while the exact number is
    // left open.
    EXPECT_GE(screen->GetConstructorCount(), 1);
}
} // namespace
