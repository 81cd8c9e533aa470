// The election window over a seeded game: a regular election driven through Vote and Done with
// the senate checked, a government vote applied only when it passed, a war vote whose target is
// gone, and the party rows' scrolling.
#include "EmpireTestSupport.h"

#include "Foundation/FormatString.h"

#include "Battles/GameFlowHooks.h"
#include "Civs/SenateVotes.h"
#include "Core/ModelServices.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Star.h"
#include "Rules/InvasionTactic.h"
#include "Rules/PoliticalParty.h"
#include "Screens/Empire/ElectionWnd.h"
#include "Screens/Empire/SenateControlWnd.h"
#include "Shell/PopupManager.h"
#include "Shell/ShellTurnHooks.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"
#include "Window/TestSupport/ScreenInput.h"

#include <numeric>

namespace {

// Drives the election window by clicking Vote and Done over a seeded game, then checks the window
// and the game behind it. The fixture gives the player one of two opposing parties and creates the
// window without showing it. A test puts its vote data in before showing the window, seeds the
// random stream just before Vote, and clicks Done to close the window and apply a passed
// government or war vote. A regular election differs, because its shares reach the senate already
// at Vote. The war vote tests reuse the fixture over a game with generated ships and planets, so
// that a vote can be about a concrete target.
class ElectionWndTest : public EmpireScreenTest {
protected:
    void SetUp() override {
        // A fatal assertion in the base SetUp returns only from that function. The wrapper stops
        // this one as well, so the lines below never run with a null game or civ.
        ASSERT_NO_FATAL_FAILURE(EmpireScreenTest::SetUp());
        classGalaxy& galaxy = game->Galaxy();
        classPoliticalPartyType* own = galaxy.FindOrCreatePoliticalParty("Test Guild");
        classPoliticalPartyType* rival = galaxy.FindOrCreatePoliticalParty("Test Crown");
        // The two parties refer to each other by id, so both must exist before either link can be
        // set.
        own->opposingId = rival->id;
        rival->opposingId = own->id;
        std::snprintf(own->displayName, sizeof own->displayName, "%s", "Test Guild");
        std::snprintf(rival->displayName, sizeof rival->displayName, "%s", "Test Crown");
        own->colorRed = 0xF2;
        own->colorGreen = 0xC1;
        own->colorBlue = 0x4E;
        rival->colorRed = 0xE5;
        rival->colorGreen = 0x53;
        rival->colorBlue = 0x4B;
        civ->politicalPartyID = own->id;
        // The record is emptied first so that no shares from the game's own setup reach
        // InitPoliticalParty. The assertion that follows requires the player to end up in the
        // party chosen here.
        civ->governmentRecord.Resize(0);
        civ->InitPoliticalParty();
        ASSERT_EQ(civ->GetPoliticalPartyID(), own->id);
        election = std::make_unique<CElectionWnd>(GetDesktopWindow());
        ASSERT_EQ(election->CreateSprite(device.Get()), gfx::kOk);
        // The tint has to be marked pending before ApplyTint, the same order OpenScreen uses. Show
        // is left out here because each test first supplies its own vote data.
        election->SetTintPending(1);
        election->ApplyTint();
    }
    // The window is detached from the desktop and destroyed before the base class takes the shell
    // down. CloseScreen does nothing when SetUp stopped before the window was made.
    void TearDown() override {
        CloseScreen(election);
        EmpireScreenTest::TearDown();
    }
    // Sets the data before showing, so the window comes up for the requested step. The defaults,
    // no target civilization and government 0, suit a regular election, which needs neither. It
    // can be called again on the same window to start another vote.
    void Open(int32_t step, int32_t targetCiv = -1, int32_t government = 0) {
        CElectionWnd::VoteData data;
        data.step = step;
        data.targetCiv = targetCiv;
        data.government = government;
        election->SetVoteData(data);
        election->Show();
    }
    // A control the window does not have counts as hidden, so a check that a control is visible
    // also proves that it exists.
    bool Hidden(const char* control) const {
        const MWin* window = election->GetField(election->GetObjId(control));
        return window == nullptr || window->IsHiddenInTree() != 0;
    }
    std::string Text(const char* control) const { return election->GetFieldText(election->GetObjId(control)); }

    std::unique_ptr<CElectionWnd> election;
};

TEST_F(ElectionWndTest, ARegularElectionIsVotedCountedIntoTheSenateAndClosed) {
    Open(CElectionWnd::kElection);
    ExpectCleanLog();
    EXPECT_EQ(election->GetStep(), CElectionWnd::kElection);
    EXPECT_TRUE(Hidden("ElectionWnd_Done_Btn")) << "Done waits for the count";
    EXPECT_EQ(Text("ElectionWnd_PartyVote_Value0"), "0%") << "the rows show zeros before the vote";
    // The turn is set before Vote because the count schedules the next election from it: 30 plus
    // 25 gives the 55 expected below.
    game->Galaxy().turn = 30;
    // Seeding comes right before the click, so that nothing drawn while opening the window shifts
    // the count.
    SeedRuntimeRandom(21);
    EXPECT_EQ(Click(*election, "ElectionWnd_Vote_Btn"), 1);
    EXPECT_EQ(election->GetStep(), CElectionWnd::kElectionCounted);
    EXPECT_FALSE(Hidden("ElectionWnd_Done_Btn"));
    const std::vector<int32_t>& results = election->GetResults();
    // There is one result for each party, indexed by party id, and the whole percentages must add
    // up to exactly 100.
    ASSERT_EQ(static_cast<int32_t>(results.size()), game->Galaxy().politicalPartyCount);
    EXPECT_EQ(std::accumulate(results.begin(), results.end(), 0), 100);
    // The shares are already in the senate record here, before Done is clicked.
    for (int32_t id = 0; id < static_cast<int32_t>(results.size()); ++id) {
        EXPECT_EQ(civ->governmentRecord.GetShare(id), results[static_cast<size_t>(id)]) << id;
    }
    // No threshold is involved in a regular election: it counts as passed when the party reported
    // after the count is still the player's own.
    EXPECT_EQ(election->IsPassed(), civ->GetPoliticalPartyID() == civ->politicalPartyID);
    EXPECT_EQ(civ->nextElectionTurn, 55);
    const char* key = election->IsPassed() ? "KeptControl" : "LostControl";
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // preamble begins with the text and allows more to follow.
    EXPECT_EQ(election->GetPreamble().rfind(GameString("ElectionWnd", key), 0), 0u) << election->GetPreamble();
    // The senate's first seats take the first party's colour when it holds any.
    const classPoliticalPartyType* first = nullptr;
    // The walk follows the order of the party list, not the ids, and stops at the first party with
    // a share, because seat 0 must show that party's colour.
    for (QVLinkedList* node = game->Galaxy().politicalParties; node != nullptr && first == nullptr;
         node = node->GetNext()) {
        const auto* party = static_cast<const classPoliticalPartyType*>(node);
        if (civ->governmentRecord.GetShare(party->id) > 0) {
            first = party;
        }
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(election->GetSenate()->GetSeatColour(0), first->GetColor());
    WriteShot(*election, "ElectionWnd.png");
    EXPECT_EQ(Click(*election, "ElectionWnd_Done_Btn"), 1);
    EXPECT_NE(election->IsHiddenInTree(), 0);
}

TEST_F(ElectionWndTest, AGovernmentVoteChangesTheGovernmentOnlyWhenItPasses) {
    civ->government = 1;
    int32_t passedVotes = 0;
    int32_t failedVotes = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        // A round that passed leaves government 3 behind, so it is set back to 1; otherwise the
        // check that nothing changes before Done would fail in the next round.
        civ->government = 1;
        Open(CElectionWnd::kGovernmentVote, -1, 3);
        SeedRuntimeRandom(seed);
        EXPECT_EQ(Click(*election, "ElectionWnd_Vote_Btn"), 1);
        EXPECT_EQ(election->GetStep(), CElectionWnd::kGovernmentVoteCounted);
        // A percentage equal to the threshold passes.
        EXPECT_EQ(election->IsPassed(), election->GetPercentFor() >= SenateVoteThreshold(*civ));
        EXPECT_EQ(civ->government, 1) << "nothing changes before Done";
        // The outcome is read before Done, so the expected government does not depend on what the
        // window holds after closing.
        const bool passed = election->IsPassed();
        EXPECT_EQ(Click(*election, "ElectionWnd_Done_Btn"), 1);
        EXPECT_EQ(civ->government, passed ? 3 : 1) << seed;
        (passed ? passedVotes : failedVotes) += 1;
    }
    EXPECT_GT(passedVotes + failedVotes, 0);
}

TEST_F(ElectionWndTest, AWarVoteWithoutItsTargetCountsNothingAndDeclaresNothing) {
    // Civilization 40 does not exist in this small game. Both buttons must still respond, but the
    // count leaves the results empty and the vote not passed.
    Open(CElectionWnd::kWarVote, 40);
    EXPECT_EQ(Click(*election, "ElectionWnd_Vote_Btn"), 1);
    EXPECT_FALSE(election->IsPassed());
    EXPECT_TRUE(election->GetResults().empty());
    EXPECT_EQ(Click(*election, "ElectionWnd_Done_Btn"), 1);

    // With a living target the vote is counted against the threshold.
    classCivilization* other = game->Galaxy().GetCivilization(1);
    ASSERT_NE(other, nullptr);
    Open(CElectionWnd::kWarVote, 1);
    EXPECT_NE(election->GetPreamble().find(other->displayName), std::string::npos);
    SeedRuntimeRandom(4);
    EXPECT_EQ(Click(*election, "ElectionWnd_Vote_Btn"), 1);
    EXPECT_EQ(election->IsPassed(), election->GetPercentFor() >= SenateVoteThreshold(*civ));
}

// The player's election through the running program's hooks: the start of the turn on which it is
// due opens the election window, whose Vote counts the senate and Done closes it.
TEST_F(ElectionWndTest, ThePlayersElectionOpensOnItsTurnAndShowsItsResult) {
    ShellTurnHooks shellTurn;
    // The hooks object is local to this test, so the earlier services are kept and put back at the
    // end, before it is destroyed.
    const ModelServices saved = Services();
    ModelServices services = saved;
    services.turn = &shellTurn;
    SetModelServices(services);
    Shell().popups = std::make_unique<PopupManager>();
    election->Hide(1);
    // Registering the window under its class name makes the popup open this instance, which the
    // test can then inspect.
    SetCreatedScreen("CElectionWnd", election.get());
    classGalaxy& galaxy = game->Galaxy();
    civ->government = 1;
    // An election is due when its turn equals the current one, so the next turn check must ask for
    // it.
    civ->nextElectionTurn = galaxy.turn;
    const int32_t firstTurnPending = g_firstTurnPending;
    // The checks run with this flag cleared. It is a global that outlives the test, so its old
    // value is put back right after the two calls.
    g_firstTurnPending = 0;
    galaxy.BeginPlayerTurnChecks();
    galaxy.BeginPlayerTurnChecks();
    g_firstTurnPending = firstTurnPending;
    PopupManager& popups = *Shell().popups;
    int32_t elections = 0;
    for (size_t i = 0; i < popups.Count(); ++i) {
        elections += popups.KindAt(i) == kPopupElection ? 1 : 0;
    }
    EXPECT_EQ(elections, 1) << "one window waits for the vote, however often the turn asks";
    // Other popups may be queued ahead of the election, so the queue is updated until the window
    // shows. The limit of 50 frames turns a window that never opens into a failed assertion
    // instead of an endless loop.
    for (int32_t frame = 0; frame < 50 && election->IsHiddenInTree() != 0 && popups.Count() > 0; ++frame) {
        popups.Update();
    }
    ASSERT_EQ(election->IsHiddenInTree(), 0) << "the election window opens";
    EXPECT_EQ(election->GetStep(), CElectionWnd::kElection);
    SeedRuntimeRandom(21);
    ASSERT_TRUE(ClickControl(*election, "ElectionWnd_Vote_Btn"));
    EXPECT_EQ(election->GetStep(), CElectionWnd::kElectionCounted) << "the senate was counted";
    EXPECT_EQ(civ->nextElectionTurn, galaxy.turn + 25);
    const char* key = election->IsPassed() ? "KeptControl" : "LostControl";
    EXPECT_EQ(election->GetPreamble().rfind(GameString("ElectionWnd", key), 0), 0u) << election->GetPreamble();
    ASSERT_TRUE(ClickControl(*election, "ElectionWnd_Done_Btn"));
    EXPECT_NE(election->IsHiddenInTree(), 0);
    // The queue needs one more update after Done to drop the answered election.
    popups.Update();
    for (size_t i = 0; i < popups.Count(); ++i) {
        EXPECT_NE(popups.KindAt(i), kPopupElection) << "the answered election left the queue";
    }
    SetModelServices(saved);
    ExpectCleanLog();
}

TEST_F(ElectionWndTest, MoreThanEightPartiesScrollByOneRow) {
    classGalaxy& galaxy = game->Galaxy();
    // The loop ends on the party count, while i only keeps the names distinct. Starting from two
    // parties, it adds Extra Party 0 to Extra Party 6.
    for (int32_t i = 0; galaxy.politicalPartyCount < 9; ++i) {
        galaxy.FindOrCreatePoliticalParty(FormatText("Extra Party %ld", static_cast<long>(i)).c_str());
    }
    // The senate record needs a place for each of the added parties before the window reads it.
    civ->governmentRecord.Resize(static_cast<uint32_t>(galaxy.politicalPartyCount));
    Open(CElectionWnd::kElection);
    // This is the last first row that still fills the list: nine parties over eight rows give 1,
    // so a single click down reaches the end.
    const int32_t largest = galaxy.politicalPartyCount - CElectionWnd::kPartyRows;
    EXPECT_FALSE(Hidden("ElectionWnd_Party_Up_Button"));
    EXPECT_EQ(election->GetFirstRow(), 0);
    EXPECT_NE(election->GetField(election->GetObjId("ElectionWnd_Party_Up_Button"))->IsDisabled(), 0)
        << "nothing above the first row";
    for (int32_t i = 0; i < largest; ++i) {
        EXPECT_EQ(Click(*election, "ElectionWnd_Party_Down_Button"), 1);
    }
    EXPECT_EQ(election->GetFirstRow(), largest);
    EXPECT_NE(election->GetField(election->GetObjId("ElectionWnd_Party_Down_Button"))->IsDisabled(), 0);
    // The top title must now be that of the party whose id equals the first row, so rows follow
    // party ids.
    EXPECT_EQ(Text("ElectionWnd_Party_Title0"), galaxy.FindPoliticalParty(largest)->displayName);
}

} // namespace

namespace {
// A war vote a ship's attack raised, over a game with starting ships.
class ElectionWarVoteTest : public ElectionWndTest {
protected:
    // The war votes need starting ships and owned planets, which the generated majors bring. The
    // base SetUp calls this override while it prepares the game.
    bool GeneratedMajors() const override { return true; }
    // Gives the first intact single ship of a civilization, or null when there is none. Destroyed
    // ships are skipped, so asking again after a ship was destroyed yields another one.
    classStarShip* ShipOf(int32_t slot) {
        for (classStarShip* ship = game->Galaxy().GetFirstShip(); ship != nullptr;
             ship = static_cast<classStarShip*>(ship->GetNext())) {
            if (ship->GetOwner() == slot && ship->IsDestroyed() == 0 && !ship->IsFleet()) {
                return ship;
            }
        }
        return nullptr;
    }
    // Opens the vote and votes until it passes (the count draws from the seeded stream).
    bool VoteUntilPassed(const CElectionWnd::VoteData& data) {
        // Each round sets the data and shows the window again, so a failed count does not carry
        // over. Seeds 1 to 59 are tried in order, which makes the passing round the same on every
        // run.
        for (uint32_t seed = 1; seed < 60; ++seed) {
            election->SetVoteData(data);
            election->Show();
            SeedRuntimeRandom(seed);
            Click(*election, "ElectionWnd_Vote_Btn");
            if (election->IsPassed()) {
                // The window stays open on the passed count, so the caller can change the game
                // before clicking Done.
                return true;
            }
        }
        return false;
    }
};

TEST_F(ElectionWarVoteTest, AVoteAboutAShipIsAboutItsOwnerAndAGoneTargetDeclaresNothing) {
    classStarShip* attacker = ShipOf(0);
    classStarShip* target = ShipOf(1);
    ASSERT_NE(attacker, nullptr);
    ASSERT_NE(target, nullptr);
    classCivilization* other = game->Galaxy().GetCivilization(1);
    // Both sides start from a relation that is not war, so a war found later must come from Done.
    civ->relations[1] = 3;
    other->relations[0] = 3;
    // The request's pointers are taken only when they are ships of the galaxy.
    const int32_t notAShip = 0;
    // The address of a plain integer stands where a target ship is expected. It has to be compared
    // with the galaxy's ships and never read as one, and it yields the id -1.
    CElectionWnd::VoteData data =
        CElectionWnd::VoteDataOfRequest(CElectionWnd::kWarVote, -1, 0, attacker, &notAShip, nullptr);
    EXPECT_EQ(data.attackerShipId, attacker->GetId());
    EXPECT_EQ(data.targetShipId, -1);
    data = CElectionWnd::VoteDataOfRequest(CElectionWnd::kWarVote, -1, 0, attacker, target, nullptr);
    EXPECT_EQ(data.targetShipId, target->GetId());
    election->SetVoteData(data);
    election->Show();
    // The request named no civilization, so the name in the preamble must come from the owner of
    // the target ship.
    EXPECT_NE(election->GetPreamble().find(other->displayName), std::string::npos) << election->GetPreamble();

    // Passed, but the target ship is gone by Done: no war.
    ASSERT_TRUE(VoteUntilPassed(data));
    // The vote data holds the ship's id, not its pointer, so Done has to look the ship up again
    // and finds it gone.
    target->Destroy(0);
    EXPECT_EQ(Click(*election, "ElectionWnd_Done_Btn"), 1);
    EXPECT_NE(civ->GetRelation(1), kRelationWar);

    // Another ship of the same civilization, still there at Done: war on its owner.
    classStarShip* second = ShipOf(1);
    ASSERT_NE(second, nullptr);
    data = CElectionWnd::VoteDataOfRequest(CElectionWnd::kWarVote, -1, 0, attacker, second, nullptr);
    ASSERT_TRUE(VoteUntilPassed(data));
    // Done also returns the music to the event tunes.
    struct MusicHooks : IGameFlowHooks {
        void SetEventMusicMode(int32_t mode) override { modes.push_back(mode); }
        std::vector<int32_t> modes;
    } music;
    // The recording hooks are installed only around the Done click, so the votes before it add
    // nothing to the list. They are removed again before the local object goes away.
    const ModelServices saved = Services();
    ModelServices services = saved;
    services.gameFlow = &music;
    SetModelServices(services);
    EXPECT_EQ(Click(*election, "ElectionWnd_Done_Btn"), 1);
    SetModelServices(saved);
    EXPECT_EQ(civ->GetRelation(1), kRelationWar);
    EXPECT_EQ(music.modes, std::vector<int32_t>{1});
}

// A war the senate voted over an invasion of an undefended planet goes on with the invasion and the
// tactic the player chose for it.
TEST_F(ElectionWarVoteTest, AWarVotedOverAnInvasionGoesOnWithTheInvasion) {
    classGalaxy& galaxy = game->Galaxy();
    classStarShip* attacker = ShipOf(0);
    ASSERT_NE(attacker, nullptr);
    // The flag is added to the ship's other abilities, so that it carries troops for the invasion.
    attacker->nAbilities |= kShipAbilityTroops;
    classPlanet* planet = nullptr;
    for (int32_t id = 0; id < galaxy.planetCount && planet == nullptr; ++id) {
        classPlanet* candidate = galaxy.GetPlanet(id);
        if (candidate != nullptr && candidate->GetOwner() == 1 && candidate->HasDefenses() == 0) {
            planet = candidate;
        }
    }
    ASSERT_NE(planet, nullptr);
    classCivilization* other = galaxy.GetCivilization(1);
    civ->relations[1] = 3;
    other->relations[0] = 3;
    // The tactic is created if the game lacks it. The vote data keeps its name, and the popup
    // request must lead back to this same object.
    classInvasionTactic* landing = galaxy.FindOrAddInvasionTactic("ShockLanding");
    const CElectionWnd::VoteData data =
        CElectionWnd::VoteDataOfRequest(CElectionWnd::kWarVote, -1, 0, attacker, nullptr, planet, landing);
    EXPECT_EQ(data.tactic, "ShockLanding");
    // A fresh queue makes the count of one below mean that Done added the invasion and nothing
    // else.
    Shell().popups = std::make_unique<PopupManager>();
    ASSERT_TRUE(VoteUntilPassed(data));
    ASSERT_TRUE(ClickControl(*election, "ElectionWnd_Done_Btn"));
    EXPECT_EQ(civ->GetRelation(1), kRelationWar);
    PopupManager& popups = *Shell().popups;
    ASSERT_EQ(popups.Count(), 1u) << "the invasion follows the vote";
    EXPECT_EQ(popups.KindAt(0), kPopupInvasion);
    EXPECT_EQ(popups.RequestAt(0).Ship, attacker);
    EXPECT_EQ(popups.RequestAt(0).Planet, planet);
    EXPECT_EQ(popups.RequestAt(0).Tactic, landing);
}

// A terror star's strike that would start a war goes to the senate; when the senate allows it, the
// terror star strikes the star and the strike starts the war.
TEST_F(ElectionWarVoteTest, TheSenateAllowsATerrorStarsStrikeAndItStrikes) {
    classGalaxy& galaxy = game->Galaxy();
    classStar* target = nullptr;
    for (classStar* star : galaxy.stars) {
        // The test for a null target is in the inner condition, so once a star is found the
        // remaining stars are passed over and the first match stays.
        for (int32_t slot = 0; star != nullptr && target == nullptr && slot < kStarOrbitSlots; ++slot) {
            const classPlanet* planet = galaxy.GetPlanet(star->GetPlanetId(slot));
            if (planet != nullptr && planet->GetOwner() == 1) {
                target = star;
            }
        }
    }
    ASSERT_NE(target, nullptr);
    classStarShip* terror = ShipOf(0);
    ASSERT_NE(terror, nullptr);
    // An ordinary starting ship is turned into a terror star by hand: the ability flag, the
    // starbase record with its type and ability value, and moves left for the turn.
    terror->nAbilities |= kShipAbilityStarbase;
    terror->pStarbase = std::make_unique<classStarbase>(0);
    terror->pStarbase->nType = kStarbaseTerrorStar;
    terror->pStarbase->anAbilityValues[kStarbaseAbilityTerrorStar] = 100;
    terror->nMovesLeft = 2;
    classCivilization* other = galaxy.GetCivilization(1);
    civ->relations[1] = 3;
    other->relations[0] = 3;
    // Ship and planet stay null, so the star is the only target the vote can be about.
    const CElectionWnd::VoteData data =
        CElectionWnd::VoteDataOfRequest(CElectionWnd::kWarVote, -1, 0, terror, nullptr, nullptr, nullptr, target);
    EXPECT_EQ(data.targetStarId, target->GetId());
    ASSERT_TRUE(VoteUntilPassed(data));
    // After a passed count the preamble must open with the permission text, with the name of the
    // star filled in.
    const std::string allowed = FormatText(GameString("ElectionWnd", "UseTerrorStar"), target->GetName().c_str());
    EXPECT_EQ(election->GetPreamble().rfind(allowed, 0), 0u) << election->GetPreamble();
    EXPECT_NE(civ->GetRelation(1), kRelationWar) << "nothing happens before Done";
    ASSERT_TRUE(ClickControl(*election, "ElectionWnd_Done_Btn"));
    EXPECT_EQ(civ->GetRelation(1), kRelationWar) << "the strike started the war";
    ExpectCleanLog();
}

// A war voted over an attack on a mining base is a war on the base's owner.
TEST_F(ElectionWarVoteTest, AWarVotedOverAMiningBaseIsAWarOnItsOwner) {
    classGalaxy& galaxy = game->Galaxy();
    CAsteroidField* field = nullptr;
    for (int32_t i = 0; i < galaxy.asteroidFieldCount && field == nullptr; ++i) {
        field = galaxy.GetAsteroidField(i);
    }
    ASSERT_NE(field, nullptr);
    // A field without a mining kind is given one first, so that the base can be built on it.
    if (field->GetMiningKind() == kMiningNone) {
        field->SetMiningKind(kMiningIndustrial);
    }
    // The base is built for civilization 1, the owner on whom the war must fall.
    CAsteroidFieldMiningBase* base = field->BuildMiningBase(1);
    ASSERT_NE(base, nullptr);
    classStarShip* attacker = ShipOf(0);
    ASSERT_NE(attacker, nullptr);
    classCivilization* other = galaxy.GetCivilization(1);
    civ->relations[1] = 3;
    other->relations[0] = 3;
    const CElectionWnd::VoteData data = CElectionWnd::VoteDataOfRequest(CElectionWnd::kWarVote, -1, 0, attacker,
                                                                        nullptr, nullptr, nullptr, nullptr, base);
    EXPECT_EQ(data.targetMiningBaseId, base->GetId());
    // The window is shown once before any count, to check that the preamble names the owner of the
    // base although the request gave no civilization.
    election->SetVoteData(data);
    election->Show();
    EXPECT_NE(election->GetPreamble().find(other->displayName), std::string::npos) << election->GetPreamble();
    ASSERT_TRUE(VoteUntilPassed(data));
    ASSERT_TRUE(ClickControl(*election, "ElectionWnd_Done_Btn"));
    EXPECT_EQ(civ->GetRelation(1), kRelationWar);
}
} // namespace
