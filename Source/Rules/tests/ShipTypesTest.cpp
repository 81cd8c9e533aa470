/*
 * Checks how a ship design's stats follow from its component list, and how fitting, restricting,
 * pricing and comparing designs use those stats. Before each test a small component catalogue is
 * read, and Design() turns component names into a finished design, so most expected values are
 * plain sums over catalogue entries. Tests fetch definitions again with FindComponentDef, which
 * has to hand back the very objects the design holds, since parts are matched by address. Some
 * tests also depend on shared state, such as the civilization slots, g_currentPlayer and
 * g_galaxySizeBonus, and where owner or cost matters it has to be in place before the design is
 * built.
 */
#include "Rules/ShipTypes.h"

#include "TestSupport/ShipRulesTestSupport.h"
#include "Rules/ComponentDef.h"

#include <gtest/gtest.h>

namespace {

// The figures are picked so that each total can be traced to its parts; a changed Size, Cost or
// Damage shifts sums in many tests. Gaps are deliberate inputs too: Slug has no Class, Brain and
// Warp have no Size, and Sapper names a technology that the lookups know only if a test adds it.
constexpr const char* kParts = R"(<XR2Types>
    <Hull Name="Frame"><Size>20</Size><HP>30</HP><Speed>1</Speed><SensorRange>1</SensorRange>
        <Logistics>3</Logistics><Cost>40</Cost><Model>Hull_Small</Model></Hull>
    <Hull Name="BigFrame"><Size>60</Size><HP>80</HP><Cost>100</Cost><Model>Hull_Large</Model></Hull>
    <Weapon Name="Laser"><Damage>4</Damage><Class>B</Class><Size>3</Size><SizeMod>10</SizeMod><Cost>10</Cost></Weapon>
    <Weapon Name="Slug"><Damage>2</Damage><Size>3</Size><Cost>5</Cost></Weapon>
    <Weapon Name="Beam"><Damage>2</Damage><Class>B</Class><Size>2</Size><Cost>5</Cost></Weapon>
    <Defense Name="Shield"><Absorption>3</Absorption><Class>S</Class><Size>2</Size><Cost>6</Cost></Defense>
    <Drive Name="Engine"><Speed>2</Speed><Size>2</Size><Cost>8</Cost></Drive>
    <Sensor Name="Eye"><SensorRange>4</SensorRange><Size>1</Size><Cost>3</Cost></Sensor>
    <LifeSupport Name="Air"><Range>5</Range><Size>2</Size><Cost>4</Cost></LifeSupport>
    <Module Name="ColonyModule"><Size>8</Size><Cost>60</Cost><Ability>Colonize</Ability></Module>
    <Module Name="TroopsModule"><Size>8</Size><MaxCapacity>200</MaxCapacity><Ability>Troops</Ability></Module>
    <Module Name="Healer"><Size>3</Size><Ability>Heal</Ability><Ability>Bogus</Ability></Module>
    <Module Name="Sapper"><Size>3</Size><Ability>Vampire</Ability><Tech_Requirement>Dark Arts</Tech_Requirement>
    </Module>
    <Atlas Name="Brain"><AtlasAttackStrength>3</AtlasAttackStrength><AtlasDefenseStrength>0</AtlasDefenseStrength>
    </Atlas>
    <Driver Name="Warp"><DriverStrength>3</DriverStrength></Driver>
    <Fortitude Name="Brace"><FortitudeStrength>10</FortitudeStrength><Size>3</Size></Fortitude>
    <Structure Name="Spine"><Size>1</Size></Structure>
</XR2Types>)";

class ShipTypesFixture : public ShipRulesFixture {
protected:
    // googletest calls just this most derived version, so the base set-up has to be called by
    // hand. Every test body can then count on the catalogue being loaded.
    void SetUp() override {
        ShipRulesFixture::SetUp();
        ReadComponents(kParts);
    }

    // A design built from a definition naming the components.
    std::unique_ptr<classShipTypes> Design(std::initializer_list<const char*> components,
                                           std::initializer_list<std::pair<const char*, const char*>> extra = {}) {
        // The bucket keeps repeated keys: each list entry becomes its own Component property, in
        // list order, so naming Laser twice yields two lasers.
        CPropertyBucket definition;
        definition.AddProperty("Name", "Test");
        for (const char* component : components) {
            definition.AddProperty("Component", component);
        }
        for (const auto& [key, value] : extra) {
            definition.AddProperty(key, value);
        }
        auto design = std::make_unique<classShipTypes>();
        // 0 means accepted, and unknown component names do not change that. EXPECT is needed here
        // because googletest's ASSERT macros do not compile in a function that returns a value.
        EXPECT_EQ(design->InitFromDefinition(definition), 0);
        design->name = "Test";
        return design;
    }
};

} // namespace

TEST_F(ShipTypesFixture, HullGivesCapacityAndWeaponsTakeTheirShareOfIt) {
    auto design = Design({"Frame", "Laser"});
    const ShipDesignStats& stats = design->currentStats;
    EXPECT_EQ(stats.capacity, 20);
    // Laser takes its fixed 3 plus SizeMod percent of the hull: 20 x 10 / 100 = 2. Frame's Size
    // counts as capacity, not as space used.
    EXPECT_EQ(stats.usedSpace, 3 + 2);
    EXPECT_EQ(stats.hitPoints, 30);
    EXPECT_EQ(stats.cost, 50);
    EXPECT_EQ(design->logistics, 3);
    EXPECT_FLOAT_EQ(design->GetAttack(1), 4.0f);
    // No catalogue text gives Laser an ability; having a weapon is enough to set Attack.
    EXPECT_EQ(stats.abilityFlags, ShipAbility::Attack);
    // The result is the space used afterwards, not the space left: 5 already taken plus 5 for a
    // second Laser. A null component adds nothing.
    EXPECT_EQ(design->GetSpaceAfterComponent(FindComponentDef("Laser")), 5 + 3 + 2);
    EXPECT_EQ(design->GetSpaceAfterComponent(nullptr), 5);
}

TEST_F(ShipTypesFixture, EveryComponentClassAddsItsOwnTotals) {
    auto design = Design({"Frame", "Engine", "Eye", "Air", "Shield", "Slug", "TroopsModule", "ColonyModule", "Brain",
                          "Warp", "Brace", "Spine"});
    const ShipDesignStats& stats = design->currentStats;
    EXPECT_EQ(stats.speed, 1 + 2);
    EXPECT_EQ(stats.sensorRange, 1 + 4);
    EXPECT_EQ(stats.range, 5);
    // The count runs one ahead of the life support parts: one Air gives 2 here, and two give 3 in
    // the range test at the end.
    EXPECT_EQ(design->rangeComponentCount, 2);
    EXPECT_FLOAT_EQ(design->GetDefense(1), 3.0f);
    EXPECT_FLOAT_EQ(design->GetAttack(0), 2.0f) << "a weapon without a Class is a mass driver";
    // TroopsModule states its 200. The 7500 stands in no catalogue entry, so it is supplied by the
    // rules for a part that leaves out MaxCapacity.
    EXPECT_EQ(stats.carryingCapacity, 200 + 7500);
    EXPECT_EQ(stats.battleRatings[0], 3);
    EXPECT_EQ(stats.battleRatings[3], 0);
    EXPECT_EQ(stats.driverStrength, 3);
    EXPECT_EQ(stats.hitPoints, 30 + 10);
    EXPECT_EQ(stats.fortitudeStrength, 10);
    // The sum is 30 on a hull of 20. Building from a definition does not check the fit; that
    // question belongs to CanFitComponent.
    EXPECT_EQ(stats.usedSpace, 2 + 1 + 2 + 2 + 3 + 8 + 8 + 3 + 1);
    EXPECT_EQ(stats.abilityFlags, ShipAbility::Attack | ShipAbility::Troops | ShipAbility::Colonize);
}

TEST_F(ShipTypesFixture, AbilityTextsSetFlagsAndAlignmentBytes) {
    CPropertyBucket definition;
    definition.AddProperty("Name", "Medic");
    definition.AddProperty("Ability", "Colonize");
    definition.AddProperty("Ability", "Heal");
    classShipTypes design;
    design.InitFromDefinition(definition);
    EXPECT_EQ(design.baseStats.abilityFlags, ShipAbility::Colonize | ShipAbility::Heal);
    // No text asks for an alignment here; the byte comes along with an ability. Vampire does the
    // same for evilOnly, as the two Sappers show further down.
    EXPECT_EQ(design.currentStats.goodOnly, 1);
    EXPECT_EQ(design.currentStats.evilOnly, 0);

    auto sapper = Design({"Sapper"}, {{"Ability", "EvilOnly"}});
    EXPECT_EQ(sapper->currentStats.evilOnly, 1);
    EXPECT_TRUE(sapper->currentStats.abilityFlags & ShipAbility::Vampire);
}

TEST_F(ShipTypesFixture, DefinitionDefaultsAndRefusal) {
    classShipTypes design;
    CPropertyBucket noName;
    noName.AddProperty("DisplayName", "X");
    // 1 means refused. The display name stays empty, so a definition without a Name leaves that
    // field untouched.
    EXPECT_EQ(design.InitFromDefinition(noName), 1);
    EXPECT_TRUE(design.displayName.empty());

    auto plain = Design({}, {{"Description", "Two  blanks"}, {"UserDefined", "1"}, {"Mod", "1"}});
    // Name is given as Test, yet it does not stand in for a missing DisplayName; a fixed
    // placeholder is used.
    EXPECT_EQ(plain->displayName, "**Unnamed Ship**");
    EXPECT_EQ(plain->model, "**No Model**");
    EXPECT_EQ(plain->description, "Two blanks");
    EXPECT_EQ(plain->userDefined, 0) << "a design from a mod is never the player's";
    EXPECT_EQ(plain->fromMod, 1);
    EXPECT_EQ(plain->designId, -1);
    EXPECT_EQ(plain->designRole, -1);
}

TEST_F(ShipTypesFixture, AMissingComponentIsLoggedAndLeftOut) {
    // Phantom stands between two known parts to show that loading goes on behind the gap: Laser
    // still brings its 3 + 2.
    auto design = Design({"Frame", "Phantom", "Laser"});
    EXPECT_EQ(design->components.size(), 2u);
    EXPECT_TRUE(log.Contains("Phantom"));
    EXPECT_EQ(design->currentStats.usedSpace, 5);
}

TEST_F(ShipTypesFixture, AHullWithoutRoomIsReportedAndStillUsable) {
    // The root tag differs from the one in kParts and the hull is read all the same. Shell has no
    // Size, which leaves its capacity at 0.
    ReadComponents(R"(<XR2Ships><Hull Name="Shell"><HP>5</HP></Hull></XR2Ships>)");
    EXPECT_TRUE(log.Contains("Hull Shell has no room for components"));
    auto design = Design({"Shell"});
    EXPECT_EQ(design->currentStats.capacity, 0);
    // An empty slot has no capacity for any design, so a civilization is placed to make the hull
    // itself the reason for the refusal.
    PlaceCivilization(0);
    EXPECT_EQ(design->CanFitComponent(FindComponentDef("Slug"), 0), 0);
}

TEST_F(ShipTypesFixture, DominantWeaponClassPrefersBeamsOnTies) {
    struct Case {
        float massDriver, beam, missile;
        int32_t expected;
    };
    // The result codes do not follow the order of the attack vector: 0 is beam, 1 missile, 2 mass
    // driver and 4 no weapon. Beams win a tie with either other class. Fractions can be too small
    // to count: 0.5 and 0.4 give 4.
    const Case cases[] = {{2, 2, 0, 0}, {0, 0, 0, 4}, {0.5f, 0.4f, 0, 4}, {1, 0, 3, 1}, {5, 1, 1, 2}, {0, 2, 2, 0}};
    classShipTypes design;
    for (const Case& c : cases) {
        design.currentStats.attack = CVec3(c.massDriver, c.beam, c.missile);
        EXPECT_EQ(design.GetDominantWeaponClass(), c.expected) << c.massDriver << " " << c.beam << " " << c.missile;
    }
}

TEST_F(ShipTypesFixture, MaintenanceAddsFourPercentForArmedShipsButNotStarbases) {
    classShipTypes design;
    design.currentStats.cost = 100;
    design.currentStats.maintenance = 3;
    EXPECT_EQ(design.GetMaintenance(), 3);
    design.currentStats.attack.y = 4;
    // The added 4 is four percent of the cost of 100, not the attack value. The last case shows
    // this, as it reaches 7 with no attack at all: ConstructStarbase brings the charge by itself,
    // while Starbase lifts it even from an armed design.
    EXPECT_EQ(design.GetMaintenance(), 7);
    design.currentStats.abilityFlags = ShipAbility::Starbase;
    EXPECT_EQ(design.GetMaintenance(), 3);
    design.currentStats.attack.y = 0;
    design.currentStats.abilityFlags = ShipAbility::ConstructStarbase;
    EXPECT_EQ(design.GetMaintenance(), 7);
}

TEST_F(ShipTypesFixture, RemovingNeedsTheVeryObject) {
    auto design = Design({"Frame", "Laser", "Slug"});
    // The copy has the same contents at another address. Removal compares addresses, so it finds
    // nothing, returns 0 and leaves the list alone.
    CComponentDef lookalike = *FindComponentDef("Laser");
    EXPECT_EQ(design->RemoveComponent(&lookalike), 0);
    EXPECT_EQ(design->components.size(), 3u);
    EXPECT_EQ(design->RemoveComponent(FindComponentDef("Laser")), 1);
    EXPECT_EQ(design->currentStats.usedSpace, 3);
    // Index -1 is not tied to one weapon class: it finds Slug's 2, which is stored under index 0,
    // and elsewhere Laser's 4, stored under index 1.
    EXPECT_FLOAT_EQ(design->GetAttack(-1), 2.0f);
    EXPECT_EQ(design->currentStats.cost, 45);
    EXPECT_EQ(design->RemoveComponent(nullptr), 0);
}

TEST_F(ShipTypesFixture, RecalculationAndRebuildAgreeWithAddingOneByOne) {
    auto design = Design({"Frame", "Laser", "Engine", "Air", "Brace"});
    // Copied by value, since the calls below rewrite currentStats in place.
    ShipDesignStats added = design->currentStats;
    int32_t rangeCount = design->rangeComponentCount;
    design->RecalcStats();
    EXPECT_TRUE(CompareShipStats(design->currentStats, added));
    EXPECT_EQ(design->currentStats.cost, added.cost);
    design->RebuildComponents();
    EXPECT_TRUE(CompareShipStats(design->currentStats, added));
    EXPECT_EQ(design->currentStats.cost, added.cost);
    // This counter lives outside ShipDesignStats, so the comparison above misses it. A rebuild
    // that added to the old count would show up here.
    EXPECT_EQ(design->rangeComponentCount, rangeCount);
    std::vector<std::string> order;
    for (CComponentDef* c : design->components) {
        order.emplace_back(c->GetName());
    }
    // Order is part of the contract: the hull size class comes from the first matching model, and
    // the strongest weapon is the first with the highest damage.
    EXPECT_EQ(order, (std::vector<std::string>{"Frame", "Laser", "Engine", "Air", "Brace"}));

    design->StripToHullAndStructure();
    ASSERT_EQ(design->components.size(), 1u);
    // The remaining 1 is Frame's own speed. Engine's 2 is gone, so stripping also brings the stats
    // up to date.
    EXPECT_EQ(design->currentStats.speed, 1);
}

TEST_F(ShipTypesFixture, ImpossibleDesignsAreMarkedAndNeverRestricted) {
    auto design = Design({"Frame"}, {{"Tech_Requirement", "ImpossibleTech"}});
    EXPECT_EQ(design->impossible, 1);
    // -1 is stored both for ImpossibleTech and for a technology nobody knows. The log tells them
    // apart, because only the unknown one is reported.
    EXPECT_EQ(design->requiredTechs, (std::vector<int32_t>{-1}));
    FakeCivilization civ;
    EXPECT_EQ(design->RestrictToCivilization(&civ), 0);
    EXPECT_FALSE(log.Contains("Unable to find required tech"));
}

TEST_F(ShipTypesFixture, RequirementsNameKnownTechnologiesOrAreLogged) {
    // Filler just uses up the first id so that Dark Arts gets a later one; the value stored here
    // is overwritten at once.
    int32_t dark = lookups.AddTech("Filler");
    dark = lookups.AddTech("Dark Arts", 100, 1);
    auto design = Design({"Frame", "Sapper", "Sapper"}, {{"Tech_Requirement", "Lost Lore"}});
    // The definition's own requirement comes first, then those of the components. Two Sappers ask
    // for Dark Arts, but the id is entered once.
    EXPECT_EQ(design->requiredTechs, (std::vector<int32_t>{-1, dark}));
    EXPECT_EQ(design->currentStats.evilOnly, 1);
    EXPECT_EQ(design->RequiresTech(dark), 1);
    EXPECT_TRUE(log.Contains("Unable to find required tech Lost Lore for Test."));
}

TEST_F(ShipTypesFixture, RestrictingParksWhatTheCivilizationCannotBuild) {
    // A second read adds to the catalogue, so Frame and Laser from kParts can still be used beside
    // the new parts.
    ReadComponents(R"(<XR2Types><Weapon Name="Plasma"><Damage>9</Damage><Size>2</Size>
        <Tech_Requirement>Plasma</Tech_Requirement></Weapon>
        <Module Name="Odd"><Tech_Requirement>Plasma</Tech_Requirement></Module></XR2Types>)");
    auto design = Design({"Frame", "Plasma", "Laser", "Odd"});
    FakeCivilization civ;
    EXPECT_EQ(design->RestrictToCivilization(&civ), 1);
    ASSERT_EQ(design->parkedComponents.size(), 1u);
    EXPECT_STREQ(design->parkedComponents[0]->GetName(), "Plasma");
    EXPECT_EQ(design->components.size(), 3u) << "class 0 modules are never parked";
    // Plasma's 9 no longer counts: parking a part takes it out of the stats as well as out of the
    // list.
    EXPECT_FLOAT_EQ(design->GetAttack(-1), 4.0f);

    civ.treeTechs["Plasma"] = 5;
    // Restricting again first has to consider the parked parts, so a technology gained later
    // brings Plasma back into the design.
    design->RestrictToCivilization(&civ);
    EXPECT_TRUE(design->parkedComponents.empty());
    EXPECT_EQ(design->components.size(), 4u);
    EXPECT_EQ(design->CanUseComponent(FindComponentDef("Plasma"), nullptr), 0);
    // Laser has no requirement, yet without a technology tree the answer is still no. A null
    // civilization is refused in the same way.
    civ.hasTree = false;
    EXPECT_EQ(design->CanUseComponent(FindComponentDef("Laser"), &civ), 0);
}

TEST_F(ShipTypesFixture, CapacityFollowsMiniaturisationWithoutWrapping) {
    auto design = Design({"Frame"});
    FakeCivilization& civ = PlaceCivilization(2);
    struct Case {
        int32_t ability;
        int32_t intelligence;
        int32_t expected;
    };
    // Ability is a percentage on Frame's 20: 50 gives 30 and -50 gives 10. At -150 the sum would
    // be 20 - 30 = -10, and the result is held at 0. An intelligence of 96 brings 30 percent,
    // hence 26.
    const Case cases[] = {{0, 50, 20}, {50, 50, 30}, {-50, 50, 10}, {-150, 50, 0}, {-100, 50, 0}, {0, 96, 26}};
    for (const Case& c : cases) {
        civ.abilityBonus[29] = c.ability;
        civ.intelligence = c.intelligence;
        EXPECT_EQ(design->GetCapacity(2), c.expected) << c.ability << " " << c.intelligence;
    }
    // The last case left intelligence at 96, which gave 26 a moment ago. Making slot 2 the
    // player's is what brings it down to 20.
    g_currentPlayer = 2;
    EXPECT_EQ(design->GetCapacity(2), 20) << "the human player gets no bonus for intelligence";
    EXPECT_EQ(design->GetCapacity(5), 0) << "an empty slot has no room";
    // Asking for the capacity makes the civilization work out ability 29 again, so the call is not
    // free of side effects.
    EXPECT_EQ(civ.calls.back(), "RecalcAbility 29");
    civ.abilityBonus[29] = 0;
    EXPECT_EQ(design->CanFitComponent(FindComponentDef("Laser"), 2), 1);
    // Ten percent of 20 leaves 2, less than Laser's fixed size of 3.
    civ.abilityBonus[29] = -90;
    EXPECT_EQ(design->CanFitComponent(FindComponentDef("Laser"), 2), 0);
}

TEST_F(ShipTypesFixture, UpgradeCostWeighsNewAbilitiesAndStrongerClasses) {
    classShipTypes from;
    classShipTypes to;
    from.currentStats.cost = 100;
    to.currentStats.cost = 150;
    // a = 150 x 0.1 + 50 = 65; factor 1.0; 65 x 0.6 = 39.
    EXPECT_EQ(from.GetUpgradeCost(to), 39);
    to.currentStats.abilityFlags = ShipAbility::Troops | ShipAbility::Trade;
    to.currentStats.attack.y = 5;
    // factor 1.0 + 1.0 + 0.1 + 0.1 = 2.2: 65 x 2.2 = 143; 143 x 0.6 = 85.
    EXPECT_EQ(from.GetUpgradeCost(to), 85);
    to.currentStats.cost = 50;
    // Clearing flags and attack brings the factor back to 1.0, so the next figure depends on the
    // costs alone. The previous 85.8 was cut to 85, not rounded.
    to.currentStats.abilityFlags = 0;
    to.currentStats.attack.y = 0;
    // A cheaper target still costs 25 plus a tenth: 30 x 0.6 = 18.
    EXPECT_EQ(from.GetUpgradeCost(to), 18);
}

TEST_F(ShipTypesFixture, HullSizeClassComesFromTheFirstMatchingModel) {
    EXPECT_EQ(Design({"Frame"})->GetHullSizeClass(), 1);
    // Laser has no Model and is passed over. BigFrame then decides, although Frame follows it; 7
    // is the answer when no model matches.
    EXPECT_EQ(Design({"Laser", "BigFrame", "Frame"})->GetHullSizeClass(), 3);
    EXPECT_EQ(Design({"Laser"})->GetHullSizeClass(), 7);
    EXPECT_EQ(Design({})->GetHullSizeClass(), 7);
}

TEST_F(ShipTypesFixture, StrongestWeaponIsTheFirstWithTheHighestDamage) {
    auto design = Design({"Frame", "Slug", "Laser", "Beam", "Laser"});
    EXPECT_EQ(design->GetStrongestWeapon(), FindComponentDef("Laser"));
    EXPECT_EQ(design->GetStrongestDefense(), nullptr);
    // The list starts with an unrelated entry on purpose. Four weapons and a size of 4 mean that
    // it is emptied before it is filled; appending would give 5.
    std::vector<CComponentDef*> weapons = {FindComponentDef("Frame")};
    design->GetComponentsOfClass(weapons, kComponentWeapon);
    EXPECT_EQ(weapons.size(), 4u);
}

TEST_F(ShipTypesFixture, OwnerKeyFollowsThePlayerAndCostsUseTheOwner) {
    FakeCivilization& player = PlaceCivilization(1, 4242);
    player.ownedWonders.insert("Forge");
    // Has to come before Design(): the design takes its owner from the current player, and the
    // owner's wonder decides whether Cost or AltCost applies.
    g_currentPlayer = 1;
    ReadComponents(R"(<XR2Types><Weapon Name="Cheap"><Cost>10</Cost><AltCost>4</AltCost>
        <AltCostPrereq>GA:Forge</AltCostPrereq></Weapon></XR2Types>)");
    auto design = Design({"Cheap"});
    EXPECT_EQ(design->ownerKey, 4242);
    EXPECT_EQ(design->GetOwnerIndex(), 1);
    EXPECT_EQ(design->currentStats.cost, 4);
    player.ownedWonders.clear();
    // The prerequisite is weighed afresh, so losing the wonder moves the cost from 4 back to 10.
    design->UpdateCost();
    EXPECT_EQ(design->currentStats.cost, 10);
}

TEST_F(ShipTypesFixture, SameStatsIgnoreRatingsAndHiddenDesigns) {
    auto a = Design({"Frame", "Laser"});
    // Brain has no size or cost and differs from nothing but a battle rating, which the comparison
    // leaves out.
    auto b = Design({"Frame", "Laser", "Brain"});
    EXPECT_EQ(a->HaveSameStats(*b), 1);
    b->hidden = 1;
    EXPECT_EQ(a->HaveSameStats(*b), 0);
    auto c = Design({"Frame", "Slug"});
    EXPECT_EQ(a->HaveSameStats(*c), 0);
    EXPECT_EQ(a->MatchesName("Test"), 1);
    EXPECT_EQ(a->MatchesName(nullptr), 0);
}

TEST_F(ShipTypesFixture, TotalRangeCountsTheGalaxyAllowancePerRangeComponent) {
    auto design = Design({"Frame", "Air", "Air"});
    g_galaxySizeBonus = 6;
    EXPECT_EQ(design->GetTotalRange(), 3 * 6 + 10);
    // The global outlives the test and would lengthen ranges in later ones. EXPECT does not end
    // the test, so this line is reached even after a mismatch.
    g_galaxySizeBonus = 0;
}
