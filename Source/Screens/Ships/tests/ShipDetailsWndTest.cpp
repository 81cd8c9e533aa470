// The ship details screen on its package over a small seeded galaxy: the readout of a design with
// one component of each class, the rows and figures of a ship, a troop ship's cargo row, a foreign
// ship, a fleet's member list, a starbase, a design without a ship, Last/Next, the order toggles,
// the Build button's starbase limit, the hand-over from popup kind 32, and a fleet drawn as the map draws it.
#include "ShipScreensTestSupport.h"

#include "Foundation/FormatString.h"
#include "Graphics/FleetGraphic.h"
#include "MapView/ModelViewWindow.h"
#include "Screens/Ships/ShipDataReadout.h"
#include "Screens/Ships/ShipDetailsEntryWnd.h"
#include "Screens/Ships/ShipDetailsWnd.h"
#include "Screens/Ships/ShipOverlayPicture.h"
#include "Screens/Ships/ShipScreens.h"

namespace {

// Each test gets a newly built screen on the desktop window and one warship design, Lancer, whose
// beam, shield and drive figures (6, 4 and 3) recur in the expectations. Tests put ships into the
// galaxy, show them through ShowShip, press buttons by field name, then read back rows, texts or
// the ship's own flags.
class ShipDetailsWndTest : public ShipScreenTest {
protected:
    // A fatal failure inside the base setup only returns from that function, so the macro is
    // needed to stop here too, before the components and the device are used.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShipScreenTest::SetUp());
        // Class 1 makes this weapon a beam and the defense below a shield; class 0 would count the
        // same figures as mass and armor, as the readout test shows.
        beam = Component(kComponentWeapon, "Lumen Beam", {{"Damage", 6}, {"Class", 1}});
        shield = Component(kComponentDefense, "Deflector", {{"Absorption", 4}, {"Class", 1}});
        hull = Component(kComponentHull, "Medium Hull", {});
        drive = Component(kComponentDrive, "Ion Drive", {{"Speed", 3}});
        warshipDesign = Design("Lancer", {hull, beam, shield, drive});
        screen = std::make_unique<CShipDetailsWnd>(GetDesktopWindow());
        SetCreatedScreen("CShipDetailsWnd", screen.get());
        ASSERT_EQ(screen->CreateSprite(device.Get()), gfx::kOk);
    }
    // This runs even when SetUp stopped early, hence the check for a screen that was never made.
    // The window leaves the desktop before it is destroyed, so the desktop keeps no pointer to a
    // freed child, and both happen while the base fixture is still set up.
    void TearDown() override {
        if (screen) {
            GetDesktopWindow()->RemoveChild(screen.get());
            screen.reset();
        }
        ShipScreenTest::TearDown();
    }
    // Joins title and value as "title=value" so that one comparison covers both. A missing row
    // gives an empty string, which makes the comparison fail instead of dereferencing null.
    std::string Row(int32_t index) const {
        CShipDetailsEntryWnd* row = screen->GetRow(index);
        return row != nullptr ? row->GetTitle() + "=" + row->GetValue() : std::string();
    }
    // The screen is shown first and given its ship second. A fleet can be passed as well, since it
    // is a kind of ship here.
    void ShowShip(classStarShip* ship) {
        screen->Show();
        screen->SetShip(ship);
    }

    // Filled again by SetUp for every test; the fixture only borrows these and never deletes them.
    CComponentDef* beam = nullptr;
    CComponentDef* shield = nullptr;
    CComponentDef* hull = nullptr;
    CComponentDef* drive = nullptr;
    classShipTypes* warshipDesign = nullptr;
    std::unique_ptr<CShipDetailsWnd> screen;
};

// The design holds two weapons, two defenses and one or more of every other class, so the expected
// text fixes the order of the groups as well as each line. Weapons, defenses and the drive each
// end with a blank line; the entries from the scanner onwards follow one another without one.
TEST_F(ShipDetailsWndTest, TheReadoutGroupsOneComponentOfEachClass) {
    CComponentDef* mass = Component(kComponentWeapon, "Rail Gun", {{"Damage", 5}, {"Class", 0}});
    CComponentDef* armor = Component(kComponentDefense, "Plating", {{"Absorption", 3}, {"Class", 0}});
    CComponentDef* sensor = Component(kComponentSensor, "Scanner", {{"SensorRange", 4}});
    CComponentDef* life = Component(kComponentLifeSupport, "Life Pod", {{"Range", 9}});
    // The zero defense strength must leave no trace: the expected text has the attack bonus of 2
    // and the fleet defense bonus of 5, but no line for the 0.
    CComponentDef* atlas =
        Component(kComponentAtlas, "Command Deck",
                  {{"AtlasAttackStrength", 2}, {"AtlasDefenseStrength", 0}, {"AtlasFleetDefenseStrength", 5}});
    CComponentDef* driver = Component(kComponentDriver, "Booster", {{"DriverStrength", 7}});
    CComponentDef* fortitude = Component(kComponentFortitude, "Bulwark", {{"FortitudeStrength", 8}});
    // This component and the next share one kind and differ in their last argument and attributes.
    // The hold carries no figure, so its line has only a name and a label, while the barracks show
    // their capacity of 12.
    CComponentDef* trade = Component(kComponentOther, "Cargo Hold", {}, "trade");
    CComponentDef* troops = Component(kComponentOther, "Barracks", {{"MaxCapacity", 12}}, "Troops");
    // A structure component has no line in the expected text, so adding it checks that it is left
    // out.
    CComponentDef* structure = Component(kComponentStructure, "Frame", {});
    classShipTypes* design = Design("Omni", {hull, mass, beam, armor, shield, drive, sensor, life, atlas, driver,
                                             fortitude, trade, troops, structure});
    std::string text;
    BuildShipDataReadout(design, text);
    // Builds one component line with its line break. Where the expected text adds a further "\n"
    // after such lines, that one closes a group with a blank line.
    auto entry = [](const char* name, const char* label, int value) {
        return FormatText(GameString("ShipDataReadout", "ComponentEntry"), name, GameString("ShipDataReadout", label),
                          value) +
               "\n";
    };
    std::string expected = "The Omni design.\n\n";
    expected += std::string(GameString("ShipDetailsWnd", "HullSize")) + "\nMedium Hull\n\n";
    expected += std::string(GameString("ShipDetailsWnd", "ShipComponenets")) + "\n";
    expected += entry("Rail Gun", "Mass", 5) + entry("Lumen Beam", "Beam", 6) + "\n";
    expected += entry("Plating", "Armor", 3) + entry("Deflector", "Shield", 4) + "\n";
    expected += entry("Ion Drive", "Speed", 3) + "\n";
    expected += entry("Scanner", "SensorRange", 4) + entry("Life Pod", "Range", 9);
    // The first bonus that is not zero stands on the line with the component's name; the second
    // gets a line of its own with label and value only, so the name is not repeated.
    expected += entry("Command Deck", "AtlasAttack", 2) +
                FormatText(GameString("ShipDataReadout", "ComponentEntryExtraBonus"),
                           GameString("ShipDataReadout", "AtlasFleetDefense"), 5) +
                "\n";
    expected += entry("Booster", "Driver", 7) + entry("Bulwark", "Fortitude", 8);
    expected += FormatText(GameString("ShipDataReadout", "ComponentEntryNoData"), "Cargo Hold",
                           GameString("ShipDataReadout", "Trade")) +
                "\n";
    expected += entry("Barracks", "Capacity", 12);
    EXPECT_EQ(text, expected);
    // The screen's operation gives the same text.
    std::string again;
    CShipDetailsWnd::BuildShipDataReadout(design, again);
    EXPECT_EQ(again, text);
    // The string still holds the whole readout from the call above, so a null design has to empty
    // it, not just return.
    BuildShipDataReadout(nullptr, again);
    EXPECT_EQ(again, "");
}

// Covers the normal case of the player's own ship. The figures are set to differ from one another
// where they could be confused, such as 2 moves left against a drive speed of 3.
TEST_F(ShipDetailsWndTest, AShipShowsItsRowsFiguresReadoutAndOwnButtons) {
    classStarShip* ship = AddShip(0, 4, 4, warshipDesign, "Vigilant");
    ship->nDamage = 5;
    // The maximum is taken here before the level is set, and the level raises it from 20 to 22.
    // The expectation for row 0 therefore reads both numbers from the ship after it has been shown
    // and doesn't repeat them as constants.
    ship->nHitPoints = ship->CalcMaxHitPoints() - 5;
    ship->nMovesLeft = 2;
    ship->nExperience = 120;
    ship->nLevel = 2;
    ship->nMaintenance = 3;
    ShowShip(ship);
    ExpectCleanLog();
    EXPECT_EQ(screen->IsForeign(), 0);
    const std::string unit = GameString("ShipDetailsWnd", "SpeedUnit");
    EXPECT_EQ(Row(0), std::string(GameString("ShipDetailsWnd", "HPTitle")) + "=" +
                          FormatText("%ld/%ld", ship->nHitPoints, ship->CalcMaxHitPoints()));
    EXPECT_EQ(ship->CalcMaxHitPoints(), 22) << "level 2 adds a tenth";
    // The speed row gives the 2 moves left, not the 3 of the Ion Drive.
    EXPECT_EQ(Row(1), std::string(GameString("ShipDetailsWnd", "SpeedTitle")) + "=2 " + unit);
    // Range is kept in map units, 15 to the parsec, and shown with one decimal.
    EXPECT_EQ(Row(3), std::string(GameString("ShipDetailsWnd", "RangeTitle")) + "=" +
                          FormatText("%3.1f %s", static_cast<double>(ship->GetRange()) / 15.0,
                                     GameString("ShipStr", "ParsecAbbreviation")));
    EXPECT_EQ(Row(4), std::string(GameString("ShipDetailsWnd", "XPTitle")) + "=120");
    EXPECT_EQ(Row(5), std::string(GameString("ShipDetailsWnd", "LevelTitle")) + "=2");
    EXPECT_EQ(Row(6), std::string(GameString("ShipDetailsWnd", "MaintenanceTitle")) + "=3 " +
                          GameString("ShipDetailsWnd", "CurrencyAbbreviation"));
    EXPECT_EQ(Text(*screen, "ShipDetails_Beam_Value"), "6");
    EXPECT_EQ(Text(*screen, "ShipDetails_Shield_Value"), "4");
    // Zero because the only weapon is a beam: its 6 must not turn up under mass as well.
    EXPECT_EQ(Text(*screen, "ShipDetails_Mass_Value"), "0");
    EXPECT_EQ(Text(*screen, "Ship_Details_Name_Title"), "Vigilant");
    EXPECT_EQ(Text(*screen, "Ship_Details_Type_Title"), "Lancer Class");
    std::string readout;
    BuildShipDataReadout(warshipDesign, readout);
    // The description has to be exactly what the readout builder returns for the ship's design;
    // the test above checks the wording itself.
    EXPECT_EQ(Text(*screen, "Ship_Details_Description_Text"), readout);
    // Own armed warship: orders and commands usable; it cannot survey or build.
    for (const char* name :
         {"Ship_Details_Sweep_Button", "Ship_Details_Retreat_Button", "Ship_Details_Attack_Button",
          "Ship_Details_Guard_Button", "Ship_Details_Sentry_Button", "Ship_Details_Rally_Button",
          "Ship_Details_Disband_Button", "Ship_Details_Report_Button", "Ship_Details_Upgrade_Button"}) {
        EXPECT_FALSE(Disabled(*screen, name)) << name;
    }
    EXPECT_TRUE(Disabled(*screen, "Ship_Details_Survey_Button"));
    EXPECT_TRUE(Disabled(*screen, "Ship_Details_Build_Button"));
    WriteShot(*screen, "ShipDetailsWnd.png");
}

// A ship whose supply range is fixed, as its owner's territory would give it.
class FixedRangeShip : public classStarShip {
public:
    // The parsec test needs a number that doesn't depend on the galaxy: 45 / 15 gives exactly 3.0.
    int32_t GetRange() override { return 45; }
};

// The handler is a plain function without access to the fixture, so the ship it was called with is
// kept here for the test to read.
classStarShip* g_upgradeAskedFor = nullptr;
void RecordUpgradeRequest(classStarShip* ship) {
    g_upgradeAskedFor = ship;
}

TEST_F(ShipDetailsWndTest, UpgradeClosesTheScreenAndOpensTheUpgradeScreenForTheShip) {
    classStarShip* ship = AddShip(0, 4, 4, warshipDesign, "Vigilant");
    ShowShip(ship);
    // Cleared first, so that a pointer left by an earlier run can't satisfy the comparison below.
    g_upgradeAskedFor = nullptr;
    SetShipUpgradeScreenHandler(&RecordUpgradeRequest);
    ASSERT_FALSE(Disabled(*screen, "Ship_Details_Upgrade_Button"));
    Click(*screen, "Ship_Details_Upgrade_Button");
    // The handler is set through a free function and not through the screen, so it is taken out
    // again before the checks and doesn't stay for later tests.
    SetShipUpgradeScreenHandler(nullptr);
    EXPECT_EQ(g_upgradeAskedFor, ship);
    // A result other than zero means the window or one above it is hidden; this is how the tests
    // tell that the screen has closed.
    EXPECT_NE(screen->IsHiddenInTree(), 0);
}

TEST_F(ShipDetailsWndTest, ARangeOf45ShowsThreeParsecs) {
    // The template argument makes the ship a FixedRangeShip, so the screen's call to GetRange
    // reaches the override and not the real calculation.
    classStarShip* ship = AddShip<FixedRangeShip>(0, 4, 4, warshipDesign, "Vigilant");
    ShowShip(ship);
    EXPECT_EQ(screen->GetRow(3)->GetValue(), std::string("3.0 ") + GameString("ShipStr", "ParsecAbbreviation"));
}

// Row 6 normally shows maintenance. It changes only when the ship has the troops or colony
// ability, and the third case shows that a colony ship with nothing aboard keeps the maintenance
// row.
TEST_F(ShipDetailsWndTest, CargoReplacesTheMaintenanceRowOnlyForColonistsAndTroops) {
    struct Case {
        uint32_t ability;
        int32_t cargo;
        const char* title;
    };
    // The last case has cargo 3 but only the general cargo ability, so an amount alone is not
    // enough to change the row.
    const Case cases[] = {{kShipAbilityTroops, 4, "TroopsTitle"},
                          {kShipAbilityColony, 2, "ColonistsTitle"},
                          {kShipAbilityColony, 0, "MaintenanceTitle"},
                          {kShipAbilityCargo, 3, "MaintenanceTitle"}};
    screen->Show();
    for (const Case& c : cases) {
        // Abilities are added with |=, so each case takes a new ship; on a shared one the troops
        // flag of the first case would still be set in the colony cases.
        classStarShip* ship = AddShip(0, 2, 2, Design("Carrier", {hull}), "Carrier");
        ship->nAbilities |= c.ability;
        ship->nCargo = c.cargo;
        screen->SetShip(ship);
        EXPECT_EQ(screen->GetRow(6)->GetTitle(), GameString("ShipDetailsWnd", c.title)) << c.title << c.cargo;
        // Cargo rows show the amount and its unit, such as 4 and the "Mil" text. The value of a
        // maintenance row is left to the test of an own ship.
        if (std::string(c.title) != "MaintenanceTitle") {
            EXPECT_EQ(screen->GetRow(6)->GetValue(),
                      FormatText("%ld %s", c.cargo, GameString("ShipDetailsWnd", "Mil")));
        }
    }
}

// Owner 1 is not the player, and the design is the one used for the own ship above. Eight of these
// ten buttons are usable there; Survey and Build are disabled in both cases.
TEST_F(ShipDetailsWndTest, AForeignShipDisablesEveryOrderAndCommandButReportAndDone) {
    classStarShip* ship = AddShip(1, 4, 4, warshipDesign, "Stranger");
    ShowShip(ship);
    EXPECT_EQ(screen->IsForeign(), 1);
    for (const char* name : {"Ship_Details_Sweep_Button", "Ship_Details_Retreat_Button", "Ship_Details_Attack_Button",
                             "Ship_Details_Guard_Button", "Ship_Details_Sentry_Button", "Ship_Details_Survey_Button",
                             "Ship_Details_Rally_Button", "Ship_Details_Disband_Button", "Ship_Details_Build_Button",
                             "Ship_Details_Upgrade_Button"}) {
        EXPECT_TRUE(Disabled(*screen, name)) << name;
    }
    EXPECT_FALSE(Disabled(*screen, "Ship_Details_Report_Button"));
    EXPECT_FALSE(Disabled(*screen, "Ship_Details_Done_Button"));
}

// A fleet goes through the same SetShip as a single ship, but its description lists the members
// and replaces the design readout.
TEST_F(ShipDetailsWndTest, AFleetListsItsMembersAndHasNoReport) {
    CFleet* fleet = AddFleet(0, 5, 5, 7, "First Fleet");
    classStarShip* a = AddShip(0, 5, 5, warshipDesign, "Alpha");
    classStarShip* b = AddShip(0, 5, 5, warshipDesign, "Beta");
    // Damage and hit points are set together here, so the two agree: 20 - 4 = 16. The next test
    // lets them differ on purpose.
    b->nDamage = 4;
    b->nHitPoints = b->CalcMaxHitPoints() - 4;
    ASSERT_EQ(fleet->AddShip(a), 1);
    ASSERT_EQ(fleet->AddShip(b), 1);
    ShowShip(fleet);
    const std::string hp = GameString("Units", "HPUnit");
    // One line per member in the fleet's member order (the fleet keeps them by tactical value).
    std::string expected = std::string(GameString("ShipDetailsWnd", "ShipsInFleet")) + "\n";
    // Walking the fleet's own list keeps the test independent of the order in which the members
    // were added. For Beta the line reads "+ Beta (", the unit, then " 16/20)".
    for (classStarShip* member : fleet->GetMembers()) {
        expected += "+ " + member->GetName() + " (" + hp + " " + std::to_string(member->nHitPoints) + "/" +
                    std::to_string(member->CalcMaxHitPoints()) + ")\n";
    }
    EXPECT_EQ(Text(*screen, "Ship_Details_Description_Text"), expected);
    // An empty member list would make the comparison above pass with the heading alone, so both
    // names are looked for separately.
    EXPECT_NE(expected.find("+ Beta (" + hp + " 16/20)"), std::string::npos);
    EXPECT_NE(expected.find("+ Alpha ("), std::string::npos);
    EXPECT_TRUE(Disabled(*screen, "Ship_Details_Report_Button"));
    ExpectCleanLog();
}

// The map view exists only inside this test, and it is made before the ships so that it is there
// when the screen asks for the fleet's picture.
TEST_F(ShipDetailsWndTest, WithTheMapViewAFleetShowsTheFleetGraphicAndItsMembersCurrentHitPoints) {
    ScreenMapView map(galaxy.get());
    CFleet* fleet = AddFleet(0, 5, 5, 7, "First Fleet");
    classStarShip* a = AddShip(0, 5, 5, warshipDesign, "Alpha");
    classStarShip* b = AddShip(0, 5, 5, warshipDesign, "Beta");
    ASSERT_EQ(fleet->AddShip(a), 1);
    ASSERT_EQ(fleet->AddShip(b), 1);
    // Damage taken since the hit points were last counted shows at once.
    b->nHitPoints = b->CalcMaxHitPoints();
    // The stored hit points say 20 while the damage says 4. The list must show 16, so it can't
    // simply print the stored number.
    b->nDamage = 4;
    ShowShip(fleet);
    EXPECT_NE(Text(*screen, "Ship_Details_Description_Text")
                  .find("+ Beta (" + std::string(GameString("Units", "HPUnit")) + " 16/20)"),
              std::string::npos)
        << Text(*screen, "Ship_Details_Description_Text");
    // Fields are found by name in two steps, from name to id and from id to window; the cast then
    // makes sure the field is really a model view.
    auto* modelView = dynamic_cast<CModelViewWindow*>(screen->GetField(screen->GetObjId("Ship_Details_3D_Window")));
    ASSERT_NE(modelView, nullptr);
    // The node comes with a reference that the caller must give back, which the Release below
    // does.
    ISceneNode* model = modelView->GetModelNode();
    EXPECT_NE(dynamic_cast<CFleetGraphic*>(model), nullptr) << "the fleet as the map draws it";
    // The check above doesn't end the test when it fails, so the pointer may still be null at this
    // point.
    if (model != nullptr) {
        model->Release();
    }
    // The screen lives until TearDown but the map view ends with this function, so the fleet's
    // graphic is taken out while the view still exists.
    modelView->RemoveModel();
}

// A starbase is a ship with the ability flag and a classStarbase attached. Report and Disband stay
// usable; the orders, Survey, Build and Upgrade do not.
TEST_F(ShipDetailsWndTest, AStarbaseHasNoDestinationOrdersOrBuild) {
    classStarShip* base = AddShip(0, 6, 6, Design("Outpost", {hull}), "Outpost One");
    base->nAbilities |= kShipAbilityStarbase;
    // The argument is the number of modules to make room for. With 0 the module line at the end
    // reads 0 / 0.
    base->pStarbase = std::make_unique<classStarbase>(0);
    base->pStarbase->nType = kStarbaseMilitary;
    ShowShip(base);
    EXPECT_EQ(Text(*screen, "Ship_Details_Destination_Value"), "N/A");
    EXPECT_FALSE(Disabled(*screen, "Ship_Details_Report_Button"));
    for (const char* name : {"Ship_Details_Sweep_Button", "Ship_Details_Retreat_Button", "Ship_Details_Attack_Button",
                             "Ship_Details_Guard_Button", "Ship_Details_Sentry_Button", "Ship_Details_Survey_Button",
                             "Ship_Details_Build_Button", "Ship_Details_Upgrade_Button"}) {
        EXPECT_TRUE(Disabled(*screen, name)) << name;
    }
    EXPECT_FALSE(Disabled(*screen, "Ship_Details_Disband_Button"));
    // No ability yet: an empty summary, then the module count.
    EXPECT_EQ(Text(*screen, "Ship_Details_Description_Text"),
              "\n\n" + FormatText("%s %lu / %lu", GameString("StarbaseWnd", "InstalledModules"), 0, 0));
}

// With a design there is no ship to give orders to, so every button but Done is disabled, Report
// included, and the rows for experience and level say "not applicable".
TEST_F(ShipDetailsWndTest, ADesignShowsNotApplicableAndDisablesEveryCommand) {
    // The test adds no ship of its own, so the head of the galaxy's list must be the same before
    // and after the design is shown.
    QVLinkedList* listBefore = galaxy->shipList;
    screen->Show();
    screen->SetDesign(warshipDesign);
    EXPECT_EQ(galaxy->shipList, listBefore) << "no ship is left in the galaxy";
    EXPECT_EQ(screen->GetShip(), nullptr);
    // A ship's row reads current/maximum; a design has only the one number.
    EXPECT_EQ(screen->GetRow(0)->GetValue(), "20");
    EXPECT_EQ(screen->GetRow(4)->GetValue(), GameString("Common", "NotApplicable"));
    EXPECT_EQ(screen->GetRow(5)->GetValue(), GameString("Common", "NotApplicable"));
    EXPECT_EQ(Text(*screen, "Ship_Details_Name_Title"), "Lancer");
    // The design's name already stands in the name title, so the type title stays empty.
    EXPECT_EQ(Text(*screen, "Ship_Details_Type_Title"), "");
    for (const char* name : {"Ship_Details_Sweep_Button", "Ship_Details_Retreat_Button", "Ship_Details_Attack_Button",
                             "Ship_Details_Guard_Button", "Ship_Details_Sentry_Button", "Ship_Details_Survey_Button",
                             "Ship_Details_Rally_Button", "Ship_Details_Disband_Button", "Ship_Details_Build_Button",
                             "Ship_Details_Upgrade_Button", "Ship_Details_Report_Button"}) {
        EXPECT_TRUE(Disabled(*screen, name)) << name;
    }
    EXPECT_FALSE(Disabled(*screen, "Ship_Details_Done_Button"));
    // Last and Next do nothing without a ship.
    Click(*screen, "Ship_Details_Next_Ship");
    EXPECT_EQ(screen->GetShip(), nullptr);
    ExpectCleanLog();
    WriteShot(*screen, "ShipDetailsWnd_Design.png");
}

// Checks stepping in both directions from the middle, the end and the front of the list. Each kind
// of ship to be passed over lies between two candidates.
TEST_F(ShipDetailsWndTest, NextWrapsAndLastStepsBackOverTheOwnersShipsOnly) {
    classStarShip* a = AddShip(0, 1, 1, warshipDesign, "A");
    classStarShip* foreign = AddShip(1, 1, 2, warshipDesign, "Foreign");
    classStarShip* b = AddShip(0, 1, 3, warshipDesign, "B");
    CFleet* fleet = AddFleet(0, 1, 4, 3, "Fleet");
    classStarShip* base = AddShip(0, 1, 5, warshipDesign, "Base");
    // This ship has no starbase ability flag and uses the ordinary warship design, so it is the
    // attached classStarbase alone that makes Last and Next pass over it.
    base->pStarbase = std::make_unique<classStarbase>(0);
    classStarShip* c = AddShip(0, 1, 6, warshipDesign, "C");
    (void)fleet;
    // The list runs A, Foreign, B, Fleet, Base, C; the candidates are A, B and C.
    ASSERT_EQ(galaxy->GetFirstShip(), a);
    // The walk is B, Next to C, Next round to A, Last round to C, Last to B, Last to A. The last
    // step must skip Foreign, which lies between the two.
    ShowShip(b);
    Click(*screen, "Ship_Details_Next_Ship");
    EXPECT_EQ(screen->GetShip(), c) << "the fleet and the starbase are passed over";
    Click(*screen, "Ship_Details_Next_Ship");
    EXPECT_EQ(screen->GetShip(), a) << "wraps to the front";
    Click(*screen, "Ship_Details_Last_Ship");
    EXPECT_EQ(screen->GetShip(), c) << "from the head, the last candidate of the list";
    Click(*screen, "Ship_Details_Last_Ship");
    EXPECT_EQ(screen->GetShip(), b);
    Click(*screen, "Ship_Details_Last_Ship");
    EXPECT_EQ(screen->GetShip(), a);
    // A foreign ship steps through its own owner's ships; with one candidate nothing changes.
    ShowShip(foreign);
    Click(*screen, "Ship_Details_Next_Ship");
    EXPECT_EQ(screen->GetShip(), foreign);
    Click(*screen, "Ship_Details_Last_Ship");
    EXPECT_EQ(screen->GetShip(), foreign);
}

// Each click must change both the ship's flag and the button's checked state. Guard is clicked
// twice to see it return to off.
TEST_F(ShipDetailsWndTest, TheTogglesFlipTheShipsOrders) {
    classStarShip* ship = AddShip(0, 4, 4, warshipDesign, "Vigilant");
    ShowShip(ship);
    Click(*screen, "Ship_Details_Guard_Button");
    EXPECT_NE(ship->bGuard, 0);
    EXPECT_TRUE(Checked(*screen, "Ship_Details_Guard_Button"));
    Click(*screen, "Ship_Details_Guard_Button");
    EXPECT_EQ(ship->bGuard, 0);
    EXPECT_FALSE(Checked(*screen, "Ship_Details_Guard_Button"));
    Click(*screen, "Ship_Details_Retreat_Button");
    EXPECT_NE(ship->bAutoRetreat, 0);
    EXPECT_TRUE(Checked(*screen, "Ship_Details_Retreat_Button"));
    Click(*screen, "Ship_Details_Sentry_Button");
    // Only agreement is asked for here: the button must show whatever the ship's sentry flag is
    // after the click, set or not.
    EXPECT_EQ(Checked(*screen, "Ship_Details_Sentry_Button"), ship->bSentry != 0);
    Click(*screen, "Ship_Details_Done_Button");
    EXPECT_NE(screen->IsHiddenInTree(), 0);
}

// The limit is four ordinary starbases in a sector. The first click meets five bases of which
// three count, so it goes on to the module screen; one more military base makes four, and the
// second click gives the message.
TEST_F(ShipDetailsWndTest, BuildInASectorWithFourOrdinaryStarbasesQueuesTheLimitMessage) {
    classShipTypes* constructorDesign = Design("Builder", {hull});
    // The ability is set on the design's stats as well as on the ship, so the two agree whichever
    // is consulted.
    constructorDesign->currentStats.abilityFlags |= kShipAbilityConstruct;
    classStarShip* constructor = AddShip(0, 1, 1, constructorDesign, "Builder");
    constructor->nAbilities |= kShipAbilityConstruct;
    // Places a base of the given type in row 2, one row below the constructor.
    auto addBase = [&](int32_t column, int32_t type) {
        classStarShip* base = AddShip(0, column, 2, Design("Base", {hull}), "Base");
        base->pStarbase = std::make_unique<classStarbase>(0);
        base->pStarbase->nType = type;
        return base;
    };
    ShowShip(constructor);
    EXPECT_FALSE(Disabled(*screen, "Ship_Details_Build_Button"));
    // Three ordinary bases and a mining and an ascension base: the mining and ascension ones do not count.
    addBase(2, kStarbaseMilitary);
    addBase(3, kStarbaseEconomic);
    addBase(4, kStarbaseCulture);
    addBase(5, kStarbaseMining);
    addBase(6, kStarbaseAscension);
    // The count is made per sector, so the test means nothing unless the bases share the
    // constructor's sector; the last one added, in column 6, is compared.
    ASSERT_EQ(ships.back()->GetSectorKey(), constructor->GetSectorKey());
    // With a full treasury, lack of money can't be the reason for a refusal.
    galaxy->GetCivilization(0)->treasury = 100000;
    const size_t before = Shell().popups->Count();
    Click(*screen, "Ship_Details_Build_Button");
    EXPECT_FALSE(Queued("Dialog", "StarbaseError_1.11"));
    EXPECT_GT(Shell().popups->Count(), before) << "the starbase module screen is asked for";
    // Empties the queue so that the request of the first click is gone before the second.
    Shell().popups->Clear(0);
    addBase(7, kStarbaseMilitary);
    // Build has hidden the screen, so it must be shown again before the second click.
    ShowShip(constructor);
    Click(*screen, "Ship_Details_Build_Button");
    EXPECT_TRUE(Queued("Dialog", "StarbaseError_1.11"));
    EXPECT_NE(screen->IsHiddenInTree(), 0) << "Build hides the screen first";
}

// Requests pass through the popup queue here, not through ShowShip: Add puts one in, and the
// Update after it is what brings the screen up. The first request carries a ship, the second a
// design.
TEST_F(ShipDetailsWndTest, PopupKind32HandsTheShipOrDesignToTheScreen) {
    RegisterShipScreens();
    classStarShip* ship = AddShip(0, 4, 4, warshipDesign, "Vigilant");
    PopupRequest request;
    request.Ship = ship;
    Shell().popups->Add(kPopupShipDetails, request);
    Shell().popups->Update();
    EXPECT_EQ(screen->GetShip(), ship);
    EXPECT_EQ(screen->IsHiddenInTree(), 0);
    EXPECT_EQ(Text(*screen, "Ship_Details_Name_Title"), "Vigilant");
    // The refresh hooks reach the shown screen.
    ship->SetName("Renamed");
    // Reaches the screen through the hook that other code calls, without touching the screen
    // object. The title is read only after this call.
    InterfaceHooks().RefreshShipInfoPanel(ship);
    EXPECT_EQ(Text(*screen, "Ship_Details_Name_Title"), "Renamed");
    Click(*screen, "Ship_Details_Done_Button");
    // Done closes the first popup; this Update lets the queue finish with it before the design is
    // added.
    Shell().popups->Update();

    PopupRequest design;
    design.Design = warshipDesign;
    Shell().popups->Add(kPopupShipDetails, design);
    Shell().popups->Update();
    // The design has to push out the ship of the first request, so GetShip must be null again.
    EXPECT_EQ(screen->GetDesign(), warshipDesign);
    EXPECT_EQ(screen->GetShip(), nullptr);
    EXPECT_EQ(Text(*screen, "Ship_Details_Name_Title"), "Lancer");
    // Takes the ship screens out again before TearDown destroys the screen they would reach.
    InstallShipScreens(nullptr);
}

// The last six characters, a two-digit size and ".png", are replaced by "48.png", and "Gfx\" goes
// in front: "Scout_16.png" keeps "Scout_". Names of 0, 2, 3 and 5 characters are too short and
// give an empty string; "16.png" has exactly six and leaves nothing before the size.
TEST(ShipOverlayPicture, TheFortyEightPixelNameCutsTheSizeAndShortNamesShowNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"Overlays\\Scout_16.png", "Gfx\\Overlays\\Scout_48.png"},
        {"Overlays\\Starbase_Mill_24.png", "Gfx\\Overlays\\Starbase_Mill_48.png"},
        {"", ""},
        {"ab", ""},
        {"abc", ""},
        {"abcde", ""},
        {"16.png", "Gfx\\48.png"},
    };
    for (const auto& [overlay, expected] : cases) {
        EXPECT_EQ(ShipOverlay48Picture(overlay), expected) << overlay;
    }
}

} // namespace

namespace {

// The screen is left holding a pointer to a ship that no longer exists. Refresh has to find that
// out without reading the freed object, then drop it.
TEST_F(ShipDetailsWndTest, ARefreshAfterTheShipIsDestroyedShowsNothing) {
    // Built by hand and not with AddShip, because the test deletes the ship itself and the fixture
    // must not hold it too.
    auto* doomed = new classStarShip;
    doomed->SetId(9002);
    doomed->SetOwner(0);
    doomed->SetName("Doomed");
    doomed->pShipType = warshipDesign;
    doomed->SetActive(1);
    doomed->AddToList(galaxy->shipList);
    ShowShip(doomed);
    EXPECT_EQ(screen->GetShip(), doomed);
    // The ship leaves the galaxy and is freed while the screen shows; a battle refresh follows.
    doomed->RemoveFromList(galaxy->shipList);
    delete doomed;
    screen->Refresh();
    EXPECT_EQ(screen->GetShip(), nullptr);
}

} // namespace
