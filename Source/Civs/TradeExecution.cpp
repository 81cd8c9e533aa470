// Carrying out an accepted trade: every item of the other civilization's side goes to the human
// player and every item of the human player's side to the other civilization.
//
// Each item is checked again as it is carried out: the giver must still own the planet or the
// living ship, know the technology and hold the trade good, and a treaty's party must be a
// civilization slot. An offer kept open across a turn (or built by hand) can name objects that
// changed hands since; those items are skipped rather than taken from their new owner.
#include "Civs/TradeNegotiation.h"

#include "Civs/Civilization.h"
#include "Civs/Treaty.h"
#include "Core/ModelHooks.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GalaxyModule.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/Tech.h"
#include "Rules/TechTree.h"
#include "Ships/StarShip.h"
#include "Turn/StoryGenerator.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kStoryPeaceTraded = 52;
// The map view's event for a rectangle of tiles whose contents changed.
constexpr int32_t kMapEventTilesChanged = 1037;
constexpr int32_t kPlanetChangeByTrade = 3;
constexpr int32_t kTradeGoodRecord = 10;
// The ability index of the ships' supply range.
constexpr int32_t kTradeAbilityRange = 22;

struct TradeExecutionFlags {
    bool mapLayersDirty = false;
    bool coloniesChanged = false;
    bool warDeclared = false;
    bool humanSurrenders = false;
    bool otherSurrenders = false;
};

// A treaty of kind 1-6 from source to target, made active and held by both (source first).
bool GrantTreaty(int32_t kind, classCivilization& source, classCivilization& target) {
    ITreaty* treaty = nullptr;
    switch (kind) {
    case kTreatyShareEconomy:
        treaty = CShareEconomyTreaty::Create(&source, &target, 10);
        break;
    case kTreatyShareResearch:
        treaty = CShareResearchTreaty::Create(&source, &target, 10);
        break;
    default:
        treaty = CreateTreatyOfKind(kind, &source, &target);
        break;
    }
    if (treaty == nullptr) {
        return false;
    }
    treaty->SetActive(true);
    source.AddTreaty(treaty);
    target.AddTreaty(treaty);
    treaty->Release();
    return true;
}

// How much a technology changes the map's layers: the zone of control grows with the influence
// value and the distance layers with the ships' range.
int32_t TechMapEffect(const classTech& tech) {
    return std::max(tech.abilities[kAbilityInfluence], tech.abilities[kTradeAbilityRange]);
}

} // namespace

void RecordTradeStory(int32_t kind, int32_t first, int32_t second) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || galaxy->storyGenerator == nullptr) {
        return;
    }
    auto* event = new CStoryEvent(kind, galaxy->turn, -1, -1);
    event->AddPlayer(first, -1);
    event->AddPlayer(second, -1);
    galaxy->storyGenerator->AddEvent(event);
}

void CTradeNegotiation::ExecuteTrade() {
    classCivilization* h = Human();
    classCivilization* ai = Other();
    classGalaxy* galaxy = GetGalaxy();
    if (h == nullptr || ai == nullptr || galaxy == nullptr || h == ai) {
        return;
    }
    ai->SetLastTalkTurn(h->slotIndex);
    h->SetLastTalkTurn(ai->slotIndex);
    TradeExecutionFlags flags;
    // fromOther: the other civilization gives, the human player receives.
    for (const bool fromOther : {true, false}) {
        classCivilization& giver = fromOther ? *ai : *h;
        classCivilization& receiver = fromOther ? *h : *ai;
        for (const TradeItem& item : offer.Side(!fromOther)) {
            switch (item.kind) {
            case TradeItemKind::Money:
                if (item.value == kTradeMoneyInfluence) {
                    receiver.accumulatedInfluence += static_cast<int32_t>(std::min<uint32_t>(item.amount, 0x7FFFFFFF));
                    giver.accumulatedInfluence -= static_cast<int32_t>(std::min<uint32_t>(item.amount, 0x7FFFFFFF));
                } else {
                    const int32_t amount = static_cast<int32_t>(std::min<uint32_t>(item.amount, 0x7FFFFFFF));
                    receiver.AddMoney(amount);
                    giver.AddMoney(-amount);
                }
                break;
            case TradeItemKind::TradeGoods: {
                if (item.value >= kBonusRecordCount) {
                    break;
                }
                const AbilityBonusRecord& given = giver.bonusRecords[item.value];
                if (given.kind != kTradeGoodRecord || given.civilization != giver.slotIndex) {
                    break;
                }
                // The human player takes the good's name and figures; the computer player's record
                // of that slot keeps its own and only becomes a good that came from the player.
                AbilityBonusRecord& taken = receiver.bonusRecords[item.value];
                if (fromOther) {
                    taken = given;
                }
                taken.kind = kTradeGoodRecord;
                taken.civilization = giver.slotIndex;
                break;
            }
            case TradeItemKind::Treaty: {
                const int32_t code = TradeTreatyCode(item.value);
                const int32_t party = TradeTreatyParty(item.value);
                if (party < 0 || party >= kMaxCivs) {
                    break;
                }
                if (code == kTradeTreatyPeace) {
                    if (fromOther) {
                        RecordTradeStory(kStoryPeaceTraded, h->slotIndex, ai->slotIndex);
                    }
                    giver.MakePeace(receiver.slotIndex);
                    if (fromOther && ai->warDeclaredTurn[static_cast<size_t>(h->slotIndex)] < 0) {
                        ai->grudge[static_cast<size_t>(h->slotIndex)] += 1.0f;
                    }
                } else if (code == kTradeTreatyAttack) {
                    giver.DeclareWarOn(party);
                } else if (code == kTradeTreatyAlliance) {
                    giver.SetRelation(receiver.slotIndex, kRelationAllied);
                    receiver.SetRelation(giver.slotIndex, kRelationAllied);
                } else if (code == kTradeTreatyMakePeace) {
                    giver.MakePeace(party);
                    if (fromOther && giver.warDeclaredTurn[static_cast<size_t>(party)] < 0) {
                        giver.grudge[static_cast<size_t>(party)] += 1.0f;
                    }
                } else if (code == kTradeTreatySurrender) {
                    (fromOther ? flags.otherSurrenders : flags.humanSurrenders) = true;
                    flags.coloniesChanged = true;
                } else if (code > kTradeTreatyGeneric && code <= kTradeTreatyBreakShareResearch) {
                    const int32_t kind = code - kTradeTreatyGeneric;
                    if (GrantTreaty(kind, giver, receiver) && kind == kTreatyDeclareWar) {
                        flags.warDeclared = true;
                    }
                }
                break;
            }
            case TradeItemKind::Planet: {
                classPlanet* planet = item.value < 5000 ? galaxy->GetPlanet(static_cast<int32_t>(item.value)) : nullptr;
                if (planet == nullptr || planet->GetOwner() != giver.slotIndex) {
                    break;
                }
                planet->ChangeOwner(receiver.slotIndex, 1, 1, kPlanetChangeByTrade);
                flags.mapLayersDirty = true;
                flags.coloniesChanged = true;
                break;
            }
            case TradeItemKind::Tech: {
                const int32_t id = static_cast<int32_t>(item.value);
                CTechTree* giverTree = giver.GetTechTree();
                const CTechTreeEntry* given = giverTree ? giverTree->FindEntryByID(id, true) : nullptr;
                if (given == nullptr || !giver.HasTech(id) || receiver.HasTech(id)) {
                    break;
                }
                // The receiver's tree takes the giver's entry, with the figures the giver has.
                receiver.CopyTechIntoTree(given);
                // The human player's prerequisites come along only when the technology was its
                // current research; the computer player always takes them.
                const bool withPrerequisites = !fromOther || receiver.currentResearch == id;
                receiver.CompleteResearchOnTech(id, false, withPrerequisites, false);
                if (fromOther && galaxy->techIdList != nullptr) {
                    // A node of the game's list, freed with it: no list of its own (a record made
                    // by NewTechIdList would be freed once as a list and once in the chain).
                    auto* record = new classTechIDList;
                    record->techId = id;
                    QVLinkedList* head = galaxy->techIdList;
                    record->AddToList(head);
                }
                if (TechMapEffect(*given) > 0) {
                    flags.mapLayersDirty = true;
                }
                break;
            }
            case TradeItemKind::Ship: {
                classStarShip* ship = galaxy->FindShip(static_cast<int32_t>(item.value));
                if (ship == nullptr || ship->IsDestroyed() || ship->GetOwner() != giver.slotIndex) {
                    break;
                }
                if (!fromOther) {
                    ship->ClearPath(true);
                    ship->ClearOrders(1);
                    ship->ClearAutomation();
                }
                if (ship->IsSpaceTruck()) {
                    // A truck at work on a field that already carries a mining base stands on the
                    // base's tile: it moves off to a free tile before it stops.
                    const auto* field = dynamic_cast<const CAsteroidField*>(ship->pTruckJobTarget);
                    if (ship->IsConstructing() && field != nullptr && field->GetMiningBaseId() != -1) {
                        ship->PlaceOnEmptyTile();
                    }
                    ship->CancelConstruction();
                }
                if (!fromOther) {
                    ship->UpdateSensorCoverage(1);
                }
                ship->SetToNewOwner(receiver.slotIndex);
                if (fromOther) {
                    ship->UpdateSensorCoverage(0);
                } else {
                    // The map redraws the tiles the ship's sensors covered for the player.
                    const int32_t reach = std::max(ship->GetSensorRange(), 0);
                    const int32_t firstColumn = std::max(ship->GetTileX() - reach, 0);
                    const int32_t firstRow = std::max(ship->GetTileY() - reach, 0);
                    const int32_t lastColumn = ship->GetTileX() + reach;
                    const int32_t lastRow = ship->GetTileY() + reach;
                    MapViewHooks().SendMapViewEvent(kMapEventTilesChanged,
                                                    (static_cast<intptr_t>(firstRow) << 16) | firstColumn,
                                                    (static_cast<intptr_t>(lastRow) << 16) | lastColumn);
                }
                galaxy->CancelOrdersToTarget(ship);
                if (ship->GetStarbase() != nullptr) {
                    flags.mapLayersDirty = true;
                }
                break;
            }
            default:
                break;
            }
        }
    }
    // Relation gain for a generous trade.
    if (ai->GetRelation(h->slotIndex) != kRelationWar && ai->GetRelation(h->slotIndex) <= 6) {
        uint64_t v = acceptedOffer;
        if (ai->CalcRelationTarget(h) <= 1) {
            v /= 2;
        }
        if (static_cast<uint64_t>(std::max(h->militaryMight, 0)) * 5 <
            static_cast<uint64_t>(std::max(ai->militaryMight, 0))) {
            v /= 2;
        }
        const uint64_t floor = 3ull * acceptedAsking + 100;
        if (v > floor && TradeDrawBelow(v - 3ull * acceptedAsking + 1) > 1000) {
            // Raised toward the player, the player's own level follows: one level on both sides.
            ai->RaiseRelation(h->slotIndex);
        }
    }
    lowerTopic = "Diplomacy:Human_Accept";
    lowerText = GetPhrase(lowerTopic, false);
    h->RecalcAllAbilities();
    ai->RecalcAllAbilities();
    if (flags.humanSurrenders) {
        h->SurrenderTo(ai->slotIndex);
    }
    if (flags.otherSurrenders) {
        ai->SurrenderTo(h->slotIndex);
    }
    if (flags.coloniesChanged) {
        ai->CountColonies();
        h->CountColonies();
        ai->CheckEliminated();
    }
    if (flags.mapLayersDirty) {
        galaxy->zocDirty = 1;
        if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
            mapper->SetZocDirty(1);
            mapper->SetDistanceDirty(1, h->slotIndex);
            mapper->SetDistanceDirty(1, ai->slotIndex);
        }
    }
    if (flags.warDeclared) {
        closeRequested = true;
    }
}
