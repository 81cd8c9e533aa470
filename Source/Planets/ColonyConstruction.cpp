// What a colony builds: the ship order and its purchase, the improvement at the head of the
// surface's queue with its completion, messages and events, and the turn estimates.
#include "Planets/Colony.h"

#include "Civs/CivMessage.h"
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/SavedImage.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/PlanetImpDatabase.h"
#include "Planets/PlanetSurface.h"
#include "Rules/InfoCardSources.h"
#include "Rules/ShipDesignStats.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"
#include "Turn/StoryGenerator.h"
#include "Planets/PlanetsShared.h"
#include "Rules/SuperAbilities.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {
// Story events of purchases and special improvements.
constexpr int32_t kStoryShipPurchased = 118;
constexpr int32_t kStoryImprovementPurchased = 119;
constexpr int32_t kStoryGalacticAchievement = 87;
constexpr int32_t kStoryTradeGood = 88;
constexpr int32_t kStorySuperProject = 89;
// The message kind of a built wonder or trade good in the owner's history.
constexpr int32_t kMessageSpecialImprovement = 35;

// Estimates whole turns, rounding up because a partly used last turn still counts: cost 100,
// progress 30 and rate 20 leave 70, which is 3.5 and so 4 turns. Progress beyond the cost is held
// at nothing left and gives 0. A rate of 0 answers -1, meaning it will not finish, which also
// avoids the division.
int32_t TurnsAt(int32_t rate, int32_t cost, int32_t progress) {
    if (rate == 0) {
        return -1;
    }
    return static_cast<int32_t>(std::ceil(static_cast<float>(std::max(cost - progress, 0)) / static_cast<float>(rate)));
}
} // namespace

// ---------------------------------------------------------------------------------------------
// The ship order

int32_t classColony::BuildShip(classShipTypes* design, int32_t mode) {
    // A refusal does more than answer 0: it drops the order that stood before. With the name
    // emptied, IsBuildingDesign(nullptr) becomes true. Progress already made is left alone.
    auto refuse = [this] {
        std::memset(shipDesignName, 0, sizeof shipDesignName);
        buildOrderMode = 0;
        return 0;
    };
    if (!hasStarport || design == nullptr) {
        return refuse();
    }
    const char* planetName = planet ? planet->GetName().c_str() : "";
    // A full orbit blocks the order at the start, unless the finished ship could leave at once
    // under the auto-launch rules. Without a planet pointer there is no orbit to test and the
    // order goes on.
    if (planet != nullptr && planet->CountFreeOrbitSlots() == 0 && !CanLaunchWithoutSlot(design)) {
        DebugMessage("BuildShip: Cannot build ship type %s at %s - No open slots", design->GetName().c_str(),
                     planetName);
        return refuse();
    }
    classCivilization* civ = GetOwnerCivilization();
    // The technology test needs an owner civilization; a colony without one skips it.
    if (civ != nullptr && !civ->CanBuildType(design)) {
        DebugMessage("BuildShip: Cannot build ship %s at %s - Does not meet tech requirements",
                     design->displayName.c_str(), planetName);
        return refuse();
    }
    // The cost is copied when the order is given, and PurchaseShip later fills progress up to this
    // copy. shipProgress is not reset here, so progress made on an earlier order counts towards
    // the new one.
    shipCost = design->currentStats.cost;
    // The order is kept as the design's name, not as a pointer, so IsBuildingDesign compares text.
    CopyTextField(shipDesignName, design->GetName());
    CopyTextField(shipDesignLabel, design->GetName());
    buildOrderMode = mode;
    if (planet != nullptr) {
        planet->SetBuildChanged(1);
    }
    return 1;
}

int32_t classColony::BuildShipByName(const char* name, int32_t mode) {
    // A blank name returns before BuildShip and leaves the current order standing. A null design,
    // as when there is no galaxy, does reach BuildShip, where the refusal drops the current order.
    if (name == nullptr || *name == '\0') {
        return 0;
    }
    classGalaxy* galaxy = GetGalaxy();
    classShipTypes* design = galaxy ? FindShipTypeInList(galaxy->shipTypes, name, true, 0, false) : nullptr;
    return BuildShip(design, mode);
}

// A null design asks the opposite question: whether no ship is ordered at all.
bool classColony::IsBuildingDesign(const classShipTypes* design) const {
    return design == nullptr ? shipDesignName[0] == '\0' : design->GetName() == shipDesignName;
}

// Decides whether a ship may skip the orbit because it would be launched automatically. The tests
// run in order: the general switch, then the garrison the planet must keep, then the separate
// switch for troop and spore ships.
bool classColony::CanLaunchWithoutSlot(const classShipTypes* design) const {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || design == nullptr || !galaxy->autoLaunch) {
        return false;
    }
    const int32_t armed = planet ? planet->CountOrbitingShips() : 0;
    // Only designs with an attack value are held back for the garrison. With a minimum of 2 and
    // one ship in orbit, an armed design needs a slot, while an unarmed one passes on to the
    // transport test.
    if (armed < galaxy->minDefendersInOrbit && design->GetAttack(-1) > 0.0f) {
        return false;
    }
    if (galaxy->autoLaunchTransports) {
        return true;
    }
    // With automatic launching of transports off, either flag is enough to make the ship need a
    // slot.
    return (design->currentStats.abilityFlags & (ShipAbility::Troops | ShipAbility::Spore)) == 0;
}

// Answers 0 both when the ship was placed and when there was nothing to do, so callers cannot tell
// these apart by the result. A non-zero answer comes from the planet and means the ship is still
// held in launchedShip. A non-zero shipCost also makes the ship wait.
int32_t classColony::PlaceLaunchedShipInOrbit() {
    if (launchedShip == nullptr || shipCost != 0 || planet == nullptr) {
        return 0;
    }
    // A ship placed in orbit is no longer waiting: were it still held, leaving the orbit later
    // would call it back at once with its orders cleared (the planet places the waiting ship
    // whenever a slot frees up), and a conquest of the planet would hand it to the new owner
    // wherever it had flown.
    const int32_t full = planet->AddOrbitingShip(launchedShip, -1);
    if (full == 0) {
        launchedShip = nullptr;
    }
    return full;
}

// The result can be dropped because a failed attempt keeps launchedShip, and a later call tries
// again.
void classColony::AcceptWaitingShip() {
    PlaceLaunchedShipInOrbit();
}

// Marks the ordered ship as paid for and complete; it does not launch it. The price is only
// written to the story event, and no treasury is touched here. Answers 0 when there is no design
// or a purchase is already marked.
int32_t classColony::PurchaseShip(int32_t price) {
    classShipTypes* design = FindBuildDesign();
    if (shipPurchased || design == nullptr) {
        return 0;
    }
    CopyTextField(purchasedDesignName, design->GetName());
    // Progress is set to the full cost rather than increased, so whatever was built before the
    // purchase does not become a surplus.
    shipProgress = shipCost;
    shipPurchased = 1;
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy != nullptr && galaxy->storyGenerator != nullptr && planet != nullptr) {
        auto* event = new CStoryEvent(kStoryShipPurchased, galaxy->turn, planet->GetTileX(), planet->GetTileY());
        event->AddPlayer(owner, -1);
        event->AddNumber(price, -1);
        event->AddText(planet->GetName(), -1);
        event->AddText(design->displayName, -1);
        event->AddText(design->GetName(), -1);
        LogStoryEvent(event);
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Improvements

std::string classColony::GetConstructionName() const {
    CPlanetSurface* surface = GetGeneratedSurface();
    IPlanetImprovement* current = surface ? surface->GetCurrentConstruction() : nullptr;
    return current ? current->GetDisplayName() : std::string();
}

// Answers 1 only when this amount completes the improvement. A 0 covers a missing surface, an
// empty queue and production that was added without finishing. FinishImprovementBuild relies on
// this to know when to stop.
int32_t classColony::AdvanceImprovementConstruction(int32_t amount) {
    CPlanetSurface* surface = GetSurface();
    if (planet == nullptr || surface == nullptr) {
        return 0;
    }
    // Holds a reference across AddProduction, because the improvement is still read for messages
    // and effects after the surface has processed its completion.
    CoreRef<IPlanetImprovement> current(surface->GetCurrentConstruction());
    if (!current) {
        return 0;
    }
    const SurfacePos pos = current->GetPosition();
    // What stands on the tile must be read before AddProduction, since completion changes the
    // tile. If the improvement being built is already the one standing there, nothing is replaced
    // and no effects have to be taken away later.
    IPlanetImprovement* under = surface->GetImprovement(pos);
    CoreRef<IPlanetImprovement> replaced(under != current.Get() ? under : nullptr);
    if (!surface->AddProduction(amount)) {
        return 0;
    }
    GetTileQueryImagePath(surface, pos.x, pos.y);
    classGalaxy* galaxy = GetGalaxy();
    const int32_t kind = current->GetType();
    if (galaxy != nullptr && galaxy->storyGenerator != nullptr &&
        (kind == kImprovementSuperProject || kind == kImprovementGalacticAchievement ||
         kind == kImprovementTradeGood)) {
        const int32_t story = kind == kImprovementGalacticAchievement ? kStoryGalacticAchievement
                              : kind == kImprovementTradeGood         ? kStoryTradeGood
                                                                      : kStorySuperProject;
        auto* event = new CStoryEvent(story, galaxy->turn, pos.x, pos.y);
        event->AddPlayer(owner, -1);
        event->AddText(current->GetDisplayName(), -1);
        event->AddText(planet->GetName(), -1);
        LogStoryEvent(event);
    }
    classCivilization* civ = GetOwnerCivilization();
    // Only a human owner gets the history entry, and only for trade goods and galactic
    // achievements. A super project has a story event but no entry here.
    if (civ != nullptr && IsHumanPlayer(owner) &&
        (kind == kImprovementTradeGood || kind == kImprovementGalacticAchievement)) {
        std::string text;
        FormatString(text, GameString("Dialog", kind == kImprovementTradeGood ? "TradeGoodBuilt" : "WonderBuilt"),
                     current->GetDisplayName(), planet->GetName());
        classCivMessage message;
        message.type = kMessageSpecialImprovement;
        message.objectId = planet->GetId();
        message.SetText(text.c_str());
        civ->AddToMessageHistory(message, true);
    }
    // Unlike the story and history messages above, this notice goes out for every kind of
    // improvement, whether the owner is human or not.
    if (civ != nullptr) {
        std::string key;
        current->GetInternalName(key);
        civ->PostBuildComplete(planet, nullptr, current->GetDisplayName().c_str(), current->GetIconName().c_str(),
                               key.c_str());
    }
    // The replaced building's contribution leaves before the new one's is added, so the colony
    // does not count two buildings on one tile.
    if (replaced) {
        RemoveImprovementEffects(replaced.Get());
    }
    ApplyImprovementEffects(current.Get());
    planet->SetBuildChanged(1);
    if (IsHumanPlayer(owner)) {
        InterfaceHooks().RefreshPlanetWindowTile(planet, pos.x, pos.y);
    }
    // Special improvements reach beyond this colony: achievements and trade goods are indexed in
    // the galaxy, and all three kinds apply effects to the owner civilization on top of the colony
    // effects above.
    if (kind == kImprovementSuperProject || kind == kImprovementGalacticAchievement || kind == kImprovementTradeGood) {
        auto* rules = dynamic_cast<IImprovementRules*>(current.Get());
        if (kind == kImprovementGalacticAchievement && galaxy != nullptr) {
            galaxy->IndexGalacticAchievement(rules);
        } else if (kind == kImprovementTradeGood && galaxy != nullptr) {
            galaxy->IndexTradeGood(rules);
        }
        if (civ != nullptr) {
            civ->ApplyImprovementEffects(current.Get());
        }
        InterfaceHooks().QueueImprovementMessage(current.Get(), owner, planet);
        // A super project cancels queued copies only at the owner's other colonies. An achievement
        // or trade good cancels them at every other colony, whoever owns it.
        BroadcastToSurfaces(current.Get(), kind == kImprovementSuperProject);
    }
    return 1;
}

// Finishes the head of the queue in one step. The price serves only the story event; what is fed
// into construction is the remaining cost, and the two may differ.
void classColony::PurchaseImprovement(int32_t price) {
    CPlanetSurface* surface = GetSurface();
    IPlanetImprovement* current = surface ? surface->GetCurrentConstruction() : nullptr;
    if (current == nullptr) {
        return;
    }
    CoreRef<IPlanetImprovement> keep(current);
    int32_t remaining = current->GetRemainingCost();
    // With nothing left to pay for, the method leaves before the event, so no purchase is
    // recorded.
    if (remaining <= 0) {
        return;
    }
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy != nullptr && galaxy->storyGenerator != nullptr && planet != nullptr) {
        const SurfacePos pos = current->GetPosition();
        auto* event = new CStoryEvent(kStoryImprovementPurchased, galaxy->turn, pos.x, pos.y);
        event->AddPlayer(owner, -1);
        event->AddNumber(price, -1);
        event->AddText(planet->GetName(), -1);
        event->AddText(current->GetDisplayName(), -1);
        std::string internalName;
        current->GetInternalName(internalName);
        event->AddText(internalName, -1);
        LogStoryEvent(event);
    }
    FinishImprovementBuild(remaining);
}

// Any negative amount means the whole cost. Taking the larger value keeps a surplus: progress 120
// on a cost of 100 stays 120, while progress 40 becomes 100. Other amounts are added without a
// cap.
void classColony::FinishShipBuild(int32_t amount) {
    const classShipTypes* design = FindBuildDesign();
    if (design == nullptr) {
        return;
    }
    const int32_t cost = design->currentStats.cost;
    shipProgress = amount < 0 ? std::max(shipProgress, cost) : shipProgress + amount;
}

void classColony::FinishImprovementBuild(int32_t amount) {
    CPlanetSurface* surface = GetSurface();
    IPlanetImprovement* current = surface ? surface->GetCurrentConstruction() : nullptr;
    if (current == nullptr) {
        return;
    }
    CoreRef<IPlanetImprovement> keep(current);
    int32_t remaining = amount < 0 ? current->GetRemainingCost() : amount;
    if (remaining <= 0) {
        return;
    }
    // A demolition completes only at its exact remaining amount: smaller amounts are tried down.
    const bool demolition = current->GetType() == kImprovementFifthKind;
    // An ordinary improvement gets one attempt, finished or not. A demolition starting at 5 tries
    // 5, then 4, then 3, and stops at the first amount that completes it or when the amount
    // reaches 0.
    while (!AdvanceImprovementConstruction(remaining) && demolition && --remaining > 0) {
    }
}

bool classColony::BuyImprovement(IPlanetImprovement* improvement, SurfacePos tile, int32_t price) {
    CPlanetSurface* surface = GetSurface();
    if (surface == nullptr || improvement == nullptr) {
        return false;
    }
    CoreRef<IPlanetImprovement> keep(improvement);
    // Set before the purchase is attempted and without being tested here, so it stays set even if
    // PurchaseImprovement finds nothing left to pay.
    turnFlag = 1;
    // An improvement that already stands on the tile or is queued for it must not be queued a
    // second time.
    if (surface->GetImprovement(tile.x, tile.y) != improvement && surface->FindQueuedAt(tile) != improvement) {
        surface->QueueImprovement(tile, improvement);
    }
    // PurchaseImprovement acts on whatever is currently under construction, so the bought
    // improvement has to be moved to the front first. Otherwise another entry would be completed
    // for this price.
    surface->MoveToFrontOfQueue(improvement);
    PurchaseImprovement(price);
    return true;
}

// Goes around the queue and AdvanceImprovementConstruction, so it sends no completion messages or
// story events. The surface is asked first and the treasury charged last, so a refused tile costs
// nothing.
bool classColony::BuyImprovementOutright(IPlanetImprovement* improvement, SurfacePos tile) {
    CPlanetSurface* surface = GetSurface();
    if (surface == nullptr || improvement == nullptr ||
        !surface->SetImprovementAt(tile, improvement, kImprovementBuilt)) {
        return false;
    }
    ApplyImprovementEffects(improvement);
    classGalaxy* galaxy = GetGalaxy();
    if (classCivilization* civ = galaxy != nullptr ? galaxy->GetCivilization(owner) : nullptr) {
        civ->treasury -= improvement->GetCost();
    }
    return true;
}

// Clears the tile at once. The demolition handled in FinishImprovementBuild is different: it is a
// construction entry that takes production.
bool classColony::DemolishImprovementAt(SurfacePos tile) {
    CPlanetSurface* surface = GetSurface();
    IPlanetImprovement* onTile = surface != nullptr ? surface->GetImprovement(tile) : nullptr;
    if (onTile == nullptr) {
        return false;
    }
    CoreRef<IPlanetImprovement> keep(onTile);
    RemoveImprovementEffects(onTile);
    surface->RemoveImprovementAt(tile);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Estimates and counts

int32_t classColony::GetShipBuildTurns(const classShipTypes* design, int32_t progress) {
    if (design == nullptr) {
        return -1;
    }
    // The production is worked out first: it works out the colony's spending too, which is then
    // read as it stands, not as the last turn or the last screen left it.
    const int32_t production = CalcMilitaryProduction(0, 1);
    const int32_t rate = militaryBuildSpending + militaryCarry + production;
    return TurnsAt(rate, design->currentStats.cost, progress);
}

int32_t classColony::GetImprovementTurns(int32_t cost, int32_t progress) {
    // Kept as a statement of its own, before socialSpending is read, for the reason given in
    // GetShipBuildTurns.
    const int32_t production = CalcSocialProduction(0, 1);
    const int32_t rate = socialSpending + socialCarry + production;
    return TurnsAt(rate, cost, progress);
}

int32_t classColony::GetImprovementBuildTurns(CPlanetImpDBRecord* record, int32_t progress) {
    if (record == nullptr) {
        return -1;
    }
    int32_t cost = record->GetInt("Cost");
    const classCivilization* civ = GetOwnerCivilization();
    // The Hive ability quarters the cost of records with a positive Industry value. Integer
    // division drops the fraction, so 150 becomes 37.
    if (civ != nullptr && civ->GetSuperAbility() == kSuperAbilityHive && record->GetInt("Industry") > 0) {
        cost /= 4;
    }
    return GetImprovementTurns(cost, progress);
}

// Uses the progress already made on the current order; -1 also means that no design is ordered.
int32_t classColony::GetConstructionTurns() {
    const classShipTypes* design = FindBuildDesign();
    return design ? GetShipBuildTurns(design, shipProgress) : -1;
}

// Answers whether a starport stands, and looks through the queue only when none does. queued is
// set to 1 on a find but is never cleared, so the caller must set it to 0 first.
int32_t classColony::HasStarport(int32_t& queued) const {
    if (!hasStarport) {
        if (CPlanetSurface* surface = GetSurface()) {
            std::vector<IPlanetImprovement*> queue;
            surface->GetQueue(queue);
            for (IPlanetImprovement* entry : queue) {
                std::string name;
                entry->GetInternalName(name);
                if (name == "BasicStarport" || name == "UpgradedStarport") {
                    queued = 1;
                }
            }
        }
    }
    return hasStarport;
}

int32_t classColony::CountImprovementsOfRecord(CPlanetImpDBRecord* record, bool all) const {
    CPlanetSurface* surface = GetSurface();
    return surface ? surface->CountImprovementsOfRecord(record, all) : 0;
}

// Sorts each built improvement into one class by the keys it carries: 1 for Industry, 3 for
// Research, 2 for EconomicBonus, 0 for none of them. The first match wins, so one with both
// Industry and Research counts only under 1.
int32_t classColony::CountImprovementsByClass(int32_t improvementClass) const {
    CPlanetSurface* surface = GetSurface();
    if (surface == nullptr) {
        return 0;
    }
    std::vector<IPlanetImprovement*> built;
    surface->GetBuiltImprovements(built, true);
    // A default that stands for a missing key, so that a key present with the value 0 still
    // decides the class.
    const int32_t absent = INT_MIN;
    int32_t count = 0;
    for (IPlanetImprovement* improvement : built) {
        int32_t kind = 0;
        if (improvement->GetInt("Industry", &absent) != absent) {
            kind = 1;
        } else if (improvement->GetInt("Research", &absent) != absent) {
            kind = 3;
        } else if (improvement->GetInt("EconomicBonus", &absent) != absent) {
            kind = 2;
        }
        // Any class other than 1, 2 or 3 asks for the rest: passing 7 counts the same improvements
        // as passing 0.
        const bool listed = improvementClass == 1 || improvementClass == 2 || improvementClass == 3;
        count += (listed ? kind == improvementClass : kind == 0) ? 1 : 0;
    }
    return count;
}

int32_t classColony::FullSocialProduction() {
    const int32_t production = CalcSocialProduction(1, 0) + socialSpending;
    // The figure above is worked out at full rate, which affects the colony's spending field. This
    // call with 0 works the ordinary spending out again, so later readers do not see the full-rate
    // value. The military and research versions below do the same.
    CalcSocialSpending(0);
    return production;
}

int32_t classColony::FullMilitaryProduction() {
    const int32_t production = CalcMilitaryProduction(1, 0) + militarySpending;
    CalcMilitarySpending(0);
    return production;
}

int32_t classColony::FullResearch() {
    const int32_t production = CalcResearch(1, 0) + researchSpending;
    CalcResearchSpending(0);
    return production;
}

// Takes a completed special improvement out of the other colonies' queues, so they stop building
// what can no longer be theirs. This colony is skipped, as are empty table entries and colonies
// without a planet.
void classColony::BroadcastToSurfaces(IPlanetImprovement* improvement, bool sameOwnerOnly) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || improvement == nullptr) {
        return;
    }
    for (classColony* other : galaxy->colonies) {
        if (other == nullptr || other == this || other->planet == nullptr || (sameOwnerOnly && other->owner != owner)) {
            continue;
        }
        if (CPlanetSurface* surface = other->planet->GetSurface()) {
            surface->CancelQueuedOfRecord(improvement);
        }
    }
}
