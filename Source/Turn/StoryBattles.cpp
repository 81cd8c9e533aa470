// The story's battle events: a battle as it is presented, and the ships destroyed and shot at in it.
#include "Turn/StoryGenerator.h"

#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Rules/ShipTypes.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"

#include <string>
#include <vector>

namespace {
constexpr int32_t kStoryShipDestroyedInBattle = 83;
constexpr int32_t kStoryShipShotAtInBattle = 84;
// The first story id of each kind of battle; the outcome (both died, the defender won, the attacker
// won) is added to it.
constexpr int32_t kBattleDuel = 56;
constexpr int32_t kBattleSmall = 59;
constexpr int32_t kBattleMedium = 62;
constexpr int32_t kBattleLarge = 65;
constexpr int32_t kBattleLoneAttackerOnFleet = 71;
constexpr int32_t kBattleAttackerOutnumbered = 74;
constexpr int32_t kBattleDefenderOutnumbered = 77;
constexpr int32_t kBattleStarbase = 80;
// The largest battle still told as a medium one, in ships on both sides.
constexpr int32_t kMediumBattleShips = 25;
// A side smaller than the other's count divided by this is outnumbered.
constexpr int32_t kOutnumberedRatio = 5;
// Spreads the turns apart in the seed of a battle's choice of hits (ship ids stay below it).
constexpr uint32_t kStorySeedTurnFactor = 65536u;

// The side's ships: a fleet's members, or the ship itself.
std::vector<const classStarShip*> SideShips(const classStarShip& side) {
    if (!side.IsFleet()) {
        return {&side};
    }
    std::vector<classStarShip*> members;
    static_cast<const CFleet&>(side).GetShips(members);
    return {members.begin(), members.end()};
}

int32_t BattleKind(const classStarShip& defender, int32_t attackers, int32_t defenders) {
    if (defender.IsStarbase()) {
        return kBattleStarbase;
    }
    if (attackers == 1) {
        return defenders == 1 ? kBattleDuel : kBattleLoneAttackerOnFleet;
    }
    if (attackers < defenders / kOutnumberedRatio) {
        return kBattleAttackerOutnumbered;
    }
    if (defenders < attackers / kOutnumberedRatio) {
        return kBattleDefenderOutnumbered;
    }
    if (attackers + defenders < 6) {
        return kBattleSmall;
    }
    return attackers + defenders <= kMediumBattleShips ? kBattleMedium : kBattleLarge;
}

std::string DesignName(const classStarShip& ship) {
    const classShipTypes* design = ship.GetDesign();
    return design != nullptr ? design->GetName() : std::string();
}

// A combat record's event at the target's tile: the shooter's and the target's owners, their names
// and the shooter's design; null without a galaxy or either ship.
CStoryEvent* NewCombatRecordEvent(int32_t storyId, const BattleLogEntry& record) {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || record.shooter == nullptr || record.target == nullptr) {
        return nullptr;
    }
    const classStarShip& shooter = *record.shooter;
    const classStarShip& target = *record.target;
    auto* event = new CStoryEvent(storyId, galaxy->turn, target.GetTileX(), target.GetTileY());
    event->AddPlayer(shooter.GetOwner(), -1);
    event->AddPlayer(target.GetOwner(), -1);
    event->AddText(shooter.GetName(), -1);
    event->AddText(target.GetName(), -1);
    event->AddText(DesignName(shooter), -1);
    return event;
}
} // namespace

void CStoryGenerator::LogBattle(const classStarShip* attacker, const classStarShip* defender, int32_t outcome,
                                const char* planetName) {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || attacker == nullptr || defender == nullptr) {
        return;
    }
    const int32_t column = attacker->GetTileX();
    const int32_t row = attacker->GetTileY();
    auto* event = new CStoryEvent(0, galaxy->turn, column, row);
    event->AddPlayer(attacker->GetOwner(), -1);
    event->AddPlayer(defender->GetOwner(), -1);
    event->AddNumber(galaxy->GetZocOwner(column, row), -1);
    const std::vector<const classStarShip*> attackers = SideShips(*attacker);
    const std::vector<const classStarShip*> defenders = SideShips(*defender);
    for (const std::vector<const classStarShip*>* side : {&attackers, &defenders}) {
        event->AddNumber(static_cast<int32_t>(side->size()), -1);
        for (const classStarShip* ship : *side) {
            event->AddNumber(ship != nullptr ? ship->GetId() : -1, -1);
        }
    }
    event->AddText(planetName != nullptr ? planetName : "", -1);
    const int32_t count = static_cast<int32_t>(attackers.size());
    event->SetStoryID(BattleKind(*defender, count, static_cast<int32_t>(defenders.size())) + outcome);
    AddEvent(event);
    // The attacker's record of the battle, last volley first: every ship destroyed is told, about two
    // in three of the other hits. The choice draws from a generator of its own, seeded by the turn
    // and the attacker: a game plays on the same whether or not it keeps its story, and a loaded
    // game tells a battle as the running one would have.
    RuntimeRandom choice(static_cast<uint32_t>(galaxy->turn) * kStorySeedTurnFactor +
                         static_cast<uint32_t>(attacker->GetId()));
    const std::vector<BattleLogEntry>& records = attacker->GetBattleLog();
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        if (record->kind == kBattleLogSecondRound || record->shooter == nullptr || record->target == nullptr) {
            continue;
        }
        if (record->targetDestroyed != 0) {
            LogShipDestroyedInBattle(*record);
        } else if (choice.Next() % 3 != 1) {
            LogShipShotAtInBattle(*record);
        }
    }
}

void CStoryGenerator::LogShipDestroyedInBattle(const BattleLogEntry& record) {
    if (CStoryEvent* event = NewCombatRecordEvent(kStoryShipDestroyedInBattle, record)) {
        event->AddNumber(record.shooter->GetId(), -1);
        event->AddNumber(record.target->GetId(), -1);
        AddEvent(event);
    }
}

void CStoryGenerator::LogShipShotAtInBattle(const BattleLogEntry& record) {
    if (CStoryEvent* event = NewCombatRecordEvent(kStoryShipShotAtInBattle, record)) {
        event->AddText(DesignName(*record.target), -1);
        // The shooter, the damage, the target, then the weapons of the first two classes that fired.
        for (int32_t value : {record.shooter->GetId(), record.damage, record.target->GetId(), record.weaponsFired[0],
                              record.weaponsFired[1]}) {
            event->AddNumber(value, -1);
        }
        AddEvent(event);
    }
}
