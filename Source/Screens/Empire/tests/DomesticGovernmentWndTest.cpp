// The government screen over a seeded game: the buttons the known technologies allow, Accept at
// once from Imperial rule and by a queued senate vote otherwise, the council's law that holds the
// government, the senate's seats by party order cut at 100, the rundown, the Details text, and a
// screenshot of the senate.
#include "EmpireTestSupport.h"

#include "Galaxy/CouncilLaws.h"
#include "Rules/PoliticalParty.h"
#include "Screens/Empire/DomesticGovernmentWnd.h"
#include "Screens/Empire/SenateControlWnd.h"
#include "Screens/Empire/SenateListEntry.h"
#include "Shell/PopupManager.h"

#include "Window/CustomListBox.h"
#include "Window/PushButtonWin.h"

namespace {

// Checks the government screen against a live civilization in a seeded galaxy. The fixture adds
// three parties with fixed names and colours, sizes the civilization's government record to the
// grown party list, puts the civilization under government 0 and builds the screen last, so the
// screen opens on prepared data. The tests change the model, call Show or Refresh, and read back
// buttons, seats, rows and text. Governments are numbered from 0 here, while the slot buttons'
// control names count from 1. Votes land in the shell's popup queue, whose length is compared
// before and after a click.
class DomesticGovernmentWndTest : public EmpireScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EmpireScreenTest::SetUp());
        classGalaxy& galaxy = game->Galaxy();
        // Three parties of known colours; the seeded game's own parties, when it has some, stay first.
        const uint32_t colours[3] = {0xE5534B, 0x5AD07A, 0x48C6FF};
        const char* names[3] = {"Test Guild", "Test Crown", "Test Ports"};
        for (int32_t i = 0; i < 3; ++i) {
            classPoliticalPartyType* party = galaxy.FindOrCreatePoliticalParty(names[i]);
            // Splits a red-green-blue word into the party's three channels: 0xE5534B gives 229, 83
            // and 75.
            party->colorRed = static_cast<int32_t>(colours[i] >> 16);
            party->colorGreen = static_cast<int32_t>((colours[i] >> 8) & 0xFF);
            party->colorBlue = static_cast<int32_t>(colours[i] & 0xFF);
            // The size bound keeps the copy inside displayName and terminated; the seats test
            // reads the last of these names back from the rundown.
            std::snprintf(party->displayName, sizeof party->displayName, "%s", names[i]);
            parties.push_back(party);
        }
        // Runs after the parties are made, because politicalPartyCount may just have grown and
        // SetShares writes a share for each id below it.
        civ->governmentRecord.Resize(static_cast<uint32_t>(galaxy.politicalPartyCount));
        civ->governmentRecord.owner = civ->slotIndex;
        civ->government = 0;
        // A popup manager already in the shell is kept, so its queue may hold requests from before
        // this test.
        if (Shell().popups == nullptr) {
            Shell().popups = std::make_unique<PopupManager>();
        }
        screen = std::make_unique<CDomesticGovernmentWnd>(GetDesktopWindow());
        ASSERT_EQ(screen->CreateSprite(device.Get()), gfx::kOk);
        screen->SetTintPending(1);
        screen->ApplyTint();
    }
    void TearDown() override {
        // The screen goes first, while the game it displays is still there.
        CloseScreen(screen);
        EmpireScreenTest::TearDown();
    }
    // Only these parties hold seats, with the shares given.
    void SetShares(const std::vector<int32_t>& shares) {
        // Clears the seeded parties' shares too, so nothing from an earlier call lingers. Party
        // ids are taken to run from 0 to politicalPartyCount - 1.
        for (int32_t id = 0; id < game->Galaxy().politicalPartyCount; ++id) {
            civ->governmentRecord.SetShare(id, 0);
        }
        // The index into parties is not checked, so shares may hold at most three values, one for
        // each test party.
        for (size_t i = 0; i < shares.size(); ++i) {
            civ->governmentRecord.SetShare(parties[i]->id, shares[i]);
        }
        // The ruling party follows from the shares, so it is worked out again once they are all
        // in; the seat at -1 shows its colour.
        civ->governmentRecord.UpdateRulingParty();
    }
    PushButtonWin* Button(int32_t government) {
        // Government 0 maps to DGovernment_GovSlot_Btn1 and government 3 to Btn4. The cast yields
        // null when the control is not a push button.
        return dynamic_cast<PushButtonWin*>(screen->GetField(screen->GetObjId(
            FormatText("DGovernment_GovSlot_Btn%lu", static_cast<unsigned long>(government + 1)).c_str())));
    }
    bool AcceptEnabled() { return screen->GetField(screen->GetObjId("DGovernment_Accept_Btn"))->IsDisabled() == 0; }
    size_t QueuedElections() {
        PopupManager* popups = GetPopupManager();
        size_t count = 0;
        for (size_t i = 0; popups != nullptr && i < popups->Count(); ++i) {
            // Only election popups with Param 4 count. The expectation inside ties this helper to
            // requests for government 2: a test that queues a vote on another government fails
            // here.
            if (popups->KindAt(i) == kPopupElection && popups->RequestAt(i).Param == 4) {
                EXPECT_EQ(popups->RequestAt(i).Value, 2) << "the requested government";
                ++count;
            }
        }
        return count;
    }

    std::unique_ptr<CDomesticGovernmentWnd> screen;
    std::vector<classPoliticalPartyType*> parties;
};

TEST_F(DomesticGovernmentWndTest, WithoutTheTechnologiesOnlyImperialRuleCanBeChosen) {
    screen->Show();
    ExpectCleanLog();
    EXPECT_EQ(screen->GetSelection(), 0);
    EXPECT_EQ(Button(0)->IsDisabled(), 0);
    EXPECT_EQ(Button(0)->IsChecked(), 1);
    for (int32_t government = 1; government < 4; ++government) {
        EXPECT_NE(Button(government)->IsDisabled(), 0) << government;
        EXPECT_EQ(Button(government)->IsChecked(), 0) << government;
    }
    EXPECT_FALSE(AcceptEnabled()) << "the government in force cannot be requested";
    // A click on a dimmed button still shows that government, but it cannot be latched. The dimmed
    // button is disabled and swallows a player's mouse, so its notice goes to the handler directly.
    EXPECT_EQ(
        screen->OnEvent(nullptr, EventCode(wevent::ButtonClicked, screen->GetObjId("DGovernment_GovSlot_Btn3")), 0, 0),
        1);
    EXPECT_EQ(screen->GetSelection(), 2);
    EXPECT_EQ(Button(2)->IsChecked(), 0);
    EXPECT_EQ(screen->GetFieldText(screen->GetObjId("DGovernment_Selected_Gov_Title")),
              GameString("DomesticGovernmentWnd", "Democracy"));
}

TEST_F(DomesticGovernmentWndTest, ImperialRuleChangesAtOnceAndARepublicAsksItsSenate) {
    // Completing StarDem leaves StarRep known as well, which opens buttons 1 and 2 together while
    // button 3 stays dimmed.
    ASSERT_GT(civ->CompleteResearchOnTechNamed("StarDem", false, true, false), 0);
    ASSERT_TRUE(civ->HasTechNamed("StarRep"));
    screen->Show();
    EXPECT_EQ(Button(1)->IsDisabled(), 0);
    EXPECT_EQ(Button(2)->IsDisabled(), 0);
    EXPECT_NE(Button(3)->IsDisabled(), 0);
    EXPECT_EQ(Click(*screen, "DGovernment_GovSlot_Btn2"), 1);
    EXPECT_EQ(Button(1)->IsChecked(), 1);
    EXPECT_TRUE(AcceptEnabled());
    const size_t before = QueuedElections();
    EXPECT_EQ(Click(*screen, "DGovernment_Accept_Btn"), 1);
    EXPECT_EQ(civ->government, 1) << "from Imperial rule the change is immediate";
    EXPECT_EQ(QueuedElections(), before);

    // Shown again, the screen selects the new government, 1, so Accept is off until another is
    // picked. Btn3 then asks for government 2, the value QueuedElections expects.
    screen->Show();
    EXPECT_EQ(screen->GetSelection(), 1);
    EXPECT_FALSE(AcceptEnabled());
    EXPECT_EQ(Click(*screen, "DGovernment_GovSlot_Btn3"), 1);
    EXPECT_EQ(Click(*screen, "DGovernment_Accept_Btn"), 1);
    EXPECT_EQ(civ->government, 1) << "a republic's senate votes first";
    EXPECT_EQ(QueuedElections(), before + 1);
}

TEST_F(DomesticGovernmentWndTest, TheCouncilsUniformGovernmentShowsOnlyItsMessage) {
    ASSERT_GT(civ->CompleteResearchOnTechNamed("StarRep", false, true, false), 0);
    classGalaxy& galaxy = game->Galaxy();
    // With the law in force and its value 0, government 0 is the one it holds. The request for
    // government 1 neither takes effect nor queues a vote, although StarRep allows the button.
    galaxy.upLaws[kLawUniformGovernment][kLawStateWord] = 1;
    galaxy.upLaws[kLawUniformGovernment][kLawValueWord] = 0;
    screen->Show();
    EXPECT_EQ(Click(*screen, "DGovernment_GovSlot_Btn2"), 1);
    const size_t before = QueuedElections();
    // The click still returns 1 as handled; the refusal shows only in the unchanged government and
    // queue.
    EXPECT_EQ(Click(*screen, "DGovernment_Accept_Btn"), 1);
    EXPECT_EQ(civ->government, 0);
    EXPECT_EQ(QueuedElections(), before);
    EXPECT_EQ(screen->IsHiddenInTree(), 0) << "the screen stays open";
    galaxy.upLaws[kLawUniformGovernment][kLawStateWord] = 0;
}

TEST_F(DomesticGovernmentWndTest, SeatsGoByPartyOrderAndStopAtTheHundredth) {
    screen->Show();
    CSenateControlWnd* senate = screen->GetSenate();
    ASSERT_NE(senate, nullptr);
    // Seat -1 belongs to the ruling party, so the walk starts there and goes on through the last
    // ordinary seat.
    for (int32_t seat = -1; seat < CSenateControlWnd::kSeats; ++seat) {
        ASSERT_NE(senate->GetSeat(seat), nullptr) << seat;
    }
    const uint32_t red = parties[0]->GetColor();
    const uint32_t green = parties[1]->GetColor();
    const uint32_t blue = parties[2]->GetColor();
    // Only the test parties hold seats: the seeded game's parties, listed first, hold none.
    SetShares({50, 30, 20});
    // Shares become runs of seats: 50, 30 and 20 fill seats 0 to 49, 50 to 79 and 80 to 99. The
    // checks sit at both ends of the runs, where an error of one seat would show.
    screen->Refresh();
    EXPECT_EQ(senate->GetSeatColour(0), red);
    EXPECT_EQ(senate->GetSeatColour(49), red);
    EXPECT_EQ(senate->GetSeatColour(50), green);
    EXPECT_EQ(senate->GetSeatColour(79), green);
    EXPECT_EQ(senate->GetSeatColour(80), blue);
    EXPECT_EQ(senate->GetSeatColour(99), blue);
    EXPECT_EQ(senate->GetSeatColour(-1), red) << "the ruling party's seat";
    WriteShot(*screen, "DomesticGovntWnd.png");

    // More than 100: the later parties get none.
    SetShares({70, 60, 10});
    // Green's run would reach seat 129 but ends at 99, so it gets 30 of its 60 seats and blue gets
    // none.
    screen->Refresh();
    EXPECT_EQ(senate->GetSeatColour(69), red);
    EXPECT_EQ(senate->GetSeatColour(70), green);
    EXPECT_EQ(senate->GetSeatColour(99), green);
    // Less than 100: the seats after the last run keep their earlier colours.
    SetShares({10, 0, 10});
    // Red takes 0 to 9, green's zero share takes no seat, and blue follows straight on at 10 to
    // 19. Seats 20 and 75 still show red and green from the pass with 70 and 60, so this step
    // depends on that one having run.
    screen->Refresh();
    EXPECT_EQ(senate->GetSeatColour(9), red);
    EXPECT_EQ(senate->GetSeatColour(10), blue);
    EXPECT_EQ(senate->GetSeatColour(19), blue);
    EXPECT_EQ(senate->GetSeatColour(20), red) << "left as it was";
    EXPECT_EQ(senate->GetSeatColour(75), green) << "left as it was";

    // The rundown lists every party in the galaxy's order with its share.
    CCustomListBox* rundown = screen->GetRundownList();
    ASSERT_NE(rundown, nullptr);
    ASSERT_EQ(rundown->GetEntryCount(), game->Galaxy().politicalPartyCount);
    // Test Ports was the last party set up, so it closes the list; its 10 comes from the last
    // SetShares call.
    auto* last = static_cast<CSenateListEntry*>(rundown->GetEntry(rundown->GetEntryCount() - 1));
    EXPECT_EQ(last->GetEntryData(), parties[2]->id);
    EXPECT_EQ(last->GetPartyName(), "Test Ports");
    EXPECT_EQ(last->GetShare(), 10);
    EXPECT_EQ(last->GetFieldText(last->GetObjId("SenateListEntry_PartyPercent_Value")), "10%");
}

TEST_F(DomesticGovernmentWndTest, TheDetailsTextListsOnlyNonZeroBonuses) {
    screen->Show();
    civ->politicalPartyID = parties[0]->id;
    civ->governmentRecord.SetOwnParty(parties[0]->id);
    // One party is both the civilization's own and the only one with seats, so no other party's
    // bonuses come into the text.
    SetShares({100, 0, 0});
    parties[0]->SetBonus(3, 0);
    civ->governmentRecord.ComputePartyEffects();
    const std::string title = std::string(GameString("DomesticGovernmentWnd", "SenateBonusTitle")) + "\n\n";
    // Zeroes indices 0 to 37, so that the first expectation starts with no bonus at all.
    for (int32_t i = 0; i < 38; ++i) {
        parties[0]->SetBonus(i, 0);
    }
    civ->governmentRecord.ComputePartyEffects();
    EXPECT_EQ(screen->DescribeSenateBonuses(), title) << "no bonus: the title and the blank line only";
    parties[0]->SetBonus(3, 15);
    parties[0]->SetBonus(7, -5);
    // The effects are computed again after the bonuses change and before the text is read. The
    // lines come in index order, with a plus sign written before 15 and the minus kept for -5.
    civ->governmentRecord.ComputePartyEffects();
    EXPECT_EQ(screen->DescribeSenateBonuses(), title + GameString("Abilities", "Ability3") + ": +15%\n" +
                                                   GameString("Abilities", "Ability7") + ": -5%\n");
}

} // namespace
