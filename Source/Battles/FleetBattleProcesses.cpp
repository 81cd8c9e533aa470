// The fleet battle screen's round, marquee and report steps.
#include "Battles/FleetBattleProcesses.h"

// Each step passes the data it was built with to the battle object or the battle hooks; without a
// battle object, those calls are skipped.
void CCreateFleetBattleCombatProcess::Run() {
    if (m_battle != nullptr) {
        m_battle->RunRound();
    }
}

void CAddFleetBattleMessageToMarqueeProcess::Run() {
    BattleHooks().AddFleetBattleMarqueeMessage(m_attacker, m_defender, m_value, m_options);
}

void CBattleReportProcess::Run() {
    BattleHooks().ShowBattleReport(m_ship, m_ship, m_reportValue);
    if (m_battle != nullptr) {
        m_battle->MarkEnded();
    }
}
