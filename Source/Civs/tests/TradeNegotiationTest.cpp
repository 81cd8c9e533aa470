// The negotiation model on a seeded galaxy without any window: the valuation's verdicts, the
// amount balancing, the carried-out trade with its checks, the conversation's modes and the
// phrases' placeholders.
#include "TestSupport/CivTestSupport.h"

#include "Civs/TradeNegotiation.h"
#include "Civs/Treaty.h"
#include "Core/GameTexts.h"
#include "Foundation/RuntimeRandom.h"
#include "Rules/Topics.h"
#include "Galaxy/AsteroidField.h"
#include "Ships/Starbase.h"

#include <cmath>

namespace {

// Drives one negotiation between civilization 0, the human player, and civilization 1. SetUp lets
// the two meet, opens the talk and leaves it in proposal mode. The tests then fill the offer's two
// lists, through the Add and Set calls or by pushing raw items, and have EvaluateOffer judge them,
// ExecuteTrade carry them out, or HumanSpeaks, SendOffer and OtherCivReplies run the conversation.
// Results are read from the talk's mode, reply topic and flags, and from the galaxy that the talk
// and both civilizations share. Where a call takes a side, 0 is the human player and 1 the other
// civilization.
class TradeTest : public CivTest {
protected:
    void SetUp() override {
        CivTest::SetUp();
        // Seeded before the talk opens, so that random choices repeat from run to run.
        SeedRuntimeRandom(1234);
        human = &Civ(0, "Humans");
        other = &Civ(1, "Others");
        // Relations and meetings are kept by each civilization for itself, so both directions have
        // to be set.
        human->relations[1] = 5;
        other->relations[0] = 5;
        human->hasMet[1] = 1;
        other->hasMet[0] = 1;
        // Late enough that tests can place events some turns back, such as 30 turns ago, without
        // going below turn 0.
        galaxy->turn = 200;
        galaxy->year = 2250;
        talk.mode = kTradeModeProposal;
        ASSERT_TRUE(talk.Open(1));
        // Set again after Open, so that a test starts from a proposal whatever mode opening left
        // behind.
        talk.mode = kTradeModeProposal;
    }

    classCivilization* human = nullptr;
    classCivilization* other = nullptr;
    CTradeNegotiation talk;
};

} // namespace

TEST_F(TradeTest, EmptyListsGiveNothingAndEqualValuesAreAcceptable) {
    uint32_t offered = 99;
    uint32_t asked = 99;
    offered = 0;
    asked = 0;
    EXPECT_EQ(talk.EvaluateOffer(nullptr, &offered, &asked, true), kTradeNothing);
    EXPECT_EQ(offered, 0u);
    EXPECT_EQ(asked, 0u);
    EXPECT_EQ(talk.acceptedOffer, 0u);

    // The two totals are read as well as written: with both lists empty, the figures passed in are
    // judged as they stand.
    offered = 500;
    asked = 500;
    // Starts at -1 so that the 0 expected below must have been written. The balance is the offered
    // total minus the asked one: 500 - 501 = -1 further down.
    int64_t balance = -1;
    EXPECT_EQ(talk.EvaluateOffer(&balance, &offered, &asked, true), kTradeAcceptable) << "exactly the price";
    EXPECT_EQ(balance, 0);
    asked = 501;
    offered = 500;
    EXPECT_EQ(talk.EvaluateOffer(&balance, &offered, &asked, true), kTradeRefused);
    EXPECT_EQ(balance, -1);

    // Through the lists: 160 influence points asked are worth 320; 320 credits offered match them.
    talk.SetInfluenceItem(160, 1);
    talk.SetMoneyItem(320, 0);
    offered = 0;
    asked = 0;
    EXPECT_EQ(talk.EvaluateOffer(nullptr, &offered, &asked, true), kTradeAcceptable);
    EXPECT_EQ(asked, 320u);
    EXPECT_EQ(offered, 320u);
    // Setting the money again replaces the amount. Were it added, 320 + 319 would pass, but 319
    // falls one short of 320.
    talk.SetMoneyItem(319, 0);
    // The balance and both totals may be null when only the verdict is wanted.
    EXPECT_EQ(talk.EvaluateOffer(nullptr, nullptr, nullptr, true), kTradeRefused);
}

TEST_F(TradeTest, AnUnaffordableMakePeaceSwitchesToModeFourteenAndAddsTenMillion) {
    classCivilization& strong = Civ(2, "Strong");
    // The war has to stand on both sides for there to be a peace to make. The might of 5000
    // against 10 is what puts that peace out of reach.
    other->relations[2] = kRelationWar;
    strong.relations[1] = kRelationWar;
    strong.militaryMight = 5000;
    other->militaryMight = 10;
    talk.AddTreatyItem(kTradeTreatyMakePeace, 1, 2);
    uint32_t offered = 0;
    uint32_t asked = 0;
    EXPECT_EQ(talk.EvaluateOffer(nullptr, &offered, &asked, true), kTradeRefused);
    // The evaluation itself changes the mode, the reply and the third civilization; no call to
    // speak or send is needed.
    EXPECT_EQ(talk.mode, kTradeModeCantMakePeace);
    EXPECT_EQ(talk.upperTopic, "AI_CANT_MAKE_PEACE") << "the reply comes at once";
    EXPECT_EQ(talk.thirdCiv, 2);
    // Only a floor is checked, since the treaty's own price comes on top of the ten million.
    EXPECT_GE(asked, 10000000u);
}

TEST_F(TradeTest, AskingTheLeadersWeaponsGivesEightOrNine) {
    classTech& laser = Tech("Laser", 200000);
    UseTree(*human);
    UseTree(*other);
    // The kind is set on the technology and on its tree entry, so that it counts as a weapon
    // whichever record is read.
    laser.SetRecordKind("Weapons");
    Entry(laser.id).SetRecordKind("Weapons");
    other->MarkTechKnown(laser.id);
    human->militaryMight = 900;
    human->grossIncome = 900;
    // The rule concerns the leading civilization, so the test stops here if might and income did
    // not make the human player the leader.
    ASSERT_EQ(galaxy->GetLeadingCivilization(), 0);
    ASSERT_TRUE(talk.AddTechItem(laser.id, 1));
    EXPECT_EQ(talk.EvaluateOffer(nullptr, nullptr, nullptr, true), kTradeNoWeaponGift) << "asked for nothing";
    // The 100000 credits change which refusal is given, from the one for a gift to the one for a
    // trade, but they do not buy the weapon.
    talk.SetMoneyItem(100000, 0);
    EXPECT_EQ(talk.EvaluateOffer(nullptr, nullptr, nullptr, true), kTradeNoWeaponTrade) << "whatever is offered";
    // Only the giver's relation is raised, so it is the giver's view of the human player that
    // lifts the refusal.
    other->relations[0] = kRelationAllied;
    EXPECT_NE(talk.EvaluateOffer(nullptr, nullptr, nullptr, true), kTradeNoWeaponTrade) << "an ally trades it";
}

TEST_F(TradeTest, AWrappedTotalStaysARefusal) {
    // The other civilization's credits priced with a large turn balance are squared: 32768 credits
    // give 65536, then 65536^1.1 = 198668, whose square wraps in 32 bits to a figure the human
    // player's 900 million credits would have paid.
    other->intelligence = 0;
    other->treasury = 1000000;
    other->grossIncome = 1000;
    human->treasury = 1000;
    talk.SetMoneyItem(32768, 1);
    // Far more than the treasury of 1000 holds: the evaluation counts the amount on the list, as
    // the offered total below shows.
    talk.SetMoneyItem(900000000, 0);
    const auto root = static_cast<uint64_t>(std::pow(65536.0, 1.1));
    // 198668 squared is 39468974224, which leaves 814268560 in 32 bits. That is less than the
    // 900000000 offered, so a wrapped total would be accepted; the assertion below keeps the case
    // meaningful.
    const auto wrapped = static_cast<uint32_t>(root * root);
    ASSERT_LT(wrapped, 900000000u);
    uint32_t offered = 0;
    uint32_t asked = 0;
    EXPECT_EQ(talk.EvaluateOffer(nullptr, &offered, &asked, true), kTradeRefused);
    // The total stops at the largest 32-bit value instead of wrapping, so the offer stays too
    // small.
    EXPECT_EQ(asked, 0xFFFFFFFFu);
    EXPECT_EQ(offered, 900000000u);
    EXPECT_EQ(talk.upperTopic, "Diplomacy:NewConcern_1");
}

TEST_F(TradeTest, APeaceWhoseWarStartLiesPastTheTurnDividesSafely) {
    human->relations[1] = kRelationWar;
    other->relations[0] = kRelationWar;
    // The size of the figure is the turn and the minus sign marks the side that was attacked. Here
    // it is 201 in turn 200, so the war has lasted 200 - 201 = -1 turns, and the pricing has to
    // get through its division with that.
    other->warDeclaredTurn[0] = -(galaxy->turn + 1);
    human->militaryMight = 0;
    other->militaryMight = 2000000;
    talk.AddPeaceTreatyBoth();
    uint32_t offered = 0;
    uint32_t asked = 0;
    EXPECT_EQ(talk.EvaluateOffer(nullptr, &offered, &asked, true), kTradeRefused);
    EXPECT_GT(asked, 0u);
    EXPECT_NE(talk.offerFlags & 0x10u, 0u) << "a peace treaty is asked";
}

TEST_F(TradeTest, TheAmountPopupSettlesOnTheFirstAcceptableAmount) {
    // 160 influence points are asked (worth 320); the human player gives 500 credits.
    talk.SetInfluenceItem(160, 1);
    // The arguments are the giving side, the starting amount and the limit. 500 is already
    // acceptable, so the walk goes down to the lowest amount that still is.
    EXPECT_EQ(talk.BalanceCredits(0, 500, 1000), 320u);
    // No money item was on the list before, so BalanceCredits has put it there itself and left it
    // at the settled amount.
    ASSERT_NE(talk.offer.Find(true, TradeItemKind::Money, kTradeMoneyCredits), nullptr);
    EXPECT_EQ(talk.offer.Find(true, TradeItemKind::Money, kTradeMoneyCredits)->amount, 320u);
    // From a refused start the walk goes up to the first acceptable amount.
    EXPECT_EQ(talk.BalanceCredits(0, 100, 1000), 320u);
    // Out of reach under the limit: the amount stays.
    EXPECT_EQ(talk.BalanceCredits(0, 100, 300), 100u);
}

TEST_F(TradeTest, TheExecutedTradeMovesEachItemItsGiverStillHolds) {
    classTech& optics = Tech("Optics", 100);
    UseTree(*human);
    UseTree(*other);
    other->MarkTechKnown(optics.id);
    classPlanet& theirs = Colony(3, 1, 1500, "Theirs");
    classPlanet& gone = Colony(4, 2, 1500, "Gone");
    Civ(2, "Third");
    // With 400 credits handed over, 1000 becomes 600 and 50 becomes 450.
    human->treasury = 1000;
    other->treasury = 50;
    talk.SetMoneyItem(400, 0);
    talk.AddTechItem(optics.id, 1);
    talk.AddPlanetItem(theirs.GetId());
    // An item naming a planet the other civilization no longer owns, and a treaty whose party
    // lies outside the civilization table.
    talk.offer.other.push_back(TradeItem{TradeItemKind::Planet, static_cast<uint32_t>(gone.GetId()), 1, "Gone"});
    // Pushed straight onto the list, past the checks of the Add calls, so ExecuteTrade has to make
    // its own. The last slot is 35, which puts 40 outside the table.
    talk.offer.other.push_back(TradeItem{TradeItemKind::Treaty, TradeTreatyValue(kTradeTreatyAttack, 40), 1, "x"});
    talk.ExecuteTrade();
    EXPECT_EQ(human->treasury, 600);
    EXPECT_EQ(other->treasury, 450);
    EXPECT_TRUE(human->HasTech(optics.id));
    EXPECT_EQ(theirs.GetOwner(), 0);
    EXPECT_EQ(gone.GetOwner(), 2) << "not the giver's to give";
    // Both sides note the turn of the talk; FindNextCivilization later passes over whoever was
    // spoken to this turn.
    EXPECT_EQ(human->lastTalkTurn[1], galaxy->turn);
    EXPECT_EQ(other->lastTalkTurn[0], galaxy->turn);
    EXPECT_FALSE(talk.closeRequested);
}

TEST_F(TradeTest, ATradedTechnologyIsTheGiversEntryWithPrerequisitesOnlyForTheCurrentResearch) {
    Tech("Origin"); // technology 0 every civilization knows
    classTech& basics = Tech("Basics", 100);
    classTech& optics = Tech("Optics", 100, 3, {basics.id});
    UseTree(*other);
    other->MarkTechKnown(basics.id);
    other->MarkTechKnown(optics.id);
    // The giver's own entry grants more than the galaxy's definition.
    Entry(optics.id).abilities[kAbilityTrade] = 7;
    const struct {
        const char* treeName;
        bool currentResearch;
    } cases[] = {{"HumanTreeA", false}, {"HumanTreeB", true}};
    for (const auto& c : cases) {
        // A tree of its own for each case, so that the entry copied in the first cannot answer for
        // the second.
        human->techTree = galaxy->FindOrAddGameTechTree(c.treeName);
        human->ResizeTechProgress(galaxy->techCount);
        // Back to 0, so that the 7 expected below comes from this trade alone.
        human->assignedAbilities[kAbilityTrade] = 0;
        human->currentResearch = c.currentResearch ? optics.id : -1;
        talk.offer.Clear();
        ASSERT_TRUE(talk.AddTechItem(optics.id, 1));
        talk.ExecuteTrade();
        EXPECT_TRUE(human->HasTech(optics.id)) << c.treeName;
        ASSERT_NE(human->techTree->FindEntryByID(optics.id, true), nullptr);
        // The receiver's tree gets the giver's entry, with its ability of 7, and not the galaxy's
        // plainer definition.
        EXPECT_EQ(human->techTree->FindEntryByID(optics.id, true)->abilities[kAbilityTrade], 7) << c.treeName;
        EXPECT_EQ(human->assignedAbilities[kAbilityTrade], 7) << c.treeName;
        // Basics comes along only when the human player was researching Optics; otherwise Optics
        // arrives without its prerequisite.
        EXPECT_EQ(human->HasTech(basics.id), c.currentResearch) << c.treeName;
    }
}

// A technology the human player takes in a trade is appended to the game's list of traded
// technologies; the list and its nodes are freed once when the module lets its tables go (the node
// was once a list of its own as well, freed twice at the program's end).
TEST_F(TradeTest, ATradedTechnologyJoinsTheGamesListAndIsFreedOnceWithIt) {
    // Takes id 0, so that the two technologies traded below have ids above it.
    Tech("Origin");
    const int32_t optics = Tech("Optics", 100).id;
    const int32_t lenses = Tech("Lenses", 100).id;
    UseTree(*human);
    UseTree(*other);
    other->MarkTechKnown(optics);
    human->MarkTechKnown(lenses);
    galaxy->techIdList = NewTechIdList();
    // Counted after the game's own list is made, so any further list would show as a higher count.
    const size_t lists = CountTechIdLists();
    ASSERT_TRUE(talk.AddTechItem(optics, 1));
    // Given away by the human player, so it must stay off the list: two nodes are expected below,
    // the empty first one and Optics, where listing both would make three.
    ASSERT_TRUE(talk.AddTechItem(lenses, 0));
    talk.ExecuteTrade();
    ASSERT_TRUE(human->HasTech(optics));
    // Only what the human player received is listed, after the list's empty first node.
    ASSERT_EQ(galaxy->techIdList->Count(), 2u);
    EXPECT_EQ(static_cast<classTechIDList*>(galaxy->techIdList->GetNext())->techId, optics);
    EXPECT_EQ(CountTechIdLists(), lists) << "a traded technology is a node of the game's list, not a list";
    // The module's tables free the list in the next call, so the galaxy's pointer is dropped first
    // and does not outlive it.
    galaxy->techIdList = nullptr;
    ResetGalaxyModuleTables();
    EXPECT_EQ(CountTechIdLists(), 0u);
}

TEST_F(TradeTest, OnlyATechnologyThatChangesTheMapMarksItsLayers) {
    constexpr int32_t kTradeRangeAbility = 22;
    UseTree(*human);
    UseTree(*other);
    CSectorMapper* mapper = GetGlobalSectorMapper();
    ASSERT_NE(mapper, nullptr);
    // The ability decides, not the direction of the trade: range marks the layers whether it is
    // received or given, and trade marks them in neither case.
    const struct {
        const char* name;
        int32_t ability;
        bool fromOther;
        bool marks;
    } cases[] = {
        {"Trade", kAbilityTrade, true, false},       {"Range", kTradeRangeAbility, true, true},
        {"Culture", kAbilityInfluence, true, true},  {"Trade2", kAbilityTrade, false, false},
        {"Range2", kTradeRangeAbility, false, true},
    };
    for (const auto& c : cases) {
        classTech& tech = Tech(c.name, 100);
        // Each new technology raises the count, so both progress tables have to grow before one of
        // them marks it as known.
        human->ResizeTechProgress(galaxy->techCount);
        other->ResizeTechProgress(galaxy->techCount);
        Entry(tech.id).abilities[static_cast<size_t>(c.ability)] = 5;
        (c.fromOther ? other : human)->MarkTechKnown(tech.id);
        // The mapper is global and both flags stay set once marked, so they are cleared before
        // each trade.
        galaxy->zocDirty = 0;
        mapper->SetZocDirty(0);
        talk.offer.Clear();
        ASSERT_TRUE(talk.AddTechItem(tech.id, c.fromOther ? 1 : 0)) << c.name;
        talk.ExecuteTrade();
        EXPECT_TRUE((c.fromOther ? human : other)->HasTech(tech.id)) << c.name;
        EXPECT_EQ(galaxy->zocDirty != 0, c.marks) << c.name;
        EXPECT_EQ(mapper->IsZocDirty(), c.marks) << c.name;
    }
}

TEST_F(TradeTest, AGoodThePlayerGivesKeepsTheComputersRecordButChangesItsOrigin) {
    // The records in slot 3 differ in name, ability and amount, which shows what is copied and
    // what is kept.
    human->bonusRecords[3] = AbilityBonusRecord{10, 0, kAbilityTrade, 5, 0.5f, 0.0f, "Silk"};
    other->bonusRecords[3] = AbilityBonusRecord{0, -1, kAbilityMorale, 2, 0.25f, 0.0f, "Spice"};
    other->bonusRecords[4] = AbilityBonusRecord{10, 1, kAbilityResearch, 9, 0.75f, 0.0f, "Ink"};
    // The item's value, 3, is the slot of the bonus record.
    talk.offer.human.push_back(TradeItem{TradeItemKind::TradeGoods, 3, 1, "Silk"});
    talk.offer.other.push_back(TradeItem{TradeItemKind::TradeGoods, 4, 1, "Ink"});
    talk.ExecuteTrade();
    const AbilityBonusRecord& given = other->bonusRecords[3];
    // Only the kind and the civilization change, from 0 to 10 and from -1 to 0; the rest of the
    // computer's record stays as it was.
    EXPECT_EQ(given.kind, 10);
    EXPECT_EQ(given.civilization, 0);
    EXPECT_EQ(given.name, "Spice");
    EXPECT_EQ(given.abilityIndex, kAbilityMorale);
    EXPECT_EQ(given.amount, 2);
    // The player takes the good whole, marked as the other civilization's.
    const AbilityBonusRecord& taken = human->bonusRecords[4];
    EXPECT_EQ(taken.kind, 10);
    EXPECT_EQ(taken.civilization, 1);
    EXPECT_EQ(taken.name, "Ink");
    EXPECT_EQ(taken.amount, 9);
}

TEST_F(TradeTest, ADeclarationOfWarClosesTheWindowAfterTheTrade) {
    talk.offer.human.push_back(TradeItem{TradeItemKind::Treaty, TradeTreatyValue(kTradeTreatyDeclareWar, 0), 1, "War"});
    // The mode follows from what lies on the lists, and the war treaty makes it a declaration.
    talk.HumanSpeaks();
    EXPECT_EQ(talk.mode, kTradeModeDeclareWar);
    talk.SendOffer();
    EXPECT_EQ(human->GetRelation(1), kRelationWar);
    EXPECT_TRUE(talk.closeRequested);
}

TEST_F(TradeTest, ASecondDemandWithinTwoYearsIsRefused) {
    other->relations[0] = 6;
    other->treasury = 5000;
    // Credits are asked and nothing is offered in return, which is what makes HumanSpeaks choose a
    // demand.
    talk.SetMoneyItem(10, 1);
    human->militaryMight = 1000;
    human->grossIncome = 1000;
    talk.HumanSpeaks();
    ASSERT_EQ(talk.mode, kTradeModeDemand);
    // Met once: a weak giver meets a small demand from a much stronger player.
    other->diplomacyMemory[3][0] = galaxy->year - 1;
    talk.OtherCivReplies();
    EXPECT_EQ(talk.lastVerdict, kTradeRefused);
    EXPECT_EQ(talk.upperTopic, "AI_BLACKMAIL_REJECT_FRIENDS_TOO_SOON");
    EXPECT_EQ(other->treasury, 5000);
    // The difference is now 2250 - 2255 = -5. A bare test for less than two years would still
    // refuse, so years ahead have to be ruled out separately.
    other->diplomacyMemory[3][0] = galaxy->year + 5;
    talk.OtherCivReplies();
    EXPECT_NE(talk.upperTopic, "AI_BLACKMAIL_REJECT_FRIENDS_TOO_SOON") << "a year in the future counts as none";
}

TEST_F(TradeTest, TributeFromAPlayerWithoutColoniesDemandsNoPlanet) {
    other->relations[0] = 3;
    human->relations[1] = 3;
    // With no credits to take, the tribute turns into a demand for a planet, and the human player
    // has none of those either.
    human->treasury = 0;
    talk.mode = kTradeModeTribute;
    talk.OtherCivReplies();
    EXPECT_EQ(talk.upperTopic, "AI_TRIBUTE_DEMAND_PLANET_INSTEAD");
    EXPECT_TRUE(talk.offer.human.empty()) << "no colony to take";
    // The talk stays locked until the demand is answered.
    EXPECT_TRUE(talk.locked);
    // Close while the demand waits refuses it and keeps the talk open.
    talk.OnLeave(true);
    EXPECT_FALSE(talk.closeRequested);
    EXPECT_EQ(talk.mode, kTradeModeProposal);
    EXPECT_FALSE(talk.locked);
}

TEST_F(TradeTest, SwitchingWrapsWithinTheCivilizationTable) {
    classCivilization& last = Civ(35, "Last");
    human->relations[35] = 5;
    last.relations[0] = 5;
    // Any turn other than the current one leaves a civilization free to be chosen. Slot 1 gets the
    // current turn and is passed over.
    human->lastTalkTurn[35] = -100;
    human->lastTalkTurn[1] = galaxy->turn;
    EXPECT_EQ(talk.FindNextCivilization(+1), 35);
    ASSERT_TRUE(talk.SwitchCivilization(35));
    // The search goes on from slot 35 to the start of the table, where slot 0 is the human player.
    EXPECT_EQ(talk.FindNextCivilization(+1), -1) << "slot 1 was spoken to this turn; no slot 36 is read";
    human->lastTalkTurn[1] = 0;
    EXPECT_EQ(talk.FindNextCivilization(+1), 1);
    // Only one other civilization is left to talk to, so both directions end at it.
    EXPECT_EQ(talk.FindNextCivilization(-1), 1);
}

namespace {
// A starbase of the owner on the tile, filed in the sector map.
classStarShip& StarbaseAt(classStarShip& ship, int32_t column, int32_t row) {
    ship.pStarbase = std::make_unique<classStarbase>(0);
    ship.SetSectorMapper(GetGlobalSectorMapper());
    // A tile is 100 units wide and the extra 50 puts the ship in its middle: column 5 becomes 550.
    ship.SetPositionXYZ(static_cast<float>(column * 100 + 50), static_cast<float>(row * 100 + 50), 0.0f);
    // Comes after the mapper and the position are set, because the starbase rule counts ships by
    // sector.
    ship.UpdateSector();
    return ship;
}
} // namespace

TEST_F(TradeTest, TheStarbaseRuleLetsAFourthStarbaseInAndRefusesAFifth) {
    // The human player holds three starbases in the sector; the other civilization offers two.
    for (int32_t i = 0; i < 3; ++i) {
        StarbaseAt(Ship(0, 0, 0, kShipAbilityStarbase), 5, 5);
    }
    classStarShip& first = StarbaseAt(Ship(1, 0, 0, kShipAbilityStarbase), 5, 6);
    classStarShip& second = StarbaseAt(Ship(1, 0, 0, kShipAbilityStarbase), 6, 5);
    classStarShip& elsewhere = StarbaseAt(Ship(1, 0, 0, kShipAbilityStarbase), 60, 60);
    // The rule works by sector and not by tile, so the test depends on (5,6) and (6,5) sharing one
    // and on (60,60) lying in another.
    ASSERT_EQ(first.GetSectorKey(), second.GetSectorKey());
    ASSERT_NE(first.GetSectorKey(), elsewhere.GetSectorKey());
    ASSERT_EQ(human->CountOwnShipsAt(first.GetSectorKey(), 0), 3);
    // Three held: one more may come.
    EXPECT_EQ(talk.StarbaseRuleOnAdd(first.GetId()), -1);
    ASSERT_TRUE(talk.AddShipItem(first.GetId()));
    // Transfers are counted as a net change: one more for the receiver, one fewer for the giver.
    EXPECT_EQ(talk.CountStarbaseTransfers(first.GetSectorKey(), 0), 1);
    EXPECT_EQ(talk.CountStarbaseTransfers(first.GetSectorKey(), 1), -1);
    // Three held and one coming make four: a fifth is refused, naming the receiver.
    EXPECT_EQ(talk.StarbaseRuleOnAdd(second.GetId()), 0);
    EXPECT_EQ(talk.StarbaseRuleOnAdd(elsewhere.GetId()), -1) << "another sector";
    // Taking the first back leaves everyone within four.
    EXPECT_EQ(talk.StarbaseRuleOnRemove(first.GetId()), -1);
    // A fifth base of the other civilization there: taking the offered one back would leave it five.
    for (int32_t i = 0; i < 3; ++i) {
        StarbaseAt(Ship(1, 0, 0, kShipAbilityStarbase), 5, 6);
    }
    // The other civilization now holds first, second and three more. With first on the list it
    // would keep four; taken back, it would keep five.
    EXPECT_EQ(talk.StarbaseRuleOnRemove(first.GetId()), 1);
    EXPECT_EQ(talk.StarbaseRuleOnAdd(Ship(0, 0, 0, 0).GetId()), -1) << "not a starbase";
}

TEST_F(TradeTest, ATruckHandedOverLeavesAMiningBaseTileAndStopsWork) {
    CAsteroidField built;
    // A base id marks the field as built on; the second field keeps its initial state.
    built.SetMiningBaseId(3);
    CAsteroidField open;
    struct Case {
        CAsteroidField* field;
        bool moves;
    } cases[] = {{&built, true}, {&open, false}};
    for (const Case& c : cases) {
        classStarShip& truck = Ship(0, 0, 0, kShipAbilitySpaceTruck);
        truck.SetSectorMapper(GetGlobalSectorMapper());
        // 1050 / 100 puts the truck on tile 10,10, which the check for a move compares against.
        truck.SetPositionXYZ(1050.0f, 1050.0f, 0.0f);
        truck.UpdateSector();
        // The field is tied to the truck only through this pointer. Whether the tile carries a
        // mining base therefore has to be settled before the handover clears it.
        truck.pTruckJobTarget = c.field;
        truck.nTruckJobTurns = 2;
        talk.offer.Clear();
        ASSERT_TRUE(talk.AddShipItem(truck.GetId()));
        talk.ExecuteTrade();
        EXPECT_EQ(truck.GetOwner(), 1);
        EXPECT_FALSE(truck.IsConstructing());
        EXPECT_EQ(truck.pTruckJobTarget, nullptr);
        const bool moved = truck.GetTileX() != 10 || truck.GetTileY() != 10;
        EXPECT_EQ(moved, c.moves) << "to " << truck.GetTileX() << "," << truck.GetTileY();
    }
    // The map is told which tiles the handed-over ship's sensors covered: its tile plus and
    // minus its range, the lower corner kept on the map.
    const auto events = hooks.CallsNamed("SendMapViewEvent");
    // Stops the test here, since back() on an empty list is undefined.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().code, 1037);
    const classStarShip& last = *ships.back();
    const int32_t reach = std::max(last.GetSensorRange(), 0);
    // Held at 0 because the column is packed into the low bits: a negative one would set the high
    // bits as well and wipe out the row.
    const int32_t corner = std::max(last.GetTileX() - reach, 0);
    const int32_t top = std::max(last.GetTileY() - reach, 0);
    // The row goes above bit 16 and the column below it. With a range of 3 the corner of tile
    // 10,10 would be 7,7, which packs to 7 * 65536 + 7 = 458759.
    EXPECT_EQ(events.back().text, std::to_string((static_cast<intptr_t>(top) << 16) | corner));
}

TEST_F(TradeTest, TheReportsDescribeTheOtherCivilization) {
    classCivilization& ally = Civ(2, "Allies");
    classCivilization& friends = Civ(3, "Friends");
    classCivilization& neutral = Civ(4, "Neutrals");
    classCivilization& enemy = Civ(5, "Enemies");
    // Both sides of the borders: 9 is listed as an ally, 8 as a friend, and 7 is the highest
    // relation that goes unlisted.
    other->relations[2] = 9;
    other->relations[3] = 8;
    other->relations[4] = 7;
    other->relations[5] = kRelationWar;
    const std::string relations = talk.BuildReport(2);
    EXPECT_NE(relations.find(GameString("Diplomacy", "AlliedWith") + std::string(" ") + ally.displayName),
              std::string::npos)
        << relations;
    EXPECT_NE(relations.find(GameString("Diplomacy", "FriendsWith") + std::string(" ") + friends.displayName),
              std::string::npos);
    EXPECT_NE(relations.find(GameString("Diplomacy", "AtWarWith") + std::string(" ") + enemy.displayName),
              std::string::npos);
    EXPECT_EQ(relations.find(neutral.displayName), std::string::npos) << "relations 2-7 are not listed";
    EXPECT_EQ(relations.find(human->displayName), std::string::npos) << "at 5";
    // No income: both shares read 0 percent.
    other->grossIncome = 0;
    const std::string trade = talk.BuildReport(1);
    EXPECT_NE(trade.find('\n'), std::string::npos);
    EXPECT_EQ(trade.find("100"), std::string::npos) << trade;
    // The viewpoint of a neutral attitude, and technologies both know by name.
    other->grudge[0] = 1.0f;
    const std::string view = talk.BuildReport(3);
    EXPECT_NE(view.find(GameString("Diplomacy", "Viewpoint_2")), std::string::npos) << view;
    // The list starts at id 1: a technology of id 0 both know is not named.
    classTech& basics = Tech("Basics", 100);
    classTech& optics = Tech("Optics", 100);
    classTech& lasers = Tech("Lasers", 100);
    // No technology was made before it in this test, so Basics gets id 0, and the check on its
    // missing name depends on that.
    ASSERT_EQ(basics.id, 0);
    UseTree(*human);
    UseTree(*other);
    for (classCivilization* civ : {human, other}) {
        civ->MarkTechKnown(basics.id);
        civ->MarkTechKnown(optics.id);
    }
    other->MarkTechKnown(lasers.id);
    const std::string techs = talk.BuildReport(4);
    EXPECT_EQ(techs.find("Basics"), std::string::npos) << techs;
    EXPECT_NE(techs.find("Optics"), std::string::npos) << techs;
    EXPECT_EQ(techs.find("Lasers"), std::string::npos) << "only the other knows it";
    // Reports are numbered 1 to 5; the numbers on either side give empty text.
    EXPECT_EQ(talk.BuildReport(0), "");
    EXPECT_EQ(talk.BuildReport(6), "");
    EXPECT_FALSE(talk.BuildReport(5).empty());
}

TEST(TradeTexts, PlaceholdersAreReplacedInOnePass) {
    // The first replacement contains the second tag. A repeated search would turn it into "Empire
    // Lasers", while a single pass leaves inserted text alone.
    const std::vector<std::pair<std::string, std::string>> fills = {{"[YourEmpireName]", "Empire [Tech]"},
                                                                    {"[Tech]", "Lasers"}};
    EXPECT_EQ(ReplaceTagsInOnePass("[YourEmpireName] wants [Tech].", fills), "Empire [Tech] wants Lasers.");
    EXPECT_EQ(ReplaceTagsInOnePass("[CashValue] [", fills), "[CashValue] [") << "unknown placeholders stay";
    EXPECT_EQ(ReadAmountAtFirstDigit("Credits: 250"), 250u);
    EXPECT_EQ(ReadAmountAtFirstDigit("no digits"), 0u);
    // Too large for 32 bits, so the amount stops at the highest value instead of wrapping.
    EXPECT_EQ(ReadAmountAtFirstDigit("99999999999"), 0xFFFFFFFFu);
    // The treaty kind fills the upper 16 bits and the civilization the lower: 56 * 65536 + 7 =
    // 3670023.
    EXPECT_EQ(TradeTreatyValue(kTradeTreatyAttack, 7), (56u << 16) | 7u);
}

TEST_F(TradeTest, GiftsAreTakenWithTheirThanksAndStillTransferred) {
    human->treasury = 1000;
    talk.SetMoneyItem(100, 0);
    talk.HumanSpeaks();
    ASSERT_EQ(talk.mode, kTradeModeGift);
    // Within 10 turns of the last gift: insincere thanks, the credits still change hands.
    other->diplomacyMemory[1][0] = galaxy->turn - 3;
    talk.SendOffer();
    EXPECT_EQ(talk.upperTopic, "AI_INSINCERE_THANKS");
    EXPECT_EQ(human->treasury, 900);
    // At war: scoffed at, and taken.
    human->relations[1] = kRelationWar;
    other->relations[0] = kRelationWar;
    // The amount and the mode are set anew, since the first gift has already been carried out.
    talk.SetMoneyItem(50, 0);
    talk.mode = kTradeModeGift;
    talk.SendOffer();
    EXPECT_EQ(talk.upperTopic, "AI_SCOFF_AT_BRIBE");
    // 900 - 50 = 850: the credits are taken although the reply is scornful.
    EXPECT_EQ(human->treasury, 850);
    EXPECT_TRUE(talk.offer.Empty());
}

TEST_F(TradeTest, AGreetingAtWarFromAMuchStrongerAttackerIsItsVictoryCry) {
    human->relations[1] = kRelationWar;
    other->relations[0] = kRelationWar;
    // The attacker keeps the turn as a positive figure, 170, and the attacked side the same turn
    // as a negative one, which is how the greeting can tell them apart.
    other->warDeclaredTurn[0] = galaxy->turn - 30;
    human->warDeclaredTurn[1] = -(galaxy->turn - 30);
    other->militaryMight = 1000;
    // 1000 against 400 is 2.5 times the might and counts as certain victory. Against 600 it is
    // about 1.67 times, which is only winning.
    human->militaryMight = 400;
    talk.mode = kTradeModeGreeting;
    talk.OtherCivReplies();
    EXPECT_EQ(talk.upperTopic, "AI_WELCOME_ATTACKER_DEFINATE_VICTOR");
    human->militaryMight = 600;
    talk.OtherCivReplies();
    EXPECT_EQ(talk.upperTopic, "AI_WELCOME_ATTACKER_WINNING");
}
