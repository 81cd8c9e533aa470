// The design update of every role, its hand-off to the main thread, the warships random events
// ask for, and the colony at which build times are judged.
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"
#include "AI/ShipDesignRequests.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/Helpers.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Planets/Colony.h"
#include "Rules/ShipTypes.h"
#include "Ships/Fleet.h"
#include "Ships/ShipDesigner.h"
#include "Ships/StarShip.h"
#include "Turn/StoryGenerator.h"

using namespace ai;

namespace {

// The galaxy map's scene exists while the map view is shown; without it no thumbnail is dropped.
void DropThumbnail(classCivilization& civ, const classShipTypes* design) {
    DeleteDesignThumbnail(design, civ.GetShipStylePrefix(), 0, civ.raceID, MapViewHooks().IsMapViewShown());
}

// Fractions are cut off and a missing design counts as 0, so attacks of 4.2 and 4.9 compare as
// equal.
int32_t TruncatedAttack(const classShipTypes* design) {
    return design ? static_cast<int32_t>(design->GetAttack(-1)) : 0;
}

} // namespace

// Gives each role a new design where one can be made and puts it into currentDesigns at once.
// Registration and the galaxy's type list wait for ApplyQueuedDesignUpdates. A role whose flag is
// still set is skipped, so a design awaiting that step is not replaced before it is registered.
void classCivilization::UpdateShipDesigns() {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return;
    }
    lastDesignYear = galaxy->year;
    const bool human = IsHuman(this);
    bool announced = false;
    for (uint32_t role = 0; role < static_cast<uint32_t>(kDesignRoles); ++role) {
        if (designPendingFlags[role] != 0) {
            continue;
        }
        classShipTypes* current = currentDesigns[role];
        const int32_t previousId = current ? current->designId : -1;
        classShipTypes* base = current;
        classShipTypes* made = nullptr;
        if (human) {
            // The human player's upgrade starts from the strongest design in the role's table, not
            // necessarily the current one. Only a higher whole attack wins: against a current 5.9,
            // an entry of 5.2 ties and loses while 6.0 replaces it.
            if (current != nullptr && TruncatedAttack(current) > 0) {
                for (classShipTypes* lineDesign : designTable[role]) {
                    if (lineDesign != nullptr && TruncatedAttack(lineDesign) > TruncatedAttack(base)) {
                        base = lineDesign;
                    }
                }
            }
            made = UpgradeShipDesign(role, base);
        } else {
            made = DesignShipForRole(role, previousId);
        }
        if (made == nullptr) {
            continue;
        }
        lastDesignTurn = galaxy->turn;
        const int32_t line = made->GetDominantWeaponClass();
        ++designRoleTurns[role];
        // Queued builds move from the old design to the new one. Computer players' old designs are
        // hidden here; for the human player hiding goes by weapon line, further down.
        if (base != nullptr) {
            ReplaceShipTypeInBuildQueues(base, made, static_cast<int32_t>(role));
            if (!human) {
                base->hidden = 1;
            }
        }
        currentDesigns[role] = made;
        made->designRole = static_cast<int32_t>(role);
        // One icon per call is enough, however many roles got a new design.
        if (human && !announced) {
            announced = true;
            InterfaceHooks().AddNewDesignIcon(GameString("ShipYardWnd", "NewDesignAvailable"), made);
        }
        // Only the weapon lines 0-3 have an entry; a design without weapons (line 4) keeps none.
        if (human && line >= 0 && line < kDesignModels) {
            // The entry is a reference, so the assignment below writes into the table. Testing
            // against made keeps the new design from hiding itself.
            classShipTypes*& entry = designTable[role][static_cast<size_t>(line)];
            if (entry != nullptr && entry != made) {
                entry->hidden = 1;
            }
            entry = made;
        }
        if (CStoryGenerator* story = Story()) {
            story->LogWarshipDesigned(*made, slotIndex, galaxy->turn);
        }
    }
}

// Second half of UpdateShipDesigns: publishes the designs whose flags are set and clears the
// flags, which opens those roles for redesign again.
void classCivilization::ApplyQueuedDesignUpdates() {
    classGalaxy* galaxy = GetGalaxy();
    if (designsPending == 0 || galaxy == nullptr) {
        return;
    }
    for (size_t role = 0; role < static_cast<size_t>(kDesignRoles); ++role) {
        classShipTypes* design = currentDesigns[role];
        if (design == nullptr || designPendingFlags[role] == 0) {
            continue;
        }
        // The process-wide component registry is written here, on the main thread, never from the
        // planner thread that made the design.
        RegisterDesignAsComponent(design);
        galaxy->AddShipType(design);
        designPendingFlags[role] = 0;
        DropThumbnail(*this, design);
    }
    designsPending = 0;
}

namespace {
// A new ship or fleet is redrawn and, in its owner's turn phase, queued to move.
void ShowAndQueue(classGalaxy& galaxy, int32_t owner, classStarShip* ship) {
    MapViewHooks().NotifyMapViewObject(kNoticeRebuild, ship);
    if (galaxy.IsCivsTurnPhase(owner)) {
        galaxy.QueueShipMove(ship);
    }
}

// The new ships join fleets in order, each fleet taking ships while their logistics stay within
// the limit; a ship no fleet takes stands alone. The fleets go out on the attack.
void FormEventFleets(classGalaxy& galaxy, int32_t owner, int32_t limit, const std::vector<classStarShip*>& made) {
    std::vector<CFleet*> fleets;
    CFleet* current = nullptr;
    for (classStarShip* ship : made) {
        // Without a logistics limit, or with a single ship, no fleet is formed.
        if (limit <= 0 || made.size() < 2) {
            ShowAndQueue(galaxy, owner, ship);
            continue;
        }
        // With a limit of 10 and ships of logistics 4, two ships make 8 and a third would make 12,
        // so it opens a new fleet. A refusal by AddShip leads to a new fleet as well.
        if (current != nullptr && ship->GetLogistics() + current->GetLogistics() <= limit &&
            current->AddShip(ship, 0, 0) != 0) {
            continue;
        }
        current = galaxy.CreateFleet(ship->GetPosition(), owner, -1);
        if (current != nullptr && current->AddShip(ship, 0, 0) != 0) {
            fleets.push_back(current);
            continue;
        }
        // A fleet that refused its first ship is still empty and is destroyed, so that no
        // memberless fleet is left behind.
        if (current != nullptr && current->GetMemberCount() == 0) {
            current->Destroy(0);
        }
        current = nullptr;
        ShowAndQueue(galaxy, owner, ship);
    }
    for (CFleet* fleet : fleets) {
        // The sums first: the attack command checks the fleet's attack and would drop the
        // assignment of a fleet whose members were not yet counted.
        fleet->RecalcStats();
        fleet->nRole = 2;
        fleet->SetAIAssignment(3);
        fleet->ExecuteAICommand(3);
        ShowAndQueue(galaxy, owner, fleet);
    }
}
} // namespace

// Optionally redesigns three roles, then creates the ships at the requested spot and groups them
// into attacking fleets. New designs are registered right here instead of waiting for
// ApplyQueuedDesignUpdates, so this belongs on the main thread too. The result is the number of
// ships made, which can be below the request.
int32_t classCivilization::SpawnEventWarships(EventWarshipRequest request) {
    classGalaxy* galaxy = GetGalaxy();
    if (request.count == 0 || galaxy == nullptr) {
        return 0;
    }
    if (request.redesign != 0) {
        ChooseWeaponFocus();
    }
    static constexpr uint32_t kRoles[3] = {4, 16, 2};
    bool available = false;
    for (uint32_t role : kRoles) {
        // A role with a pending design keeps it, so the queued update can still publish it.
        if (request.redesign != 0 && designPendingFlags[role] == 0) {
            classShipTypes* old = currentDesigns[role];
            if (classShipTypes* made = DesignShipForRole(role, old ? old->designId : -1)) {
                ++designRoleTurns[role];
                if (old != nullptr) {
                    old->hidden = 1;
                }
                currentDesigns[role] = made;
                made->designRole = static_cast<int32_t>(role);
                made->eventFlag = 1;
                RegisterDesignAsComponent(made);
                galaxy->AddShipType(made);
                designPendingFlags[role] = 0;
                DropThumbnail(*this, made);
            }
        }
        // Gathered over all three roles, with or without a redesign. The redraw loop below relies
        // on it: if no role had a design, that loop would not end.
        available = available || currentDesigns[role] != nullptr;
    }
    if (!available) {
        return 0;
    }
    std::vector<classStarShip*> made;
    for (uint32_t i = 0; i < request.count; ++i) {
        uint32_t role = kRoles[DrawBelow(3)];
        // Roles without a design are drawn again, so the ships spread over the available roles.
        while (currentDesigns[role] == nullptr) {
            role = kRoles[DrawBelow(3)];
        }
        classStarShip* ship = galaxy->CreateShip(currentDesigns[role], slotIndex, nullptr);
        if (ship == nullptr) {
            continue;
        }
        ship->SetActive(1);
        // The position is set before the sector update, so the mapper files the ship under its new
        // place.
        ship->SetPositionXYZ(request.x, request.y, 0.0f);
        if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
            mapper->UpdateShipSector(ship);
        }
        ship->nRole = static_cast<int32_t>(role);
        ship->SetAIAssignment(3);
        made.push_back(ship);
    }
    // The division is whole: a logistics bonus of 20 gives fleets a limit of 6, and a bonus below
    // 3 gives no fleets at all.
    FormEventFleets(*galaxy, slotIndex, GetAbilityBonus(kAbilityLogistics) / 3, made);
    return static_cast<int32_t>(made.size());
}

// Looks for a colony whose military spending on a ship is close to the average, first within 80
// percent, then within 500. If none fits, the last own colony serves, and without colonies the
// result is null. The field referenceColony ends up equal to the returned value on every path.
classColony* classCivilization::PickReferenceColony() {
    referenceColony = nullptr;
    uint32_t count = 0;
    const int32_t used = UsedPlanetIds();
    ForEachOwnColony(slotIndex, [&](classColony& colony) {
        ++count;
        referenceColony = &colony;
    });
    // A count of zero is replaced by 1 to avoid dividing by zero. A sum of 100 over 4 colonies
    // gives 25 + 1 = 26.
    const uint32_t average = static_cast<uint32_t>(colonyMilitarySum) / (count == 0 ? 1 : count) + 1;
    classColony* last = referenceColony;
    for (int32_t percent : {80, 500}) {
        for (int32_t id = 0; id < used; ++id) {
            classColony* colony = ColonyOfPlanet(id);
            if (colony == nullptr || colony->owner != slotIndex) {
                continue;
            }
            referenceColony = colony;
            // A colony with no ship design named counts as spending nothing, whatever its military
            // budget.
            const int32_t toward = colony->shipDesignName[0] != '\0' ? colony->militaryBuildSpending : 0;
            if (IsWithinPercent(toward, static_cast<int32_t>(average), percent)) {
                return colony;
            }
            last = colony;
        }
    }
    referenceColony = last;
    return referenceColony;
}
