// The ship side panel on its package over a small seeded galaxy: an own warship's figures, texts
// and order buttons, an alien ship, an own starbase, the level bar at a threshold, the breakdown
// tooltips and the truncation of starbase assistance, and a null ship leaving the panel as it was.
#include "ShipScreensTestSupport.h"

#include "Foundation/FormatString.h"
#include "Screens/Ships/ShipContextWnd.h"
#include "Screens/Ships/StrengthBreakdown.h"
#include "MapView/ModelViewWindow.h"
#include "Rendra/SceneNode.h"

namespace {

// Shows ships in the side panel and compares its controls with figures worked out from the same
// ship and with labels from the same string table, so the tests do not depend on the wording.
// SetUp prepares one warship design and a visible panel; a test adds a ship, changes its state and
// passes it to SetShip, which fills the controls. State changed after that needs a refresh or an
// order button to appear. The panel finds its ship again by id, so a ship may leave the galaxy
// while it is shown.
class ShipContextWndTest : public ShipScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShipScreenTest::SetUp());
        g_currentPlayer = 0;
        // The Class value of 1 puts the damage in attack[1] and, for the shield below, the
        // absorption in defence[1]; the other classes of this design stay at zero.
        beam = Component(kComponentWeapon, "Lumen Beam", {{"Damage", 6}, {"Class", 1}});
        shield = Component(kComponentDefense, "Deflector", {{"Absorption", 4}, {"Class", 1}});
        hull = Component(kComponentHull, "Medium Hull", {});
        warshipDesign = Design("Lancer", {hull, beam, shield});
        ASSERT_NO_FATAL_FAILURE(MakeOnDesktop(panel));
        // The panel must be visible, because Hidden asks about the whole window tree and would
        // report every control of a hidden panel as hidden.
        panel->Show();
    }
    void TearDown() override {
        DropWindow(panel);
        ShipScreenTest::TearDown();
    }
    // A control that cannot be found counts as hidden too.
    bool Hidden(const char* control) const {
        MWin* w = panel->GetField(panel->GetObjId(control));
        return w == nullptr || w->IsHiddenInTree() != 0;
    }
    // A missing control and a control without a tooltip both give an empty string.
    std::string Tip(const char* control) const {
        MWin* w = panel->GetField(panel->GetObjId(control));
        return w != nullptr && w->GetToolTip() != nullptr ? w->GetToolTip() : std::string();
    }
    static std::string Key(const char* key) { return GameString("ShipContextWnd", key); }

    CComponentDef* beam = nullptr;
    CComponentDef* shield = nullptr;
    CComponentDef* hull = nullptr;
    classShipTypes* warshipDesign = nullptr;
    std::unique_ptr<CShipContextWnd> panel;
};

TEST_F(ShipContextWndTest, AnOwnWarshipShowsItsFiguresTextsAndOrders) {
    classStarShip* ship = AddShip(0, 3, 3, warshipDesign, "Vigilant");
    // Two different numbers, so that the "2 / 3" looked for below also fixes their order.
    ship->nMovesLeft = 2;
    ship->nTotalMoves = 3;
    panel->SetShip(ship);
    EXPECT_EQ(panel->GetShip(), ship);
    EXPECT_TRUE(panel->IsShowing(ship));
    EXPECT_TRUE(panel->HasLiveShip());
    EXPECT_EQ(Text(*panel, "ShipContext_Name_Title"), "Vigilant");
    EXPECT_EQ(Text(*panel, "ShipContext_HP_Value"),
              FormatText("%ld/%ld", ship->UpdateHitPoints(), ship->CalcMaxHitPoints()));
    EXPECT_EQ(Text(*panel, "ShipContext_Level_Title"), Key("Level") + " 0");
    EXPECT_EQ(Text(*panel, "ShipContext_Dest_Value"), Key("NoDestination"));
    // Beam and shield carry the design's values; the other classes are zero.
    const StrengthBreakdown strength = ReadStrength(*ship);
    EXPECT_EQ(Text(*panel, "ShipContext_Beam_Value"), std::to_string(strength.attack[1].Total()));
    EXPECT_EQ(Text(*panel, "ShipContext_Shield_Value"), std::to_string(strength.defence[1].Total()));
    // Without this, a beam that counted for nothing would still match, as both sides would read
    // "0".
    EXPECT_GT(strength.attack[1].Total(), 0);
    for (const char* zero : {"ShipContext_Mass_Value", "ShipContext_Missile_Value", "ShipContext_Armor_Value",
                             "ShipContext_Point_Value"}) {
        EXPECT_EQ(Text(*panel, zero), "0") << zero;
    }
    const std::string beamTip = StrengthTooltip(true, 1, strength.attack[1]);
    EXPECT_EQ(Tip("ShipContext_Beam_Value"), beamTip);
    // The icon carries the same breakdown as the figure beside it.
    EXPECT_EQ(Tip("ShipContext_Beam_Image"), beamTip);
    EXPECT_NE(beamTip.find(GameString("FleetCombatWnd", "BeamTitle")), std::string::npos);
    // The text block: owner, class, moves, sensors and range.
    const std::string block = Text(*panel, "ShipContext_FText");
    EXPECT_NE(block.find(Key("Class") + " Lancer Class"), std::string::npos) << block;
    EXPECT_NE(block.find(Key("MovesLeft") + " 2 / 3"), std::string::npos) << block;
    // Orders: a warship cannot construct; sentry and guard flip and relabel.
    EXPECT_TRUE(Disabled(*panel, "ShipContext_Construct"));
    // A disabled button keeps its normal label.
    EXPECT_EQ(Text(*panel, "ShipContext_Construct"), Key("Construct"));
    for (const char* name : {"ShipContext_Sentry", "ShipContext_Guard", "ShipContext_Destroy", "ShipContext_Upgrade",
                             "ShipContext_Assign_Button"}) {
        EXPECT_FALSE(Disabled(*panel, name)) << name;
        EXPECT_FALSE(Hidden(name)) << name;
    }
    WriteShot(*panel, "ShipContextWnd.png");
    // 1 means the panel took the click.
    EXPECT_EQ(Click(*panel, "ShipContext_Sentry"), 1);
    EXPECT_NE(ship->bSentry, 0);
    // The label names what the next click will do, so it changes along with the flag.
    EXPECT_EQ(Text(*panel, "ShipContext_Sentry"), Key("UnSentry"));
    EXPECT_EQ(Click(*panel, "ShipContext_Sentry"), 1);
    EXPECT_EQ(ship->bSentry, 0);
    EXPECT_EQ(Click(*panel, "ShipContext_Guard"), 1);
    EXPECT_NE(ship->bGuard, 0);
    EXPECT_EQ(Text(*panel, "ShipContext_Guard"), Key("UnGuard"));
    ExpectCleanLog();
}

TEST_F(ShipContextWndTest, AnAlienShipHidesTheOrdersAndKeepsItsDestinationUnknown) {
    // The same design as the own warship with only the owner changed, so every difference below
    // comes from ownership.
    classStarShip* ship = AddShip(1, 4, 4, warshipDesign, "Raider");
    panel->SetShip(ship);
    for (const char* name :
         {"ShipContext_Construct", "ShipContext_Sentry", "ShipContext_Guard", "ShipContext_Destroy"}) {
        EXPECT_TRUE(Hidden(name)) << name;
    }
    EXPECT_TRUE(Disabled(*panel, "ShipContext_Upgrade"));
    EXPECT_TRUE(Disabled(*panel, "ShipContext_Assign_Button"));
    // Assign is greyed out but stays in view, unlike the four order buttons above.
    EXPECT_FALSE(Hidden("ShipContext_Assign_Button"));
    EXPECT_EQ(Text(*panel, "ShipContext_Dest_Value"), Key("DestinationUnknown"));
    // Strength and text block are filled for an alien ship as well; only its destination is
    // withheld.
    EXPECT_NE(Text(*panel, "ShipContext_Beam_Value"), "");
    EXPECT_NE(Text(*panel, "ShipContext_FText"), "");
    // Orders on an alien ship cannot be given (their buttons are hidden above): it keeps its own.
    EXPECT_NE(WhyNotClickable(*panel->GetField(panel->GetObjId("ShipContext_Sentry"))), "");
    EXPECT_EQ(ship->bSentry, 0);
    // After a move the destination shows until the next full refresh.
    panel->RefreshMovement();
    EXPECT_EQ(Text(*panel, "ShipContext_Dest_Value"), Key("NoDestination"));
    panel->Refresh();
    EXPECT_EQ(Text(*panel, "ShipContext_Dest_Value"), Key("DestinationUnknown"));
    WriteShot(*panel, "ShipContextWnd_Alien.png");
    ExpectCleanLog();
}

TEST_F(ShipContextWndTest, AnOwnStarbaseHasNoDestinationSentryGuardOrAssign) {
    classStarShip* base = AddShip(0, 6, 6, Design("Outpost", {hull}), "Outpost One");
    // AddShip gives an ordinary ship. The ability flag and the starbase record turn it into a
    // base, and both are in place before the panel reads it.
    base->nAbilities |= kShipAbilityStarbase;
    base->pStarbase = std::make_unique<classStarbase>(0);
    base->pStarbase->nType = kStarbaseMilitary;
    // Set on purpose: a ship on sentry would read UnSentry, so the plain label below shows that a
    // base ignores the flag.
    base->bSentry = 1;
    panel->SetShip(base);
    EXPECT_EQ(Text(*panel, "ShipContext_Dest_Value"), "");
    EXPECT_TRUE(Disabled(*panel, "ShipContext_Sentry"));
    EXPECT_TRUE(Disabled(*panel, "ShipContext_Guard"));
    EXPECT_EQ(Text(*panel, "ShipContext_Sentry"), Key("Sentry"));
    EXPECT_EQ(Text(*panel, "ShipContext_Guard"), Key("Guard"));
    EXPECT_TRUE(Hidden("ShipContext_Assign_Button"));
    EXPECT_TRUE(Disabled(*panel, "ShipContext_Upgrade"));
    ExpectCleanLog();
}

TEST_F(ShipContextWndTest, ANullShipLeavesTheControlsAsTheyWere) {
    classStarShip* ship = AddShip(0, 3, 3, warshipDesign, "Vigilant");
    panel->SetShip(ship);
    // Only the panel's ship is cleared; the controls are not redrawn, which is why the old name is
    // still found below.
    panel->SetShip(nullptr);
    EXPECT_EQ(panel->GetShip(), nullptr);
    EXPECT_FALSE(panel->HasLiveShip());
    EXPECT_EQ(Text(*panel, "ShipContext_Name_Title"), "Vigilant");
    // Clicks without a ship are taken and do nothing.
    EXPECT_EQ(Click(*panel, "ShipContext_Sentry"), 1);
    EXPECT_EQ(ship->bSentry, 0);
}

TEST_F(ShipContextWndTest, AShipDestroyedAndFreedSinceItWasShownIsForgottenAtTheNextRefresh) {
    // A second ship that stays in the galaxy, to show that a click after the loss does not land on
    // another ship.
    classStarShip* keep = AddShip(0, 2, 2, warshipDesign, "Keeper");
    // Made by hand rather than through AddShip, because this test frees it itself.
    auto* doomed = new classStarShip;
    // Ships of a galaxy carry their own ids; the panel finds its ship again by id.
    doomed->SetId(9001);
    doomed->SetOwner(0);
    doomed->SetName("Doomed");
    doomed->pShipType = warshipDesign;
    doomed->SetActive(1);
    doomed->AddToList(galaxy->shipList);
    panel->SetShip(doomed);
    EXPECT_TRUE(panel->HasLiveShip());
    EXPECT_EQ(Text(*panel, "ShipContext_Name_Title"), "Doomed");
    // The ship leaves the galaxy and is freed; the panel must not read it again.
    doomed->RemoveFromList(galaxy->shipList);
    delete doomed;
    // Already false before any refresh: the answer comes from looking the id up, not from the
    // freed ship.
    EXPECT_FALSE(panel->HasLiveShip());
    panel->Refresh();
    panel->RefreshMovement();
    EXPECT_EQ(Click(*panel, "ShipContext_Sentry"), 1);
    // The stale pointer has been dropped, not merely skipped.
    EXPECT_EQ(panel->GetShip(), nullptr);
    EXPECT_EQ(keep->bSentry, 0);
}

TEST_F(ShipContextWndTest, TheLevelBarMeasuresAgainstTheLevelAfterNextAtTheThreshold) {
    classStarShip* ship = AddShip(0, 3, 3, warshipDesign, "Vigilant");
    // Experience needed for levels 1 and 2. Below the first the bar runs towards it; on reaching
    // it the bar runs towards the second.
    const auto next = static_cast<uint32_t>(ship->GetLevelThreshold(1));
    const auto after = static_cast<uint32_t>(ship->GetLevelThreshold(2));
    // With a threshold of 1, half of it would be 0 and the first case would test nothing.
    ASSERT_GT(next, 1u);
    ship->nExperience = static_cast<int32_t>(next / 2);
    // Whole-number arithmetic from left to right: with a threshold of 15, half is 7, and 700 / 15
    // gives 46.
    EXPECT_EQ(CShipContextWnd::LevelProgress(*ship), next / 2 * 100u / next);
    ship->nExperience = static_cast<int32_t>(next);
    // The bar does not start again from zero at a new level: with thresholds of 10 and 25, a ship
    // at exactly 10 shows 1000 / 25 = 40.
    EXPECT_EQ(CShipContextWnd::LevelProgress(*ship), next * 100u / after);
    ship->nExperience = 0;
    EXPECT_EQ(CShipContextWnd::LevelProgress(*ship), 0u);
}

TEST_F(ShipContextWndTest, TheTextBlockPutsTheUnitsRightAfterTheFigures) {
    classStarShip* ship = AddShip(0, 3, 3, warshipDesign, "Vigilant");
    panel->SetShip(ship);
    const std::string block = Text(*panel, "ShipContext_FText");
    const std::string sensors =
        FormatText("%s %ld%s", Key("SensorRange").c_str(), ship->GetSensorRange(), GameString("ShipStr", "SensorUnit"));
    const std::string range =
        FormatText("%s %2.1f%s", Key("Range").c_str(),
                   static_cast<double>(static_cast<float>(static_cast<uint32_t>(ship->GetRange()))) / 15.0,
                   GameString("ShipStr", "RangeUnit"));
    EXPECT_NE(block.find(sensors), std::string::npos) << block;
    EXPECT_NE(block.find(range), std::string::npos) << block;
}

TEST_F(ShipContextWndTest, AClickOnTheNameOrRenameNamesAnyShownShip) {
    for (int32_t owner : {0, 1}) {
        // The column moves with the owner, which keeps the two ships on separate tiles.
        classStarShip* ship = AddShip(owner, 3 + owner, 3, warshipDesign, owner == 0 ? "Vigilant" : "Raider");
        panel->SetShip(ship);
        SCOPED_TRACE(owner);
        ExpectNamingPromptFrom(*panel, {"ShipContext_Name_Title", "ShipContext_Rename_Button"});
    }
}

TEST_F(ShipContextWndTest, WithTheMapViewAStarbaseShowsAsTheMapDrawsItOnItsResource) {
    ScreenMapView map(galaxy.get());
    classStarShip* base = AddShip(0, 6, 6, Design("Outpost", {hull}), "Outpost One");
    base->nAbilities |= kShipAbilityStarbase;
    base->pStarbase = std::make_unique<classStarbase>(0);
    base->pStarbase->nType = kStarbaseMining;
    // The resource lies under the base before the panel builds its model, which has to include it.
    classResource* resource = PlaceResourceUnder(*base);
    panel->SetShip(base);
    ASSERT_NE(panel->GetModelView(), nullptr);
    // The node comes with a reference that the test has to give back, hence the Release below.
    ISceneNode* model = panel->GetModelView()->GetModelNode();
    EXPECT_NE(model, nullptr);
    EXPECT_TRUE(HoldsResourceGraphic(model)) << "the resource it stands on";
    // EXPECT_NE does not stop the test, so the pointer may still be null here.
    if (model != nullptr) {
        model->Release();
    }
    // The model showing the resource goes before the resource itself.
    panel->GetModelView()->RemoveModel();
    RemoveResource(*base, resource);
}

// Needs no galaxy or window, so it runs without the fixture.
TEST(StrengthBreakdown, AssistanceIsTruncatedTowardZero) {
    const struct {
        float assistance;
        int32_t counted;
    } cases[] = {{2.9f, 2}, {-0.5f, 0}, {-2.9f, -2}, {0.0f, 0}, {3.0f, 3}};
    // The negative cases tell truncation from rounding down, which would turn -0.5 into -1 and
    // -2.9 into -3; 2.9 giving 2 rules out rounding to nearest.
    for (const auto& c : cases) {
        EXPECT_EQ(TruncateAssistance(c.assistance), c.counted) << c.assistance;
    }
    const StrengthParts parts{5, 2, -1};
    // The parts are simply added, negative ones included: 5 + 2 - 1.
    EXPECT_EQ(parts.Total(), 6);
}

// The text block opens with the owner's shown name, not the race's internal one.
TEST_F(ShipContextWndTest, TheTextBlockOpensWithTheOwnersShownName) {
    // The two names differ, so the first line shows which of them was used.
    galaxy->GetCivilization(0)->displayName = "Lumen Concord";
    galaxy->GetCivilization(0)->name = "Lumen";
    classStarShip* ship = AddShip(0, 3, 3, warshipDesign, "Vigilant");
    panel->SetShip(ship);
    const std::string block = Text(*panel, "ShipContext_FText");
    // The first line alone is compared; a block without a line break would be compared whole.
    EXPECT_EQ(block.substr(0, block.find('\n')), "Lumen Concord") << block;
}

} // namespace
