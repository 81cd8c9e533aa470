// The computer players' planning record in the civilization's saved image: a block of its own after
// the rest of the image, opened by its own version word, so that images written before it (which
// end where the block would begin) still read, and a later record can grow behind a new word.
//
// Ships and civilizations the record points at are written by id and slot and found again once the
// whole game is read (ResolveLoadedPlanningReferences), since ships come after the civilizations.
#include "Civs/Civilization.h"

#include "Civs/Treaty.h"
#include "Foundation/DebugLog.h"
#include "Foundation/SavedImage.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Ships/StarShip.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {
// The version word of the planning block; images without the block read as before it. Version 2
// adds the statistics and their ranks as the turn's end counted them, the enemies' might the last
// planning pass left, the whole invasion target list (the civilization's image holds only its
// first entry), the colony groups' sectors, the designer's weapon and defence focus, and the troop
// ships the last pass sent to each planet with the undefended-planet mark it read from them. Version
// 3 adds the turns the current research has taken so far, which its completion compares with the
// longest research of the civilization's summary, and the colony groups the start of the turn gave
// the own colonies (the computer players look planets up by group before the next start counts them
// again), written as (planet, group) pairs. Version 4 adds the start of the turn's pending technology
// effects flag and the score step's four counters with its running average approval (counted on
// from turn to turn, never recounted). Version 5 adds, for the civilization whose message list the
// image carries, each saved message's age and new flag in the list's order (the start of the turn
// releases a message by its age; read afresh as 0, a loaded game kept its messages longer). Version
// 6 adds the territory share, the influence total and the bonuses of the active share treaties the
// civilization is the source of, each as the turn's step counted them: counted again on load from
// the zones, relations and incomes as saved, they could differ (a war declared after the step
// changes the war profit and the popularity); then the destabilization spending against each
// civilization (read afresh as none). Version 7 adds the colonies' industry total as the turn's step
// counted it, which the statistics and the reports read until the next step counts it again (a sum
// of the colonies as loaded could differ: their industry may change during the turn).
constexpr int32_t kPlanningRecordVersion = 7;
constexpr int32_t kPlanningRecordFirstVersion = 1;

template <class T, size_t N> void WritePlanningTable(ImageWriter& out, const std::array<T, N>& table) {
    for (const T& value : table) {
        if constexpr (std::is_same_v<T, float>) {
            out.Float(value);
        } else if constexpr (std::is_same_v<T, uint32_t>) {
            out.UInt(value);
        } else {
            out.Int(value);
        }
    }
}

template <class T, size_t N> bool ReadPlanningTable(ImageReader& in, std::array<T, N>& table) {
    bool ok = true;
    for (T& value : table) {
        if constexpr (std::is_same_v<T, float>) {
            ok = in.Float(value) && ok;
        } else if constexpr (std::is_same_v<T, uint32_t>) {
            ok = in.UInt(value) && ok;
        } else {
            ok = in.Int(value) && ok;
        }
    }
    return ok;
}
} // namespace

void classCivilization::SavePlanningRecord(ImageWriter& out) const {
    out.Int(kPlanningRecordVersion);
    const uint32_t start = out.BeginBlock();
    out.Int(warTargetSlot);
    out.Int(threatLevel);
    out.Int(lastDesignYear);
    out.UInt(transportCount);
    out.UInt(escortCount);
    out.Int(militaryFocus);
    WritePlanningTable(out, colonizationNeeds);
    out.UInt(idleColonyPercent);
    out.UInt(colonyTargetCount);
    out.UInt(freeResourceCount);
    out.Text(lastResearchElement);
    out.Text(lastResearchCategory);
    out.Int(announcedTech);
    WritePlanningTable(out, pendingWar);
    WritePlanningTable(out, relationTarget);
    WritePlanningTable(out, helpRequestYear);
    WritePlanningTable(out, proposalYear);
    WritePlanningTable(out, trespassCount);
    WritePlanningTable(out, dealingsBalance);
    WritePlanningTable(out, helpReceived);
    out.Int(trespassWarningYear);
    out.Int(starbaseWarningYear);
    out.Int(noticedOutpost != nullptr ? noticedOutpost->GetId() : -1);
    out.Int(noticedBase != nullptr ? noticedBase->GetId() : -1);
    out.Int(allysEnemy != nullptr ? allysEnemy->slotIndex : -1);
    out.Int(helpedAlly != nullptr ? helpedAlly->slotIndex : -1);
    // The computer players' budgets and research read the ranks before the next turn's end
    // counts them again; counted afresh on load they could differ (ships lost or built since).
    out.Int(kStatisticCount);
    WritePlanningTable(out, statistics);
    WritePlanningTable(out, statisticRanks);
    // Read by the warships' orders before this turn's planning counts them again.
    out.Int(enemiesMight);
    WritePlanningTable(out, planningValues);
    WritePlanningTable(out, colonyGroupSectors);
    WritePlanningTable(out, planningTriples[2]);
    WritePlanningTable(out, planningTriples[3]);
    // The next pass reads them before it counts them again.
    out.Int(undefendedEnemyPlanetFlag);
    const classGalaxy* galaxy = GetGalaxy();
    const auto slot = static_cast<size_t>(slotIndex);
    std::vector<std::pair<int32_t, int32_t>> heading;
    for (int32_t id = 0; galaxy != nullptr && slot < kMaxCivs && id < kMaxPlanets; ++id) {
        const classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (planet != nullptr && planet->troopShipsHeading[slot] != 0) {
            heading.emplace_back(id, planet->troopShipsHeading[slot]);
        }
    }
    out.Int(static_cast<int32_t>(heading.size()));
    for (const auto& [id, count] : heading) {
        out.Int(id);
        out.Int(count);
    }
    out.Int(researchApplications);
    std::vector<std::pair<int32_t, int32_t>> groups;
    for (int32_t id = 0; id < kMaxPlanets; ++id) {
        if (colonyGroups[static_cast<size_t>(id)] != 0) {
            groups.emplace_back(id, colonyGroups[static_cast<size_t>(id)]);
        }
    }
    out.Int(static_cast<int32_t>(groups.size()));
    for (const auto& [id, group] : groups) {
        out.Int(id);
        out.Int(group);
    }
    out.Int(techsChanged);
    WritePlanningTable(out, scoreCounters);
    out.Int(averageApprovalRunning);
    // The same messages, in the same order, as the image's message list (only the current
    // player's list is saved).
    std::vector<const classCivMessage*> saved;
    if (slotIndex == g_currentPlayer) {
        for (const auto& message : messageLog) {
            if (message->inUse != 0) {
                saved.push_back(message.get());
            }
        }
    }
    out.Int(static_cast<int32_t>(saved.size()));
    for (const classCivMessage* message : saved) {
        out.Int(message->age);
        out.Int(message->isNew);
    }
    out.Int(territoryShare);
    out.Int(influenceTotal);
    std::vector<std::array<int32_t, 3>> bonuses;
    for (ITreaty* treaty : treaties) {
        IShareBonusTreaty* share =
            treaty->IsActive() && treaty->GetSourceCiv() == this ? AsShareBonusTreaty(treaty) : nullptr;
        if (share != nullptr) {
            const classCivilization* target = treaty->GetTargetCiv();
            bonuses.push_back({treaty->GetType(), target != nullptr ? target->slotIndex : -1, share->GetBonus()});
        }
    }
    // By kind and target: a loaded game's treaty list need not keep the running game's order.
    std::sort(bonuses.begin(), bonuses.end());
    out.Int(static_cast<int32_t>(bonuses.size()));
    for (const auto& [kind, target, bonus] : bonuses) {
        out.Int(kind);
        out.Int(target);
        out.Int(bonus);
    }
    WritePlanningTable(out, destabilization);
    out.Int(industrySum);
    out.EndBlock(start);
}

bool classCivilization::LoadPlanningRecord(ImageReader& outer) {
    int32_t recordVersion = 0;
    const uint8_t* block = nullptr;
    uint32_t length = 0;
    if (!outer.Int(recordVersion) || !outer.ReadBlock(block, length)) {
        return false;
    }
    loadedStatistics = false;
    if (recordVersion < kPlanningRecordFirstVersion || recordVersion > kPlanningRecordVersion) {
        // A record this game does not know is passed over whole; planning starts afresh.
        DebugMessage("Civilization %s: planning record version %d is not known; it is skipped.", displayName.c_str(),
                     recordVersion);
        return true;
    }
    ImageReader in(block, length);
    bool ok = in.Int(warTargetSlot) && in.Int(threatLevel) && in.Int(lastDesignYear) && in.UInt(transportCount) &&
              in.UInt(escortCount) && in.Int(militaryFocus) && ReadPlanningTable(in, colonizationNeeds) &&
              in.UInt(idleColonyPercent) && in.UInt(colonyTargetCount) && in.UInt(freeResourceCount) &&
              in.Text(lastResearchElement) && in.Text(lastResearchCategory) && in.Int(announcedTech);
    ok = ok && ReadPlanningTable(in, pendingWar) && ReadPlanningTable(in, relationTarget) &&
         ReadPlanningTable(in, helpRequestYear) && ReadPlanningTable(in, proposalYear) &&
         ReadPlanningTable(in, trespassCount) && ReadPlanningTable(in, dealingsBalance) &&
         ReadPlanningTable(in, helpReceived);
    ok = ok && in.Int(trespassWarningYear) && in.Int(starbaseWarningYear) && in.Int(loadedPlanningRefs[0]) &&
         in.Int(loadedPlanningRefs[1]) && in.Int(loadedPlanningRefs[2]) && in.Int(loadedPlanningRefs[3]);
    if (ok && recordVersion >= 2) {
        int32_t count = 0;
        ok = in.Int(count) && count == kStatisticCount && ReadPlanningTable(in, statistics) &&
             ReadPlanningTable(in, statisticRanks) && in.Int(enemiesMight) && ReadPlanningTable(in, planningValues) &&
             ReadPlanningTable(in, colonyGroupSectors) && ReadPlanningTable(in, planningTriples[2]) &&
             ReadPlanningTable(in, planningTriples[3]) && in.Int(undefendedEnemyPlanetFlag) && ReadTroopsHeading(in);
        loadedStatistics = ok;
    }
    researchApplications = 0;
    colonyGroups.fill(0);
    if (ok && recordVersion >= 3) {
        ok = in.Int(researchApplications) && ReadColonyGroups(in);
    }
    techsChanged = 0;
    scoreCounters.fill(0);
    averageApprovalRunning = -1;
    if (ok && recordVersion >= 4) {
        ok = in.Int(techsChanged) && ReadPlanningTable(in, scoreCounters) && in.Int(averageApprovalRunning);
    }
    if (ok && recordVersion >= 5) {
        ok = ReadMessageAges(in);
    }
    loadedTurnFigures = false;
    loadedShareBonuses.clear();
    destabilization.fill(0);
    if (ok && recordVersion >= 6) {
        ok = in.Int(territoryShare) && in.Int(influenceTotal) && ReadShareBonuses(in) &&
             ReadPlanningTable(in, destabilization);
        loadedTurnFigures = ok;
        for (int32_t& percent : destabilization) {
            percent = std::clamp(percent, 0, kMaxDestabilization);
        }
    }
    loadedIndustry = false;
    if (ok && recordVersion >= 7) {
        ok = in.Int(industrySum);
        loadedIndustry = ok;
    }
    if (warTargetSlot < -1 || warTargetSlot >= kMaxCivs) {
        warTargetSlot = -1;
    }
    return ok;
}

bool classCivilization::ReadShareBonuses(ImageReader& in) {
    uint32_t count = 0;
    if (!in.ReadCount(count, 12)) {
        return false;
    }
    loadedShareBonuses.resize(count);
    for (auto& [kind, target, bonus] : loadedShareBonuses) {
        if (!in.Int(kind) || !in.Int(target) || !in.Int(bonus)) {
            return false;
        }
    }
    return true;
}

void classCivilization::RestoreLoadedShareBonuses() {
    for (ITreaty* treaty : treaties) {
        IShareBonusTreaty* share =
            treaty->IsActive() && treaty->GetSourceCiv() == this ? AsShareBonusTreaty(treaty) : nullptr;
        if (share == nullptr) {
            continue;
        }
        // The saved bonus of the same kind toward the same target, each taken once; a treaty the
        // record does not name keeps the bonus counted on load.
        const classCivilization* target = treaty->GetTargetCiv();
        const int32_t targetSlot = target != nullptr ? target->slotIndex : -1;
        const auto saved = std::find_if(loadedShareBonuses.begin(), loadedShareBonuses.end(),
                                        [&](const std::array<int32_t, 3>& entry) {
                                            return entry[0] == treaty->GetType() && entry[1] == targetSlot;
                                        });
        if (saved != loadedShareBonuses.end()) {
            share->RestoreBonus((*saved)[2]);
            loadedShareBonuses.erase(saved);
        }
    }
    loadedShareBonuses.clear();
}

bool classCivilization::ReadMessageAges(ImageReader& in) {
    uint32_t count = 0;
    if (!in.ReadCount(count, 8)) {
        return false;
    }
    std::vector<std::pair<int32_t, int32_t>> ages(count);
    for (auto& [age, isNew] : ages) {
        if (!in.Int(age) || !in.Int(isNew)) {
            return false;
        }
    }
    // The list was read before the record, its messages in the saved order; a list that does not
    // match (another player's image, a damaged list) keeps its messages as new ones of age 0.
    if (ages.size() != messageLog.size()) {
        return true;
    }
    for (size_t i = 0; i < ages.size(); ++i) {
        messageLog[i]->age = std::clamp(ages[i].first, 0, 3);
        messageLog[i]->isNew = ages[i].second != 0 ? 1 : 0;
    }
    return true;
}

bool classCivilization::ReadTroopsHeading(ImageReader& in) {
    uint32_t count = 0;
    if (!in.ReadCount(count, 8)) {
        return false;
    }
    loadedTroopsHeading.clear();
    for (uint32_t i = 0; i < count; ++i) {
        int32_t id = -1;
        int32_t ships = 0;
        if (!in.Int(id) || !in.Int(ships)) {
            return false;
        }
        if (id >= 0 && id < kMaxPlanets) {
            loadedTroopsHeading.emplace_back(id, ships);
        }
    }
    return true;
}

bool classCivilization::ReadColonyGroups(ImageReader& in) {
    uint32_t count = 0;
    if (!in.ReadCount(count, 8)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        int32_t id = -1;
        int32_t group = 0;
        if (!in.Int(id) || !in.Int(group)) {
            return false;
        }
        if (id >= 0 && id < kMaxPlanets) {
            colonyGroups[static_cast<size_t>(id)] = group;
        }
    }
    return true;
}

void classCivilization::ResolveLoadedPlanningReferences() {
    classGalaxy* galaxy = GetGalaxy();
    auto ship = [galaxy](int32_t id) { return galaxy != nullptr && id >= 0 ? galaxy->FindShip(id) : nullptr; };
    auto civ = [](int32_t slot) { return slot >= 0 && slot < kMaxCivs ? CivilizationOfSlot(slot) : nullptr; };
    noticedOutpost = ship(loadedPlanningRefs[0]);
    noticedBase = ship(loadedPlanningRefs[1]);
    allysEnemy = civ(loadedPlanningRefs[2]);
    helpedAlly = civ(loadedPlanningRefs[3]);
    loadedPlanningRefs.fill(-1);
    // The planets are read before the civilizations' records are resolved.
    const auto slot = static_cast<size_t>(slotIndex);
    for (const auto& [id, ships] : loadedTroopsHeading) {
        if (classPlanet* planet =
                galaxy != nullptr && slot < kMaxCivs ? galaxy->planets[static_cast<size_t>(id)] : nullptr) {
            planet->troopShipsHeading[slot] = ships;
        }
    }
    loadedTroopsHeading.clear();
}
