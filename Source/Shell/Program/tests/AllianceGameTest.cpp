// The scripted player's third game: peace to the end. On the two-player map "Duel" at the fastest
// technology rate the player leads the diplomats' race beside one peaceable neighbour, meets it by
// play and wins its regard in talks (treaties of sharing and the alliance technology given), keeps a
// navy as mighty as the neighbour's, and offers the alliance once the neighbour counts the player a
// friend; the alliance wins the game, the end summary tells the victory and the title's Quit ends the
// program.
#include "WarGame.h"

#include "Civs/Civilization.h"
#include "Civs/TradeOffer.h"
#include "Civs/TradeableItems.h"
#include "Civs/Treaty.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Rules/SuperAbilities.h"
#include "Screens/Diplomacy/TradeWnd.h"
#include "Screens/FrontEnd/OpponentWnd.h"
#include "Window/CustomListBox.h"
#include "Window/FormattedTextWin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The race page's first premade race: the diplomats, whom other empires like better and who may
// talk again after half the usual wait.
constexpr const char* kDiplomatsRaceButton = "Race_Picture_Back_1";
// The neighbour the player chooses on the opponents page: the most peaceable race, good as the
// diplomats are.
constexpr const char* kPeaceableRace = "Ravavuz Refuge";
// What the player learns once the translator is known: a weapon for the navy, then the alliance
// technology and what it needs.
constexpr const char* kPeacefulResearch[] = {"Mass Driver Theory", "Trade", "Alliances"};
constexpr const char* kAllianceTechnology = "Alliances";
// The diplomats' wait between two talks at peace.
constexpr int32_t kTurnsBetweenTalksAtPeace = 4;
// From this turn on the player's navy keeps up with the neighbour's: from the year 2230 (turn 144)
// an empire's regard for a weaker one falls with every measure of its lead in might (without a
// navy the neighbour's wish fell from friendship to war), and friendship comes no sooner.
constexpr int32_t kNavyTurn = 100;
// The treasury the player keeps for a warship it buys.
constexpr int32_t kTreasuryForAWarship = 1500;
// End Turns the player may play, once the neighbour is met, until the alliance ends the game.
constexpr int32_t kMostTurnsToTheAlliance = 200;
// The game's end mode of an alliance victory.
constexpr int32_t kEndAlliance = 4;

class AllianceGameTest : public WarGameTest {
protected:
    classCivilization* Neighbour() const { return GetGalaxy()->GetCivilization(enemy); }

    // The title to the map: "Duel" at the fastest technology rate, the diplomats' race, and on the
    // opponents page the peaceable race enabled from the list of races in place of the opponent the
    // page offers (which is disabled after: the page keeps one opponent at least), "Not yet met".
    void StartThePeace() {
        ASSERT_NO_FATAL_FAILURE(PlayToRacePage(true, "Duel"));
        ASSERT_TRUE(player.ClickControl(kDiplomatsRaceButton));
        ASSERT_TRUE(player.ClickControl("Next"));
        ASSERT_NE(player.WaitForControl("CustomRace_Empire_Value"), nullptr) << "the race designer did not open";
        ASSERT_TRUE(player.ClickControl("CustomRace_Done_Button"));
        ASSERT_NE(player.WaitForControl("Opponent_Button_Next"), nullptr) << "Done did not open the opponents page";
        ASSERT_NO_FATAL_FAILURE(SpinToFirst("Player_Spinner_Back", kOneOpponent));
        const int32_t row = player.FindListEntry("Opponent_Avalible_List", [](MWin& entry) {
            auto* race = dynamic_cast<COpponentEntryWnd*>(&entry);
            return race != nullptr && race->GetName() == kPeaceableRace;
        });
        ASSERT_GE(row, 0);
        auto* races = dynamic_cast<CCustomListBox*>(player.FindControl("Opponent_Avalible_List"));
        ASSERT_NE(races, nullptr);
        const WindowRect& shown = races->GetScreenRect();
        for (int32_t notches = 0; notches < kMostRowNotches && !EntryShown(*races, row); ++notches) {
            player.TurnWheel((shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2,
                             row < races->GetScrollPosition() ? 1 : -1);
        }
        ASSERT_TRUE(player.ClickListEntry("Opponent_Avalible_List", row));
        ASSERT_TRUE(player.ClickControl("Selected_Deselect_Button"));
        ASSERT_TRUE(player.ClickControl("Avalible_Race_Back_1"));
        ASSERT_TRUE(player.ClickControl("Selected_Deselect_Button"));
        ASSERT_TRUE(player.ClickControl("Avalible_Race_Back_2"));
        ASSERT_NO_FATAL_FAILURE(SpinToFirst("Relations_Spinner_Back"));
        auto* page = dynamic_cast<COpponentWnd*>(FindCreatedScreen("COpponentWnd"));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetCount(), 1);
        EXPECT_FALSE(page->GetSlot(0).enabled);
        EXPECT_EQ(page->GetSlot(1).name, kPeaceableRace);
        EXPECT_EQ(page->GetSlot(1).relations, kRelationNotMet);
        player.Shot("opponents-peaceable");
        ASSERT_TRUE(player.ClickControl("Opponent_Button_Next"));
        ASSERT_NO_FATAL_FAILURE(WaitForTheNewGameOnTheMap());
        player.Shot("peace-map");
        classCivilization* civ = ScriptedPlayer::PlayerCivilization();
        ASSERT_NE(civ, nullptr);
        EXPECT_EQ(civ->GetSuperAbility(), kSuperAbilityDiplomat);
        enemy = EnemySlot();
        ASSERT_GE(enemy, 0) << "the game has no neighbour";
        EXPECT_EQ(Neighbour()->displayName, kPeaceableRace);
        EXPECT_EQ(civ->GetRelation(enemy), kRelationNotMet);
        std::printf("[ player ] the %s beside the %s (slot %d), not yet met\n", civ->displayName.c_str(),
                    Neighbour()->displayName.c_str(), enemy);
    }

    // One End Turn at peace. Before it: the research chosen on the research screen (the translator,
    // then the rest of kPeacefulResearch), a warship designed once a weapon is known, and from
    // kNavyTurn on, while the neighbour's navy is as mighty as the player's or mightier, a warship
    // bought at the capital's starport (whose End Turn launches it) in place of the plain End Turn.
    void PlayAPeacefulTurn() {
        classCivilization* civ = ScriptedPlayer::PlayerCivilization();
        if (!civ->HasTechNamed("UniversalTranslator")) {
            ASSERT_NO_FATAL_FAILURE(ResearchTowardsTalks());
        } else {
            ASSERT_NO_FATAL_FAILURE(ResearchForPeace());
        }
        if (civ->HasTechNamed(kPeacefulResearch[0]) && civ->FindOwnShipType(kBattleshipDesign) == nullptr) {
            ASSERT_NO_FATAL_FAILURE(ArmForTheWar());
        }
        if (GetGalaxy()->turn >= kNavyTurn && civ->FindOwnShipType(kBattleshipDesign) != nullptr &&
            civ->militaryMight <= Neighbour()->militaryMight && civ->GetTreasury() > kTreasuryForAWarship) {
            classStarShip* warship = nullptr;
            ASSERT_NO_FATAL_FAILURE(BuyAShipAtTheStarport(
                [](const classShipTypes& design) { return design.GetName() == kBattleshipDesign; }, "warship",
                &warship));
            ++warshipsBought;
            std::printf("[ player ] might %d against the neighbour's %d on turn %d\n", civ->militaryMight,
                        Neighbour()->militaryMight, GetGalaxy()->turn);
            return;
        }
        ASSERT_NO_FATAL_FAILURE(PlayTurns(1));
    }

    // The next technology of kPeacefulResearch chosen on the research screen, unless one of them is
    // being researched.
    void ResearchForPeace() {
        classCivilization* civ = ScriptedPlayer::PlayerCivilization();
        std::vector<std::string> wanted;
        for (const char* name : kPeacefulResearch) {
            if (!civ->HasTechNamed(name)) {
                wanted.emplace_back(name);
            }
        }
        for (const std::string& name : wanted) {
            if (civ->currentResearch >= 0 && civ->currentResearch == civ->FindTreeTechId(name.c_str())) {
                return;
            }
        }
        if (!wanted.empty()) {
            ASSERT_TRUE(player.AnswerEveryPopup(kTurnFrames, &answered));
            int32_t techId = -1, turns = 0;
            ASSERT_NO_FATAL_FAILURE(ChooseResearch(
                [&wanted](const std::string& name) {
                    return std::find(wanted.begin(), wanted.end(), name) != wanted.end();
                },
                &techId, &turns));
        }
    }

    // Talks with the neighbour whenever it takes them again: first both treaties of sharing given,
    // then the alliance technology given when the neighbour lacks it, then the alliance offered once
    // the neighbour counts the player a friend.
    void TalkWhenDue() {
        classCivilization* civ = ScriptedPlayer::PlayerCivilization();
        if (!IsGameInProgress() || !civ->HasTechNamed("UniversalTranslator") ||
            GetGalaxy()->turn - civ->lastTalkTurn[static_cast<size_t>(enemy)] < kTurnsBetweenTalksAtPeace) {
            return;
        }
        if (!sharingGiven) {
            ASSERT_NO_FATAL_FAILURE(GiveTreatiesOfSharing());
        } else if (civ->HasTechNamed(kAllianceTechnology) && !Neighbour()->HasTechNamed(kAllianceTechnology)) {
            ASSERT_NO_FATAL_FAILURE(GiveTheAllianceTechnology());
        } else if (Neighbour()->HasTechNamed(kAllianceTechnology) && civ->HasTechNamed(kAllianceTechnology) &&
                   Neighbour()->GetRelation(g_currentPlayer) == kTradeFriendshipRelation) {
            ASSERT_NO_FATAL_FAILURE(OfferTheAlliance());
        }
    }

    // Sent as a gift: the player's two treaties of sharing (its research and its economy shared with
    // the neighbour), clicked in the player's treaties list. The neighbour holds both after.
    void GiveTreatiesOfSharing() {
        classCivilization* civ = ScriptedPlayer::PlayerCivilization();
        CTradeWnd* trade = OpenTalksWithTheEnemy();
        ASSERT_NE(trade, nullptr);
        for (const int32_t code : {kTradeTreatyShareResearch, kTradeTreatyShareEconomy}) {
            ASSERT_EQ(ClickTalksRow(*trade, true, TradeItemKind::Treaty, [code](int32_t row) { return row == code; }),
                      code);
        }
        ASSERT_EQ(trade->OfferList(true)->GetEntryCount(), 2) << "the treaties are not in the offer";
        EXPECT_EQ(trade->OfferList(false)->GetEntryCount(), 0);
        player.Shot("sharing-offered");
        ASSERT_TRUE(player.ClickControl("Trade_Send_Button"));
        player.StepFrames(2);
        player.Shot("sharing-given");
        std::printf("[ player ] treaties of sharing given on turn %d: %s\n", GetGalaxy()->turn,
                    trade->Negotiation().upperText.c_str());
        EXPECT_EQ(Neighbour()->CountTreatiesFrom(kTreatyShareResearch, civ, true), 1);
        EXPECT_EQ(Neighbour()->CountTreatiesFrom(kTreatyShareEconomy, civ, true), 1);
        sharingGiven = true;
        ASSERT_NO_FATAL_FAILURE(LeaveTheTalks());
    }

    // Sent as a gift: the alliance technology, clicked in the player's technologies list; an alliance
    // is offered only between empires that both know it.
    void GiveTheAllianceTechnology() {
        classCivilization* civ = ScriptedPlayer::PlayerCivilization();
        CTradeWnd* trade = OpenTalksWithTheEnemy();
        ASSERT_NE(trade, nullptr);
        const int32_t id = civ->FindTreeTechId(kAllianceTechnology);
        ASSERT_EQ(ClickTalksRow(*trade, true, TradeItemKind::Tech, [id](int32_t row) { return row == id; }), id);
        player.Shot("alliance-technology-offered");
        ASSERT_TRUE(player.ClickControl("Trade_Send_Button"));
        player.StepFrames(2);
        std::printf("[ player ] the alliance technology given on turn %d: %s\n", GetGalaxy()->turn,
                    trade->Negotiation().upperText.c_str());
        EXPECT_TRUE(Neighbour()->HasTechNamed(kAllianceTechnology)) << "the gift was not carried out";
        ASSERT_NO_FATAL_FAILURE(LeaveTheTalks());
    }

    // The alliance clicked in the player's treaties list (offered there only between friends): it
    // stands in both halves of the offer, the player's line shows it acceptable, and Send seals it.
    void OfferTheAlliance() {
        classCivilization* civ = ScriptedPlayer::PlayerCivilization();
        CTradeWnd* trade = OpenTalksWithTheEnemy();
        ASSERT_NE(trade, nullptr);
        ASSERT_EQ(
            ClickTalksRow(*trade, true, TradeItemKind::Treaty, [](int32_t row) { return row == kTradeTreatyAlliance; }),
            kTradeTreatyAlliance);
        EXPECT_EQ(trade->OfferList(true)->GetEntryCount(), 1);
        EXPECT_EQ(trade->OfferList(false)->GetEntryCount(), 1) << "the alliance asks nothing of the neighbour";
        EXPECT_EQ(trade->Negotiation().lowerColour, TradeLineColour::Accept) << trade->Negotiation().upperText;
        player.Shot("alliance-offered");
        ASSERT_TRUE(player.ClickControl("Trade_Send_Button"));
        player.StepFrames(2);
        player.Shot("alliance-sealed");
        const std::string answer = trade->Negotiation().upperText;
        std::printf("[ player ] the alliance offered on turn %d: %s\n", GetGalaxy()->turn, answer.c_str());
        ASSERT_EQ(civ->GetRelation(enemy), kRelationAllied) << "the alliance was refused: " << answer;
        EXPECT_EQ(Neighbour()->GetRelation(g_currentPlayer), kRelationAllied);
        allianceTurn = GetGalaxy()->turn;
        ASSERT_NO_FATAL_FAILURE(LeaveTheTalks());
    }

    // The talks' Done, then the foreign screen's: the map again.
    void LeaveTheTalks() {
        if (player.IsShown("Trade_Button_Close")) {
            ASSERT_TRUE(player.ClickControl("Trade_Button_Close"));
        }
        ASSERT_TRUE(player.AnswerEveryPopup(kTurnFrames, &answered));
        ASSERT_NE(player.WaitForControl("Foreign_Done_Button"), nullptr) << "the talks closed to no foreign screen";
        ASSERT_TRUE(player.ClickControl("Foreign_Done_Button"));
        ExpectTheMapBack("the foreign screen");
    }

    // The game ended at the alliance's End Turn: the end summary tells the player's victory in the
    // alliance's words; its Done leads on.
    void SeeTheAllianceWin() {
        ASSERT_NE(player.WaitForControl("Summary_Done_Button", kTurnFrames), nullptr)
            << "the game did not end with its summary";
        classGalaxy* galaxy = GetGalaxy();
        classCivilization* civ = ScriptedPlayer::PlayerCivilization();
        EXPECT_FALSE(IsGameInProgress());
        EXPECT_EQ(galaxy->endMode, kEndAlliance) << "the game did not end in the alliance's victory";
        EXPECT_EQ(galaxy->winnerSlot, g_currentPlayer);
        EXPECT_NE(galaxy->IsHumanVictory(), 0);
        EXPECT_EQ(galaxy->turn, allianceTurn) << "the alliance's own End Turn did not end the game";
        std::printf("[ player ] the game ended on turn %d, end mode %d\n", galaxy->turn, galaxy->endMode);
        MWin* title = player.WaitForControl("Summary_OverView_Title", kTurnFrames);
        ASSERT_NE(title, nullptr) << "the end summary shows no overview";
        EXPECT_EQ(title->GetText(), GameString("SummaryOverviewWnd", "Victory"));
        auto* story = dynamic_cast<FormattedTextWin*>(player.FindControl("Summary_OverView_Text"));
        ASSERT_NE(story, nullptr);
        EXPECT_EQ(story->GetText(), FormatText(GameString("SummaryOverviewWnd", "StoryAlliancesVictory"),
                                               civ->displayName, civ->raceLeader));
        player.Shot("end-summary");
        ASSERT_TRUE(player.ClickControl("Summary_Done_Button"));
    }

    bool sharingGiven = false;
    int32_t warshipsBought = 0;
    int32_t allianceTurn = -1;
};

// The whole peace on "Duel": the diplomats meet their neighbour by play, give it both treaties of
// sharing as soon as the translator lets them talk, learn the alliance technology and give it too,
// and keep a navy as mighty as the neighbour's; once time at peace has made the neighbour a friend
// the player offers the alliance, the neighbour takes it, and the End Turn after ends the game in
// the alliance's victory, told on the end summary; the title's Quit ends the program.
TEST_F(AllianceGameTest, ANeighbourMetByPlayIsBefriendedUntilTheAllianceWinsTheGame) {
    ASSERT_NO_FATAL_FAILURE(StartThePeace());
    ASSERT_NO_FATAL_FAILURE(PutTheMoneyOnResearch(false));
    classCivilization* civ = ScriptedPlayer::PlayerCivilization();
    for (int32_t turns = 0; turns < kMostTurnsToMeet && civ->hasMet[static_cast<size_t>(enemy)] == 0; ++turns) {
        ASSERT_NO_FATAL_FAILURE(ExploreTowardTheEnemy());
        ASSERT_NO_FATAL_FAILURE(PlayAPeacefulTurn());
    }
    ASSERT_NE(civ->hasMet[static_cast<size_t>(enemy)], 0) << "the neighbour was not met";
    EXPECT_EQ(civ->GetRelation(enemy), kRelationFirstContact);
    std::printf("[ player ] met the neighbour on turn %d\n", GetGalaxy()->turn);
    for (int32_t turns = 0; turns < kMostTurnsToTheAlliance && IsGameInProgress(); ++turns) {
        ASSERT_NO_FATAL_FAILURE(TalkWhenDue());
        if (allianceTurn >= 0) {
            break;
        }
        ASSERT_NO_FATAL_FAILURE(PlayAPeacefulTurn());
    }
    EXPECT_TRUE(sharingGiven);
    EXPECT_GT(warshipsBought, 0) << "no warship was bought to keep up with the neighbour's navy";
    ASSERT_GE(allianceTurn, 0) << "no alliance was made by turn " << GetGalaxy()->turn
                               << "; the neighbour's relation: " << Neighbour()->GetRelation(g_currentPlayer);
    // The alliance's End Turn: the victory check at its end finds the only rival allied.
    ASSERT_NO_FATAL_FAILURE(PlayTurns(1));
    ASSERT_NO_FATAL_FAILURE(SeeTheAllianceWin());
    ReportTurns();
    ASSERT_NO_FATAL_FAILURE(QuitAtTheTitle("title-after-the-alliance"));
}

} // namespace
