// The message catalogue and the prompts on a small galaxy: the texts through the string table and
// the checked formatter, the three deliveries, the decommission refunds and its refusals, the
// naming of a new colony and the shell's popup hooks in the services record.
#include "TestSupport/CivTestSupport.h"

#include "Battles/TurnProcesses.h"
#include "Core/GameTexts.h"
#include "Core/ModelServices.h"
#include "Foundation/StringTable.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Resource.h"
#include "Galaxy/Star.h"
#include "Shell/MessageCatalogue.h"
#include "Shell/MessageData.h"
#include "Shell/PopupManager.h"
#include "Shell/PromptClasses.h"
#include "Shell/ScreenRequests.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellInput.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"
#include "Shell/ShellTurnHooks.h"

#include "Foundation/Process.h"
#include "Window/EditFieldWin.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Base of the tests below: two civilizations, player 0 human with 1000 credits, and a new popup
// queue. A test asks for a prompt, reads it from the queue and answers it by calling OnResult
// itself. No window takes part, so the prompt stays queued and can be answered again. On the
// yes/no prompts kAnswerCancel is "Yes" and kAnswerOk is "No"; on the prompts with an entry text
// kAnswerOk accepts.
class CatalogueTest : public CivTest {
protected:
    void SetUp() override {
        CivTest::SetUp();
        ResetShellState();
        // Popups() dereferences this pointer without a check, so the queue must exist before a
        // test body runs. It is made after the reset of the state that holds it.
        Shell().popups = std::make_unique<PopupManager>();
        StringTable& s = GameStrings();
        // The texts expected in the tests are these templates filled in, so a change of wording or
        // of placeholder order here changes what the tests must compare with.
        s.SetString("Dialog", "DeleteShip", "Decommission %s for %d credits?");
        s.SetString("Dialog", "DeleteMultipleShips", "Decommission %s for %d credits?");
        s.SetString("Common", "and", "and");
        s.SetString("Dialog", "CantAutoAttack", "%s can find nothing to attack.");
        s.SetString("Dialog", "NamePlanet", "Name the new colony:");
        s.SetString("Dialog", "RenamePlanet", "Rename the planet:");
        s.SetString("ErrorMessages", "InsufficientFunds", "Not enough credits.");
        // The current player is a global that outlives the test, so its value is kept for
        // TearDown. The prompts act for this player: refunds go to civilization 0.
        previousPlayer = g_currentPlayer;
        g_currentPlayer = 0;
        human = &Civ(0, "Zeriru");
        human->SetTreasury(1000);
        Civ(1, "Orrin");
    }
    // Undoes SetUp in reverse: the globals and the shell state go back first, the galaxy of the
    // base fixture last. g_bPreventMoveShip is cleared here for the tests that set it, which also
    // covers a test that stops at a failed assertion.
    void TearDown() override {
        g_currentPlayer = previousPlayer;
        g_bPreventMoveShip = 0;
        ResetShellState();
        CivTest::TearDown();
    }
    // Makes a ship whose design costs the given amount. Ship() appends a design for the ship it
    // makes, so designs.back() is that design only until the next ship is made; this is how ships
    // made here come to have costs of their own.
    classStarShip& CostedShip(int32_t owner, int32_t cost) {
        classStarShip& ship = Ship(owner, 1);
        designs.back()->currentStats.cost = cost;
        return ship;
    }
    PopupManager& Popups() { return *Shell().popups; }
    // The record belongs to the queue, which deletes it when it is cleared, so the pointer must
    // not be kept across Clear. It is null for a request without a message.
    CMessageData* QueuedMessage(size_t index) { return Popups().RequestAt(index).Message; }

    classCivilization* human = nullptr;
    int32_t previousPlayer = 0;
};

TEST_F(CatalogueTest, SeveralShipsAskOnceForTheirWholeRefund) {
    // A braced list is evaluated from left to right, so the ships are made, and named Ship0 to
    // Ship2, in this order.
    std::vector<classStarShip*> list = {&CostedShip(0, 100), &CostedShip(0, 200), &CostedShip(0, 301)};
    AskDecommissionShips(list);
    ASSERT_EQ(Popups().Count(), 1u);
    EXPECT_EQ(Popups().KindAt(0), kPopupMessageBox);
    CMessageData* prompt = QueuedMessage(0);
    ASSERT_NE(dynamic_cast<CDecommissionShip*>(prompt), nullptr);
    // The refund is a quarter of the cost with the fraction dropped: 100 + 200 + 301 = 601 gives
    // 150, and quarters of 25, 50 and 75 taken ship by ship add up to the same.
    EXPECT_EQ(prompt->text, "Decommission Ship0, Ship1, and Ship2 for 150 credits?");
    EXPECT_EQ(prompt->yesNo, 1);
    prompt->OnResult("", kAnswerCancel); // "Yes"
    EXPECT_EQ(human->GetTreasury(), 1150);
    for (classStarShip* ship : list) {
        EXPECT_NE(ship->IsDestroyed(), 0);
    }
}

TEST_F(CatalogueTest, DecommissionSkipsOtherPlayersAndShipsInBattle) {
    classStarShip& own = CostedShip(0, 400);
    classStarShip& foreign = CostedShip(1, 400);
    classStarShip& fighting = CostedShip(0, 400);
    // Built directly with all three ships, so the choice of which ones may go is left to OnResult.
    CDecommissionShip prompt(std::vector<classStarShip*>{&own, &foreign, &fighting});
    // A ship counts as being in battle here with the global and its own pBattle both set. They are
    // set after the prompt was made, so OnResult has to look at the state at the time of the
    // answer.
    g_bPreventMoveShip = 1;
    fighting.pBattle = 1;
    prompt.OnResult("", kAnswerCancel);
    EXPECT_NE(own.IsDestroyed(), 0);
    EXPECT_EQ(foreign.IsDestroyed(), 0);
    EXPECT_EQ(fighting.IsDestroyed(), 0);
    // Only the human player's idle ship pays: 400 / 4 = 100 on top of 1000. Each of the other two
    // would have added another 100.
    EXPECT_EQ(human->GetTreasury(), 1100);
    // "No" keeps every ship.
    classStarShip& kept = CostedShip(0, 400);
    // This ship is the human player's and not in battle, so "Yes" would take it; the answer alone
    // saves it.
    CDecommissionShip no(&kept);
    no.OnResult("", kAnswerOk);
    EXPECT_EQ(kept.IsDestroyed(), 0);
    fighting.pBattle = 0;
}

TEST_F(CatalogueTest, TwoShipsOneInBattleAskAboutTheOtherAlone) {
    classStarShip& fighting = CostedShip(0, 100);
    classStarShip& idle = CostedShip(0, 200);
    g_bPreventMoveShip = 1;
    fighting.pBattle = 1;
    // The ship in battle is left out before the text is made, so the list of two turns into the
    // question for one ship, with 200 / 4 = 50 credits and no "and".
    AskDecommissionShips({&fighting, &idle});
    ASSERT_EQ(Popups().Count(), 1u);
    EXPECT_EQ(QueuedMessage(0)->text, "Decommission Ship1 for 50 credits?");
    fighting.pBattle = 0;
}

TEST_F(CatalogueTest, DeletedDesignTakesOnlyTheHumanPlayersShips) {
    GameStrings().SetString("Dialog", "DecommissionDeletedDesigns", "%d ships of %s for %d credits?");
    classStarShip& first = CostedShip(0, 100);
    // Taken before the next ship is made, because each Ship() call appends a design and so moves
    // back().
    classShipTypes* design = designs.back().get();
    design->displayName = "Lancer";
    classStarShip& second = Ship(0, 1);
    classStarShip& foreign = Ship(1, 1);
    // The ships now share the first design and with it the cost of 100. The human player's two
    // bring 2 * 100 / 4 = 50; the Orrin ship must count neither in the number nor in the refund.
    second.pShipType = design;
    foreign.pShipType = design;
    AskDecommissionDeletedDesign(design);
    ASSERT_EQ(Popups().Count(), 1u); // no message box window: next
    auto* prompt = dynamic_cast<CDecommisionDeletedDesignPrompt*>(QueuedMessage(0));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->text, "2 ships of Lancer for 50 credits?");
    prompt->OnResult("", kAnswerCancel);
    EXPECT_NE(first.IsDestroyed(), 0);
    EXPECT_NE(second.IsDestroyed(), 0);
    EXPECT_EQ(foreign.IsDestroyed(), 0);
    EXPECT_EQ(human->GetTreasury(), 1050);
    EXPECT_EQ(design->hidden, 1) << "asked for an obsolete design, which is retired";
    EXPECT_EQ(design->deleted, 0) << "and not deleted";
    // "No" keeps the ships and still marks the design.
    classStarShip& kept = CostedShip(0, 80);
    // Made directly for the design of the ship just created. After its answer deleted is 1,
    // whereas the prompt above set hidden and left deleted at 0.
    CDecommisionDeletedDesignPrompt no(designs.back().get(), 1, 1);
    no.OnResult("", kAnswerOk);
    EXPECT_EQ(kept.IsDestroyed(), 0);
    EXPECT_EQ(designs.back()->deleted, 1);
}

TEST_F(CatalogueTest, WarQuestionGoesToTheVoteOrDeclaresWar) {
    GameStrings().SetString("Dialog", "StartWar", "%s attacks %s of the %s? The %s will be at war.");
    classCivilization& orrin = *galaxy->GetCivilization(1);
    classStarShip& attacker = CostedShip(0, 10);
    classStarShip& target = CostedShip(1, 10);
    AskStartWar(&attacker, &target);
    ASSERT_EQ(Popups().Count(), 1u);
    auto* prompt = dynamic_cast<CAreYouYouSureYouWantWar*>(QueuedMessage(0));
    ASSERT_NE(prompt, nullptr);
    // The template is filled with the attacking ship, the target ship, the target's owner and then
    // the attacker's owner; a text in the string table must keep to that order.
    EXPECT_EQ(prompt->text, "Ship0 attacks Ship1 of the Orrin? The Zeriru will be at war.");
    EXPECT_EQ(prompt->yesNo, 1);

    // "No" declares nothing.
    prompt->OnResult("", kAnswerOk);
    EXPECT_NE(human->GetRelation(1), kRelationWar);

    // With a government the senate votes: the election window in its war-vote page.
    human->government = 2;
    // The prompt is still in the queue and is answered again. It declares nothing itself now but
    // passes both ships on to the election window, so there is no war while the vote is open.
    prompt->OnResult("", kAnswerCancel);
    ASSERT_EQ(Popups().Count(), 2u);
    EXPECT_EQ(Popups().KindAt(1), kPopupElection);
    EXPECT_EQ(Popups().RequestAt(1).Param, kElectionPageWarVote);
    EXPECT_EQ(Popups().RequestAt(1).Ship, &attacker);
    EXPECT_EQ(Popups().RequestAt(1).SecondShip, &target);
    EXPECT_NE(human->GetRelation(1), kRelationWar);

    // Without one, war is declared at once.
    human->government = 0;
    prompt->OnResult("", kAnswerCancel);
    // War is mutual: one answer sets the relation on both sides. The count of 2 below is the
    // prompt and the earlier election request, so no further window was asked for.
    EXPECT_EQ(human->GetRelation(1), kRelationWar);
    EXPECT_EQ(orrin.GetRelation(0), kRelationWar);
    EXPECT_EQ(Popups().Count(), 2u);
}

TEST_F(CatalogueTest, HarvestQuestionAnswersNoByClearingOrders) {
    GameStrings().SetString("Dialog", "HarvestResource", "Logistics %d, starbases %d, extra cost %d: build?");
    classStarShip& constructor = CostedShip(0, 10);
    classResource resource;
    ShellPopupHooks hooks;
    hooks.AskBuildStarbaseOnResource(&constructor, &resource);
    ASSERT_EQ(Popups().Count(), 1u);
    auto* prompt = dynamic_cast<CStarbasePrompt*>(QueuedMessage(0));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->yesNo, 1);
    EXPECT_STREQ(prompt->pictureFile, "Gfx\\Thumbnails\\S0_ResourceStarbase1.png");
    // Searching backwards from position 0 can match only at the front, so this is a starts-with
    // test. The numbers in the text come from the model and are left open.
    EXPECT_EQ(prompt->text.rfind("Logistics ", 0), 0u);
    hooks.AskBuildStarbaseOnResource(&constructor, nullptr); // no resource: nothing
    EXPECT_EQ(Popups().Count(), 1u);
    // "No" on a module question brings the starbase window back next.
    classStarShip& starbase = CostedShip(0, 10);
    int module = 0;
    // A module question has a starbase and a module pointer but no resource. This one lives on the
    // stack and never enters the queue, so the second request counted below comes from its answer
    // alone.
    CStarbasePrompt moduleQuestion(&constructor, &starbase, nullptr, &module);
    moduleQuestion.OnResult("", kAnswerOk);
    ASSERT_EQ(Popups().Count(), 2u);
    EXPECT_EQ(Popups().KindAt(1), kPopupStarbasePair);
    EXPECT_EQ(Popups().RequestAt(1).SecondShip, &starbase);
}

TEST_F(CatalogueTest, ANewColonyIsNamedWithDoneOnly) {
    classPlanet& planet = Colony(7, 0, 1000, "Unnamed");
    // The second argument tells a new colony from a rename: true gives the naming text with Done
    // alone, false, as further down, the renaming text with cancelDone set.
    AskNamePlanet(&planet, true, false);
    ASSERT_EQ(Popups().Count(), 1u);
    CMessageData* prompt = QueuedMessage(0);
    EXPECT_EQ(prompt->cancelDone, 0);
    EXPECT_EQ(prompt->yesNo, 0);
    EXPECT_EQ(prompt->entryText, "Unnamed");
    EXPECT_EQ(prompt->text, "Name the new colony:");
    prompt->OnResult("", kAnswerOk); // an empty entry keeps the name
    EXPECT_EQ(planet.GetName(), "Unnamed");
    // Only an entry that is not empty renames the planet. The same prompt can take this second
    // answer because OnResult does not use it up.
    prompt->OnResult("Vesper Reach", kAnswerOk);
    EXPECT_EQ(planet.GetName(), "Vesper Reach");
    AskNamePlanet(&planet, false, false);
    EXPECT_EQ(QueuedMessage(1)->cancelDone, 1);
    EXPECT_EQ(QueuedMessage(1)->text, "Rename the planet:");
}

// A naming prompt waits in the queue; the ship it names may be destroyed or freed, or its game
// replaced, before the player answers. The answer then names nothing and reads nothing freed.
TEST_F(CatalogueTest, ANamingAnsweredAfterItsShipWentNamesNothing) {
    // The ways in which the ship can go between question and answer. Nothing is the control case:
    // without it the test would also pass if the prompt never named a ship at all.
    enum class Gone { Nothing, Destroyed, Freed, NewGame };
    const struct {
        Gone gone;
        bool named;
    } cases[] = {{Gone::Nothing, true}, {Gone::Destroyed, false}, {Gone::Freed, false}, {Gone::NewGame, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.gone));
        // Removes the prompt of the case before, so that index 0 is the prompt of this one.
        Popups().Clear(0);
        classStarShip& ship = Ship(0, 1);
        const int32_t gameId = galaxy->gameId;
        AskNameShip(&ship);
        ASSERT_EQ(Popups().Count(), 1u);
        CMessageData* prompt = QueuedMessage(0);
        classStarShip* kept = &ship;
        switch (c.gone) {
        case Gone::Nothing:
            break;
        case Gone::Destroyed:
            ship.SetDestroyed(1);
            break;
        case Gone::Freed:
            // Both lists hold bare pointers to the ship, so it leaves both before it is deleted;
            // otherwise the galaxy or the fixture would be left with a pointer to freed memory.
            ship.RemoveFromList(galaxy->shipList);
            ships.erase(std::find(ships.begin(), ships.end(), &ship));
            delete &ship;
            // No ship is left to compare in this case; it checks that OnResult runs through
            // without using the freed one.
            kept = nullptr;
            break;
        // The ship is still alive under its old id in this case, so a lookup by id alone would
        // find it and name it. Only the changed game id tells the prompt that the ship it meant
        // belongs to another game.
        case Gone::NewGame:
            // The next game fills the same id with a ship of its own.
            galaxy->gameId = gameId + 1;
            break;
        }
        prompt->OnResult("Long Watch", kAnswerOk);
        if (kept != nullptr) {
            // Checks both directions: the name must be taken in the control case and refused in
            // the two other cases that still have a ship.
            EXPECT_EQ(kept->GetName() == "Long Watch", c.named);
        }
        // The cases share one galaxy, so the next one must start from the old game id.
        galaxy->gameId = gameId;
    }
}

TEST_F(CatalogueTest, DeliveriesQueueInsertOrShowAtOnce) {
    Popups().Add(kPopupAlert, PopupRequest{});
    Popups().Add(kPopupOptions, PopupRequest{});
    ShowCantAutoAttack(&CostedShip(0, 10)); // queue
    ShowInsufficientFunds();                // next: the message, then the starbase window
    std::vector<int32_t> kinds;
    for (size_t i = 0; i < Popups().Count(); ++i) {
        kinds.push_back(Popups().KindAt(i));
    }
    // Step by step: alert and options wait; the auto-attack message goes to the end; then the
    // funds message and the starbase window go in right behind the head. The head itself keeps its
    // place.
    EXPECT_EQ(kinds,
              (std::vector<int32_t>{kPopupAlert, kPopupMessageBox, kPopupStarbase, kPopupOptions, kPopupMessageBox}));
    EXPECT_EQ(QueuedMessage(1)->text, "Not enough credits.");
    EXPECT_EQ(QueuedMessage(4)->text, "Ship0 can find nothing to attack.");
    // Without a message box window an at-once message goes next.
    ShowMessageBox("Gfx/Star05.png", 0, "At once", nullptr, nullptr);
    // The new message lands at index 1, ahead of "Not enough credits.", which was put there
    // earlier: of two requests inserted next, the later one comes first.
    EXPECT_EQ(Popups().KindAt(1), kPopupMessageBox);
    EXPECT_EQ(QueuedMessage(1)->text, "At once");
}

TEST_F(CatalogueTest, TextsWithPlaceholdersInNamesStayAsTheyAre) {
    classStarShip& ship = CostedShip(0, 10);
    // The name goes in as an argument and is not searched for placeholders itself. If the finished
    // text were used as a format again, %n would make a printf-style function write through an
    // argument that was never passed.
    ship.SetName("%s%n %d");
    ShowCantAutoAttack(&ship);
    EXPECT_EQ(QueuedMessage(0)->text, "%s%n %d can find nothing to attack.");
}

TEST_F(CatalogueTest, ShellHooksQueueTheModelsMessages) {
    ShellPopupHooks hooks;
    hooks.PromptCantAutoAttack(&CostedShip(0, 10));
    hooks.QueueTitledMessageBox("Gfx/Star05.png", "Report", "Caption");
    hooks.QueueTradeProposal(1, 8);
    ASSERT_EQ(Popups().Count(), 3u);
    EXPECT_EQ(QueuedMessage(1)->caption, "Caption");
    EXPECT_EQ(Popups().KindAt(2), kPopupTrade);
    EXPECT_EQ(Popups().RequestAt(2).Civ, 1);
    EXPECT_EQ(Popups().RequestAt(2).Param, 8);
    // Three requests wait, but no Update has started one, and a waiting request does not count as
    // an open popup.
    EXPECT_FALSE(hooks.IsPopupOpen());
}

// The shell's answers to a starbase its constructor cannot pay for, a mining base module whose
// technology is missing, an attack on a mining base at peace and a terror star's strike that starts
// wars: message boxes, the last two questions.
TEST_F(CatalogueTest, ShellHooksTellOfStarbaseFundsAndModuleTechnologyAndAskAboutWars) {
    StringTable& s = GameStrings();
    s.SetString("ErrorMessages", "InsufficientFundsQV", "Logistics %d, %d starbases, %d more.");
    s.SetString("Dialog", "DoNotMeetTechReqAsteroidFieldMiningBaseModule", "Improve %s after %s.");
    s.SetString("Dialog", "StartWarPlanet", "%s attacks %s: war between the %s and the %s?");
    ShellPopupHooks hooks;
    classStarShip& ship = CostedShip(0, 10);
    hooks.ReportCannotAffordStarbase(&ship);
    hooks.PromptMissingTechForImprovement("Ore Belt", "Deep Mining");
    CAsteroidFieldMiningBase base;
    base.SetOwner(1);
    base.SetName("Orrin Mine");
    // True means that the question was queued. The war itself depends on the answer, which this
    // test does not give.
    EXPECT_TRUE(hooks.PromptStartWarMiningBase(&ship, &base));
    classStar star;
    // The text comes finished from the caller, so this question needs no template from the string
    // table.
    EXPECT_TRUE(hooks.PromptTerrorStarWar(&ship, &star, "Strike the Orrin star?", true));
    ASSERT_EQ(Popups().Count(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Popups().KindAt(i), kPopupMessageBox) << i;
    }
    // The expected numbers are worked out with the model's own functions, so the test checks that
    // the right values reach the right placeholders, not how large they are.
    EXPECT_EQ(QueuedMessage(0)->text, "Logistics " + std::to_string(human->GetAbilityBonus(kAbilityLogistics)) +
                                          ", 0 starbases, " +
                                          std::to_string(ship.GetStarbaseExtraCost(nullptr, nullptr)) + " more.");
    EXPECT_EQ(std::string(QueuedMessage(0)->GetPicture()), ship.GetThumbnailPath()) << "the constructor's own picture";
    EXPECT_EQ(QueuedMessage(1)->text, "Improve Ore Belt after Deep Mining.");
    auto* war = dynamic_cast<CAreYouYouSureYouWantWar*>(QueuedMessage(2));
    ASSERT_NE(war, nullptr);
    // The owner of the attacked base is named before the attacker's owner, the same order as in
    // the StartWar text.
    EXPECT_EQ(war->text, "Ship0 attacks Orrin Mine: war between the Orrin and the Zeriru?");
    EXPECT_EQ(war->yesNo, 1);
    auto* strike = dynamic_cast<CAreYouYouSureYouWantWar*>(QueuedMessage(3));
    ASSERT_NE(strike, nullptr);
    EXPECT_EQ(strike->text, "Strike the Orrin star?") << "the terror star's question in the model's words";
    EXPECT_EQ(strike->yesNo, 1);
}

// A race's message becomes the message window's popup at its map position; the human player's
// election window is queued once however often the turn asks before the senate voted.
TEST_F(CatalogueTest, ShellHooksQueueRaceMessagesAndOneElection) {
    ShellPopupHooks hooks;
    // The last three arguments arrive as raceNumber, mapX and mapY. They all differ, so a mix-up
    // would show in the checks below.
    EXPECT_EQ(hooks.QueueRaceMessagePopup("Gfx/Portrait.png", "We come in peace.", "NoSuchVoice", 1, 7, 9), 1);
    ShellTurnHooks turn;
    // The second call adds nothing while the first request still waits, so the count is 2: the
    // race's message and one election.
    turn.QueueElectionPopup();
    turn.QueueElectionPopup();
    ASSERT_EQ(Popups().Count(), 2u);
    EXPECT_EQ(Popups().KindAt(0), kPopupAlienMessage);
    const CMessageData* message = QueuedMessage(0);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text, "We come in peace.");
    EXPECT_EQ(message->raceNumber, 1);
    EXPECT_EQ(message->mapX, 7);
    EXPECT_EQ(message->mapY, 9);
    EXPECT_EQ(Popups().KindAt(1), kPopupElection);
    // The war vote uses the same popup kind with kElectionPageWarVote; Param chooses the page.
    EXPECT_EQ(Popups().RequestAt(1).Param, kElectionPageElection);
}

TEST_F(CatalogueTest, ScreenRequestsSkipDuplicates) {
    QueueOptions();
    QueueOptions();
    EXPECT_EQ(Popups().Count(), 1u);
    QueueTitleScreen();
    QueueTitleScreen(); // the title is not the head: a second one queues
    // One options request and two titles make 3. The title is compared with the head only, so its
    // duplicate is caught just when a title is already at the front, as after the Clear below.
    EXPECT_EQ(Popups().Count(), 3u);
    Popups().Clear(0);
    QueueTitleScreen();
    QueueTitleScreen(); // the head is a title: nothing
    EXPECT_EQ(Popups().Count(), 1u);
    Popups().Clear(0);
    QueueHeadline(nullptr);
    QueueHeadline(nullptr);
    std::vector<int32_t> kinds;
    for (size_t i = 0; i < Popups().Count(); ++i) {
        kinds.push_back(Popups().KindAt(i));
    }
    // Each headline call gives a headline, but the research window is queued once. The second
    // headline joins the first and so still comes before the research window.
    EXPECT_EQ(kinds, (std::vector<int32_t>{kPopupHeadline, kPopupHeadline, kPopupResearch}));
}

TEST_F(CatalogueTest, CustomMapNamesThatAreNoFileNamesAreRefused) {
    GameStrings().SetString("Dialog", "SaveMapFailed", "The map could not be saved.");
    // The galaxy's map messages reach the popup queue through the shell's hooks.
    ShellPopupHooks hooks;
    // The services record is copied, changed in its popups pointer alone and put back at the end.
    // The hooks object is a local of this test, so the global record must not point to it
    // afterwards.
    const ModelServices saved = Services();
    ModelServices services = saved;
    services.popups = &hooks;
    SetModelServices(services);
    // Path, reserved and control characters, and an empty name: nothing is written.
    for (const char* name : {"", "../up", "maps/mine", "my.map", "C:map", "a\"b", "tab\tname"}) {
        // The name comes with the prompt and the entry text passed to OnResult is empty. A bad
        // name is reported only when the prompt is accepted, not when it is made.
        CSaveCustomMapPrompt prompt(name, "desc");
        prompt.OnResult("", kAnswerCancel); // "Cancel" does nothing
        EXPECT_EQ(Popups().Count(), 0u) << name;
        prompt.OnResult("", kAnswerOk);
        ASSERT_EQ(Popups().Count(), 1u) << name;
        EXPECT_EQ(QueuedMessage(0)->text, "The map could not be saved.") << name;
        // Empties the queue so that the next name starts from a count of 0; otherwise the message
        // for an earlier name could pass for its own.
        Popups().Clear(0);
    }
    // Without a name from the save-item window the entry text names the map.
    CSaveCustomMapPrompt typed;
    // A typed name goes through the same check as one given to the constructor: this one holds
    // slashes and ends in the same message.
    typed.OnResult("../../etc/passwd", kAnswerOk);
    ASSERT_EQ(Popups().Count(), 1u);
    EXPECT_EQ(QueuedMessage(0)->text, "The map could not be saved.");
    SetModelServices(saved);
}

TEST_F(CatalogueTest, GovernmentWarRetireAndQuitPrompts) {
    CChangeGovernment government(3);
    // "No" comes first, so that the change seen after "Yes" is due to that answer alone. The other
    // three prompts here are tested in the same order.
    government.OnResult("", kAnswerOk);
    EXPECT_EQ(human->government, 0);
    government.OnResult("", kAnswerCancel);
    EXPECT_EQ(human->government, 3);

    const int32_t before = human->GetRelation(1);
    CHelpSuperOrganizer help(2, 1);
    help.OnResult("", kAnswerOk);
    EXPECT_EQ(human->GetRelation(1), before);
    help.OnResult("", kAnswerCancel);
    // Only the fact that the relation changed is checked, not its new value.
    EXPECT_NE(human->GetRelation(1), before);

    CAreYouSureYouWantToRetirePrompt retire;
    retire.OnResult("", kAnswerOk);
    EXPECT_EQ(human->retired, 0);
    retire.OnResult("", kAnswerCancel);
    EXPECT_EQ(human->retired, 1);

    CAreYouSureYouWantToQuitPrompt quit;
    quit.OnResult("", kAnswerOk);
    EXPECT_EQ(Shell().closing, 0);
    quit.OnResult("", kAnswerCancel);
    // "Yes" sets the closing flag and returns; the test itself runs on.
    EXPECT_EQ(Shell().closing, 1);
    ClearShellMessages();
}

TEST_F(CatalogueTest, SaveGamePromptsShowTheWindowAgainOrSaveOver) {
    // The prompt finds the save window by the name it is registered under, so a plain edit field
    // window is enough here. It starts hidden, so that being visible later is the prompt's doing.
    auto* window = new classEditFieldWin(GetDesktopWindow());
    window->Hide(1);
    ASSERT_TRUE(SetCreatedScreen("CSaveGameWnd", window));
    CDeleteSaveGamePrompt keep("Game1", nullptr);
    keep.OnResult("", kAnswerOk); // "No": the file stays, the window comes back
    EXPECT_EQ(window->IsHiddenInTree(), 0);
    // The window is taken out of the screen registry and out of its parent before it is deleted,
    // so that neither is left with a pointer to it.
    SetCreatedScreen("CSaveGameWnd", nullptr);
    GetDesktopWindow()->RemoveChild(window);
    delete window;

    // Saving over a file starts a process, so the process count shows whether the answer led to a
    // save. Only the difference matters, as the manager is shared and need not be empty.
    const uint32_t before = GameProcessManager().GetProcessCount();
    COverwriteSaveGamePrompt no("Game1", "Campaign");
    no.OnResult("", kAnswerOk);
    EXPECT_EQ(GameProcessManager().GetProcessCount(), before);
    COverwriteSaveGamePrompt yes("Game1", "Campaign");
    yes.OnResult("", kAnswerCancel);
    EXPECT_EQ(GameProcessManager().GetProcessCount(), before + 1);
    // The process started by "Yes" must not run on into another test.
    GameProcessManager().DeleteAllProcesses(true);
}

TEST_F(CatalogueTest, OnlyWebAddressesAreOpened) {
    // Other schemes, a path, an option and an empty text are refused, but a start with http or
    // https is not enough either: a space or a quotation mark in the address also makes the call
    // return false.
    for (const char* address : {"", "file:///etc/passwd", "--version", "javascript:alert(1)", "ftp://example.org",
                                "http://example.org/a b", "https://example.org/\"x", "/usr/bin/xterm"}) {
        EXPECT_FALSE(OpenWebPage(address)) << address;
    }
    // "No" on the character page's question goes back to the title screen.
    CCreateLarkmoorCharacter character;
    character.OnResult("", kAnswerOk);
    ASSERT_EQ(Popups().Count(), 1u);
    EXPECT_EQ(Popups().KindAt(0), kPopupTitle);
}

} // namespace
