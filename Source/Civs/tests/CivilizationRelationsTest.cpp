// Relations: the scale with its story events, first contact, war with allies drawn in, peace,
// talks and the message list.
#include "TestSupport/CivTestSupport.h"

#include "Civs/Treaty.h"
#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Rules/SuperAbilities.h"

// The cases run in order on one record, so each starts from the level the previous one left.
// Setting 9 twice records story 23 both times, whereas 4 records 24 on the drop from 9 and nothing
// when repeated. The final 11 is rejected: no story is recorded and the 3 before it stays.
TEST_F(CivTest, RelationChangesTellTheStory) {
    Story();
    classCivilization& civ = Civ(1);
    struct Case {
        int32_t level;
        int32_t story;
    } cases[] = {{5, 21}, {9, 23}, {9, 23}, {4, 24}, {4, 0}, {3, 22}, {11, 0}};
    for (const Case& c : cases) {
        // Comparing the count before and after is what reveals a repeated kind, such as the second
        // 23, which the last entry alone could not show.
        const size_t before = StoryKinds().size();
        civ.SetRelation(2, c.level);
        const std::vector<int32_t> kinds = StoryKinds();
        if (c.story == 0) {
            EXPECT_EQ(kinds.size(), before) << c.level;
        } else {
            ASSERT_EQ(kinds.size(), before + 1) << c.level;
            EXPECT_EQ(kinds.back(), c.story) << c.level;
        }
    }
    EXPECT_EQ(civ.GetRelation(2), 3) << "a level above 10 is ignored";
    EXPECT_EQ(civ.GetRelation(1), 5) << "toward itself";
    EXPECT_EQ(civ.GetRelation(36), 0);
}

// Improving goes from 7 to 8 and then stops, so 8 is the ceiling for this route although
// SetRelation accepts 9. Only the computer side is set beforehand, so the human record reaching 8
// shows that the change is mirrored.
TEST_F(CivTest, ImprovingAndWorseningRelations) {
    classCivilization& civ = Civ(1);
    classCivilization& human = Civ(0);
    civ.relations[0] = 7;
    civ.ImproveRelation(0);
    EXPECT_EQ(civ.GetRelation(0), 8);
    EXPECT_EQ(human.GetRelation(1), 8) << "the human player's side follows";
    civ.ImproveRelation(0);
    EXPECT_EQ(civ.GetRelation(0), 8);
    // One step below 2 is 1, the level that the gift test treats as war. WorsenRelation therefore
    // sets the warned flag and leaves the level alone, so that war does not start by this route.
    civ.relations[3] = 2;
    civ.WorsenRelation(3);
    EXPECT_EQ(civ.GetRelation(3), 2);
    EXPECT_EQ(civ.warned[3], 1) << "at 2 the civilization is only warned";
}

// A gift or a generous trade raises a relation one level, on both sides toward the human player;
// a war is not ended that way (it ends by peace only).
TEST_F(CivTest, AGiftRaisesARelationButDoesNotEndAWar) {
    classCivilization& civ = Civ(1);
    classCivilization& human = Civ(0);
    // The pairs cover an ordinary step at the low and middle levels, the ceiling at 8 and the war
    // level 1, which must stay as it is.
    for (const auto& [before, after] : {std::pair{2, 3}, std::pair{6, 7}, std::pair{8, 8}, std::pair{1, 1}}) {
        civ.relations[0] = before;
        human.relations[1] = before;
        civ.RaiseRelation(0);
        EXPECT_EQ(civ.GetRelation(0), after) << "from " << before;
        EXPECT_EQ(human.GetRelation(1), after) << "the human player's side, from " << before;
    }
}

// An ally is drawn in when its own record stands at 9 toward the target and not toward the
// declarer as well. The target's level toward the ally stays at 5 here, so the ally's side alone
// is enough to bring it in.
TEST_F(CivTest, WarDrawsInTheAllies) {
    Story();
    classCivilization& declarer = Civ(1);
    classCivilization& target = Civ(2);
    classCivilization& ally = Civ(3);
    classCivilization& bystander = Civ(4);
    classCivilization& friendOfBoth = Civ(5);
    // All five start at level 5 toward each other, so any war found later comes from the
    // declaration.
    for (classCivilization* civ : {&declarer, &target, &ally, &bystander, &friendOfBoth}) {
        for (int32_t slot = 1; slot <= 5; ++slot) {
            civ->relations[static_cast<size_t>(slot)] = 5;
        }
    }
    ally.relations[2] = 9;
    friendOfBoth.relations[2] = 9;
    friendOfBoth.relations[1] = 9;
    galaxy->turn = 30;
    declarer.DeclareWarOn(2);
    EXPECT_EQ(declarer.GetRelation(2), kRelationWar);
    EXPECT_EQ(target.GetRelation(1), kRelationWar);
    EXPECT_EQ(ally.GetRelation(1), kRelationWar) << "the target's ally joins";
    EXPECT_EQ(declarer.GetRelation(3), kRelationWar);
    EXPECT_NE(bystander.GetRelation(1), kRelationWar);
    EXPECT_NE(friendOfBoth.GetRelation(1), kRelationWar) << "an ally of both stays out";
    // The sign tells who began the war: the declarer stores the turn as 30, the target as -30.
    // Code that reads the turn from this table must allow for the negative value.
    EXPECT_EQ(declarer.warDeclaredTurn[2], 30);
    EXPECT_EQ(target.warDeclaredTurn[1], -30);
    EXPECT_EQ(target.lastTalkTurn[1], 30);
    // The kinds are searched for anywhere in the list, because the entry into war of the ally may
    // add stories of its own.
    const std::vector<int32_t> kinds = StoryKinds();
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), 47), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), 31), kinds.end());

    // Declaring again changes nothing, not even the turn stamps.
    galaxy->turn = 40;
    // The turn has moved to 40, so a second declaration that was carried out would replace the 30
    // in the stamps.
    declarer.DeclareWarOn(2);
    EXPECT_EQ(declarer.lastTalkTurn[2], 30);

    declarer.MakePeace(2);
    EXPECT_EQ(declarer.GetRelation(2), kRelationAfterPeace);
    EXPECT_EQ(target.GetRelation(1), kRelationAfterPeace);
    EXPECT_EQ(declarer.peaceTurn[2], 40);
}

TEST_F(CivTest, WarEndsTheTreatiesBetweenTheTwo) {
    classCivilization& declarer = Civ(1);
    classCivilization& target = Civ(2);
    // The third civilization takes no part in the treaty or the war; it is needed as the onlooker
    // whose grudge against slot 1, the declarer, is checked at the end.
    Civ(3);
    ITreaty* treaty = CShareResearchTreaty::Create(&declarer, &target, 10);
    declarer.AddTreaty(treaty);
    target.AddTreaty(treaty);
    treaty->SetActive(true);
    // The creator gives up its reference only after both sides have added the treaty. The IsActive
    // call after the declaration relies on a side still holding it.
    treaty->Release();
    declarer.DeclareWarOn(2);
    EXPECT_FALSE(treaty->IsActive());
    EXPECT_FLOAT_EQ(galaxy->civs[3]->grudge[1], 2.5f) << "breaking a granted share treaty offends the others";
}

// The diplomat waits 4 turns and the warrior 8, and war doubles either wait, giving 8 and 16.
TEST_F(CivTest, TalkLimits) {
    struct Case {
        int32_t superAbility;
        bool atWar;
        int32_t wait;
    } cases[] = {{kSuperAbilityDiplomat, false, 4},
                 {kSuperAbilityDiplomat, true, 8},
                 {kSuperAbilityWarrior, false, 8},
                 {kSuperAbilityWarrior, true, 16}};
    // Super abilities count only while this option is on; without it the diplomat and warrior
    // cases could not differ.
    galaxy->gameOptions[3] = 1;
    for (const Case& c : cases) {
        classCivilization& human = Civ(0);
        classCivilization& other = Civ(6);
        galaxy->specialTechIds[5] = 0;
        Tech("Root", 0);
        UseTree(human);
        human.superAbility = c.superAbility;
        human.relations[6] = c.atWar ? kRelationWar : 5;
        human.lastTalkTurn[6] = 100;
        // The limit is tested on both sides. For a diplomat at peace who last talked on turn 100,
        // turn 103 is refused and turn 104 is granted. The refused request must not renew the talk
        // stamp, or the one a turn later would be refused too.
        galaxy->turn = 100 + c.wait - 1;
        hooks.calls.clear();
        human.RequestTalks(6);
        EXPECT_TRUE(hooks.CallsNamed("QueueCivilizationPopup").empty()) << c.superAbility << c.atWar;
        galaxy->turn = 100 + c.wait;
        human.RequestTalks(6);
        EXPECT_EQ(hooks.CallsNamed("QueueCivilizationPopup").size(), 1u) << c.superAbility << c.atWar;
        other.dead = 1;
        hooks.calls.clear();
        human.RequestTalks(6);
        EXPECT_EQ(hooks.CallsNamed("QueueMessageBoxAt").size(), 1u) << "the dead cannot speak";
        // Both records are removed so that the next case does not inherit the dead flag, the
        // relation or the talk stamp.
        delete galaxy->civs[0];
        delete galaxy->civs[6];
        galaxy->civs[0] = nullptr;
        galaxy->civs[6] = nullptr;
    }
}

// A released message stays in messageLog with inUse at 0, so the vector's size is not the number
// of live messages; messageLogInUse is. Ordinary messages last through three calls of AgeMessages
// and go at the fourth, while one about a planet goes at the first call after the planet changes
// owner.
TEST_F(CivTest, MessagesAgeOutOfTheList) {
    classCivilization& civ = Civ(1);
    Colony(7, 1);
    classCivMessage news;
    news.type = 8;
    civ.PostMessage(news);
    classCivMessage planet;
    planet.type = 18;
    planet.objectId = 7;
    civ.PostMessage(planet);
    classCivMessage agent;
    agent.type = kMessageAgentAvailable;
    civ.PostMessage(agent);
    EXPECT_EQ(civ.messageLogInUse, 3);
    EXPECT_EQ(civ.messageLog[0]->important, 1);
    EXPECT_EQ(civ.GetMessageHistoryCount(), 2) << "agent messages are shown but not kept";

    // The message names colony 7 by its id, and the owner is looked up again when messages age, so
    // changing the colony is enough to make it stale.
    galaxy->colonies[7]->owner = 2;
    civ.AgeMessages();
    EXPECT_EQ(civ.messageLog[1]->inUse, 0) << "its planet changed hands";
    EXPECT_EQ(civ.messageLogInUse, 2);
    civ.AgeMessages();
    civ.AgeMessages();
    EXPECT_EQ(civ.messageLogInUse, 2);
    civ.AgeMessages();
    EXPECT_EQ(civ.messageLogInUse, 0) << "gone at the fourth turn start";

    // All three records are free by now, so the new message takes one of them and the list does
    // not grow to four.
    civ.PostMessage(news);
    EXPECT_EQ(civ.messageLog.size(), 3u) << "a released record is used again";
}

// Peace clears a ship's target only if that target belongs to the former enemy and the ship is not
// on a trade route. Each ship here differs in one of these points, and both fleets are gone
// through although only one side calls MakePeace.
TEST_F(CivTest, PeaceCallsOffTheShipsSentAgainstTheOtherSide) {
    classCivilization& first = Civ(1);
    classCivilization& second = Civ(2);
    Civ(3);
    first.relations[2] = kRelationWar;
    second.relations[1] = kRelationWar;
    classPlanet& theirs = Colony(4, 2);
    classPlanet& ours = Colony(5, 1);
    classPlanet& thirds = Colony(6, 3);
    classStarShip& prey = Ship(2, 5);
    classStarShip& hunter = Ship(1, 5);
    hunter.pTargetShip = &prey;
    classStarShip& raider = Ship(1, 5);
    raider.pTargetPlanet = &theirs;
    classStarShip& freighter = Ship(1, 0, 0, 0);
    freighter.pTargetPlanet = &theirs;
    // The freighter is aimed at the same planet as the raider; this flag is what lets it keep its
    // destination.
    freighter.bOnTradeRoute = 1;
    classStarShip& homebound = Ship(1, 5);
    homebound.pTargetPlanet = &ours;
    classStarShip& elsewhere = Ship(1, 5);
    // This target belongs to the third civilization, so peace with the second must not touch it.
    elsewhere.pTargetPlanet = &thirds;
    classStarShip& avenger = Ship(2, 5);
    avenger.pTargetPlanet = &ours;

    first.MakePeace(2);
    EXPECT_EQ(hunter.pTargetShip, nullptr);
    EXPECT_EQ(raider.pTargetPlanet, nullptr);
    EXPECT_EQ(avenger.pTargetPlanet, nullptr) << "the other side calls off its ships too";
    EXPECT_EQ(freighter.pTargetPlanet, &theirs) << "a trade route goes on";
    EXPECT_EQ(homebound.pTargetPlanet, &ours);
    EXPECT_EQ(elsewhere.pTargetPlanet, &thirds);
}

TEST_F(CivTest, AFinishedImprovementNamesItsSenderAndWhatTheColonyBuildsNext) {
    classCivilization& civ = Civ(1);
    classPlanet& planet = Colony(7, 1);
    // The sender is taken from the last argument, 34, and the object id from the planet, 7. The
    // null second argument means that no next project is passed in.
    civ.PostBuildComplete(&planet, nullptr, "Mill", "mill.png", "12", 34);
    ASSERT_EQ(civ.messageLogInUse, 1);
    const classCivMessage& message = *civ.messageLog[0];
    EXPECT_EQ(message.type, kMessageImprovementBuilt);
    EXPECT_EQ(message.sender, 34);
    EXPECT_EQ(message.objectId, 7);
    const std::string text = message.text;
    // Searching backward from position 0 can match only at the very start, so this checks that the
    // text begins with the improvement's name.
    EXPECT_EQ(text.rfind("Mill ", 0), 0u) << text;
    // Nothing under construction: the colony is idle.
    EXPECT_NE(text.find(GameString("SocialProjects", "NowIdle")), std::string::npos) << text;
}

// An empire not yet met is met when one of its planets comes into the human player's sight: both
// sides have met, each stands at first contact toward the other, and the greeting is shown.
TEST_F(CivTest, AnEmpireNotYetMetIsMetWhenItsPlanetComesIntoSight) {
    classCivilization& human = Civ(0);
    classCivilization& other = Civ(1);
    // Contact is judged from the current player's view, so slot 0 has to be the current player
    // before visibility is checked.
    g_currentPlayer = 0;
    CSectorMapper* mapper = GetGlobalSectorMapper();
    ASSERT_NE(mapper, nullptr);
    classPlanet& planet = Colony(3, 1);
    // The planet is tied to the mapper before it is moved, so that its tile lies on the same map
    // whose sensor grid is changed below.
    planet.SetSectorMapper(mapper);
    planet.MoveToTile(4, 4);
    planet.IsHidden(0);
    human.CheckFirstContacts();
    EXPECT_EQ(human.hasMet[1], 0) << "met while the planet is hidden";
    EXPECT_EQ(human.GetRelation(1), kRelationNotMet);
    // A sensor source on the planet's own tile is the one thing that changes between the two
    // checks, so it alone accounts for the contact.
    mapper->GetSensorGrid().AddSensorSource(4, 4, 1.0f);
    planet.IsHidden(0);
    human.CheckFirstContacts();
    EXPECT_EQ(human.hasMet[1], 1) << "the planet in sight made no contact";
    EXPECT_EQ(other.hasMet[0], 1);
    EXPECT_EQ(human.GetRelation(1), kRelationFirstContact);
    EXPECT_EQ(other.GetRelation(0), kRelationFirstContact);
    // Two checks ran and both records changed, yet one greeting is expected: the hidden planet
    // caused none, and the contact is announced once rather than once for each side.
    EXPECT_EQ(hooks.CallsNamed("QueueAlienGreeting").size(), 1u) << "no greeting at the contact";
}
