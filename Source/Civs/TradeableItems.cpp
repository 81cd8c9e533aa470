// What each side of a negotiation may offer: trade goods, treaties, planets, technologies and ships.
#include "Civs/TradeableItems.h"

#include "Civs/Civilization.h"
#include "Civs/Treaty.h"
#include "Core/ModelHooks.h"
#include "Foundation/QVLinkedList.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Rules/TechTree.h"
#include "Ships/StarShip.h"

namespace {
// Compares the two record tables slot by slot: a slot qualifies when this side's record is a trade
// good under its own index and the other side's record in the same slot is not one. The slot
// number is itself the item value, so both tables must be read at the same index.
void AddTradeGoods(classCivilization& side, classCivilization& opposite, std::vector<int32_t>& items) {
    for (int32_t slot = 0; slot < kBonusRecordCount; ++slot) {
        const AbilityBonusRecord& own = side.bonusRecords[static_cast<size_t>(slot)];
        const AbilityBonusRecord& theirs = opposite.bonusRecords[static_cast<size_t>(slot)];
        if (own.kind == kTradeGoodRecordKind && own.civilization == side.slotIndex &&
            theirs.kind != kTradeGoodRecordKind) {
            items.push_back(slot);
        }
    }
}

void AddTreaties(classGalaxy& galaxy, classCivilization& side, classCivilization& opposite, bool humanSide,
                 const TradeOffer& offer, std::vector<int32_t>& items) {
    // The value stored in an offer combines the treaty code with a civilization's slot, so both
    // slots are tried. A treaty already on the table from either side is then not listed a second
    // time.
    auto add = [&](int32_t code) {
        if (!offer.Holds(TradeItemKind::Treaty, TradeTreatyValue(code, side.slotIndex)) &&
            !offer.Holds(TradeItemKind::Treaty, TradeTreatyValue(code, opposite.slotIndex))) {
            items.push_back(code);
        }
    };
    if (side.GetRelation(opposite.slotIndex) == kRelationWar) {
        add(kTradeTreatyPeace);
    }
    // An alliance needs friendship on one side and the alliance technology on both (a galaxy
    // without that technology asks for none).
    const int32_t allianceTech = galaxy.specialTechIds[kTradeAllianceTechIndex];
    // A negative id means the galaxy has no such technology, and testing it first keeps that id
    // away from HasTech.
    const bool allianceKnown = allianceTech < 0 || (side.HasTech(allianceTech) && opposite.HasTech(allianceTech));
    // The two directions are read separately, so one friendly side is enough. The match is exact:
    // levels 7 and 9 both fail against 8.
    if ((side.GetRelation(opposite.slotIndex) == kTradeFriendshipRelation ||
         opposite.GetRelation(side.slotIndex) == kTradeFriendshipRelation) &&
        allianceKnown) {
        add(kTradeTreatyAlliance);
    }
    // The human player may offer an attack on a third empire only with the people behind it.
    if (!humanSide || side.GetPartySupport() > kTradeAttackSupport) {
        add(kTradeTreatyAttack);
    }
    add(humanSide ? kTradeTreatySurrender : kTradeTreatyMakePeace);
    // Kind 0 never gets through, because IsTreatyAvailable rejects it. An available kind 3 is
    // listed as kTradeTreatyGeneric + 3.
    for (int32_t treaty = 0; treaty <= kTradeTreatyKindLast; ++treaty) {
        // Any other item in the offer withdraws the human player's break and declaration rows.
        const bool breaking = treaty == kTreatyBreakAlliance || treaty == kTreatyDeclareWar ||
                              treaty == kTreatyBreakShareEconomy || treaty == kTreatyBreakShareResearch;
        if (humanSide && breaking && !offer.Empty()) {
            continue;
        }
        if (IsTreatyAvailable(treaty, &side, &opposite)) {
            add(kTradeTreatyGeneric + treaty);
        }
    }
}

void AddPlanets(classGalaxy& galaxy, const classCivilization& side, const TradeOffer& offer,
                std::vector<int32_t>& items) {
    // Ids can lack a planet, hence the null test before the owner is read. Results come out in
    // ascending id order.
    for (int32_t id = 0; id < UsedPlanetIds(); ++id) {
        const classPlanet* planet = galaxy.GetPlanet(id);
        if (planet != nullptr && planet->GetOwner() == side.slotIndex &&
            !offer.Holds(TradeItemKind::Planet, static_cast<uint32_t>(id))) {
            items.push_back(id);
        }
    }
}

void AddTechs(classGalaxy& galaxy, classCivilization& side, classCivilization& opposite, const TradeOffer& offer,
              std::vector<int32_t>& items) {
    if (galaxy.GetGameOption(kGameOptionNoTechTrading) != 0 || side.GetTechTree() == nullptr) {
        return;
    }
    for (int32_t id = 0; id < galaxy.techCount; ++id) {
        const CTechTreeEntry* tech = side.GetTechTree()->FindEntryByID(id, false);
        // The null test must stay first, since later conditions read the entry. The entry comes
        // from the giver's tree, yet the receiver decides whether it is allowed.
        if (tech == nullptr || !side.HasTech(id) || opposite.HasTech(id) || tech->excluded != 0 ||
            tech->canBeTraded == 0 || !opposite.IsTechAllowed(tech) ||
            offer.Holds(TradeItemKind::Tech, static_cast<uint32_t>(id))) {
            continue;
        }
        items.push_back(id);
    }
}

void AddShips(classGalaxy& galaxy, classCivilization& side, classCivilization& human, const TradeOffer& offer,
              std::vector<int32_t>& items) {
    // Only a major civilization that is not at war with the human player offers ships.
    if (side.civType != kCivTypeMajor || side.GetRelation(human.slotIndex) == kRelationWar) {
        return;
    }
    for (QVLinkedList* node = galaxy.shipList; node != nullptr; node = node->GetNext()) {
        // The cast is unchecked, so the list must hold nothing but ships.
        const auto* ship = static_cast<const classStarShip*>(node);
        // Fleets and their members are both left out, so a ship must stand alone to be traded.
        // Ships on a trade route, under upgrade or able to construct stay out too.
        if (ship->GetOwner() != side.slotIndex || ship->IsDestroyed() || ship->IsOnTradeRoute() || ship->IsFleet() ||
            ship->IsInFleet() || ship->nUpgradeTurns != 0 || ship->HasAbility(kShipAbilityConstruct) != 0 ||
            offer.Holds(TradeItemKind::Ship, static_cast<uint32_t>(ship->GetId()))) {
            continue;
        }
        items.push_back(ship->GetId());
    }
}
} // namespace

std::vector<int32_t> TradeableItems(classGalaxy& galaxy, classCivilization& side, classCivilization& opposite,
                                    bool humanSide, TradeItemKind kind, const TradeOffer& offer) {
    std::vector<int32_t> items;
    switch (kind) {
    case TradeItemKind::TradeGoods:
        AddTradeGoods(side, opposite, items);
        break;
    case TradeItemKind::Treaty:
        AddTreaties(galaxy, side, opposite, humanSide, offer, items);
        break;
    case TradeItemKind::Planet:
        AddPlanets(galaxy, side, offer, items);
        break;
    case TradeItemKind::Tech:
        AddTechs(galaxy, side, opposite, offer, items);
        break;
    case TradeItemKind::Ship:
        // AddShips measures war against the human player, who is the giver when humanSide is set
        // and the opposite party otherwise.
        AddShips(galaxy, side, humanSide ? side : opposite, offer, items);
        break;
    default:
        break;
    }
    return items;
}
