// The other civilization's price for an offer: the asking value of what the human player asks
// for, the offer value of what the human player gives, and the verdict.
//
// The totals are unsigned 32-bit figures. Every step is computed wide and stops at 2^32 - 1, so a
// large price never wraps round to a small one (which would turn a refusal into acceptance); a
// step that does not overflow gives the same figure as plain 32-bit arithmetic. Divisors that
// can reach 0 (a war-start turn one past the current turn, a might of 2^32 - 1) are guarded.
#include "Civs/TradeNegotiation.h"

#include "Civs/Civilization.h"
#include "Civs/Treaty.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/PlanetImprovement.h"
#include "Rules/SuperAbilities.h"
#include "Rules/TechTree.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// The limit is 64 bits wide so that comparisons and divisions with it are also done in 64 bits.
constexpr uint64_t kTradeValueMax = 0xFFFFFFFFull;

uint32_t SatWide(uint64_t v) {
    return v > kTradeValueMax ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
}
// A floating figure truncated to an unsigned total: negative and not-a-number give 0, too large
// gives 2^32 - 1.
uint32_t SatReal(double v) {
    // The test is written as a negation because every comparison with not-a-number is false; a
    // plain v <= 0.0 would let it through to the cast.
    if (!(v > 0.0)) {
        return 0;
    }
    // The range is checked before the cast, since converting a floating figure that does not fit
    // the unsigned type is undefined in C++.
    return v >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
}
uint32_t AddSat(uint32_t a, uint64_t b) {
    return SatWide(static_cast<uint64_t>(a) + b);
}
uint32_t MulSat(uint32_t a, uint64_t b) {
    // Dividing the limit finds an overflow without forming the product. For 3,000,000,000 times 2
    // the limit divided by 2 is 2,147,483,647, so the result stops at the maximum. A factor of 0
    // skips the division and gives 0.
    if (b != 0 && a > kTradeValueMax / b) {
        return 0xFFFFFFFFu;
    }
    return SatWide(static_cast<uint64_t>(a) * b);
}
uint32_t ScaleSat(uint32_t a, double f) {
    // A double holds each 32-bit figure exactly, so precision is lost only in the product, which
    // is then cut to a whole number: 101 scaled by 0.75 gives 75.
    return SatReal(static_cast<double>(a) * f);
}
// x / (d + 1) with d + 1 never 0.
uint32_t DivNext(uint64_t x, uint64_t d) {
    const uint64_t divisor = d + 1 == 0 ? 1 : d + 1;
    return SatWide(x / divisor);
}

bool IsDiplomat(const classCivilization& civ) {
    return civ.GetSuperAbility() == kSuperAbilityDiplomat;
}

uint32_t MightOf(const classCivilization& civ) {
    // A negative might counts as 0; cast directly it would turn into a huge unsigned figure.
    return civ.militaryMight > 0 ? static_cast<uint32_t>(civ.militaryMight) : 0u;
}

// Gives null when the civilization has no tree. Callers pass the giver here, so a technology is
// looked up in the tree of the side that hands it over.
CTechTreeEntry* TreeTech(const classCivilization& civ, int32_t techId) {
    CTechTree* tree = civ.GetTechTree();
    return tree ? tree->FindEntryByID(techId, true) : nullptr;
}

// The tech's era and first-research figures: the model keeps neither, so both count 0.
int32_t TechEra(const classTech&) {
    // An era of 0 makes the era factors in EvaluateOffer equal to 1, both the square root of 0 + 1
    // and the power of 0.35.
    return 0;
}
int32_t TechFirstResearch(const classTech&) {
    return 0;
}

// The exhibition counts while it stands built; its bonus is its ability amount in percent.
bool ExhibitionInEffect(IPlanetImprovement& exhibition) {
    return exhibition.GetState() == kImprovementBuilt;
}
double ExhibitionBonus(IPlanetImprovement& exhibition) {
    // An ability amount of 25 gives 0.25, which EvaluateOffer adds to 1 to get the factor.
    return static_cast<double>(exhibition.GetAbilityAmount(0)) / 100.0;
}

// The human player's ships with troops in the sector.
int32_t CountTroopShipsInSector(int32_t owner, int32_t sectorKey) {
    classGalaxy* galaxy = GetGalaxy();
    int32_t count = 0;
    for (QVLinkedList* node = galaxy ? galaxy->shipList : nullptr; node != nullptr; node = node->GetNext()) {
        // The cast relies on the galaxy's ship list holding nothing but classStarShip nodes.
        const auto* ship = static_cast<const classStarShip*>(node);
        if (!ship->IsDestroyed() && ship->GetOwner() == owner && ship->GetSectorKey() == sectorKey &&
            ship->HasAbility(kShipAbilityTroops) != 0) {
            ++count;
        }
    }
    return count;
}

bool AtWarWith(const classCivilization& ai, int32_t humanSlot) {
    return ai.GetRelation(humanSlot) == kRelationWar;
}

} // namespace

// Prices money by who pays it. The human player's money is only ever marked down, while the other
// civilization's is doubled and then marked up, so the same sum weighs more when it is asked for
// than when it is given.
uint32_t CTradeNegotiation::ValueOfMoney(uint32_t amount, classCivilization* civ) {
    if (civ == nullptr) {
        return 0;
    }
    const double t = static_cast<double>(civ->treasury);
    classCivilization* other = Other();
    if (civ == Human()) {
        uint32_t v = amount;
        if (other != nullptr && civ->GetRelation(other->slotIndex) == kRelationWar) {
            v = ScaleSat(v, 0.75);
        }
        // The two treasury discounts add up: with 20,000 in the treasury, an amount of 1000
        // becomes 800 and then 480. At war it starts from 750 and ends at 360.
        if (civ->treasury > 5000) {
            v = ScaleSat(v, 0.8);
        }
        if (civ->treasury > 15000) {
            v = ScaleSat(v, 0.6);
        }
        return v;
    }
    const int32_t i = civ->intelligence;
    // The steps below work on the figure already raised by the earlier ones, so their order
    // changes the price. With 200 asked, a treasury of 1000, an intelligence of 65 and a net
    // income of 0, it goes 400, 480, 576 and then passes no further test.
    uint32_t v = MulSat(amount, 2);
    const double dv = static_cast<double>(v);
    if (i > 40 && 0.33 * t < dv) {
        v = ScaleSat(v, 1.2);
    }
    if (i > 60 && v > 300) {
        v = ScaleSat(v, 1.2);
    }
    if (i > 50 && v > 1000 && 0.5 * t < static_cast<double>(v)) {
        v = ScaleSat(v, 1.4);
    }
    if (i > 60 && 0.8 * t <= static_cast<double>(v)) {
        v = ScaleSat(v, 1.3);
    }
    if (i > 70) {
        v = ScaleSat(v, 1.8);
    }
    // From here the growth is a power and no longer a factor, so a sum above three times the
    // treasury soon costs far more than the civilization could miss.
    if (3.0 * t < static_cast<double>(v)) {
        v = SatReal(std::pow(static_cast<double>(v), 1.2));
    }
    if (v > 2000 && i > 60) {
        v = SatReal(std::pow(static_cast<double>(v), 1.1));
    }
    const int32_t balance = civ->GetNetIncome();
    // The size of the net income counts, not its sign: a surplus of 200 acts like a loss of 200.
    // Widening before taking the absolute value keeps the lowest 32-bit number valid.
    const int64_t magnitude = std::llabs(static_cast<int64_t>(balance));
    if (magnitude > 50) {
        v = SatReal(std::pow(static_cast<double>(v), 1.1));
    }
    if (magnitude > 150) {
        // The topic has to be set before the phrase is fetched with it. Pricing money can
        // therefore change the text kept in this object as well as return a figure.
        upperTopic = "Diplomacy:NewConcern_1";
        upperText = GetPhrase(upperTopic, true);
        // Squaring reaches the upper limit from 65,536 on, which makes the sum practically
        // impossible to buy.
        return MulSat(v, v);
    }
    return v;
}

// The price is the giver's research cost for the technology plus the cost of each first
// prerequisite down the chain that the receiver lacks. It returns 0 for a missing party, an
// unknown technology or one already covered by another item.
uint32_t CTradeNegotiation::ValueOfTech(int32_t techId, classCivilization* receiver) {
    classCivilization* human = Human();
    classCivilization* other = Other();
    if (receiver == nullptr || human == nullptr || other == nullptr) {
        return 0;
    }
    // The giver is whichever party does not receive; its tree and its research costs are used
    // throughout, while the receiver only decides which prerequisites are already known.
    classCivilization* giver = receiver == human ? other : human;
    const CTechTreeEntry* tech = TreeTech(*giver, techId);
    if (tech == nullptr) {
        return 0;
    }
    const std::string kind = tech->GetCategory();
    if (kind == "Weapons" || kind == "Defenses" || kind == "Propulsion") {
        // The offer going to the receiver already holds a technology that requires this one.
        for (const TradeItem& item : offer.Side(giver == human)) {
            // The item being priced is itself in the offer, so it is skipped in the search for a
            // holder.
            if (item.kind != TradeItemKind::Tech || static_cast<int32_t>(item.value) == techId) {
                continue;
            }
            const CTechTreeEntry* holder = TreeTech(*giver, static_cast<int32_t>(item.value));
            if (holder != nullptr && holder->RequiresTech(techId, true)) {
                // The holder is remembered only when the other civilization is the receiver; a
                // match on the human player's side returns 0 without noting it.
                if (receiver == other) {
                    usefulTech = holder->id;
                }
                return 0;
            }
        }
    }
    uint64_t value = static_cast<uint64_t>(std::max(giver->GetResearchCost(tech), 0));
    // The chain of first prerequisites the receiver does not know; each technology once. What a
    // chain below a technology costs is kept for the rest of the evaluation, so that technologies
    // sharing their prerequisites walk them once; a chain that loops back is walked in full and
    // not kept.
    auto& memo = chainMemo[receiver == human ? 0 : 1];
    std::vector<std::pair<int32_t, uint64_t>> path;
    // The priced technology is in the list from the start, so a chain that leads back to it is
    // recognised as a loop too.
    std::vector<int32_t> seen{tech->id};
    uint64_t tail = 0;
    bool loops = false;
    const classTech* step = tech;
    // The walk ends at a negative prerequisite, at an id the giver's tree does not know, at a sum
    // already kept, or at a repeated id.
    while (step != nullptr && step->prerequisites[0] >= 0) {
        const int32_t next = step->prerequisites[0];
        if (const auto known = memo.find(next); known != memo.end()) {
            tail = known->second;
            break;
        }
        if (std::find(seen.begin(), seen.end(), next) != seen.end()) {
            loops = true;
            break;
        }
        seen.push_back(next);
        step = TreeTech(*giver, next);
        // A prerequisite the receiver knows is entered with a cost of 0 instead of ending the
        // walk, so unknown ones further down are still charged.
        const bool priced = step != nullptr && !receiver->HasTech(next);
        path.emplace_back(next, priced ? static_cast<uint64_t>(std::max(giver->GetResearchCost(step), 0)) : 0);
    }
    // Going from the deepest entry back up turns single costs into sums. For costs of 300, 200 and
    // 100, nearest first, the table receives 100, 300 and 600, and each entry covers its
    // technology and everything below it.
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        tail += it->second;
        if (!loops) {
            memo[it->first] = tail;
        }
    }
    // The technology's own cost is added outside the table: a cost of 500 with a chain worth 600
    // makes 1100.
    value += tail;
    return SatWide(value);
}

// The two value pointers are read as well as written. When both hold 0 or are null, the offer is
// priced item by item; when either holds a figure, pricing is skipped and only the verdict is
// worked out from the given totals. The return value is that verdict.
uint32_t CTradeNegotiation::EvaluateOffer(int64_t* balance, uint32_t* offerValue, uint32_t* askingValue, bool) {
    classCivilization* ai = Other();
    classCivilization* h = Human();
    classGalaxy* galaxy = GetGalaxy();
    // The chain costs are kept for this evaluation only.
    struct ChainMemoScope {
        std::array<std::unordered_map<int32_t, uint64_t>, 2>& memo;
        // A destructor does the clearing because the function can leave in the middle of the item
        // loop when it refuses a weapon technology.
        ~ChainMemoScope() {
            memo[0].clear();
            memo[1].clear();
        }
    } memoScope{chainMemo};
    // ValueOfTech also fills the tables when it is called on its own, so entries left from such a
    // call are dropped here before research costs or known technologies can have changed.
    chainMemo[0].clear();
    chainMemo[1].clear();
    // These members describe the evaluated offer to whoever reads them later. They are reset first
    // so that nothing from an earlier offer remains, even if the function returns early.
    thirdCiv = -1;
    planetSubject = -1;
    usefulTech = -1;
    valuableTech = -1;
    treatyTooEarly = false;
    valuablePlanet = 0;
    uint32_t a = askingValue ? *askingValue : 0;
    uint32_t o = offerValue ? *offerValue : 0;
    if (ai == nullptr || h == nullptr || galaxy == nullptr) {
        if (balance) {
            *balance = 0;
        }
        return kTradeNothing;
    }
    const int32_t hs = h->slotIndex;
    const bool atWar = AtWarWith(*ai, hs);
    const bool hDiplomat = IsDiplomat(*h);
    const uint32_t hStanding = GetCivilizationPowerScore(*h);
    const uint32_t aiStanding = GetCivilizationPowerScore(*ai);
    const float attitude = ai->grudge[static_cast<size_t>(hs)];
    const int32_t turn = galaxy->turn;
    const int32_t warStart = ai->warDeclaredTurn[static_cast<size_t>(hs)];
    // A side that already has a figure must not be added up again, hence both totals have to be 0.
    const bool loops = a == 0 && o == 0;
    if (loops) {
        bool peaceCounted = false;
        int32_t planetsAsked = 0;
        // --- what the human player asks for
        for (const TradeItem& item : offer.other) {
            switch (item.kind) {
            case TradeItemKind::Money:
                a = item.value == kTradeMoneyInfluence ? AddSat(a, 2ull * item.amount)
                                                       : AddSat(a, ValueOfMoney(item.amount, ai));
                break;
            case TradeItemKind::TradeGoods:
                // At war the price depends on the power scores, and with equal scores the item
                // adds nothing.
                if (!atWar) {
                    a = AddSat(a, 3000);
                } else if (aiStanding > hStanding) {
                    a = AddSat(a, 7500);
                } else if (aiStanding < hStanding) {
                    a = AddSat(a, 2700);
                }
                // The division applies to the whole running total and not just to this item, so
                // the order of items in the offer affects the result. Several steps below scale
                // the total in the same way.
                if (hDiplomat) {
                    a /= 10;
                }
                break;
            case TradeItemKind::Treaty: {
                const int32_t code = TradeTreatyCode(item.value);
                if (code == kTradeTreatyPeace && !peaceCounted) {
                    peaceCounted = true;
                    // The 20 keeps this figure above 0 even for a civilization without any might.
                    const uint64_t g = static_cast<uint64_t>(MightOf(*ai)) + 20;
                    const uint64_t q = MightOf(*h);
                    // The absolute value gives the turn for the elapsed time; the sign of the
                    // stored turn is looked at separately further down.
                    const int64_t w = std::llabs(static_cast<int64_t>(warStart));
                    const int64_t dSigned = static_cast<int64_t>(turn) - w;
                    // A war-start turn past the current one counts as started now.
                    const uint64_t d = dSigned < 0 ? 0 : static_cast<uint64_t>(dSigned);
                    if (mode != kTradeModeWantsPeace) {
                        offerFlags |= 0x10;
                    }
                    uint64_t r = 0;
                    // A human player at least as strong gains offer value by the square of the
                    // might. With a might of 100 on the other side, g is 120; a human might of 240
                    // adds 3 * 57,600 / 121 = 1428. The running total goes into r, as it does in
                    // the other branch.
                    if (q >= g) {
                        o = AddSat(o, SatWide(3 * q * q / (g + 1)));
                        r = a;
                    } else {
                        // Whole-number division, at least 1 here because g is larger than q. For g
                        // = 120 and q = 59 it is 2, and a war younger than 16 turns adds 2 * 120 *
                        // 2 = 480 to the asking side.
                        const uint64_t ratio = g / (q + 1);
                        if (d < 16) {
                            a = AddSat(a, 2 * g * ratio);
                        }
                        o = AddSat(o, DivNext(q, d));
                        r = SatWide(static_cast<uint64_t>(DivNext(g, d)) +
                                    SatReal(1.5 * static_cast<double>(g) * static_cast<double>(ratio) + a));
                        // The reductions for a long war stack: 1000 becomes 750 from turn 25 and
                        // 562 from turn 41 of the war.
                        if (d >= 25) {
                            r = ScaleSat(SatWide(r), 0.75);
                        }
                        if (d >= 41) {
                            r = ScaleSat(SatWide(r), 0.75);
                        }
                    }
                    o = AddSat(o, q);
                    // This replaces the asking total instead of adding to it. Earlier items
                    // survive only because r took in the running total, so r must be complete
                    // before this line.
                    a = SatReal(static_cast<double>(g + r + 50) * attitude);
                    if (attitude > 1.8f && warStart < 0) {
                        if (ai->intelligence >= 41) {
                            a = AddSat(a, 50000);
                        }
                        // The grudge is both base and exponent, so the surcharge climbs steeply: a
                        // grudge of 2 adds 2 to the power of 3 times 2000, or 16,000.
                        a = SatReal(std::pow(static_cast<double>(attitude), static_cast<double>(attitude) + 1.0) *
                                        2000.0 +
                                    static_cast<double>(a));
                    }
                    if (d < 10) {
                        a = MulSat(a, 40);
                    }
                    const uint32_t threshold = GetMightThreshold(*h);
                    const int32_t wars = GetWarCounter(*h);
                    const bool weak = MightOf(*h) < threshold;
                    if (weak) {
                        o = ScaleSat(o, 0.8);
                    }
                    // The tests overlap on purpose of the sum: at 5 wars all three apply, and an
                    // offer of 3200 falls to 1600, 400 and then 100.
                    if (wars >= 3) {
                        o = ScaleSat(o, 0.5);
                    }
                    if (wars >= 4) {
                        o = ScaleSat(o, 0.25);
                    }
                    if (wars >= 5) {
                        o = ScaleSat(o, 0.25);
                    }
                    if (weak && wars != 0) {
                        o = ScaleSat(o, 0.5);
                    }
                } else if (code == kTradeTreatyAlliance) {
                    a = AddSat(a, static_cast<uint64_t>(MightOf(*ai)) + 20);
                } else if (code == kTradeTreatyAttack) {
                    const classCivilization* x = CivilizationOfSlot(TradeTreatyParty(item.value));
                    // The other civilization's might in percent of the target's, with 1 added to
                    // avoid a division by 0. A might of 100 against 49 gives 10,000 / 50 = 200.
                    uint64_t p =
                        static_cast<uint64_t>(MightOf(*ai)) * 100 / (static_cast<uint64_t>(x ? MightOf(*x) : 0) + 1);
                    if (hDiplomat) {
                        p += 10;
                    }
                    if (h->GetSuperAbility() == kSuperAbilityPatron) {
                        p += 60;
                    }
                    double c = 0.0;
                    // Below 60 percent the war is priced as nearly out of reach. From 60 to 149
                    // the figure is set to 0, which gives the highest regular cost, 300 to the
                    // power of 0.8 or about 96; at 200 percent it is about 40.
                    if (p >= 60) {
                        if (p < 150) {
                            p = 0;
                        }
                        // From 297 on the rest is held at 4, the value that 296 gives as well.
                        // Without this the base could turn negative, and a fractional power of it
                        // would be not-a-number.
                        const double rest = p >= 297 ? 4.0 : 300.0 - static_cast<double>(p);
                        c = std::pow(rest, 0.8);
                    } else {
                        c = 100000.0;
                        upperTopic = "Diplomacy:NewConcern_2";
                        upperText = GetPhrase(upperTopic, true);
                    }
                    a = AddSat(a, SatReal(c * ai->GetDiplomacyRatio(h) + 2000.0));
                } else if (code == kTradeTreatyMakePeace) {
                    const int32_t xs = TradeTreatyParty(item.value);
                    const classCivilization* x = CivilizationOfSlot(xs);
                    const int32_t xr = x ? x->GetMilitaryStrengthRating() : 0;
                    const int32_t air = ai->GetMilitaryStrengthRating();
                    // A target rated no higher than the other civilization costs 50 for each point
                    // of difference, so equal ratings add nothing. For a stronger target the third
                    // party and the mode are set before the reply is requested, and ten million is
                    // added to the price.
                    if (xr <= air) {
                        a = AddSat(a, 50ull * static_cast<uint64_t>(air - xr));
                    } else {
                        thirdCiv = xs;
                        mode = kTradeModeCantMakePeace;
                        OtherCivReplies();
                        a = AddSat(a, 10000000);
                    }
                } else if (code >= kTradeTreatyGeneric && code <= kTradeTreatyBreakShareResearch) {
                    const int32_t price = GetTreatyPrice(code - kTradeTreatyGeneric, ai, h);
                    // The price of 50,000 serves as a marker here: before turn 100 it also sets
                    // the flag for a treaty asked too early. The price itself is still added.
                    if (price == 50000 && turn < 100) {
                        treatyTooEarly = true;
                    }
                    a = AddSat(a, static_cast<uint64_t>(std::max(price, 0)));
                }
                if (hDiplomat) {
                    a = ScaleSat(a, 0.9);
                }
                break;
            }
            case TradeItemKind::Planet: {
                classPlanet* planet = item.value < 5000 ? galaxy->GetPlanet(static_cast<int32_t>(item.value)) : nullptr;
                if (planet == nullptr) {
                    break;
                }
                ++planetsAsked;
                // The surcharge falls on one particular planet, the one that brings the count to
                // half the colonies, rounded down. With 7 colonies that is the third planet asked
                // for.
                if (planetsAsked == std::max(ai->colonyCount, 0) / 2) {
                    a = AddSat(a, 5000000);
                }
                const double pop = static_cast<double>(std::max(planet->GetPopulation(), 0));
                // A planet without population starts at about 3143: 1000 to the power of 1.01,
                // doubled, plus 1000.
                double base = std::pow(pop + 1000.0, 1.01) * 2.0 + 1000.0;
                if (ai->civType != kCivTypeMajor) {
                    base *= 50.0;
                }
                classPlanet* capital = ai->capitalPlanet;
                uint32_t price = 0;
                // Seven and a half tiles for each sector of the galaxy's width, rounded down: 10
                // sectors give 75 and 5 give 37.
                const int32_t reach = 15 * galaxy->sectorsAcross / 2;
                // The high price needs a capital, a population above 3000 and a position within
                // reach of that capital. It contains the running count of planets, so a second
                // such planet costs more than the first.
                if (capital != nullptr && planet->GetPopulation() >= 3001 &&
                    capital->GetDistanceTo(planet, 0) < reach) {
                    price = SatReal(std::nearbyint(std::pow(pop + 1000.0, 1.3) * planetsAsked * 2.0 + base));
                    valuablePlanet = -1;
                } else {
                    price = SatReal(base / 3.0);
                    valuablePlanet = 1;
                }
                planetSubject = static_cast<int32_t>(item.value);
                a = AddSat(a, price);
                if (!atWar) {
                    a = MulSat(a, 3);
                }
                if (hDiplomat) {
                    a /= 3;
                }
                break;
            }
            case TradeItemKind::Tech: {
                const CTechTreeEntry* tech = TreeTech(*ai, static_cast<int32_t>(item.value));
                // The lookup above and this call use the same tree, so an unknown technology is
                // worth 0 here and leaves at the null test.
                uint32_t c = ValueOfTech(static_cast<int32_t>(item.value), h);
                if (tech == nullptr) {
                    break;
                }
                const int32_t era = TechEra(*tech);
                // A price of 0 has to stay 0. The fixed 55 would otherwise charge for a technology
                // that another item already covers.
                if (c != 0) {
                    c = SatReal((static_cast<double>(c) + 55.0) * std::sqrt(static_cast<double>(era) + 1.0));
                }
                const std::string kind = tech->GetCategory();
                const int32_t cost = ai->GetResearchCost(tech);
                const int32_t relation = ai->GetRelation(hs);
                // This refusal does not depend on the price. It needs a costly weapon technology,
                // a human player who leads the galaxy without a relation of 9 or more, and no
                // diplomat ability. The totals written out cover only the items handled so far.
                if (kind == "Weapons" && galaxy->GetLeadingCivilization() == hs && relation < 9 && cost >= 501 &&
                    !hDiplomat) {
                    const uint32_t verdict = offer.human.empty() ? kTradeNoWeaponGift : kTradeNoWeaponTrade;
                    lastVerdict = verdict;
                    if (offerValue) {
                        *offerValue = o;
                    }
                    if (askingValue) {
                        *askingValue = a;
                    }
                    if (balance) {
                        *balance = static_cast<int64_t>(o) - static_cast<int64_t>(a);
                    }
                    return verdict;
                }
                uint32_t v = c;
                if (cost >= 501 && relation < 8) {
                    if (kind == "Weapons") {
                        v = MulSat(v, 5);
                    } else if (kind == "Defenses") {
                        v = MulSat(v, 2);
                    }
                }
                if (era >= 21) {
                    v = ScaleSat(v, static_cast<double>(era) / 10.0);
                }
                // The cap comes before the wartime factor, so a price at the cap can still become
                // 500,000 when the weaker human player is at war with the other civilization.
                v = std::min(v, 50000u);
                if (atWar && hStanding < aiStanding) {
                    v = MulSat(v, 10);
                }
                if (era >= 26) {
                    valuableTech = tech->id;
                }
                const int32_t first = TechFirstResearch(*tech);
                if (first >= 1) {
                    v = SatWide(v / (static_cast<uint64_t>(first) / 50 + 1));
                    if (first < 40) {
                        valuableTech = tech->id;
                    }
                }
                if (relation >= 9) {
                    v /= 2;
                }
                // The lower bound keeps the subtraction from wrapping below 0; the smallest
                // reduced price is 51.
                if (hDiplomat && v >= 101) {
                    v -= 50;
                }
                a = AddSat(a, v);
                break;
            }
            case TradeItemKind::Ship: {
                classStarShip* ship = galaxy->FindShip(static_cast<int32_t>(item.value));
                if (ship == nullptr) {
                    break;
                }
                // Attack weighs more the more intelligent the civilization is. At an intelligence
                // of 50, an attack of 10 and a cost of 100 make about 229 + 1000 = 1228.
                double add = std::pow(static_cast<double>(std::max(ai->intelligence, 0)), 0.8) *
                                 static_cast<double>(std::max(ship->GetAttack(-1), 0)) +
                             10.0 * static_cast<double>(std::max(ship->GetCost(), 0));
                if (hDiplomat) {
                    add /= 1.25;
                }
                a = AddSat(a, SatReal(add));
                if (ship->HasAbility(kShipAbilityColony)) {
                    // The total is multiplied first and the 500 added after it, so the fixed part
                    // is not scaled. A ship with both abilities takes only this branch.
                    a = AddSat(MulSat(a, 100), 500);
                } else if (ship->HasAbility(kShipAbilitySurvey)) {
                    a = MulSat(a, 100);
                }
                if (ship->CanInvade() && ai->intelligence > 50) {
                    a = AddSat(a, 5000);
                }
                if (ship->HasAbility(kShipAbilityTrade) && ai->intelligence > 50) {
                    a = AddSat(a, 500);
                }
                if (ship->IsStarbase()) {
                    a = AddSat(a, 30000);
                }
                if (ship->GetStarbase() != nullptr && ship->GetStarbase()->nType == kStarbaseMining) {
                    a = MulSat(a, 100);
                }
                // A ship located where the human player has troop ships costs 100,000 more, and
                // the matching concern is stored for the reply.
                if (CountTroopShipsInSector(hs, ship->GetSectorKey()) > 0) {
                    a = AddSat(a, 100000);
                    upperTopic = "Diplomacy:NewConcern_3";
                    upperText = GetPhrase(upperTopic, true);
                }
                // The factor is applied for each ship asked for, so two ships multiply what stood
                // before them by 100.
                if (atWar) {
                    a = MulSat(a, 10);
                }
                break;
            }
            default:
                break;
            }
        }
        // --- what the human player gives
        bool peaceOffered = false;
        for (const TradeItem& item : offer.human) {
            switch (item.kind) {
            case TradeItemKind::Money:
                if (item.value == kTradeMoneyInfluence) {
                    // Influence given is not valued by amount: anything above 1000 counts a flat
                    // 41, and 1000 or less counts nothing.
                    if (item.amount > 1000) {
                        o = AddSat(o, 41);
                    }
                } else {
                    o = AddSat(o, ValueOfMoney(item.amount, h));
                }
                break;
            case TradeItemKind::TradeGoods:
                o = AddSat(o, ai->intelligence < 91 ? 1500 : 750);
                if (atWar) {
                    o = AddSat(o, 1500);
                }
                break;
            case TradeItemKind::Treaty: {
                const int32_t code = TradeTreatyCode(item.value);
                // Peace already priced on the asking side is not counted again, and a second peace
                // entry on this side is ignored.
                if (code == kTradeTreatyPeace && !peaceCounted && !peaceOffered) {
                    peaceOffered = true;
                    const uint64_t p = MightOf(*ai);
                    // The human player is measured against 110 percent of the other civilization's
                    // might. For a might of 100 that is 110, and a human might of 200 adds 2 *
                    // 40,000 / 111 = 720 to the offer.
                    const uint64_t q1 = SatReal(static_cast<double>(p) * 1.1);
                    const uint64_t q = MightOf(*h);
                    const int64_t dSigned = static_cast<int64_t>(turn) - std::llabs(static_cast<int64_t>(warStart));
                    const uint64_t d = dSigned < 0 ? 0 : static_cast<uint64_t>(dSigned);
                    if (attitude < 2.0f) {
                        if (q >= q1) {
                            o = AddSat(o, SatWide(2 * q * q / (q1 + 1)));
                        } else {
                            // A weaker human player raises the asking side as well as the offer:
                            // in the first 24 turns by the gap in might, and by a share that
                            // shrinks as the war goes on.
                            if (d < 24) {
                                a = AddSat(a, q1 - q);
                            }
                            o = AddSat(o, DivNext(q, d));
                            a = AddSat(a, DivNext(q1, d));
                        }
                        o = AddSat(o, q);
                        a = AddSat(a, q1 + 50);
                        if (d < 8) {
                            a = MulSat(a, 10);
                        }
                    }
                    // These reductions stand outside the grudge test, so they also apply when a
                    // grudge of 2 or more has kept the might figures out.
                    if (q < GetMightThreshold(*h)) {
                        o = ScaleSat(o, 0.8);
                        if (GetWarCounter(*h) != 0) {
                            o = ScaleSat(o, 0.5);
                        }
                    }
                } else if (code == kTradeTreatyAlliance) {
                    o = AddSat(o, MightOf(*h));
                } else if (code >= kTradeTreatyGeneric && code <= kTradeTreatyBreakShareResearch) {
                    const int32_t price = GetTreatyPrice(code - kTradeTreatyGeneric, ai, h);
                    // A treaty priced at 50,000 counts only 100 when the human player gives it, so
                    // the marker price cannot pay for other items.
                    o = AddSat(o, static_cast<uint64_t>(price == 50000 ? 100 : std::max(price, 0)));
                } else if (code == kTradeTreatyAttack) {
                    const classCivilization* x = CivilizationOfSlot(TradeTreatyParty(item.value));
                    // A promise to attack counts only against a target scoring at least as high as
                    // the human player, or when no civilization is found for the slot.
                    if (x == nullptr || GetCivilizationPowerScore(*x) >= hStanding) {
                        o = AddSat(o, 1000);
                    }
                }
                break;
            }
            case TradeItemKind::Planet: {
                classPlanet* planet = item.value < 5000 ? galaxy->GetPlanet(static_cast<int32_t>(item.value)) : nullptr;
                if (planet == nullptr) {
                    break;
                }
                const int32_t s = planet->GetEffectiveQuality();
                if (s <= 1) {
                    break;
                }
                uint64_t v = 2 * static_cast<uint64_t>(std::max(planet->GetPopulation(), 0) + 200);
                if (s >= 5) {
                    v += 1000;
                }
                if (!atWar) {
                    v /= 5;
                    if (v > 5000) {
                        v = 50000;
                    }
                } else {
                    v = std::min<uint64_t>(v, 20000);
                }
                const uint32_t distance =
                    galaxy->GetDistanceToNearestPlanetOf(ai->slotIndex, planet->GetTileX(), planet->GetTileY());
                // The distance cuts stack: a planet 70 away from the nearest one of the receiver
                // is divided by 2, 2 and 10, leaving a fortieth.
                if (distance > 15) {
                    v /= 2;
                }
                if (distance > 35) {
                    v /= 2;
                }
                if (distance > 65) {
                    v /= 10;
                }
                o = AddSat(o, v);
                break;
            }
            case TradeItemKind::Tech: {
                const CTechTreeEntry* tech = TreeTech(*h, static_cast<int32_t>(item.value));
                double c = ValueOfTech(static_cast<int32_t>(item.value), ai);
                if (tech == nullptr || c == 0.0) {
                    break;
                }
                const int32_t era = TechEra(*tech);
                c = (std::pow(c, 0.95) + 55.0) * std::pow(static_cast<double>(era) + 1.0, 0.35);
                // The cap comes before the diplomat's bonus, so a diplomat can exceed it: 5000
                // becomes 5075 * 1.1, or 5582 after truncation.
                c = std::min(std::trunc(c), 5000.0);
                if (atWar) {
                    c = std::trunc(c * 0.75);
                }
                if (hDiplomat) {
                    c = std::trunc((c + 75.0) * 1.1);
                }
                if (era == 26) {
                    c = 1.0;
                }
                o = AddSat(o, SatReal(c));
                break;
            }
            case TradeItemKind::Ship: {
                classStarShip* ship = galaxy->FindShip(static_cast<int32_t>(item.value));
                if (ship == nullptr) {
                    break;
                }
                const int32_t baseAttack = ship->GetBaseAttack(-1);
                // Ships with a base attack below 2 add nothing for cost or attack, but a starbase
                // among them can still earn the mining value below.
                if (baseAttack >= 2) {
                    const double cost = static_cast<double>(std::max(ship->GetCost(), 0));
                    if (ai->intelligence >= 60) {
                        // The running total is part of v, so the factors that follow raise the
                        // earlier items too, and the result is assigned and not added.
                        double v = static_cast<double>(o) + 0.5 * std::pow(cost, 0.9) + 3.0 * baseAttack;
                        const double threshold = static_cast<double>(GetMightThreshold(*ai));
                        const double might = static_cast<double>(MightOf(*ai));
                        if (might < threshold) {
                            v *= 1.1;
                        }
                        // A might under a third of the threshold also meets the test before it,
                        // which makes the combined factor 2.2.
                        if (3.0 * might < threshold) {
                            v *= 2.0;
                        }
                        o = SatReal(v);
                    } else {
                        o = SatReal(cost + static_cast<double>(o) + 5.0 * baseAttack);
                    }
                }
                const classStarbase* base = ship->GetStarbase();
                if (base != nullptr && base->GetMiningBonus() >= 11) {
                    // Mining counts from a bonus of 11, which adds 2200.
                    o = AddSat(o, 200ull * static_cast<uint64_t>(base->GetMiningBonus()));
                }
                break;
            }
            default:
                break;
            }
        }
        // --- after both loops
        if (atWar) {
            o = AddSat(o, warBonus);
        }
        // The ratio is adjusted step by step and ends up as an exponent on the whole offer, not as
        // a factor, so large offers feel it more than small ones.
        double f = h->GetDiplomacyRatio(ai);
        if (ai->intelligence >= 81) {
            f -= 0.2;
        }
        if (MightOf(*ai) < MightOf(*h)) {
            f += 0.1;
        }
        if (ai->civType != kCivTypeMajor) {
            f += 0.25;
        }
        // The lower bound is applied before the power, which keeps its base positive. The exponent
        // ends between about 0.904 and 1.08: at the low end an offer of 10,000 shrinks to roughly
        // 4100, and at a ratio of 1 it stays as it is.
        f = std::max(f, 0.75);
        f = std::min(std::pow(f, 0.35), 1.08);
        o = SatReal(std::pow(static_cast<double>(o), f));
        // During a war everything costs five times as much unless peace is part of the offer on
        // either side.
        if (atWar && !peaceCounted && !peaceOffered) {
            a = MulSat(a, 5);
        }
        if (attitude > 1.0f) {
            a = ScaleSat(a, attitude);
        }
        IPlanetImprovement* exhibition = ai->FindOwnedObjectByName("GalacticExhibition");
        // The human player's exhibition is looked up only if the other civilization owns none, so
        // at most one bonus applies. The other civilization's raises the asking side and the human
        // player's raises the offer.
        IPlanetImprovement* humanExhibition = exhibition ? nullptr : h->FindOwnedObjectByName("GalacticExhibition");
        if (exhibition != nullptr && ExhibitionInEffect(*exhibition)) {
            a = ScaleSat(a, 1.0 + ExhibitionBonus(*exhibition));
        } else if (humanExhibition != nullptr && ExhibitionInEffect(*humanExhibition)) {
            o = ScaleSat(o, 1.0 + ExhibitionBonus(*humanExhibition));
        }
    }
    uint32_t verdict = kTradeRefused;
    if (o == 0 && a == 0) {
        verdict = kTradeNothing;
        acceptedOffer = 0;
        acceptedAsking = 0;
    } else if (o >= a) {
        verdict = kTradeAcceptable;
        acceptedOffer = o;
        acceptedAsking = a;
    } else if (mode == kTradeModeDemand && 2 * static_cast<int64_t>(ai->GetMilitaryStrengthRating()) <=
                                               static_cast<int64_t>(h->GetMilitaryStrengthRating())) {
        const int64_t gap = static_cast<int64_t>(h->GetMilitaryStrengthRating()) - ai->GetMilitaryStrengthRating();
        // Each point of the rating gap adds 10 to the offer. Ratings of 100 and 40 add 600, which
        // beats an asking value of 200 at a grudge of 1, where hh is 200 + 200 = 400.
        const uint32_t r = AddSat(o, static_cast<uint64_t>(std::max<int64_t>(10 * gap, 0)));
        const uint32_t hh = SatReal(std::pow(static_cast<double>(a), static_cast<double>(attitude)) + a);
        if (r > hh) {
            verdict = kTradeAcceptable;
            acceptedOffer = r;
            acceptedAsking = hh;
        }
    }
    // The plain totals are written out, not the adjusted pair kept for an accepted demand, so such
    // a demand can be acceptable while its balance is negative.
    if (offerValue) {
        *offerValue = o;
    }
    if (askingValue) {
        *askingValue = a;
    }
    if (balance) {
        *balance = static_cast<int64_t>(o) - static_cast<int64_t>(a);
    }
    return verdict;
}
