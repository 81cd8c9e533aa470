// A civilization, as far as the galaxy's lookups read it: its slot and race, whether it is still
// in the game, its name hash and intelligence, and what it knows of the others. The economy,
// research, diplomacy and planning grow on this class.
#pragma once

#include "Core/Limits.h"

#include <array>
#include <cstdint>
#include <string>

class CTechTree;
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
    bool ApplyResearchPoints(int32_t points);
    float GetInfluencePressure(int32_t row, int32_t column, int32_t bonus);
    CTechTree* GetTechTree() const;
    bool IsTechAllowed(const classTech* tech) const;
    bool IsTechIDAllowed(int32_t techId) const;
    bool HasTech(int32_t techId) const;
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
    int32_t treasury = 0;
    int32_t alignmentScore = 50;
    int32_t colonyCount = 0;
    int32_t planetCount = 0;
    int32_t currentResearch = -1;
    int32_t militaryMight = 0;
    // The might of the living civilizations at war with it, cached for the computer players.
    int32_t enemiesMight = 0;
    int32_t government = 0;
    int32_t politicalPartyID = 0;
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
    std::array<int32_t, kAbilityCount> assignedAbilities{};
    classPlanet* capitalPlanet = nullptr;
};
