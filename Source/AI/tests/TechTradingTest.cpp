// Technology trading between computer civilizations and the announcements to the human player.
#include "AITestSupport.h"

#include "Rules/TechTree.h"

namespace {

// Each test makes its technologies with Traded first and then hands their ids to Partners, which
// builds the two civilizations around them. TradeTechnologies is then called repeatedly, and
// HasTech shows whether a swap took place.
class TechTradingTest : public AITest {
protected:
    void SetUp() override {
        AITest::SetUp();
        Tech("Root");
        // Slot 0 stands for the human player here; the announcement test later deletes this
        // civilization to leave the game without one.
        g_currentPlayer = 0;
        UseTree(AICiv(0));
    }
    // Writes the same trading values to the technology and to its tree entry, so that the two
    // agree whichever is read. The returned id is what MarkTechKnown and HasTech take.
    int32_t Traded(const std::string& name, int32_t canBeTraded = 1, int32_t willingness = 50, int32_t cost = 100) {
        classTech* tech = galaxy->FindOrAddTech(name.c_str());
        tech->displayName = name;
        tech->cost = cost;
        tech->aiValue = 10;
        tech->canBeTraded = canBeTraded;
        tech->willingnessToTrade = willingness;
        CTechTreeEntry* entry = galaxy->CreateTechTreeEntry(name.c_str(), tech->id, true);
        entry->aiValue = 10;
        entry->canBeTraded = canBeTraded;
        entry->willingnessToTrade = willingness;
        entry->cost = cost;
        Tree().AddEntry(entry);
        return tech->id;
    }
    // Two clever computer civilizations that talked long ago, each knowing one technology.
    std::pair<classCivilization*, classCivilization*> Partners(int32_t mine, int32_t theirs) {
        auto& civ = AICiv(1, kPersonalityGeneral, 100);
        auto& other = AICiv(2, kPersonalityGeneral, 100);
        for (classCivilization* c : {&civ, &other}) {
            UseTree(*c);
            c->MarkTechKnown(0);
        }
        civ.MarkTechKnown(mine);
        other.MarkTechKnown(theirs);
        Meet(civ, other, 6);
        // With talks at turn 0, turn 100 leaves a long silence; a test that wants recent talks
        // moves lastTalkTurn closer to this number.
        galaxy->turn = 100;
        return {&civ, &other};
    }
};

TEST_F(TechTradingTest, TwoComputerPlayersSwapTechnologiesOfNearlyEqualWorth) {
    // Worth 110^0.8 = 43 against 100^0.8 = 39: the quotient 43 / 40 is exactly 1.
    const int32_t a = Traded("Alpha", 1, 50, 110);
    const int32_t b = Traded("Beta");
    auto [civ, other] = Partners(a, b);
    // One call need not bring a trade, so up to 300 are made, ending as soon as the swap is seen.
    for (int32_t i = 0; i < 300 && !civ->HasTech(b); ++i) {
        civ->TradeTechnologies(other);
    }
    EXPECT_TRUE(civ->HasTech(b));
    EXPECT_TRUE(other->HasTech(a));
}

TEST_F(TechTradingTest, UntradeableUnwillingOrUnequalTechnologiesAreRefused) {
    struct Case {
        int32_t canBeTraded;
        int32_t willingness;
        int32_t cost;
    };
    // Not tradeable; willingness between 1 and 49; worth quotient 0 (equal costs); far apart.
    const Case cases[] = {{0, 50, 90}, {1, 30, 90}, {1, 50, 100}, {1, 50, 1000}};
    int32_t n = 0;
    for (const Case& c : cases) {
        // The counter gives each round fresh names, since FindOrAddTech would otherwise find the
        // technology of an earlier round. Cost 90 is worth 36, and 39 / 37 is 1, so in the first
        // two cases worth is no obstacle and only the flag or the willingness can refuse the
        // trade.
        const int32_t a = Traded("Mine" + std::to_string(n), 1, 50, 100);
        const int32_t b = Traded("Theirs" + std::to_string(n++), c.canBeTraded, c.willingness, c.cost);
        auto [civ, other] = Partners(a, b);
        for (int32_t i = 0; i < 300; ++i) {
            civ->TradeTechnologies(other);
        }
        EXPECT_FALSE(civ->HasTech(b)) << c.canBeTraded << " " << c.willingness << " " << c.cost;
        EXPECT_FALSE(other->HasTech(a));
        // Partners fills slots 1 and 2 anew each round, so both are emptied here; civ and other
        // are dangling from here on.
        for (int32_t slot : {1, 2}) {
            delete galaxy->civs[static_cast<size_t>(slot)];
            galaxy->civs[static_cast<size_t>(slot)] = nullptr;
        }
    }
}

TEST_F(TechTradingTest, NoTradeSoonAfterTalksOrWhenTradingIsSwitchedOff) {
    const int32_t a = Traded("Alpha", 1, 50, 110);
    const int32_t b = Traded("Beta");
    auto [civ, other] = Partners(a, b);
    // Talks five turns before turn 100 are too recent for a trade.
    civ->lastTalkTurn[2] = 95;
    for (int32_t i = 0; i < 300; ++i) {
        civ->TradeTechnologies(other);
    }
    EXPECT_FALSE(civ->HasTech(b));
    // Puts the talks 100 turns back, so that only the game option set next can still prevent the
    // swap.
    civ->lastTalkTurn[2] = 0;
    galaxy->SetGameOption(0, 1);
    for (int32_t i = 0; i < 300; ++i) {
        civ->TradeTechnologies(other);
    }
    EXPECT_FALSE(civ->HasTech(b));
}

TEST_F(TechTradingTest, AnnouncementsReachTheHumanPlayerWithTheSpeakersPortrait) {
    auto& civ = AICiv(1);
    civ.portrait = "gfx\\speaker.png";
    civ.Announce(77);
    civ.Announce(69);
    const auto greetings = hooks.CallsNamed("QueueAlienGreeting");
    ASSERT_EQ(greetings.size(), 2u);
    EXPECT_EQ(greetings[0].code, 1);
    // The portrait path has 15 characters; the sixteenth is the bar that ends it.
    EXPECT_EQ(greetings[0].text.substr(0, 16), "gfx\\speaker.png|");
    // The trespass warning also leaves a record in the human player's message history.
    EXPECT_EQ(galaxy->civs[0]->GetMessageHistoryCount(), 1);
    // Without a human player nothing is said.
    delete galaxy->civs[0];
    galaxy->civs[0] = nullptr;
    civ.Announce(77);
    // The recorded calls accumulate, so a count still at two means the third announcement queued
    // nothing.
    EXPECT_EQ(hooks.CallsNamed("QueueAlienGreeting").size(), 2u);
}

} // namespace
