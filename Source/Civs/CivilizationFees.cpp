// The council's fees between civilizations (territory fees for planets and starbase fees for
// starbases in another member's zone of control), the evil alignment's protection money and the
// rule that abilities need a technology.
#include "Civs/Civilization.h"

#include "Foundation/DebugLog.h"
#include "Galaxy/CouncilLaws.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Ships/StarShip.h"

namespace {

// The zone-of-control owner of the object's tile (-1 without a galaxy or an owner).
int32_t FeeZoneOwner(const classGalaxy& galaxy, const XRObject& object) {
    return galaxy.GetZocOwner(object.GetTileX(), object.GetTileY());
}

// Calls each for every living starbase in the galaxy's ship list.
template <class Each> void ForEachLivingStarbase(const classGalaxy& galaxy, Each each) {
    // Walks the linked ship list and leaves out destroyed ships, which can still be linked in it,
    // so they neither cost nor earn a fee.
    for (classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (!ship->IsDestroyed() && ship->IsStarbase()) {
            each(*ship);
        }
    }
}

bool OwnsAStarbase(const classGalaxy& galaxy, int32_t slot) {
    bool found = false;
    ForEachLivingStarbase(galaxy, [&](const classStarShip& ship) { found = found || ship.GetOwner() == slot; });
    return found;
}

} // namespace

// Abilities count as unlocked when there is no galaxy or when abilityTechId is negative, meaning
// that no technology is required. Otherwise they stay locked until HasTech confirms that
// technology.
bool classCivilization::AbilitiesLocked() const {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || galaxy->abilityTechId < 0) {
        return false;
    }
    return !const_cast<classCivilization*>(this)->HasTech(galaxy->abilityTechId);
}

// Adds one fee for each living starbase of another owner that stands in this civilization's zone
// of control. The law must be in force and this civilization must own a starbase somewhere, or the
// income is 0. With a law value of 5 and three such starbases it is 15.
int32_t classCivilization::CalcStarbaseFeeIncome() const {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || !IsLawInForce(kLawStarbaseFees) || !OwnsAStarbase(*galaxy, slotIndex)) {
        return 0;
    }
    const int32_t fee = GetLawValue(kLawStarbaseFees);
    int32_t income = 0;
    ForEachLivingStarbase(*galaxy, [&](const classStarShip& ship) {
        if (ship.GetOwner() != slotIndex && FeeZoneOwner(*galaxy, ship) == slotIndex) {
            income += fee;
        }
    });
    return income;
}

// The paying side of CalcStarbaseFeeIncome, with the same conditions. Own starbases in unowned
// space, where the zone is -1, or in the own zone cost nothing.
int32_t classCivilization::CalcStarbaseFeeExpense() const {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || !IsLawInForce(kLawStarbaseFees) || !OwnsAStarbase(*galaxy, slotIndex)) {
        return 0;
    }
    const int32_t fee = GetLawValue(kLawStarbaseFees);
    int32_t expense = 0;
    ForEachLivingStarbase(*galaxy, [&](const classStarShip& ship) {
        const int32_t zone = FeeZoneOwner(*galaxy, ship);
        if (ship.GetOwner() == slotIndex && zone != -1 && zone != slotIndex) {
            expense += fee;
        }
    });
    return expense;
}

// Fees this civilization owes for its colonies in foreign zones. With civ at -1 the zones of all
// other owners count and this civilization must itself be living and allowed to trade; with a
// slot, only that owner's zone counts and the two conditions apply to that owner.
int32_t classCivilization::CalcForeignTerritoryFees(int32_t civ) const {
    const classGalaxy* galaxy = GetGalaxy();
    const classCivilization* named = civ == -1 ? this : CivilizationOfSlot(civ);
    if (galaxy == nullptr || !IsLiving(named) || named->mayTrade == 0 || !IsLawInForce(kLawTerritoryFees)) {
        return 0;
    }
    const int32_t fee = GetLawValue(kLawTerritoryFees);
    int32_t fees = 0;
    ForEachOwnColony(slotIndex, [&](classColony& colony) {
        if (colony.planet == nullptr) {
            return;
        }
        const int32_t zone = FeeZoneOwner(*galaxy, *colony.planet);
        // With a fee of 4, two colonies in the zone of slot 2 and one in that of slot 3, asking
        // for slot 2 gives 8 and asking for -1 gives 12.
        if (zone != -1 && zone != slotIndex && (civ == -1 || zone == civ)) {
            fees += fee;
        }
    });
    return fees;
}

// Asks each other living major civilization what it owes to this slot, so income and expense rest
// on the same count of colonies and cannot drift apart.
int32_t classCivilization::CalcTerritoryFeeIncome() {
    if (!IsLawInForce(kLawTerritoryFees) || mayTrade == 0) {
        return 0;
    }
    int32_t income = 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const classCivilization* other = CivilizationOfSlot(slot);
        if (IsLiving(other) && other != this) {
            income += other->CalcForeignTerritoryFees(slotIndex);
        }
    }
    return income;
}

// Earns 1 for each living ship of another owner that is on a trade route and inside this
// civilization's zone of control at the time of the call. It needs the evil alignment but, unlike
// the fees above, no council law.
int32_t classCivilization::CalcProtectionMoneyIncome() const {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || alignmentKind != kAlignmentEvil) {
        return 0;
    }
    int32_t income = 0;
    for (classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (!ship->IsDestroyed() && ship->IsOnTradeRoute() && ship->GetOwner() != slotIndex &&
            FeeZoneOwner(*galaxy, *ship) == slotIndex) {
            ++income;
        }
    }
    if (income > 0) {
        DebugMessage("EVIL ALIGNMENT BONUS APPLIED -- protection money in CalcProtectionMoneyIncome\n");
    }
    return income;
}
