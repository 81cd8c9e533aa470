// The computer players' planet improvement planning on small surfaces: the colony's lasting
// specialisation and its weights, the record each colony chooses, where it is placed, and when the
// treasury pays for it.
#include "AI/AICivilizationGeneral.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Planet.h"
#include "TestSupport/PlanetTestSupport.h"
#include "Rules/TechTree.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

class ImprovementPlanningTest : public PlanetTest {
protected:
    void SetUp() override {
        PlanetTest::SetUp();
        SeedRandomStream(RandomStream::Planner, 4242);
        SelectRandomStream(RandomStream::Planner);
        galaxy->FindOrAddTech("Root");
        galaxy->turn = 200;
        galaxy->year = 2240;
        LoadImprovements(
            ImprovementXml("BasicStarport",
                           "<Cost>60</Cost><Industry>1</Industry><AI>1</AI><PlacementLimit>1</PlacementLimit>") +
            ImprovementXml("Factory", "<Cost>100</Cost><Industry>4</Industry>") +
            ImprovementXml("Lab", "<Cost>100</Cost><Research>4</Research>") +
            ImprovementXml("Farm", "<Cost>60</Cost><Food>3</Food>") +
            ImprovementXml("Monument", "<Cost>80</Cost><PrestigeBonus>5</PrestigeBonus>") +
            ImprovementXml("Clearing", "<S_Type>Demolition</S_Type><Cost>10</Cost>"));
    }
    void TearDown() override {
        SelectRandomStream(RandomStream::Main);
        PlanetTest::TearDown();
    }

    // A new computer civilization in a slot of its own; the colonies made after it are its own.
    classCivilization& Civ(int32_t personality, int32_t intelligence = 50, int32_t treasury = 0) {
        ++m_slot;
        classCivilization* civ = NewCivilizationForPersonality(personality, m_slot);
        civ->ResetState();
        civ->slotIndex = m_slot;
        civ->civType = kCivTypeMajor;
        civ->intelligence = intelligence;
        civ->treasury = treasury;
        civ->planetCount = 3;
        civ->techTree = galaxy->FindOrAddGameTechTree("Tree_Test");
        AddTechTreeIfMissing(civ->techTree, 0);
        civ->techCount = 1;
        civ->techProgress = {-1};
        civ->obsoleteImprovements.assign(static_cast<size_t>(galaxy->improvementDb->GetCount()), 0);
        galaxy->civs[static_cast<size_t>(m_slot)] = civ;
        return *civ;
    }

    // An own colony of the quality (with its starport unless told) carrying built improvements of
    // the names.
    classColony& Colony(int32_t quality, std::initializer_list<const char*> built = {}, bool starport = true) {
        classPlanet* planet = AddSurfacePlanet(m_nextPlanet++, quality, m_slot);
        classColony& colony = *planet->GetColony();
        colony.population = 4000;
        colony.approval = 60;
        colony.hasStarport = starport ? 1 : 0;
        for (const char* name : built) {
            Build(colony, name);
        }
        return colony;
    }
    void Build(classColony& colony, const char* name) {
        CoreRef<IPlanetImprovement> made = Make(name);
        CPlanetSurface* surface = colony.GetSurface();
        ASSERT_TRUE(surface->SetImprovementAt(surface->FindBestTile(made.Get()), made.Get(), kImprovementBuilt))
            << name;
    }

    // The improvement of the name on the colony's surface, built or queued.
    static IPlanetImprovement* Find(classColony& colony, const char* name) {
        CPlanetSurface* surface = colony.GetSurface();
        for (int32_t x = 0; x < kSurfaceColumns; ++x) {
            for (int32_t y = 0; y < kSurfaceRows; ++y) {
                IPlanetImprovement* improvement = surface->GetImprovement(x, y);
                std::string found;
                if (improvement != nullptr && improvement->GetInternalName(found) && found == name) {
                    return improvement;
                }
            }
        }
        return nullptr;
    }

    // The names of the improvements queued on the colony's surface, in queue order.
    static std::string Queued(classColony& colony) {
        std::vector<IPlanetImprovement*> queue;
        colony.GetSurface()->GetQueue(queue);
        std::string names;
        for (IPlanetImprovement* improvement : queue) {
            std::string name;
            improvement->GetInternalName(name);
            names += (names.empty() ? "" : ",") + name;
        }
        return names;
    }

    int32_t m_slot = 0;
    int32_t m_nextPlanet = 0;
};

using Weights = std::array<int32_t, 4>;
Weights WeightsOf(const classColony& colony) {
    return {colony.planTargets[0], colony.planTargets[1], colony.planTargets[2], colony.planTargets[3]};
}

// A specialisation once chosen stays, and each family writes the weights of its table from it
// (three planets: K is 80 / 4 = 20 for the General, 150 / 4 = 37 for the Crazy, 50 / 4 = 12 for
// the Diplomat; specialisations 4 and 5 take no K).
TEST_F(ImprovementPlanningTest, EachFamilyWeighsItsSpecialisationsByItsTable) {
    struct Case {
        int32_t personality;
        int32_t planKind;
        Weights weights;
    };
    const Case cases[] = {
        {kPersonalityGeneral, 2, {45, 60, 110, 30}}, {kPersonalityGeneral, 4, {5, 35, 15, 20}},
        {kPersonalityGeneral, 5, {10, 90, 0, 0}},    {kPersonalityCrazy, 2, {62, 77, 97, 37}},
        {kPersonalityCrazy, 4, {30, 50, 25, 30}},    {kPersonalityDiplomat, 2, {32, 27, 102, 17}},
        {kPersonalityDiplomat, 5, {20, 50, 10, 10}}, {kPersonalityDividez, 2, {45, 40, 110, 40}},
        {kPersonalityDividez, 4, {10, 30, 15, 20}},
    };
    for (const Case& c : cases) {
        classCivilization& civ = Civ(c.personality);
        classColony& colony = Colony(8);
        colony.planKind = c.planKind;
        civ.PlanPlanetImprovements();
        EXPECT_EQ(colony.planKind, c.planKind) << c.personality;
        EXPECT_EQ(WeightsOf(colony), c.weights) << c.personality << " specialisation " << c.planKind;
    }
}

// The first planning turn chooses the specialisation: a homeworld is 4 unless its quality makes it a
// poor planet (5) or a large planet (a draw among 1-3); the industry and research colonies' weights
// carry their draws.
TEST_F(ImprovementPlanningTest, TheFirstPlanningTurnChoosesTheSpecialisation) {
    struct Case {
        int32_t personality;
        int32_t quality;
        bool homeworld;
        std::vector<int32_t> allowed;
    };
    const Case cases[] = {
        {kPersonalityGeneral, 4, true, {5}},        {kPersonalityGeneral, 7, true, {4}},
        {kPersonalityGeneral, 12, true, {1, 2, 3}}, {kPersonalityDividez, 6, false, {5}},
        {kPersonalityGeneral, 6, false, {1, 2, 3}}, {kPersonalityCrazy, 11, true, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        classCivilization& civ = Civ(c.personality);
        classColony& colony = Colony(c.quality);
        if (c.homeworld) {
            colony.planet->SetHomeworld(1, 0);
        }
        civ.PlanPlanetImprovements();
        EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), colony.planKind), c.allowed.end())
            << "quality " << c.quality << " gave " << colony.planKind;
        if (colony.planKind == 1) {
            EXPECT_GE(colony.planTargets[1], 20 + 50);
            EXPECT_LT(colony.planTargets[1], 20 + 50 + 20);
        }
    }
}

// What a colony queues: the starport first where there is none, then what its specialisation
// weighs most; demolitions never, a prestige building not twice.
TEST_F(ImprovementPlanningTest, TheColonyQueuesWhatItsSpecialisationWeighsMost) {
    struct Case {
        const char* what;
        int32_t planKind;
        std::vector<const char*> built;
        bool starport;
        const char* queued;
    };
    const Case cases[] = {
        {"no starport", 3, {"Lab", "Lab", "Lab"}, false, "BasicStarport"},
        {"poor planet", 5, {"BasicStarport"}, true, "Factory"},
        {"research colony", 3, {"BasicStarport", "Lab", "Factory", "Factory"}, true, "Lab"},
        {"industry colony", 1, {"BasicStarport", "Lab"}, true, "Factory"},
    };
    for (const Case& c : cases) {
        classCivilization& civ = Civ(kPersonalityGeneral, 50);
        classColony& colony = Colony(8, {}, c.starport);
        for (const char* name : c.built) {
            Build(colony, name);
        }
        colony.planKind = c.planKind;
        civ.PlanPlanetImprovements();
        EXPECT_EQ(Queued(colony), c.queued) << c.what;
    }
}

TEST_F(ImprovementPlanningTest, DemolitionsAndASecondPrestigeBuildingAreNeverChosen) {
    LoadImprovements(ImprovementXml("Monument", "<Cost>80</Cost><PrestigeBonus>5</PrestigeBonus>") +
                     ImprovementXml("Clearing", "<S_Type>Demolition</S_Type><Cost>10</Cost><AI>5</AI>"));
    classCivilization& civ = Civ(kPersonalityGeneral, 20);
    classColony& fresh = Colony(8);
    classColony& monumental = Colony(8, {"Monument"});
    for (int32_t turn = 0; turn < 5; ++turn) {
        civ.PlanPlanetImprovements();
    }
    EXPECT_EQ(Queued(fresh), "Monument");
    EXPECT_EQ(Queued(monumental), "");
}

// Early in the game a planet above quality 9 keeps tiles free: fewer than 4 free tiles before turn
// 90, 3 before 120 and 2 before 250 leave it alone. Nothing is planned on a full surface.
TEST_F(ImprovementPlanningTest, LargePlanetsKeepTilesFreeEarlyInTheGame) {
    struct Case {
        int32_t turn;
        int32_t quality;
        int32_t built;
        bool planned;
    };
    const Case cases[] = {
        {89, 12, 9, false},   {90, 12, 9, true},   {100, 12, 10, false}, {120, 12, 10, true},
        {249, 12, 11, false}, {250, 12, 11, true}, {100, 9, 8, true},    {300, 8, 8, false},
    };
    for (const Case& c : cases) {
        galaxy->turn = c.turn;
        classCivilization& civ = Civ(kPersonalityGeneral);
        classColony& colony = Colony(c.quality, {"BasicStarport"});
        for (int32_t i = 1; i < c.built; ++i) {
            Build(colony, "Factory");
        }
        colony.planKind = 1;
        civ.PlanPlanetImprovements();
        EXPECT_EQ(!Queued(colony).empty(), c.planned) << "turn " << c.turn << " quality " << c.quality;
    }
}

// The chosen improvement goes to the tile the surface's placement search gives; a research bonus
// tile is kept for research and an industry bonus tile for industry.
TEST_F(ImprovementPlanningTest, TheChoiceIsPlacedOnTheSearchedTileUnlessItsBonusAsksForAnother) {
    classCivilization& civ = Civ(kPersonalityGeneral);
    classColony& colony = Colony(6, {"BasicStarport"});
    colony.planKind = 5; // industry weighs everything
    CPlanetSurface* surface = colony.GetSurface();
    CoreRef<IPlanetImprovement> probe = Make("Factory");
    const SurfacePos expected = surface->FindBestTile(probe.Get());
    ASSERT_GE(expected.x, 0);
    civ.PlanPlanetImprovements();
    IPlanetImprovement* queued = surface->FindQueuedAt(expected);
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->GetRecord(), Record("Factory"));

    // Every free tile a research bonus: the factory is refused its tile and nothing is queued.
    classColony& other = Colony(6, {"BasicStarport"});
    other.planKind = 5;
    CPlanetSurface* otherSurface = other.GetSurface();
    for (int32_t x = 0; x < kSurfaceColumns; ++x) {
        for (int32_t y = 0; y < kSurfaceRows; ++y) {
            if (otherSurface->GetImprovement(x, y) == nullptr) {
                otherSurface->SetDistrictBonus(x, y, 1);
            }
        }
    }
    const std::string before = Queued(colony);
    civ.PlanPlanetImprovements();
    EXPECT_EQ(Queued(other), "");
    EXPECT_EQ(Queued(colony), before + ",Factory") << "the first colony planned again";
}

// A purchase pays six times the remaining cost and finishes the construction; without the money
// or the intelligence nothing is paid.
TEST_F(ImprovementPlanningTest, TheTreasuryBuysTheNewImprovementOnlyWhenItCanAffordIt) {
    struct Case {
        int32_t treasury;
        int32_t intelligence;
        bool bought;
    };
    const Case cases[] = {
        {100000, 61, true}, // 8 x cost below the treasury, few tiles used
        {699, 61, false},   // below 7 x cost: no rule applies
        {100000, 30, false},
    };
    for (const Case& c : cases) {
        classCivilization& civ = Civ(kPersonalityGeneral, c.intelligence, c.treasury);
        classColony& colony = Colony(6, {"BasicStarport"});
        colony.planKind = 5;
        civ.PlanPlanetImprovements();
        IPlanetImprovement* factory = Find(colony, "Factory");
        ASSERT_NE(factory, nullptr);
        const int32_t cost = factory->GetCost();
        if (c.bought) {
            EXPECT_EQ(civ.treasury, c.treasury - 6 * cost);
            EXPECT_EQ(factory->GetState(), kImprovementBuilt);
            EXPECT_EQ(Queued(colony), "");
        } else {
            EXPECT_EQ(civ.treasury, c.treasury) << c.intelligence;
            EXPECT_EQ(Queued(colony), "Factory");
        }
    }
}

// Without an improvement database the planners still refresh the guard ratings and change nothing
// else.
TEST_F(ImprovementPlanningTest, WithoutADatabaseOnlyTheGuardRatingsAreRefreshed) {
    classCivilization& civ = Civ(kPersonalityGeneral, 90, 100000);
    classColony& colony = Colony(6, {"BasicStarport"});
    colony.planet->guardRating = 77;
    delete galaxy->improvementDb;
    galaxy->improvementDb = nullptr;
    civ.PlanPlanetImprovements();
    EXPECT_EQ(colony.planet->guardRating, 0u);
    EXPECT_EQ(colony.planKind, 0);
    EXPECT_EQ(civ.treasury, 100000);
}

} // namespace

namespace {

// The plain civilization takes the first record that suits the colony: a morale building only
// while approval is at most 50, any other only while it is 50 or more (records giving industry
// and money need no draw); nothing while a construction is under way.
TEST_F(ImprovementPlanningTest, ThePlainCivilizationTakesTheFirstRecordThatSuitsTheColony) {
    LoadImprovements(ImprovementXml("Cheer", "<Cost>40</Cost><MoraleBonus>5</MoraleBonus><Industry>1</Industry>"
                                             "<EconomicBonus>1</EconomicBonus>") +
                     ImprovementXml("Mill", "<Cost>40</Cost><Industry>2</Industry><EconomicBonus>2</EconomicBonus>"));
    struct Case {
        int32_t approval;
        bool busy;
        const char* queued;
    };
    const Case cases[] = {{60, false, "Mill"}, {40, false, "Cheer"}, {60, true, "Cheer"}};
    for (const Case& c : cases) {
        classCivilization& civ = Civ(-1);
        classColony& colony = Colony(8);
        if (c.busy) {
            CoreRef<IPlanetImprovement> cheer = Make("Cheer");
            CPlanetSurface* surface = colony.GetSurface();
            surface->QueueImprovement(surface->FindBestTile(cheer.Get()), cheer.Get());
        }
        colony.approval = c.approval;
        civ.PlanPlanetImprovements();
        EXPECT_EQ(Queued(colony), c.queued) << c.approval << (c.busy ? " busy" : "");
    }
}

// The short planners of the KeshVarin and the minor races put the starport first on a colony
// without one and buy it when the treasury holds 5 and 40 times its cost.
TEST_F(ImprovementPlanningTest, TheShortPlannersBuildTheStarportFirstAndBuyWithTheirOwnMargins) {
    struct Case {
        int32_t personality;
        int32_t treasury;
        int32_t multiple; // 0: not bought
    };
    const Case cases[] = {
        {kPersonalityKeshVarin, 1000, 5},
        {kPersonalityKeshVarin, 250, 0},
        {kPersonalityMinorRace, 5000, 6},
        {kPersonalityMinorRace, 2000, 0},
    };
    for (const Case& c : cases) {
        classCivilization& civ = Civ(c.personality, 50, c.treasury);
        classColony& colony = Colony(8, {}, false);
        civ.PlanPlanetImprovements();
        EXPECT_NE(colony.planKind, 0);
        IPlanetImprovement* port = Find(colony, "BasicStarport");
        ASSERT_NE(port, nullptr) << c.personality;
        const int32_t cost = port->GetCost();
        if (c.multiple != 0) {
            EXPECT_EQ(port->GetState(), kImprovementBuilt) << c.personality;
            EXPECT_EQ(civ.treasury, c.treasury - c.multiple * cost) << c.personality;
        } else {
            EXPECT_EQ(Queued(colony), "BasicStarport") << c.personality;
            EXPECT_EQ(civ.treasury, c.treasury) << c.personality;
        }
    }
}

} // namespace
