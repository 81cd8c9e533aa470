// What each side of a negotiation may offer, kind by kind, without any window: trade goods held,
// treaties by relation and standing, planets and ships owned, technologies known, and nothing the
// offer already holds.
#include "TestSupport/CivTestSupport.h"

#include "Civs/TradeableItems.h"

#include <algorithm>

namespace {

class TradeableItemsTest : public CivTest {
protected:
    void SetUp() override {
        CivTest::SetUp();
        human = &Civ(0, "Zeriru");
        other = &Civ(1, "Vorev");
        human->relations[1] = kRelationFirstContact;
        other->relations[0] = kRelationFirstContact;
        galaxy->specialTechIds[kTradeAllianceTechIndex] = -1;
    }
    std::vector<int32_t> Items(bool humanSide, TradeItemKind kind) {
        return humanSide ? TradeableItems(*galaxy, *human, *other, true, kind, offer)
                         : TradeableItems(*galaxy, *other, *human, false, kind, offer);
    }
    static bool Has(const std::vector<int32_t>& items, int32_t value) {
        return std::find(items.begin(), items.end(), value) != items.end();
    }

    classCivilization* human = nullptr;
    classCivilization* other = nullptr;
    TradeOffer offer;
};

} // namespace

TEST_F(TradeableItemsTest, TreatiesFollowTheRelationAndTheSide) {
    struct Case {
        int32_t relation;
        bool humanSide;
        int32_t code;
        bool offered;
    };
    for (const Case& c : {Case{kRelationWar, true, kTradeTreatyPeace, true},
                          Case{kRelationFirstContact, true, kTradeTreatyPeace, false},
                          Case{kTradeFriendshipRelation, false, kTradeTreatyAlliance, true},
                          Case{kRelationFirstContact, false, kTradeTreatyAlliance, false},
                          Case{kRelationFirstContact, true, kTradeTreatySurrender, true},
                          Case{kRelationFirstContact, true, kTradeTreatyMakePeace, false},
                          Case{kRelationFirstContact, false, kTradeTreatyMakePeace, true},
                          Case{kRelationFirstContact, false, kTradeTreatyAttack, true},
                          // The human player has no party support behind an attack.
                          Case{kRelationFirstContact, true, kTradeTreatyAttack, false}}) {
        human->relations[1] = c.relation;
        other->relations[0] = c.relation;
        EXPECT_EQ(Has(Items(c.humanSide, TradeItemKind::Treaty), c.code), c.offered)
            << "relation " << c.relation << " human side " << c.humanSide << " code " << c.code;
    }
    // A treaty the offer holds for either party is not offered again.
    human->relations[1] = kRelationWar;
    other->relations[0] = kRelationWar;
    offer.other.push_back({TradeItemKind::Treaty, TradeTreatyValue(kTradeTreatyPeace, 1), 1, "Peace"});
    EXPECT_FALSE(Has(Items(true, TradeItemKind::Treaty), kTradeTreatyPeace));
}

TEST_F(TradeableItemsTest, PlanetsGoodsTechnologiesAndShipsOfTheSide) {
    Colony(1, 0);
    Colony(2, 0);
    Colony(3, 1);
    offer.human.push_back({TradeItemKind::Planet, 2, 1, "Planet2"});
    EXPECT_EQ(Items(true, TradeItemKind::Planet), (std::vector<int32_t>{1}));
    EXPECT_EQ(Items(false, TradeItemKind::Planet), (std::vector<int32_t>{3}));

    // A trade good the side holds and the other lacks.
    human->bonusRecords[4].kind = kTradeGoodRecordKind;
    human->bonusRecords[4].civilization = 0;
    human->bonusRecords[6].kind = kTradeGoodRecordKind;
    human->bonusRecords[6].civilization = 0;
    other->bonusRecords[6].kind = kTradeGoodRecordKind;
    EXPECT_EQ(Items(true, TradeItemKind::TradeGoods), (std::vector<int32_t>{4}));

    // A technology the side knows and the other does not, unless the game turns trading off (the
    // root, which every civilization knows, comes first).
    Tech("Root");
    const int32_t known = Tech("Lattice Drives").id;
    const int32_t shared = Tech("Ion Looms").id;
    UseTree(*human);
    UseTree(*other);
    human->MarkTechKnown(known);
    human->MarkTechKnown(shared);
    other->MarkTechKnown(shared);
    EXPECT_EQ(Items(true, TradeItemKind::Tech), (std::vector<int32_t>{known}));
    galaxy->SetGameOption(kGameOptionNoTechTrading, 1);
    EXPECT_TRUE(Items(true, TradeItemKind::Tech).empty());

    // Ships of a major civilization that is not at war with the human player; no constructor.
    other->civType = kCivTypeMajor;
    const int32_t warship = Ship(1, 5).GetId();
    Ship(1, 0, 0, kShipAbilityConstruct);
    EXPECT_EQ(Items(false, TradeItemKind::Ship), (std::vector<int32_t>{warship}));
    other->relations[0] = kRelationWar;
    EXPECT_TRUE(Items(false, TradeItemKind::Ship).empty());
    EXPECT_TRUE(Items(true, TradeItemKind::Money).empty()) << "money is not listed";
}
