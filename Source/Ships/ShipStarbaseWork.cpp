// A constructor's work: founding a starbase where its orders say, fitting modules to an own
// starbase, the extra cost of many starbases; and a space truck's job on an asteroid field or
// mining base, from its turns of work to the founded base or fitted module.
#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Resource.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/CivilizationRules.h"
#include "Rules/ResourceType.h"
#include "Rules/ShipTypes.h"
#include "Rules/StarbaseModule.h"
#include "Galaxy/CouncilLaws.h"
#include "Ships/ShipWorld.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"

#include <vector>

namespace {
constexpr int32_t kStarbaseLogisticsAbility = 28;
// The test against this limit is >=, so a fourth ordinary starbase in a sector is still founded
// and a fifth is refused.
constexpr int32_t kOrdinaryStarbasesPerSector = 4;
constexpr int32_t kExtraStarbaseCost = 150;
// AddModuleToStarbase compares the summed terror star ability of a starbase's modules with this by
// equality, so a change to the module values must still add up to exactly 100.
constexpr int32_t kMobileValue = 100;
// Story events of a founded starbase by type.
constexpr int32_t kStoryByType[4] = {38, 37, 36, 39};
// The galaxy's first-time flags of the starbase event screens.
constexpr int32_t kFirstTimeStarbase = 11;
constexpr int32_t kFirstTimeTerrorStar = 12;

// Shows the human player a first-time event screen once per game.
void ShowFirstTimeEvent(int32_t flag, const char* movie, const char* textKey) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || galaxy->firstTimeEvents[static_cast<size_t>(flag)] != 0) {
        return;
    }
    galaxy->firstTimeEvents[static_cast<size_t>(flag)] = 1;
    PopupHooks().QueueMiniEventMessage(movie, GameText("EventScreen", textKey));
}

// Living starbases of the owner in a sector that hold neither a resource nor a crystal.
int32_t CountOrdinaryStarbasesInSector(int32_t owner, int32_t sectorKey) {
    // An absent mapper gives an empty range, so the count is 0 and the sector limit does not stop
    // a founding. Bases of other owners in the sector do not count.
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    int32_t count = 0;
    for (auto [it, end] = mapper ? mapper->GetStarbasesInSector(sectorKey) : CSectorMapper::BucketRange{}; it != end;
         ++it) {
        const auto* base = static_cast<const classStarShip*>(it->second);
        const classStarbase* record = base->GetStarbase();
        if (base->GetOwner() == owner && !base->IsDestroyed() && record != nullptr && record->pResource == nullptr &&
            record->pCrystal == nullptr) {
            ++count;
        }
    }
    return count;
}

// The owner's living starbases of a type.
int32_t CountStarbasesOfType(int32_t owner, int32_t type) {
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    int32_t count = 0;
    // Both arms of the conditional end as a list by value, so the loop walks a temporary that the
    // range-for keeps alive. An absent mapper gives an empty list and a count of 0.
    for (const classStarShip* base : mapper ? mapper->GetStarbases() : std::list<classStarShip*>{}) {
        if (base->GetOwner() == owner && !base->IsDestroyed() && base->GetStarbase() &&
            base->GetStarbase()->nType == type) {
            ++count;
        }
    }
    return count;
}

// Compares the ship's owner with the current player, so a refusal for another civilization's
// constructor stays silent.
void ShowStarbaseError(const classStarShip& ship, const char* key) {
    if (ship.GetOwner() == g_currentPlayer) {
        ShowPlayerMessage(" ", GameText("Dialog", key));
    }
}
} // namespace

// Sorts the order into three cases: a resource site, a crystal site or the ship's own tile. A
// starbase already on the tile either turns the order into a module upgrade, and is then returned,
// or ends the order with a null result. Otherwise BuildStarbase turns this very ship into the
// starbase.
classStarShip* classStarShip::ExecuteConstructOrder(classResource* resource, CAscensionCrystal* crystal) {
    const CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return nullptr;
    }
    // Measures from the destination cursor to the site, not from the ship. Chebyshev distance is
    // the larger of the column and row differences, so 0 means the same tile.
    auto onDestination = [this](const XRObject& object) {
        return pDestinationCursor->GetDistanceTo(&object, kMetricChebyshev) == 0;
    };
    // The ordered kind counts only for a site without a resource or crystal; those two replace it
    // below with mining and ascension.
    int32_t kind = nStarbaseKindOrdered;
    int32_t n = 1;
    if (resource != nullptr) {
        if (!onDestination(*resource)) {
            return nullptr;
        }
        if (classStarShip* base = mapper->FindStarbaseAt(resource->GetPosition(), n, 0)) {
            if (base->GetOwner() == GetOwner()) {
                // The resource already has a base of the same owner, so the constructor's work
                // goes into a module for it. Fitting one uses the constructor up.
                UpgradeStarbase(base);
                return base;
            }
            ClearOrders(1);
            return nullptr;
        }
        kind = kStarbaseMining;
    } else if (crystal != nullptr) {
        if (!onDestination(*crystal)) {
            return nullptr;
        }
        // Unlike on a resource, a starbase found on the crystal ends the order whoever owns it,
        // since ascension bases take no modules from constructors (see CanUpgradeStarbase).
        if (mapper->FindStarbaseAt(crystal->GetPosition(), n, 0) != nullptr) {
            ClearOrders(1);
            return nullptr;
        }
        kind = kStarbaseAscension;
    } else {
        // With neither resource nor crystal the ship itself must stand on the destination tile.
        // Until it does, nothing is founded and the orders are kept here.
        if (GetDistanceTo(pDestinationCursor.get(), kMetricChebyshev) != 0) {
            ExecuteAICommand(7);
            return nullptr;
        }
        if (classStarShip* base = mapper->FindStarbaseAt(GetPosition(), n, 0)) {
            if (base->GetOwner() == GetOwner() && base->GetStarbase() &&
                base->GetStarbase()->nType != kStarbaseAscension) {
                UpgradeStarbase(base);
                return base;
            }
            ClearOrders(1);
            return nullptr;
        }
    }
    BuildStarbase(kind, resource, crystal);
    if (IsSelected()) {
        InterfaceHooks().RefreshMainScreenContext();
    }
    return this;
}

// Converts this constructor in place: the object and its id stay, while abilities, design, name
// and hit points change and a starbase record is attached. The site checks come first, before the
// treasury or the abilities are touched, so a refusal costs nothing and just clears the orders.
// Null means refused.
classStarShip* classStarShip::BuildStarbase(int32_t kind, classResource* resource, CAscensionCrystal* crystal) {
    classGalaxy* galaxy = GetGalaxy();
    CSectorMapper* mapper = GetSectorMapper();
    if (galaxy == nullptr || mapper == nullptr) {
        return nullptr;
    }
    CancelUpgrade();
    int32_t n = 1;
    if (kind == kStarbaseMining && resource == nullptr) {
        // A mining base may be ordered without naming its resource; the one on the ship's own tile
        // is then used. The ascension branch below does the same with the crystal.
        resource = static_cast<classResource*>(mapper->FindResourceAt(GetPosition(), n, 0));
        if (resource == nullptr) {
            DebugMessage("Constructor %s tried to build an mining starbase, but there was no resource.",
                         GetName().c_str());
            ClearOrders(1);
            return nullptr;
        }
    } else if (kind == kStarbaseAscension && crystal == nullptr) {
        crystal = static_cast<CAscensionCrystal*>(mapper->GetCrystalAt(GetPosition()));
        if (crystal == nullptr) {
            DebugMessage("Constructor %s tried to build an ascension starbase, but there was no crystal.",
                         GetName().c_str());
            ClearOrders(1);
            return nullptr;
        }
    } else if (kind != kStarbaseMining && kind != kStarbaseAscension &&
               CountOrdinaryStarbasesInSector(GetOwner(), GetSectorKey()) >= kOrdinaryStarbasesPerSector) {
        // Reached by kinds other than mining and ascension, terror stars included. With 4 ordinary
        // bases of this owner in the sector the test 4 >= 4 holds and the new one is refused.
        ShowStarbaseError(*this, "StarbaseError_1.11");
        ClearOrders(1);
        return nullptr;
    }
    // n is put back to 1 before each of the two searches, so both start from the same value
    // whatever an earlier search did with it.
    n = 1;
    if (mapper->FindAsteroidFieldAt(GetPosition(), n, 0) != nullptr ||
        (n = 1, mapper->FindMiningBaseAt(GetPosition(), n, 0))) {
        ShowStarbaseError(*this, "StarbaseError_1.12");
        ClearOrders(1);
        return nullptr;
    }
    classCivilization* owner = OwnerCivilization();
    if (IsHumanPlayers() && owner != nullptr) {
        // Charged before the new starbase record is made. CountOwnStarbases skips ships without a
        // record, and the cost formula adds the base being founded itself, so charging later could
        // count it twice.
        owner->treasury -= GetStarbaseExtraCost(resource, nullptr);
        InterfaceHooks().RequestMainScreenStatusRefresh();
    }
    // The ship stops being a constructor and becomes a starbase. The design search further down
    // looks for the same starbase flag.
    nAbilities &= ~kShipAbilityConstruct;
    nAbilities |= kShipAbilityStarbase;
    mapper->SetZocDirty(1);
    mapper->SetDistanceDirty(1, GetOwner());
    nMovesLeft = 0;
    // A kind outside 0 to kStarbaseAscension falls back to culture. This comes after the site
    // checks, so such a kind has been held to the ordinary limit per sector.
    if (kind < 0 || kind > kStarbaseAscension) {
        kind = kStarbaseCulture;
    }
    if (pStarbase) {
        pStarbase->Clear();
    }
    pStarbase = std::make_unique<classStarbase>(galaxy->starbaseModuleCount);
    pStarbase->SetOwner(GetOwner());
    // The record refers back to its ship by id, while the ship owns the record through a
    // unique_ptr; replacing that pointer destroys the old record.
    pStarbase->nShipID = GetId();
    pStarbase->nType = kind;
    if (resource != nullptr) {
        // The resource decides the type, whatever kind was passed in. The resource is claimed by
        // both owner and starbase id, and as owner -1 marks a free one, FindRandomStarbaseSite
        // passes it over from now on.
        pStarbase->nType = kStarbaseMining;
        pStarbase->pResource = resource;
        resource->SetOwner(GetOwner());
        resource->SetClaimingStarbaseId(GetId());
        mapper->RemoveResource(resource);
        // Puts the base exactly on its resource, since ExecuteConstructOrder compared the cursor
        // and not the ship with the site. The resource is still read here and kept in pResource,
        // so it has to outlive its removal from the mapper.
        SetPosition(resource->GetPosition());
        // The resource is taken: the owner's ships bound for it serve the starbase instead, the
        // others' orders to it end.
        galaxy->RetargetResourceOrders(resource);
    } else if (crystal != nullptr) {
        pStarbase->nType = kStarbaseAscension;
        pStarbase->pCrystal = crystal;
        crystal->SetClaimant(this);
        mapper->RemoveCrystal(crystal);
        SetPosition(crystal->GetPosition());
        // The crystal is taken: every order to build on it ends.
        galaxy->CancelOrdersToStarbaseSite(crystal);
        InterfaceHooks().RefreshAscensionDisplay();
    }
    pStarbase->GetModelName();
    // Builds the name from the type's text and the ship id. It must follow the last change of
    // nType above and precede the story records below, which store the name.
    XRObject::SetName(
        FormatText("%s %lu", GameText("ShipStr", FormatText("StarbaseType%lu", pStarbase->nType).c_str()), GetId()));
    // Takes the first design in the list that has the starbase ability. If there is none, the ship
    // keeps its former design and base hit points.
    for (QVLinkedList* node = galaxy->shipTypes; node != nullptr; node = node->GetNext()) {
        auto* design = static_cast<classShipTypes*>(node);
        if (design->currentStats.abilityFlags & kShipAbilityStarbase) {
            pShipType = design;
            nShipTypeID = design->designId;
            nBaseHitPoints = design->currentStats.hitPoints;
            break;
        }
    }
    // Must follow the design search, which sets the base hit points that a full restore should
    // start from.
    RestoreFullHitPoints();
    CalcMaintenance();
    UpdateSector();
    if (IsHumanPlayers()) {
        InterfaceHooks().UpdateShipInPlanetShipList(this, false);
        // Not during a campaign, whose missions bring their own messages.
        if (kind != kStarbaseTerrorStar && GetGalaxy()->campaign == nullptr) {
            ShowFirstTimeEvent(kFirstTimeStarbase, "mini_starbase", "FirstStarbase");
        }
    }
    MapViewHooks().NotifyMapViewObject(kNoticeRebuild, this);
    ClearAutomation();
    ClearOrders(1);
    mapper->SetZocDirty(1);
    UpdateSensorCoverage(0);
    const int32_t type = pStarbase->nType;
    // The story table has four entries, so the range check guards the index; types above 3 leave
    // no story. A mining base also records the value of its resource type when that type is known.
    if (type >= 0 && type < 4) {
        const classResourceType* resourceType = resource ? resource->GetResourceType() : nullptr;
        if (type == kStarbaseMining && resourceType != nullptr) {
            RecordShipStory(kStoryByType[type], *this, {GetOwner(), ZoneOwnerAt(GetTileX(), GetTileY())},
                            {GetId(), CountStarbasesOfType(GetOwner(), type), resourceType->value}, {GetName()});
        } else {
            RecordShipStory(kStoryByType[type], *this, {GetOwner(), ZoneOwnerAt(GetTileX(), GetTileY())},
                            {GetId(), CountStarbasesOfType(GetOwner(), type)}, {GetName()});
        }
    }
    SetThumbnailPath(std::string());
    return this;
}

// Tells whether a constructor could fit a module now. Terror stars are refused while the law
// against them is in force, and ascension bases outright, both without a message. A lack of
// buildable modules is explained to a human player.
bool classStarShip::CanUpgradeStarbase(classStarShip* starbase) {
    classStarbase* record = starbase ? starbase->GetStarbase() : nullptr;
    if (record == nullptr || (record->nType == kStarbaseTerrorStar && IsLawInForce(kLawNoTerrorStars)) ||
        record->nType == kStarbaseAscension) {
        return false;
    }
    if (record->CountBuildableModules(true) > 0) {
        return true;
    }
    if (IsHumanPlayers()) {
        ShowPlayerMessage(PlayerMessagePortrait(), GameText("Dialog", "UpgradeStarbaseNoModules"));
    }
    return false;
}

// Fits one module to the starbase and uses up this constructor. If no module can be chosen, the
// constructor survives and its orders are cleared.
void classStarShip::UpgradeStarbase(classStarShip* starbase) {
    classStarbase* record = starbase ? starbase->GetStarbase() : nullptr;
    if (record == nullptr || (record->nType == kStarbaseTerrorStar && IsLawInForce(kLawNoTerrorStars))) {
        return;
    }
    if (IsHumanPlayers()) {
        // The module choice is the player's; without a window to ask, the choice falls to the
        // same weighing the computer players use.
        if (PopupHooks().PromptStarbaseModule(this, starbase)) {
            return;
        }
    }
    if (const classStarbaseModule* module = ChooseStarbaseModule(starbase)) {
        starbase->AddModuleToStarbase(module, this);
    } else {
        ClearOrders(1);
    }
    // Works on the starbase and its record, not on this ship, which may have been destroyed just
    // above. A terror star that counts as mobile is given 10 hold turns.
    if (record->nType == kStarbaseTerrorStar && starbase->IsMobileStarbase(false)) {
        starbase->nHoldTurns = 10;
        MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, starbase);
    }
}

// Runs on the starbase; the constructor is the ship spent on the module and may be null. If the
// record refuses the module, the method stops before any payment, so the constructor is kept.
void classStarShip::AddModuleToStarbase(const classStarbaseModule* module, classStarShip* constructor) {
    if (!pStarbase || !pStarbase->AddModule(module)) {
        return;
    }
    if (classCivilization* owner = OwnerCivilization()) {
        owner->treasury -= module->GetModuleCost(owner);
    }
    if (module->nAbility == kStarbaseAbilityRepairQV) {
        // Repair works once, when the module is fitted. With a value of 50, damage of 80 falls to
        // 30, and damage of 30 stops at 0 instead of going negative.
        nDamage = std::max(nDamage - module->nAbilityValue, 0);
        UpdateHitPoints();
    }
    if (pStarbase->GetModuleAbilityValue(kStarbaseAbilityTerrorStar) == kMobileValue && IsHumanPlayers()) {
        ShowFirstTimeEvent(kFirstTimeTerrorStar, "FirstTime_TerrorStarBuilt", "FirstTerrorStarBuilt");
    }
    if (constructor != nullptr) {
        constructor->Destroy(0);
    }
    if (IsHumanPlayers()) {
        InterfaceHooks().UpdateShipInPlanetShipList(this, false);
    }
    MapViewHooks().NotifyMapViewObject(kNoticeRebuild, this);
    // Just these two abilities change map data that is worked out elsewhere: mining marks the
    // zones of control for a new calculation, sensors refresh the coverage.
    if (module->nAbility == kStarbaseAbilityMining && module->nAbilityValue > 0) {
        if (CSectorMapper* mapper = GetSectorMapper()) {
            mapper->SetZocDirty(1);
        }
    } else if (module->nAbility == kStarbaseAbilitySensors && module->nAbilityValue > 0) {
        UpdateSensorCoverage(0);
    }
}

// Gives the upper bound of a module's random draw, not a fixed rank. A weight of 0 means the
// module cannot be chosen, because its draw is 0 and must exceed 0 to win.
int32_t StarbaseModuleWeight(int32_t type, int32_t ability, const StarbaseModuleFacts& facts) {
    int32_t weight = 0;
    switch (type) {
    case kStarbaseMilitary:
        weight = ability == kStarbaseAbilityAttackAssist                                   ? 200
                 : ability == kStarbaseAbilityDefenseAssist                                ? 50
                 : ability == kStarbaseAbilitySpeedAssist                                  ? 30
                 : ability == kStarbaseAbilityAttack || ability == kStarbaseAbilityDefense ? 20
                                                                                           : 0;
        break;
    case kStarbaseEconomic:
        weight = ability == kStarbaseAbilityAttack                                        ? 40
                 : ability == kStarbaseAbilityDefense                                     ? 15
                 : ability == kStarbaseAbilityProductionAssist && facts.ownPlanetInSector ? 300
                 : ability == kStarbaseAbilityTrade && facts.tradeRouteCrossesSector      ? 100
                                                                                          : 0;
        break;
    case kStarbaseCulture:
        weight = ability == kStarbaseAbilityCulture ? 200 : ability == kStarbaseAbilityAttack ? 50 : 0;
        break;
    case kStarbaseMining:
        weight = ability == kStarbaseAbilityAttack || ability == kStarbaseAbilityDefense ? 50
                 : ability == kStarbaseAbilityMining                                     ? 250
                                                                                         : 0;
        break;
    default:
        break;
    }
    // Added on top of the type's own weight: for a military base without guns an attack module
    // rises from 20 to 270 and so outweighs attack assist at 200. It also applies to types the
    // switch does not name.
    if (ability == kStarbaseAbilityAttack && facts.wantsGuns) {
        weight += 250;
    }
    return weight;
}

// Judges modules by the rules of this ship's owner and by the state of the given starbase. Calls
// draw random numbers afresh, so the module seen when FindStarbaseSite tested a base need not be
// the one UpgradeStarbase later fits.
const classStarbaseModule* classStarShip::ChooseStarbaseModule(classStarShip* starbase) {
    const classGalaxy* galaxy = GetGalaxy();
    classStarbase* record = starbase ? starbase->GetStarbase() : nullptr;
    ICivilizationRules* owner = CivilizationAt(GetOwner());
    if (galaxy == nullptr || record == nullptr) {
        return nullptr;
    }
    // A record whose type is still -1 is weighed by the kind ordered for its ship.
    const int32_t type = record->nType == -1 ? starbase->nStarbaseKindOrdered : record->nType;
    bool ownPlanetInSector = false;
    const CSectorMapper* mapper = GetSectorMapper();
    for (auto [it, end] = mapper ? mapper->GetPlanetsInSector(starbase->GetSectorKey()) : CSectorMapper::BucketRange{};
         it != end; ++it) {
        ownPlanetInSector = ownPlanetInSector || it->second->GetOwner() == GetOwner();
    }
    const classCivilization* ownerCiv = galaxy->GetCivilization(GetOwner());
    const bool routeCrosses =
        ownerCiv != nullptr && ownerCiv->RouteCrossesSector(starbase->GetSectorX(), starbase->GetSectorY());
    // A starbase that cannot shoot back wants its first gun, unless its owner never fights.
    const bool wantsGuns = starbase->GetAttack(-1) == 0 && owner != nullptr && owner->Race().aggression != 0;
    const StarbaseModuleFacts facts{ownPlanetInSector, routeCrosses, wantsGuns};
    const classStarbaseModule* chosen = nullptr;
    int32_t best = 0;
    constexpr int32_t kModuleIds = 100;
    for (int32_t id = 0; id < kModuleIds; ++id) {
        // Ids may have gaps, so a missing module is skipped. The others must be available to the
        // owner, have their requirement met and not be fitted already.
        const classStarbaseModule* module = galaxy->FindStarbaseModule(id);
        if (module == nullptr || owner == nullptr || !module->IsAvailableTo(*owner) ||
            !record->IsModuleRequirementMet(module) || record->HasModule(id)) {
            continue;
        }
        const int32_t w = StarbaseModuleWeight(type, module->nAbility, facts);
        // The draw runs from 0 to w inclusive and the highest one wins, so heavier modules are
        // favoured but not certain. If weight 200 draws 30 and weight 50 draws 45, the lighter one
        // is chosen. On a tie the lower id stays.
        const int32_t draw = RuntimeRand() % (w + 1);
        if (draw > best) {
            best = draw;
            chosen = module;
        }
    }
    return chosen;
}

// Counts the bases that make further ones dearer. Mobile bases and those on a resource or crystal
// are left out.
int32_t classStarShip::CountOwnStarbases() const {
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    int32_t count = 0;
    for (const classStarShip* base : mapper ? mapper->GetStarbases() : std::list<classStarShip*>{}) {
        const classStarbase* record = base->GetStarbase();
        if (base->GetOwner() == GetOwner() && !base->IsDestroyed() && !base->IsMobileStarbase(true) &&
            record != nullptr && record->pResource == nullptr && record->pCrystal == nullptr) {
            ++count;
        }
    }
    return count;
}

// Founding gets dearer once the owner has half as many counted bases as the galaxy has sectors
// across. A site passed in with a resource or crystal is free of this cost.
int32_t classStarShip::GetStarbaseExtraCost(classResource* resource, CAscensionCrystal* crystal) const {
    const classGalaxy* galaxy = GetGalaxy();
    if (resource != nullptr || crystal != nullptr || galaxy == nullptr) {
        return 0;
    }
    const int32_t count = CountOwnStarbases();
    // Rounds down: 5 sectors across give 2 free bases.
    const int32_t half = static_cast<int32_t>(static_cast<uint32_t>(galaxy->sectorsAcross) / 2u);
    if (count < half) {
        return 0;
    }
    // The starbase being founded is the one that costs: with two free, the third costs 150.
    const int32_t cost = (count - half + 1) * kExtraStarbaseCost;
    const classCivilization* owner = OwnerCivilization();
    // The bonus is a percentage off. With 5 sectors across and 4 bases the cost is (4 - 2 + 1) *
    // 150 = 450; a bonus of 20 takes off 90 and leaves 360. A bonus above 100 is held at 0, so
    // founding never pays out.
    const int32_t logistics = owner ? owner->GetAbilityBonus(kStarbaseLogisticsAbility) : 0;
    return std::max(cost - logistics * cost / 100, 0);
}

// Returns 1 if founding is affordable, else 0. A treasury equal to the cost is enough, and a cost
// of 0 passes even when the owner is in debt.
int32_t classStarShip::CanAffordStarbase(classResource* resource, CAscensionCrystal* crystal) const {
    const int32_t cost = GetStarbaseExtraCost(resource, crystal);
    const classCivilization* owner = OwnerCivilization();
    return cost > 0 && owner != nullptr && owner->treasury < cost ? 0 : 1;
}

// Makes the truck drop its job without touching the field, so the progress already made there is
// not undone here.
int32_t classStarShip::CancelConstruction() {
    nTruckJobTurns = 0;
    pTruckJobTarget = nullptr;
    return MapViewHooks().NotifyMapViewObject(kNoticeRebuild, this);
}

// Ends the jobs of trucks on this tile whose owner differs from the field's. Trucks working on
// another target keep their job.
void CAsteroidField::ReleaseForeignWorkers() {
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    std::vector<classStarShip*> ships;
    mapper->GetShipsInTile(GetTileX(), GetTileY(), ships, -1, 0);
    for (classStarShip* ship : ships) {
        if (ship->GetOwner() != GetOwner() && !ship->IsDestroyed() && ship->pTruckJobTarget == this) {
            ship->CancelConstruction();
        }
    }
}

// Does one turn of the truck's job. A job of 3 turns advances the field three times, and the third
// call also completes it.
void classStarShip::TickConstruction() {
    if (nTruckJobTurns < 1) {
        return;
    }
    classGalaxy* galaxy = GetGalaxy();
    // The cast is unchecked, so a truck with turns left must have an asteroid field as its target,
    // even when the work goes into the mining base on that field.
    if (auto* field = static_cast<CAsteroidField*>(pTruckJobTarget); field != nullptr && galaxy != nullptr) {
        // An existing base means the job is a module for it, otherwise the base itself is being
        // built. CompleteConstruction decides in the same way, so the two tests must stay alike.
        if (CAsteroidFieldMiningBase* base = galaxy->FindMiningBaseOfAsteroidField(field->GetId())) {
            base->AdvanceUpgrade();
        } else {
            field->AdvanceConstruction();
        }
    }
    if (--nTruckJobTurns < 1) {
        CompleteConstruction();
    }
    if (IsActive()) {
        MapViewHooks().SendMapViewEvent(kNoticeInfoChanged, GetId(), GetKind());
    }
}

// Payment is taken here, at the end of the job. If the treasury cannot cover it, the job is
// cancelled without a charge and nothing is built.
void classStarShip::CompleteConstruction() {
    nTruckJobTurns = 0;
    auto* field = static_cast<CAsteroidField*>(pTruckJobTarget);
    classGalaxy* galaxy = GetGalaxy();
    classCivilization* owner = OwnerCivilization();
    if (field != nullptr && galaxy != nullptr) {
        // Without an owner there is no treasury to charge, so the job is dropped unfinished.
        if (owner == nullptr) {
            pTruckJobTarget = nullptr;
            MapViewHooks().NotifyMapViewObject(kNoticeRebuild, this);
            return;
        }
        if (CAsteroidFieldMiningBase* base = galaxy->FindMiningBaseOfAsteroidField(field->GetId())) {
            const int32_t cost = base->GetNextModuleCost();
            // Spending down to exactly 0 is allowed: 100 against a cost of 100 passes, 99 does
            // not. A cost of 0 passes even with a negative treasury.
            if (cost > 0 && owner->treasury - cost < 0) {
                if (IsHumanPlayers()) {
                    ShowPlayerMessage(
                        PlayerMessagePortrait(),
                        FormatText(GameText("Dialog", "CannotAffordAsteroidFieldMiningBaseModule").c_str(),
                                   base->GetName(), cost, owner->treasury));
                }
                CancelConstruction();
                return;
            }
            owner->treasury -= cost;
            if (IsHumanPlayers()) {
                InterfaceHooks().RequestMainScreenStatusRefresh();
            }
            base->CompleteUpgrade();
        } else {
            const int32_t cost = field->GetMiningBaseCost();
            if (cost > 0 && owner->treasury - cost < 0) {
                if (IsHumanPlayers()) {
                    ShowPlayerMessage(PlayerMessagePortrait(),
                                      FormatText(GameText("Dialog", "CannotAffordAsteroidFieldMiningBase").c_str(),
                                                 field->GetName(), cost, owner->treasury));
                }
                CancelConstruction();
                return;
            }
            owner->treasury -= cost;
            InterfaceHooks().RequestMainScreenStatusRefresh();
            field->BuildMiningBase(GetOwner());
        }
        // Cleared once the base or module is finished, which frees the truck from the field; the
        // cancelled paths above clear it through CancelConstruction.
        pTruckJobTarget = nullptr;
        MapViewHooks().NotifyMapViewObject(kNoticeRebuild, this);
    }
    if (IsActive()) {
        MapViewHooks().RedrawShipGraphic(this);
    }
    if (IsSelected()) {
        MapViewHooks().SelectShip(this);
    }
}
