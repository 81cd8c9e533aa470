// The end of a two-ship battle shown on the map: the move block released, the ships' battles
// cleared, what the map shows of the fleets brought up to date, the interface refreshed.
#pragma once

#include "Battles/ObjectProcesses.h"
#include "Foundation/Process.h"

#include <cstdint>

class CShipVolleyGraphics;
class ISceneNode;
class classStarShip;

constexpr int32_t kEndBattleProcessType = 22;

class CEndBattleProcess : public CProcess, public IObjectProcess {
public:
    bool RefersTo(const XRObject* object) const override;
    // Each side goes into its fleet slot when treated as a fleet, else into its plain slot.
    CEndBattleProcess(classStarShip* attacker, classStarShip* defender, ISceneNode* attackerNode,
                      ISceneNode* defenderNode, bool attackerAsFleet, bool defenderAsFleet);
    ~CEndBattleProcess() override;
    void OnInitialize() override;

    classStarShip* GetAttackerFleet() const { return m_attackerFleet; }
    classStarShip* GetDefenderFleet() const { return m_defenderFleet; }
    classStarShip* GetAttacker() const { return m_attacker; }
    classStarShip* GetDefender() const { return m_defender; }
    // The ship graphics whose damage indicators the fleets' members are shown with: a member whose
    // indicator shows less damage than it has gets the difference when the battle ends.
    void SetDamageGraphics(CShipVolleyGraphics* graphics) { m_graphics = graphics; }

private:
    void EndFleet(classStarShip* fleet);

    ISceneNode* m_attackerNode;
    ISceneNode* m_defenderNode;
    classStarShip* m_attackerFleet = nullptr;
    classStarShip* m_defenderFleet = nullptr;
    classStarShip* m_attacker = nullptr;
    classStarShip* m_defender = nullptr;
    CShipVolleyGraphics* m_graphics = nullptr;
};

// The marked ships are the sides found carrying the fleet mark (null otherwise); a marked side
// is treated as a fleet. Null when the process cannot be made.
SmartPtr<CProcess> NewEndBattleProcess(classStarShip* markedAttacker, classStarShip* markedDefender,
                                       classStarShip* attacker, classStarShip* defender, ISceneNode* attackerNode,
                                       ISceneNode* defenderNode);
