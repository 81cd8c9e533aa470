// The negotiation's offer record and the items put into it, the opening, the civilization
// switching, and the amount balancing of the credits popup.
#include "Civs/TradeNegotiation.h"

#include "Civs/Civilization.h"
#include "Civs/Treaty.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Rules/SuperAbilities.h"
#include "Rules/TechTree.h"
#include "Ships/StarShip.h"

#include <algorithm>
#include <cctype>

namespace {

// A technology the galaxy keeps out of the game is never traded.
bool IsExcludedTradeTech(int32_t techId) {
    // A missing galaxy or an unknown id counts as excluded too, so AddTechItem refuses such an id
    // instead of offering an item without a name.
    classGalaxy* galaxy = GetGalaxy();
    const classTech* tech = galaxy ? galaxy->GetTech(techId, true) : nullptr;
    return tech == nullptr || tech->excluded != 0;
}

} // namespace

uint32_t ReadAmountAtFirstDigit(const std::string& text) {
    size_t i = 0;
    // The cast to unsigned char is needed because isdigit is undefined for a negative char, which
    // a letter outside ASCII can be.
    while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    // The sum is kept in 64 bits and checked after each digit: it is at most 4294967295 before a
    // step, so times ten plus nine cannot overflow. "4294967296" passes the limit at its tenth
    // digit and returns the cap at once; any further digits are not read.
    uint64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
        if (value > 0xFFFFFFFFull) {
            return 0xFFFFFFFFu;
        }
    }
    return static_cast<uint32_t>(value);
}

// The pointer leads into the side's vector, so a later Put, Remove or Clear on that side can leave
// it dangling. Use it before the offer changes.
TradeItem* TradeOffer::Find(bool humanSide, TradeItemKind kind, uint32_t value) {
    for (TradeItem& item : Side(humanSide)) {
        if (item.kind == kind && item.value == value) {
            return &item;
        }
    }
    return nullptr;
}

// A treaty's value includes the party it names, so the same treaty code with another party does
// not match. The two halves of a mutual peace treaty are therefore two different values.
bool TradeOffer::Holds(TradeItemKind kind, uint32_t value) const {
    for (const auto* side : {&human, &other}) {
        for (const TradeItem& item : *side) {
            if (item.kind == kind && item.value == value) {
                return true;
            }
        }
    }
    return false;
}

// Putting items in through here keeps at most one item per kind and value on a side: 100 credits
// followed by 250 leave a single item of 250, at its old place in the list. The returned reference
// is valid only until the side's vector changes.
TradeItem& TradeOffer::Put(bool humanSide, const TradeItem& item) {
    if (TradeItem* found = Find(humanSide, item.kind, item.value)) {
        found->text = item.text;
        found->amount = item.amount;
        return *found;
    }
    Side(humanSide).push_back(item);
    return Side(humanSide).back();
}

bool TradeOffer::Remove(bool humanSide, TradeItemKind kind, uint32_t value) {
    auto& side = Side(humanSide);
    const auto it =
        std::find_if(side.begin(), side.end(), [&](const TradeItem& i) { return i.kind == kind && i.value == value; });
    if (it == side.end()) {
        return false;
    }
    // Erasing moves the later items up without reordering them, which matters because
    // DescribeItems names them in list order.
    side.erase(it);
    return true;
}

uint32_t TradeDraw() {
    // The scoped object has to live until the draw is made; it selects the main stream for the
    // RuntimeRand call in the return statement.
    ScopedRandomStream main(RandomStream::Main);
    return static_cast<uint32_t>(RuntimeRand());
}

uint32_t TradeDrawBelow(uint64_t n) {
    // The draw comes before the test for zero, so the stream advances by one whatever n is and
    // later draws do not depend on it. A draw of 10 with n = 3 gives 1.
    const uint32_t r = TradeDraw();
    return n == 0 ? 0 : static_cast<uint32_t>(r % n);
}

uint32_t GetMightThreshold(classCivilization& civ) {
    return civ.CalcEnemyMight();
}

int32_t GetWarCounter(const classCivilization& civ) {
    int32_t count = 0;
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        const classCivilization* other = CivilizationOfSlot(slot);
        // The civilization itself is skipped, and so are slots without a living civilization, even
        // if a war relation is still recorded for them.
        if (IsLiving(other) && other != &civ && civ.GetRelation(slot) == kRelationWar) {
            ++count;
        }
    }
    return count;
}

classCivilization* CTradeNegotiation::Human() const {
    return CivilizationOfSlot(g_currentPlayer);
}

// The slot is -1 until the first successful Open, so callers must expect null here.
classCivilization* CTradeNegotiation::Other() const {
    return otherSlot >= 0 && otherSlot < kMaxCivs ? CivilizationOfSlot(otherSlot) : nullptr;
}

bool CTradeNegotiation::IsHumanSide(int32_t slot) const {
    return slot == g_currentPlayer;
}

void CTradeNegotiation::ResetSubjects() {
    thirdCiv = -1;
    planetSubject = -1;
    usefulTech = -1;
    valuableTech = -1;
    treatyTooEarly = false;
    valuablePlanet = 0;
    cashValue = -1;
    yourTech = -1;
    theirTech = -1;
    // The cached texts already have names filled in from the old subjects. Without clearing them,
    // the same topic in a new talk would show the previous civilization's names.
    otherCacheTopic.clear();
    otherCacheText.clear();
    humanCacheTopic.clear();
    humanCacheText.clear();
}

bool CTradeNegotiation::Open(int32_t slot) {
    classGalaxy* galaxy = GetGalaxy();
    // Every check comes before the first change, so a refused opening leaves the running talk, its
    // subjects and its lines as they were.
    if (galaxy == nullptr || slot < 0 || slot >= kMaxCivs || CivilizationOfSlot(slot) == nullptr ||
        Human() == nullptr) {
        return false;
    }
    ResetSubjects();
    otherSlot = slot;
    // Open only copies the mode, so the caller must set it beforehand. The offer is not cleared
    // here either; SwitchCivilization does that itself before calling.
    openingMode = mode;
    lowerColour = TradeLineColour::Neutral;
    storyMarker = -1;
    closeRequested = false;
    upperTopic.clear();
    upperText.clear();
    lowerTopic.clear();
    lowerText.clear();
    // The talk starts last because its lines are built from the slot, the mode and the cleared
    // subjects set above.
    StartTalk();
    return true;
}

bool CTradeNegotiation::OpenTechExchange(int32_t slot, int32_t theirs, int32_t yours) {
    mode = kTradeModeTechExchange;
    if (!Open(slot)) {
        return false;
    }
    LockRaceButtons();
    classCivilization* h = Human();
    classCivilization* ai = Other();
    CTechTree* hTree = h->GetTechTree();
    CTechTree* aiTree = ai->GetTechTree();
    // Each side's technology must be in its own tree. Otherwise no item is offered and the error
    // text is spoken, but the talk is open all the same and the result is true.
    if (hTree != nullptr && aiTree != nullptr && hTree->FindEntryByID(yours, true) != nullptr &&
        aiTree->FindEntryByID(theirs, true) != nullptr) {
        // The two subjects are set after Open, which resets them to -1, and before SayOther, which
        // fills their names into the phrase at once.
        yourTech = yours;
        theirTech = theirs;
        AddTechItem(yours, h->slotIndex);
        AddTechItem(theirs, ai->slotIndex);
        SayOther("AI_TRADE_TECH");
    } else {
        SayOther("Diplomacy:TradeTech_Error");
    }
    return true;
}

std::string CTradeNegotiation::ItemText(TradeItemKind kind, uint32_t value, int32_t amount) const {
    std::string text;
    classGalaxy* galaxy = GetGalaxy();
    switch (kind) {
    case TradeItemKind::Money:
        FormatString(text, GameString("TradeWnd", value == kTradeMoneyInfluence ? "Influence" : "Money"), amount);
        break;
    case TradeItemKind::Treaty: {
        // The upper 16 bits hold the code and the lower 16 the party: 3670019 is 56 * 65536 + 3,
        // the attack treaty naming slot 3. Codes 55 to 59 index the name table from 0, so its
        // order must follow the constants; 60 to 66 become treaty kinds 0 to 6.
        const int32_t code = TradeTreatyCode(value);
        static const char* const kNames[] = {"Diplomacy_PeaceTreaty", "Diplomacy_Attack", "Diplomacy_Alliance",
                                             "Diplomacy_MakePeace", "Diplomacy_Surrender"};
        if (code >= kTradeTreatyPeace && code <= kTradeTreatySurrender) {
            text = GameString("Diplomacy", kNames[code - kTradeTreatyPeace]);
        } else if (code >= kTradeTreatyGeneric && code <= kTradeTreatyBreakShareResearch) {
            text = GetTreatyName(code - kTradeTreatyGeneric);
        } else {
            text = GameString("ErrorMsgs", "StringNotFound");
        }
        // Only these two codes have the named party added to the text; for the others the party is
        // left out.
        if (code == kTradeTreatyAttack || code == kTradeTreatyMakePeace) {
            const classCivilization* target = CivilizationOfSlot(TradeTreatyParty(value));
            if (target != nullptr) {
                text += " " + target->displayName;
            }
        }
        break;
    }
    case TradeItemKind::Planet: {
        // The comparison is made on the unsigned value, so a negative id that was converted to
        // unsigned is a huge number and fails it before the cast back.
        const classPlanet* planet = galaxy && value < 5000 ? galaxy->GetPlanet(static_cast<int32_t>(value)) : nullptr;
        text = planet ? planet->GetName() : std::string();
        break;
    }
    case TradeItemKind::Tech: {
        const classTech* tech = galaxy ? galaxy->GetTech(static_cast<int32_t>(value), true) : nullptr;
        text = tech ? tech->displayName : std::string();
        break;
    }
    case TradeItemKind::Ship: {
        const classStarShip* ship = galaxy ? galaxy->FindShip(static_cast<int32_t>(value)) : nullptr;
        text = ship ? ship->GetName() : std::string();
        break;
    }
    default:
        break;
    }
    return text;
}

void CTradeNegotiation::SetMoneyItem(int32_t amount, int32_t slot) {
    // A negative amount leaves an item already on the side untouched, while zero is stored as an
    // item of amount 0. Taking the item off needs RemoveMoneyItem.
    if (amount < 0) {
        return;
    }
    TradeItem item{TradeItemKind::Money, kTradeMoneyCredits, static_cast<uint32_t>(amount),
                   ItemText(TradeItemKind::Money, kTradeMoneyCredits, amount)};
    offer.Put(IsHumanSide(slot), item);
}

void CTradeNegotiation::SetInfluenceItem(int32_t amount, int32_t slot) {
    if (amount < 0) {
        return;
    }
    // Influence has its own value under the money kind, so it can stand beside credits on the same
    // side without replacing them.
    TradeItem item{TradeItemKind::Money, kTradeMoneyInfluence, static_cast<uint32_t>(amount),
                   ItemText(TradeItemKind::Money, kTradeMoneyInfluence, amount)};
    offer.Put(IsHumanSide(slot), item);
}

void CTradeNegotiation::RemoveMoneyItem(int32_t slot) {
    offer.Remove(IsHumanSide(slot), TradeItemKind::Money, kTradeMoneyCredits);
}

void CTradeNegotiation::RemoveInfluenceItem(int32_t slot) {
    offer.Remove(IsHumanSide(slot), TradeItemKind::Money, kTradeMoneyInfluence);
}

bool CTradeNegotiation::AddTechItem(int32_t techId, int32_t slot) {
    classCivilization* giver = CivilizationOfSlot(slot);
    classGalaxy* galaxy = GetGalaxy();
    // The giver must own the technology at the moment it is offered; the item then records only
    // the id, the side and the text.
    if (giver == nullptr || galaxy == nullptr || !giver->HasTech(techId) || IsExcludedTradeTech(techId)) {
        return false;
    }
    offer.Put(IsHumanSide(slot), TradeItem{TradeItemKind::Tech, static_cast<uint32_t>(techId), 1,
                                           ItemText(TradeItemKind::Tech, static_cast<uint32_t>(techId), 1)});
    return true;
}

bool CTradeNegotiation::AddPlanetItem(int32_t planetId) {
    classGalaxy* galaxy = GetGalaxy();
    const classPlanet* planet = galaxy && planetId >= 0 && planetId < 5000 ? galaxy->GetPlanet(planetId) : nullptr;
    // An unowned planet has no giver and is refused. The side is read from the owner, which is why
    // no slot is passed in.
    if (planet == nullptr || planet->GetOwner() < 0) {
        return false;
    }
    offer.Put(IsHumanSide(planet->GetOwner()),
              TradeItem{TradeItemKind::Planet, static_cast<uint32_t>(planetId), 1,
                        ItemText(TradeItemKind::Planet, static_cast<uint32_t>(planetId), 1)});
    return true;
}

bool CTradeNegotiation::AddShipItem(int32_t shipId) {
    classGalaxy* galaxy = GetGalaxy();
    const classStarShip* ship = galaxy ? galaxy->FindShip(shipId) : nullptr;
    if (ship == nullptr || ship->IsDestroyed()) {
        return false;
    }
    offer.Put(IsHumanSide(ship->GetOwner()),
              TradeItem{TradeItemKind::Ship, static_cast<uint32_t>(shipId), 1,
                        ItemText(TradeItemKind::Ship, static_cast<uint32_t>(shipId), 1)});
    return true;
}

void CTradeNegotiation::AddTreatyItem(int32_t code, int32_t giver, int32_t party) {
    const uint32_t value = TradeTreatyValue(code, party);
    TradeItem item{TradeItemKind::Treaty, value, 1, ItemText(TradeItemKind::Treaty, value, 1)};
    if (offer.Find(IsHumanSide(giver), TradeItemKind::Treaty, value) == nullptr) {
        offer.Put(IsHumanSide(giver), item);
    }
}

// Each half names the opposite party. With the human player in slot 0 and the other in slot 4, the
// human side gets 55 * 65536 + 4 = 3604484 and the other side 3604480.
void CTradeNegotiation::AddPeaceTreatyBoth() {
    classCivilization* h = Human();
    if (h == nullptr || Other() == nullptr) {
        return;
    }
    AddTreatyItem(kTradeTreatyPeace, h->slotIndex, otherSlot);
    AddTreatyItem(kTradeTreatyPeace, otherSlot, h->slotIndex);
}

void CTradeNegotiation::AddAllianceBoth() {
    classCivilization* h = Human();
    if (h == nullptr || Other() == nullptr) {
        return;
    }
    AddTreatyItem(kTradeTreatyAlliance, h->slotIndex, otherSlot);
    AddTreatyItem(kTradeTreatyAlliance, otherSlot, h->slotIndex);
}

// The values must be built with the same crossed parties as in AddPeaceTreatyBoth, since Remove
// matches the whole value and not just the code.
void CTradeNegotiation::RemovePeaceTreatyBoth() {
    offer.Remove(true, TradeItemKind::Treaty, TradeTreatyValue(kTradeTreatyPeace, otherSlot));
    offer.Remove(false, TradeItemKind::Treaty, TradeTreatyValue(kTradeTreatyPeace, g_currentPlayer));
}

void CTradeNegotiation::RemoveAllianceBoth() {
    offer.Remove(true, TradeItemKind::Treaty, TradeTreatyValue(kTradeTreatyAlliance, otherSlot));
    offer.Remove(false, TradeItemKind::Treaty, TradeTreatyValue(kTradeTreatyAlliance, g_currentPlayer));
}

std::string CTradeNegotiation::DescribeItems(bool humanSide) const {
    const auto& side = offer.Side(humanSide);
    std::string text;
    for (size_t i = 0; i < side.size(); ++i) {
        if (i > 0) {
            // The last item is joined by the "and" text and the earlier ones by commas: three
            // items read "A, B and C", two read "A and B".
            text += i + 1 == side.size() ? std::string(" ") + GameString("Diplomacy", "and") + " " : ", ";
        }
        text += side[i].text;
    }
    return text;
}

int32_t CTradeNegotiation::FindNextCivilization(int32_t step) const {
    classCivilization* h = Human();
    classGalaxy* galaxy = GetGalaxy();
    if (h == nullptr || galaxy == nullptr) {
        return -1;
    }
    const int32_t start = otherSlot >= 0 && otherSlot < kMaxCivs ? otherSlot : 0;
    int32_t slot = start;
    for (int32_t tries = 0; tries < kMaxCivs; ++tries) {
        // Wraps within 0-35: the table has no slot 36.
        slot = ((slot + step) % kMaxCivs + kMaxCivs) % kMaxCivs;
        // Being back at the start means the full circle is done, so the civilization the search
        // began from is never returned.
        if (slot == start) {
            break;
        }
        const classCivilization* civ = CivilizationOfSlot(slot);
        if (!IsLiving(civ) || civ == h || h->GetRelation(slot) == kRelationNotMet || civ->raceID == 23 ||
            civ->raceID == 26 || civ->raceID == 30) {
            continue;
        }
        // The human player has to wait 16 turns between talks at war and 8 otherwise, halved to 8
        // and 4 for a diplomat. After a talk on turn 100 a civilization at war qualifies again
        // from turn 116, or from 108 for a diplomat.
        int32_t gap = h->GetRelation(slot) == kRelationWar ? 16 : 8;
        if (h->GetSuperAbility() == kSuperAbilityDiplomat) {
            gap /= 2;
        }
        if (galaxy->turn - h->lastTalkTurn[static_cast<size_t>(slot)] >= gap) {
            return slot;
        }
    }
    return -1;
}

bool CTradeNegotiation::SwitchCivilization(int32_t slot) {
    // The old items go first, because treaty items name the previous civilization by slot. This
    // happens even when Open then refuses the new slot.
    EmptyLists();
    mode = kTradeModeGreeting;
    if (!Open(slot)) {
        return false;
    }
    UpdateOffer();
    // The mode is set again so that the reply is given as a greeting, whatever the calls above
    // left in it.
    mode = kTradeModeGreeting;
    OtherCivReplies();
    return true;
}

// Settles the amount where the verdict turns. An accepted gift of the human player goes down and a
// refused one up; an accepted payment of the other civilization goes up and a refused one down.
// The far end tried is 2 or the limit: if the verdict there is the same as at the start, there is
// no turning point to find and the amount stays. Other verdicts keep the amount too.
uint32_t CTradeNegotiation::BalanceCredits(int32_t giverSlot, uint32_t start, uint32_t limit) {
    const bool humanGives = IsHumanSide(giverSlot);
    classCivilization* giver = CivilizationOfSlot(giverSlot);
    uint32_t amount = std::min(start, limit);
    if (giver == nullptr || Other() == nullptr) {
        return amount;
    }
    RemoveMoneyItem(giverSlot);
    // The item's setter takes a signed amount, so anything above 2147483647 is capped; uncapped it
    // would turn negative and be ignored.
    SetMoneyItem(static_cast<int32_t>(std::min<uint32_t>(amount, 0x7FFFFFFF)), giverSlot);
    const uint32_t verdict = EvaluateOffer(nullptr, nullptr, nullptr, true);
    // The credits item is taken off before the totals are read. Each trial adds its own price to
    // them, and the item would otherwise be counted twice.
    RemoveMoneyItem(giverSlot);
    uint32_t o0 = 0;
    uint32_t a0 = 0;
    EvaluateOffer(nullptr, &o0, &a0, true);
    // A trial amount's verdict, with the other total as it is without the credits item. The totals
    // given are non-zero unless both lists price at nothing, which the trial adds to.
    auto acceptable = [&](uint32_t trial) {
        const uint64_t priced = ValueOfMoney(trial, giver);
        uint32_t o = o0;
        uint32_t a = a0;
        if (humanGives) {
            // The sum is made in 64 bits and capped, so a huge trial cannot wrap round to a small
            // total. A base of 500 and a trial priced at 120 are judged as 620.
            o = static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(o0) + priced, 0xFFFFFFFFull));
        } else {
            a = static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(a0) + priced, 0xFFFFFFFFull));
        }
        // Two zero totals would make EvaluateOffer price the item lists, which lack the credits at
        // this point, instead of judging the trial.
        if (o == 0 && a == 0) {
            return false;
        }
        return EvaluateOffer(nullptr, &o, &a, true) == kTradeAcceptable;
    };
    // The verdict is monotone in the amount (more credits from the human player only raise the
    // offer value, more from the other civilization only raise the asking value), so where a walk
    // amount by amount would stop is found by halving the range: the same answer in few trials.
    // (largest passing, smallest failing) search over [lo, hi] with pass(lo) and !pass(hi).
    auto lastPassing = [&](uint32_t lo, uint32_t hi, bool passWhenAcceptable) {
        // The bounds close in until they are neighbours, with lo still passing and hi still
        // failing. Halving a 32-bit range takes at most about 32 trials, and the midpoint is
        // formed from the difference so that it cannot overflow.
        while (hi - lo > 1) {
            const uint32_t mid = lo + (hi - lo) / 2;
            (acceptable(mid) == passWhenAcceptable ? lo : hi) = mid;
        }
        return std::make_pair(lo, hi);
    };
    if (verdict == kTradeAcceptable && humanGives) {
        // Downward from the amount while above 1: the first refused trial i gives i + 1.
        if (amount > 1) {
            if (!acceptable(amount)) {
                amount = amount + 1;
            } else if (!acceptable(2)) {
                amount = lastPassing(2, amount, false).second;
            }
        }
    } else if (verdict == kTradeAcceptable && !humanGives) {
        // Upward to the limit: the first refused trial i gives i - 1.
        if (amount <= limit) {
            if (!acceptable(amount)) {
                // Zero has nothing below it; subtracting would wrap to 4294967295.
                amount = amount == 0 ? 0 : amount - 1;
            } else if (amount < limit && !acceptable(limit)) {
                amount = lastPassing(amount, limit, true).first;
            }
        }
    } else if (verdict == kTradeRefused && !humanGives) {
        // Downward while above 1: the first acceptable trial.
        if (amount > 1 && !acceptable(amount) && acceptable(2)) {
            // If 100 is refused and everything up to 60 is accepted, the search ends on 60 and 61,
            // and the first of them is the most the other civilization will pay.
            amount = lastPassing(2, amount, true).first;
        }
    } else if (verdict == kTradeRefused && humanGives) {
        // Upward to the limit: the first acceptable trial.
        if (amount <= limit && !acceptable(amount) && acceptable(limit)) {
            // Here refusal is the passing state. If 50 is refused and acceptance begins at 80, the
            // search ends on 79 and 80, and the second is the least the human player must give.
            amount = lastPassing(amount, limit, false).second;
        }
    }
    // The trials ran without a credits item, so the settled amount is put back on the offer here.
    SetMoneyItem(static_cast<int32_t>(std::min<uint32_t>(amount, 0x7FFFFFFF)), giverSlot);
    return amount;
}
