// The computer players' planning turn: the diplomacy schedule, the research and design schedule,
// and the small bookkeeping operations they share. The turn engine calls the steps (the planner
// pass in Turn/TurnPasses.cpp, the steps after the computer moves in Turn/TurnCycle.cpp).
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"
#include "Foundation/DebugLog.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"

#include <cmath>

using namespace ai;

namespace {

// Decides on which turns a computer civilization conducts diplomacy and when it reworks its ship
// designs or research target, and keeps the counts and design pointers behind those choices. A
// planning step runs in a fixed order: redesign, a target if there is none, checks that may
// replace that target, then budget and ship counts. The state sits in the civilization's own
// fields, where -1 in currentResearch or warTargetSlot stands for none.
constexpr int32_t kTreasuryFloor = -5000;
constexpr int32_t kEscortAssignment = 13;

} // namespace

void classCivilization::RunDiplomacyTurn() {
    if (civType == kCategoryMinorRace && raceID != kRaceKeshVarin) {
        return;
    }
    const int32_t turn = Turn();
    // Slots alternate: even slots go on only in odd turns and odd slots in even turns.
    if ((slotIndex & 1) == (turn & 1)) {
        return;
    }
    // The gate loosens with time. With 12 sectors across, turn 24 gives c = 5 and a draw with
    // bound 7, while from turn 143 on c reaches 12 and no draw is taken. Testing c < n first also
    // keeps n - c positive before the unsigned cast.
    const int32_t c = static_cast<int32_t>(std::floor(std::sqrt(static_cast<double>(turn) + 1.0)));
    const int32_t n = SectorsAcross();
    if (c < n && DrawBelow(static_cast<uint32_t>(n - c)) > 5) {
        return;
    }
    ConductDiplomacy();
    CheckTrespassers();
    PlaceEspionageAgents();
}

bool classCivilization::IsPlanningIntensive() const {
    return GetCPUUsage() >= 50 || intelligence > 95;
}

void classCivilization::PlanResearchAndDesigns() {
    int32_t r = currentResearch;
    // A debt beyond the floor is wiped to zero, not trimmed back to the floor.
    if (treasury < kTreasuryFloor) {
        treasury = 0;
    }
    const int32_t turn = Turn();
    const int32_t year = Year();
    // The calendar test spreads slots over the year: slots 0-2 match month 1 and slots 33-35 month
    // 12. In the periodic test the + 20 keeps the divisor above zero for slot 0; slot 5 comes up
    // every 25 turns.
    const bool redesign =
        (IsPlanningIntensive() && r == -1 && turn > 50) || (lastDesignYear != year && Month() == slotIndex / 3 + 1) ||
        (turn % (slotIndex + 20) == 0 && civType == kCategoryMajor) || GetRoleDesign(kRoleColonyShip) == nullptr ||
        (GetRoleDesign(kRoleDefender) == nullptr && year >= 2229 && intelligence > 30 &&
         (civType == kCategoryMajor || raceID == kRaceKeshVarin));
    if (redesign) {
        ChooseWeaponFocus();
        UpdateShipDesigns();
    }
    if (turn > 0 && r == -1) {
        ChooseWeaponFocus();
        ChooseResearch();
        PickReferenceColony();
        AdvanceGovernment();
        r = currentResearch;
    }
    // "Needs more than n turns" compares unsigned, so -1 (no target or no progress) is longest.
    auto needs = [this](int32_t id) { return static_cast<uint32_t>(GetTurnsToResearch(id)); };
    // Refreshes r along with the target, so each check below judges the newest choice and one pass
    // can choose several times.
    auto rechoose = [this, &r] {
        ChooseResearch();
        r = currentResearch;
    };
    const classGalaxy* galaxy = GetGalaxy();
    const int32_t plagueCure = galaxy ? galaxy->specialTechIds[11] : -1;
    const bool plague = galaxy != nullptr && galaxy->eventState[14] == 1;
    const bool disease = galaxy != nullptr && galaxy->eventState[20] == 1;
    if (r != -1 && civType == kCategoryMajor && turn < 100 && needs(r) > 30) {
        rechoose();
    }
    if (plague && !HasTechNamed("Plague Cure") && currentResearch != plagueCure && needs(r) > 10) {
        rechoose();
    }
    if (needs(r) > 50) {
        rechoose();
    }
    if (disease && !HasTechNamed("Disease Cure") && needs(r) > 10) {
        rechoose();
    }
    ManageBudget();
    CountTransportsAndEscorts();
}

// Moves up at most one step per call, because the branches exclude each other: a civilization at 0
// that knows both StarRep and StarDem becomes 1 now and 2 on a later call. Only the step from 0 to
// 1 schedules an election.
void classCivilization::AdvanceGovernment() {
    if (GetAverageApproval() < 30) {
        return;
    }
    if (government == 0 && HasTechNamed("StarRep")) {
        government = 1;
        nextElectionTurn = Turn() + 1;
    } else if (government == 1 && HasTechNamed("StarDem")) {
        government = 2;
    } else if (government == 2 && HasTechNamed("StarFed")) {
        government = 3;
    }
}

void classCivilization::CountTransportsAndEscorts() {
    CalcShipMaintenance();
    // Both counts are cleared before the galaxy check, so without a galaxy they read zero instead
    // of stale values. One ship can add to both.
    transportCount = 0;
    escortCount = 0;
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return;
    }
    for (classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (ship->GetOwner() != slotIndex || ship->IsDestroyed()) {
            continue;
        }
        if (ship->CanInvade()) {
            ++transportCount;
        }
        if (ship->nAIAssignment == kEscortAssignment) {
            ++escortCount;
        }
    }
}

uint32_t classCivilization::CalcEnemyMight() {
    uint32_t sum = 0;
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        classCivilization* other = CivilizationOfSlot(slot);
        if (other == this || !IsLiving(other) || other->civType == kCategoryMonsters) {
            continue;
        }
        // What counts is the other side's relation towards this slot, not this civilization's own
        // view of it.
        if (other->GetRelation(slotIndex) == kRelationWar) {
            sum += Might(other);
        }
    }
    enemiesMight = static_cast<int32_t>(sum);
    return sum;
}

// A nonzero aiMaxCpu overrides the civilization's own setting with 100, which also makes
// IsPlanningIntensive true.
uint32_t classCivilization::GetCPUUsage() const {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy != nullptr && galaxy->aiMaxCpu != 0) {
        return 100;
    }
    return static_cast<uint32_t>(cpuUsage);
}

classShipTypes* classCivilization::GetRoleDesign(uint32_t role) const {
    // The role is unsigned, so a negative value passed in wraps to a large one and yields nullptr.
    return role < kDesignRoles ? currentDesigns[role] : nullptr;
}

classShipTypes* classCivilization::FindRoleDesignByName(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (classShipTypes* design : currentDesigns) {
        if (design != nullptr && design->GetName() == name) {
            return design;
        }
    }
    return nullptr;
}

// Compares addresses only and never reads the design. Both tables are scanned to the end, since
// one design may fill several places.
void classCivilization::ForgetDesign(const classShipTypes* design) {
    if (design == nullptr) {
        return;
    }
    for (auto& slot : currentDesigns) {
        if (slot == design) {
            slot = nullptr;
        }
    }
    for (auto& row : designTable) {
        for (auto& slot : row) {
            if (slot == design) {
                slot = nullptr;
            }
        }
    }
}

classCivilization* classCivilization::GetWarTargetCivilization() const {
    return warTargetSlot < 0 ? nullptr : CivilizationOfSlot(warTargetSlot);
}

// Empties the pointer but keeps the map entry, so the loop's iteration stays valid. The ships must
// still exist when this runs, because IsDestroyed is called on them.
void classCivilization::ClearDestroyedWarships() {
    for (auto& entry : warshipPositions) {
        if (entry.second != nullptr && entry.second->IsDestroyed()) {
            entry.second = nullptr;
        }
    }
}

void classCivilization::ResetPlanningRecord() {
    // Slot 0 is a real slot, so none has to be -1; GetWarTargetCivilization relies on that. The
    // current designs and the research target are not reset here.
    warTargetSlot = -1;
    threatLevel = 0;
    lastDesignYear = 0;
    transportCount = 0;
    escortCount = 0;
    militaryFocus = 0;
    colonizationNeeds.fill(0);
    idleColonyPercent = 0;
    colonyTargetCount = 0;
    freeResourceCount = 0;
    lastResearchElement.clear();
    lastResearchCategory.clear();
    announcedTech = -1;
    pendingWar.fill(0);
    relationTarget.fill(0);
    helpRequestYear.fill(0);
    proposalYear.fill(0);
    trespassCount.fill(0);
    dealingsBalance.fill(0);
    helpReceived.fill(0.0f);
    trespassWarningYear = 0;
    starbaseWarningYear = 0;
    noticedOutpost = nullptr;
    noticedBase = nullptr;
    allysEnemy = nullptr;
    helpedAlly = nullptr;
    queuedDesigns.clear();
    queuedFieldWork.clear();
    warshipPositions.clear();
}
