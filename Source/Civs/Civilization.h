// A civilization, as far as the galaxy's lookups read it: its slot and race, whether it is still
// in the game, its name hash and intelligence, and what it knows of the others. The economy,
// research, diplomacy and planning grow on this class.
#pragma once

#include "Core/Limits.h"
#include "Galaxy/Agent.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <strings.h>
#include <vector>

class CTechTree;
class IPlanetImprovement;
class classColony;
class classPlanet;
class classShipTypes;
class classTech;

// Race categories ("CivType").
constexpr int32_t kCivTypeMajor = 4;
constexpr int32_t kCivTypeMinor = 5;

class classCivilization {
public:
    explicit classCivilization(int32_t raceId = -1) : raceId(raceId) {}
    virtual ~classCivilization() = default;

    // Relation level 0-10 toward a slot: 1 war, 5 itself, 9 allied, 0 not met or a slot outside the table.
    int32_t GetRelation(int32_t slot) const { return slot >= 0 && slot < kMaxCivs ? relations[slot] : 0; }
    // Intelligence level 0-4 held on slots 0-13 and 23; 0 for the others.
    int32_t GetEspionageLevel(int32_t slot) const {
        return (slot >= 0 && slot <= 13) || slot == 23 ? espionageLevels[slot] : 0;
    }
    // The civilization's effective ability value.
    int32_t GetAbilityBonus(int32_t index) const { return index >= 0 && index < kAbilityCount ? abilities[index] : 0; }
    bool IsDead() const { return dead != 0; }

    // --- what the planets and colonies read and keep (CivilizationFromPlanets.cpp)
    // -1 while a game is in progress with super abilities switched off.
    int32_t GetSuperAbility() const;
    // No database, no record of the name or a record beyond obsoleteImprovements count as blocked.
    bool IsImprovementBlocked(const char* internalName) const;
    bool HasBuiltSuperProject(int32_t specialId) const { return builtSuperProjects.count(specialId) != 0; }
    bool HasBuiltGalacticAchievement(int32_t specialId) const {
        return builtGalacticAchievements.count(specialId) != 0;
    }
    bool HasBuiltTradeGood(int32_t specialId) const { return builtTradeGoods.count(specialId) != 0; }
    CTechTree* GetTechTree() const { return techTree; }
    bool HasTech(int32_t id) const;
    bool HasTechNamed(const char* name);
    bool IsTechAllowed(const classTech* tech) const;
    bool IsResearchAdvantage(int32_t id) const;
    // 0, 1 or 2 for a planet class (type), and the habitability bonus 0.0, 0.5 or 1.0 it gives.
    int32_t GetColonizationLevel(int32_t planetClass) const;
    float GetHabitabilityBonus(int32_t planetClass) const;
    void AddEspionageAgents(int32_t n, bool countTrained);
    void AddAgentsOn(int32_t slot, int32_t n);
    void AddPlacedAgent(classAgent* agent);
    void AddHostileAgent(classAgent* agent);
    // The first agent of the list with that owner, tile and planet is removed and destroyed.
    void RemovePlacedAgent(int32_t owner, int32_t x, int32_t y, int32_t planetId);
    void RemoveHostileAgent(int32_t owner, int32_t x, int32_t y, int32_t planetId);
    // Entry i of hostileAgents (GetPlacedAgent) or placedAgents (GetOwnPlacedAgent); null outside.
    classAgent* GetPlacedAgent(int32_t i) const;
    classAgent* GetOwnPlacedAgent(int32_t i) const;
    // The working improvement of that internal name among the own named improvements.
    IPlanetImprovement* FindOwnImprovementNamed(const char* name) const;
    // The galaxy's built galactic achievement of that name when this civilization owns it.
    IPlanetImprovement* FindOwnedObjectByName(const char* name) const;
    // 3 with "Terraforming", 2 with "Habitat Improvement", 1 with "Soil Enhancement", else 0.
    int32_t GetTerraformingLevel();
    void ApplyTerraformingToColonies();
    const char* GetLeaderPossessive() const;
    const char* GetLeaderPronoun() const;
    int32_t GetPoliticalPartyID() const { return politicalPartyID; }
    const char* GetPoliticalPartyName() const;
    void UpdateSummaryPlanets(int32_t planetId, int32_t skip);
    bool CanBuildType(const classShipTypes* design);
    bool ApplyResearchPoints(int32_t points);
    int32_t CompleteResearchOnTech(int32_t id, int32_t tellPlayer, int32_t withPrerequisites, int32_t deferEffects);
    void UpdateImprovementsOfPlanet(classPlanet* planet, int32_t previousOwner);
    void ApplyImprovementEffects(IPlanetImprovement* improvement);

    int32_t raceId;
    int32_t slot = -1;
    int32_t civType = kCivTypeMajor;
    int32_t dead = 0;
    std::string name;
    uint32_t nameHash = 0;
    int32_t intelligence = 0;
    std::array<int32_t, kMaxCivs> relations{};
    std::array<int32_t, kMaxCivs> espionageLevels{};
    std::array<int32_t, kAbilityCount> abilities{};

    // --- record fields the planets and colonies read and keep
    char displayName[32]{};
    char shortEmpireName[32]{};
    char raceLeader[32]{};
    int32_t leaderGender = 1;
    int32_t dialogueIndex = 12;
    int32_t superAbility = -1;
    int32_t treasury = 0;
    int32_t taxRate = 0;
    int32_t debtTurns = 0;
    int32_t government = 0;
    int32_t financialResources = 100;
    int32_t planetCount = 0;
    std::array<int32_t, 10> bonusLevels{};
    int32_t militaryShare = 33;
    int32_t socialShare = 33;
    int32_t researchShare = 34;
    int32_t spendingRate = 100;
    int32_t politicalPartyID = 0;
    int32_t mayTrade = 1;
    int32_t alignmentKind = 3;
    uint32_t influencePoints = 0;
    std::array<int32_t, kAbilityCount> assignedAbilities{};
    std::string researchAdvantage;
    CTechTree* techTree = nullptr;
    int32_t techCount = 0;
    std::vector<int32_t> techProgress;
    int32_t currentResearch = -1;
    int32_t researchCarry = 0;
    int32_t researchApplications = 0;
    int32_t researchPoints = 0;
    int32_t techsChanged = 0;
    std::vector<uint8_t> obsoleteImprovements;
    std::set<int32_t> builtSuperProjects;
    std::set<int32_t> builtGalacticAchievements;
    std::set<int32_t> builtTradeGoods;
    int32_t agentsAvailable = 0;
    int32_t agentsTrained = 0;
    std::array<int32_t, kMaxCivs> agentsOn{};
    std::vector<std::unique_ptr<classAgent>> placedAgents;
    std::vector<std::unique_ptr<classAgent>> hostileAgents;
    struct NamedImprovement {
        int32_t x = 0;
        int32_t y = 0;
        int32_t planetId = kMaxPlanets;
    };
    struct NoCaseLess {
        bool operator()(const std::string& a, const std::string& b) const {
            return strcasecmp(a.c_str(), b.c_str()) < 0;
        }
    };
    std::multimap<std::string, NamedImprovement, NoCaseLess> namedImprovements;
    int32_t mostPopulousPlanet = -1;
    int32_t happiestPlanet = -1;
    int32_t mostProductivePlanet = -1;
    std::array<int32_t, kMaxCivs> planetsLostTo{};
    int32_t transferMark = 0;
    int32_t civsEliminated = 0;

    // --- added for the galaxy's standings, territory, map objects and reports
    // (CivilizationFromGalaxy.cpp)
    // value x 100 / (the rated civilizations' sum + 1) x (rated majors + 1) of the military might
    // (its own counting 0 below 10) and of the gross income.
    int32_t GetMilitaryStrengthRating() const;
    int32_t GetEconomicStrengthRating() const;
    // Statistic 0-8; 0 for other indexes.
    int32_t GetStatistic(int32_t index) const {
        return index >= 0 && index < kStatisticCount ? statistics[static_cast<size_t>(index)] : 0;
    }
    // The civilization's influence in a sector: none in this design (the galaxy's sector tables
    // keep their formula for when there is).
    float GetSectorInfluence(int32_t, int32_t) const { return 0.0f; }
    // Adds a signed amount to the treasury and answers the new balance.
    int32_t AddMoney(int32_t amount);
    // Counts the own colonies of the galaxy's colony table, caches and answers the count.
    int32_t CountColonies();
    // A random colonised planet of the civilization; null when it has none.
    classPlanet* GetRandomColonyPlanet() const;
    // Adds to an assigned ability value (index below 38); answers the index.
    int32_t AddAbilityBonus(int32_t index, int32_t delta);

    // --- the civilizations' own rules the galaxy calls, built with the civilizations
    int32_t UpdateStatistics();
    void RankStatistics();
    int32_t CalcTradeIncome();
    float GetInfluencePressure(int32_t row, int32_t column, int32_t bonus);
    bool IsTechIDAllowed(int32_t techId) const;
    bool CanBuildShipType(const classShipTypes* design) const;
    const classShipTypes* FindOwnShipType(const char* name) const;
    int32_t CalcMilitaryMight();
    int32_t CalcGrossIncome();
    int32_t CalcTaxIncome();
    int32_t CalcShipMaintenance();
    int32_t CalcInfluence();
    // The summed population of the civilization's colonies.
    int32_t GetPopulation() const;
    int32_t GetAverageApproval();
    int32_t GetTradeSharePercent();
    int32_t GetOwnRouteValue();
    int32_t GetForeignRouteValue();
    int32_t GetRouteValueTo(int32_t slot);
    int32_t GetTechScore();
    int32_t GetRelativeTechScore();
    // The civilization's share, in percent, of the galaxy's research.
    int32_t GetResearchShare();
    int32_t FindStrongestEnemy();
    void GetAlignmentText(std::string& text);
    // The per-turn history table of a type (null for a type without one).
    const int32_t* GetHistoryTable(int32_t type) const;
    void CancelRoutesFromPlanet(classPlanet* planet);
    void ForgetPlanet(classPlanet* planet);

    static constexpr int32_t kStatisticCount = 9;
    int32_t accumulatedInfluence = 0;
    int32_t alignmentScore = 50;
    int32_t colonyCount = 0;
    int32_t militaryMight = 0;
    // The might of the living civilizations at war with it, cached for the computer players.
    int32_t enemiesMight = 0;
    // Debt payments owed each turn (the leases), an economy figure of the reports.
    int32_t leaseObligations = 0;
    std::string leaderName;
    int32_t grossIncome = 0;
    // The military and economic ratings (0-5) as the current player sees them.
    int32_t militaryRating = 0;
    int32_t economicRating = 0;
    std::array<int32_t, kStatisticCount> statistics{};
    // The four counters of the per-turn score step.
    std::array<int32_t, 4> scoreCounters{};
    // Statistic counters of the end-of-game summary.
    int16_t techsResearched = 0;
    int16_t techsStolen = 0;
    int32_t enemyShipsDestroyed = 0;
    int32_t ownShipsDestroyed = 0;
    int32_t soldiersKilled = 0;
    classPlanet* capitalPlanet = nullptr;
};
