// The civilization manager's government page over a seeded game: the government's description by
// the alignment score and the approval line, the party panel under Imperial rule and under a senate
// (penalty, next election singular, plural and now), the alignment panel's leaning and contacts,
// the Change button opening the government screen, and a screenshot.
#include "EmpireTestSupport.h"

#include "Foundation/FormatString.h"

#include "Rules/PoliticalParty.h"
#include "Rules/TechTree.h"
#include "Screens/Empire/CivManagerGovernmentWnd.h"
#include "Screens/Empire/DomesticGovernmentWnd.h"
#include "Shell/PopupManager.h"
#include "Shell/ShellState.h"

namespace {

// Checks the government page of the civilization manager against a seeded game. The fixture
// creates two parties, makes the player a member of the first, and opens the manager on the page.
// The tests then write government, score, party shares and election turn straight into the
// civilization, and read back either the static Describe functions or the page's fields. The
// fields show the state of the last Refresh, so a test that changes the model refreshes before it
// reads them.
class CivManagerGovernmentWndTest : public EmpireScreenTest {
protected:
    void SetUp() override {
        // A fatal assertion returns only from the function it stands in. The wrapper stops this
        // SetUp too, before it uses a game that may not be there.
        ASSERT_NO_FATAL_FAILURE(EmpireScreenTest::SetUp());
        classGalaxy& galaxy = game->Galaxy();
        const char* names[2] = {"Test Guild", "Test Crown"};
        for (int32_t i = 0; i < 2; ++i) {
            classPoliticalPartyType* party = galaxy.FindOrCreatePoliticalParty(names[i]);
            // Each party gets its own name and description, such as "Test Guild stand for their
            // cause.", so a test can tell whose text it found.
            std::snprintf(party->displayName, sizeof party->displayName, "%s", names[i]);
            std::snprintf(party->description, sizeof party->description, "%s stand for their cause.", names[i]);
            parties.push_back(party);
        }
        // The record is sized after both parties exist, because the count includes them and
        // RuleWith writes a share for each id below that count.
        civ->governmentRecord.Resize(static_cast<uint32_t>(galaxy.politicalPartyCount));
        civ->governmentRecord.owner = civ->slotIndex;
        civ->politicalPartyID = parties[0]->id;
        RuleWith(0);
        ASSERT_NO_FATAL_FAILURE(OpenManager());
        manager->SelectTab(CCivManagerWnd::kGovernment);
        page = dynamic_cast<CCivManagerGovernmentWnd*>(manager->GetPage(CCivManagerWnd::kGovernment));
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override {
        // The government screen is closed first, while everything the base fixture set up still
        // stands.
        CloseScreen(governmentScreen);
        EmpireScreenTest::TearDown();
    }
    // Only the given party holds seats.
    void RuleWith(size_t party) {
        // All shares are cleared before one is set, so a second call cannot leave seats with the
        // party of the first. The ruling party is worked out from the shares and has to be updated
        // after them.
        for (int32_t id = 0; id < game->Galaxy().politicalPartyCount; ++id) {
            civ->governmentRecord.SetShare(id, 0);
        }
        civ->governmentRecord.SetShare(parties[party]->id, 100);
        civ->governmentRecord.UpdateRulingParty();
    }
    std::string Field(const char* name) { return page->GetFieldText(page->Id(name)); }
    // Compares with the text stored under a key, not with a literal, so a change of wording in the
    // tables does not break the checks.
    static bool Has(const std::string& text, const char* table, const char* key) {
        return text.find(GameString(table, key)) != std::string::npos;
    }
    static constexpr const char* kPage = "CivManagerGovernmentWnd";

    // In the order of creation: index 0 is the player's own party, index 1 the rival.
    std::vector<classPoliticalPartyType*> parties;
    CCivManagerGovernmentWnd* page = nullptr;
    std::unique_ptr<CDomesticGovernmentWnd> governmentScreen;
};

TEST_F(CivManagerGovernmentWndTest, TheGovernmentDescriptionFollowsTheScoreAndTheLeaningKeepsItsOwnBounds) {
    struct Case {
        int32_t score;
        const char* description;
        const char* leaning;
    };
    // The two scales part at 40: the description is still the evil one there, while the leaning is
    // already neutral and turns evil only at 39. At the upper end both change together, between 60
    // and 61.
    const Case cases[] = {{40, "RepublicDescriptionEvil", "Neutral"},
                          {41, "RepublicDescription", "Neutral"},
                          {60, "RepublicDescription", "Neutral"},
                          {61, "RepublicDescriptionGood", "Good"},
                          {39, "RepublicDescriptionEvil", "Evil"}};
    civ->government = 1;
    civ->alignmentKind = kAlignmentUndecided;
    const int32_t alignmentTech = game->Galaxy().specialTechIds[0];
    ASSERT_GT(alignmentTech, 0);
    // The end of the test dereferences this entry for its name, so a missing one must stop the
    // test here.
    ASSERT_NE(civ->GetTechTree()->FindEntryByID(alignmentTech, false), nullptr);
    for (const Case& c : cases) {
        civ->alignmentScore = c.score;
        // The key is checked on its own and then through the refreshed page, which separates a
        // wrong bound from a page that shows the wrong text.
        EXPECT_STREQ(CCivManagerGovernmentWnd::GovernmentDescriptionKey(1, c.score), c.description) << c.score;
        page->Refresh();
        const std::string government = page->GetFieldText(page->Id("CivManager_Government_Text_1"));
        EXPECT_TRUE(Has(government, "DomesticGovernmentWnd", c.description)) << c.score;
        EXPECT_TRUE(Has(government, "DomGovernmentScreen", "GovBonuses1")) << c.score;
        const std::string alignment = CCivManagerGovernmentWnd::DescribeAlignment(*civ);
        const std::string leaning =
            FormatText("%s %s.", GameString(kPage, "EthicalLeaning"), GameString("EthicsWnd", c.leaning));
        EXPECT_NE(alignment.find(leaning), std::string::npos) << c.score << ": " << alignment;
        // Undecided: no contacts line at all.
        EXPECT_FALSE(Has(alignment, kPage, "NoContacts")) << c.score;
        EXPECT_FALSE(Has(alignment, kPage, "Contacts")) << c.score;
    }
    // The page still shows the last case. The undecided alignment reads "None" here even though
    // the score gives a leaning.
    EXPECT_EQ(Field("CivManager_Government_Value_1"), GameString("DomesticGovernmentWnd", "Republic"));
    EXPECT_EQ(Field("CivManager_Government_Value_3"), GameString("EthicsWnd", "None"));
    // The alignment technology unknown: the research it needs is named.
    if (!civ->HasTech(alignmentTech)) {
        EXPECT_TRUE(CCivManagerGovernmentWnd::DescribeAlignment(*civ).find(
                        civ->GetTechTree()->FindEntryByID(alignmentTech, false)->displayName) != std::string::npos);
    }
    ExpectCleanLog();
}

TEST_F(CivManagerGovernmentWndTest, TheApprovalLineShowsOnlyWithPopulation) {
    ASSERT_GT(civ->GetPopulation(), 0);
    const std::string withPeople = CCivManagerGovernmentWnd::DescribeGovernment(*civ);
    const int32_t approval = civ->GetAverageApproval();
    // The seeded approval is not fixed, so the expected key is derived from it. A bound belongs to
    // the band above it: 44 is low, 45 is middling.
    const char* key = approval < 20   ? "VeryLowApproval"
                      : approval < 45 ? "LowApproval"
                      : approval < 70 ? "MidApproval"
                      : approval < 90 ? "HighApproval"
                                      : "VeryHighApproval";
    EXPECT_NE(withPeople.find(FormatText(GameString(kPage, key), static_cast<long>(approval))), std::string::npos)
        << withPeople;
    // A civilization without population: the text ends after the description.
    classCivilization lonely;
    lonely.slotIndex = kMaxCivs - 1;
    lonely.government = 2;
    // A score of 50 lies in the middle band, so the description key carries neither the good nor
    // the evil ending.
    lonely.alignmentScore = 50;
    ASSERT_EQ(lonely.GetPopulation(), 0);
    const std::string empty = CCivManagerGovernmentWnd::DescribeGovernment(lonely);
    // The whole text is compared, not searched, so an approval line added after the last blank
    // line would fail the test.
    const std::string expected = std::string(GameString("DomGovernmentScreen", "GovBonuses2")) + "\n\n" +
                                 GameString("DomesticGovernmentWnd", "DemocracyDescription") + "\n\n";
    EXPECT_EQ(empty, expected);
}

TEST_F(CivManagerGovernmentWndTest, ThePartyPanelShowsThePenaltyAndTheNextElectionOnlyUnderASenate) {
    classGalaxy& galaxy = game->Galaxy();
    // Imperial: the dictator's text, no election and no penalty, even with a rival ruling.
    civ->government = 0;
    RuleWith(1);
    // An election five turns off and a rival in power are both set up, so their absence from the
    // text is due to the Imperial government alone.
    civ->nextElectionTurn = galaxy.turn + 5;
    std::string text = CCivManagerGovernmentWnd::DescribeParty(*civ);
    EXPECT_TRUE(Has(text, kPage, "PoliticalBonusDictatorDesc")) << text;
    EXPECT_EQ(text.find("weeks"), std::string::npos) << text;
    EXPECT_EQ(text.find(parties[1]->displayName), std::string::npos) << text;
    // The description comes from the party the player chose, not from the one that rules.
    EXPECT_NE(text.find(parties[0]->description), std::string::npos) << text;

    // A republic with the rival ruling: the penalty names the ruling party.
    civ->government = 1;
    text = CCivManagerGovernmentWnd::DescribeParty(*civ);
    // Only the government has changed since the Imperial checks; the rival still rules and the
    // election is still five turns away.
    EXPECT_NE(text.find(FormatText(GameString(kPage, "PoliticalPenaltyDesc"), parties[1]->displayName)),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(FormatText(GameString(kPage, "NextElectionPlural"), 5L)), std::string::npos) << text;
    // Our own party ruling: the bonus text; one week left, then the election turn and after it.
    RuleWith(0);
    civ->nextElectionTurn = galaxy.turn + 1;
    text = CCivManagerGovernmentWnd::DescribeParty(*civ);
    EXPECT_TRUE(Has(text, kPage, "PoliticalBonusDesc")) << text;
    EXPECT_TRUE(Has(text, kPage, "NextElectionSingular")) << text;
    // The election turn itself and a turn already past both read as "now", not as a count of zero
    // or minus three weeks.
    for (int32_t left : {0, -3}) {
        civ->nextElectionTurn = galaxy.turn + left;
        EXPECT_TRUE(Has(CCivManagerGovernmentWnd::DescribeParty(*civ), kPage, "NextElectionNow")) << left;
    }
    page->Refresh();
    // This field names the ruling party, which here is also the player's own. The screenshot test
    // has the rival ruling and expects the rival's name.
    EXPECT_EQ(Field("CivManager_Government_Value_2"), parties[0]->displayName);
    // Without a record for the chosen party the panel is empty.
    civ->politicalPartyID = 999;
    page->Refresh();
    EXPECT_TRUE(Field("CivManager_Government_Value_2").empty());
    EXPECT_TRUE(Field("CivManager_Government_Text_2").empty());
    ExpectCleanLog();
}

TEST_F(CivManagerGovernmentWndTest, ContactsListMetCivilizationsOfTheSameAlignment) {
    classGalaxy& galaxy = game->Galaxy();
    classCivilization* met = galaxy.GetCivilization(1);
    classCivilization* unmet = galaxy.GetCivilization(2);
    ASSERT_NE(met, nullptr);
    ASSERT_NE(unmet, nullptr);
    // Each of the two others fails one condition: the first is met but of another alignment, the
    // second shares the alignment but is unmet. So no contact may be listed yet.
    civ->alignmentKind = kAlignmentGood;
    met->alignmentKind = kAlignmentEvil;
    unmet->alignmentKind = kAlignmentGood;
    // Index 0 is the player's slot in the other civilization's relations; a value above 0 stands
    // for having met.
    met->relations[0] = 5;
    unmet->relations[0] = 0;
    EXPECT_TRUE(Has(CCivManagerGovernmentWnd::DescribeAlignment(*civ), kPage, "NoContacts"));
    // Changing the alignment alone turns the met civilization into a contact.
    met->alignmentKind = kAlignmentGood;
    const std::string text = CCivManagerGovernmentWnd::DescribeAlignment(*civ);
    EXPECT_TRUE(Has(text, kPage, "Contacts")) << text;
    // The line break belongs to the match, as each contact stands on its own line.
    EXPECT_NE(text.find(met->displayName + "\n"), std::string::npos) << text;
    EXPECT_EQ(text.find(unmet->displayName), std::string::npos) << text;
    // Position 0 means the bonus text opens the panel, ahead of the contacts.
    EXPECT_EQ(text.find(GameString(kPage, "AlignmentBonuses1")), 0u) << text;
    page->Refresh();
    EXPECT_EQ(Field("CivManager_Government_Value_3"), GameString("EthicsWnd", "Good"));
    ExpectCleanLog();
}

TEST_F(CivManagerGovernmentWndTest, ChangeOpensTheGovernmentScreenAsAPopup) {
    governmentScreen = std::make_unique<CDomesticGovernmentWnd>(GetDesktopWindow());
    ASSERT_EQ(governmentScreen->CreateSprite(device.Get()), gfx::kOk);
    // The screen is registered under its class name before the click, so that the Change button
    // has a screen to show.
    ASSERT_TRUE(SetCreatedScreen("CDomesticGovernmentWnd", governmentScreen.get()));
    // It must start hidden, or its being visible after the click would prove nothing.
    EXPECT_NE(governmentScreen->IsHiddenInTree(), 0);
    EXPECT_EQ(Click(*page, "CivManager_Government_Change_Button"), 1);
    EXPECT_EQ(governmentScreen->IsHiddenInTree(), 0);
    // The page changed nothing.
    EXPECT_EQ(civ->government, 0);
    ExpectCleanLog();
}

// Change, a government chosen and Accept: from Imperial rule the government changes and the
// government screen leaves; under a senate the change goes to the vote and the screen leaves too,
// so the vote can show. (The screen staying up after the change left the player pressing an Accept
// that could do nothing more.)
TEST_F(CivManagerGovernmentWndTest, AcceptedChangeLeavesTheGovernmentScreen) {
    if (Shell().popups == nullptr) {
        Shell().popups = std::make_unique<PopupManager>();
    }
    governmentScreen = std::make_unique<CDomesticGovernmentWnd>(GetDesktopWindow());
    ASSERT_EQ(governmentScreen->CreateSprite(device.Get()), gfx::kOk);
    ASSERT_TRUE(SetCreatedScreen("CDomesticGovernmentWnd", governmentScreen.get()));
    ASSERT_GT(civ->CompleteResearchOnTechNamed("StarDem", false, true, false), 0);
    civ->government = 0;
    struct Step {
        const char* button;
        int32_t governmentAfter;
        size_t votesAfter;
    };
    // The order matters. The first step starts from government 0 and changes it at once to 1 with
    // no vote; the second starts from that 1, so the government stays and one vote is queued
    // instead.
    const Step steps[] = {{"DGovernment_GovSlot_Btn2", 1, 0}, {"DGovernment_GovSlot_Btn3", 1, 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button);
        // Accept hides the screen, so each step opens it again through the page.
        ASSERT_EQ(Click(*page, "CivManager_Government_Change_Button"), 1);
        ASSERT_EQ(governmentScreen->IsHiddenInTree(), 0);
        ASSERT_EQ(Click(*governmentScreen, step.button), 1);
        ASSERT_EQ(Click(*governmentScreen, "DGovernment_Accept_Btn"), 1);
        EXPECT_EQ(civ->government, step.governmentAfter);
        EXPECT_NE(governmentScreen->IsHiddenInTree(), 0) << "the government screen stays after Accept";
        size_t votes = 0;
        for (size_t i = 0; i < Shell().popups->Count(); ++i) {
            // Other popups in the queue are passed over. The count covers the whole queue and not
            // just the current step, which suits the expected 0 and then 1.
            votes += Shell().popups->KindAt(i) == kPopupElection && Shell().popups->RequestAt(i).Param == 4 ? 1 : 0;
        }
        EXPECT_EQ(votes, step.votesAfter);
    }
    // The popup manager belongs to the shell, not to the fixture, so the queued vote is removed
    // here.
    Shell().popups->Clear(1);
}

TEST_F(CivManagerGovernmentWndTest, Screenshot) {
    civ->government = 1;
    civ->alignmentKind = kAlignmentNeutral;
    civ->alignmentScore = 55;
    RuleWith(1);
    civ->nextElectionTurn = game->Galaxy().turn + 12;
    classCivilization* met = game->Galaxy().GetCivilization(1);
    // The same alignment as the player and a relation above 0 make this civilization a contact, so
    // the picture shows a filled list.
    met->alignmentKind = kAlignmentNeutral;
    met->relations[0] = 5;
    // The refresh goes through the manager, so the check below also shows that it reaches the
    // page.
    manager->Refresh();
    EXPECT_EQ(Field("CivManager_Government_Value_2"), parties[1]->displayName);
    ExpectCleanLog();
    WriteShot(*manager, "CivManagerGovernmentWnd.png");
}

} // namespace
