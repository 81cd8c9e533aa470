// The data bubbles' component of each kind: best value by value and value per cost together,
// cheapest with the first of equal cost, the last Atlas module, the first hull component, the
// ability compared whole and case-sensitive, and null for a kind the design lacks.
#include "Graphics/ShipComponentSelectors.h"

#include "TestSupport/ShipRulesTestSupport.h"

#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Components are described by text properties, and the tests compare the selected pointer with the
// ones Make returned.
class ShipComponentSelectorsTest : public ShipRulesFixture {
protected:
    // The fixture owns the component and the caller borrows it. Growth of the vector moves the
    // owning pointers but not the components, so earlier results stay valid for the whole test.
    CComponentDef* Make(const std::vector<std::pair<std::string, std::string>>& properties) {
        auto component = std::make_unique<CComponentDef>();
        for (const auto& [name, value] : properties) {
            component->AddProperty(name, value);
        }
        // The values are cached once every property is in, since the properties are what they are
        // worked out from.
        component->CacheValues();
        made.push_back(std::move(component));
        return made.back().get();
    }
    // A ship of a design of these components, in order.
    classStarShip& ShipOf(const std::vector<CComponentDef*>& components) {
        // Each call replaces the design and the ship, so a returned reference is good only until
        // the next call. The tests use it within one expression.
        design = std::make_unique<classShipTypes>();
        for (CComponentDef* c : components) {
            design->AddComponent(c);
        }
        ship = std::make_unique<classStarShip>(design.get());
        return *ship;
    }

    // The order matters on destruction: the ship goes first, then its design, then the components
    // the design was given.
    std::vector<std::unique_ptr<CComponentDef>> made;
    std::unique_ptr<classShipTypes> design;
    std::unique_ptr<classStarShip> ship;
};

} // namespace

TEST_F(ShipComponentSelectorsTest, BestValueNeedsBothTheValueAndTheValuePerCost) {
    CComponentDef* cheap = Make({{"ComponentClass", "1"}, {"Cost", "10"}, {"Damage", "10"}});
    CComponentDef* dear = Make({{"ComponentClass", "1"}, {"Cost", "20"}, {"Damage", "12"}});
    CComponentDef* none = Make({{"ComponentClass", "1"}, {"Cost", "1"}, {"Damage", "0"}});
    // The cheap weapon rates 10 / 10 = 1 per cost and the dear one 12 / 20 = 0.6. The dear one has
    // more damage but a worse ratio, so it does not take over.
    EXPECT_EQ(SelectBestWeapon(ShipOf({none, cheap, dear})), cheap);
    CComponentDef* better = Make({{"ComponentClass", "1"}, {"Cost", "5"}, {"Damage", "15"}});
    // With 15 damage at cost 5 the ratio is 3, so this one wins on both counts and replaces the
    // earlier choice.
    EXPECT_EQ(SelectBestWeapon(ShipOf({cheap, better})), better);
    EXPECT_EQ(SelectBestWeapon(ShipOf({none})), nullptr) << "a value of 0 is never chosen";
    EXPECT_EQ(SelectBestDefense(ShipOf({cheap, dear})), nullptr) << "no defence on the design";
    CComponentDef* free = Make({{"ComponentClass", "3"}, {"Cost", "0"}, {"Speed", "2"}});
    CComponentDef* engine = Make({{"ComponentClass", "3"}, {"Cost", "10"}, {"Speed", "5"}});
    // The second engine is faster, 5 against 2, but cannot beat the ratio of a free one and so is
    // passed over.
    EXPECT_EQ(SelectBestEngine(ShipOf({free, engine})), free) << "a free engine has the best ratio";

    // Abilities are compared whole and case-sensitive.
    CComponentDef* lower = Make({{"Ability", "colonize"}, {"Cost", "10"}, {"MaxCapacity", "1000"}});
    CComponentDef* pod = Make({{"Ability", "Colonize"}, {"Cost", "10"}, {"MaxCapacity", "500"}});
    // The lower-case component would win on capacity, 1000 against 500 at equal cost, so choosing
    // the pod shows that the spelling ruled the other out.
    EXPECT_EQ(SelectBestColonizer(ShipOf({lower, pod})), pod);
    EXPECT_EQ(SelectBestColonizer(ShipOf({lower})), nullptr);
}

TEST_F(ShipComponentSelectorsTest, CheapestFirstOfEqualCostLastAtlasAndFirstHull) {
    CComponentDef* truckA = Make({{"Ability", "SpaceTruck"}, {"Cost", "30"}});
    CComponentDef* truckB = Make({{"Ability", "SpaceTruck"}, {"Cost", "30"}});
    CComponentDef* truckC = Make({{"Ability", "SpaceTruck"}, {"Cost", "40"}});
    // The truck at 40 comes first and gives way to the first at 30. The second at 30 is not
    // cheaper, so it changes nothing.
    EXPECT_EQ(SelectCheapestSpaceTruck(ShipOf({truckC, truckA, truckB})), truckA);
    CComponentDef* atlas1 = Make({{"ComponentClass", "10"}, {"AtlasAttackStrength", "3"}});
    CComponentDef* atlas0 = Make({{"ComponentClass", "10"}});
    CComponentDef* atlas2 = Make({{"ComponentClass", "10"}, {"AtlasFleetDefenseStrength", "1"}});
    // Strength is not compared: the later module with 1 wins over the earlier with 3. The last in
    // the list has no rating at all and is skipped.
    EXPECT_EQ(SelectAtlasModule(ShipOf({atlas1, atlas2, atlas0})), atlas2);
    EXPECT_EQ(SelectAtlasModule(ShipOf({atlas0})), nullptr);
    // Every battle rating counts, the first-round fleet attack included.
    CComponentDef* atlas3 = Make({{"ComponentClass", "10"}, {"AtlasFleetAttackFirstRoundStrength", "2"}});
    EXPECT_EQ(SelectAtlasModule(ShipOf({atlas1, atlas3, atlas0})), atlas3);
    CComponentDef* hullA = Make({{"ComponentClass", "6"}, {"Cost", "50"}});
    CComponentDef* hullB = Make({{"ComponentClass", "6"}, {"Cost", "5"}});
    // Position decides here, not price: the hull at 50 comes before the one at 5. The truck ahead
    // of them is not of the hull class.
    EXPECT_EQ(SelectFirstHitPoints(ShipOf({truckA, hullA, hullB})), hullA);
    CComponentDef* drive = Make({{"ComponentClass", "11"}, {"Cost", "9"}});
    EXPECT_EQ(SelectCheapestFleetDrive(ShipOf({hullA, drive})), drive);
    // Neither component is of the wanted kind, so the answer is null, not the nearest match.
    EXPECT_EQ(SelectCheapestFortitude(ShipOf({hullA, drive})), nullptr);
    // A ship without a design chooses nothing.
    classStarShip bare;
    EXPECT_EQ(SelectBestWeapon(bare), nullptr);
    EXPECT_EQ(SelectCheapestTrader(bare), nullptr);
}
