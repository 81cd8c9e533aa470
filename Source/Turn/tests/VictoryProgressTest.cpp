// The victory progress figures as the victory page shows them: at the start, midway and at a win,
// with a kind switched off, and the ascension leader.
#include "Core/GameTexts.h"
#include "Galaxy/AscensionCrystal.h"
#include "TestSupport/TurnTestFixture.h"

#include <cmath>

namespace {
// The same id goes into specialTechIds[1] during SetUp, so the research figures are measured along
// the path to technology 3.
constexpr int32_t kProgressTestVictoryTech = 3;

class VictoryProgressTest : public TurnTest {
protected:
    void SetUp() override {
        TurnTest::SetUp();
        galaxy->specialTechIds[1] = kProgressTestVictoryTech;
        // Year 2230 lies past the point where culture starts to count: the culture table below
        // expects 0 in 2227 and real figures in 2230.
        galaxy->year = 2230;
        human = AddCiv(0);
        rival = AddCiv(1);
        // The victory technology needs 1 and 2; 2 needs 1.
        Entry(3).prerequisites = {1, 2, -1, -1, -1, -1, -1, -1, -1, -1};
        // Unused prerequisite slots hold -1. Because 1 is needed by both 3 and 2, the walk from 3
        // reaches it twice, and the counts checked below depend on that.
        Entry(2).prerequisites = {1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
        Entry(1).prerequisites.fill(-1);
        for (int32_t id = 1; id <= 3; ++id) {
            // Equal costs let one research cost, c, describe all three technologies in the
            // expected figures.
            Entry(id).cost = 5000;
        }
    }
    CTechTreeEntry& Entry(int32_t id) { return *TestTechTree()->FindEntryByID(id, true); }
    // Leaving civ at -1 yields the human's figure. Kinds 0, 1, 2 and 4 are also the indexes of
    // their victorySwitches.
    uint32_t Progress(int32_t kind, std::string& text, int32_t civ = -1) {
        return galaxy->GetVictoryProgress(kind, text, civ);
    }
    static std::string Percent(int32_t value) { return std::to_string(value) + "%"; }

    classCivilization* human = nullptr;
    classCivilization* rival = nullptr;
};
} // namespace

TEST_F(VictoryProgressTest, ResearchAtTheStartMidwayAndAtTheWin) {
    const int32_t c = human->GetResearchCost(&Entry(1));
    // From 200 up, c / 100 is at least 2, so the midway divisor 2 * (c / 100) cannot be zero.
    ASSERT_GE(c, 200) << "every step of the path costs something";
    std::string text;
    // Start: the whole path is missing: the victory technology, 1 and 2 (and 1 again through 2).
    EXPECT_EQ(galaxy->CountMissingPrerequisites(&Entry(3), human), 3);
    EXPECT_EQ(galaxy->CountMissingResearch(&Entry(3), human), 2 * (c / 100) + 1);
    EXPECT_EQ(galaxy->CountKnownResearch(&Entry(3), human), 0);
    // The divisor is the missing research plus the victory technology's own c / 100. With c at 200
    // that is 5 + 2 = 7, and 100 / 7 is cut to 14.
    int32_t expected = 100 / (3 * (c / 100) + 1);
    EXPECT_EQ(Progress(1, text), static_cast<uint32_t>(expected));
    EXPECT_EQ(text, Percent(expected));
    // Midway: 1 is known, and counts once for 3 and once through 2.
    human->techProgress[1] = -1;
    EXPECT_EQ(galaxy->CountMissingResearch(&Entry(3), human), c / 100);
    // Known research is weighed by c / 98 but missing research by c / 100, each cut to a whole
    // number: a cost of 5000 counts 51 when known and 50 when missing.
    EXPECT_EQ(galaxy->CountKnownResearch(&Entry(3), human), 2 * (c / 98));
    expected = (1 + 2 * (c / 98)) * 100 / (2 * (c / 100));
    EXPECT_EQ(Progress(1, text), static_cast<uint32_t>(expected));
    EXPECT_EQ(text, Percent(expected));
    // The win: the victory technology is known.
    human->techProgress[kProgressTestVictoryTech] = -1;
    // Technology 2 is still unknown here, so the 100 comes from knowing the victory technology
    // itself, not from a completed path.
    EXPECT_EQ(Progress(1, text), 100u);
    EXPECT_EQ(text, "100%");
    // The rival's figure is its own.
    EXPECT_EQ(Progress(1, text, 1), static_cast<uint32_t>(100 / (3 * (c / 100) + 1)));
    // The switch outranks the research already won: the figure drops to 0 and the text becomes the
    // localized OFF instead of a percentage.
    galaxy->victorySwitches[1] = 0;
    EXPECT_EQ(Progress(1, text), 0u);
    EXPECT_EQ(text, GameString("OptionsMenu", "OFF"));
}

TEST_F(VictoryProgressTest, CultureShares) {
    struct Case {
        const char* what;
        int32_t share, countdown, year, war, switchValue;
        uint32_t percent;
    } cases[] = {
        {"start", 0, 0, 2230, 0, 1, 0},
        {"midway", 38, 0, 2230, 0, 1, 45},
        {"75 rounds to the nearest", 75, 0, 2230, 0, 1, 89},
        {"76 leads", 76, 3, 2230, 0, 1, 93},
        {"the win", 80, 11, 2230, 0, 1, 100},
        {"too early", 80, 0, 2227, 0, 1, 0},
        {"at war", 80, 0, 2230, 1, 1, 0},
        {"switched off", 80, 0, 2230, 0, 0, 0},
    };
    // The rows share one galaxy, so each sets every input again and none depends on the row
    // before.
    for (const Case& c : cases) {
        human->territoryShare = c.share;
        galaxy->cultureWinCountdown = c.countdown;
        galaxy->year = c.year;
        galaxy->victorySwitches[0] = c.switchValue;
        // Relation 1 is war and 5 is not, which is what separates the "at war" row from the
        // others.
        human->relations[1] = c.war != 0 ? 1 : 5;
        std::string text;
        EXPECT_EQ(Progress(0, text), c.percent) << c.what;
        EXPECT_EQ(text,
                  c.switchValue == 1 ? Percent(static_cast<int32_t>(c.percent)) : GameString("OptionsMenu", "OFF"))
            << c.what;
        // The test never sets atWarWithMajor, so the call has to refresh it from the relations.
        // Rows that are switched off or before 2228 compare the field with itself and so claim
        // nothing about it.
        EXPECT_EQ(human->atWarWithMajor, c.switchValue == 1 && c.year >= 2228 ? c.war : human->atWarWithMajor)
            << c.what;
    }
}

TEST_F(VictoryProgressTest, AllianceAscensionPlanetsAndConquest) {
    // The third civilization gets two planets, which makes four in all for the planet shares
    // further down.
    classCivilization* third = AddCiv(2, 2);
    std::string text;
    EXPECT_EQ(Progress(2, text, 0), 0u) << "start: nobody allied";
    human->relations[1] = 9;
    EXPECT_EQ(Progress(2, text, 0), 50u) << "midway: one of two";
    EXPECT_EQ(text, "50%");
    // A civilization at war leaves the divisor too: one ally out of one remaining rival gives 100,
    // where one out of two gave 50.
    human->relations[2] = 1;
    EXPECT_EQ(Progress(2, text, 0), 100u) << "the one at war is not counted";
    galaxy->victorySwitches[2] = 0;
    EXPECT_EQ(Progress(2, text, 0), 0u);
    EXPECT_EQ(text, GameString("OptionsMenu", "OFF"));

    // Ascension is measured against 1000 points, so 500 points show as 50%.
    for (auto [points, percent] : {std::pair{0, 0u}, {500, 50u}, {1000, 100u}}) {
        human->ascensionPoints = points;
        EXPECT_EQ(Progress(4, text), percent) << points;
        EXPECT_EQ(text, Percent(static_cast<int32_t>(percent)));
    }
    galaxy->victorySwitches[4] = 0;
    EXPECT_EQ(Progress(4, text), 0u);

    // Four planets: one each of the human and the rival, two of the third.
    EXPECT_EQ(Progress(5, text), 25u);
    EXPECT_EQ(Progress(5, text, 2), 50u);
    EXPECT_EQ(text, "50%");
    third->dead = 1;
    EXPECT_EQ(Progress(5, text, 2), 50u) << "a dead owner still exists";

    // Filling the text first shows whether the call writes it: kind 3 replaces it with "0%", while
    // kind 9 must not touch it.
    text = "kept";
    EXPECT_EQ(Progress(3, text), 0u);
    EXPECT_EQ(text, "0%");
    text = "kept";
    EXPECT_EQ(Progress(9, text), 0u);
    EXPECT_EQ(text, "kept") << "an unknown kind leaves the text";
}

TEST_F(VictoryProgressTest, PlanetShareWithoutOwnedPlanets) {
    // Takes the owner from every planet, so the number of owned planets is zero; the share must
    // still be 0 with its text written.
    for (int32_t id = 0; id < galaxy->planetCount; ++id) {
        galaxy->planets[static_cast<size_t>(id)]->SetOwner(-1);
    }
    std::string text;
    EXPECT_EQ(galaxy->GetPlanetShare(text, -1), 0u);
    EXPECT_EQ(text, "0%");
}

TEST_F(VictoryProgressTest, AscensionLeader) {
    // The 7 proves that the out value is written even when there is no leader and null is
    // returned.
    int32_t turnsLeft = 7;
    EXPECT_EQ(galaxy->GetAscensionLeader(&turnsLeft), nullptr);
    EXPECT_EQ(turnsLeft, -1);
    human->ascensionPoints = 400;
    rival->ascensionPoints = 400;
    EXPECT_EQ(galaxy->GetAscensionLeader(&turnsLeft), human) << "the first of equals without crystals";
    EXPECT_EQ(turnsLeft, -1);
    auto* crystal = new CAscensionCrystal;
    crystal->SetOwner(1);
    galaxy->crystals[0] = crystal;
    EXPECT_EQ(galaxy->GetAscensionLeader(&turnsLeft), rival) << "the tie goes to the crystal owner";
    // One crystal brings the leader one point a turn here: 1000 - 400 leaves 600 turns, and 999
    // points leave 1.
    EXPECT_EQ(turnsLeft, 600);
    rival->ascensionPoints = 999;
    EXPECT_EQ(galaxy->GetAscensionLeader(&turnsLeft), rival);
    EXPECT_EQ(turnsLeft, 1);
    rival->ascensionPoints = 1200;
    EXPECT_EQ(galaxy->GetAscensionLeader(&turnsLeft), rival);
    // Points beyond 1000 give 0 turns left, not -200.
    EXPECT_EQ(turnsLeft, 0);
}
