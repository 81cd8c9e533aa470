// The trade window's five reports about the other civilization and the starbase rule that limits
// how many starbases an offer may gather in one sector.
#include "Civs/TradeNegotiation.h"

#include "Civs/Civilization.h"
#include "Civs/Treaty.h"
#include "Core/GameTexts.h"
#include "Core/Limits.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Rules/TechTree.h"
#include "Ships/StarShip.h"

namespace {
// A starbase of the galaxy by id, alive; null for anything else.
const classStarShip* TradeStarbase(int32_t shipId) {
    // With no galaxy loaded the lookup is skipped and the result is null, so callers need only the
    // one null test. An id that belongs to an ordinary ship ends the same way, which lets the
    // starbase rules ignore it.
    const classGalaxy* galaxy = GetGalaxy();
    const classStarShip* ship = galaxy != nullptr ? galaxy->FindShip(shipId) : nullptr;
    return ship != nullptr && !ship->IsDestroyed() && ship->IsStarbase() ? ship : nullptr;
}

// The percentage a part is of a whole, 0 for a whole of 0 or less.
int64_t TradeReportShare(int64_t part, int64_t whole) {
    // Multiplying before dividing keeps the integer result from collapsing to 0: 45 of 120 gives
    // 4500 / 120 = 37, with the remainder dropped.
    return whole > 0 ? part * 100 / whole : 0;
}

// Both percentages are taken of gross income, so the second is not the human player's share of the
// trade. With a gross income of 200, trade of 50 and 20 of it with the human, the report shows 25
// and 10, not 25 and 40.
std::string TradeReportTrade(classCivilization& other, classCivilization& human) {
    const int64_t total = other.grossIncome;
    const int64_t trade = other.CalcTradeIncome();
    const int64_t withHuman = other.CalcTradeIncomeWith(&human);
    std::string summary;
    FormatString(summary, GameString("Diplomacy", "Info_Trade_Summary"), other.displayName,
                 TradeReportShare(trade, total));
    std::string humans;
    FormatString(humans, GameString("Diplomacy", "Info_Trade_Humans"), TradeReportShare(withHuman, total));
    return FormatText("%s\n%s", summary.c_str(), humans.c_str());
}

std::string TradeReportRelations(const classCivilization& other) {
    std::string text = FormatText("%s\n\n", GameString("Diplomacy", "DiplomacyStatus"));
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        const classCivilization* civ = CivilizationOfSlot(slot);
        // The civilization's own slot and slots without a living civilization are left out, so the
        // name read further down belongs to a living third party or to the human player.
        if (slot == other.slotIndex || !IsLiving(civ)) {
            continue;
        }
        const int32_t relation = other.GetRelation(slot);
        // War is tested before the numeric levels. A relation of 9 reads as allied and exactly 8
        // as friends; anything lower that is not war yields no key and therefore no line in the
        // report.
        const char* key = relation == kRelationWar ? "AtWarWith"
                          : relation > 8           ? "AlliedWith"
                          : relation == 8          ? "FriendsWith"
                                                   : nullptr;
        if (key != nullptr) {
            text += FormatText("%s %s\n", GameString("Diplomacy", key), civ->displayName.c_str());
        }
    }
    return text;
}

std::string TradeReportViewpoint(classCivilization& other, classCivilization& human) {
    // The same grudge figure raises the asking price in EvaluateOffer once it exceeds 1, so a
    // higher view number here goes with dearer trades.
    const float attitude = other.grudge[static_cast<size_t>(human.slotIndex)];
    // Only a grudge of exactly 1 gives view 2. For example 2.5 gives 4, 1.5 gives 3 and 0.9 gives
    // 1.
    const uint32_t view = attitude > 2.0f ? 4 : attitude > 1.0f ? 3 : attitude == 1.0f ? 2 : 1;
    const float ratio = human.GetDiplomacyRatio(&other);
    // The limits run from high to low and the first one passed decides, so their order matters. A
    // ratio of 1.15 stops at 4 and 1.0 at 3, while a ratio equal to a limit falls to the step
    // below it.
    const uint32_t diplomatic = ratio > 1.5f    ? 6
                                : ratio > 1.2f  ? 5
                                : ratio > 1.1f  ? 4
                                : ratio > 0.95f ? 3
                                : ratio > 0.8f  ? 2
                                : ratio > 0.7f  ? 1
                                                : 0;
    // The race files keep aggression on a 0-100 scale; the report's threshold of 4 is in tenths.
    const uint32_t aggression = other.aggression / 10 > 4 ? 2 : 1;
    // The chosen numbers become the endings of text keys such as Viewpoint_3 or Diplomatic_6, so a
    // new step in the choices above also needs a text entry under the matching key.
    return FormatText("%s\n%s\n\n%s\n%s\n\n%s\n%s", GameString("Diplomacy", "Viewpoint"),
                      GameString("Diplomacy", FormatText("Viewpoint_%lu", view).c_str()),
                      GameString("Diplomacy", "Diplomatic"),
                      GameString("Diplomacy", FormatText("Diplomatic_%lu", diplomatic).c_str()),
                      GameString("Diplomacy", "Aggression"),
                      GameString("Diplomacy", FormatText("Aggression_%lu", aggression).c_str()));
}

std::string TradeReportTechs(classCivilization& other, classCivilization& human) {
    std::string text = GameString("TradeWnd", "TechsInCommon");
    const classGalaxy* galaxy = GetGalaxy();
    CTechTree* tree = other.GetTechTree();
    // Without a galaxy or a technology tree the report is the heading alone, not an empty string.
    if (galaxy == nullptr || tree == nullptr) {
        return text;
    }
    // Ids start at 1, so technology 0 is not listed.
    for (int32_t id = 1; id < galaxy->techCount; ++id) {
        if (!other.HasTech(id) || !human.HasTech(id)) {
            continue;
        }
        // Names come from the other civilization's tree, and a shared id that the tree does not
        // return is passed over. The line break goes before each name, so the text does not end
        // with one.
        if (const CTechTreeEntry* tech = tree->FindEntryByID(id, false)) {
            text += "\n";
            text += tech->displayName;
        }
    }
    return text;
}

std::string TradeReportTreaties(const classCivilization& other) {
    std::string text = GameString("TradeWnd", "TreatiesReport");
    text += "\n";
    std::vector<ITreaty*> treaties;
    other.CopyTreaties(treaties);
    for (const ITreaty* treaty : treaties) {
        const classCivilization* source = treaty != nullptr ? treaty->GetSourceCiv() : nullptr;
        const classCivilization* target = treaty != nullptr ? treaty->GetTargetCiv() : nullptr;
        // The null tests come first because IsActive is called on the treaty itself; a null treaty
        // has already left both parties null.
        if (source == nullptr || target == nullptr || !treaty->IsActive()) {
            continue;
        }
        // Direction is told from the other civilization's side. Where it is the source, the line
        // names the target with "WithThe"; otherwise it names the source with "FromThe".
        const bool given = source == &other;
        text += FormatText("%s %s %s\n", GetTreatyName(treaty->GetType()),
                           GameString("TradeWnd", given ? "WithThe" : "FromThe"),
                           (given ? target : source)->displayName.c_str());
    }
    return text;
}
} // namespace

// Gives the net change in starbases for one slot in one sector if the offer went through: two
// received and one given away make 1. The result can be negative.
int32_t CTradeNegotiation::CountStarbaseTransfers(int32_t sectorKey, int32_t slot) const {
    int32_t count = 0;
    for (const bool humanSide : {true, false}) {
        for (const TradeItem& item : offer.Side(humanSide)) {
            // The kind is checked before the lookup because the value of another kind of item is
            // not a ship id and could match an unrelated ship.
            const classStarShip* base =
                item.kind == TradeItemKind::Ship ? TradeStarbase(static_cast<int32_t>(item.value)) : nullptr;
            if (base == nullptr || base->GetSectorKey() != sectorKey) {
                continue;
            }
            // The human player's side goes to the other civilization and the other side to the human.
            const classCivilization* receiver = humanSide ? Other() : Human();
            const int32_t to = receiver != nullptr ? receiver->slotIndex : -1;
            // Receiving is tested first, so one item changes the count by one step at most, up for
            // the receiver or down for the present owner.
            if (to == slot) {
                ++count;
            } else if (base->GetOwner() == slot) {
                --count;
            }
        }
    }
    return count;
}

// Returns the slot of the civilization that would hold too many starbases, or -1 when the base may
// be added. The offer is counted as it stands, so the check belongs before the base is entered;
// afterwards the base would count twice.
int32_t CTradeNegotiation::StarbaseRuleOnAdd(int32_t shipId) const {
    const classStarShip* base = TradeStarbase(shipId);
    const classCivilization* human = Human();
    const classCivilization* other = Other();
    if (base == nullptr || human == nullptr || other == nullptr) {
        return -1;
    }
    const classCivilization& receiver = base->GetOwner() == human->slotIndex ? *other : *human;
    const int32_t key = base->GetSectorKey();
    const int32_t held = receiver.CountOwnShipsAt(key, 0) + CountStarbaseTransfers(key, receiver.slotIndex);
    // The new base is not in the sum yet, so more than 3 here means more than 4 with it. A
    // receiver at 3 may take a fourth, and one at 4 is reported.
    return held > 3 ? receiver.slotIndex : -1;
}

int32_t CTradeNegotiation::StarbaseRuleOnRemove(int32_t shipId) const {
    const classStarShip* base = TradeStarbase(shipId);
    const classCivilization* human = Human();
    const classCivilization* other = Other();
    if (base == nullptr || human == nullptr || other == nullptr) {
        return -1;
    }
    const int32_t key = base->GetSectorKey();
    // Both sides are tested because taking one base back can break the limit that another transfer
    // relied on. An owner with 4 bases that gives one and receives one stands at 4; without the
    // gift it would have 5, and its slot is returned.
    for (const classCivilization* side : {human, other}) {
        // Taken back, the entry stays with its owner: one more for it, one fewer for the other.
        const int32_t back = side->slotIndex == base->GetOwner() ? 1 : -1;
        if (side->CountOwnShipsAt(key, 0) + CountStarbaseTransfers(key, side->slotIndex) + back > 4) {
            return side->slotIndex;
        }
    }
    return -1;
}

std::string CTradeNegotiation::BuildReport(int32_t report) {
    classCivilization* human = Human();
    classCivilization* other = Other();
    if (human == nullptr || other == nullptr) {
        return {};
    }
    // Report numbers run from 1 to 5, and any other number gives an empty text, the same as a
    // missing partner.
    switch (report) {
    case 1:
        return TradeReportTrade(*other, *human);
    case 2:
        return TradeReportRelations(*other);
    case 3:
        return TradeReportViewpoint(*other, *human);
    case 4:
        return TradeReportTechs(*other, *human);
    case 5:
        return TradeReportTreaties(*other);
    default:
        return {};
    }
}
