// The model's civilization popups through the shell on a small galaxy: the ally's call for help
// (war, or the alliance lost), dead civilizations asking nothing, the notices' portraits and name
// order, the senate pages, the war news, and the mining base's decommission question.
#include "TestSupport/CivTestSupport.h"

#include "Civs/CivMessage.h"
#include "Core/GameTexts.h"
#include "Core/ModelServices.h"
#include "Foundation/StringTable.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/WorkerHookQueue.h"
#include "Shell/DiplomacyMessages.h"
#include "Shell/MapKeys.h"
#include "Shell/MessageData.h"
#include "Shell/PopupManager.h"
#include "Shell/PromptClasses.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"
#include "Turn/StoryGenerator.h"

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs requests through ShellPopupHooks and checks what reaches the shell: queued popups, their
// texts, and the model changes that follow an answer. SetUp makes player 0 the human, 1 the ally
// and 2 the enemy, loads short texts and stores a new PopupManager in the shell state. A test then
// queues a popup, reads the queue by index and answers its first message through Answer. The
// current player, the move lock and the shell state are globals, so TearDown puts them back before
// the base fixture goes.
class DiplomacyMessagesTest : public CivTest {
protected:
    void SetUp() override {
        CivTest::SetUp();
        ResetShellState();
        Shell().popups = std::make_unique<PopupManager>();
        // Kept for TearDown: g_currentPlayer is global and would carry this fixture's value into
        // the next test.
        previousPlayer = g_currentPlayer;
        g_currentPlayer = 0;
        human = &Civ(0, "Zeriru");
        ally = &Civ(1, "Orrin");
        enemy = &Civ(2, "Vael");
        StringTable& s = GameStrings();
        // The two %s take the popup's civilizations in swapped order: HonorAlliance with 1, 2
        // reads "The Vael attack our allies the Orrin", so the second argument fills the first %s.
        s.SetString("Diplomacy", "HumanHonorAlliance", "The %s attack our allies the %s. Help them?");
        s.SetString("Diplomacy", "AllianceTriggeredWar", "The %s join the war against the %s.");
        s.SetString("Diplomacy", "AllianceAidPlayer", "The %s come to our aid against the %s.");
        s.SetString("GNNWnd", "WeDeclareWar", "We declared war on the %s.");
        s.SetString("GNNWnd", "TheyDeclareWar", "The %s declared war on us.");
        s.SetString("GNNWnd", "OtherDeclareWar", "The %s declared war on the %s.");
        s.SetString("Dialog", "DeleteShip", "Decommission %s for %d?");
        s.SetString("SocialNews", "Defection_Alien", "%s left the %s for the %s.");
        s.SetString("EspionageTips", "Level3", "Level three");
        // Each refusal's text is its own key, so comparing the text tells which refusal was
        // chosen.
        for (const char* key : {"EspionageDisabled", "NoMinorRaces", "NoAgents", "NoPlanet", "NoColony"}) {
            s.SetString("PlaceAgentWnd", key, key);
        }
        s.SetString("PlaceAgentWnd", "CounterSpy", "CounterSpy on %s");
        s.SetString("EspionageTips", "Level3Para", "Spies see planets.");
    }
    void TearDown() override {
        g_currentPlayer = previousPlayer;
        // Cleared here too, since a failed ASSERT in the mining base test would leave before its
        // own reset.
        g_bPreventMoveShip = 0;
        ResetShellState();
        CivTest::TearDown();
    }
    // Looks at the first queued message without taking it out; null means the queue is empty.
    CMessageData* Head() { return Shell().popups->Count() > 0 ? Shell().popups->RequestAt(0).Message : nullptr; }
    // Calls OnResult directly, so the message stays at the head of the queue and can be answered
    // again. A failed ASSERT here returns from this helper only, not from the calling test.
    void Answer(int32_t answer) {
        CMessageData* message = Head();
        ASSERT_NE(message, nullptr);
        message->OnResult("", answer);
    }

    ShellPopupHooks popups;
    classCivilization* human = nullptr;
    classCivilization* ally = nullptr;
    classCivilization* enemy = nullptr;
    int32_t previousPlayer = 0;
};

TEST_F(DiplomacyMessagesTest, AnAllyCallingForHelpGetsWarOrLosesTheAlliance) {
    Story();
    // In these questions kAnswerCancel is the "yes" and kAnswerOk the "no".
    for (int32_t answer : {kAnswerCancel, kAnswerOk}) {
        SCOPED_TRACE(answer);
        // Set anew for each round, because the first answer leaves a war with 2 behind. Each
        // civilization holds its own side of a relation, so both sides are set.
        human->SetRelation(1, kRelationAllied);
        ally->SetRelation(0, kRelationAllied);
        human->SetRelation(2, 5);
        enemy->SetRelation(0, 5);
        // The message answered in the round before is still queued; without this the count of 1
        // below would fail.
        Shell().popups->Clear(1);
        popups.QueueCivilizationPopup(CivilizationPopup::HonorAlliance, 1, 2);
        ASSERT_EQ(Shell().popups->Count(), 1u);
        EXPECT_EQ(Shell().popups->KindAt(0), kPopupMessageBox);
        // The kind only says "message box"; the cast shows that the class which acts on the answer
        // is the alliance one.
        ASSERT_NE(dynamic_cast<CHonorAlliance*>(Head()), nullptr);
        EXPECT_EQ(Head()->text, "The Vael attack our allies the Orrin. Help them?");
        EXPECT_EQ(Head()->yesNo, 1);
        Answer(answer);
        if (answer == kAnswerCancel) {
            // "Yes": the human player joins the war; the alliance stands.
            EXPECT_EQ(human->GetRelation(2), kRelationWar);
            EXPECT_EQ(human->GetRelation(1), kRelationAllied);
        } else {
            // "No": the ally leaves the alliance on both sides; no war.
            EXPECT_EQ(human->GetRelation(1), 7);
            EXPECT_EQ(ally->GetRelation(0), 7);
            EXPECT_NE(human->GetRelation(2), kRelationWar);
        }
    }
    // The story is read once, after both rounds, so this shows that both kinds were written but
    // not which answer wrote which.
    std::vector<int32_t> kinds = StoryKinds();
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), 31), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), 32), kinds.end());
}

TEST_F(DiplomacyMessagesTest, DeadOrMissingCivilizationsAskNothing) {
    // Civilization 1 is alive in all four calls, so a single dead or unknown partner is enough to
    // drop the popup. Index 30 is never created by this fixture.
    enemy->dead = 1;
    popups.QueueCivilizationPopup(CivilizationPopup::HonorAlliance, 1, 2);
    popups.QueueCivilizationPopup(CivilizationPopup::HelpSuperOrganizer, 1, 2);
    popups.QueueCivilizationPopup(CivilizationPopup::HonorAlliance, 1, 30);
    popups.QueueCivilizationPopup(CivilizationPopup::AllianceAidPlayer, 1, 30);
    EXPECT_EQ(Shell().popups->Count(), 0u);
}

TEST_F(DiplomacyMessagesTest, NoticesNameTheirPicturedCivilizationFirst) {
    // The declarer is the human player; the ally joining the war is pictured second.
    popups.QueueCivilizationPopup(CivilizationPopup::AllianceTriggeredWar, 1, 0);
    popups.QueueCivilizationPopup(CivilizationPopup::AllianceAidPlayer, 1, 2);
    ASSERT_EQ(Shell().popups->Count(), 2u);
    // The two notices fill their names in opposite orders: arguments 1, 0 give "Zeriru ... Orrin",
    // second argument first, while 1, 2 below give "Orrin ... Vael", first argument first.
    EXPECT_EQ(Shell().popups->RequestAt(0).Message->text, "The Zeriru join the war against the Orrin.");
    EXPECT_EQ(Shell().popups->RequestAt(1).Message->text, "The Orrin come to our aid against the Vael.");
}

TEST_F(DiplomacyMessagesTest, SenatePagesAndWarNews) {
    popups.QueueCivilizationPopup(CivilizationPopup::Election, 0, -1);
    popups.QueueCivilizationPopup(CivilizationPopup::WarVote, 2, -1);
    ASSERT_EQ(Shell().popups->Count(), 2u);
    EXPECT_EQ(Shell().popups->KindAt(0), kPopupElection);
    // Param carries the page to open, 0 for the election and kElectionPageWarVote for the vote,
    // while Civ carries the civilization the vote is about.
    EXPECT_EQ(Shell().popups->RequestAt(0).Param, 0);
    EXPECT_EQ(Shell().popups->RequestAt(1).Civ, 2);
    EXPECT_EQ(Shell().popups->RequestAt(1).Param, kElectionPageWarVote);
    // Walks the whole log and keeps the last record in use, skipping empty slots and records no
    // longer in use; null when there is none. The pointer leads into the civilization's own log.
    const auto lastNews = [](const classCivilization& civ) {
        const classCivMessage* last = nullptr;
        for (const auto& record : civ.messageLog) {
            if (record && record->inUse != 0) {
                last = record.get();
            }
        }
        return last;
    };
    // The news is read from the message logs, not the popup queue, and its wording depends on the
    // reader: for 2 declaring on 0, the target gets the "on us" text and the bystander 1 gets both
    // names, declarer first.
    popups.QueueCivilizationPopup(CivilizationPopup::WarDeclared, 2, 0);
    ASSERT_NE(lastNews(*human), nullptr);
    EXPECT_STREQ(lastNews(*human)->text, "The Vael declared war on us.");
    ASSERT_NE(lastNews(*ally), nullptr);
    EXPECT_STREQ(lastNews(*ally)->text, "The Vael declared war on the Zeriru.");
}

TEST_F(DiplomacyMessagesTest, OnlyTheHumanPlayersFreeMiningBaseIsDecommissioned) {
    // The base lives on the stack and is read after the answer, so decommissioning may mark it
    // destroyed but must not delete it.
    CAsteroidFieldMiningBase own;
    own.SetOwner(0);
    own.SetName("Quarry");
    AskDecommissionMiningBase(&own);
    ASSERT_EQ(Shell().popups->Count(), 1u);
    EXPECT_EQ(Head()->text, "Decommission Quarry for 0?");
    // Selected first, so the test can see that a destroyed base is also dropped from the
    // selection.
    galaxy->SetSelectedObjectB(&own);
    Answer(kAnswerOk); // "No"
    EXPECT_FALSE(own.IsDestroyed());
    // Answers the same queued message a second time: a "no" changes nothing and leaves the
    // question usable.
    Answer(kAnswerCancel);
    EXPECT_TRUE(own.IsDestroyed());
    EXPECT_EQ(galaxy->selectedObjectB, nullptr);

    // Under attack while a shown battle holds the ships: not asked, and an old question does nothing.
    CAsteroidFieldMiningBase fought;
    fought.SetOwner(0);
    fought.SetUnderAttack(1);
    g_bPreventMoveShip = 1;
    Shell().popups->Clear(1);
    AskDecommissionMiningBase(&fought);
    EXPECT_EQ(Shell().popups->Count(), 0u);
    // Built directly, as the ask above queues nothing; it stands for a question asked before the
    // battle began. The conditions are therefore checked again when the answer comes.
    CDecommissionAsteroidFieldMiningBase late(&fought);
    late.OnResult("", kAnswerCancel);
    EXPECT_FALSE(fought.IsDestroyed());
    // Lifted before the next case, so that the foreign owner alone explains why that base
    // survives.
    g_bPreventMoveShip = 0;

    CAsteroidFieldMiningBase foreign;
    foreign.SetOwner(1);
    CDecommissionAsteroidFieldMiningBase other(&foreign);
    other.OnResult("", kAnswerCancel);
    EXPECT_FALSE(foreign.IsDestroyed());
}

// The culture worker tells of the gain through its queue, which the main thread takes in: by then the
// planet is the gainer's, and the alert names the owner it left; the planet's window follows.
TEST_F(DiplomacyMessagesTest, APlanetsDefectionAlertIsFollowedByItsWindow) {
    // Owner 2 is the gainer already, so the alert has to take the old owner from the call's
    // arguments (1, then 2) and not from the planet.
    classPlanet& planet = Colony(5, 2, 1000, "Haven");
    ModelServices services = Services();
    services.popups = &popups;
    ScopedModelServices installed(services);
    CWorkerHookQueue queue;
    std::thread worker([&] {
        // The hooks are set for this thread only: the worker's calls go into the queue, while the
        // main thread keeps the services installed above.
        SetThreadHooks(ThreadHooks{&queue, &queue, &queue});
        PopupHooks().QueueDefectionGainMessage(&planet, 1, 2);
        SetThreadHooks(ThreadHooks{});
    });
    // Joined before the queue and the popups are read, so two threads never touch them at once.
    worker.join();
    EXPECT_EQ(Shell().popups->Count(), 0u) << "nothing shown from the worker thread";
    queue.Drain();
    ASSERT_EQ(Shell().popups->Count(), 2u);
    EXPECT_EQ(Shell().popups->KindAt(0), kPopupAlert);
    EXPECT_EQ(Head()->text, "Haven left the Orrin for the Vael.");
    EXPECT_EQ(Shell().popups->KindAt(1), kPopupPlanet);
    EXPECT_EQ(Shell().popups->RequestAt(1).Planet, &planet);
    // Called on the main thread, this goes straight to the popups without a drain. An unknown
    // gainer adds neither alert nor window, so the count stays 2.
    PopupHooks().QueueDefectionGainMessage(&planet, 1, 30); // no such civilization
    EXPECT_EQ(Shell().popups->Count(), 2u);
}

TEST_F(DiplomacyMessagesTest, TheDetailsKeyTellsWhatIntelligenceAForeignObjectNeeds) {
    classGalaxy& g = *galaxy;
    classPlanet& foreign = Colony(5, 1);
    classPlanet& minor = Colony(6, 20);
    Civ(20, "Minor");
    g.selectedPlanet = &minor;
    MapKeyHandler(nullptr, kMapKeyDetails, 1);
    EXPECT_EQ(Shell().popups->Count(), 0u);
    g.selectedPlanet = &foreign;
    // One level short: the tip shown is that of the level needed, 3, not of the level held, 2. At
    // 3 the same key opens the planet's window.
    human->SetEspionageLevel(1, 2);
    MapKeyHandler(nullptr, kMapKeyDetails, 1);
    ASSERT_EQ(Shell().popups->Count(), 1u);
    EXPECT_EQ(Head()->caption, "Level three");
    EXPECT_EQ(Head()->text, "Spies see planets.");
    Shell().popups->Clear(1);
    human->SetEspionageLevel(1, 3);
    MapKeyHandler(nullptr, kMapKeyDetails, 1);
    ASSERT_EQ(Shell().popups->Count(), 1u) << "known well enough, the planet's window opens";
    EXPECT_EQ(Shell().popups->KindAt(0), kPopupPlanet);
    EXPECT_EQ(Shell().popups->RequestAt(0).Planet, &foreign);
    g.selectedPlanet = nullptr;
}

TEST_F(DiplomacyMessagesTest, AgentPlacementSaysWhyItIsRefused) {
    classPlanet& foreign = Colony(5, 1, 1000, "Haven");
    classPlanet& own = Colony(6, 0);
    classPlanet& minor = Colony(7, 20);
    // Put into the galaxy by hand instead of through Colony, which gives a planet that has an
    // owner but no colony.
    auto* bare = new classPlanet;
    bare->SetId(8);
    bare->SetOwner(1);
    galaxy->planets[8] = bare;
    // One past the highest id in use: 8 + 1 = 9.
    galaxy->planetCount = 9;
    human->agentsAvailable = 0;
    // Empties the queue first, so that the text read belongs to this call. Returns "placed" on
    // success, else the message's text, or an empty string if a refusal came without a message.
    const auto refusal = [&](classPlanet* planet) {
        Shell().popups->Clear(1);
        const bool placed = OpenAgentPlacement(planet);
        const std::string text = Head() != nullptr ? Head()->text : std::string();
        return placed ? std::string("placed") : text;
    };
    // With no agents to spare, the first three planets still give their own reasons, so those
    // checks come before the one for agents.
    EXPECT_EQ(refusal(nullptr), "NoPlanet");
    EXPECT_EQ(refusal(&minor), "NoMinorRaces");
    EXPECT_EQ(refusal(bare), "NoColony");
    EXPECT_EQ(refusal(&foreign), "NoAgents");
    EXPECT_EQ(refusal(&own), "placed"); // an own colony needs no agent to spare
    human->agentsAvailable = 2;
    EXPECT_EQ(refusal(&foreign), "placed");
    foreign.SetCounterEspionage(1);
    // Agents are available by now, so the counter-spy is the only thing left to refuse this
    // planet.
    EXPECT_EQ(refusal(&foreign), "CounterSpy on Haven");
    galaxy->disableEspionage = 1;
    // The same own colony was accepted above: the galaxy-wide switch overrides that.
    EXPECT_EQ(refusal(&own), "EspionageDisabled");
}

} // namespace
