// A civilization of the running game: a major empire (the human player or a computer player) or
// a minor race, in one of the galaxy's 36 slots. The record holds its identity (the race values
// it shares with the rules' view), economy, research, abilities and statistics, relations,
// messages, treaties, government, alignment and espionage; its operations live in source files
// grouped by job (Civilization*.cpp). The computer players' classes derive from it.
#pragma once

#include "Civs/CivMessage.h"
#include "Civs/HistoryTables.h"
#include "Core/Limits.h"
#include "Rules/CivilizationRules.h"
#include "Rules/SenateRecord.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <string>
#include <vector>

class CPropertyBucket;
class ImageReader;
class ImageWriter;
class CTechTree;
class IPlanetImprovement;
class ITreaty;
class MemBuffer;
class QVLinkedList;
class classAgent;
class classColony;
class classGalaxy;
class classInvasionTactic;
class classLease;
class classPayment;
class XRObject;
class classPlanet;
class classShipTypes;
class classStar;
class classStarShip;
class classStarbaseModule;
class classTech;
class classTradeRoute;

// Race categories ("CivType"): 4 major civilizations; 3 the minor races of the race data (their
// "CivType" is 3), the KeshVarins and the default of a computer civilization's race data; 5 the
// monsters and pirates, which are never rated nor eliminated and range everywhere; 1 and 2 for
// civilizations that events create.
constexpr int32_t kCivTypeComputer = 3;
constexpr int32_t kCivTypeMinorRace = 3;
constexpr int32_t kCivTypeMajor = 4;
constexpr int32_t kCivTypeMonsters = 5;

// Relation levels.
constexpr int32_t kRelationNotMet = 0;
constexpr int32_t kRelationWar = 1;
constexpr int32_t kRelationAfterPeace = 4;
constexpr int32_t kRelationFirstContact = 5;
constexpr int32_t kRelationAllied = 9;
constexpr int32_t kRelationHighest = 10;
// The most a civilization spends destabilizing another, in percent of its gross income.
constexpr int32_t kMaxDestabilization = 25;

// Ability indexes the civilization code names.
enum CivAbility : int32_t {
    kAbilityEconomics = 0,
    kAbilityMorale = 4,
    kAbilityResearch = 8,
    kAbilityInfluence = 9,
    kAbilityTrade = 10,
    kAbilityDiplomacy = 11,
    kAbilityEspionage = 15,
    kAbilitySoldiering = 16,
    kAbilityInterestRates = 17,
    kAbilityPlanetQuality = 18,
    kAbilityTradeRoutes = 19,
    kAbilityCourage = 24,
    kAbilityCreativity = 25,
    kAbilityLoyalty = 27,
    kAbilityLogistics = 28,
    kAbilityMiniaturization = 29,
    kAbilityColonizeHeavyGravity = 31,
    kAbilityColonizeRadioactive = 35,
    kAbilityWarProfiteering = 36,
};

// A trade good's bonus: which civilization it works for and what it adds.
struct AbilityBonusRecord {
    // 10 an active trade-good bonus; 0 unused; -1 after its planet was lost.
    int32_t kind = 0;
    int32_t civilization = -1;
    int32_t abilityIndex = -1;
    int32_t amount = 0;
    float abilityFactor = 0.0f;
    float spare = 0.0f;
    std::string name = "empty";
};

// The end-of-game summary: the civilization's record planets, ships and research.
struct SummaryRecords {
    int32_t mostPopulousPlanet = -1;
    int32_t happiestPlanet = -1;
    int32_t mostInfluentialPlanet = -1;
    int16_t happiestApproval = 0;
    // Technologies completed by the civilization's own research (the research cost reads it).
    int16_t techsResearched = 0;
    int16_t techsStolen = 0;
    int16_t longestResearchCount = 0;
    std::string longestResearchName;
    int32_t mostProductivePlanet = -1;
    int32_t enemyShipsDestroyed = 0;
    int32_t ownShipsDestroyed = 0;
    // In millions.
    int32_t soldiersKilled = 0;
    int32_t mostPowerfulShipRating = 0;
    std::string mostPowerfulShipName;
    int16_t averageNetIncome = 0;
    int32_t bestNetIncome = 0;
    int16_t bestNetIncomeDate = 0;
    std::string bestNetIncomeMonth;
    int32_t cashLost = 0;
    int16_t averageTaxRate = 0;
};

// An own working improvement of bonus kind 1, filed by name.
struct NamedImprovement {
    int32_t tileX = 0;
    int32_t tileY = 0;
    int32_t planetId = -1;
};

// Case-insensitive ordering of improvement names.
struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

// Where a dying civilization's armed ships go.
// What SpawnEventWarships is asked to make: how many ships, where, and whether to redesign first.
struct EventWarshipRequest {
    uint32_t count = 0;
    float x = 0.0f;
    float y = 0.0f;
    int32_t redesign = 0;
};

// The map's tiles counted once per zone-of-control owner (CountZocTiles), so that every
// civilization's culture share at the start of a turn comes from one pass over the map.
struct ZocTileCounts {
    std::array<int64_t, kMaxCivs> owned{};
    int64_t all = 0;
};
ZocTileCounts CountZocTiles();

struct ShipHandout {
    // Ships per refuge slot, in the order of the refuges.
    std::vector<std::pair<int32_t, std::vector<classStarShip*>>> refuges;
    std::vector<classStarShip*> pirates;
    std::vector<classStarShip*> doomed;
};

class classCivilization : public CivilizationRace, public ICivilizationRules {
public:
    // A record for the slot (the slot chooses the default pictures; the factory stores it).
    explicit classCivilization(int32_t slot = 0);
    ~classCivilization() override;
    classCivilization(const classCivilization&) = delete;
    classCivilization& operator=(const classCivilization&) = delete;
    // Copies another civilization's race and state into this one (Civs/CivilizationCopy.cpp). It
    // keeps its own slot and what links it into a running game: trade routes, leases, payments,
    // treaties and agents.
    void CopyFrom(const classCivilization& other);

    // ------------------------------------------------------------------------------------------
    // The rules' view (ICivilizationRules)
    CivilizationRace& Race() override { return *this; }
    const CivilizationRace& Race() const override { return *this; }
    int32_t GetSlot() const override { return slotIndex; }
    void SetSlot(int32_t slot) override { slotIndex = slot; }
    uint32_t GetNameHash() const override;
    // Clears the per-game state, for a new game or a civilization appearing during play.
    void ResetState() override;
    int32_t RecalcAbility(int32_t index) override;
    int32_t GetAbilityBonus(int32_t index) override {
        return static_cast<const classCivilization&>(*this).GetAbilityBonus(index);
    }
    int32_t GetAbilityBonus(int32_t index) const;
    void ClearAbilities() override;
    bool HasTechTree() const override { return techTree != nullptr; }
    int32_t FindTreeTechId(const char* name) const override;
    bool TreeHasTech(int32_t techId) override;
    void AddTechToTree(int32_t techId) override;
    void ExcludeTreeTech(int32_t techId) override;
    void SetTechTree(const char* treeName) override;
    void UseGalaxyTechTree(const char* treeName) override;
    void CompleteResearchOnTech(int32_t techId) override;
    void MarkTechKnown(int32_t techId) override;
    bool IsTechKnown(int32_t techId) override { return HasTech(techId); }
    bool IsTechAllowed(int32_t techId) override { return IsTechIDAllowed(techId); }
    void ResizeTechProgress(int32_t count) override;
    void ResetTechProgress() override;
    int32_t GetIntelligence() override { return intelligence; }
    void SetIntelligence(int32_t value) override { intelligence = value; }
    // The spending rate, raised by half for a capable computer player when it is made.
    int32_t GetBudgetValue() override { return spendingRate; }
    void SetBudgetValue(int32_t value) override { spendingRate = value; }
    int32_t GetTendency(int32_t index) override;
    void SetTendency(int32_t index, int32_t value) override;
    int32_t GetTreasury() override { return treasury; }
    int32_t GetTreasury() const { return treasury; }
    void SetTreasury(int32_t value) override { treasury = value; }
    int32_t GetDefaultPoliticalParty() override { return politicalPartyID; }
    void AddEspionageAgents(int32_t count) override { AddEspionageAgents(count, false); }
    bool OwnsGalacticAchievement(const char* name) const override;
    bool OwnsAgentFreeAchievement(const char* name) override;
    bool OwnsTradeGood(const char* name) const override;
    void SetRelation(int32_t slot, int32_t level) override;
    void SetRelationScore(int32_t slot, float score) override { SetGrudge(slot, score); }

    // ------------------------------------------------------------------------------------------
    // Identity (Civilization.cpp)
    bool IsDead() const { return dead != 0; }
    void SetAIPersonality(int32_t value);
    const char* GetLeaderPossessive() const;
    const char* GetLeaderPronoun() const;
    // -1 while a game runs without super abilities.
    int32_t GetSuperAbility() const;
    void SetSuperAbility(int32_t value) { superAbility = value; }
    void SetDescription(const char* text) { description = text ? text : ""; }
    void SetAbilitiesDescription(const char* text) { abilitiesDescription = text ? text : ""; }
    void SetResearchAdvantage(const char* text) { researchAdvantage = text ? text : ""; }
    void SetTechTreeName(const char* text) { techTreeName = text ? text : ""; }
    void SetDialogueTag(const std::string& tag) { dialogueTag = tag; }
    void SetRaceMusic(const char* text);
    const char* GetRaceMusic() const { return raceMusic.c_str(); }
    const std::string& GetResearchAdvantage() const { return researchAdvantage; }
    const std::string& GetTechTreeName() const { return techTreeName; }
    CShipStyle* GetShipStyle() const { return shipStyle; }
    void SetShipStyle(CShipStyle* style) { shipStyle = style; }
    const char* GetShipStylePrefix() const;
    const char* GetShipStyleInternalName() const;
    int32_t GetShipStyleID() const;
    void ApplyShipStyleName(std::string& name, int32_t templateKind, int32_t index) const;
    CTechTree* GetTechTree() const { return techTree; }
    void SetTechTreeObject(CTechTree* tree) { techTree = tree; }
    // The message picture and movie; a non-zero variant gives the alignment variant, cached once.
    const char* GetPortraitImage(int32_t variant);
    const char* GetRobotMovie(int32_t variant);
    // The player concedes: the game ends at once (the victory check sees the retired mark).
    void Retire();
    // Improvements replaced for this civilization and built special improvements.
    bool IsImprovementBlocked(const char* internalName) const;
    bool HasBuiltSuperProject(int32_t specialId) const { return builtSuperProjects.count(specialId) != 0; }
    bool HasBuiltSuperProject(const CPropertyBucket* record) const;
    bool HasBuiltGalacticAchievement(int32_t specialId) const {
        return builtGalacticAchievements.count(specialId) != 0;
    }
    bool HasBuiltTradeGood(int32_t specialId) const { return builtTradeGoods.count(specialId) != 0; }

    // ------------------------------------------------------------------------------------------
    // Turn engine's reads (CivilizationFromTurn.cpp; the crystal count is with the planning services)
    // Territory share: the tiles whose zone of control is this civilization's x 100 / all tiles.
    void CalcTerritoryShare();
    // The same from the map's tiles counted once per owner for every civilization (ZocTileCounts).
    void CalcTerritoryShare(const ZocTileCounts& counts);

    // ------------------------------------------------------------------------------------------
    // Saved image (CivilizationImage.cpp)
    // Appends the record's image as one chunk; answers its length.
    uint32_t Save(MemBuffer& buffer) const;
    // Fills the record from an image (the bytes after its length word) of a file version; stores
    // the bytes consumed. False when the image is damaged (a count or width that does not fit, or
    // cut short before its optional end).
    bool Load(const uint8_t* bytes, uint32_t count, uint32_t* consumed, int32_t version);

    // ------------------------------------------------------------------------------------------
    // Abilities and statistics (CivilizationAbilities.cpp)
    int32_t GetInherentAbility(int32_t index) const;
    void SetInherentAbility(int32_t index, int32_t value);
    int32_t GetAssignedAbility(int32_t index) const;
    void SetAssignedAbility(int32_t index, int32_t value);
    // Adds to the assigned value (indexes below 38); answers the index.
    int32_t AddAbilityBonus(int32_t index, int32_t delta);
    void RecalcAllAbilities();
    int32_t CalcCourageBonus(int32_t attack, int32_t defense, int32_t hitPoints, int32_t enemyAttack,
                             int32_t enemyDefense, int32_t enemyHitPoints);
    // A working trade good (kind 3) or super project (kind 1) of an own planet grants its bonus:
    // the special id, the ability and amount, the factor and the name, and where it stands.
    void RegisterTradeGood(int32_t specialId, int32_t abilityIndex, int32_t amount, float abilityFactor,
                           const std::string& improvementName);
    void RegisterSuperProject(int32_t abilityIndex, int32_t amount, const std::string& improvementName,
                              int32_t planetId, int32_t tileX, int32_t tileY);
    // A planet changed hands: what its special improvements gave moves with it (the improvements
    // themselves are found on the planet's surface).
    void LoseTradeGood(int32_t specialId, int32_t newOwner);
    void LoseNamedImprovement(const std::string& improvementName, int32_t planetId, int32_t tileX, int32_t tileY,
                              int32_t abilityIndex, int32_t amount, bool working);
    // Own working improvements: the super project of that internal name among the named ones, and
    // the galaxy's built galactic achievement or trade good of that name when this civilization
    // owns it (null for a null name).
    IPlanetImprovement* FindOwnImprovementNamed(const char* name) const;
    IPlanetImprovement* FindOwnedObjectByName(const char* name) const;
    IPlanetImprovement* FindOwnedTradeGoodByName(const char* name) const;
    // A finished super project or galactic achievement of an own planet grants its bonus.
    void ApplyImprovementEffects(IPlanetImprovement* improvement);
    // A planet changed hands: the new owner gains what its special improvements give, the old one
    // loses it.
    void UpdateImprovementsOfPlanet(classPlanet* planet, int32_t previousOwner);
    void CountShipsByRole();
    int32_t GetNumTotalShips() const { return numTotalShips; }
    int32_t GetNumAttackers() const { return numAttackers; }
    int32_t GetNumDefenders() const { return numDefenders; }
    int32_t GetNumSpecialShips() const { return numSpecialShips; }
    int32_t GetNumUndefendedPlanets() const { return numUndefendedPlanets; }
    int32_t GetNumTransports() const { return numTransports; }
    int32_t GetNumFreighters() const { return numFreighters; }
    int32_t GetNumStarbases(int32_t type) const;
    int32_t CalcMilitaryMight();
    int32_t CalcTotalIndustry();
    int32_t UpdateStatistics();
    void RankStatistics();
    int32_t GetStatistic(int32_t index) const;
    int32_t GetStatisticRank(int32_t index) const;
    int32_t GetScoreRankPercent() const;
    int32_t GetMilitaryStrengthRating() const;
    int32_t GetInfluenceRating() const;
    int32_t GetEconomicStrengthRating() const;
    // Twice the military strength rating plus the economic strength rating of each slot's
    // civilization, each rating as its getter answers it, from one walk of the slots (0 for a
    // slot that is not rated).
    static std::array<int32_t, kMaxCivs> GetStrengthScores();
    int32_t GetApprovalRating() const;
    int32_t GetTreasuryRating() const;
    int32_t GetRelationsRating() const;
    int32_t GetApprovalShare() const;
    int32_t GetProductionShare() const;
    int32_t GetTreasuryShare() const;
    int32_t GetPopularity() const;
    int32_t FindStrongestEnemy() const;
    // A technology this civilization knows and the other lacks and may have, tradeable and not
    // kept out of the game, in tree order; null when there is none (CivilizationTechDemand.cpp).
    const classTech* PickTechToDemand(classCivilization* other);
    int32_t* GetHistoryTable(int32_t type);
    const int32_t* GetHistoryTable(int32_t type) const;
    void UpdateSummaryPlanets(int32_t planetId, int32_t skip);
    // Offers a ship to the most powerful ship record.
    void OfferPowerfulShip(const classStarShip& ship);

    // ------------------------------------------------------------------------------------------
    // Homeworld, capital, colonisation and elimination (CivilizationHomeworld.cpp)
    // Stores at most 32 characters of the name as the homeworld's; a null name changes nothing.
    static constexpr size_t kHomeworldNameLimit = 32;
    void SetHomeworldName(const char* name);
    classPlanet* GetCapitalPlanet(int32_t notify);
    int32_t SetCapitalPlanet(classPlanet* planet, int32_t notify);
    bool CanColonizePlanet(classPlanet* planet, int32_t tellPlayer);
    int32_t GetColonizationLevel(int32_t planetClass);
    float GetHabitabilityBonus(int32_t planetClass);
    void GetPlanetClassOverlay(int32_t planetClass, std::string& image, std::string& text) const;
    void KillCivilization();
    // The home of a civilization entering the game: a planet of the galaxy's candidate pool
    // (rebuilt first when asked) of at least the quality, settled by this civilization; the human
    // player's is kept away from the other majors. Null when the pool has none.
    classPlanet* PlaceHomeworld(int32_t minQuality, int32_t rebuild);
    bool CheckEliminated();
    // A new game's start planet of at least the quality, taken from the galaxy's available
    // planets (rebuilt first when asked); null when none qualifies (CivilizationFromGalaxy.cpp).
    classPlanet* ChooseStartPlanet(int32_t minQuality, int32_t rebuild);
    void HandShipsTo(const std::vector<classStarShip*>& ships, int32_t newOwner);
    // How armed ships leave a dying civilization of the resolved alignment: refuges in slot
    // order, pirates when they exist, the rest destroyed.
    ShipHandout PlanShipHandout(const std::vector<classStarShip*>& armed, const std::vector<int32_t>& refuges,
                                int32_t alignment, bool piratesExist) const;

    // ------------------------------------------------------------------------------------------
    // Civilization-wide searches and orders (CivilizationSearches.cpp)
    int32_t CountColonies();
    int32_t CountShipsOfDesign(int32_t designId, int32_t includeDestroyed) const;
    int32_t CountUnhappyPlanets() const;
    int32_t CountRallyPoints() const;
    int32_t CountOwnedSectors() const;
    bool HasPlanetInSector(int32_t sectorColumn, int32_t sectorRow) const;
    classPlanet* GetRandomColonyPlanet() const;
    classPlanet* FindPlanetInColonyGroup(int32_t group);
    XRObject* FindNearestRallyPoint(int32_t tileX, int32_t tileY) const;
    classStarShip* FindStrongestShip(int32_t includeDestroyed) const;
    classStarShip* PickRandomIdleWarship() const;
    classStarShip* PickRandomOwnShip() const;
    classCivilization* FindStrongestOtherMajor() const;
    // An own colony on a tile this civilization does not control (options bit 0: not on a tile of
    // a civilization at war with it), drawn at random; null when the best draw is 500 or less.
    classColony* PickColonyOutsideZone(int32_t options = 0) const;
    // The first foreign colony nearer than the distance (options bit 0: not of a civilization at
    // war with this one).
    classColony* FindForeignColonyWithin(uint32_t distance, int32_t options = 0) const;
    // The first star whose distance e from this civilization has 0.7 x distance < e < distance.
    classStar* FindStarInDistanceBand(int32_t distance) const;
    // The summed population of the own colonies.
    int32_t GetPopulation() const;
    // The first design of the galaxy's list of that name that this civilization owns; null when none.
    const classShipTypes* FindOwnShipType(const char* name) const;
    // Trade routes: their values (the last incomes) and their end when a planet is lost.
    // The own established routes among the usable slots.
    int32_t GetOwnRouteValue() const;
    // The routes other living civilizations run to this civilization's planets.
    int32_t GetForeignRouteValue() const;
    // The own routes to the slot's planets.
    int32_t GetRouteValueTo(int32_t slot) const;
    void CancelRoutesFromPlanet(classPlanet* planet);
    void ForgetPlanet(classPlanet* planet);
    void LeaveDavudiVizuzid();
    classInvasionTactic* ChooseInvasionTactic(int32_t attackers, int32_t defenders, uint32_t attackStrength,
                                              uint32_t defenseStrength, classPlanet* planet);
    // The might the war-time squadron is sized by, and its size for the squadron's design:
    // might / 5 / the design's strength, 2 to 100.
    uint32_t CalcDominatorMight();
    // 0 for a design of no strength: no squadron is made of it.
    static int32_t DominatorSquadronSize(uint32_t might, const classShipTypes& design);
    // The war-time squadron of "SolarWing" ships at the capital, in fleets by logistics; once a
    // turn (CivilizationWarShips.cpp).
    void CreateDominatorSquadron(int32_t other);
    // While the council's neutral ground holds: own ships on the other's zone move to the nearest
    // free tile outside it (with warshipsOnly, armed, troop, spore ships and mobile starbases);
    // the number moved.
    int32_t MoveShipsOffNeutralGround(int32_t other, bool warshipsOnly);

    // ------------------------------------------------------------------------------------------
    // Turn and treasury (CivilizationTreasury.cpp)
    // The player's budget sliders: percentages kept within 0-100.
    void SetSpendingRate(int32_t percent);
    void SetTaxRate(int32_t percent);
    void UpdateTreasury();
    int32_t CalcGrossIncome(int32_t baseOnly);
    int32_t CalcTaxIncome();
    int32_t CalcTradeIncome();
    int32_t CalcTourismIncome();
    int32_t CalcWarProfitIncome();
    int32_t CalcOtherIncome();
    int32_t CalcCouncilIncome();
    // Council fees and protection money (CivilizationFees.cpp).
    int32_t CalcTerritoryFeeIncome();
    int32_t CalcStarbaseFeeIncome() const;
    int32_t CalcProtectionMoneyIncome() const;
    // The territory fees this civilization's planets owe to the civilization of the slot whose
    // zone they lie in; -1: to every zone owner.
    int32_t CalcForeignTerritoryFees(int32_t civ) const;
    int32_t CalcStarbaseFeeExpense() const;
    // Whether the galaxy's rule that abilities need a technology holds this civilization's
    // abilities back (the rule is on and the civilization lacks that technology).
    bool AbilitiesLocked() const;
    int32_t GetWonderTourismBonus(const char* name, int32_t value);
    int32_t CalcTotalExpenses();
    int32_t CalcColonyMaintenance();
    int32_t CalcShipMaintenance() const;
    int32_t CalcStarbaseUpkeep() const;
    int32_t CalcOtherExpenses();
    int32_t CalcEspionageCost();
    int32_t CalcForeignAid(int32_t civ);
    int32_t CalcBaseGrossIncome();
    int32_t AddMoney(int32_t amount);
    void CalcPurchasePlan(int32_t cost, int32_t kind, classLease* plan) const;
    int32_t StartLease(int32_t planNumber, int32_t cost, const char* itemName);
    QVLinkedList* GetLeases() const { return leases; }
    QVLinkedList* GetPayments() const { return payments; }
    int32_t AddLease(classLease* plan);
    // The plan of the kind for refitting that many ships at the cost each: the plan for one ship
    // with its initial payment and its payment per turn taken that many times.
    void CalcRefitPlan(int32_t costPerShip, int32_t kind, int32_t ships, classLease* plan) const;
    // The upgrade screen's order (CivilizationShipRefits.cpp): the ship, or without one every ship
    // of the source design a refit can take, starts its refit to the target; the plan of the kind
    // is booked for the ships refitted only; for a whole design the colonies building the source
    // build the target instead. Answers the ships refitted.
    int32_t OrderShipRefits(classStarShip* ship, const classShipTypes* source, const classShipTypes* target,
                            int32_t planKind);
    // Pays the rest of a plan off at once and unlinks it; the caller then owns the plan.
    void PayOffLease(classLease* plan);
    void AddPayment(classPayment* payment);
    void UpdateLeases();
    void SumLeasePayments();
    void UpdatePayments();
    int32_t GetNextAgentCost() const;
    void RecordTurnHistory(int32_t turn);
    // The score step of the turn: four score counters from the previous turn's history.
    void UpdateScore(int32_t turn);
    int32_t GetNetIncome() const { return grossIncome - totalExpenses; }
    bool IsDeepInDebt() const { return debtTurns > 24; }
    int32_t GetForeignAidPercent(int32_t slot) const;
    void SetForeignAidPercent(uint32_t percent, int32_t slot);
    // The destabilization spending against a civilization, in percent of the gross income (0 for
    // a slot outside the table); set up to 25 (a value above, or negative, is kept as 25).
    int32_t GetDestabilization(int32_t slot) const;
    void SetDestabilization(int32_t percent, int32_t slot);
    // What it costs a turn against a living other civilization (0 for itself, a dead one, or a
    // negative gross income); -1 gives the sum against every living other, kept as
    // destabilizationTotal.
    int32_t GetDestabilizationCost(int32_t slot);
    void SetSpendingShares(uint32_t military, uint32_t social, uint32_t research);
    int32_t GetTradeShare();
    int32_t GetResearchShare() const;
    int32_t GetAverageApproval() const;
    // The debt counter's turn step: up while in debt, else down toward 0 (from at most 10).
    void UpdateDebtTurns();

    // ------------------------------------------------------------------------------------------
    // Research and technology (CivilizationResearch.cpp)
    // Whether the technology is known; one paid in full is marked known for good (a later rise of
    // its cost does not take it back). The const form answers the same without marking it.
    bool HasTech(int32_t id);
    bool HasTech(int32_t id) const;
    bool HasTechNamed(const char* name);
    bool HasRequiredTechs(const classTech* tech) const;
    bool MeetsTechList(const classStarbaseModule* module);
    bool MeetsTechRequirements(const CPropertyBucket* bucket) const;
    bool IsTechAllowed(const classTech* tech) const;
    bool IsTechIDAllowed(int32_t id) const;
    bool IsTechNamedAllowed(const char* name);
    bool CanBuildShipType(const classShipTypes* design) const override;
    bool CanBuildType(const classShipTypes* design) const;
    bool SetCurrentResearch(int32_t id);
    int32_t GetTechScore() const;
    int32_t GetRelativeTechScore() const;
    int32_t GetTurnsToResearch(int32_t id) const;
    int32_t GetRemainingResearchCost(const classTech* tech) const;
    bool ApplyResearchPoints(int32_t points);
    int32_t GetResearchPercent(int32_t id) const;
    bool IsResearchAdvantage(int32_t id) const;
    classTech* FindTechToOffer(classCivilization* other);
    int32_t GiveTechsTo(int32_t count);
    int32_t TakeTechsFrom(classCivilization* other);
    int32_t CompleteResearchOnTech(int32_t id, bool tellPlayer, bool withPrerequisites, bool deferEffects);
    int32_t CompleteResearchOnTechNamed(const char* name, bool tellPlayer, bool withPrerequisites, bool deferEffects);
    void ChooseNextResearch(int32_t completedId);
    void TryCreativeBreakthrough();
    // A computer player's alignment from its alignment score (above 60 good, 40-60 neutral, else evil).
    void ChooseAlignment();
    // The start of the turn's technology step while techsChanged is set (effects a completed research
    // held back, or a computer player's colony with tiles to enhance): every enhancing improvement
    // whose technology the civilization knows is queued on each own colony (a tile already under
    // that enhancement keeps it), a computer player's alignment is chosen when it knows the
    // alignment technology and has none, then the flag is cleared.
    void ApplyPendingTechEffects();
    // The upgrades its known technologies bring, on the colony or, for null, on every own colony.
    void ApplyTechUpgrades(classColony* colony);
    void MarkTechsOutsideDefaultTree();
    void CopyTechIntoTree(const classTech* tech);
    // The research cost of a technology in this game (-1 without a human player's civilization).
    int32_t GetResearchCost(const classTech* tech) const;
    int32_t GetTerraformingLevel();
    // Every own colony takes the terraforming level the known technologies give.
    void ApplyTerraformingToColonies();
    void ApplyAbilityImprovement(int32_t abilityIndex, int32_t amount, const std::string& improvementName);

    // ------------------------------------------------------------------------------------------
    // Relations and diplomacy (CivilizationRelations.cpp)
    int32_t GetRelation(int32_t slot) const;
    int32_t GetRelationWith(const classCivilization* other) const;
    void CheckFirstContacts();
    void MakeFirstContact(int32_t other, int32_t x, int32_t y);
    void DeclareWarOn(int32_t target);
    void MakePeace(int32_t other);
    void DrawInOrganizerAllies(int32_t target);
    void RequestTalks(int32_t other);
    void PostMessage(const classCivMessage& message);
    void AddToMessageHistory(const classCivMessage& message, bool stamp);
    // A ship or an improvement finished on the planet. The improvement's sender is its record key
    // (a message outlives the improvement object and is saved); the form by name and icon has no
    // improvement to name and leaves the sender at -1.
    void PostBuildComplete(classPlanet* planet, classStarShip* ship, IPlanetImprovement* improvement,
                           const char* improvementKey);
    void PostBuildComplete(classPlanet* planet, classStarShip* ship, const char* improvementName,
                           const char* improvementIcon, const char* improvementKey, int32_t sender = -1);
    int32_t CalcInfluence();
    void ImproveRelation(int32_t slot);
    void WorsenRelation(int32_t slot);
    int32_t GetLowestRelation() const;
    int32_t SumRelationsTowardThis() const;
    bool HasMetMinorRace() const;
    float GetStrengthRatio(classCivilization* other);
    // The strongest competing influence at the tile relative to this civilization's (0 without a
    // zone-of-control map).
    float GetInfluencePressure(int32_t row, int32_t column, int32_t bonus);
    // The civilization's influence in a sector: none in this design (the galaxy's sector tables
    // keep their formula for when there is).
    float GetSectorInfluence(int32_t, int32_t) const { return 0.0f; }
    int32_t GetEmbargo(int32_t slot) const;
    void SetEmbargo(int32_t slot, int32_t value);
    void SetGrudge(int32_t slot, float value);
    void SetLastTalkTurn(int32_t slot);
    void AgeMessages();
    int32_t GetMessageHistoryCount() const { return static_cast<int32_t>(messageHistory.Size()); }
    // The history's message at index (0 the oldest); none outside the history.
    std::optional<CivMessageRecord> GetMessageHistoryEntry(int32_t index) const;
    // The messages in use that were posted since the last news pass, in list order (the pass
    // clears their new flag).
    std::vector<classCivMessage*> GetNewMessages();

    // ------------------------------------------------------------------------------------------
    // Treaties (CivilizationTreaties.cpp)
    void AddTreaty(ITreaty* treaty);
    int32_t CountTreatiesBy(int32_t kind, const classCivilization* target, bool activeOnly) const;
    int32_t CountTreatiesFrom(int32_t kind, const classCivilization* source, bool activeOnly) const;
    int32_t CountTreatiesByIndex(int32_t kind, int32_t target, bool activeOnly) const;
    int32_t CountTreatiesFromIndex(int32_t kind, int32_t source, bool activeOnly) const;
    void CopyTreaties(std::vector<ITreaty*>& out) const { out = treaties; }
    ITreaty* FindTreaty(int32_t kind, int32_t civSlot, bool targetOnly) const;
    int32_t GetShareTreatyBonus(int32_t kind) const;
    void BreakTreatiesWith(const classCivilization* other, bool asTargetOnly);
    void UpdateTreaties();
    bool IsTreatyAvailableWith(int32_t kind, classCivilization* other);
    // Deactivates every active treaty and releases the inactive ones.
    void EndAllTreaties();

    // ------------------------------------------------------------------------------------------
    // Government, elections and alignment (CivilizationGovernment.cpp)
    void SetGovernment(int32_t type);
    void InitPoliticalParty();
    int32_t ChooseRandomPoliticalParty() const;
    int32_t GetPoliticalPartyID() const;
    const char* GetPoliticalPartyName();
    const char* GetOwnPartyName();
    int32_t GetRivalParty() const;
    void RunElection();
    int32_t GetPartySupport() const { return governmentRecord.GetShare(politicalPartyID); }
    void SetPartySeats(const int32_t* seats, int32_t count);
    int32_t GetPartyBonus(int32_t abilityIndex) const;
    void AddAlignmentScore(int32_t delta);
    void SetAlignmentScore(uint32_t score) { alignmentScore = score > 100 ? 100 : static_cast<int32_t>(score); }
    int32_t GetAlignment(bool resolve) const override;
    bool SetAlignment(int32_t kind, bool pay);
    int32_t GetAlignmentChangeCost(int32_t kind) const;
    void GetEthicsIcon(std::string& path, bool large) const;
    void GetAlignmentName(std::string& text) const;
    void GetAlignmentWord(std::string& text) const;

    // ------------------------------------------------------------------------------------------
    // Espionage (CivilizationEspionage.cpp)
    int32_t GetEspionageSpending() const { return espionageSpending; }
    void SetEspionageSpending(uint32_t percent);
    int32_t GetEspionageLevel(int32_t slot) const;
    void SetEspionageLevel(int32_t slot, int32_t level);
    void AddEspionageAgents(int32_t count, bool countTrained);
    int32_t GetAgentsOn(int32_t slot) const;
    void AddAgentsOn(int32_t slot, int32_t count);
    classAgent* GetPlacedAgent(int32_t index) const;
    classAgent* GetOwnPlacedAgent(int32_t index) const;
    void AddPlacedAgent(std::unique_ptr<classAgent> agent);
    void AddHostileAgent(std::unique_ptr<classAgent> agent);
    void RemovePlacedAgent(int32_t owner, int32_t tileX, int32_t tileY, int32_t planetId);
    void RemoveHostileAgent(int32_t owner, int32_t tileX, int32_t tileY, int32_t planetId);
    int32_t CountAgentsOnOwnPlanets() const;
    int32_t GetTurnsToNextAgent();
    int32_t GetAgentProgressPercent();
    void UpdateIntelligence(int32_t slot);
    void TryStealTech();
    bool StealTech(classCivilization* victim);

    // ==========================================================================================
    // Computer players (Source/AI). Every civilization, the human player's included, is planned
    // through these operations; the personality classes of AI/AICivilizationGeneral.h override
    // some of them. Their bodies live in Source/AI, in files named by what they do.
    // ------------------------------------------------------------------------------------------
    // The planning turn (AI/PlanningTurn.cpp)
    virtual void RunDiplomacyTurn();
    virtual void PlanResearchAndDesigns();
    virtual int32_t RunShipPlanning();
    virtual int32_t AssessThreats();
    // The turn of the last planning pass that ran all four steps for this civilization (-1: none
    // yet in this game or since its load; not saved). Written by the planner thread: read it once
    // the galaxy's computer-player pass is done.
    int32_t plannedTurn = -1;
    // Two places of the operation table that take nothing or one value and do nothing.
    virtual void ReservedPlanningStep() {}
    virtual void ReservedPlanningHook(int32_t) {}
    // Three places that answer 0 whatever they are given.
    virtual int32_t ReservedQueryA(int32_t) { return 0; }
    virtual int32_t ReservedQueryB(int32_t) { return 0; }
    virtual int32_t ReservedQueryC(int32_t) { return 0; }
    void AdvanceGovernment();
    void CountTransportsAndEscorts();
    uint32_t CalcEnemyMight();
    // 100 while the galaxy's "AIMaxCPU" preference is set, else the race's planning effort.
    uint32_t GetCPUUsage() const;
    void SetCPUUsage(uint32_t effort) { cpuUsage = static_cast<int32_t>(effort); }
    // The current design of a role 0-19; null above.
    classShipTypes* GetRoleDesign(uint32_t role) const;
    classShipTypes* FindRoleDesignByName(const char* name) const;
    // Every role slot and weapon-line slot holding the design forgets it.
    void ForgetDesign(const classShipTypes* design);
    classCivilization* GetWarTargetCivilization() const;
    void ClearDestroyedWarships();
    // Whether the planning counts as intensive (preference, effort 50 or more, or intelligence
    // above 95).
    bool IsPlanningIntensive() const;
    // Back to a new civilization's planning record (ResetState calls it).
    void ResetPlanningRecord();

    // --- relation factors (AI/CivilizationRelationFactors.cpp)
    virtual int32_t CalcRelationTarget(classCivilization* other);
    virtual int32_t EvalMilitaryFactor(classCivilization* other);
    virtual int32_t EvalOtherWarFactor(classCivilization* other);
    virtual int32_t EvalTradeFactor(classCivilization* other);
    virtual int32_t EvalEthicsFactor(classCivilization* other);
    virtual int32_t EvalDealingsFactor(classCivilization* other);
    virtual int32_t EvalHelpFactor(classCivilization* other);
    virtual int32_t EvalDistanceFactor(classCivilization* other);
    virtual int32_t EvalInfluenceFactor(classCivilization* other);
    virtual int32_t EvalMilitaristicFactor(classCivilization* other);
    virtual int32_t EvalRacialFactor(classCivilization* other);
    virtual int32_t EvalFriendshipFactor(classCivilization* other);
    virtual int32_t EvalDiplomacyFactor(classCivilization* other);
    virtual int32_t EvalIntelligenceFactor(classCivilization* other);
    virtual int32_t EvalTrustFactor(classCivilization* other);
    virtual int32_t EvalFearFactor(classCivilization* other);
    virtual int32_t EvalTreatyFactor(classCivilization* other);
    virtual int32_t EvalGrudgeFactor(classCivilization* other);
    virtual int32_t EvalWarmongerFactor(classCivilization* other);
    virtual int32_t EvalAscensionFactor(classCivilization* other);
    virtual int32_t AssessHumanThreat();

    // --- diplomacy (AI/CivilizationDiplomacy.cpp, AI/CivilizationAllies.cpp)
    virtual void ConductDiplomacy();
    virtual void CheckTrespassers();
    virtual void DemandTributeFrom(classCivilization* other);
    virtual void ConsiderEndingWar(classCivilization* other);
    virtual void OfferAllyHelp(classCivilization* ally);
    void ScheduleWarDeclaration(classCivilization* other);
    void DeclarePendingWars();
    void SeekAllies(classCivilization* other);
    void ConsiderShareTreaties(classCivilization* other);
    int32_t GrantShareEconomy(classCivilization* target, int32_t percent);
    int32_t GrantShareResearch(classCivilization* target, int32_t percent);
    void ConsiderSurrender();
    // Up to four own armed ships handed to an ally against an enemy.
    void GiveShipsTo(classCivilization& ally, classCivilization& enemy);

    // --- technology trading and announcements (AI/CivilizationTechTrading.cpp)
    void TradeTechnologies(classCivilization* other);
    void Announce(uint32_t code);

    // --- espionage agents (AI/CivilizationAgents.cpp)
    virtual void PlaceEspionageAgents();
    // The best tile of the colony's surface for the bonus kind's property, (-1, -1) for none.
    std::pair<int32_t, int32_t> FindImprovementTileByBonus(classColony* colony, uint32_t kind, int32_t mode);
    void PlaceAgentOnColony(classColony* colony, int32_t column, int32_t row);
    // Removes a foreign agent from an own planet's tile; true when one was removed.
    bool NullifyAgent(int32_t column, int32_t row, int32_t planetId);

    // --- research choice (AI/CivilizationResearchChoice.cpp and the personalities' files)
    virtual void ChooseResearch();
    int32_t CountFriendlyMajors() const;

    // --- threats, weapon focus and refits (AI/CivilizationThreats.cpp, AI/CivilizationRefits.cpp)
    virtual void ChooseWeaponFocus();
    virtual void UpgradeObsoleteShips();

    // --- ship design (AI/CivilizationShipDesign.cpp)
    virtual classShipTypes* DesignShipForRole(uint32_t role, int32_t previousDesignId);
    virtual classShipTypes* UpgradeShipDesign(uint32_t role, classShipTypes* base);
    virtual void UpdateShipDesigns();
    virtual void FormatDesignFileName(std::string& out, const std::string& roleName, uint32_t role);
    virtual void FormatDesignName(std::string& out, const std::string& roleName, uint32_t role);
    virtual int32_t SpawnEventWarships(EventWarshipRequest request);
    virtual void ApplyQueuedDesignUpdates();
    // Hands the space-truck work queued by the planning pass to the game's processes (main thread).
    void StartQueuedFieldWork();
    classColony* PickReferenceColony();

    // --- colonies, budget, planets, ships and targets (AI/CivilizationPlanning.cpp)
    virtual int32_t ManageColonyProduction();
    virtual int32_t PlanPlanetImprovements();
    virtual int32_t ManageBudget();
    virtual const char* ChooseBestBuildItem(uint32_t kind);
    virtual void AssignShipMissions();
    virtual void ExecuteShipMissions();
    void IndexOwnWarshipPositions();
    virtual void PlaceRallyPoints();
    virtual classCivilization* ChooseWarTarget();
    virtual void SelectInvasionTargets();
    virtual int32_t IsPlanetSafeToColonize(classPlanet* planet);
    virtual int32_t IsSystemExplored(XRObject* object);
    virtual int32_t IsEnemyWarshipNear(int32_t sectorKey);
    virtual int32_t OrderColonyShip(classStarShip* ship);
    virtual int32_t OrderConstructor(classStarShip* ship);
    virtual int32_t OrderImproveAsteroidField(classStarShip* ship);
    virtual int32_t OrderWarship(classStarShip* ship);
    virtual int32_t OrderEscort(classStarShip* ship);
    virtual int32_t OrderHuntShip(classStarShip* ship);
    virtual int32_t OrderExplore(classStarShip* ship);
    virtual int32_t OrderTroopShip(classStarShip* ship);
    virtual int32_t OrderAttackForce(classStarShip* ship);
    virtual classPlanet* FindNearestPlanetFor(classCivilization* other, uint32_t flags, uint32_t maxDistance);
    // --- constructor sites (AI/ConstructorOrders.cpp, AI/ConstructorSites.cpp)
    // The own starbase whose modules are most worth adding to; null when none has modules open.
    classStarShip* ChooseStarbaseToUpgrade();
    // The first foreign colony (flag bit 0: not of a civilization at war) whose planet lies at a
    // territory distance below the limit; the Any form without the war exclusion.
    classColony* FindNearbyForeignColony(uint32_t limit, int32_t flags);
    classColony* FindNearbyForeignColonyAny(uint32_t limit);
    // An own colony inside another civilization's zone (flag bit 0: not one at war), the one with
    // the highest draw 0-999, when that draw is above 500.
    classColony* FindColonyInForeignZone(int32_t flags);
    classColony* FindColonyInForeignZoneAny();
    // The first star whose territory distance d has 0.7 x limit < d < limit.
    classStar* FindFrontierStar(uint32_t limit);
    // Fills the starbase entries of the needs table from the starbase counts of the last census.
    void UpdateStarbaseNeeds();
    // The own living starbases filed in the sector with neither a resource nor a crystal
    // (excludeMobile: mobile starbases left out) (Civs/CivilizationFromAI.cpp).
    int32_t CountOwnShipsAt(int32_t sectorKey, int32_t excludeMobile) const;
    void ScrapUnneededShips();
    void FormNewFleets();
    // Ship maintenance x 100 / (gross income + 1).
    uint32_t GetShipMaintenancePercent() const;
    // Ship missions' helpers (AI/ShipMissions.cpp).
    void OrderGuardColonies(classStarShip* ship);
    classStarShip* FindTroopShipToIntercept(classStarShip* ship);
    classPlanet* FindInvadablePlanetInSector(int32_t sectorKey);
    void SendTroopShipsInSector(int32_t sectorKey);
    int32_t IsHomeSector(int32_t sectorKey) const;
    int32_t IsInvasionTargetSector(int32_t sectorKey) const;
    uint32_t CountInvasionTargets() const;
    // The undefended-enemy-planet flag from last turn's troop ship counts.
    int32_t CheckUndefendedEnemyPlanets();
    // The planets an explorer may pick this pass, in table order: not explored by the
    // civilization, active, of quality above 0 (any for slot 0) and not claimed.
    void CollectExploreCandidates();

    // --- civilization services the planning uses (Civs/CivilizationPlanningServices.cpp)
    int32_t CountAscensionCrystals() const;
    // The same count, kept in ownedCrystals.
    int32_t CountOwnedCrystals();
    // One level up (at most 8) or down; toward the human player both sides move. Lowering from
    // level 2 records a pending war declaration (code 1) instead.
    void RaiseRelation(int32_t slot);
    void LowerRelation(int32_t slot);
    // (own diplomacy + 100) / (the other's + 100), each +25 for a good civilization; an ability
    // counts 0 during a disease without its cure.
    float GetDiplomacyRatio(classCivilization* other);
    // The living major of slots 0-12 other than this one with the highest 2 x military +
    // economic rating (the human player's halved after more than 2 eliminations), or null.
    classCivilization* FindStrongestOtherCivilization();
    // The first own armed ship (attack above 4; no starbase, fleet, fleet member or freighter) in
    // ship-list order that wins a 1-in-4 draw, or null.
    classStarShip* PickShipToGive() const;
    // The established routes among the usable slots (0 unless trading), kept in activeTradeRoutes.
    int32_t CountActiveTradeRoutes() const;
    // The galaxy's base plus the trade-route ability (never below the base), at most 12, at most
    // the law's value for an evil-leaning civilization under the law against them; 0 unless trading.
    int32_t GetMaxTradeRoutes() const;

    // --- trade routes (Ships/CivilizationTradeRoutes.cpp)
    classTradeRoute* GetTradeRoute(int32_t slot) const;
    classTradeRoute* FindTradeRouteByFreighter(const classStarShip* ship) const;
    int32_t FindFreeTradeRouteSlot() const;
    classTradeRoute* CreateTradeRoute(classStarShip* ship, classPlanet* planet);
    int32_t CalcTradeRouteIncome(classTradeRoute* route);
    int32_t CalcTradeIncomeWith(classCivilization* other);
    int32_t CalcTradeIncomeBetween(classCivilization* other);
    int32_t CalcOwnTradeIncome();
    int32_t CalcForeignRouteIncome();
    void CancelTradeRoutesTo(classCivilization* other);
    // Cancels the routes of the first count slots, each slot's line leaving the map.
    void CancelOwnTradeRoutes(int32_t count);
    // Every other living civilization cancels its routes to this one's planets.
    void EndTradeRoutesOfOthersHere();
    // While the council's war-trade law is in force, the routes to civilizations at war with this
    // one end (a war that began without a declaration leaves them standing until then).
    void EndTradeRoutesUnderWarLaw();
    // The start of the turn's route check: ends every route whose source planet is no longer its
    // own or whose destination is its own or has no living owner (the planets changed owner since
    // the route was founded), then counts the active routes again and answers the count.
    int32_t UpdateTradeRoutes();
    void CancelTradeRoutesToPlanet(classPlanet* planet);
    void CancelTradeRoutesFromPlanet(classPlanet* planet);
    // Turns the freighter at one end of its route toward the other; answers a plotting error.
    int32_t TurnFreighterAround(classStarShip* ship, classPlanet* planet);
    int32_t GetActiveTradeRouteCount() const { return activeTradeRoutes; }
    bool MayOpenTradeRouteWith(const classCivilization* other) const;
    bool HasTradeRouteWith(const classCivilization* other) const;
    bool RouteCrossesSector(int32_t sectorX, int32_t sectorY) const;
    // The routes' images for the civilization's saved image, and reading them into slots 0 to n-1.
    void SaveTradeRoutes(MemBuffer& buffer) const;
    bool LoadTradeRoute(uint32_t slot, const uint8_t* bytes, uint32_t size, int32_t version);
    // Adds the technology's ability values to the civilization's.
    void ApplyTechAbilities(const classTech* tech);
    // Hands every own planet to the winner, records the surrender and leaves the game
    // (Civs/CivilizationSurrender.cpp).
    void SurrenderTo(int32_t winnerSlot);

    // ==========================================================================================
    // The record. Identity fields filled from the race data come from CivilizationRace.
    int32_t slotIndex = 0;
    std::string portraitVariant;
    std::string movieVariant;
    int32_t reservedSaveValue = 0;
    int32_t pendingDesignsOwned = 0;
    int32_t retired = 0;
    int32_t acceptedSurrender = 0;
    // 1 once eliminated.
    int32_t dead = 0;
    int32_t solarWingTurn = -1;
    std::array<int32_t, kMaxCivs> relations{};
    mutable uint32_t nameHash = 0;
    mutable int32_t nameHashValid = 0;

    // --- economy, research and counters
    int32_t treasury = 0;
    int32_t techCount = 0;
    int32_t colonyCount = 0;
    int32_t planetCount = 0;
    // Per technology id: points paid, -1 known.
    std::vector<int32_t> techProgress;
    int32_t currentResearch = -1;
    int32_t researchApplications = 0;
    int32_t researchCarry = 0;
    int32_t techsChanged = 0;
    int32_t designsPending = 0;
    int32_t messageLogInUse = 0;
    classCivilization* surrenderedTo = nullptr;
    std::vector<int32_t> planetTable = std::vector<int32_t>(kMaxPlanets, -1);
    std::array<int32_t, kBonusLevelCount> bonusLevels{};
    int32_t civsEliminated = 0;
    // Planets lost by defection to each slot, and the mark set when a planet is handed over to it.
    std::array<int32_t, kMaxCivs> planetsLostTo{};
    int32_t transferMark = 0;

    // --- budget
    int32_t militaryShare = 33;
    int32_t socialShare = 33;
    int32_t researchShare = 34;
    int32_t taxRate = 33;
    int32_t spendingRate = 67;
    int32_t taxIncome = 0;
    int32_t tradeIncome = 0;
    int32_t warProfitIncome = 0;
    int32_t otherIncome = 0;
    int32_t grossIncome = 0;
    int32_t baseGrossIncome = 0;
    int32_t grossIncomeThisTurn = 0;
    int32_t lastGrossIncome = 0;
    int32_t totalExpenses = 0;
    int32_t otherExpensesNegated = 0;
    int32_t leasePayments = 0;
    int32_t paymentSum = 0;
    int32_t leaseObligations = 0;
    int32_t espionageCost = 0;
    int32_t totalForeignAid = 0;
    int32_t debtTurns = 0;
    // Percent of the map's tiles in its zone of control (tourism, the temples, alliances, the
    // culture victory).
    int32_t territoryShare = 0;
    int32_t mayTrade = 1;
    // Kept for the turn engine's territory wars and the council.
    int32_t territoryWarValue = 0;
    int32_t councilValue = 0;
    int32_t colonyMilitarySum = 0;
    int32_t colonySocialSum = 0;
    int32_t colonyResearchSum = 0;
    int32_t productionCost = 0;
    // The colonies' research on top of their spending: counted from 0 by the start of the turn's
    // colony pass, then again by the expenses.
    int32_t researchPoints = 0;
    std::array<int32_t, kMaxCivs> foreignAidPercent{};
    std::array<int32_t, kMaxCivs> destabilization{};
    int32_t destabilizationTotal = 0;
    std::array<int32_t, kMaxCivs> aidGiven{};
    int32_t espionageSpending = 0;
    QVLinkedList* leases = nullptr;
    QVLinkedList* payments = nullptr;
    // Four score counters (colonies, research, income, might) and the score step's running values.
    std::array<int32_t, 4> scoreCounters{};
    int32_t averageApprovalRunning = -1;

    // --- abilities and statistics
    std::array<int32_t, kAbilityCount> abilityTotals{};
    std::array<AbilityBonusRecord, kBonusRecordCount> bonusRecords{};
    std::array<int32_t, kStatisticCount> statistics{};
    std::array<int32_t, kStatisticCount> statisticRanks{};
    int32_t militaryMight = 0;
    // The might of the living civilizations at war with it, cached for the computer players.
    int32_t enemiesMight = 0;
    // The military and economic ratings (0-5) as the current player sees them.
    int32_t militaryRating = 0;
    int32_t economicRating = 0;
    int32_t industrySum = 0;
    int32_t ownedCrystals = 0;
    int32_t ascensionPoints = 0;
    // Whether it is at war with a living major civilization (the culture victory's test).
    int32_t atWarWithMajor = 0;
    int32_t accumulatedInfluence = 0;
    int32_t influenceTotal = 0;
    // [type][turn]
    HistoryTables history;
    SummaryRecords summaryRecords;
    std::array<int32_t, 6> summaryValues{};
    int32_t numTotalShips = 0;
    int32_t numAttackers = 0;
    int32_t numDefenders = 0;
    int32_t numSpecialShips = 0;
    int32_t numStarbases = 0;
    std::array<int32_t, 6> numStarbasesByType{};
    int32_t starbaseModuleCount = 0;
    int32_t starbaseBuildableModules = 0;
    int32_t numUndefendedPlanets = 0;
    int32_t numTransports = 0;
    int32_t numFreighters = 0;
    // By planet id: the colony group of each own colony, its rank among the civilization's
    // colonies (1 the best rated) as the start of the turn counted them; 0 for other planets.
    std::array<int32_t, kMaxPlanets> colonyGroups{};

    // --- diplomacy
    std::array<int32_t, kMaxCivs> hasMet{};
    std::array<int32_t, kMaxCivs> warDeclaredTurn{};
    std::array<int32_t, kMaxCivs> peaceTurn{};
    std::array<float, kMaxCivs> grudge{};
    std::array<int32_t, kMaxCivs> embargo{};
    std::array<int32_t, kMaxCivs> warned{};
    // Per-slot tables the computer players' diplomacy keeps (saved with the diplomatic memory).
    std::array<std::array<int32_t, kMaxCivs>, 5> diplomacyMemory{};
    // The seven personality tendencies (0-9) drawn when the game is made.
    std::array<int32_t, 7> tendencies{};
    std::vector<std::unique_ptr<classCivMessage>> messageLog;
    CivMessageHistory messageHistory;

    // --- government and alignment
    int32_t government = 0;
    int32_t nextElectionTurn = -1;
    SenateRecord governmentRecord;
    int32_t alignmentKind = kAlignmentUndecided;

    // --- espionage
    int32_t agentBudget = 0;
    int32_t agentsTrained = 0;
    int32_t agentsAvailable = 0;
    std::array<int32_t, kMaxCivs> espionagePoints{};
    std::array<int32_t, kMaxCivs> agentsOn{};
    std::array<int32_t, kMaxCivs> espionageLevel{};
    std::array<int32_t, kMaxCivs> lastTalkTurn{};
    std::array<int32_t, kMaxCivs> intelligencePoints{};
    std::vector<std::unique_ptr<classAgent>> placedAgents;
    std::vector<std::unique_ptr<classAgent>> hostileAgents;
    int32_t intelligence = 0;

    // --- special improvements
    std::set<int32_t> builtSuperProjects;
    std::set<int32_t> builtGalacticAchievements;
    std::set<int32_t> builtTradeGoods;
    std::vector<uint8_t> obsoleteImprovements;
    std::multimap<std::string, NamedImprovement, NoCaseLess> namedImprovements;

    // --- treaties, capital, tree
    std::vector<ITreaty*> treaties;
    classPlanet* capitalPlanet = nullptr;
    // Moves the civilization's ships heading for a rally point to another (or drops their orders).
    void ReassignRallyPoint(XRObject* oldPoint, XRObject* newPoint);
    CTechTree* techTree = nullptr;
    // The twelve trade-route slots (created with the civilization) and the cached active count.
    std::array<std::unique_ptr<classTradeRoute>, kTradeRouteSlots> tradeRoutes;
    mutable int32_t activeTradeRoutes = 0;

    // --- computer players' planning state
    // Four triples: the first and third start at -1 (the third holds the weapon focus of the
    // automatic designer), the second and fourth at 0.
    std::array<std::array<uint32_t, 3>, 4> planningTriples{};
    std::array<int32_t, 22> planningValues{};
    std::array<int32_t, kDesignRoles> designRoleTurns{};
    std::array<int32_t, kDesignRoles> designRoleFlags{};
    std::array<std::array<classShipTypes*, kDesignModels>, kDesignRoles> designTable{};
    std::array<classShipTypes*, kDesignRoles> currentDesigns{};

    // --- computer players' planning record (Source/AI): kept in memory with the civilization;
    // the weapon and defence focus are planningTriples[2] and [3], the invasion target list is
    // planningValues, the enemy might enemiesMight.
    int32_t warTargetSlot = -1;
    int32_t threatLevel = 0;
    int32_t lastDesignYear = 0;
    uint32_t transportCount = 0;
    uint32_t escortCount = 0;
    int32_t militaryFocus = 0;
    std::array<uint32_t, 7> colonizationNeeds{};
    // The starbase entries of the needs table the constructors' site searches read: whether an own
    // starbase should rather get a module, and the weights of the economic, culture and military
    // sites drawn at random (kept in memory only; 0 until the planning fills them).
    uint32_t starbaseUpgradeNeed = 0;
    std::array<uint32_t, 3> starbaseSiteWeights{};
    uint32_t idleColonyPercent = 0;
    uint32_t colonyTargetCount = 0;
    uint32_t freeResourceCount = 0;
    // The element and category of the last research choice (kept in memory only).
    std::string lastResearchElement;
    std::string lastResearchCategory;
    int32_t announcedTech = -1;
    // Per slot: the announcement code (1-8) of a war declaration to carry out at the start of
    // the human player's turn, 0 none.
    std::array<int32_t, kMaxCivs> pendingWar{};
    std::array<int32_t, kMaxCivs> relationTarget{};
    std::array<int32_t, kMaxCivs> helpRequestYear{};
    std::array<int32_t, kMaxCivs> proposalYear{};
    std::array<int32_t, kMaxCivs> trespassCount{};
    // Per slot: the balance of deals with it and what it gave this civilization.
    std::array<int32_t, kMaxCivs> dealingsBalance{};
    std::array<float, kMaxCivs> helpReceived{};
    int32_t trespassWarningYear = 0;
    int32_t starbaseWarningYear = 0;
    classStarShip* noticedOutpost = nullptr;
    classStarShip* noticedBase = nullptr;
    classCivilization* allysEnemy = nullptr;
    classCivilization* helpedAlly = nullptr;
    // Designs made on the planner thread, installed on the main thread: (role, design).
    std::vector<std::pair<uint32_t, classShipTypes*>> queuedDesigns;
    // Space-truck work a planning pass chose for a ship standing on its field, started on the main
    // thread: (ship id, asteroid field id, improvement kind).
    std::vector<std::array<int32_t, 3>> queuedFieldWork;
    // Own warships by tile, rebuilt every planning turn.
    std::multimap<std::pair<int32_t, int32_t>, classStarShip*> warshipPositions;
    // The census of the threat assessment, rebuilt every planning turn: own ships by kind.
    uint32_t ownScoutCount = 0;
    uint32_t ownConstructorCount = 0;
    uint32_t ownFreighterCount = 0;
    uint32_t ownColonyShipCount = 0;
    uint32_t ownSpaceMinerCount = 0;
    // Some planet of another civilization stands undefended (rebuilt by the ship missions).
    int32_t undefendedEnemyPlanetFlag = 0;
    // Planets an explorer of this civilization may still pick, in table order, made once per
    // mission pass (the claims and explored marks are checked again per explorer).
    std::vector<classPlanet*> exploreCandidates;
    // Sector keys of planets of the first colony groups, -1 empty.
    std::array<int32_t, 7> colonyGroupSectors{-1, -1, -1, -1, -1, -1, -1};
    // Ships of the civilizations at war with this one (both ways), in the galaxy list's order,
    // made once per mission pass for the galaxy-wide enemy search; the war marks they were made
    // under (a war declared during the pass makes the list again). Inactive outside the pass.
    std::vector<classStarShip*> enemyShipCandidates;
    std::array<uint8_t, kMaxCivs> enemyShipCandidateWars{};
    bool enemyShipCandidatesActive = false;
    void BeginEnemyShipCandidates();
    void EndEnemyShipCandidates();
    // The list for the search, null outside a mission pass.
    const std::vector<classStarShip*>* EnemyShipCandidates();

    // --- ship design (AI/CivilizationShipDesign.cpp): designRoleTurns are the roles' model
    // counters, designRoleFlags the human player's automatic design roles, designTable the line
    // designs (weapon lines 0-3) and currentDesigns the role designs.
    // Set while a role's new design waits for the main thread to enter it in the galaxy's list.
    std::array<int32_t, kDesignRoles> designPendingFlags{};
    int32_t lastDesignTurn = 0;
    classColony* referenceColony = nullptr;
    // Every own colony with a starport building the old design (with null: building nothing)
    // switches to the new one in the mode (Civs/CivilizationFromAI.cpp).
    void ReplaceShipTypeInBuildQueues(classShipTypes* oldDesign, classShipTypes* newDesign, int32_t mode);
    // The player's saving of an edited design (CivilizationUserDesigns.cpp): the design enters the
    // galaxy's types as this civilization's user design named `name` and shown as `displayName`, the
    // next revision of the design `revisedId` (-1 a new one); it takes its model name, becomes a
    // design component (its old thumbnail goes) and is written to its file when the preferences
    // save designs. The design it replaces (may be null) is hidden when it shows the same name and is
    // replaced in the build queues; the history and the story tell of it. Null without a galaxy.
    classShipTypes* SaveUserShipDesign(std::unique_ptr<classShipTypes> design, const std::string& name,
                                       const std::string& displayName, int32_t revisedId, classShipTypes* replaced);
    // The template saved beside a design: its hull and structures under the design's name with "_t",
    // shown as `displayName`, the next revision of the template `replacedTemplateId` (else of this
    // civilization's template of that name), which is hidden; entered as a template component and
    // written to its file.
    classShipTypes* SaveUserShipTemplate(const classShipTypes& design, const std::string& name,
                                         const std::string& displayName, int32_t replacedTemplateId);
    // Build-queue and rally orders by design name (CivilizationShipOrders.cpp): the old name finds
    // hidden designs too, the new one only visible ones (none: the matching orders are emptied).
    void ReplaceShipTypeInBuildQueuesByName(const char* oldName, const char* newName, int32_t mode);
    // Every own colony rallying at the old object rallies at the new one.
    void RetargetColonyRallies(XRObject* oldTarget, XRObject* newTarget);
    // Colonies building the design rally at the point, and the design's ships head there (with
    // no point they drop their orders). 0 when no visible design has the name, else 1.
    int32_t SendShipTypeToRallyPoint(const char* designName, XRObject* rallyPoint);
    // Every own colony rallying at the target builds the design.
    void BuildShipTypeForRallyPoint(XRObject* target, const char* designName);
    // The start of the human player's turn: every own ship not on a trade route refreshes its orders.
    void RunShipAutomation();
    // The planning record's block of the saved image (Civs/CivilizationPlanningImage.cpp): the
    // outpost and base noticed (ship ids) and the ally's enemy and helped ally (slots) as read,
    // until ResolveLoadedPlanningReferences finds them once the whole game is read; -1 none.
    void SavePlanningRecord(ImageWriter& out) const;
    bool LoadPlanningRecord(ImageReader& in);
    void ResolveLoadedPlanningReferences();
    std::array<int32_t, 4> loadedPlanningRefs{-1, -1, -1, -1};
    // Whether the image carried the statistics and their ranks (the load keeps them as read).
    bool loadedStatistics = false;
    // Whether the image carried the territory share, the influence total and the bonuses of the
    // share treaties this civilization is the source of, as (kind, target slot, bonus); the load
    // puts the bonuses back on the treaties once they are read.
    bool loadedTurnFigures = false;
    // Whether the image carried the colonies' industry total as the turn's step counted it.
    bool loadedIndustry = false;
    std::vector<std::array<int32_t, 3>> loadedShareBonuses;
    // The bonuses read put back on the own active share treaties (SaveGameReader, after the
    // treaties are read).
    void RestoreLoadedShareBonuses();
    // The colony groups as read: (planet id, group) pairs.
    bool ReadColonyGroups(ImageReader& in);
    // The troop ships heading for each planet (planet id, count) as read, put on the planets when
    // the references are resolved.
    bool ReadTroopsHeading(ImageReader& in);
    // The saved messages' ages and new flags, put on the message list the image read before.
    bool ReadMessageAges(ImageReader& in);
    bool ReadShareBonuses(ImageReader& in);
    std::vector<std::pair<int32_t, int32_t>> loadedTroopsHeading;
    // The start-of-turn purge (Civs/CivilizationFromSaves.cpp): the planning record lets go of
    // removed ships before they are deleted, and a retired design leaves the role, weapon-line
    // and queued-design slots.
    void DropDeadReferences();
    void ForgetShipDesign(classShipTypes* design);

private:
    friend struct CivilizationImage;
    void ClearDesignTables();
    void DestroyLists();
    classCivMessage& TakeMessageRecord();
    void ReleaseTreatyList();
    void DestroyOwnShips();
};

// The table a history type 0-11 is kept in (types 8-11 use tables 9-12); -1 for other types.
inline int32_t HistoryTableIndex(int32_t type) {
    return type >= 0 && type <= 7 ? type : type >= 8 && type <= 11 ? type + 1 : -1;
}

// The civilization of a slot in the current galaxy, or null.
classCivilization* CivilizationOfSlot(int32_t slot);
// The human player's civilization, or null.
classCivilization* HumanCivilization();
// The planet ids in use in the current galaxy (its planet count, at most 5000): every planet and
// colony has an id below it, so walks of the planet and colony tables stop there.
int32_t UsedPlanetIds();
// The colony on a planet id of the current galaxy, or null.
classColony* ColonyOfPlanet(int32_t planetId);
// Calls each for every colony of the current galaxy the slot owns, in planet id order.
void ForEachOwnColony(int32_t slot, const std::function<void(classColony&)>& each);
// Every civilization's average colony approval (classCivilization::GetAverageApproval) from one walk
// of the colonies, for the ratings that compare each civilization with all the others.
class CApprovalBySlot {
public:
    CApprovalBySlot();
    int32_t Of(const classCivilization& civ) const;

private:
    std::array<int32_t, kMaxCivs> m_average{};
};
// Whether the civilization exists and is not dead.
inline bool IsLiving(const classCivilization* civ) {
    return civ != nullptr && !civ->IsDead();
}
// The civilization of a slot when it exists and is alive, else null (also for slots outside 0-35).
classCivilization* LivingCivAt(const classGalaxy& galaxy, int32_t slot);
// The standing score: 1.5 x the economic strength rating + the military strength rating.
uint32_t GetCivilizationPowerScore(const classCivilization& civ);
// The human player's message picture (its alignment variant), or the neutral robot.
std::string GetPlayerMessagePortrait();
// A message box for the player with a picture, not tied to a map position.
void ShowUnplacedMessage(const std::string& picture, const std::string& message, const std::string& extra);
