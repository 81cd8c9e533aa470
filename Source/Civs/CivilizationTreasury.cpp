// A civilization's treasury: the per-turn economy step, income and expense terms, payment plans
// and agreements, agent costs and the per-turn history series.
#include "Civs/Civilization.h"

#include "Galaxy/CouncilLaws.h"
#include "Civs/Lease.h"
#include "Civs/Treaty.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Planets/PlanetImpDatabase.h"
#include "Planets/PlanetSurface.h"
#include "Ships/TradeRoute.h"
#include "Ships/StarShip.h"
#include "Turn/StoryGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Galaxy event switches read here: mega events in force.
constexpr int32_t kTreasuryEventCorruption = 23;
constexpr int32_t kEventTourism = 24;
constexpr int32_t kTreasuryEventSuperTourism = 25;
// The galaxy's first-time flags of the debt messages (0 and 1 are the first colony's and the
// first anomaly's, 10 the first trade route's).
constexpr int32_t kFirstTimeDebt = 2;
constexpr int32_t kFirstTimeAngryDebt = 3;
// Story events of the treasury.
constexpr int32_t kStoryDebtBegins = 11;
constexpr int32_t kStoryDebtEnds = 12;
constexpr int32_t kStoryApprovalFalls = 19;
// The debt floor of an easy galaxy.
constexpr int32_t kDebtFloor = -2000;
// An average intelligence of the galaxy below this value switches on kDebtFloor in UpdateTreasury;
// at exactly 50 debt has no floor.
constexpr int32_t kEasyIntelligence = 50;
constexpr int32_t kStarbaseUpkeep = 5;
constexpr int32_t kMaxForeignAid = 25;

// The index is not range-checked, so callers must pass one of the event constants. Without a
// galaxy no event counts as active.
bool TreasuryEventActive(int32_t index) {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy != nullptr && galaxy->eventState[static_cast<size_t>(index)] != 0;
}

int32_t TreasuryCurrentTurn() {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy ? galaxy->turn : 0;
}

// Goes through all kMaxCivs slots in ascending order, unlike the loops for council laws, wonders
// and war profit, which stop at kMaxMajorCivs.
template <class Each> void ForEachLiving(Each each) {
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        classCivilization* civ = CivilizationOfSlot(slot);
        if (IsLiving(civ)) {
            each(*civ);
        }
    }
}

// A value of an improvement record read as a number (0 when absent).
float RecordFloat(CPlanetImpDBRecord& record, const char* key) {
    // Text that does not start with a number also reads as 0, so a bonus or penalty taken from it
    // has no effect.
    std::string text;
    return record.TryGetString(key, text) ? std::strtof(text.c_str(), nullptr) : 0.0f;
}

} // namespace

// ------------------------------------------------------------------------------------------------
// The economy step

void classCivilization::SetSpendingRate(int32_t percent) {
    spendingRate = std::clamp(percent, 0, 100);
}

void classCivilization::SetTaxRate(int32_t percent) {
    taxRate = std::clamp(percent, 0, 100);
}

// The first two calls are made for the taxIncome and tradeIncome fields they fill, which the sum
// below reads. grossIncome has to be stored before CalcTotalExpenses runs, because espionage,
// foreign aid and destabilization are percentages of it.
void classCivilization::UpdateTreasury() {
    CalcTaxIncome();
    CalcTradeIncome();
    grossIncome = CalcTourismIncome() + CalcWarProfitIncome() + CalcOtherIncome() + tradeIncome + taxIncome +
                  GetShareTreatyBonus(kTreatyShareEconomy);
    grossIncomeThisTurn = grossIncome;
    const int32_t net = grossIncome - CalcTotalExpenses();

    // This spending is already part of net through CalcTotalExpenses, so nothing is charged again
    // here; the amount is only turned into points and agent budget.
    const int32_t espionage = CalcEspionageCost();
    const uint32_t espionageAbility = static_cast<uint32_t>(GetAbilityBonus(kAbilityEspionage));
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        // Every slot is credited with the full amount, not a share of it. An espionage cost of 40
        // with an ability bonus of 25 adds 40 + 40 * 25 / 100 = 50 points per slot.
        int32_t& points = espionagePoints[static_cast<size_t>(slot)];
        points += espionage;
        points += static_cast<int32_t>(static_cast<uint32_t>(espionage) * espionageAbility / 100u);
        // Running total of aid per receiver. CalcForeignAid gives 0 for this civilization itself
        // and for slots without a living one, so those totals stand still.
        aidGiven[static_cast<size_t>(slot)] += CalcForeignAid(slot);
    }
    if (espionage != 0) {
        agentBudget += espionage;
        // The price must be read before agentsTrained goes up, since it depends on that count. At
        // most one agent is gained per turn, however large the budget.
        const int32_t cost = GetNextAgentCost();
        if (agentBudget >= cost) {
            classCivMessage message;
            message.type = kMessageAgentAvailable;
            message.sender = slotIndex;
            message.SetText(GameString("GNNWnd", "AgentAvailable"));
            message.SetPicture("./gfx/InfoIcons/Spy_Dropdown_Logo.png");
            PostMessage(message);
            // What the budget holds beyond the price returns to the treasury, and the budget
            // restarts at 0. With 130 saved and a price of 100, 30 comes back.
            if (agentBudget - cost > 0) {
                treasury += agentBudget - cost;
            }
            ++agentsAvailable;
            ++agentsTrained;
            agentBudget = 0;
        }
    }
    // Comes after the agent refund, so AddMoney judges the start or end of debt from a treasury
    // that already includes it.
    AddMoney(net);

    classGalaxy* galaxy = GetGalaxy();
    // Applied after the income is booked: a treasury of -2300 is lifted to -2000. The story event
    // from AddMoney has by then recorded the lower figure.
    if (galaxy != nullptr && galaxy->CalcAverageIntelligence() < kEasyIntelligence && treasury < kDebtFloor) {
        treasury = kDebtFloor;
    }
    // The flags belong to the galaxy, so each message appears once per game, and only when the
    // current player's civilization is being updated. The second one depends on debtTurns, which
    // UpdateDebtTurns maintains.
    if (galaxy != nullptr && slotIndex == g_currentPlayer) {
        auto& flags = galaxy->firstTimeEvents;
        if (flags[kFirstTimeDebt] == 0 && treasury <= -500) {
            InterfaceHooks().RequestMainScreenRefresh();
            ShowUnplacedMessage(GetPortraitImage(1), GameString("EventScreen", "FirstDebt"), "");
            flags[kFirstTimeDebt] = 1;
        }
        if (flags[kFirstTimeAngryDebt] == 0 && debtTurns >= 25) {
            InterfaceHooks().RequestMainScreenRefresh();
            ShowUnplacedMessage(GetPortraitImage(1), GameString("EventScreen", "FirstAngryDebt"), "");
            flags[kFirstTimeAngryDebt] = 1;
        }
    }

    SummaryRecords& s = summaryRecords;
    const int32_t turn = TreasuryCurrentTurn();
    // Seeds the average on turn 1, so that the halving below yields net itself instead of half of
    // it.
    if (turn == 1) {
        s.averageNetIncome = static_cast<int16_t>(net);
    }
    // A running average in which the newest turn weighs one half: an average of 100 followed by a
    // net income of 300 becomes 200.
    s.averageNetIncome = static_cast<int16_t>(static_cast<int16_t>(net + s.averageNetIncome) / 2);
    // Strictly greater, so a later turn that only equals the record leaves the earlier date and
    // month in place.
    if (net > s.bestNetIncome) {
        s.bestNetIncome = net;
        s.bestNetIncomeDate = static_cast<int16_t>(galaxy ? galaxy->turn : 0);
        const char* month = galaxy ? galaxy->GetMonthName(0) : nullptr;
        s.bestNetIncomeMonth = month ? month : "";
    }
    // Adding rather than assigning gives the right seed only if averageTaxRate is still 0 on turn
    // 1; a rate of 30 then averages (30 + 30) / 2 = 30.
    if (turn == 1) {
        s.averageTaxRate = static_cast<int16_t>(s.averageTaxRate + taxRate);
    }
    s.averageTaxRate = static_cast<int16_t>(static_cast<int16_t>(taxRate + s.averageTaxRate) / 2);
}

// Books an amount of either sign and returns the new balance. StartLease, AddLease and PayOffLease
// change treasury directly, so a debt they cause raises no story event.
int32_t classCivilization::AddMoney(int32_t amount) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy != nullptr && galaxy->storyGenerator != nullptr) {
        int32_t kind = 0;
        // The balance must cross zero within one booking. Going from 100 to -20 begins a debt and
        // from -20 to 5 ends one; starting from 0 or landing on it raises neither event.
        if (treasury > 0 && treasury + amount < 0) {
            kind = kStoryDebtBegins;
        } else if (treasury < 0 && treasury + amount > 0) {
            kind = kStoryDebtEnds;
        }
        if (kind != 0) {
            auto* event = new CStoryEvent(kind, galaxy->turn, -1, -1);
            event->AddPlayer(slotIndex, -1);
            event->AddNumber(treasury + amount, -1);
            event->AddNumber(amount, -1);
            galaxy->storyGenerator->AddEvent(event);
        }
    }
    treasury += amount;
    return treasury;
}

// Counts up without limit while in debt, but the first turn out of debt cuts a long count to 10
// and later turns remove one each. After 27 turns of debt the count reads 10, 9, 8 and so on,
// reaching 0 on the eleventh turn.
void classCivilization::UpdateDebtTurns() {
    if (treasury < 0) {
        ++debtTurns;
    } else if (debtTurns > 10) {
        debtTurns = 10;
    } else if (debtTurns > 0) {
        --debtTurns;
    }
}

// ------------------------------------------------------------------------------------------------
// Income

int32_t classCivilization::CalcGrossIncome(int32_t baseOnly) {
    // Even with baseOnly set to 1 this refreshes taxIncome, tradeIncome, warProfitIncome and
    // otherIncome. In that mode the shared economy treaty is left out and grossIncome keeps its
    // old value.
    const int32_t sum =
        CalcTaxIncome() + CalcTradeIncome() + CalcTourismIncome() + CalcWarProfitIncome() + CalcOtherIncome();
    if (baseOnly == 1) {
        return sum;
    }
    grossIncome = sum + GetShareTreatyBonus(kTreatyShareEconomy);
    return grossIncome;
}

// Leaves out war profit and other income, and keeps its result in a field of its own so that
// grossIncome is untouched. RecordTurnHistory stores it as series 0.
int32_t classCivilization::CalcBaseGrossIncome() {
    baseGrossIncome =
        GetShareTreatyBonus(kTreatyShareEconomy) + CalcTourismIncome() + CalcTaxIncome() + CalcTradeIncome();
    return baseGrossIncome;
}

int32_t classCivilization::CalcTaxIncome() {
    int32_t sum = 0;
    ForEachOwnColony(slotIndex, [&](classColony& colony) { sum += colony.CalcTaxRevenue(); });
    taxIncome = sum;
    return sum;
}

int32_t classCivilization::CalcTradeIncome() {
    // The own routes' incomes and those of the other civilizations' routes touching an own
    // planet, each for its route's owner; the council's laws then act on the sum.
    int32_t sum = 0;
    // The routes are used without a null test, so GetTradeRoute has to return an object for every
    // index below GetMaxTradeRoutes; unused ones are told apart by IsEstablished.
    for (int32_t i = 0, n = GetMaxTradeRoutes(); i < n; ++i) {
        classTradeRoute* route = GetTradeRoute(i);
        if (route->IsEstablished()) {
            sum += CalcTradeRouteIncome(route);
        }
    }
    if (classGalaxy* galaxy = GetGalaxy()) {
        for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
            classCivilization* other = galaxy->GetCivilization(slot);
            if (other == nullptr || other == this || other->dead != 0) {
                continue;
            }
            for (int32_t i = 0, n = other->GetMaxTradeRoutes(); i < n; ++i) {
                classTradeRoute* route = other->GetTradeRoute(i);
                // A foreign route counts once even if both its ends are own planets. Its income is
                // worked out by the civilization that owns it, not by this one.
                if (route->IsEstablished() &&
                    (route->source->GetOwner() == slotIndex || route->destination->GetOwner() == slotIndex)) {
                    sum += other->CalcTradeRouteIncome(route);
                }
            }
        }
    }
    // The cut is at least 1 whenever there is any trade: an income of 5 at a law value of 10 gives
    // 50 / 100 = 0, is raised to 1 and leaves 4. The doubling and tripling below act on what
    // remains, so 200 becomes 180, then 360, then 1080 with all three in force.
    if (IsLawInForce(kLawTradeFederation) && sum != 0) {
        const uint32_t cut =
            static_cast<uint32_t>(sum) * static_cast<uint32_t>(GetLawValue(kLawTradeFederation)) / 100u;
        sum -= std::max<int32_t>(1, static_cast<int32_t>(cut));
    }
    if (IsLawInForce(kLawFreeTrade)) {
        sum *= 2;
    }
    if (TreasuryEventActive(kTreasuryEventCorruption)) {
        sum *= 3;
    }
    tradeIncome = sum;
    return sum;
}

int32_t classCivilization::CalcTourismIncome() {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return 0;
    }
    // The cached total is used while it reaches 1000. Below that the division gives 0, and the
    // planets are counted again and the cache refreshed.
    uint32_t population = static_cast<uint32_t>(galaxy->totalPopulation) / 1000u;
    if (population == 0) {
        int32_t counted = 0;
        for (int32_t id = 0, used = UsedPlanetIds(); id < used; ++id) {
            const classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
            counted += planet ? planet->GetPopulation() : 0;
        }
        galaxy->totalPopulation = counted;
        population = static_cast<uint32_t>(counted);
    }
    const int32_t share = territoryShare + GetWonderTourismBonus("TempleofNeutrality", territoryShare) +
                          GetWonderTourismBonus("TempleOfRighteousness", territoryShare) +
                          GetWonderTourismBonus("TempleOfEvil", territoryShare);
    // Wonder penalties can push the share below zero, which would turn into a huge unsigned
    // number, so it is held at 0 first.
    const uint32_t x = static_cast<uint32_t>(std::max(share, 0));
    // The share earns once through the population and once flat: a share of 10 with a population
    // figure of 500 gives 10 * 500 / 100 + 2 * 10 = 70.
    int32_t tourism = static_cast<int32_t>(x * population / 100u + 2 * x);
    // The two events do not stack: the stronger one wins if both are active. The law multiplies on
    // top, so 70 becomes 700 and then 1400.
    if (TreasuryEventActive(kTreasuryEventSuperTourism)) {
        tourism *= 10;
    } else if (TreasuryEventActive(kEventTourism)) {
        tourism *= 5;
    }
    if (IsLawInForce(kLawTourismAccord)) {
        tourism *= 2;
    }
    return tourism;
}

// The sign depends on who holds the wonder. Its owner gains from the territory of other major
// civilizations within the alignment range, while any other civilization within that range loses
// part of value, its own share. An unbuilt wonder or a missing record gives 0.
int32_t classCivilization::GetWonderTourismBonus(const char* name, int32_t value) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || name == nullptr || galaxy->improvementDb == nullptr) {
        return 0;
    }
    auto built = galaxy->wondersByName.find(name);
    CPlanetImpDBRecord* record = galaxy->improvementDb->FindRecord(name);
    if (built == galaxy->wondersByName.end() || record == nullptr || built->second.planetIndex >= kMaxPlanets) {
        return 0;
    }
    classPlanet* planet = galaxy->planets[static_cast<size_t>(built->second.planetIndex)];
    CPlanetSurface* surface = planet ? planet->GetSurface() : nullptr;
    // A tile level other than 0 voids the effect for owner and others alike. A planet without a
    // surface passes, since there is no tile to test.
    if (planet == nullptr ||
        (surface != nullptr && surface->GetTileLevel(built->second.column, built->second.row) != 0)) {
        return 0;
    }
    const float ownerBonus = RecordFloat(*record, "F_OwnerBonus");
    const float nonOwnerPenalty = RecordFloat(*record, "F_NonOwnerPenalty");
    const int32_t minAlignment = record->GetInt("MinAlignment");
    int32_t maxAlignment = record->GetInt("MaxAlignment");
    // A maximum of 0 stands for no upper limit below 100, so a record cannot place its ceiling at
    // exactly 0.
    if (maxAlignment == 0) {
        maxAlignment = 100;
    }
    auto inRange = [&](int32_t score) { return score >= minAlignment && score <= maxAlignment; };
    if (planet->GetOwner() == slotIndex) {
        int32_t result = 0;
        for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
            const classCivilization* civ = CivilizationOfSlot(slot);
            if (IsLiving(civ) && civ != this && inRange(civ->alignmentScore)) {
                // The sum is cut to a whole number at each step. Two civilizations with a share of
                // 10 at a bonus of 0.25 give 2, then 2.5 + 2 = 4, not 5.
                result = static_cast<int32_t>(static_cast<float>(civ->territoryShare) * ownerBonus +
                                              static_cast<float>(result));
            }
        }
        return result;
    }
    // Outside the alignment range there is no penalty. Within it, a value of 30 at a penalty of
    // 0.5 returns -15, which CalcTourismIncome adds to the share.
    return inRange(alignmentScore) ? -static_cast<int32_t>(static_cast<float>(value) * nonOwnerPenalty) : 0;
}

int32_t classCivilization::CalcWarProfitIncome() {
    classGalaxy* galaxy = GetGalaxy();
    // Cleared first, so that the early returns below leave 0 instead of last turn's figure.
    warProfitIncome = 0;
    if (AbilitiesLocked()) {
        return 0;
    }
    const int32_t a = (galaxy ? galaxy->abilityBonus[kAbilityWarProfiteering] : 0) +
                      abilityTotals[static_cast<size_t>(kAbilityWarProfiteering)];
    if (a <= 0) {
        return 0;
    }
    int32_t sum = 0;
    for (int32_t j = 0; j < kMaxMajorCivs; ++j) {
        const classCivilization* other = CivilizationOfSlot(j);
        if (!IsLiving(other) || other == this) {
            continue;
        }
        const int32_t relation = other->GetRelation(slotIndex);
        // Only civilizations that have met this one and are at peace with it bring a profit; its
        // own enemies do not.
        if (relation == kRelationNotMet || relation == kRelationWar) {
            continue;
        }
        for (int32_t k = 0; k < kMaxMajorCivs; ++k) {
            // One war is enough: the break keeps a civilization fighting on several fronts from
            // being counted more than once.
            if (k != j && k != slotIndex && CivilizationOfSlot(k) != nullptr && other->GetRelation(k) == kRelationWar) {
                sum += other->lastGrossIncome;
                break;
            }
        }
    }
    // The ability total is a percentage of the summed incomes: a total of 10 with two warring
    // civilizations at 300 and 200 yields 50.
    warProfitIncome = a * sum / 100;
    return warProfitIncome;
}

int32_t classCivilization::CalcOtherIncome() {
    int32_t sum = 0;
    for (QVLinkedList* node = payments; node != nullptr; node = node->GetNext()) {
        const int32_t amount = static_cast<classPayment*>(node)->amount;
        // The payments list mixes receipts and payments made, told apart by sign. Negative amounts
        // are skipped here because CalcOtherExpenses counts them.
        sum += amount > 0 ? amount : 0;
    }
    otherIncome = sum + CalcCouncilIncome() + CalcProtectionMoneyIncome();
    return otherIncome;
}

int32_t classCivilization::CalcCouncilIncome() {
    // Without mayTrade the starbase and territory fees are lost as well, not just the income from
    // the two laws.
    if (mayTrade == 0) {
        return 0;
    }
    classGalaxy* galaxy = GetGalaxy();
    int32_t income = 0;
    // The stipend needs the law, this slot's flag and an expiry year not yet past; the expiry year
    // itself still pays.
    if (IsLawInForce(kLawCouncilStipend) && GetLawFlag(kLawCouncilStipend, slotIndex) == 1 && galaxy &&
        GetLawExpiryYear(kLawCouncilStipend) >= galaxy->year) {
        income += 20;
    }
    if (IsLawInForce(kLawReparations) && GetLawFlag(kLawReparations, slotIndex) == 0) {
        // Searches from the highest slot down for the paying civilization and stops at the first
        // one flagged, even if it is no longer living and so pays nothing.
        for (int32_t slot = kMaxMajorCivs - 1; slot >= 0; --slot) {
            if (GetLawFlag(kLawReparations, slot) == 1) {
                const classCivilization* payer = CivilizationOfSlot(slot);
                if (IsLiving(payer)) {
                    // With a law value of 10 and a payer's gross income of 2200, a receiver gets
                    // 22000 / 1100 = 20. The payer's charge in CalcOtherExpenses divides by 100
                    // instead and comes to 220.
                    income += static_cast<int32_t>(
                        static_cast<uint32_t>(GetLawValue(kLawReparations) * payer->grossIncome) / 1100u);
                }
                break;
            }
        }
    }
    return income + CalcStarbaseFeeIncome() + CalcTerritoryFeeIncome();
}

// ------------------------------------------------------------------------------------------------
// Expenses

int32_t classCivilization::CalcTotalExpenses() {
    // The colony totals are fields built up by the walk below, so they must start at 0 or a second
    // call would double them. RecordTurnHistory and GetResearchShare later read what this leaves
    // behind.
    colonyMilitarySum = 0;
    colonySocialSum = 0;
    colonyResearchSum = 0;
    researchPoints = 0;
    productionCost = 0;
    int32_t expenses = 0;
    int32_t refunded = 0;
    classGalaxy* galaxy = GetGalaxy();
    CPlanetImpDatabase* database = galaxy ? galaxy->improvementDb : nullptr;
    CPlanetImpDBRecord* initialColony = database ? database->FindRecord("InitialColony") : nullptr;
    ForEachOwnColony(slotIndex, [&](classColony& colony) {
        colony.CalcIndustry();
        expenses += colony.RecalcAll();
        const int32_t research = colony.CalcResearch(0, 0);
        // Halved per colony, with the remainder dropped each time: two colonies that produce 13
        // each cost 6 + 6 = 12, not 13.
        productionCost += (research + colony.CalcSocialProduction(0, 0) + colony.CalcMilitaryProduction(0, 0)) / 2;
        colonyMilitarySum += colony.militarySpending;
        colonySocialSum += colony.socialSpending;
        colonyResearchSum += colony.researchSpending;
        researchPoints += research;
        // A good civilization's first five colonies keep their first colony building for free.
        if (alignmentKind == kAlignmentGood && refunded < 5 && initialColony != nullptr) {
            expenses -= initialColony->GetInt("Maintenance");
            ++refunded;
        }
    });
    // leasePayments is read as SumLeasePayments last left it; the leases are not walked here, so
    // UpdateLeases has to run before a new or ended lease shows in the total.
    expenses += CalcShipMaintenance() + CalcStarbaseUpkeep() + leasePayments + std::abs(CalcOtherExpenses()) +
                CalcEspionageCost() + CalcForeignAid(-1) + productionCost;
    totalExpenses = expenses;
    // The destabilization total the screens show, counted with the other expenses. It is not
    // charged: the total leaves it out, as the spending against another civilization acts on
    // nothing in the rules, and charging it would take the player's money for no effect.
    GetDestabilizationCost(-1);
    return expenses;
}

// Computes colony upkeep without touching the totals that CalcTotalExpenses rebuilds. The refund
// for a good civilization depends on the number of colonies: three of them at a Maintenance of 2
// take 6 off the sum, and from the fifth on it no longer grows.
int32_t classCivilization::CalcColonyMaintenance() {
    int32_t sum = 0;
    std::vector<std::pair<int32_t, int32_t>> byPopulation;
    ForEachOwnColony(slotIndex, [&](classColony& colony) {
        sum += colony.CalcImprovementMaintenance() + colony.CalcPropagandaCost();
        byPopulation.emplace_back(colony.population, colony.planetId);
    });
    if (alignmentKind == kAlignmentGood) {
        classGalaxy* galaxy = GetGalaxy();
        CPlanetImpDatabase* database = galaxy ? galaxy->improvementDb : nullptr;
        CPlanetImpDBRecord* initialColony = database ? database->FindRecord("InitialColony") : nullptr;
        std::stable_sort(byPopulation.begin(), byPopulation.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        const size_t refunded = std::min<size_t>(byPopulation.size(), 5);
        if (initialColony != nullptr) {
            sum -= static_cast<int32_t>(refunded) * initialColony->GetInt("Maintenance");
        }
        DebugMessage("GOOD ETHICAL BONUS -- Populous Planets Free Initial Colony Maintenance\n");
    }
    return sum;
}

int32_t classCivilization::CalcShipMaintenance() const {
    classGalaxy* galaxy = GetGalaxy();
    int32_t sum = 0;
    for (classStarShip* ship = galaxy ? galaxy->GetFirstShip() : nullptr; ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        // Destroyed ships stay listed until the purge and must be filtered out. Fleets and ships
        // not yet commissioned add nothing.
        if (ship->GetOwner() == slotIndex && !ship->IsDestroyed() && ship->bCommissioned != 0 && !ship->IsFleet()) {
            sum += ship->GetMaintenance();
        }
    }
    return sum;
}

// A flat charge for the number of starbases, so three cost 15. CalcShipMaintenance does not
// exclude starbases, so one that passes its tests pays maintenance there too.
int32_t classCivilization::CalcStarbaseUpkeep() const {
    classGalaxy* galaxy = GetGalaxy();
    int32_t count = 0;
    for (classStarShip* ship = galaxy ? galaxy->GetFirstShip() : nullptr; ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (ship->GetOwner() == slotIndex && !ship->IsDestroyed() && ship->IsStarbase()) {
            ++count;
        }
    }
    return kStarbaseUpkeep * count;
}

int32_t classCivilization::CalcOtherExpenses() {
    // Every term is a cost counted positive: payments made are kept as negative amounts, so they
    // are subtracted, or each would cancel as much of the council's charges below.
    int32_t s = 0;
    for (QVLinkedList* node = payments; node != nullptr; node = node->GetNext()) {
        const int32_t amount = static_cast<classPayment*>(node)->amount;
        s -= amount < 0 ? amount : 0;
    }
    if (IsLawInForce(kLawReparations) && GetLawFlag(kLawReparations, slotIndex) == 1) {
        // CalcGrossIncome(0) works out the income afresh and also overwrites grossIncome. At a law
        // value of 10 a gross income of 500 costs 50.
        const int32_t gross = CalcGrossIncome(0);
        s += static_cast<int32_t>(static_cast<uint32_t>(gross * GetLawValue(kLawReparations)) / 100u);
    }
    s += CalcStarbaseFeeExpense();
    // The law value is charged once for each living major civilization this one is at war with, so
    // two wars cost twice as much.
    if (IsLawInForce(kLawWarTariff) && mayTrade != 0) {
        for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
            const classCivilization* civ = CivilizationOfSlot(slot);
            if (IsLiving(civ) && civ != this && GetRelation(slot) == kRelationWar) {
                s += GetLawValue(kLawWarTariff);
            }
        }
    }
    s += CalcForeignTerritoryFees(-1);
    // The field holds the sum as a negative number while the return value is positive; readers
    // must not mix the two.
    otherExpensesNegated = -s;
    return s;
}

// First a percentage of gross income, then raised by the ability: 10 percent of 500 is 50, and an
// ability bonus of 50 makes it 75. grossIncome must be up to date.
int32_t classCivilization::CalcEspionageCost() {
    int32_t cost = espionageSpending * grossIncome / 100;
    cost = static_cast<int32_t>(static_cast<float>(cost) *
                                (static_cast<float>(GetAbilityBonus(kAbilityEspionage)) / 100.0f + 1.0f));
    espionageCost = cost;
    return cost;
}

// A slot of -1 asks for the total over the other living civilizations. Each share is rounded down
// by itself, so at a gross income of 250 aid of 5 and 10 percent makes 12 + 25 = 37, the same
// amounts the per-slot calls return.
int32_t classCivilization::CalcForeignAid(int32_t civ) {
    if (grossIncome < 0) {
        return 0;
    }
    if (civ == -1) {
        int32_t sum = 0;
        ForEachLiving([&](const classCivilization& other) {
            if (&other != this) {
                sum += grossIncome * foreignAidPercent[static_cast<size_t>(other.slotIndex)] / 100;
            }
        });
        totalForeignAid = sum;
        return sum;
    }
    const classCivilization* other = CivilizationOfSlot(civ);
    if (!IsLiving(other) || other == this) {
        return 0;
    }
    return foreignAidPercent[static_cast<size_t>(civ)] * grossIncome / 100;
}

int32_t classCivilization::GetNextAgentCost() const {
    const int32_t n = agentsTrained;
    // The base price rises in steps with the agents already trained, and a smooth term is added to
    // it. After 4 agents the next costs 100 + 8 * 10 = 180, after 9 it costs 900 + 27 * 10 = 1170.
    const int32_t base = n <= 4 ? 100 : n <= 8 ? 600 : n <= 16 ? 900 : 1800;
    return static_cast<int32_t>(static_cast<float>(base) + static_cast<float>(std::pow(n, 1.5)) * 10.0f);
}

// ------------------------------------------------------------------------------------------------
// Payment plans and agreements

void classCivilization::CalcPurchasePlan(int32_t cost, int32_t kind, classLease* plan) const {
    if (plan == nullptr) {
        return;
    }
    classGalaxy* galaxy = GetGalaxy();
    // The limits keep the factor m between 0 and 1.99. A bonus of 100 makes the first payment and
    // the number of turns 0; the payment per turn does not use m.
    const int32_t b = AbilitiesLocked() ? 0
                                        : std::clamp((galaxy ? galaxy->abilityBonus[kAbilityInterestRates] : 0) +
                                                         abilityTotals[static_cast<size_t>(kAbilityInterestRates)],
                                                     -99, 100);
    const float m = static_cast<float>(100 - b) / 100.0f;
    // The power makes dear items disproportionately dearer: a cost of 100 becomes 158, the figure
    // the plans below start from. The cost must not be negative, as a fractional power of it is
    // not a number.
    const int32_t a = static_cast<int32_t>(std::pow(static_cast<float>(cost), 1.1f));
    const float af = static_cast<float>(a);
    const int32_t d = galaxy ? galaxy->CalcAverageIntelligence() : 0;
    switch (kind) {
    // Paid in full at once: a cost of 100 with m at 1 takes 6 * 158 = 948. With no turns left,
    // UpdateLeases drops the plan on its next run.
    case 0:
        plan->initialCost = static_cast<int32_t>(6.0f * af * m);
        plan->paymentPerTurn = 0;
        plan->turnsLeft = 0;
        break;
    // For the same cost of 100, 4 * 158 = 632 is due at once, then 158 / 5 + 1 = 32 per turn for
    // 21 turns.
    case 1:
        plan->initialCost = static_cast<int32_t>(4.0f * af * m);
        plan->paymentPerTurn = static_cast<int32_t>(static_cast<uint32_t>(a) / 5u + 1u);
        plan->turnsLeft = static_cast<int32_t>(m * static_cast<float>(static_cast<int32_t>(std::pow(af, 0.61f))));
        break;
    // A smaller first payment of 366 for that cost, then 39 per turn. The term also grows with the
    // galaxy's average intelligence: 31 turns at 0, 40 at 99.
    case 2:
        plan->initialCost = static_cast<int32_t>((2.0f * af + 50.0f) * m);
        plan->paymentPerTurn = static_cast<int32_t>(3.0f * std::sqrt(af + 1.0f) + 2.0f);
        plan->turnsLeft =
            static_cast<int32_t>(m * static_cast<float>(static_cast<int32_t>(
                                         std::pow(af, 0.6f) + std::sqrt(static_cast<float>(d) + 1.0f) + 10.0f)));
        break;
    // The lowest first payment, 208 for that cost, followed by 17 per turn for 107 turns at an
    // average intelligence of 0.
    case 3:
        plan->initialCost = static_cast<int32_t>((af + 50.0f) * m);
        plan->paymentPerTurn = static_cast<int32_t>(std::pow(af, 0.55f) + 1.0f);
        plan->turnsLeft = static_cast<int32_t>(
            m * static_cast<float>(static_cast<int32_t>(1.5f * std::pow(af, 0.8f) +
                                                        std::sqrt(100.0f * static_cast<float>(d) + 1.0f) + 20.0f)));
        break;
    default:
        // An unknown kind leaves the plan's cost fields as they were, and the callers go on to
        // book them.
        DebugMessage("CalcPurchasePlan: unknown plan kind %d", kind);
        break;
    }
}

// planNumber counts from 1 while CalcPurchasePlan counts its kinds from 0. The new plan belongs to
// the leases list, and UpdateLeases deletes it when it runs out.
int32_t classCivilization::StartLease(int32_t planNumber, int32_t cost, const char* itemName) {
    auto* plan = new classLease();
    plan->itemName = itemName ? itemName : "";
    CalcPurchasePlan(cost, planNumber - 1, plan);
    treasury -= plan->initialCost;
    leaseObligations += plan->paymentPerTurn * plan->turnsLeft;
    plan->AddToList(leases);
    return plan->initialCost;
}

// Books a plan that is already calculated, as OrderShipRefits does. The plan must come from new
// and belongs to the list afterwards. A null plan returns -1, since 0 can be a real first payment.
int32_t classCivilization::AddLease(classLease* plan) {
    if (plan == nullptr) {
        return -1;
    }
    treasury -= plan->initialCost;
    leaseObligations += plan->paymentPerTurn * plan->turnsLeft;
    plan->AddToList(leases);
    return plan->initialCost;
}

void classCivilization::PayOffLease(classLease* plan) {
    if (plan == nullptr) {
        return;
    }
    // The price is the sum of the payments still open, without a discount: 32 per turn for 21
    // turns costs 672. A treasury of exactly that amount is enough and ends at 0.
    const int32_t cost = plan->paymentPerTurn * plan->turnsLeft;
    if (treasury < cost) {
        PopupHooks().QueueTitledMessageBox(GetPlayerMessagePortrait(),
                                           GameString("DomesticLeaseAndMaintWnd", "LeasePayoffTooHigh"), "");
        return;
    }
    treasury -= cost;
    plan->RemoveFromList(leases);
    InterfaceHooks().RequestMainScreenStatusRefresh();
}

// The payment must come from new: the list holds it until UpdatePayments deletes it. A positive
// amount is income, a negative one an expense.
void classCivilization::AddPayment(classPayment* payment) {
    if (payment != nullptr) {
        payment->AddToList(payments);
    }
}

void classCivilization::SumLeasePayments() {
    leasePayments = 0;
    for (QVLinkedList* node = leases; node != nullptr; node = node->GetNext()) {
        leasePayments += static_cast<classLease*>(node)->paymentPerTurn;
    }
}

void classCivilization::UpdateLeases() {
    // Summed before the countdown, so a lease with one turn left still enters leasePayments for
    // its last payment and is then removed.
    SumLeasePayments();
    for (QVLinkedList* node = leases; node != nullptr; node = node->GetNext()) {
        auto* plan = static_cast<classLease*>(node);
        if (plan->turnsLeft > 0) {
            --plan->turnsLeft;
        }
    }
    QVLinkedList* node = leases;
    while (node != nullptr) {
        QVLinkedList* next = node->GetNext();
        // Only exactly 0 ends a lease. A negative count is neither lowered above nor removed here,
        // so such a lease stays.
        if (static_cast<classLease*>(node)->turnsLeft == 0) {
            node->RemoveFromList(leases);
            delete node;
        }
        node = next;
    }
}

void classCivilization::UpdatePayments() {
    paymentSum = 0;
    for (QVLinkedList* node = payments; node != nullptr; node = node->GetNext()) {
        auto* payment = static_cast<classPayment*>(node);
        paymentSum += payment->amount;
        if (payment->turnsLeft > 0) {
            --payment->turnsLeft;
        }
    }
    QVLinkedList* node = payments;
    while (node != nullptr) {
        // The successor is fetched before the node may be deleted; reading it afterwards would use
        // freed memory.
        QVLinkedList* next = node->GetNext();
        auto* payment = static_cast<classPayment*>(node);
        const classCivilization* partner = payment->partner >= 0 ? CivilizationOfSlot(payment->partner) : nullptr;
        // An agreement also ends when its partner is dead, whatever its remaining turns. A
        // negative partner stands for none, so only the turn count can end such a payment.
        if (payment->turnsLeft == 0 || (partner != nullptr && partner->IsDead())) {
            node->RemoveFromList(payments);
            delete node;
        }
        node = next;
    }
}

// ------------------------------------------------------------------------------------------------
// Settings and shares

int32_t classCivilization::GetForeignAidPercent(int32_t slot) const {
    return slot >= 0 && slot < kMaxCivs ? foreignAidPercent[static_cast<size_t>(slot)] : 0;
}

void classCivilization::SetForeignAidPercent(uint32_t percent, int32_t slot) {
    if (slot >= 0 && slot < kMaxCivs) {
        // percent is unsigned, so a negative number passed in arrives as a huge one and is stored
        // as 25, the same as any value above the limit.
        foreignAidPercent[static_cast<size_t>(slot)] =
            static_cast<int32_t>(std::min<uint32_t>(percent, kMaxForeignAid));
    }
}

int32_t classCivilization::GetDestabilization(int32_t slot) const {
    return slot >= 0 && slot < kMaxCivs ? destabilization[static_cast<size_t>(slot)] : 0;
}

void classCivilization::SetDestabilization(int32_t percent, int32_t slot) {
    if (slot >= 0 && slot < kMaxCivs) {
        // A negative percent is set to the maximum, not to 0, so callers must pass 0 to stop the
        // spending.
        destabilization[static_cast<size_t>(slot)] =
            percent < 0 || percent > kMaxDestabilization ? kMaxDestabilization : percent;
    }
}

int32_t classCivilization::GetDestabilizationCost(int32_t slot) {
    const auto against = [this](int32_t other) {
        const classCivilization* civ = CivilizationOfSlot(other);
        if (civ == nullptr || civ == this || civ->IsDead() || grossIncome < 0) {
            return 0;
        }
        return destabilization[static_cast<size_t>(other)] * grossIncome / 100;
    };
    // A single slot only returns its cost. The sum over all slots, asked for with -1, is also
    // stored in destabilizationTotal.
    if (slot != -1) {
        return slot >= 0 && slot < kMaxCivs ? against(slot) : 0;
    }
    int32_t sum = 0;
    for (int32_t other = 0; other < kMaxCivs; ++other) {
        sum += against(other);
    }
    destabilizationTotal = sum;
    return sum;
}

void classCivilization::SetSpendingShares(uint32_t military, uint32_t social, uint32_t research) {
    const uint32_t sum = military + social + research;
    if (sum == 0) {
        // Nothing asked for: the shares stay as they are.
        return;
    }
    // The three weights are scaled to percentages and rounded down, so they may add up to less
    // than 100: equal weights of 1 give 33 each, 99 in all.
    militaryShare = static_cast<int32_t>(military * 100u / sum);
    socialShare = static_cast<int32_t>(social * 100u / sum);
    researchShare = static_cast<int32_t>(research * 100u / sum);
}

int32_t classCivilization::GetTradeShare() {
    classGalaxy* galaxy = GetGalaxy();
    const int32_t total = galaxy ? galaxy->SumTradeIncome() : 0;
    // The added 1 avoids a division by zero when nobody trades. An own income of 50 in a total of
    // 199 gives 5000 / 200 = 25. The call also refreshes tradeIncome.
    return CalcTradeIncome() * 100 / (total + 1);
}

int32_t classCivilization::GetResearchShare() const {
    uint32_t sum = 0;
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        if (const classCivilization* civ = CivilizationOfSlot(slot)) {
            sum += static_cast<uint32_t>(civ->colonyResearchSum + civ->GetShareTreatyBonus(kTreatyShareResearch));
        }
    }
    // With no research anywhere there is nothing to divide by, and the share is 0. Otherwise 50
    // out of 200 gives 25.
    if (sum == 0) {
        return 0;
    }
    return static_cast<int32_t>(
        static_cast<uint32_t>((colonyResearchSum + GetShareTreatyBonus(kTreatyShareResearch)) * 100) / sum);
}

namespace {
// Colony approval weighted by a tenth of the population, at most 100.
struct WeightedApproval {
    int64_t weighted = 0;
    int64_t weights = 0;

    void Add(const classColony& colony) {
        // A colony with a population below 10 gets weight 0 and does not count. Approval 80 at
        // population 100 and 40 at 50 average (800 + 200) / 15 = 66.
        const int32_t weight = static_cast<int32_t>(colony.population / 10);
        weighted += static_cast<int64_t>(colony.approval) * weight;
        weights += weight;
    }
    int32_t Average() const {
        return weights == 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(weighted / weights, 100));
    }
};
} // namespace

int32_t classCivilization::GetAverageApproval() const {
    WeightedApproval sum;
    ForEachOwnColony(slotIndex, [&](classColony& colony) { sum.Add(colony); });
    return sum.Average();
}

// One pass over the planets fills the averages for every slot, so rating a civilization against
// the others needs no colony walk per civilization. The result is a snapshot and does not follow
// later changes.
CApprovalBySlot::CApprovalBySlot() {
    std::array<WeightedApproval, kMaxCivs> sums{};
    for (int32_t id = 0, used = UsedPlanetIds(); id < used; ++id) {
        const classColony* colony = ColonyOfPlanet(id);
        if (colony != nullptr && colony->owner >= 0 && colony->owner < kMaxCivs) {
            sums[static_cast<size_t>(colony->owner)].Add(*colony);
        }
    }
    for (size_t slot = 0; slot < sums.size(); ++slot) {
        m_average[slot] = sums[slot].Average();
    }
}

// A slot outside the table falls back to walking that civilization's colonies.
int32_t CApprovalBySlot::Of(const classCivilization& civ) const {
    return civ.slotIndex >= 0 && civ.slotIndex < kMaxCivs ? m_average[static_cast<size_t>(civ.slotIndex)]
                                                          : civ.GetAverageApproval();
}

// ------------------------------------------------------------------------------------------------
// History

namespace {

// value x 100 / (sum over the civilizations rated for history + 1) x (their human players + 1),
// worked in 64 bits (a treasury of tens of millions times 100 passes 32) and held to the series'
// 32-bit range. Values that sum to -1 leave nothing to divide by: the rating is 0.
template <class Value> int32_t HistoryRating(int32_t own, Value valueOf) {
    int64_t sum = 0;
    int64_t humans = 0;
    ForEachLiving([&](const classCivilization& civ) {
        if (civ.civType != kCivTypeMonsters) {
            sum += valueOf(civ);
        }
        // The multiplier counts living civilizations of type kCivTypeMajor; monsters are left out
        // of the sum above.
        humans += civ.civType == kCivTypeMajor ? 1 : 0;
    });
    if (sum + 1 == 0) {
        return 0;
    }
    // The division comes before the last multiplication and drops its remainder: 30 against a sum
    // of 89 with two major civilizations gives 3000 / 90 = 33, then 33 * 3 = 99, not 100.
    const int64_t rating = static_cast<int64_t>(own) * 100 / (sum + 1) * (humans + 1);
    return static_cast<int32_t>(
        std::clamp<int64_t>(rating, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

void classCivilization::RecordTurnHistory(int32_t turn) {
    // The series hold 10,000 turns; a longer game records nothing past them.
    if (turn < 0 || turn >= kHistoryTurns) {
        return;
    }
    auto entry = [&](int32_t table) -> int32_t& {
        return history[static_cast<size_t>(table)][static_cast<size_t>(turn)];
    };
    entry(0) = CalcBaseGrossIncome();
    const int32_t might = CalcMilitaryMight();
    // A negative might means no usable figure, so the previous turn's entry is repeated; before
    // turn 2 it is 0.
    entry(1) = might >= 0 ? might : turn >= 2 ? history[1][static_cast<size_t>(turn - 1)] : 0;
    entry(2) = CountColonies();
    // Both figures are left over from the last CalcTotalExpenses, so the economy step has to come
    // first for the entry to describe this turn.
    entry(3) = colonyResearchSum + researchPoints;
    entry(4) = CalcTotalIndustry();
    entry(5) = colonySocialSum;
    entry(6) = influenceTotal;
    const CApprovalBySlot approvals;
    const int32_t approval =
        HistoryRating(approvals.Of(*this), [&](const classCivilization& civ) { return approvals.Of(civ); });
    entry(7) = approval;
    entry(9) = HistoryRating(SumRelationsTowardThis(),
                             [](const classCivilization& civ) { return civ.SumRelationsTowardThis(); });
    const int32_t diplomacy = abilityTotals[static_cast<size_t>(kAbilityDiplomacy)];
    entry(10) = HistoryRating(diplomacy, [](const classCivilization& civ) {
        return civ.abilityTotals[static_cast<size_t>(kAbilityDiplomacy)];
    });
    // Debts count as 0 for this civilization and for the others, so another's debt cannot shrink
    // the divisor and inflate the rating.
    entry(11) = treasury < 0
                    ? 0
                    : HistoryRating(treasury, [](const classCivilization& civ) { return std::max(civ.treasury, 0); });
    classGalaxy* galaxy = GetGalaxy();
    // Raised only when the rating drops from 51 or more to below 50 within one turn. It tests the
    // rating against the other civilizations, not the plain average, which the event carries as a
    // second number.
    if (turn > 1 && approval < 50 && history[7][static_cast<size_t>(turn - 1)] >= 51 && galaxy != nullptr &&
        galaxy->storyGenerator != nullptr) {
        auto* event = new CStoryEvent(kStoryApprovalFalls, galaxy->turn, -1, -1);
        event->AddPlayer(slotIndex, -1);
        event->AddNumber(approval, -1);
        event->AddNumber(GetAverageApproval(), -1);
        event->AddNumber(taxRate, -1);
        galaxy->storyGenerator->AddEvent(event);
    }
}

void classCivilization::UpdateScore(int32_t turn) {
    classGalaxy* galaxy = GetGalaxy();
    // The score reads the entry of turn - 1, so RecordTurnHistory must have run for that turn.
    // This is also why turn may equal kHistoryTurns here: it reads the last entry.
    if (turn < 2 || turn > kHistoryTurns || galaxy == nullptr) {
        return;
    }
    const float intelligence = static_cast<float>(galaxy->CalcAverageIntelligence());
    const float size = static_cast<float>(galaxy->sectorsAcross);
    const size_t previous = static_cast<size_t>(turn - 1);
    // Pairs of history series and divisor, in the order of scoreCounters: colonies, research, base
    // income and military might. Reordering them would add to the wrong counters.
    constexpr struct {
        int32_t table;
        int32_t divisor;
    } kScoreSeries[4] = {{2, 1000}, {3, 10}, {0, 10}, {1, 20}};
    for (size_t i = 0; i < 4; ++i) {
        const int32_t entry = history[static_cast<size_t>(kScoreSeries[i].table)][previous];
        // Nothing is gained from an entry of 0 or less, which also keeps negative values out of
        // the square root.
        if (entry <= 0) {
            continue;
        }
        const float v = static_cast<float>(entry) / static_cast<float>(kScoreSeries[i].divisor);
        // Example: an income of 500 gives v = 50; at intelligence 1 and 10 sectors across that
        // scales to 500, and on turn 4 the counter gains the root of 500 / 5, which is 10.
        const int32_t scaled = static_cast<int32_t>(v * std::pow(intelligence, 1.1f) * size);
        scoreCounters[i] += static_cast<int32_t>(std::sqrt(static_cast<float>(scaled) / static_cast<float>(turn + 1)));
    }
    const int32_t approval = GetAverageApproval();
    // A negative value means no average exists yet, so the first approval is taken whole. After
    // 60, an approval of 40 gives 50.
    averageApprovalRunning = averageApprovalRunning < 0 ? approval : (approval + averageApprovalRunning) / 2;
}
