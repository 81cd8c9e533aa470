// A planetary invasion: the two sides' troops and strengths, the tactic and its value, the rounds
// fought when the process ends, and the outcome applied to the planet, the invading ship, the
// treasury and the statistics. The invasion screen keeps one unattached while its battle plays;
// without a screen the invasion is resolved at once.
#pragma once

#include "Foundation/Process.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class classCivilization;
class classInvasionTactic;
class classPlanet;
class classStarShip;

constexpr int32_t kInvasionProcessType = 11;

// Story codes of the three outcomes.
constexpr int32_t kStoryInvasionFailed = 48;
constexpr int32_t kStoryInvasionSucceeded = 49;
constexpr int32_t kStoryInvasionTied = 50;

// One side of an invasion: twelve words in the order the invasion screen copies and shows them.
struct InvasionSide {
    classCivilization* civ = nullptr;
    // Damage the side's ground units took on the invasion screen (the screen's running total).
    int32_t damageTaken = 0;
    int32_t spare = 0;
    int32_t strength = 0;
    int32_t troopsAtStart = 0;
    int32_t troopsNow = 0;
    int32_t troopsShown = 0;
    // Defenders who joined the attackers through the tactic (attacker side only).
    int32_t troopsGained = 0;
    int32_t researchTotal = 0;
    float researchFactor = 1.0f;
    int32_t spareLast = 0;
    // The defender's colony bonus of planetary defence, not below 0.
    float colonyDefenseBonus = 0.0f;

    void AddDamageTaken(int32_t amount) { damageTaken += amount; }
};

class CInvasionProcess : public CProcess {
public:
    // The tactic may be null: the attacking civilization then chooses one.
    CInvasionProcess(classPlanet* planet, classStarShip* ship, classInvasionTactic* tactic);

    // Sets both sides up and draws the tactic's value.
    void OnInitialize() override;
    // Resolves at once when flagged; otherwise draws new strengths for the screen to show.
    void OnUpdate(int32_t elapsedMs) override;
    // Fights the rounds and applies the outcome; runs once.
    void Kill() override;

    // Research totals and factors of both sides from the technologies they know or research.
    void ComputeResearchFactors();
    void ApplyTacticPenalties();
    void ApplyOutcome(int32_t storyCode);

    float DrawAttackStrength() const;
    float DrawDefenseStrength() const;

    const InvasionSide& GetAttacker() const { return m_attacker; }
    const InvasionSide& GetDefender() const { return m_defender; }
    InvasionSide& Attacker() { return m_attacker; }
    InvasionSide& Defender() { return m_defender; }
    classInvasionTactic* GetTactic() const { return m_tactic; }
    uint32_t GetTacticValue() const { return m_tacticValue; }
    int32_t IsResolvedAtOnce() const { return m_resolveAtOnce; }
    int32_t GetStoryCode() const { return m_storyCode; }
    int32_t GetQualityLost() const { return m_qualityLost; }
    int32_t GetImprovementsDestroyed() const { return m_improvementsDestroyed; }
    int32_t GetInfluenceLost() const { return m_influenceLost; }
    const std::vector<std::string>& GetDestroyedImprovements() const { return m_destroyedImprovements; }
    // The surface tiles (column, row) whose improvements the tactic destroyed.
    const std::vector<std::pair<int32_t, int32_t>>& GetDestroyedTiles() const { return m_destroyedTiles; }

private:
    void FightRounds();
    void PostOutcomeMessages(bool taken);
    void LogStory(int32_t storyCode);
    int32_t TacticBonusType() const;

    classPlanet* m_planet;
    classStarShip* m_ship;
    classInvasionTactic* m_tactic;
    uint32_t m_tacticValue = 0;
    int32_t m_resolveAtOnce = 0;
    InvasionSide m_attacker;
    InvasionSide m_defender;
    // Slots of the ship's and the planet's owners when the invasion began (the planet may change
    // hands before the messages go out).
    int32_t m_attackerSlot = -1;
    int32_t m_defenderSlot = -1;
    int32_t m_qualityLost = 0;
    int32_t m_improvementsDestroyed = 0;
    int32_t m_influenceLost = 0;
    std::vector<std::string> m_destroyedImprovements;
    std::vector<std::pair<int32_t, int32_t>> m_destroyedTiles;
    int32_t m_storyCode = -1;
    bool m_resolved = false;
};

// The invasion a game without a screen for it runs: the process is set up, resolved and freed at
// once. The tactic may be null (the attacker chooses). False when planet or ship is missing.
bool ResolveInvasionAtOnce(classPlanet* planet, classStarShip* ship, classInvasionTactic* tactic);
