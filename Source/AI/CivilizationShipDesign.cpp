// The computer players' ship designs: the request each role and personality hands to the
// automatic designer, and the rules that decide whether a new design replaces the current one.
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"
#include "AI/ShipDesignRequests.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"
#include "Ships/ShipDesigner.h"

#include <cmath>
#include <memory>

using namespace ai;

namespace ai {

// Turns a ship role into a finished design, or into nothing when no better design results. The
// DesignShipForRole overrides pass their personality to DesignRoleShip, which looks up a table
// row, copies it into a request, lets the designer build it and asks AcceptDesign whether it may
// replace the current one. UpgradeShipDesign takes the same path for the human player but compares
// within one weapon line. Both raise designPendingFlags and designsPending after the last refusal,
// so a null result leaves that state untouched. A returned design belongs to the caller.
const char* DesignRoleKey(uint32_t role) {
    static constexpr const char* kKeys[kDesignRoles] = {
        nullptr,      "Defender",    "Frigate",      "Transport",   "Fighter",    "Battleship", "SurveyShip",
        "ColonyShip", "Freighter",   nullptr,        "Constructor", "Cruiser",    "Escort",     nullptr,
        nullptr,      "Dreadnought", "HeavyFighter", "Scout",       "SpaceMiner", "SporeShip"};
    return role < static_cast<uint32_t>(kDesignRoles) ? kKeys[role] : nullptr;
}

// Roles without a key (0, 9, 13, 14 and anything past the table) give an empty string, so names
// built from it simply lack the role word.
std::string DesignRoleName(uint32_t role) {
    const char* key = DesignRoleKey(role);
    return key ? GameString("ShipTypes", key) : std::string();
}

// The order of the tests settles ties: beam wins over missile, and missile over mass driver. Focus
// values of beam 5, missile 5 and mass driver 3 give 0.
int32_t FocusLine(classCivilization& civ) {
    const std::array<uint32_t, 3>& focus = WeaponFocus(civ);
    const float beam = static_cast<float>(focus[kLineBeam]);
    const float missile = static_cast<float>(focus[kLineMissile]);
    const float massDriver = static_cast<float>(focus[kLineMassDriver]);
    if (beam >= missile && beam >= massDriver) {
        return 0;
    }
    if (missile >= beam && missile >= massDriver) {
        return 1;
    }
    if (massDriver >= beam && massDriver >= missile) {
        return 2;
    }
    return 0;
}

// Sets only the hull, budget and weights; the role, civilization slot and both names are the
// caller's to fill in.
void FillRequest(ShipDesignRequest& request, const DesignRow& row, classCivilization& civ) {
    request.nHullCategory = row.hull;
    request.nBudget = row.budget;
    request.fEngineWeight = row.drive;
    request.fRangeWeight = row.lifeSupport;
    request.fSensorWeight = row.sensor;
    request.fWeaponWeight = row.weapons;
    request.fDefenseWeight = row.defence;
    request.fCostFocus = row.sort;
    // Such a row leaves the six weapon and defence weights as the request was constructed.
    if (row.weights == RowWeights::None) {
        return;
    }
    // The extra 0.1 keeps a line with no focus in play: a focus of 0 becomes 0.1 and a focus of 3
    // becomes 3.1, so the ranking of the lines stays the same.
    const float plus = row.weights == RowWeights::FocusPlus ? 0.1f : 0.0f;
    const std::array<uint32_t, 3>& weapons = WeaponFocus(civ);
    const std::array<uint32_t, 3>& defences = DefenceFocus(civ);
    request.fMassDriverWeight = static_cast<float>(weapons[kLineMassDriver]) + plus;
    request.fBeamWeight = static_cast<float>(weapons[kLineBeam]) + plus;
    request.fMissileWeight = static_cast<float>(weapons[kLineMissile]) + plus;
    request.fArmorWeight = static_cast<float>(defences[kDefenceArmor]) + plus;
    request.fShieldWeight = static_cast<float>(defences[kDefenceShield]) + plus;
    request.fPointDefenseWeight = static_cast<float>(defences[kDefencePointDefence]) + plus;
}

// The designer lives only for this call. The result may be null, and both callers take ownership
// of it in a unique_ptr.
classShipTypes* BuildRoleDesign(classCivilization& civ, ShipDesignRequest& request) {
    CShipDesigner designer;
    designer.Init(civ.slotIndex);
    return designer.CreateDesign(request);
}

// Escorts (12) are left out although they need an attack too, because AcceptDesign gives them a
// rule of their own.
bool IsWarshipRole(uint32_t role) {
    switch (role) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 11:
    case 15:
    case 16:
        return true;
    default:
        return false;
    }
}

namespace {

// Drops the fraction, so ratings of 7.9 and 7.1 count as equal when designs are compared.
int32_t Truncated(float value) {
    return static_cast<int32_t>(value);
}
bool Has(const classShipTypes& design, uint32_t ability) {
    return (design.currentStats.abilityFlags & ability) != 0;
}
// Any difference counts, downwards as well: a slower or weaker design also passes this test.
bool AttackOrSpeedDiffers(const classShipTypes& n, const classShipTypes& c) {
    return n.GetAttack(-1) != c.GetAttack(-1) || n.currentStats.speed != c.currentStats.speed;
}

} // namespace

// Here n is the new design and c the current one for the role; a null c means there is nothing to
// beat, so only the demands on n itself remain.
bool AcceptDesign(const AcceptanceRules& rules, uint32_t role, const classShipTypes& n, const classShipTypes* c) {
    if (IsWarshipRole(role)) {
        if (n.GetAttack(-1) == 0.0f && !(rules.defenderMayBeUnarmed && role == 1)) {
            return false;
        }
        if (c == nullptr) {
            return true;
        }
        // Compares whole numbers and ignores defence: 7.9 against 7.2 is refused, while 6 against
        // 7 is accepted because lower also differs.
        if (rules.attackMustDiffer) {
            return Truncated(n.GetAttack(-1)) != Truncated(c->GetAttack(-1));
        }
        // One of the two ratings is enough, and the factors let a slightly weaker design through.
        // Against an attack of 10, a new 8 passes (10.4) and a new 7 fails (9.1). With a defence
        // factor of 1.5, a new defence of 7 still beats 10 (10.5).
        return Truncated(n.GetAttack(-1)) * 1.3 > Truncated(c->GetAttack(-1)) ||
               Truncated(n.GetDefense(-1)) * rules.defenceFactor > Truncated(c->GetDefense(-1));
    }
    switch (role) {
    case 3:
        if (!Has(n, ShipAbility::Troops)) {
            return false;
        }
        return c == nullptr || AttackOrSpeedDiffers(n, *c) ||
               n.currentStats.carryingCapacity != c->currentStats.carryingCapacity;
    // Range or speed must change here; attack plays no part for this role.
    case 7:
        return c == nullptr || n.GetTotalRange() != c->GetTotalRange() || n.currentStats.speed != c->currentStats.speed;
    case 8:
        return Has(n, ShipAbility::Trade) && (c == nullptr || AttackOrSpeedDiffers(n, *c));
    case 10:
        return Has(n, ShipAbility::ConstructStarbase) && (c == nullptr || AttackOrSpeedDiffers(n, *c));
    case 12:
        if (n.GetAttack(-1) == 0.0f) {
            return false;
        }
        // With escortGreater a gain in defence or attack is required; otherwise any change in
        // defence will do, even a loss.
        if (rules.escortGreater) {
            return c == nullptr || n.GetDefense(-1) > c->GetDefense(-1) || n.GetAttack(-1) > c->GetAttack(-1);
        }
        return c == nullptr || n.GetDefense(-1) != c->GetDefense(-1);
    // Depends on the calendar alone: once the year has passed kFirstYear, no new design for this
    // role is accepted, whatever the current one is.
    case 17:
        return Year() <= kFirstYear;
    case 19:
        return Has(n, ShipAbility::Spore) && (c == nullptr || AttackOrSpeedDiffers(n, *c));
    default:
        return true;
    }
}

} // namespace ai

void classCivilization::FormatDesignFileName(std::string& out, const std::string& roleName, uint32_t role) {
    // The range check guards the array index. The counter starts from zero but the mark from one,
    // so slot 3 with a counter of 4 gives "3-Frigate M5".
    const uint32_t number =
        role < static_cast<uint32_t>(kDesignRoles) ? static_cast<uint32_t>(designRoleTurns[role]) + 1 : 1;
    out.clear();
    FormatString(out, "%lu-%s M%lu", static_cast<uint32_t>(slotIndex), roleName.c_str(), number);
}

void classCivilization::FormatDesignName(std::string& out, const std::string& roleName, uint32_t role) {
    const uint32_t number =
        role < static_cast<uint32_t>(kDesignRoles) ? static_cast<uint32_t>(designRoleTurns[role]) + 1 : 1;
    out.clear();
    // A human sees "Frigate M5". A computer design also carries the empire name and the years
    // since kFirstYear, with the counter moved to the v number, as in "M12 v5".
    if (IsHuman(this)) {
        FormatString(out, "%s M%lu", roleName.c_str(), number);
    } else {
        FormatString(out, "%s %s M%ld v%lu", shortEmpireName.c_str(), roleName.c_str(), Year() - kFirstYear, number);
    }
}

// The general form, which the plain, general, minor-race and crazy civilizations use; the
// personalities differ only in their table, their shares and their acceptance rules.
classShipTypes* classCivilization::DesignShipForRole(uint32_t role, int32_t previousDesignId) {
    return DesignRoleShip(*this, role, previousDesignId, DesignPersonality::General);
}

classShipTypes* classAICivilization_Diplomat::DesignShipForRole(uint32_t role, int32_t previousDesignId) {
    return DesignRoleShip(*this, role, previousDesignId, DesignPersonality::Diplomat);
}

classShipTypes* classAICivilization_KeshVarin::DesignShipForRole(uint32_t role, int32_t previousDesignId) {
    return DesignRoleShip(*this, role, previousDesignId, DesignPersonality::KeshVarin);
}

classShipTypes* classAICivilization_Dividez::DesignShipForRole(uint32_t role, int32_t previousDesignId) {
    return DesignRoleShip(*this, role, previousDesignId, DesignPersonality::Dividez);
}

classShipTypes* ai::DesignRoleShip(classCivilization& civ, uint32_t role, int32_t previousDesignId,
                                   DesignPersonality personality) {
    classGalaxy* galaxy = GetGalaxy();
    // An id of -1 means that no earlier design exists; the comparison of stats further down is
    // then skipped.
    classShipTypes* previous =
        previousDesignId != -1 && galaxy != nullptr ? galaxy->FindShipTypeById(previousDesignId, false) : nullptr;
    const float width = static_cast<float>(SectorsAcross());
    DesignRow row;
    if (!PersonalityRow(civ, personality, role, width, row)) {
        return nullptr;
    }
    ShipDesignRequest request;
    request.nRole = static_cast<int32_t>(role);
    request.nCivSlot = civ.slotIndex;
    FillRequest(request, row, civ);
    const std::string roleName = DesignRoleName(role);
    // This one case is marked with the year offset and month instead of the role counter.
    if (role == 18 && personality == DesignPersonality::General) {
        const int32_t year = Year() - kFirstYear;
        FormatString(request.strName, "%d-%s M%d-%d", civ.slotIndex, roleName.c_str(), year, Month());
        FormatString(request.strDisplayName, "%s %s M%d-%d", civ.shortEmpireName.c_str(), roleName.c_str(), year,
                     Month());
    } else {
        civ.FormatDesignName(request.strDisplayName, roleName, role);
        civ.FormatDesignFileName(request.strName, roleName, role);
    }
    std::string model;
    civ.ApplyShipStyleName(model, row.group, row.index);

    // The unique_ptr frees the design on each refusal below; release() at the end hands it to the
    // caller.
    std::unique_ptr<classShipTypes> design(BuildRoleDesign(civ, request));
    if (design == nullptr) {
        return nullptr;
    }
    // Diplomat and Dividez may field unarmed defenders and use the tighter defence factor of 1.3.
    // KeshVarin replaces both warship margins with the test for a different attack.
    AcceptanceRules rules;
    rules.defenderMayBeUnarmed =
        personality == DesignPersonality::Diplomat || personality == DesignPersonality::Dividez;
    rules.defenceFactor =
        personality == DesignPersonality::Diplomat || personality == DesignPersonality::Dividez ? 1.3 : 1.5;
    rules.attackMustDiffer = personality == DesignPersonality::KeshVarin;
    rules.escortGreater = personality == DesignPersonality::Dividez;
    bool accepted = AcceptDesign(rules, role, *design, civ.GetRoleDesign(role));
    if (role == 6 && (personality == DesignPersonality::Diplomat || personality == DesignPersonality::Dividez)) {
        accepted = true;
    }
    if (role == 18 && personality == DesignPersonality::Dividez) {
        accepted = true;
    }
    if (!accepted) {
        return nullptr;
    }
    // A second hurdle besides AcceptDesign: that one looks at the role's current design, this one
    // at the design the caller named.
    if (previous != nullptr && design->HaveSameStats(*previous)) {
        return nullptr;
    }
    civ.designPendingFlags[role] = 1;
    civ.designsPending = 1;
    design->SetAutoDesigned(1);
    design->model = model;
    design->ownerKey = static_cast<int32_t>(civ.GetNameHash());
    return design.release();
}

// The human player's automatic designs: the Dividez requests with a few changes, compared with
// the newest design of the same weapon line.
classShipTypes* classCivilization::UpgradeShipDesign(uint32_t role, classShipTypes*) {
    // The bounds test must come first, since role indexes the flag array. A zero flag switches
    // automatic upgrades off for that role.
    if (role >= static_cast<uint32_t>(kDesignRoles) || designRoleFlags[role] == 0) {
        return nullptr;
    }
    DesignRow row;
    int32_t variants = 1;
    if (!HumanRow(*this, role, static_cast<float>(SectorsAcross()), row, variants)) {
        return nullptr;
    }
    ShipDesignRequest request;
    request.nRole = static_cast<int32_t>(role);
    request.nCivSlot = slotIndex;
    FillRequest(request, row, *this);
    const std::string roleName = DesignRoleName(role);
    FormatDesignName(request.strDisplayName, roleName, role);
    FormatDesignFileName(request.strName, roleName, role);
    std::unique_ptr<classShipTypes> design(BuildRoleDesign(*this, request));
    if (design == nullptr) {
        return nullptr;
    }
    // Weapon lines 0-3 have an entry; a design without weapons (line 4) has none to compare with.
    const int32_t line = design->GetDominantWeaponClass();
    classShipTypes* known = nullptr;
    if (line >= 0 && line < kDesignModels) {
        // The entry is a reference into designTable, so clearing it empties the table itself. A
        // deleted or hidden design thus stops counting, and the new one is judged as if the line
        // had none.
        classShipTypes*& entry = designTable[role][static_cast<size_t>(line)];
        if (entry != nullptr && (entry->deleted != 0 || entry->hidden != 0)) {
            entry = nullptr;
        }
        known = entry;
    }
    if (!AcceptHumanDesign(role, *design, known)) {
        return nullptr;
    }
    if (known != nullptr && design->HaveSameStats(*known)) {
        return nullptr;
    }
    const int32_t index = line < variants ? line : static_cast<int32_t>(DrawBelow(static_cast<uint32_t>(variants)));
    std::string model;
    ApplyShipStyleName(model, row.group, index);
    // The design already exists here, so the template's name is written to the design and not to
    // the request. It keeps the usual number from FormatDesignName.
    if (CShipStyle* style = GetShipStyle()) {
        const classShipTypes* shipTemplate = style->GetTemplate(row.group, index);
        if (designRoleFlags[0] == 0 && shipTemplate != nullptr) {
            FormatDesignName(design->displayName, shipTemplate->displayName, role);
        }
    }
    designPendingFlags[role] = 1;
    designsPending = 1;
    design->SetAutoDesigned(1);
    design->model = model;
    design->ownerKey = static_cast<int32_t>(GetNameHash());
    return design.release();
}
