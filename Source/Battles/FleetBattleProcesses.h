// The fleet battle screen's steps that run its battle: a round built and played, a line for its
// marquee, and the report that ends the battle. The screen's battle object answers IFleetBattle;
// the screen itself is reached through the battle hooks. Main thread only.
#pragma once

#include "Battles/BattleProcesses.h"

#include <array>
#include <cstdint>

class classStarShip;

constexpr int32_t kCreateFleetBattleCombatProcessType = 35;
constexpr int32_t kAddFleetBattleMarqueeProcessType = 32;

// What these steps ask of the fleet battle the screen runs.
class IFleetBattle {
public:
    virtual ~IFleetBattle() = default;
    // Builds the next round's presentation and queues the round after it.
    virtual void RunRound() = 0;
    // The battle has reached its report: skipping to the end no longer applies.
    virtual void MarkEnded() = 0;
};

// Runs the battle's next round, when there is a battle.
class CCreateFleetBattleCombatProcess : public COneShotProcess {
public:
    explicit CCreateFleetBattleCombatProcess(IFleetBattle* battle)
        : COneShotProcess(kCreateFleetBattleCombatProcessType), m_battle(battle) {}

protected:
    void Run() override;

private:
    IFleetBattle* m_battle;
};

class CAddFleetBattleMessageToMarqueeProcess : public COneShotProcess {
public:
    CAddFleetBattleMessageToMarqueeProcess(classStarShip* attacker, classStarShip* defender, int32_t value,
                                           const std::array<uint8_t, 4>& options)
        : COneShotProcess(kAddFleetBattleMarqueeProcessType), m_attacker(attacker), m_defender(defender),
          m_value(value), m_options(options) {}

protected:
    void Run() override;

private:
    classStarShip* m_attacker;
    classStarShip* m_defender;
    int32_t m_value;
    std::array<uint8_t, 4> m_options;
};

// Shows the battle's report for the ship, then marks the battle ended.
class CBattleReportProcess : public COneShotProcess {
public:
    CBattleReportProcess(classStarShip* ship, int32_t value, int32_t reportValue, IFleetBattle* battle)
        : COneShotProcess(kBattleReportProcessType), m_ship(ship), m_value(value), m_reportValue(reportValue),
          m_battle(battle) {}
    int32_t GetValue() const { return m_value; }

protected:
    void Run() override;

private:
    classStarShip* m_ship;
    int32_t m_value;
    int32_t m_reportValue;
    IFleetBattle* m_battle;
};
