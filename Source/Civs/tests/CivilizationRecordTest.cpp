// The civilization record: construction by slot, reset, the cached name hash and pictures, the
// rules link that makes real civilizations, and the difficulty set-up run on a real record.
#include "TestSupport/CivTestSupport.h"

#include "Foundation/RuntimeRandom.h"
#include "Rules/CivilizationRules.h"

// Slot 13 draws its race id at random from 3 to 7 and builds all three picture paths from that id,
// so id 4 gives RaceImage54.png. Slot 12 takes its own number as the race id and uses the custom
// and default pictures instead.
TEST_F(CivTest, ConstructionChoosesPicturesBySlot) {
    // A fixed seed makes the 40 draws the same on each run. With even odds a given id would be
    // missed by all 40 with a chance of about 0.8^40, roughly 1 in 7500, so 40 is enough to expect
    // all five.
    SeedRuntimeRandom(1234);
    std::set<int32_t> seen;
    for (int32_t attempt = 0; attempt < 40; ++attempt) {
        classCivilization minor(13);
        ASSERT_GE(minor.raceID, 3);
        ASSERT_LE(minor.raceID, 7);
        const std::string n = std::to_string(minor.raceID);
        EXPECT_EQ(minor.portrait, "Gfx\\Race\\RaceImage5" + n + ".png");
        EXPECT_EQ(minor.defaultTradePortrait, "Gfx\\Race\\Trade_Minor" + n + ".png");
        EXPECT_EQ(minor.logo, "Gfx\\Race\\RaceLogo1" + n + ".png");
        seen.insert(minor.raceID);
    }
    EXPECT_EQ(seen.size(), 5u) << "every race id from 3 to 7 comes up";

    classCivilization major(12);
    EXPECT_EQ(major.raceID, 12);
    EXPECT_EQ(major.portrait, "Gfx\\Race\\Race_Custom.png");
    EXPECT_EQ(major.logo, "Gfx\\Race\\RaceLogo_default.png");
    EXPECT_EQ(major.aiPersonality, 11);
    EXPECT_EQ(major.leaderGender, 1);
    EXPECT_EQ(major.alignmentKind, kAlignmentUndecided);
    // Entries at high indices are read here and for the bonus records, so a constructor that fills
    // only the front of these tables fails.
    EXPECT_EQ(major.planetTable[4999], -1);
    EXPECT_EQ(major.bonusRecords[49].name, "empty");
    EXPECT_EQ(major.raceColor, 0xFFC7B299u);
    EXPECT_EQ(major.interfaceColor, 0xFF00CCFFu);

    // The accepted 7 comes first so that the rejected 12 has something to leave in place. Clamping
    // 12 to the limit would give 11, so the result 7 shows that the call is dropped whole.
    major.SetAIPersonality(7);
    major.SetAIPersonality(12);
    EXPECT_EQ(major.aiPersonality, 7) << "a personality above 11 is ignored";
}

// The cache must remember that it was filled apart from the value itself: 0 is a valid cached
// result, not a sign that the hash is still to be computed. ResetState is what makes the next call
// hash the current name, so a rename alone does not reach lookups by hash.
TEST_F(CivTest, NameHashIsCachedOnFirstUse) {
    classCivilization& civ = Civ(2, "");
    civ.displayName.clear();
    EXPECT_EQ(civ.GetNameHash(), 0u);
    civ.displayName = "Velari Concord";
    EXPECT_EQ(civ.GetNameHash(), 0u) << "computed once, even after the name changes";
    civ.ResetState();
    EXPECT_NE(civ.GetNameHash(), 0u);
    EXPECT_EQ(galaxy->FindCivilizationByNameHash(civ.GetNameHash()), &civ);
}

// Scores below 40 take the evil picture, 40 to 60 the neutral one and above 60 the good one; the
// cases sit on both sides of each limit. Argument 1 asks for the variant, while 0 returns the base
// name without suffix or extension.
TEST_F(CivTest, MessagePictureTakesTheAlignmentVariantOnce) {
    struct Case {
        int32_t score;
        const char* file;
    } cases[] = {{39, "gfx\\Message_AlienEvil.png"},
                 {40, "gfx\\Message_AlienNeutral.png"},
                 {60, "gfx\\Message_AlienNeutral.png"},
                 {61, "gfx\\Message_AlienGood.png"}};
    // The variant is used only when its file is known to exist, so the three names have to be
    // listed before the first lookup.
    hooks.knownResourceFiles = {"gfx\\Message_AlienEvil.png", "gfx\\Message_AlienNeutral.png",
                                "gfx\\Message_AlienGood.png"};
    for (const Case& c : cases) {
        // Each case needs a new record, because a variant chosen for an earlier score would be
        // kept.
        classCivilization civ(1);
        civ.robotImage = "gfx\\Message_Alien";
        civ.robotMovie = "NewsRobot_Alien";
        civ.alignmentScore = c.score;
        EXPECT_STREQ(civ.GetPortraitImage(1), c.file) << c.score;
        EXPECT_STREQ(civ.GetPortraitImage(0), "gfx\\Message_Alien");
        // Mirroring the score moves 39 to 61 and 61 to 39, which would swap evil and good if the
        // choice were made again. For 40 and 60 the mirrored score is still neutral, so only the
        // outer cases prove that the choice is kept.
        civ.alignmentScore = 100 - c.score;
        EXPECT_STREQ(civ.GetPortraitImage(1), c.file) << "the variant is kept once chosen";
    }
    hooks.knownResourceFiles.clear();
    classCivilization unknown(1);
    unknown.robotImage = "gfx\\Message_Robot";
    unknown.alignmentScore = 80;
    EXPECT_STREQ(unknown.GetPortraitImage(1), "gfx\\Message_Robot.png") << "a missing variant falls back";
    // The movie name gets its suffix from the score of 80 even though the list of known files is
    // empty, unlike the picture, which falls back to the plain name.
    unknown.robotMovie = "NewsRobot_Robot";
    EXPECT_STREQ(unknown.GetRobotMovie(1), "NewsRobot_Robot_Good.bik");
}

// The option only gates the getter: the stored 4 survives while the option is off and is reported
// again once it is on.
TEST_F(CivTest, SuperAbilityIsOffDuringAGameWithoutTheOption) {
    classCivilization& civ = Civ(1);
    civ.superAbility = 4;
    galaxy->gameOptions[3] = 0;
    EXPECT_EQ(civ.GetSuperAbility(), -1);
    galaxy->gameOptions[3] = 1;
    EXPECT_EQ(civ.GetSuperAbility(), 4);
}

// Each field gets a nonzero value first, so a field that reset clears can be told from one it
// keeps. History row 12 is kept while row 0 is cleared, and intelligence ends at 1 rather than 0.
TEST_F(CivTest, ResetKeepsTheThirteenthHistoryAndTheShipTotals) {
    classCivilization& civ = Civ(1);
    civ.history[0][5] = 7;
    civ.history[12][5] = 9;
    civ.numTotalShips = 11;
    civ.starbaseModuleCount = 3;
    civ.starbaseBuildableModules = 4;
    civ.numAttackers = 6;
    civ.relations[2] = 7;
    civ.assignedAbilities[3] = 5;
    civ.ResetState();
    EXPECT_EQ(civ.history[0][5], 0);
    EXPECT_EQ(civ.history[12][5], 9);
    EXPECT_EQ(civ.numTotalShips, 11);
    EXPECT_EQ(civ.starbaseModuleCount, 3);
    EXPECT_EQ(civ.starbaseBuildableModules, 4);
    EXPECT_EQ(civ.numAttackers, 0);
    EXPECT_EQ(civ.relations[2], 0);
    EXPECT_EQ(civ.assignedAbilities[3], 0);
    EXPECT_EQ(civ.intelligence, 1);
}

// The race id comes from the second argument and not from the slot: race 2 lands in slot 0 here,
// so the two numbers must not be used for each other.
TEST_F(CivTest, TheGalaxyMakesRealCivilizations) {
    classCivilization* civ = galaxy->CreateCivilization("Nobody Known", 2, 11, "A people of the rim");
    ASSERT_NE(civ, nullptr);
    EXPECT_EQ(galaxy->civs[0], civ);
    EXPECT_EQ(civ->slotIndex, 0);
    EXPECT_EQ(civ->raceID, 2);
    EXPECT_EQ(civ->displayName, "Nobody Known");
    EXPECT_EQ(civ->description, "A people of the rim");
    EXPECT_EQ(civ->intelligence, 1) << "the factory resets the record";
    // The cast yields the address of the interface part of the record, which can differ from the
    // record's own address when a class has several bases.
    EXPECT_EQ(RulesModelLink().CivilizationRules(civ), static_cast<ICivilizationRules*>(civ));
}

// The difficulty set-up of a new game, run on the real civilization record.
TEST_F(CivTest, DifficultyOnTheRealRecord) {
    struct Case {
        int32_t level;
        int32_t intelligence;
        int32_t treasury;
        int32_t economics;
    } cases[] = {{5, 65, 3000, -1}, {11, 150, 6750, -1}};
    for (const Case& c : cases) {
        classCivilization& human = Civ(0);
        human.treasury = 111;
        classCivilization& computer = Civ(6);
        computer.raceID = 9;
        computer.aiAbilities = 10;
        computer.financialResources = 10;
        int32_t difficulties[13] = {};
        difficulties[0] = c.level;
        difficulties[6] = c.level;
        // Seeding inside the loop gives both levels the same random sequence, whatever the
        // previous pass drew.
        SeedRuntimeRandom(99);
        galaxy->SetupCivilizationDifficulty(difficulties, 0, &human);
        galaxy->SetupCivilizationDifficulty(difficulties, 6, &computer);
        EXPECT_EQ(human.intelligence, c.intelligence);
        EXPECT_EQ(human.treasury, 111) << "the human player keeps the treasury";
        EXPECT_EQ(computer.intelligence, c.intelligence);
        EXPECT_EQ(computer.treasury, c.treasury);
        // This comes to 85 at level 5 (65 + 20) and 170 at level 11 (150 + 20).
        EXPECT_EQ(computer.aiAbilities, c.intelligence + 20);
        for (int32_t t : computer.tendencies) {
            EXPECT_GE(t, 0);
            EXPECT_LE(t, 12);
        }
        if (c.level == 11) {
            // The gain is 150 - 80 = 70. It is checked as a lower bound, so other additions to
            // economics do not break the test.
            EXPECT_GE(computer.assignedAbilities[0], 70) << "economics gains intelligence - 80 at the top level";
            EXPECT_EQ(computer.assignedAbilities[22], 20) << "range";
            EXPECT_EQ(computer.assignedAbilities[28], 3) << "logistics";
        } else {
            EXPECT_EQ(computer.assignedAbilities[22], 0);
        }
        // The slots are emptied so that the next pass starts with new records and the galaxy keeps
        // no pointer to a deleted one. The references human and computer are dead from here on.
        delete galaxy->civs[0];
        delete galaxy->civs[6];
        galaxy->civs[0] = nullptr;
        galaxy->civs[6] = nullptr;
    }
}

// The whole-record copy (the race designer's finished race into the race page's preview): race,
// state and messages as copies of their own; the slot and the game links stay the target's.
TEST_F(CivTest, CopyFromTakesTheRaceAndStateButKeepsItsSlotAndLinks) {
    classCivilization source(12);
    source.ResetState();
    source.slotIndex = 12;
    source.displayName = "Velari Concord";
    source.raceLeader = "Ada";
    source.assignedAbilities[28] = 4;
    source.baseColor = 0xFF102030u;
    source.techProgress = {0, -1, 25};
    source.treasury = 777;
    source.tendencies[3] = 8;
    source.history[4][2] = 19;
    source.builtTradeGoods.insert(5);
    // The owner is set to the source's slot so that a plain member copy would bring 12 across;
    // CopyFrom has to leave the target's 3.
    source.governmentRecord.owner = 12;
    auto message = std::make_unique<classCivMessage>();
    message->type = 9;
    message->SetText("First contact");
    source.messageLog.push_back(std::move(message));

    classCivilization target(3);
    target.ResetState();
    target.slotIndex = 3;
    // The address is noted before the copy, so the later comparison catches a route object that
    // was replaced by an equal one.
    const classTradeRoute* ownRoute = target.tradeRoutes[0].get();
    target.CopyFrom(source);

    EXPECT_EQ(target.displayName, "Velari Concord");
    EXPECT_EQ(target.raceLeader, "Ada");
    EXPECT_EQ(target.assignedAbilities[28], 4);
    EXPECT_EQ(target.baseColor, 0xFF102030u);
    EXPECT_EQ(target.techProgress, source.techProgress);
    EXPECT_EQ(target.treasury, 777);
    EXPECT_EQ(target.tendencies[3], 8);
    EXPECT_EQ(target.history[4][2], 19);
    EXPECT_EQ(target.builtTradeGoods.count(5), 1u);
    EXPECT_EQ(target.slotIndex, 3) << "the slot is the target's own";
    EXPECT_EQ(target.governmentRecord.owner, 3);
    EXPECT_EQ(target.tradeRoutes[0].get(), ownRoute) << "trade routes belong to their civilization";
    ASSERT_EQ(target.messageLog.size(), 1u);
    // The log holds its messages by unique pointer, so CopyFrom has to create new ones; two logs
    // owning one message would delete it twice.
    EXPECT_NE(target.messageLog[0].get(), source.messageLog[0].get()) << "a message of its own";
    EXPECT_EQ(target.messageLog[0]->type, 9);
    EXPECT_STREQ(target.messageLog[0]->text, "First contact");

    // A copy that empties the target's log before reading the source would lose the message here,
    // since both are the same record.
    target.CopyFrom(target);
    EXPECT_EQ(target.messageLog.size(), 1u) << "a copy onto itself changes nothing";
}
