// The research choices: focus normalisation, candidates, rules that steer the lottery and each
// personality's choice on a seeded stream.
#include "AITestSupport.h"

#include "AI/ResearchRules.h"
#include "Rules/TechTree.h"

#include <map>

namespace {

// Fixture for the research lottery. Its technologies all go into one shared tree, and a test adds
// its own before it calls ChooseResearch, so the candidates are exactly what that test registered.
// Each choice draws from the Planner random stream, which is why tests reseed that stream when
// they compare results.
class ResearchChoiceTest : public AITest {
protected:
    // The base set-up has to run first because it provides the galaxy. Root must be the first
    // technology added: Researcher marks technology 0 as known and relies on that being Root.
    void SetUp() override {
        AITest::SetUp();
        Tech("Root"); // technology 0, known to everyone
        // Research costs are those of the human player's game.
        g_currentPlayer = 0;
        UseTree(AICiv(0));
    }
    // A technology of the category and element, in the shared tree.
    int32_t ResearchTech(const std::string& name, const std::string& category, const std::string& element = "Tech",
                         int32_t aiValue = 10, int32_t cost = 100) {
        // Category, element and AI value are written twice, to the galaxy's technology and to its
        // tree entry, and the two must agree. The returned id is the key under which Tally counts
        // the technology.
        classTech* tech = galaxy->FindOrAddTech(name.c_str());
        tech->displayName = name;
        tech->category = category;
        tech->recordKind = element;
        tech->aiValue = aiValue;
        tech->cost = cost;
        tech->alignment = 3;
        CTechTreeEntry* entry = galaxy->CreateTechTreeEntry(name.c_str(), tech->id, true);
        entry->category = category;
        entry->recordKind = element;
        entry->aiValue = aiValue;
        Tree().AddEntry(entry);
        return tech->id;
    }
    // Knowing Root leaves only the technologies a test adds as candidates. The civilization takes
    // the given slot, so a loop that reuses slot 1 must empty it first.
    classCivilization& Researcher(int32_t personality, int32_t slot = 1) {
        classCivilization& civ = AICiv(slot, personality);
        UseTree(civ);
        civ.MarkTechKnown(0);
        civ.colonyResearchSum = 10;
        return civ;
    }
    // How often each technology is chosen over many seeds.
    std::map<int32_t, int32_t> Tally(classCivilization& civ, int32_t runs) {
        // Each run gets its own seed, kSeed, then kSeed + 7919, then kSeed + 15838, so the tally
        // samples the lottery and still repeats exactly from one test run to the next.
        std::map<int32_t, int32_t> tally;
        for (int32_t i = 0; i < runs; ++i) {
            SeedRandomStream(RandomStream::Planner, kSeed + static_cast<uint32_t>(i) * 7919u);
            // ChooseResearch leaves the current research alone when it finds no candidate.
            // Resetting it to -1 makes such a run count under -1 instead of under the previous
            // run's choice, and clearing the remembered element and category keeps the runs
            // independent.
            civ.currentResearch = -1;
            civ.lastResearchElement.clear();
            civ.lastResearchCategory.clear();
            civ.ChooseResearch();
            ++tally[civ.currentResearch];
        }
        return tally;
    }
};

TEST_F(ResearchChoiceTest, FocusNormalisationRaisesOnlyAStrictlyDominantCounter) {
    auto& civ = AICiv(1);
    struct Case {
        std::array<uint32_t, 3> weapons; // beam, missile, mass driver
        std::array<uint32_t, 3> weaponsAfter;
        std::array<uint32_t, 3> defences; // shield, point defence, armor
        std::array<uint32_t, 3> defencesAfter;
    };
    // A counter above both others gains the first number passed, 74 for weapons and 42 for
    // defences, while the others shrink: 10 becomes 84, 20 becomes 62, 9 becomes 83 and 30 becomes
    // 72. A tie for the top, as in 2, 5, 5, leaves the triple as it was.
    const Case cases[] = {
        {{3, 3, 10}, {0, 0, 84}, {7, 7, 20}, {1, 1, 62}},
        {{2, 5, 5}, {2, 5, 5}, {5, 5, 5}, {5, 5, 5}},
        {{9, 1, 1}, {83, 0, 0}, {30, 4, 1}, {72, 0, 0}},
    };
    for (const Case& c : cases) {
        civ.planningTriples[2] = c.weapons;
        civ.planningTriples[3] = c.defences;
        ai::NormaliseWeaponFocus(civ, 74, 0, false);
        ai::NormaliseDefenceFocus(civ, 42, 5, false);
        EXPECT_EQ(civ.planningTriples[2], c.weaponsAfter);
        EXPECT_EQ(civ.planningTriples[3], c.defencesAfter);
    }
}

// Root is the only technology here and is already known, so there is nothing to pick. Turn 200 is
// late enough for an announcement, so the silence comes from the missing choice and not from the
// date.
TEST_F(ResearchChoiceTest, WithoutCandidatesTheResearchStaysAndNothingIsAnnounced) {
    for (int32_t personality :
         {kPersonalityGeneral, kPersonalityCrazy, kPersonalityKeshVarin, kPersonalityMinorRace, kPersonalityDiplomat}) {
        auto& civ = Researcher(personality);
        civ.currentResearch = 0;
        galaxy->turn = 200;
        civ.ChooseResearch();
        EXPECT_EQ(civ.currentResearch, 0) << personality;
        // The slot is emptied before the civilization is deleted, so the galaxy keeps no dangling
        // pointer and the next personality can take slot 1.
        galaxy->civs[1] = nullptr;
        delete &civ;
    }
    EXPECT_TRUE(hooks.CallsNamed("QueueAlienGreeting").empty());
}

TEST_F(ResearchChoiceTest, ATerraformingNeedOfZeroIsNeverChosenAndAPositiveOneLeads) {
    const int32_t aquatic = ResearchTech("Aquatic Terraforming", "Aquatic Terraforming");
    const int32_t other = ResearchTech("Other", "Pure Research");
    auto& civ = Researcher(kPersonalityGeneral);
    // Entry 3 of the needs belongs to Aquatic Terraforming. At 0 all 40 seeds go to the other
    // technology. At 200 it must win at least 31 of them, since the lottery may still pick the
    // other now and then.
    civ.colonizationNeeds[3] = 0;
    auto tally = Tally(civ, 40);
    EXPECT_EQ(tally[aquatic], 0);
    EXPECT_EQ(tally[other], 40);
    civ.colonizationNeeds[3] = 200;
    tally = Tally(civ, 40);
    EXPECT_GT(tally[aquatic], 30);
}

TEST_F(ResearchChoiceTest, AnAIValueOfMinusOneIsWeighedWithoutDividingByZero) {
    const int32_t odd = ResearchTech("Odd", "Pure Research", "Tech", -1);
    auto& civ = Researcher(kPersonalityGeneral);
    const auto tally = Tally(civ, 5);
    // Odd is the sole candidate, so each of the five seeds must return it. If it were never
    // chosen, at() would throw.
    EXPECT_EQ(tally.at(odd), 5);
}

// The four technologies share the same AI value and cost, so only their categories can separate
// the counts.
TEST_F(ResearchChoiceTest, EachPersonalityFollowsItsOwnRules) {
    const int32_t military = ResearchTech("War Doctrine", "Military");
    const int32_t hull = ResearchTech("Big Hulls", "Hull");
    const int32_t culture = ResearchTech("Songs", "Culture");
    const int32_t trade = ResearchTech("Trade", "Trade");
    struct Case {
        int32_t personality;
        int32_t favourite;
    };
    // The base and the short lists weigh Military technologies ten times; the Crazy, with
    // idle colonies, prefers what its colonies could build.
    const Case cases[] = {{kPersonalityGeneral, military},   {kPersonalityKeshVarin, military},
                          {kPersonalityMinorRace, military}, {kPersonalityCrazy, military},
                          {kPersonalityDiplomat, military},  {kPersonalityDividez, military}};
    for (const Case& c : cases) {
        auto& civ = Researcher(c.personality);
        const auto tally = Tally(civ, 60);
        int32_t most = -1;
        int32_t mostCount = -1;
        for (const auto& [id, count] : tally) {
            // The map is walked in order of id and only a strictly higher count replaces the
            // leader, so a tie stays with the lower id.
            if (count > mostCount) {
                most = id;
                mostCount = count;
            }
        }
        EXPECT_EQ(most, c.favourite) << "personality " << c.personality << ": " << tally.count(hull) << " "
                                     << tally.count(culture) << " " << tally.count(trade);
        galaxy->civs[1] = nullptr;
        delete &civ;
    }
}

TEST_F(ResearchChoiceTest, TheSameSeedGivesTheSameChoiceAndDraws) {
    for (int32_t i = 0; i < 6; ++i) {
        ResearchTech("Tech" + std::to_string(i), i % 2 ? "Hull" : "Economics");
    }
    for (int32_t personality :
         {kPersonalityGeneral, kPersonalityCrazy, kPersonalityKeshVarin, kPersonalityMinorRace, kPersonalityDiplomat}) {
        auto& civ = Researcher(personality);
        SeedRandomStream(RandomStream::Planner, 99);
        civ.ChooseResearch();
        const int32_t first = civ.currentResearch;
        // Equal stream states after both choices show that the same number of draws was made,
        // which the chosen technology alone would not prove.
        const uint32_t state = GetRandomStreamState(RandomStream::Planner);
        civ.currentResearch = -1;
        civ.lastResearchElement.clear();
        SeedRandomStream(RandomStream::Planner, 99);
        // Counters left over from earlier planning, here the largest value in one triple and zero
        // in the other, must change neither the choice nor the draws.
        civ.planningTriples[2].fill(0xFFFFFFFFu);
        civ.planningTriples[3].fill(0);
        civ.ChooseResearch();
        EXPECT_EQ(civ.currentResearch, first) << personality;
        EXPECT_EQ(GetRandomStreamState(RandomStream::Planner), state) << personality;
        EXPECT_GT(first, 0);
        galaxy->civs[1] = nullptr;
        delete &civ;
    }
}

TEST_F(ResearchChoiceTest, TheResearchIsAnnouncedOnlyLateAndByMajorsExceptForTheCrazy) {
    for (int32_t i = 0; i < 3; ++i) {
        ResearchTech("Tech" + std::to_string(i), "Economics");
    }
    for (const auto& [personality, category, turn, speaks] :
         std::vector<std::tuple<int32_t, int32_t, int32_t, bool>>{{kPersonalityGeneral, 4, 150, true},
                                                                  {kPersonalityGeneral, 4, 90, false},
                                                                  {kPersonalityGeneral, 3, 150, false},
                                                                  {kPersonalityCrazy, 3, 150, true}}) {
        auto& civ = Researcher(personality);
        civ.civType = category;
        galaxy->turn = turn;
        int32_t announced = 0;
        // The stream is not reseeded between the 200 tries. One announcement is enough where
        // speaking is expected, and none may occur where it is not.
        for (int32_t i = 0; i < 200; ++i) {
            // Without this reset one announcement would be counted again on every later try.
            civ.announcedTech = -1;
            civ.ChooseResearch();
            announced += civ.announcedTech != -1;
        }
        EXPECT_EQ(announced > 0, speaks) << personality << " " << category << " " << turn;
        galaxy->civs[1] = nullptr;
        delete &civ;
    }
}

TEST_F(ResearchChoiceTest, TheDividezRemembersTheCategoryAndOthersTheElement) {
    // Category and element differ on purpose, so the remembered text shows which of the two was
    // stored. With a single candidate both civilizations choose the same technology.
    ResearchTech("Hull One", "Hull", "Ships");
    auto& dividez = Researcher(kPersonalityDividez, 1);
    auto& general = Researcher(kPersonalityGeneral, 2);
    dividez.ChooseResearch();
    general.ChooseResearch();
    EXPECT_EQ(dividez.lastResearchCategory, "Hull");
    EXPECT_EQ(dividez.lastResearchElement, "");
    EXPECT_EQ(general.lastResearchElement, "Ships");
    EXPECT_EQ(general.lastResearchCategory, "");
}

// The threat row divides the threat level by 100 as integers: below 100 a weapon weighs as it
// did, from 100 on by whole steps.
TEST_F(ResearchChoiceTest, TheThreatRowRaisesWeaponsByWholeHundredsOfThreat) {
    classCivilization& civ = Researcher(0);
    const std::string beam = "Beam";
    const std::string element = "Tech";
    const std::string name = "Laser";
    ai::ResearchCandidate candidate;
    // The candidate only points at these strings, so they must outlive it.
    candidate.cat = &beam;
    candidate.elem = &element;
    candidate.name = &name;
    const ai::ResearchSnapshot snapshot;
    // The factors are (1 + threat / 100) to the power 1.2 with integer division: 99 gives 1, 199
    // gives 2 to the 1.2 or 2.297, and 200 gives 3 to the 1.2 or 3.737.
    const struct {
        int32_t threat;
        float factor;
    } cases[] = {{0, 1.0f}, {50, 1.0f}, {99, 1.0f}, {100, 2.2973967f}, {199, 2.2973967f}, {200, 3.7371928f}};
    for (const auto& c : cases) {
        civ.threatLevel = c.threat;
        // The row scales the weight in place, so each case starts again from 10.
        float w = 10.0f;
        ai::ApplyBaseResearchRow(84, civ, snapshot, candidate, w);
        EXPECT_NEAR(w, 10.0f * c.factor, 1e-3f) << c.threat;
    }
}

} // namespace
