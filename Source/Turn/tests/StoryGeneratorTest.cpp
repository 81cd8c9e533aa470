// Story events and the story event file: list positions, searches, the file's exact layout and a
// file read back into the galaxy's story.
#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Rules/Topics.h"
#include "Turn/StoryGenerator.h"
#include "TestSupport/TurnTestFixture.h"

// Exercises story events from the moment they are filled until they are told as text. Events are
// added to a CStoryGenerator, which searches them, writes them as XML, formats them as log
// paragraphs or builds the epic from them. An event's players, texts and numbers carry no labels,
// so their position in each list is what gives them meaning, and much of the checking is about
// positions being kept. The log and the epic take their wording from the shared game strings and
// topics, which have to be loaded before the text is built. The tests that load topics clear them
// again at the end.
TEST(StoryEvent, PositionsPadOverwriteOrAppend) {
    CStoryEvent event(1, 2, -1, -1);
    // Player positions count from zero: position 3 in an empty list pads indexes 0 to 2 with zeros
    // and puts 7 at index 3.
    event.AddPlayer(7, 3);
    EXPECT_EQ(event.GetPlayers(), (std::vector<int32_t>{0, 0, 0, 7}));
    CStoryEvent three(1, 2, -1, -1);
    for (int32_t p : {1, 2, 3}) {
        three.AddPlayer(p, -1);
    }
    // Position 1 already exists here, so 9 replaces the 2 and the list does not grow.
    three.AddPlayer(9, 1);
    EXPECT_EQ(three.GetPlayers(), (std::vector<int32_t>{1, 9, 3}));
    // Position 0 appends even though the list has a first entry: the value lands at index 3 and
    // the 1 at index 0 stays.
    three.AddPlayer(0x12345, 0);
    EXPECT_EQ(three.GetPlayer(3), 0x2345) << "a player number is kept in 16 bits";
    // Player 9 is already in the list at index 1, so nothing is added and the count stays at 4.
    three.AddPlayerUnique(9, 1);
    EXPECT_EQ(three.GetPlayerCount(), 4);

    // Numbers and texts pad differently from players: their position counts from one, so position
    // 3 in an empty list gives two zeros and then the 5.
    event.AddNumber(5, 3);
    EXPECT_EQ(event.GetNumbers(), (std::vector<int32_t>{0, 0, 5}));
    // Position 3 is taken by now, and the 6 is appended after the 5 instead of replacing it.
    event.AddNumber(6, 3);
    EXPECT_EQ(event.GetNumbers(), (std::vector<int32_t>{0, 0, 5, 6}));
    event.AddText("b", 2);
    EXPECT_EQ(event.GetTexts(), (std::vector<std::string>{"", "b"}));
    // Reading outside a list is allowed and answers -1, or an empty text. The list holds four
    // numbers, so index 4 is the first one past its end.
    EXPECT_EQ(event.GetNumber(-1), -1);
    EXPECT_EQ(event.GetNumber(4), -1);
    EXPECT_EQ(event.GetText(9), "");
    EXPECT_EQ(event.GetPlayer(4), -1);
}

TEST(StoryGenerator, SearchesMatchTheStoryIdAndFirstPlayer) {
    CStoryGenerator story;
    for (int32_t i = 0; i < 4; ++i) {
        // The four events have story ids 0, 1, 0, 1 and turns 0 to 3, so the turn tells which
        // event a search found. Event 2 has an empty text, and the numbers are 0, 10, 20 and 30.
        auto* event = new CStoryEvent(i % 2, i, -1, -1);
        event->AddPlayer(i, -1);
        event->AddText(i == 2 ? "" : "t" + std::to_string(i), -1);
        event->AddNumber(10 * i, -1);
        story.AddEvent(event);
    }
    EXPECT_EQ(story.FindEventForward(0, 0, -1, -1)->GetTurn(), 0);
    // Starting at 1 passes over event 0, so the next event with story id 0 is event 2.
    EXPECT_EQ(story.FindEventForward(0, 1, -1, -1)->GetTurn(), 2);
    EXPECT_EQ(story.FindEventForward(1, 0, 3, -1)->GetTurn(), 3);
    // The one event examined is event 0, whose story id is 0 and not 1, so the search ends
    // empty-handed.
    EXPECT_EQ(story.FindEventForward(1, 0, -1, 0), nullptr) << "limit 0 examines one event";
    EXPECT_EQ(story.FindEventBackward(0, -1)->GetTurn(), 2);
    // From the back, event 2 is the first with story id 0, but its text is empty and the search
    // goes on to event 0.
    EXPECT_EQ(story.FindStringBackward(0, 0, -1), "t0") << "an empty text does not count";
    EXPECT_EQ(story.FindLongBackward(1, 0, -1), 30);
    // No event has story id 5. The answer 0 looks the same as a stored 0, such as the one event 0
    // holds.
    EXPECT_EQ(story.FindLongForward(5, 0, 0, -1), 0);
    EXPECT_EQ(story.GetLastEvent()->GetTurn(), 3);
}

TEST(StoryGenerator, TheEventFileHasItsExactLayout) {
    CStoryGenerator story;
    EXPECT_EQ(story.FormatEvents(), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n<Events/>\n");
    // The x of 0 is written as XPos, while the y of -1 gets no element at all.
    auto* event = new CStoryEvent(91, 12, 0, -1);
    event->AddPlayer(3, -1);
    event->AddText("a<b", -1);
    // An empty text still gets its own StringVal element. Without it, "c" would be read back at
    // index 1 instead of 2.
    event->AddText("", -1);
    event->AddText("c", -1);
    event->AddNumber(-4, -1);
    story.AddEvent(event);
    EXPECT_EQ(story.FormatEvents(), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n"
                                    "<Events>\n"
                                    "\t<Event>\n"
                                    "\t\t<StoryID>91</StoryID>\n"
                                    "\t\t<Turn>12</Turn>\n"
                                    "\t\t<XPos>0</XPos>\n"
                                    "\t\t<PlayerID>3</PlayerID>\n"
                                    "\t\t<StringVal>a&lt;b</StringVal>\n"
                                    "\t\t<StringVal></StringVal>\n"
                                    "\t\t<StringVal>c</StringVal>\n"
                                    "\t\t<LongVal>-4</LongVal>\n"
                                    "\t</Event>\n"
                                    "</Events>\n");
}

TEST_F(TurnTest, AStoryEventFileReadsBackWithItsTextsInPlace) {
    galaxy->storyGenerator = new CStoryGenerator;
    auto* event = new CStoryEvent(91, 12, 0, -1);
    event->AddPlayer(3, -1);
    event->AddText("a & b", -1);
    event->AddText("", -1);
    event->AddText("c", -1);
    event->AddNumber(-4, -1);
    galaxy->storyGenerator->AddEvent(event);
    const std::string path = folder.File("story.eventlog");
    ASSERT_TRUE(galaxy->storyGenerator->SaveEvents(path));
    ASSERT_TRUE(galaxy->ReadStoryEventFile(path.c_str()));
    // The event was already in the story before its file was read. A count of 1 means the file's
    // events are not put on top of those already there.
    ASSERT_EQ(galaxy->storyGenerator->GetEventCount(), 1);
    const CStoryEvent* back = galaxy->storyGenerator->GetEvent(0);
    EXPECT_EQ(back->GetStoryId(), 91);
    EXPECT_EQ(back->GetTurn(), 12);
    EXPECT_EQ(back->GetX(), 0);
    // A y of -1 is left out of the file, so this value comes from the reader's default for a
    // missing element.
    EXPECT_EQ(back->GetY(), -1);
    EXPECT_EQ(back->GetPlayers(), (std::vector<int32_t>{3}));
    EXPECT_EQ(back->GetTexts(), (std::vector<std::string>{"a & b", "", "c"}));
    EXPECT_EQ(back->GetNumbers(), (std::vector<int32_t>{-4}));
}

TEST_F(TurnTest, TheStoryLogGivesEveryEventAParagraph) {
    GameStrings().SetString("StoryLogs", "EconomicBoomBegins", "Week %d: boom.");
    GameStrings().SetString("StoryLogs", "MilitaryVictory", "Week %d: player %d won.");
    GameStrings().SetString("StoryLogs", "DefendersFleet", "%d ships (%s)");
    GameStrings().SetString("StoryLogs", "AttackersShip", "ship %d");
    GameStrings().SetString("StoryLogs", "NoPlanetBeginDefended", "open space");
    GameStrings().SetString("StoryLogs", "LoneAttackerOnFleetBattle_AttWin", "%d %d %d %d %d %d [%s] [%s] [%s]");
    GameStrings().SetString("StoryLogs", "FleetFormed", "%d %d %d %d %d %d %d %d <%s>");
    CStoryGenerator story;
    EXPECT_EQ(story.FormatStoryLog(), "");
    EXPECT_FALSE(story.WriteStoryLogFile(folder.File("none.storylog"))) << "no events, no file";
    story.AddEvent(new CStoryEvent(98, 4, -1, -1));
    // Story id 200 has no text here but still takes up a paragraph: its empty entry and line ends
    // are the extra blank lines between weeks 4 and 9.
    story.AddEvent(new CStoryEvent(200, 4, -1, -1));
    auto* won = new CStoryEvent(107, 9, -1, -1);
    won->AddPlayer(2, -1);
    story.AddEvent(won);
    EXPECT_EQ(story.FormatStoryLog(), "Week 4: boom.\n\n\n\nWeek 9: player 2 won.\n\n");

    CStoryEvent battle(73, 5, 1, 2);
    battle.AddPlayer(0, -1);
    battle.AddPlayer(1, -1);
    // After the leading 3, each side is a count followed by its ships: 1 with ship 8, then 3 with
    // ships 4, 7 and 9. A side of one ship uses the single-ship text, and the larger one uses the
    // fleet text with its ships joined by commas.
    for (int32_t n : {3, 1, 8, 3, 4, 7, 9}) {
        battle.AddNumber(n, -1);
    }
    EXPECT_EQ(CStoryGenerator::FormatStoryEntry(battle), "5 0 1 1 2 3 [open space] [ship 8] [3 ships (4, 7, 9)]");

    CStoryEvent fleet(114, 6, 1, 2);
    fleet.AddPlayer(0, -1);
    fleet.AddPlayer(1, -1);
    // The first two numbers come out in reverse, 3 before 5. The 2 counts the ships that follow,
    // and each ship is written with a comma after it, so this list ends in a separator where the
    // battle's does not.
    for (int32_t n : {5, 3, 2, 11, 12}) {
        fleet.AddNumber(n, -1);
    }
    EXPECT_EQ(CStoryGenerator::FormatStoryEntry(fleet), "6 0 1 2 1 3 5 2 <11, 12, >");
}

TEST_F(TurnTest, TheEpicDatesAParagraphForEachNotableEvent) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<Conversations><MaxNumRacesInFile>2</MaxNumRacesInFile><Topics>
        <Topic Name="EpicHistory_EndGame_MilitaryWin"><Phrase Morality="1"><Text>[YourEmpireName] won with [YourStrongestShipDesignName] and [YourSecondStrongestShipDesign].</Text></Phrase></Topic>
        <Topic Name="EpicHistory_EvilRaceDestroyed_Default"><Phrase Morality="1"><Text>[ExtRaceEmpireName] fell.</Text></Phrase></Topic>
        </Topics></Conversations>)"));
    LoadTopics(GameTopics(), document);
    GameStrings().SetString("Months", "Jan", "January");
    GameStrings().SetString("Months", "Dec", "December");

    CStoryGenerator story;
    // Lays out a status event by position: the empire's name is text 1, alignment is number 3 and
    // dead is number 8. The epic takes the names it prints from these events, so each empire it
    // tells of needs one.
    auto status = [&story](int32_t slot, const char* empire, int32_t alignment, int32_t dead) {
        auto* event = new CStoryEvent(0, 0, -1, -1);
        event->AddPlayer(slot, -1);
        for (const char* text : {"Leader", empire, "Short", "Home", ""}) {
            event->AddText(text, -1);
        }
        for (int32_t n : {0, 0, 0, alignment, 0, 0, 0, 0, dead, 0, 0}) {
            event->AddNumber(n, -1);
        }
        story.AddEvent(event);
    };
    auto design = [&story](int32_t turn, const char* name, int32_t weapons) {
        auto* event = new CStoryEvent(40, turn, -1, -1);
        event->AddPlayer(0, -1);
        event->AddText(name, -1);
        for (int32_t n = 0; n < 8; ++n) {
            // Only number 5 differs between designs. Barge has 0 there and is passed over for
            // second strongest, although it was logged after Lance.
            event->AddNumber(n == 5 ? weapons : 0, -1);
        }
        story.AddEvent(event);
    };
    status(0, "Dividez Empire", 50, 0);
    status(3, "Vorev Legion", 32, 0);
    design(5, "Lance", 4);
    design(6, "Barge", 0);
    design(7, "Sabre", 9);
    auto* destroyed = new CStoryEvent(55, 47, -1, -1);
    destroyed->AddPlayer(3, -1);
    story.AddEvent(destroyed);
    // Slot 13 has no status event, and its destruction adds no paragraph to the epic.
    auto* minor = new CStoryEvent(55, 47, -1, -1);
    minor->AddPlayer(13, -1);
    story.AddEvent(minor);
    auto* won = new CStoryEvent(107, 48, -1, -1);
    won->AddPlayer(0, -1);
    story.AddEvent(won);
    story.AddEvent(new CStoryEvent(111, 48, -1, -1));

    story.BuildEpic("FinalEpic_1");
    // The dates fit four turns to a month, counted from January 2227 at turn 0: turn 47 falls in
    // month 11, December, and turn 48 begins January 2228.
    EXPECT_EQ(story.GetEpicText(), "December 2227 - Vorev Legion fell.\n\n\n"
                                   "January 2228 - Dividez Empire won with Sabre and Lance.\n\n\n");
    // The topics are shared by the whole program, so they are emptied here to keep them out of
    // later tests.
    ClearGameTopics();
    ResetTopicRaces();
}

// The epic reads the human player's status as the turn recorded it: the leader's pronoun by the
// gender, the short name, and the population in millions with its abbreviation.
TEST_F(TurnTest, TheEpicTellsThePlayersPopulationInMillionsAndTheLeadersPronoun) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<Conversations><MaxNumRacesInFile>2</MaxNumRacesInFile><Topics>
        <Topic Name="EpicHistory_EndGame_MilitaryWin"><Phrase Morality="1"><Text>[YourLeaderHeShe] led [YourShortCivName], [YourPopulation] strong.</Text></Phrase></Topic>
        </Topics></Conversations>)"));
    LoadTopics(GameTopics(), document);
    GameStrings().SetString("Months", "Jan", "January");
    GameStrings().SetString("Units", "She", "She");
    GameStrings().SetString("Common", "BillionAbbreviation", "billion");
    classCivilization* human = AddCiv(0, 2);
    human->leaderGender = 2;
    human->shortEmpireName = "Vell";
    for (int32_t id : {0, 1}) {
        // Two colonies of 1250 make 2500 million, which the epic prints as 2.500 with the billion
        // abbreviation.
        galaxy->colonies[static_cast<size_t>(id)]->population = 1250;
    }
    galaxy->storyGenerator = new CStoryGenerator();
    CStoryGenerator& story = *galaxy->storyGenerator;
    // Records the civilization as it stands now, so the gender, short name and populations have to
    // be set before this call, and the call has to come before BuildEpic.
    story.LogCivilizationStatus(0, 0);
    auto* won = new CStoryEvent(107, 0, -1, -1);
    won->AddPlayer(0, -1);
    story.AddEvent(won);
    story.BuildEpic("FinalEpic_2");
    EXPECT_EQ(story.GetEpicText(), "January 2227 - She led Vell, 2.500 billion strong.\n\n\n");
    delete galaxy->storyGenerator;
    galaxy->storyGenerator = nullptr;
    ClearGameTopics();
    ResetTopicRaces();
}

// A game's story names its human player at the start of the first turn, so the epic at the end
// tells that player's story (here slot 1, not slot 0's empire).
TEST(StoryOfAGame, TheEpicAtTheEndTellsTheHumanPlayersOwnStory) {
    ComputerTestGameSetup setup;
    setup.seed = 211;
    setup.civilizations = 3;
    setup.generatedMajors = true;
    setup.humanSlot = 1;
    setup.textFiles = std::string(HALVANE_CONTENT_DIR) + "/Data/English/*.str";
    ComputerTestGame game(setup);
    classGalaxy& galaxy = game.Galaxy();
    ASSERT_EQ(g_currentPlayer, 1);
    ASSERT_NE(galaxy.storyGenerator, nullptr);
    ASSERT_TRUE(game.EndTurn());
    ASSERT_GE(galaxy.turn, 1);

    const CStoryEvent* opening = galaxy.storyGenerator->FindEventForward(1, 0, -1, -1);
    ASSERT_NE(opening, nullptr) << "no galaxy status at the first turn's start";
    EXPECT_EQ(opening->GetTurn(), 0);
    EXPECT_EQ(opening->GetNumber(3), 1) << "the human player";
    // The first match from the front and the first from the back can be the same event only if the
    // story holds just one with this id.
    EXPECT_EQ(galaxy.storyGenerator->FindEventBackward(1, -1), opening) << "logged once";

    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<Conversations><MaxNumRacesInFile>2</MaxNumRacesInFile><Topics>
        <Topic Name="EpicHistory_EndGame_MilitaryLoss"><Phrase Morality="1"><Text>The fall of [YourEmpireName].</Text></Phrase></Topic>
        </Topics></Conversations>)"));
    LoadTopics(GameTopics(), document);
    // The ending the game logs for its human player: a military loss.
    auto* lost = new CStoryEvent(110, galaxy.turn, -1, -1);
    lost->AddPlayer(g_currentPlayer, -1);
    galaxy.storyGenerator->AddEvent(lost);
    galaxy.storyGenerator->BuildEpic("FinalEpic_test");
    const std::string epic = galaxy.storyGenerator->GetEpicText();
    EXPECT_NE(epic.find("The fall of " + galaxy.GetCivilization(1)->displayName + "."), std::string::npos) << epic;
    // Slot 0's empire must not appear anywhere, which would show the epic being told for the first
    // slot instead of the human player's.
    EXPECT_EQ(epic.find(galaxy.GetCivilization(0)->displayName), std::string::npos) << epic;
    ClearGameTopics();
    ResetTopicRaces();
}
