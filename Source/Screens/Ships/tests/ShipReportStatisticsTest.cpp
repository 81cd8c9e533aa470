// The ship report's statistics: the mass text at its three ranges, the hull tables and their last
// row for classes outside the table, a Huge model's measures, the crew held to its limit, a troop
// ship's crew line, a starbase's mass, module count and type fallback, and a ship without a design.
#include "ShipScreensTestSupport.h"

#include "Foundation/FormatString.h"
#include "Rules/StarbaseModule.h"
#include "Screens/Ships/ShipReportStatistics.h"

#include <cmath>

namespace {

class ShipReportStatisticsTest : public ShipScreenTest {
protected:
    // Builds the expected text of a mass in millions, number first, then the game's word for it.
    static std::string Million(const char* number) {
        return std::string(number) + " " + GameString("ShipReportWnd", "Million");
    }
};

// Above a million the text has one decimal, from there down to just over 1000 it has three, and
// from 1000 down it is a plain number. The value 1000 itself still belongs to the plain range.
// 1050000 depends on precision: 1.05 as a double rounds to 1.1, but as a float it lies just under
// the half and would print 1.0.
TEST_F(ShipReportStatisticsTest, TheMassTextHasThreeRanges) {
    const std::pair<float, std::string> cases[] = {
        {2500000.0f, Million("2.5")}, {5000.0f, Million("0.005")},  {500.0f, "500.0"},
        {1000.0f, "1000.0"},          {1050000.0f, Million("1.1")}, {6000.006f, Million("0.006")},
    };
    for (const auto& [mass, expected] : cases) {
        std::string text;
        FormatMass(text, mass);
        EXPECT_EQ(text, expected) << mass;
    }
}

TEST_F(ShipReportStatisticsTest, HullTablesTakeTheLastRowOutsideTheirRange) {
    EXPECT_EQ(GetCrewBase(1), 3);
    EXPECT_EQ(GetCrewLimit(1), 5);
    EXPECT_EQ(GetCrewBase(4), 1200);
    EXPECT_FLOAT_EQ(GetMassFactor(5), 200.0f);
    // A negative class takes the last row just as one that is too large does, so no value can
    // index outside the tables.
    for (int32_t outside : {-1, 7, 99}) {
        EXPECT_EQ(GetCrewBase(outside), 1) << outside;
        EXPECT_EQ(GetCrewLimit(outside), 2) << outside;
        EXPECT_FLOAT_EQ(GetMassFactor(outside), 0.1f) << outside;
    }
    // A Huge model of 10 x 4 x 20 units at scale 1.
    const ShipReportMeasures m = MeasureShipModel(4, 10.0f, 4.0f, 20.0f, 1.0f);
    // The third measure becomes the length and the first the width: 20 and 10 keep their ratio of
    // two to one as 133 and 66. The casts drop the fractions.
    EXPECT_EQ(static_cast<int32_t>(m.length), 133);
    EXPECT_EQ(static_cast<int32_t>(m.width), 66);
    EXPECT_NEAR(m.mass, 6000.006f, 0.01f);
    EXPECT_FLOAT_EQ(MeasureShipModel(0, 0.1f, 0.1f, 0.1f, 1.0f).mass, 1.0f) << "raised to 1";
    EXPECT_FLOAT_EQ(StarbaseReportMass(3), 1050000.0f);
}

// The same ship is read three times, plain and then with two sizes of troop cargo, so only the
// crew line should change. The design's attack of 10 and defense of 5 are large enough to push the
// crew past a small hull's limit.
TEST_F(ShipReportStatisticsTest, CrewIsHeldToTheHullLimitAndTroopShipsShowTheirTroops) {
    CComponentDef* small = Component(kComponentHull, "Small Hull", {});
    small->SetInt("SizeClass", 1);
    classShipTypes* design =
        Design("Skiff", {small, Component(kComponentWeapon, "Gun", {{"Damage", 10}, {"Class", 0}}),
                         Component(kComponentDefense, "Plate", {{"Absorption", 5}, {"Class", 0}})});
    classStarShip* ship = AddShip(0, 2, 2, design, "Skiff");
    const int32_t hull = ship->GetHullSizeClass();
    const int32_t raw = GetCrewBase(hull) + 2 * ship->GetAttack(-1) + 2 * ship->GetDefense(-1);
    // Makes sure the limit is really reached. For size class 1 the sum is 3 + 2 * 10 + 2 * 5 = 33,
    // held to 5.
    ASSERT_GE(raw, GetCrewLimit(hull));
    EXPECT_EQ(ComputeShipCrew(*ship), GetCrewLimit(hull));

    ShipReportValues values;
    ShipReportMeasures measures;
    ASSERT_TRUE(BuildShipStatValues(*ship, measures, values));
    EXPECT_EQ(values[0], galaxy->GetCivilization(0)->displayName);
    EXPECT_EQ(values[1], "Skiff Class");
    EXPECT_EQ(values[4], std::string("10.0 ") + GameString("ShipReportWnd", "MassUnit")) << "no model: 10";
    // Both components have class 0, and their 10 and 5 appear in the last of the three figures.
    EXPECT_EQ(values[7], "0 / 0 / 10");
    EXPECT_EQ(values[8], "0 / 0 / 5");
    EXPECT_EQ(values[9], FormatText("%ld %s", GetCrewLimit(hull), GameString("ShipReportWnd", "Crew")));

    ship->nAbilities |= kShipAbilityTroops;
    // Cargo is counted in millions, so 2500 is shown as 2.500 billion.
    ship->nCargo = 2500;
    ASSERT_TRUE(BuildShipStatValues(*ship, measures, values));
    EXPECT_EQ(values[9],
              FormatText("%ld %s/2.500 %s %s", GetCrewLimit(hull), GameString("ShipReportWnd", "Crew"),
                         GameString("Common", "BillionAbbreviation"), GameString("ShipContextWnd", "Troops")));
    // Fewer than a thousand are counted in millions, without decimals.
    ship->nCargo = 500;
    ASSERT_TRUE(BuildShipStatValues(*ship, measures, values));
    EXPECT_EQ(values[9],
              FormatText("%ld %s/500 %s %s", GetCrewLimit(hull), GameString("ShipReportWnd", "Crew"),
                         GameString("Common", "MillionAbbreviation"), GameString("ShipContextWnd", "Troops")));
    // A ship without a design gets no values.
    classStarShip* bare = AddShip(0, 3, 3, nullptr, "Bare");
    // A new object, so that the empty entry checked below can't be confused with values left by
    // the calls above.
    ShipReportValues untouched;
    EXPECT_FALSE(BuildShipStatValues(*bare, measures, untouched));
    EXPECT_EQ(untouched[0], "");
}

// One starbase is taken through four states: with modules and the default type, with an unknown
// type, and finally with its classStarbase removed, when no values are given although the ability
// flag is still set.
TEST_F(ShipReportStatisticsTest, AStarbaseShowsItsModulesMassAndTypeFallback) {
    CComponentDef* hull = Component(kComponentHull, "Hull", {});
    for (const char* name : {"Placeholder", "Ring", "Dock", "Tower"}) {
        classStarbaseModule* module = galaxy->FindOrCreateStarbaseModule(name);
        module->szName = name;
        module->nModuleType = kModuleTypeGeneral;
        module->anTechRequirements.fill(-1);
    }
    classStarShip* base = AddShip(0, 4, 4, Design("Bastion", {hull}), "Bastion");
    base->nAbilities |= kShipAbilityStarbase;
    // The module count is read only after the loop above has created the modules, so the starbase
    // has room for all of them.
    base->pStarbase = std::make_unique<classStarbase>(galaxy->starbaseModuleCount);
    base->pStarbase->SetOwner(0);
    for (const char* name : {"Ring", "Dock", "Tower"}) {
        base->pStarbase->AddModule(galaxy->FindStarbaseModuleByName(name));
    }
    ShipReportValues values;
    ASSERT_TRUE(BuildStarbaseStatValues(*base, StarbaseReportMass(3), values));
    EXPECT_EQ(values[1], GameString("StarbaseWnd", "MilitaryStarbase"));
    // 1050000 in millions, rounded to one decimal.
    EXPECT_EQ(values[2], Million("1.1") + " " + GameString("ShipReportWnd", "MassUnit"));
    // Only the start is compared: three modules are installed, and the total after the slash is
    // left open.
    EXPECT_EQ(values[4].rfind("3 / ", 0), 0u) << values[4];
    // Unlike a ship's crew, this sum is not held to a hull limit; 1500 is the least when attack
    // and defense are zero.
    EXPECT_EQ(values[9], FormatText("%ld %s", 1250 * base->GetAttack(-1) + 850 * base->GetDefense(-1) + 1500,
                                    GameString("ShipReportWnd", "Crew")));
    EXPECT_EQ(DescribeStarbaseForReport(*base),
              std::string(GameString("ShipReportWnd", "QVStat5")) + "\n+ Ring\n+ Dock\n+ Tower\n");
    base->pStarbase->nType = 9;
    ASSERT_TRUE(BuildStarbaseStatValues(*base, 10.0f, values));
    EXPECT_EQ(values[1], "Bastion") << "an unknown type shows the design's name";
    base->pStarbase.reset();
    EXPECT_FALSE(BuildStarbaseStatValues(*base, 10.0f, values));
}

} // namespace
