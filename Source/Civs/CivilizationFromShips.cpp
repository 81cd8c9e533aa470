// classCivilization::GetSuperAbility, CanColonizePlanet, SetCapitalPlanet, DeclareWarOn and
// ReassignRallyPoint, which the ships' rules call.
#include "Civs/Civilization.h"

#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Ships/StarShip.h"
#include "Turn/StoryGenerator.h"

#include <string>

namespace {
// The game option that lets super abilities count.
constexpr int32_t kOptionSuperAbilities = 3;
constexpr int32_t kPirateRace = 26;
constexpr int32_t kStoryWarDeclared = 47;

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
