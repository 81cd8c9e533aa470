// classCivilization::GetSuperAbility, CanColonizePlanet, SetCapitalPlanet, DeclareWarOn,
// GetAlignment, ReassignRallyPoint, GetInfluencePressure, the technology questions
// (GetTechTree, HasTech, IsTechAllowed, ApplyResearchPoints), FindOwnShipType and the trade-route
// cancellations (ForgetPlanet, CancelRoutesFromPlanet), which the ships' rules and the map
// objects they meet call.
#include "Civs/Civilization.h"

#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/ShipTypes.h"
#include "Rules/Tech.h"
#include "Rules/TechTree.h"
#include "Ships/StarShip.h"
#include "Turn/StoryGenerator.h"

#include <algorithm>
#include <string>

namespace {
// The game option that lets super abilities count.
constexpr int32_t kOptionSuperAbilities = 3;
constexpr int32_t kPirateRace = 26;
constexpr int32_t kStoryWarDeclared = 47;
// The ability that strengthens a civilization's influence against another's.
constexpr int32_t kAbilityResistBonus = 27;

struct ClassRule {
    int32_t ability;
    const char* messageKey;
};
// Planet classes 2-6: the colonisation ability that opens each and the message of a refusal.
constexpr ClassRule kClassRules[5] = {{31, "NeedHeavyGravityModule"},
                                      {32, "NeedWaterWorldModule"},
                                      {33, "NeedToxicModule"},
                                      {34, "NeedBarrenModule"},
                                      {35, "NeedRadioactiveModule"}};
} // namespace

int32_t classCivilization::GetSuperAbility() const {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy != nullptr && galaxy->GetGameOption(kOptionSuperAbilities) == 0) {
        return -1;
    }
    return superAbility;
}

bool classCivilization::CanColonizePlanet(classPlanet* planet, int32_t tellPlayer) {
    if (planet == nullptr) {
        return false;
    }
    const int32_t planetClass = planet->GetType();
    if (planetClass == 1) {
        return true;
    }
    const char* key = "UnhabitablePlanet";
    if (planetClass >= 2 && planetClass <= 6) {
        const ClassRule& rule = kClassRules[planetClass - 2];
        if (assignedAbilities[static_cast<size_t>(rule.ability)] > 0) {
            return true;
        }
        key = rule.messageKey;
    }
    if (tellPlayer) {
        PopupHooks().QueueMessageBoxAt(PopupHooks().GetPlayerMessagePortrait(), GameString("Dialog", key),
                                       std::string(), false, -1.0f, -1.0f, 0.0f);
    }
    return false;
}

int32_t classCivilization::SetCapitalPlanet(classPlanet* planet, int32_t notify) {
    // Marking the planet's capital city belongs to the planet's surface.
    (void)notify;
    capitalPlanet = planet;
    return planet != nullptr ? 1 : 0;
}

void classCivilization::DeclareWarOn(int32_t target) {
    classGalaxy* galaxy = GetGalaxy();
    classCivilization* other = galaxy ? galaxy->GetCivilization(target) : nullptr;
    if (other == nullptr || other == this || other->IsDead() ||
        (GetRelation(target) == 1 && other->GetRelation(slot) == 1)) {
        return;
    }
    const int32_t before = GetRelation(target);
    const int32_t theirsBefore = other->GetRelation(slot);
    lastTalkTurn[static_cast<size_t>(target)] = galaxy->turn;
    if (slot >= 0 && slot < kMaxCivs) {
        other->lastTalkTurn[static_cast<size_t>(slot)] = galaxy->turn;
    }
    if (raceId != kPirateRace && galaxy->storyGenerator != nullptr) {
        auto* event = new CStoryEvent(kStoryWarDeclared, galaxy->turn, -1, -1);
        event->AddPlayer(slot, -1);
        event->AddPlayer(target, -1);
        event->AddNumber(before, -1);
        event->AddNumber(theirsBefore, -1);
        galaxy->storyGenerator->AddEvent(event);
    }
    if (before != 1) {
        warDeclaredTurn[static_cast<size_t>(target)] = galaxy->turn;
        if (slot >= 0 && slot < kMaxCivs) {
            other->warDeclaredTurn[static_cast<size_t>(slot)] = -galaxy->turn;
        }
    }
    relations[static_cast<size_t>(target)] = 1;
    if (slot >= 0 && slot < kMaxCivs) {
        other->relations[static_cast<size_t>(slot)] = 1;
    }
}

int32_t classCivilization::GetAlignment(bool resolve) const {
    constexpr int32_t kUndecided = 3;
    if (!resolve || alignmentKind != kUndecided) {
        return alignmentKind;
    }
    return alignmentScore < 40 ? 0 : (alignmentScore > 60 ? 2 : 1);
}

void classCivilization::ReassignRallyPoint(XRObject* oldPoint, XRObject* newPoint) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || oldPoint == nullptr) {
        return;
    }
    int32_t outOfRange = 0;
    for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
        auto* ship = static_cast<classStarShip*>(node);
        if (ship->IsDestroyed() || ship->GetOwner() != slot || !ship->IsActive() || ship->IsStarbase() ||
            ship->pTargetRallyPoint != oldPoint) {
            continue;
        }
        ship->ClearOrders(1);
        if (newPoint != nullptr && ship->IsPositionInRange(static_cast<int32_t>(newPoint->GetPosition().x),
                                                           static_cast<int32_t>(newPoint->GetPosition().y), false)) {
            ship->SetDestination(newPoint->GetPosition(), false);
            ship->pTargetRallyPoint = newPoint;
            ship->bAIMove = 1;
        } else {
            ++outOfRange;
        }
    }
    if (outOfRange > 0) {
        std::string text;
        FormatString(text, GameString("ErrorMessages", "RallyPointOutOfRange"), outOfRange);
        PopupHooks().QueueMessageBoxAt(PopupHooks().GetPlayerMessagePortrait(), text, std::string(), false, -1.0f,
                                       -1.0f, 0.0f);
    }
}

float classCivilization::GetInfluencePressure(int32_t row, int32_t column, int32_t bonus) {
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr || slot < 0 || slot >= kZocLayers) {
        return 0.0f;
    }
    const CZocMap& zoc = mapper->GetZocMap();
    float own = zoc.GetInfluence(column, row, slot);
    const int32_t tileOwner = zoc.GetOwner(column, row);
    if (tileOwner == slot) {
        float strongest = 0.0f;
        for (int32_t layer = 0; layer < kZocLayers; ++layer) {
            if (layer != slot) {
                strongest = std::max(strongest, zoc.GetInfluence(column, row, layer));
            }
        }
        return own <= 0.0f ? 0.000001f : strongest / own;
    }
    if (bonus > 0) {
        own += static_cast<float>((bonus / 100 + GetAbilityBonus(kAbilityResistBonus) / 100) * 4);
    }
    const float theirs = zoc.GetInfluence(column, row, tileOwner);
    if (own > theirs) {
        return 1.0f;
    }
    if (own <= 0.0f) {
        return 99999.9f;
    }
    return theirs / own;
}

CTechTree* classCivilization::GetTechTree() const {
    return techTree;
}

bool classCivilization::HasTech(int32_t techId) const {
    if (techId == 0) {
        return true;
    }
    return techId > 0 && static_cast<size_t>(techId) < techProgress.size() &&
           techProgress[static_cast<size_t>(techId)] == kTechKnown;
}

bool classCivilization::IsTechAllowed(const classTech* tech) const {
    constexpr int32_t kTechUnaligned = 3;
    if (tech == nullptr || tech->excluded != 0) {
        return false;
    }
    if (tech->alignment == kTechUnaligned) {
        return tech->researchable != 0 || HasTech(tech->id);
    }
    return tech->alignment == alignmentKind;
}

bool classCivilization::ApplyResearchPoints(int32_t points) {
    if (techTree == nullptr || currentResearch < 0) {
        return false;
    }
    if (HasTech(currentResearch)) {
        currentResearch = -1;
        return false;
    }
    const CTechTreeEntry* entry = techTree->FindEntryByID(currentResearch, false);
    if (entry == nullptr) {
        return false;
    }
    if (techProgress.size() <= static_cast<size_t>(currentResearch)) {
        techProgress.resize(static_cast<size_t>(currentResearch) + 1, 0);
    }
    int32_t& paid = techProgress[static_cast<size_t>(currentResearch)];
    paid += points;
    if (paid < entry->GetResearchCost(techsResearched)) {
        return false;
    }
    paid = kTechKnown;
    ++techsResearched;
    currentResearch = -1;
    return true;
}

const classShipTypes* classCivilization::FindOwnShipType(const char* designName) const {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || designName == nullptr) {
        return nullptr;
    }
    for (QVLinkedList* node = galaxy->shipTypes; node != nullptr; node = node->GetNext()) {
        const auto* design = static_cast<const classShipTypes*>(node);
        if (!design->hidden && design->ownerKey == static_cast<int32_t>(nameHash) && design->name == designName) {
            return design;
        }
    }
    return nullptr;
}

namespace {
// The civilization's trade-route freighters whose route starts (fromPlanet) or ends at the planet
// leave their routes.
void CancelRoutesAt(int32_t slot, const classPlanet* planet, bool fromPlanet) {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || planet == nullptr) {
        return;
    }
    bool cancelled = false;
    for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
        auto* ship = static_cast<classStarShip*>(node);
        if (ship->GetOwner() != slot || !ship->IsOnTradeRoute()) {
            continue;
        }
        const classPlanet* end = fromPlanet ? ship->GetHomePlanet() : ship->pTargetPlanet;
        if (end == planet) {
            ship->nTradeRouteIndex = -1;
            ship->SetOnTradeRoute(0);
            ship->ClearOrders(1);
            cancelled = true;
        }
    }
    if (cancelled && slot == g_currentPlayer) {
        InterfaceHooks().RefreshPlanetLists();
    }
}
} // namespace

void classCivilization::CancelRoutesFromPlanet(classPlanet* planet) {
    CancelRoutesAt(slot, planet, true);
}

void classCivilization::ForgetPlanet(classPlanet* planet) {
    CancelRoutesAt(slot, planet, false);
}
