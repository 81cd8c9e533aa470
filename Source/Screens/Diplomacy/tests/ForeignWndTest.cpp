// The foreign affairs screen and the council vote over a seeded game of computer players with slot 0
// as the player, driven by window events on their generated packages: the relations page's list and
// chosen civilization as the tabs, the steps and a death move it, the embargo box and the alliance,
// a council meeting from the popup's opening to the law in force, and the minor race page; a screenshot of
// each.
#include "DiplomacyTestSupport.h"

#include "Civs/Civilization.h"
#include "Civs/CouncilMeeting.h"
#include "Core/GameTexts.h"
#include "Core/Limits.h"
#include "Foundation/FormatString.h"
#include "Foundation/RuntimeRandom.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Galaxy.h"
#include "Rendra/SceneNode.h"
#include "Rules/DVIssue.h"
#include "Rules/Topics.h"
#include "Foundation/Helpers.h"
#include "Screens/Diplomacy/DavudiVizuzidEntryWnd.h"
#include "Screens/Diplomacy/DavudiVizuzidWnd.h"
#include "Screens/Diplomacy/ForeignRelationsEntry.h"
#include "Screens/Diplomacy/ForeignDavudiVizuzidWnd.h"
#include "Screens/Diplomacy/ForeignRelationsWnd.h"
#include "Screens/Diplomacy/ForeignReportWnd.h"
#include "Screens/Diplomacy/ForeignStatsWnd.h"
#include "MapView/ModelViewWindow.h"
#include "Screens/Planets/OrdinalSuffix.h"
#include "Screens/Diplomacy/ForeignTreatiesWnd.h"
#include "Screens/Diplomacy/TreatyDiagram.h"
#include "Civs/Treaty.h"
#include "Galaxy/Planet.h"
#include "Ships/StarShip.h"
#include "Ships/TradeRoute.h"
#include "Screens/Diplomacy/ForeignWnd.h"
#include "Screens/Diplomacy/MinorRaceWnd.h"
#include "Rendra/Camera.h"
#include "Rendra/Scene.h"
#include "Screens/Diplomacy/RaceLegendWnd.h"
#include "Shell/PopupManager.h"
#include "Shell/PropertyPageWnd.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellTurnHooks.h"
#include "Shell/ShellState.h"
#include "TestSupport/ComputerTestGame.h"

#include "Rendra/ResourceManager.h"
#include "Window/CustomListBox.h"
#include "Window/FormattedTextWin.h"
#include "Window/PieChartWin.h"
#include "Window/PushButtonWin.h"
#include "Window/SliderWin.h"
#include "Window/WindowEvents.h"
#include "Window/TestSupport/ScreenInput.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <functional>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

class ForeignScreenTest : public DiplomacyGameFixture {
protected:
    // The civilizations of the seeded game, the player's among them.
    virtual int32_t Civilizations() const { return 4; }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartGame(Civilizations(), 17));
        // The player has met slots 1 and 3, not 2.
        for (int32_t slot = 1; slot <= 3; ++slot) {
            classCivilization* civ = game->Galaxy().GetCivilization(slot);
            ASSERT_NE(civ, nullptr);
            const int32_t level = slot == 2 ? 0 : 5;
            human->relations[static_cast<size_t>(slot)] = level;
            civ->relations[0] = level == 0 ? 0 : 6;
            human->hasMet[static_cast<size_t>(slot)] = level != 0;
        }
    }
    void TearDown() override {
        for (classEditFieldWin* window :
             {static_cast<classEditFieldWin*>(frame.get()), static_cast<classEditFieldWin*>(vote.get())}) {
            if (window != nullptr) {
                GetDesktopWindow()->RemoveChild(window);
            }
        }
        frame.reset();
        vote.reset();
        DiplomacyGameFixture::TearDown();
    }
    void OpenFrame() {
        frame = std::make_unique<CForeignWnd>(GetDesktopWindow());
        ASSERT_EQ(frame->CreateSprite(device.Get()), gfx::kOk);
        frame->SetTintPending(1);
        frame->ApplyTint();
        frame->Show();
        ASSERT_NE(frame->GetPropertyPage(), nullptr);
    }
    CForeignRelationsWnd& Relations() { return *static_cast<CForeignRelationsWnd*>(frame->GetPage(0)); }
    // One issue only, so the draw is known: a tariff with "No" (0) and "Yes" (25); the player holds
    // 300 votes, slots 1 and 3 hold 120 and 80, and no tariff is in force.
    void PrepareTariffIssue() {
        classGalaxy& galaxy = game->Galaxy();
        for (int32_t i = 0; i < galaxy.upIssueCount; ++i) {
            galaxy.upIssues[static_cast<size_t>(i)]->attribute = -1;
        }
        classDVIssue* issue = galaxy.upIssueCount > 0 ? galaxy.upIssues[0] : galaxy.FindOrCreateDVIssue("Tariff");
        ASSERT_NE(issue, nullptr);
        galaxy.upIssueCount = 1;
        issue->attribute = kLawWarTariff;
        issue->howAIWouldVote = 99; // the computer players abstain
        issue->yearsInEffect = 4;
        std::strcpy(issue->question, "[YourLeaderName] of the [YourEmpireName], shall war cost a tariff?");
        std::strcpy(issue->subQuestion, "Shall members at war pay a tariff?");
        for (int32_t i = 0; i < kDVIssueOptions; ++i) {
            issue->SetOption(i, "");
            issue->optionValues[static_cast<size_t>(i)] = -1;
        }
        issue->SetOption(0, "No");
        issue->optionValues[0] = 0;
        issue->SetOption(1, "Yes, 25 credits a week");
        issue->optionValues[1] = 25;
        human->accumulatedInfluence = 300;
        galaxy.GetCivilization(1)->accumulatedInfluence = 120;
        galaxy.GetCivilization(3)->accumulatedInfluence = 80;
        galaxy.upLaws[kLawWarTariff].fill(0);
    }
    // A player's click on the control, through the input path at its place on the screen.
    static int32_t Click(classEditFieldWin& window, const char* control) {
        return ClickControl(window, control) ? 1 : 0;
    }
    bool IsDisabled(classEditFieldWin& window, const char* control) {
        MWin* field = window.GetField(window.GetObjId(control));
        return field != nullptr && field->IsDisabled() != 0;
    }

    std::unique_ptr<CForeignWnd> frame;
    std::unique_ptr<CDavudiVizuzidWnd> vote;
};

// A crowded galaxy: the player has met all nine other empires.
class ForeignManyEmpiresTest : public ForeignScreenTest {
protected:
    int32_t Civilizations() const override { return 10; }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ForeignScreenTest::SetUp());
        for (int32_t slot = 1; slot < Civilizations(); ++slot) {
            classCivilization* civ = game->Galaxy().GetCivilization(slot);
            ASSERT_NE(civ, nullptr) << slot;
            human->relations[static_cast<size_t>(slot)] = 5;
            civ->relations[0] = 6;
            human->hasMet[static_cast<size_t>(slot)] = 1;
        }
    }
};

} // namespace

// Nine empires met: fewer rows fit the list than that, so its scroll bar shows, and the wheel over
// the list (or over the bar) brings the last ones into view, where a click chooses one. The one at
// war with the player reads so, as the reports call it.
TEST_F(ForeignManyEmpiresTest, EveryEmpireMetHasARowAndWarReadsAsWar) {
    human->relations[9] = kRelationWar;
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    CCustomListBox* list = Relations().GetList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetEntryCount(), 9);
    CForeignRelationsEntry* last = Relations().GetEntry(9);
    ASSERT_NE(last, nullptr);
    EXPECT_NE(last->IsHiddenInTree(), 0) << "all nine fit: the test shows nothing";
    MWin* bar = FindControl(Relations(), "Foreign_Relations_List_Scroll");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->IsHiddenInTree(), 0) << "no scroll bar tells the player of the empires below";
    // The hooks answer the delta the program's translator keeps.
    const ScreenPoint over = CentreOf(*Relations().GetEntry(1));
    scope.hooks.wheelDelta = -3 * kWheelNotch;
    WheelAt(over.x, over.y, -3);
    ASSERT_EQ(last->IsHiddenInTree(), 0) << "the wheel did not bring the last empire into view";
    const ScreenPoint onBar = CentreOf(*bar);
    scope.hooks.wheelDelta = 3 * kWheelNotch;
    WheelAt(onBar.x, onBar.y, 3);
    EXPECT_EQ(Relations().GetEntry(1)->IsHiddenInTree(), 0) << "the wheel over the bar did not scroll the list";
    scope.hooks.wheelDelta = -3 * kWheelNotch;
    WheelAt(onBar.x, onBar.y, -3);
    ASSERT_EQ(last->IsHiddenInTree(), 0);
    ASSERT_TRUE(ClickWindow(*last));
    EXPECT_EQ(Relations().GetChosenCivilization(), 9);
    WriteShot(*frame, "ForeignWnd_Relations_Scrolled.png");
    EXPECT_EQ(last->GetFieldText(last->GetObjId("Foreign_Relations_Entry_Relations_Value")),
              GameString("Common", "Relations_1"));
    EXPECT_EQ(std::string(GameString("Common", "Relations_1")), GameString("ForeignPolicy", "Relations_1"))
        << "the foreign screen and the reports call war alike";
    WriteShot(*frame, "ForeignWnd_Relations_Many.png");
}

TEST_F(ForeignScreenTest, TheRelationsPageListsTheMetEmpiresAndCarriesTheChoiceAcrossTabs) {
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    ExpectCleanLog();
    EXPECT_EQ(frame->GetCurrentTab(), CForeignWnd::kRelations);
    EXPECT_EQ(frame->GetTabButton(CForeignWnd::kRelations)->IsChecked(), 1);
    EXPECT_EQ(frame->GetPropertyPage()->GetActivePage(), frame->GetPage(CForeignWnd::kRelations));
    ASSERT_NE(Relations().GetList(), nullptr);
    EXPECT_EQ(Relations().GetList()->GetEntryCount(), 2) << "slots 1 and 3; 2 is not met";
    EXPECT_EQ(Relations().GetChosenCivilization(), 1);
    EXPECT_EQ(frame->GetChosenCivilization(), 1) << "the page reports its choice";
    EXPECT_TRUE(IsDisabled(*frame, "Foreign_Minor_Tab")) << "no minor race met";
    EXPECT_FALSE(IsDisabled(Relations(), "Foreign_Relations_Speek_Button"));
    EXPECT_EQ(Relations().GetFieldText(Relations().GetObjId("Foreign_Relations_Name_Title")),
              game->Galaxy().GetCivilization(1)->displayName);
    WriteShot(*frame, "ForeignWnd_Relations.png");

    // Next walks to slot 3 (skipping the unmet 2), then wraps back to 1; Previous mirrors it.
    Click(Relations(), "Foreign_Relations_Race_Next");
    EXPECT_EQ(Relations().GetChosenCivilization(), 3);
    EXPECT_EQ(frame->GetChosenCivilization(), 3);
    Click(Relations(), "Foreign_Relations_Race_Next");
    EXPECT_EQ(Relations().GetChosenCivilization(), 1);
    Click(Relations(), "Foreign_Relations_Race_Prev");
    EXPECT_EQ(Relations().GetChosenCivilization(), 3);
    // A tab click keeps the chosen civilization.
    Click(*frame, "Foreign_Relations_Tab");
    EXPECT_EQ(frame->GetChosenCivilization(), 3);
    EXPECT_EQ(Relations().GetChosenCivilization(), 3);

    // A player's click on a row of the list chooses its civilization.
    auto* row = Relations().GetEntry(1);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(ClickWindow(*row));
    EXPECT_EQ(frame->GetChosenCivilization(), 1);

    // The chosen civilization dies: the frame moves to the first living major one, met or not (2);
    // the page, which lists met ones only, settles on the first met one (3) and reports it.
    game->Galaxy().GetCivilization(1)->dead = 1;
    frame->Refresh();
    EXPECT_EQ(Relations().GetChosenCivilization(), 3);
    EXPECT_EQ(frame->GetChosenCivilization(), 3);
    EXPECT_EQ(Relations().GetList()->GetEntryCount(), 1);
    ExpectCleanLog();
}

TEST_F(ForeignScreenTest, TheEmbargoBoxTogglesAnEmbargoAndBreaksAnAlliance) {
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    auto* box =
        dynamic_cast<PushButtonWin*>(Relations().GetField(Relations().GetObjId("Foreign_Relations_Embargo_Checkbox")));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->IsChecked(), 0);
    Click(Relations(), "Foreign_Relations_Embargo_Checkbox");
    EXPECT_NE(human->GetEmbargo(1), 0);
    EXPECT_EQ(box->IsChecked(), 1);
    Click(Relations(), "Foreign_Relations_Embargo_Checkbox");
    EXPECT_EQ(human->GetEmbargo(1), 0);

    classCivilization* ally = game->Galaxy().GetCivilization(1);
    human->relations[1] = kRelationAllied;
    ally->relations[0] = kRelationAllied;
    frame->Refresh();
    EXPECT_EQ(Relations().GetFieldText(Relations().GetObjId("Foreign_Relations_Embargo_Title")),
              GameString("ForeignRelationsWnd", "BreakAlliance"));
    EXPECT_EQ(box->IsChecked(), 0) << "shown released while allied";
    Click(Relations(), "Foreign_Relations_Embargo_Checkbox");
    EXPECT_EQ(human->GetRelation(1), 7);
    EXPECT_EQ(ally->GetRelation(0), 7);
    EXPECT_EQ(human->GetEmbargo(1), 0) << "breaking an alliance sets no embargo";
    EXPECT_EQ(Relations().GetFieldText(Relations().GetObjId("Foreign_Relations_Embargo_Title")),
              GameString("ForeignRelationsWnd", "TradeEmbargo"));

    // At war the player's relation text turns red.
    human->relations[1] = kRelationWar;
    frame->Refresh();
    CForeignRelationsEntry* row = Relations().GetEntry(1);
    ASSERT_NE(row, nullptr);
    MWin* value = row->GetField(row->GetObjId("Foreign_Relations_Entry_Relations_Value"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetTextColor(), 0xFFFF0000u);
}

// The player drags the destabilization scale's thumb: the spending against the chosen empire
// follows, up to 25 percent of the gross income, and the page shows what it costs a turn; another
// empire shows its own.
TEST_F(ForeignScreenTest, TheDestabilizationScaleSetsTheSpendingAgainstTheChosenEmpireAndShowsItsCost) {
    human->grossIncome = 400;
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    ASSERT_EQ(Relations().GetChosenCivilization(), 1);
    SliderWin* scale = Relations().GetDestabilizationScale();
    ASSERT_NE(scale, nullptr);
    ASSERT_EQ(WhyNotClickable(*scale), "");
    EXPECT_EQ(scale->GetValue(), 0);
    const auto costText = [](int32_t cost) {
        return FormatText("%lu %s", static_cast<unsigned long>(cost), GameString("Common", "bc"));
    };
    const auto shownCost = [this] {
        return Relations().GetFieldText(Relations().GetObjId("Foreign_Relations_Destabilize_Value"));
    };
    EXPECT_EQ(shownCost(), costText(0));
    const auto dragTo = [scale](float fraction) {
        int32_t start = 0;
        int32_t end = 0;
        scale->GetThumbGrabSpan(&start, &end);
        const WindowRect& rect = scale->GetScreenRect();
        const int32_t y = (rect.top + rect.bottom) / 2;
        DragTo(rect.left + (start + end) / 2, y,
               rect.left + static_cast<int32_t>(fraction * static_cast<float>(scale->GetTrackLength())), y);
    };
    dragTo(1.5f);
    const int32_t farEnd = human->GetDestabilization(1);
    EXPECT_GT(farEnd, 0);
    EXPECT_LE(farEnd, 25) << "never past the most allowed";
    EXPECT_EQ(farEnd, scale->GetValue());
    EXPECT_EQ(shownCost(), costText(farEnd * human->grossIncome / 100));
    dragTo(0.3f);
    const int32_t percent = human->GetDestabilization(1);
    EXPECT_GT(percent, 0);
    EXPECT_LT(percent, farEnd);
    EXPECT_EQ(percent, scale->GetValue());
    EXPECT_EQ(shownCost(), costText(percent * human->grossIncome / 100));
    WriteShot(*frame, "ForeignWnd_Destabilization.png");

    ASSERT_EQ(Click(Relations(), "Foreign_Relations_Race_Next"), 1);
    ASSERT_NE(Relations().GetChosenCivilization(), 1);
    EXPECT_EQ(scale->GetValue(), 0) << "the next empire's own spending";
    EXPECT_EQ(shownCost(), costText(0));
    EXPECT_EQ(human->GetDestabilization(1), percent);
    EXPECT_EQ(human->GetDestabilizationCost(-1), percent * human->grossIncome / 100);
    ExpectCleanLog();
}

TEST_F(ForeignScreenTest, APlayerWhoHasMetNoOneSeesAnEmptyPageAndTellsTheFrameNone) {
    for (int32_t slot = 1; slot <= 3; ++slot) {
        human->relations[static_cast<size_t>(slot)] = 0;
    }
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    EXPECT_EQ(Relations().GetList()->GetEntryCount(), 0);
    EXPECT_EQ(Relations().GetChosenCivilization(), -1);
    EXPECT_EQ(frame->GetChosenCivilization(), -1);
    EXPECT_TRUE(IsDisabled(Relations(), "Foreign_Relations_Speek_Button"));
    EXPECT_EQ(Relations().GetFieldText(Relations().GetObjId("Foreign_Relations_Trade_Value")),
              GameString("ForeignRelationsWnd", "ZeroMoney"));
    Click(Relations(), "Foreign_Relations_Race_Next");
    EXPECT_EQ(Relations().GetChosenCivilization(), -1);
    ExpectCleanLog();
}

TEST_F(ForeignScreenTest, ACouncilVoteRunsFromTheQuestionToTheLawInForce) {
    classGalaxy& galaxy = game->Galaxy();
    ASSERT_NO_FATAL_FAILURE(PrepareTariffIssue());

    // The yearly assembly's hook queues the vote popup.
    Shell().popups = std::make_unique<PopupManager>();
    ShellTurnHooks turnHooks;
    turnHooks.OpenDavudiVizuzidAssembly();
    ASSERT_EQ(Shell().popups->Count(), 1u);
    EXPECT_EQ(Shell().popups->KindAt(0), kPopupDavudiVizuzid);
    Shell().popups.reset();

    vote = std::make_unique<CDavudiVizuzidWnd>(GetDesktopWindow());
    ASSERT_EQ(vote->CreateSprite(device.Get()), gfx::kOk);
    vote->SetTintPending(1);
    vote->Show();
    ASSERT_EQ(vote->IsHiddenInTree(), 0);
    ASSERT_NE(vote->GetMeeting(), nullptr);
    EXPECT_EQ(vote->GetMeeting()->GetVoterCount(), 2) << "the met living majors";
    ASSERT_NE(vote->GetChart(), nullptr);
    EXPECT_EQ(vote->GetChart()->GetSlices().size(), 3u);
    ASSERT_NE(vote->GetVoteList(), nullptr);
    EXPECT_EQ(vote->GetVoteList()->GetEntryCount(), 2);
    const uint32_t button = vote->GetObjId("DV_Player_Vote_Button");
    EXPECT_EQ(vote->GetFieldText(button), GameString("DavudiVizuzidWin", "Submit"));
    EXPECT_NE(vote->GetField(button)->IsDisabled(), 0) << "nothing picked yet";
    EXPECT_NE(vote->GetFieldText(vote->GetObjId("DV_Addendum_FText")).find(human->displayName), std::string::npos);
    ExpectCleanLog();

    // A click on row B checks it and enables Submit; a click on row A moves the check.
    CDavudiVizuzidEntryWnd* rowA = vote->GetRow(0);
    CDavudiVizuzidEntryWnd* rowB = vote->GetRow(1);
    ASSERT_NE(rowA, nullptr);
    ASSERT_NE(rowB, nullptr);
    ClickControl(*rowB, "DV_Vote_Checkbox");
    EXPECT_TRUE(rowB->IsChecked());
    EXPECT_EQ(vote->GetField(button)->IsDisabled(), 0);
    ASSERT_TRUE(ClickWindow(*rowA));
    EXPECT_TRUE(rowA->IsChecked());
    EXPECT_FALSE(rowB->IsChecked());
    ClickControl(*rowB, "DV_Vote_Checkbox");
    ASSERT_EQ(vote->GetMeeting()->GetPlayerChoice(), 1);
    WriteShot(*vote, "DavudiVizuzidWnd.png");

    // Submit counts: the player's 300 votes carry option B; the button reads Done; no more picks.
    Click(*vote, "DV_Player_Vote_Button");
    EXPECT_TRUE(vote->GetMeeting()->IsCounted());
    EXPECT_EQ(vote->GetMeeting()->GetWinner(), 1);
    EXPECT_EQ(vote->GetFieldText(button), GameString("DavudiVizuzidWin", "Done"));
    vote->PickOption(0);
    EXPECT_EQ(vote->GetMeeting()->GetPlayerChoice(), 1);
    EXPECT_NE(vote->GetFieldText(vote->GetObjId("DV_Results_Text")).find("Yes, 25 credits a week"), std::string::npos);
    WriteShot(*vote, "DavudiVizuzidWnd_Verdict.png");

    // Done puts the law in force and clears everyone's votes.
    Click(*vote, "DV_Player_Vote_Button");
    EXPECT_NE(vote->IsHiddenInTree(), 0);
    EXPECT_TRUE(IsLawInForce(&galaxy, kLawWarTariff));
    EXPECT_EQ(GetLawValue(&galaxy, kLawWarTariff), 25);
    EXPECT_EQ(GetLawExpiryYear(&galaxy, kLawWarTariff), galaxy.year + 4);
    for (int32_t slot = 0; slot <= 3; ++slot) {
        EXPECT_EQ(galaxy.GetCivilization(slot)->accumulatedInfluence, 0) << slot;
    }
    EXPECT_EQ(vote->GetVoteList()->GetEntryCount(), 0);
    ExpectCleanLog();
}

TEST_F(ForeignScreenTest, TheDiagramPlacesLogosOnACircleAndDrawsTheWebSideBySide) {
    // The geometry: the first logo straight above the centre, the second of two below it.
    const DiagramPoint centre{100.0f, 100.0f};
    const DiagramPoint top = DiagramLogoCentre(centre, 50.0f, 0, 2);
    const DiagramPoint bottom = DiagramLogoCentre(centre, 50.0f, 1, 2);
    EXPECT_NEAR(top.x, 100.0f, 1e-3);
    EXPECT_NEAR(top.y, 50.0f, 1e-3);
    EXPECT_NEAR(bottom.x, 100.0f, 1e-3);
    EXPECT_NEAR(bottom.y, 150.0f, 1e-3);
    // Of four, the second stands to the left: counter-clockwise on screen.
    EXPECT_NEAR(DiagramLogoCentre(centre, 50.0f, 1, 4).x, 50.0f, 1e-3);
    const std::vector<DiagramPoint> ring = DiagramRingTemplate(40.0f);
    ASSERT_EQ(ring.size(), 34u);
    EXPECT_NEAR(ring.front().x, ring.back().x, 1e-4);
    EXPECT_NEAR(std::hypot(ring[9].x, ring[9].y), 20.0f, 1e-3);
    // An arrow: its line stops at the logos' edges and has two barbs.
    std::vector<DiagramSegment> arrow;
    AddDiagramLine(arrow, {0, 0}, {100, 0}, 20.0f, 5.0f, 1u, 3, true);
    ASSERT_EQ(arrow.size(), 3u);
    EXPECT_NEAR(arrow[0].from.x, 10.0f, 1e-4);
    EXPECT_NEAR(arrow[0].to.x, 90.0f, 1e-4);
    EXPECT_NEAR(arrow[0].from.y, -5.0f, 1e-4) << "shifted sideways by (u.y, -u.x)";
    EXPECT_NEAR(arrow[1].to.x, 88.0f, 1e-4);
    EXPECT_NEAR(arrow[1].to.y, -6.0f, 1e-4);
    EXPECT_NEAR(arrow[2].to.y, -4.0f, 1e-4);

    // The web over the game: 1 and 3 at war and trading, 1 sharing its economy with 3 and back.
    classGalaxy& galaxy = game->Galaxy();
    classCivilization* one = galaxy.GetCivilization(1);
    classCivilization* three = galaxy.GetCivilization(3);
    one->relations[3] = kRelationWar;
    three->relations[1] = kRelationWar;
    classPlanet* market = nullptr;
    for (int32_t id = 0; id < UsedPlanetIds() && market == nullptr; ++id) {
        classPlanet* planet = galaxy.GetPlanet(id);
        market = planet != nullptr && planet->GetOwner() == 1 ? planet : nullptr;
    }
    ASSERT_NE(market, nullptr);
    // A route of 3 to a world of 1.
    classStarShip freighter;
    three->tradeRoutes[5] = std::make_unique<classTradeRoute>();
    three->tradeRoutes[5]->source = market;
    three->tradeRoutes[5]->destination = market;
    three->tradeRoutes[5]->freighter = &freighter;
    for (const auto& [from, to] : {std::pair{one, three}, std::pair{three, one}}) {
        ITreaty* treaty = CShareEconomyTreaty::Create(from, to, 10);
        ASSERT_NE(treaty, nullptr);
        treaty->SetActive(true);
        from->AddTreaty(treaty);
        to->AddTreaty(treaty);
        treaty->Release();
    }
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    Click(*frame, "Foreign_Treaties_Tab");
    auto* treaties = static_cast<CForeignTreatiesWnd*>(frame->GetPage(CForeignWnd::kTreaties));
    ASSERT_EQ(frame->GetPropertyPage()->GetActivePage(), treaties);
    EXPECT_EQ(treaties->GetDiagramCivilizations(), (std::vector<int32_t>{0, 1, 3})) << "2 is not met";
    EXPECT_EQ(treaties->GetChosenCivilization(), 1) << "the frame's choice";
    EXPECT_EQ(treaties->GetSelectedPosition(), 1);
    std::vector<DiagramSegment> web =
        BuildTreatyDiagram(treaties->GetDiagramCivilizations(), treaties->GetLogoCentres(), treaties->GetLogoWidth(),
                           treaties->GetColours(), 0);
    // Between 1 and 3: the war line through the centres, the trade line 5 pixels aside, two arrows.
    ASSERT_EQ(web.size(), 1u + 1u + 3u + 3u);
    const DiagramPoint a = treaties->GetLogoCentres()[1];
    const DiagramPoint b = treaties->GetLogoCentres()[2];
    const auto distanceFromAxis = [&](const DiagramSegment& s) {
        const float ux = (b.x - a.x) / std::hypot(b.x - a.x, b.y - a.y);
        const float uy = (b.y - a.y) / std::hypot(b.x - a.x, b.y - a.y);
        return (s.from.x - a.x) * uy - (s.from.y - a.y) * ux;
    };
    EXPECT_EQ(web[0].colour, kDefaultDiagramColours[kDiagramWar]);
    EXPECT_EQ(web[0].width, kDiagramThinWidth);
    EXPECT_NEAR(distanceFromAxis(web[0]), 0.0f, 1e-3);
    EXPECT_EQ(web[1].colour, kDefaultDiagramColours[kDiagramTrade]);
    EXPECT_NEAR(distanceFromAxis(web[1]), 5.0f, 1e-3);
    EXPECT_EQ(web[2].colour, kDefaultDiagramColours[kDiagramShareEconomy]);
    EXPECT_NEAR(distanceFromAxis(web[2]), 10.0f, 1e-3);
    // The arrow from 3 back to 1 runs the other way, 15 pixels to its own side.
    EXPECT_NEAR(std::fabs(distanceFromAxis(web[5])), 15.0f, 1e-3);
    EXPECT_NEAR(web[5].from.x - web[5].to.x, -(web[2].from.x - web[2].to.x), 1e-2) << "opposite direction";
    EXPECT_EQ(treaties->BuildSegments().size(), web.size() + 33u) << "the ring around the chosen logo";
    WriteShot(*frame, "ForeignTreatiesWnd.png");

    // Choosing the player's own logo is refused; the choice stays.
    EXPECT_FALSE(treaties->ChooseCivilization(0));
    EXPECT_EQ(treaties->GetChosenCivilization(), 1);
    Click(*treaties, "Foreign_Treatie_Race_Next");
    EXPECT_EQ(treaties->GetChosenCivilization(), 3);
    EXPECT_EQ(frame->GetChosenCivilization(), 3);
    // The diagram shrinks under a selection at its last place: the ring is not drawn past it.
    human->relations[3] = 0;
    human->relations[1] = 0;
    frame->Refresh();
    EXPECT_EQ(treaties->GetDiagramCivilizations(), (std::vector<int32_t>{0}));
    EXPECT_NO_FATAL_FAILURE(treaties->BuildSegments());
    three->tradeRoutes[5].reset();
    ExpectCleanLog();
}

TEST_F(ForeignScreenTest, TheReportPageHasAButtonPerMetEmpireAndTellsTheFrameItsChoice) {
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    Click(*frame, "Foreign_Report_Tab");
    auto* report = static_cast<CForeignReportWnd*>(frame->GetPage(CForeignWnd::kReport));
    ASSERT_EQ(frame->GetPropertyPage()->GetActivePage(), report);
    EXPECT_EQ(report->GetChosenCivilization(), 1);
    EXPECT_EQ(report->GetButtonCivilization(0), 1);
    EXPECT_EQ(report->GetButtonCivilization(1), 3);
    EXPECT_EQ(report->GetButtonCivilization(2), -1);
    EXPECT_NE(report->GetField(report->GetObjId("Foreign_Report_Race_Button_3"))->IsHiddenInTree(), 0);
    const std::string text = report->GetFieldText(report->GetObjId("Foreign_Report_FText_Back"));
    EXPECT_FALSE(text.empty()) << "a report even at intelligence level 0";
    WriteShot(*frame, "ForeignReportWnd.png");
    // The second race button chooses slot 3, and the relations tab opens on it.
    Click(*report, "Foreign_Report_Race_Button_2");
    EXPECT_EQ(report->GetChosenCivilization(), 3);
    EXPECT_EQ(frame->GetChosenCivilization(), 3);
    Click(*frame, "Foreign_Relations_Tab");
    EXPECT_EQ(Relations().GetChosenCivilization(), 3);
    // With nobody met every button hides and the Speak button is dimmed.
    human->relations[1] = 0;
    human->relations[3] = 0;
    Click(*frame, "Foreign_Report_Tab");
    EXPECT_EQ(report->GetButtonCivilization(0), -1);
    EXPECT_TRUE(IsDisabled(*report, "Foreign_Report_Speek_Button"));
    EXPECT_TRUE(report->GetFieldText(report->GetObjId("Foreign_Report_FText_Back")).empty());
    ExpectCleanLog();
}

TEST_F(ForeignScreenTest, TheCouncilPageCountsTheWeeksListsTheVotesAndWritesTheLaws) {
    struct Weeks {
        int32_t month;
        int32_t week;
        int32_t left;
    };
    for (const Weeks w : {Weeks{1, 1, 48}, Weeks{12, 4, 1}, Weeks{6, 2, 27}, Weeks{13, 1, 0}}) {
        EXPECT_EQ(CForeignDavudiVizuzidWnd::WeeksLeft(w.month, w.week), w.left) << w.month << "/" << w.week;
    }
    classGalaxy& galaxy = game->Galaxy();
    for (UpLawRecord& law : galaxy.upLaws) {
        law.fill(0);
    }
    EXPECT_EQ(CForeignDavudiVizuzidWnd::DescribeLaws(galaxy), GameString("ForeignDV", "NoLaws"));
    // A prison world whose planet index lies outside the galaxy names no world; a law with an expiry
    // says how long it holds; the stipend names its civilization.
    galaxy.upLaws[kLawPrisonPlanet][kLawStateWord] = 1;
    galaxy.upLaws[kLawPrisonPlanet][kLawValueWord] = 999999;
    galaxy.upLaws[kLawFestival][kLawStateWord] = 1;
    galaxy.upLaws[kLawFestival][kLawValueWord] = 5;
    galaxy.upLaws[kLawFestival][kLawExpiryWord] = 2231;
    galaxy.upLaws[kLawCouncilStipend][kLawStateWord] = 1;
    galaxy.upLaws[kLawCouncilStipend][kLawExpiryWord] = 2230;
    galaxy.upLaws[kLawCouncilStipend][kLawFirstFlagWord + 3] = 1;
    const std::string laws = CForeignDavudiVizuzidWnd::DescribeLaws(galaxy);
    EXPECT_NE(laws.find("Prison World:  holds"), std::string::npos) << laws;
    EXPECT_NE(laws.find("2231, Galactic Festival"), std::string::npos) << laws;
    EXPECT_NE(laws.find("2230 to the " + galaxy.GetCivilization(3)->displayName), std::string::npos) << laws;

    human->accumulatedInfluence = 40;
    galaxy.GetCivilization(1)->accumulatedInfluence = 0;
    galaxy.GetCivilization(3)->accumulatedInfluence = 25;
    galaxy.month = 1;
    galaxy.week = 1;
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    Click(*frame, "Foreign_United_Tab");
    auto* council = static_cast<CForeignDavudiVizuzidWnd*>(frame->GetPage(CForeignWnd::kCouncil));
    ASSERT_EQ(frame->GetPropertyPage()->GetActivePage(), council);
    EXPECT_EQ(council->GetChosenCivilization(), 1);
    EXPECT_EQ(council->GetFieldText(council->GetObjId("Foreign_UP_Weeks_Value")), "48");
    ASSERT_NE(council->GetVotesList(), nullptr);
    EXPECT_EQ(council->GetVotesList()->GetEntryCount(), 2) << "a row for the empire without votes too";
    ASSERT_NE(council->GetChart(), nullptr);
    EXPECT_EQ(council->GetChart()->GetSlices().size(), 2u) << "no slice of 0 votes";
    EXPECT_FALSE(IsDisabled(*council, "Foreign_UP_Leave_Button"));
    WriteShot(*frame, "ForeignDavudiVizuzidWnd.png");

    // Outside the council: "Never" and no Leave button.
    human->mayTrade = 0;
    frame->Refresh();
    EXPECT_EQ(council->GetFieldText(council->GetObjId("Foreign_UP_Weeks_Value")), GameString("ForeignDV", "Never"));
    EXPECT_TRUE(IsDisabled(*council, "Foreign_UP_Leave_Button"));
    ExpectCleanLog();
}

TEST_F(ForeignScreenTest, TheRaceLegendListsTheEmpiresInSlotOrderAndHidesTheUnmetUnderOptionOne) {
    classGalaxy& galaxy = game->Galaxy();
    galaxy.SetGameOption(1, 0);
    galaxy.GetCivilization(3)->dead = 1;
    CRaceLegendWnd legend(GetDesktopWindow());
    ASSERT_EQ(legend.CreateSprite(device.Get()), gfx::kOk);
    legend.SetTintPending(1);
    legend.ApplyTint();
    legend.Show();
    ASSERT_NE(legend.GetList(), nullptr);
    EXPECT_EQ(legend.GetList()->GetEntryCount(), 4) << "every major empire, met or not, the dead one too";
    auto* first = dynamic_cast<CRaceLegendEntryWnd*>(legend.GetList()->GetEntry(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetFieldText(first->GetObjId("Ledgend_Listbox_Name_Title")), human->displayName);
    WriteShot(legend, "RaceLegendWnd.png");
    // Under option 1 the unmet empire (2) leaves; every showing rebuilds the list.
    galaxy.SetGameOption(1, 1);
    legend.ApplyTint();
    EXPECT_EQ(legend.GetList()->GetEntryCount(), 3);
    Click(legend, "Ledgend_Diologue_Done_Button");
    EXPECT_NE(legend.IsHiddenInTree(), 0);
    ExpectCleanLog();
    GetDesktopWindow()->RemoveChild(&legend);
}

TEST_F(ForeignScreenTest, TheStatisticsPageHidesAbilitiesWithoutAgentsAndShowsThemSignedWithAgents) {
    classCivilization* one = game->Galaxy().GetCivilization(1);
    one->SetAssignedAbility(0, one->GetAssignedAbility(0) - 40);
    one->RecalcAllAbilities();
    ASSERT_NE(one->GetAbilityBonus(0), 0);
    human->SetEspionageLevel(1, 0);
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    Click(*frame, "Foreign_Stats_Tab");
    auto* stats = static_cast<CForeignStatsWnd*>(frame->GetPage(CForeignWnd::kStats));
    ASSERT_EQ(frame->GetPropertyPage()->GetActivePage(), stats);
    EXPECT_EQ(stats->GetChosenCivilization(), 1);
    EXPECT_EQ(stats->GetCategory(), 0);
    const std::string ability = GameString("Abilities", "Ability0");
    const std::string* hidden = stats->FindValue(ability);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(*hidden, "? (" + std::string(GameString("ForeignStatsWnd", "LowEspionageNeeded")) + ")");
    // With agents the value shows, signed.
    human->SetEspionageLevel(1, 2);
    frame->Refresh();
    const std::string* shown = stats->FindValue(ability);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->front(), one->GetAbilityBonus(0) < 0 ? '-' : '+') << *shown;
    WriteShot(*frame, "ForeignStatsWnd.png");
    // The military category, then a race button: slot 3 is chosen and the frame is told.
    Click(*stats, "Foreign_Stats_Button_3");
    EXPECT_EQ(stats->GetCategory(), 2);
    EXPECT_NE(stats->FindValue(GameString("ForeignStatsWnd", "NumTotalShips")), nullptr);
    Click(*stats, "Foreign_Stats_Race_Button_2");
    EXPECT_EQ(stats->GetChosenCivilization(), 3);
    EXPECT_EQ(frame->GetChosenCivilization(), 3);
    ExpectCleanLog();
}

TEST_F(ForeignScreenTest, TheStatisticsPageShowsTheCapitalViewTributeAndEachKindOfExpense) {
    classCivilization* one = game->Galaxy().GetCivilization(1);
    one->otherIncome = 120;
    one->leasePayments = 30;
    one->raceLeader = "Supreme Overseer of the Ninefold Brood and Keeper of the Seventh Spawning Pool";
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    Click(*frame, "Foreign_Stats_Tab");
    auto* stats = static_cast<CForeignStatsWnd*>(frame->GetPage(CForeignWnd::kStats));
    ASSERT_EQ(stats->GetChosenCivilization(), 1);
    // The leader's long name wraps: the homeworld and alignment still start level with their
    // labels.
    auto* labels = dynamic_cast<FormattedTextWin*>(stats->GetField(stats->GetObjId("Foreign_Stats_Category_Title")));
    auto* values = dynamic_cast<FormattedTextWin*>(stats->GetField(stats->GetObjId("Foreign_Stats_Category_Values")));
    ASSERT_NE(labels, nullptr);
    ASSERT_NE(values, nullptr);
    // The line of the laid-out text (wrapped lines end in a line break) that holds the text.
    auto lineOf = [](const FormattedTextWin& text, const std::string& wanted) {
        const std::string& laidOut = text.GetLaidOutText();
        const size_t at = laidOut.find(wanted);
        return at == std::string::npos ? -1
                                       : static_cast<int32_t>(std::count(laidOut.begin(), laidOut.begin() + at, '\n'));
    };
    const classPlanet* capital = one->GetCapitalPlanet(1);
    ASSERT_NE(capital, nullptr);
    const int32_t homeLabel = lineOf(*labels, GameString("ForeignStatsWnd", "Homeworld"));
    EXPECT_GE(homeLabel, 3) << "the name took more than one line: " << labels->GetLaidOutText() << " | "
                            << values->GetLaidOutText();
    EXPECT_EQ(homeLabel, lineOf(*values, capital->GetName()));
    EXPECT_EQ(lineOf(*labels, GameString("ForeignStatsWnd", "Alignment")), homeLabel + 2);
    // The capital's 3D view turns slowly and shows the capital, with or without the game's map view.
    CModelViewWindow* view = stats->GetPlanetView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->IsHiddenInTree(), 0);
    EXPECT_FLOAT_EQ(view->GetRotationSpeed(), 0.00005f);
    ISceneNode* shown = view->GetModelNode();
    EXPECT_NE(shown, nullptr);
    if (shown != nullptr) {
        shown->Release();
    }

    Click(*stats, "Foreign_Stats_Button_2");
    EXPECT_EQ(stats->GetCategory(), 1);
    const std::string perTurn = GameString("ForeignStatsWnd", "BCPerTurn");
    const std::string* tribute = stats->FindValue(GameString("CivManagerStatsWnd", "TributeIncome"));
    ASSERT_NE(tribute, nullptr);
    EXPECT_EQ(*tribute, "120 " + perTurn);
    const std::string* leases = stats->FindValue(GameString("CivManagerStatsWnd", "LeaseExpenses"));
    ASSERT_NE(leases, nullptr);
    EXPECT_EQ(*leases, "30 " + perTurn);
    // Each kind shown has its own text, and kinds at 0 are not shown.
    for (const char* key :
         {"TributeIncome", "MilitaryExpenses", "SocialExpenses", "ResearchExpenses", "LeaseExpenses", "Starbases",
          "StarbaseMaint", "EspionageExpenses", "DVWarTaxExpenses", "DVPlanetTaxExpenses", "DVStarbaseTaxExpenses"}) {
        EXPECT_STRNE(GameString("CivManagerStatsWnd", key), "") << key;
    }
    EXPECT_EQ(stats->FindValue(GameString("CivManagerStatsWnd", "DVStarbaseTaxExpenses")), nullptr);
    const std::string* total = stats->FindValue(GameString("CivManagerStatsWnd", "TotalExpenses"));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(*total, FormatText("%ld %s", one->totalExpenses, perTurn.c_str()));
    WriteShot(*frame, "ForeignStatsWnd_Economy.png");
    // The ranks read with English suffixes: every line is a number and its suffix.
    auto* ranks = dynamic_cast<FormattedTextWin*>(stats->GetField(stats->GetObjId("Foreign_Stats_Rank_Value")));
    ASSERT_NE(ranks, nullptr);
    const uint32_t overall = game->Galaxy().GetCivRank(1);
    EXPECT_EQ(stats->GetFieldText(stats->GetObjId("Foreign_Stats_Overall_Total_Value")),
              FormatText("%lu%s", overall, GetOrdinalSuffix(overall)));

    // Without a met civilization the view is emptied with everything else.
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        if (slot != human->GetSlot()) {
            human->relations[static_cast<size_t>(slot)] = 0;
        }
    }
    frame->Refresh();
    EXPECT_EQ(view->GetModelNode(), nullptr);
    ExpectCleanLog();
}

namespace {
// The minor races of the galaxy, in slot order.
std::vector<int32_t> MinorRaceSlots(classGalaxy& galaxy) {
    std::vector<int32_t> slots;
    for (int32_t slot = kMaxMajorCivs; slot < kMaxCivs; ++slot) {
        const classCivilization* civ = galaxy.GetCivilization(slot);
        if (civ != nullptr && civ->civType == kCivTypeMinorRace) {
            slots.push_back(slot);
        }
    }
    return slots;
}

void MeetMinor(classCivilization& human, classGalaxy& galaxy, int32_t slot, int32_t level) {
    human.relations[static_cast<size_t>(slot)] = level;
    galaxy.GetCivilization(slot)->relations[static_cast<size_t>(human.GetSlot())] = level;
}
} // namespace

TEST_F(ForeignScreenTest, TheMinorRacePageShowsTheMetRacesAndKeepsItsOwnSelection) {
    classGalaxy& galaxy = game->Galaxy();
    galaxy.minorRacesEnabled = 1;
    galaxy.CreateMinorRaces(3);
    const std::vector<int32_t> minors = MinorRaceSlots(galaxy);
    ASSERT_GE(minors.size(), 3u);
    const int32_t second = minors[1];
    const int32_t third = minors[2];
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    EXPECT_TRUE(IsDisabled(*frame, "Foreign_Minor_Tab")) << "no minor race met yet";

    // The player meets the second and third races; the tab opens on the second.
    MeetMinor(*human, galaxy, second, 5);
    MeetMinor(*human, galaxy, third, 5);
    frame->Refresh();
    EXPECT_FALSE(IsDisabled(*frame, "Foreign_Minor_Tab"));
    Click(*frame, "Foreign_Minor_Tab");
    auto* page = static_cast<CMinorRaceWnd*>(frame->GetPage(CForeignWnd::kMinorRaces));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(frame->GetPropertyPage()->GetActivePage(), page);
    EXPECT_EQ(page->GetSelection(), second);
    EXPECT_EQ(page->GetButtonCivilization(0), second);
    EXPECT_EQ(page->GetButtonCivilization(1), third);
    EXPECT_EQ(page->GetButtonCivilization(2), -1);
    EXPECT_EQ(page->GetField(page->GetObjId("Foreign_Minor_Race_Button_2"))->IsHiddenInTree(), 0);
    EXPECT_NE(page->GetField(page->GetObjId("Foreign_Minor_Race_Button_3"))->IsHiddenInTree(), 0);
    classCivilization* race = galaxy.GetCivilization(second);
    EXPECT_EQ(page->GetFieldText(page->GetObjId("Foreign_Minor_Name_Title")), race->displayName);
    EXPECT_FALSE(page->GetFieldText(page->GetObjId("Foreign_Minor_FText_Back")).empty());
    EXPECT_FALSE(IsDisabled(*page, "Foreign_Minor_Speek_Button"));

    // The figures: six rows, then one per ability the race has, a negative one signed, a positive
    // one without a sign.
    race->abilityTotals[0] = -15 - galaxy.abilityBonus[0];
    ASSERT_EQ(race->GetAbilityBonus(0), -15);
    race->abilityTotals[1] = 12 - galaxy.abilityBonus[1];
    ASSERT_EQ(race->GetAbilityBonus(1), 12);
    race->treasury = -250;
    page->Refresh();
    int32_t abilities = 0;
    for (int32_t index = 0; index < 38; ++index) {
        abilities += race->GetAbilityBonus(index) != 0 ? 1 : 0;
    }
    ASSERT_NE(page->GetList(), nullptr);
    EXPECT_EQ(page->GetList()->GetEntryCount(), 6 + abilities);
    const std::string* treasury = page->FindValue(GameString("MinorRaceWnd", "Treasury"));
    ASSERT_NE(treasury, nullptr);
    EXPECT_EQ(*treasury, "-250 " + std::string(GameString("Common", "bc")));
    const std::string* colonies = page->FindValue(GameString("ForeignStatsWnd", "NumOfColonies"));
    ASSERT_NE(colonies, nullptr);
    EXPECT_EQ(*colonies, std::to_string(race->colonyCount));
    const std::string* ability = page->FindValue(std::string(GameString("Abilities", "Ability0")) + ":");
    ASSERT_NE(ability, nullptr);
    EXPECT_EQ(*ability, FormatText("%ld%%", static_cast<long>(race->GetAbilityBonus(0))));
    EXPECT_EQ(ability->front(), '-');
    const std::string* positive = page->FindValue(std::string(GameString("Abilities", "Ability1")) + ":");
    ASSERT_NE(positive, nullptr);
    EXPECT_EQ(*positive, "12%");
    // Without a home planet the view stays empty and says why; with one its star stands beside it.
    EXPECT_TRUE(capture->Contains("Minor Race does not have a home planet")) << capture->Text();
    ASSERT_NE(page->GetPlanetView(), nullptr);
    EXPECT_FALSE(page->IsSceneBuilt());
    classPlanet* home = nullptr;
    for (int32_t id = 0; id < galaxy.planetCount && home == nullptr; ++id) {
        classPlanet* planet = galaxy.planets[static_cast<size_t>(id)];
        home = planet != nullptr && planet->GetStar() != nullptr ? planet : nullptr;
    }
    ASSERT_NE(home, nullptr);
    race->capitalPlanet = home;
    page->Refresh();
    EXPECT_TRUE(page->IsSceneBuilt());
    // The planet stands in the view at its home size, named after the planet.
    std::function<bool(ISceneNode*)> holdsPlanet = [&](ISceneNode* node) {
        if (node == nullptr) {
            return false;
        }
        if (home->GetName() == node->GetName()) {
            return true;
        }
        for (int i = 0; i < node->GetChildCount(); ++i) {
            if (holdsPlanet(node->GetChild(i))) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(holdsPlanet(page->GetPlanetView()->GetScene()->GetRoot()));
    gfx::Vec3 eye{};
    page->GetPlanetView()->GetCamera()->GetEyePoint(&eye);
    EXPECT_NEAR(std::sqrt(eye.x * eye.x + eye.y * eye.y + eye.z * eye.z), 56.69f, 0.5f)
        << eye.x << " " << eye.y << " " << eye.z;
    WriteShot(*frame, "MinorRaceWnd.png");
    race->capitalPlanet = nullptr;

    // Next and Previous walk the met minor races and wrap; the first race, unmet, is skipped.
    Click(*page, "Foreign_Minor_Race_Next");
    EXPECT_EQ(page->GetSelection(), third);
    Click(*page, "Foreign_Minor_Race_Next");
    EXPECT_EQ(page->GetSelection(), second);
    Click(*page, "Foreign_Minor_Race_Prev");
    EXPECT_EQ(page->GetSelection(), third);
    // A met civilization of the monsters' category has no button but Next stops at it.
    classCivilization* first = galaxy.GetCivilization(minors[0]);
    const int32_t firstType = first->civType;
    first->civType = kCivTypeMonsters;
    MeetMinor(*human, galaxy, minors[0], 5);
    Click(*page, "Foreign_Minor_Race_Next");
    EXPECT_EQ(page->GetSelection(), minors[0]);
    EXPECT_EQ(page->GetButtonCivilization(2), -1) << "no button for it";
    MeetMinor(*human, galaxy, minors[0], 0);
    first->civType = firstType;
    Click(*page, "Foreign_Minor_Race_Next");
    EXPECT_EQ(page->GetSelection(), second);
    Click(*page, "Foreign_Minor_Race_Prev");
    EXPECT_EQ(page->GetSelection(), third);
    // A race button chooses its race; the frame's chosen major civilization is left alone.
    Click(*page, "Foreign_Minor_Race_Button_1");
    EXPECT_EQ(page->GetSelection(), second);
    EXPECT_EQ(frame->GetChosenCivilization(), 1);
    Click(*frame, "Foreign_Relations_Tab");
    EXPECT_EQ(Relations().GetChosenCivilization(), 1);
    Click(*frame, "Foreign_Minor_Tab");
    EXPECT_EQ(page->GetSelection(), second) << "the page keeps its race across tabs";

    // The embargo box only shows the embargo: a click changes its look until the next refresh, which
    // shows what the model holds again.
    Click(*page, "Foreign_Minor_Embargo_Checkbox");
    EXPECT_EQ(human->GetEmbargo(second), 0);
    auto* box = dynamic_cast<PushButtonWin*>(page->GetField(page->GetObjId("Foreign_Minor_Embargo_Checkbox")));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->IsChecked(), 1);
    page->Refresh();
    EXPECT_EQ(box->IsChecked(), 0);
    human->SetEmbargo(second, 1);
    page->Refresh();
    EXPECT_EQ(box->IsChecked(), 1);
    Click(*page, "Foreign_Minor_Embargo_Checkbox");
    EXPECT_NE(human->GetEmbargo(second), 0) << "the page does not lift it";
    EXPECT_EQ(box->IsChecked(), 0);
    human->SetEmbargo(second, 0);
    page->Refresh();

    // The selected race dies: the page moves to the other met race.
    race->dead = 1;
    frame->Refresh();
    EXPECT_EQ(page->GetSelection(), third);
    EXPECT_EQ(page->GetButtonCivilization(0), third);
    // No race left: nothing chosen, every button hidden, the texts and the list empty.
    MeetMinor(*human, galaxy, third, 0);
    page->Refresh();
    EXPECT_EQ(page->GetSelection(), -1);
    EXPECT_EQ(page->GetButtonCivilization(0), -1);
    EXPECT_NE(page->GetField(page->GetObjId("Foreign_Minor_Race_Button_1"))->IsHiddenInTree(), 0);
    EXPECT_TRUE(page->GetFieldText(page->GetObjId("Foreign_Minor_Name_Title")).empty());
    EXPECT_TRUE(page->GetFieldText(page->GetObjId("Foreign_Minor_FText_Back")).empty());
    EXPECT_EQ(page->GetList()->GetEntryCount(), 0);
    EXPECT_TRUE(IsDisabled(*page, "Foreign_Minor_Speek_Button"));
    Click(*page, "Foreign_Minor_Race_Next");
    EXPECT_EQ(page->GetSelection(), -1);
    ExpectCleanLog();
}

// An issue of two answers that the computer players vote on at random: each of them picks one of
// the two, never a blank place of the six an issue can hold, and the verdict names an answer. The
// voters outvote the player, so that their picks decide; a dozen meetings, so that a blank pick
// would show.
TEST_F(ForeignScreenTest, ComputerVotersDrawAmongTheAnswersTheIssueHas) {
    classGalaxy& galaxy = game->Galaxy();
    for (int32_t meeting = 0; meeting < 12; ++meeting) {
        ASSERT_NO_FATAL_FAILURE(PrepareTariffIssue());
        galaxy.upIssues[0]->howAIWouldVote = 0; // a random answer
        human->accumulatedInfluence = 1;
        vote = std::make_unique<CDavudiVizuzidWnd>(GetDesktopWindow());
        ASSERT_EQ(vote->CreateSprite(device.Get()), gfx::kOk);
        vote->SetTintPending(1);
        vote->Show();
        const CCouncilMeeting* held = vote->GetMeeting();
        ASSERT_NE(held, nullptr);
        ASSERT_EQ(vote->GetVoteList()->GetEntryCount(), 2);
        ASSERT_NE(vote->GetRow(0), nullptr);
        ASSERT_TRUE(ClickControl(*vote->GetRow(0), "DV_Vote_Checkbox"));
        ASSERT_EQ(held->GetPlayerChoice(), 0);
        ASSERT_EQ(Click(*vote, "DV_Player_Vote_Button"), 1);
        ASSERT_TRUE(held->IsCounted());
        for (int32_t v = 0; v < held->GetVoterCount(); ++v) {
            const int32_t choice = held->GetVoter(v).choice;
            ASSERT_TRUE(choice == 0 || choice == 1) << "meeting " << meeting << ", voter " << v << " chose " << choice;
        }
        const std::string verdict = held->GetOption(held->GetWinner()).text;
        EXPECT_TRUE(verdict == "No" || verdict == "Yes, 25 credits a week") << verdict;
        EXPECT_NE(vote->GetFieldText(vote->GetObjId("DV_Results_Text")).find(verdict), std::string::npos);
        if (meeting == 0) {
            WriteShot(*vote, "DavudiVizuzidWnd_RandomVoters.png");
        }
        ASSERT_EQ(Click(*vote, "DV_Player_Vote_Button"), 1);
        GetDesktopWindow()->RemoveChild(vote.get());
        vote.reset();
    }
}

TEST_F(ForeignScreenTest, AVotePopupHiddenWithoutDoneAppliesACountedVerdictAndAbandonsAnUncountedMeeting) {
    classGalaxy& galaxy = game->Galaxy();
    ASSERT_NO_FATAL_FAILURE(PrepareTariffIssue());
    const auto open = [&]() {
        vote = std::make_unique<CDavudiVizuzidWnd>(GetDesktopWindow());
        ASSERT_EQ(vote->CreateSprite(device.Get()), gfx::kOk);
        vote->SetTintPending(1);
        vote->Show();
        ASSERT_NE(vote->GetMeeting(), nullptr);
        vote->PickOption(1);
        ASSERT_EQ(vote->GetMeeting()->GetPlayerChoice(), 1);
    };
    const auto close = [&]() {
        GetDesktopWindow()->RemoveChild(vote.get());
        vote.reset();
    };

    // Left before the count (hidden as the shell hides every screen): no law, the votes spent.
    ASSERT_NO_FATAL_FAILURE(open());
    vote->Hide(0);
    EXPECT_TRUE(vote->GetMeeting()->IsClosed());
    EXPECT_FALSE(vote->GetMeeting()->IsCounted());
    EXPECT_FALSE(IsLawInForce(&galaxy, kLawWarTariff));
    EXPECT_EQ(vote->GetVoteList()->GetEntryCount(), 0);
    for (int32_t slot = 0; slot <= 3; ++slot) {
        EXPECT_EQ(galaxy.GetCivilization(slot)->accumulatedInfluence, 0) << slot;
    }
    close();

    // Hidden after the count: the verdict the player saw is put in force, once.
    ASSERT_NO_FATAL_FAILURE(PrepareTariffIssue());
    ASSERT_NO_FATAL_FAILURE(open());
    Click(*vote, "DV_Player_Vote_Button");
    ASSERT_TRUE(vote->GetMeeting()->IsCounted());
    HideAllScreens();
    EXPECT_NE(vote->IsHiddenInTree(), 0);
    EXPECT_TRUE(vote->GetMeeting()->IsClosed());
    EXPECT_TRUE(IsLawInForce(&galaxy, kLawWarTariff));
    EXPECT_EQ(GetLawValue(&galaxy, kLawWarTariff), 25);
    EXPECT_EQ(human->accumulatedInfluence, 0);
    // Shown again, a new meeting is drawn; Done on it does not apply the old one twice.
    human->accumulatedInfluence = 300;
    galaxy.upLaws[kLawWarTariff].fill(0);
    vote->Show();
    ASSERT_NE(vote->GetMeeting(), nullptr);
    EXPECT_FALSE(vote->GetMeeting()->IsCounted());
    vote->Hide(0);
    EXPECT_FALSE(IsLawInForce(&galaxy, kLawWarTariff));
    close();
    ExpectCleanLog();
}
