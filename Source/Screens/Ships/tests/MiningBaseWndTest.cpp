// The mining base dialog on its package over a small seeded galaxy: one row per kind with a first
// module, Accept disabled until a row is activated, the time left less the field's progress, the
// truck sent to work on Accept, and the rows of a second game's modules.
#include "ShipScreensTestSupport.h"

#include "Galaxy/AsteroidField.h"
#include "Galaxy/Planet.h"
#include "Rules/MiningBaseModule.h"
#include "Screens/Ships/MiningBaseEntryWnd.h"
#include "Screens/Ships/MiningBaseWnd.h"
#include "Screens/Ships/ShipScreens.h"
#include "Window/CustomListBox.h"

namespace {

class MiningBaseWndTest : public ShipScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShipScreenTest::SetUp());
        AddModules("Core Drill");
        auto* planet = new classPlanet;
        planet->SetId(0);
        planet->SetOwner(0);
        planet->SetSectorMapper(mapper);
        planet->SetPosition(TileCentre(2, 2));
        galaxy->planets[0] = planet;
        galaxy->planetCount = 1;
        field = std::make_unique<CAsteroidField>();
        field->SetId(0);
        field->SetPosition(TileCentre(3, 3));
        classShipTypes* truckDesign = Design("Truck", {Component(kComponentHull, "Small Hull", {})});
        truckDesign->currentStats.abilityFlags |= kShipAbilitySpaceTruck;
        truck = AddShip(0, 3, 3, truckDesign, "Digger");
        truck->nAbilities |= kShipAbilitySpaceTruck;
        screen = std::make_unique<CMiningBaseWnd>(GetDesktopWindow());
        SetCreatedScreen("CMiningBaseWnd", screen.get());
        ASSERT_EQ(screen->CreateSprite(device.Get()), gfx::kOk);
    }
    void TearDown() override {
        if (screen) {
            GetDesktopWindow()->RemoveChild(screen.get());
            screen.reset();
        }
        ShipScreenTest::TearDown();
    }
    // The first modules of research, morale and industry (none for population growth).
    void AddModules(const std::string& prefix) {
        galaxy->AddMiningModule("ResearchMiningBase00", (prefix + " Lab").c_str(), "", 6, 2, 40, "",
                                "Studies the rock.", "AsteroidFieldMiningBase0", "gfx/Thumbnails/Mine.png");
        galaxy->AddMiningModule("MoraleMiningBase00", (prefix + " Resort").c_str(), "", 5, 1, 30, "", "Rest.",
                                "AsteroidFieldMiningBase0", "");
        galaxy->AddMiningModule("IndustrialMiningBase00", (prefix + " Smelter").c_str(), "", 8, 3, 50, "",
                                "Smelts ore.", "AsteroidFieldMiningBase0", "");
    }
    std::vector<std::string> RowNames() const {
        std::vector<std::string> names;
        CCustomListBox* list = screen->GetKindList();
        for (int32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            CCustomListBoxEntry* entry = list->GetEntry(i);
            names.push_back(entry->GetFieldText(entry->GetObjId("MiningBase_Entry_Name_Title")));
        }
        return names;
    }

    std::unique_ptr<CAsteroidField> field;
    classStarShip* truck = nullptr;
    std::unique_ptr<CMiningBaseWnd> screen;
};

TEST_F(MiningBaseWndTest, AcceptWaitsForAKindAndSendsTheTruckToBuildIt) {
    field->SetConstructionProgress(2);
    screen->Show();
    screen->SetTarget(truck, field.get());
    screen->Refresh();
    EXPECT_EQ(RowNames(), std::vector<std::string>({"Core Drill Lab", "Core Drill Resort", "Core Drill Smelter"}));
    EXPECT_TRUE(Disabled(*screen, "MiningBase_Accept_Button"));
    EXPECT_EQ(Text(*screen, "MiningBase_Time_Value"), "");
    CCustomListBoxEntry* industry = screen->GetKindList()->GetEntry(2);
    EXPECT_EQ(industry->GetFieldText(industry->GetObjId("MiningBase_Entry_Bonus_Vlaue")),
              std::string("+3 ") + GameString("MiningBaseWnd", "Industrial"));
    EXPECT_EQ(industry->GetFieldText(industry->GetObjId("MiningBase_Entry_Cost_Value")),
              std::string("50 ") + GameString("Units", "Money"));
    // Activating the industry row chooses kind 4: 8 turns less the 2 done.
    screen->GetKindList()->SelectEntryByData(4, 1);
    EXPECT_EQ(screen->GetChosenKind(), 4);
    EXPECT_FALSE(Disabled(*screen, "MiningBase_Accept_Button"));
    EXPECT_EQ(Text(*screen, "MiningBase_Time_Value"), std::string("6 ") + GameString("Units", "TimeUnit"));
    ExpectCleanLog();
    WriteShot(*screen, "MiningBaseWnd.png");
    Click(*screen, "MiningBase_Accept_Button");
    EXPECT_EQ(field->GetMiningKind(), 4);
    EXPECT_NE(screen->IsHiddenInTree(), 0);
}

TEST_F(MiningBaseWndTest, CancelSendsNobodyAndASecondGameShowsItsOwnModules) {
    screen->Show();
    screen->SetTarget(truck, field.get());
    screen->Refresh();
    const int32_t kindBefore = field->GetMiningKind();
    screen->GetKindList()->SelectEntryByData(1, 1);
    Click(*screen, "MiningBase_Cancel_Button");
    EXPECT_EQ(field->GetMiningKind(), kindBefore);
    EXPECT_NE(screen->IsHiddenInTree(), 0);
    // A new game brings other modules: the next choice lists them, not the first game's.
    for (QVLinkedList* node = galaxy->miningModules; node != nullptr; node = node->GetNext()) {
        auto* module = static_cast<CAsteroidFieldMiningBaseModule*>(node);
        module->displayName = "Second " + module->displayName;
    }
    screen->SetTarget(truck, field.get());
    screen->Show();
    EXPECT_EQ(RowNames(), std::vector<std::string>(
                              {"Second Core Drill Lab", "Second Core Drill Resort", "Second Core Drill Smelter"}));
    EXPECT_EQ(screen->GetChosenKind(), 0);
    EXPECT_TRUE(Disabled(*screen, "MiningBase_Accept_Button"));
}

TEST_F(MiningBaseWndTest, PopupKind46HandsTheTruckAndFieldToTheDialog) {
    RegisterShipScreens();
    PopupRequest request;
    request.Ship = truck;
    request.Object = field.get();
    Shell().popups->Add(kPopupMiningBase, request);
    Shell().popups->Update();
    EXPECT_EQ(screen->IsHiddenInTree(), 0);
    EXPECT_EQ(RowNames().size(), 3u);
    InstallShipScreens(nullptr);
}

} // namespace
