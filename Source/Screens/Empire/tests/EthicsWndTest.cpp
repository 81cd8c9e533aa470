// The ethics window over a seeded game: prices and leaning by the alignment score, Done held
// until a choice, and the choice applied with its price and the lease for what the treasury lacks.
#include "EmpireTestSupport.h"

#include "Civs/Lease.h"
#include "Foundation/FormatString.h"
#include "Screens/Empire/EthicsWnd.h"

#include "Window/PushButtonWin.h"

namespace {

// Each test starts with an undecided civilization and a window that has its sprite and tint but is
// not shown yet. A test sets the score and treasury first and then calls Show, which must bring
// the fields up to date without a separate Refresh.
class EthicsWndTest : public EmpireScreenTest {
protected:
    void SetUp() override {
        // A fatal failure in the base SetUp returns only from that function, so the macro is what
        // stops this one before civ is used.
        ASSERT_NO_FATAL_FAILURE(EmpireScreenTest::SetUp());
        civ->alignmentKind = kAlignmentUndecided;
        ethics = std::make_unique<CEthicsWnd>(GetDesktopWindow());
        ASSERT_EQ(ethics->CreateSprite(device.Get()), gfx::kOk);
        ethics->SetTintPending(1);
        ethics->ApplyTint();
    }
    void TearDown() override {
        // The window is closed before the base teardown because its sprite was created on the base
        // fixture's device.
        CloseScreen(ethics);
        EmpireScreenTest::TearDown();
    }
    std::string Text(const char* control) const { return ethics->GetFieldText(ethics->GetObjId(control)); }
    // The cast matches %lu, which reads an unsigned long whatever the width of int32_t.
    std::string Price(int32_t price) const {
        return FormatText("%lu %s", static_cast<unsigned long>(price), GameString("Units", "Money"));
    }
    bool DoneEnabled() const {
        return ethics->GetField(ethics->GetObjId("Ethics_Diologue_Done_Button"))->IsDisabled() == 0;
    }

    std::unique_ptr<CEthicsWnd> ethics;
};

TEST_F(EthicsWndTest, PricesAndLeaningFollowTheScore) {
    civ->SetAlignmentScore(55);
    ethics->Show();
    ExpectCleanLog();
    EXPECT_EQ(Text("Ethics_Choce_Cost_Value_1"), Price(2500));
    EXPECT_EQ(Text("Ethics_Choce_Cost_Value_2"), Price(0));
    EXPECT_EQ(Text("Ethics_Choce_Cost_Value_3"), Price(10000));
    EXPECT_EQ(ethics->GetLeaning(), kAlignmentNeutral);
    EXPECT_EQ(Text("Ethics_Current_Title"), GameString("EthicsWnd", "CurrentlyLeaning"));
    EXPECT_EQ(Text("Ethics_Current_Value"), GameString("EthicsWnd", "Neutral"));
    // Both edges of the neutral band: 40 and 60 still lean neutral, while one point further, 39 or
    // 61, tips to evil or good.
    struct Case {
        int32_t score;
        int32_t leaning;
    } cases[] = {{60, kAlignmentNeutral}, {61, kAlignmentGood}, {40, kAlignmentNeutral}, {39, kAlignmentEvil}};
    for (const Case& c : cases) {
        civ->SetAlignmentScore(static_cast<uint32_t>(c.score));
        ethics->Refresh();
        EXPECT_EQ(ethics->GetLeaning(), c.leaning) << c.score;
    }
    // A decided civilization shows its alignment and leans nowhere.
    civ->alignmentKind = kAlignmentEvil;
    ethics->Refresh();
    EXPECT_EQ(Text("Ethics_Current_Title"), GameString("EthicsWnd", "CurrentlyAligned"));
    EXPECT_EQ(Text("Ethics_Current_Value"), GameString("EthicsWnd", "Evil"));
    EXPECT_EQ(ethics->GetLeaning(), -1);
    civ->alignmentKind = kAlignmentUndecided;
    civ->SetAlignmentScore(55);
    ethics->Refresh();
    WriteShot(*ethics, "EthicsWnd.png");
}

TEST_F(EthicsWndTest, DoneWaitsForAChoiceAndAShortTreasuryPaysTheRestByLease) {
    civ->SetAlignmentScore(55);
    // At score 55 the good alignment costs 2500, so a treasury of 1000 falls 1500 short.
    civ->treasury = 1000;
    ethics->Show();
    EXPECT_EQ(ethics->GetChoice(), CEthicsWnd::kNoChoice);
    EXPECT_FALSE(DoneEnabled()) << "Done cannot be pressed before a choice";
    EXPECT_EQ(civ->alignmentKind, kAlignmentUndecided) << "nothing changes before a choice";
    EXPECT_EQ(ethics->IsHiddenInTree(), 0);

    // The third choice is clicked only to be replaced: the later click on the first must clear it,
    // leaving one box checked.
    EXPECT_EQ(Click(*ethics, "Ethics_Choce_Align_Button_3"), 1);
    EXPECT_EQ(Click(*ethics, "Ethics_Choce_Align_Button_1"), 1);
    EXPECT_EQ(ethics->GetChoice(), kAlignmentGood);
    EXPECT_EQ(ethics->IsFieldChecked(ethics->GetObjId("Ethics_Choce_Align_Button_1")), 1);
    EXPECT_EQ(ethics->IsFieldChecked(ethics->GetObjId("Ethics_Choce_Align_Button_3")), 0);
    EXPECT_TRUE(DoneEnabled());
    // A civilization without leases can have a null list head, which counts as zero. The count is
    // taken before Done so that leases already held don't matter.
    const uint32_t leases = civ->GetLeases() != nullptr ? civ->GetLeases()->Count() : 0;
    EXPECT_EQ(Click(*ethics, "Ethics_Diologue_Done_Button"), 1);
    EXPECT_EQ(civ->alignmentKind, kAlignmentGood);
    EXPECT_EQ(civ->treasury, 0);
    ASSERT_NE(civ->GetLeases(), nullptr);
    EXPECT_EQ(civ->GetLeases()->Count(), leases + 1);
    const classLease* plan = nullptr;
    // The new lease is found by its cost, not its position, so the test doesn't depend on where
    // the list inserts it.
    for (QVLinkedList* node = civ->GetLeases(); node != nullptr; node = node->GetNext()) {
        if (static_cast<const classLease*>(node)->initialCost == 1500) {
            plan = static_cast<const classLease*>(node);
        }
    }
    ASSERT_NE(plan, nullptr) << "the 1500 the treasury lacked";
    // 10 a turn over 150 turns repays exactly the 1500 borrowed.
    EXPECT_EQ(plan->paymentPerTurn, 10);
    EXPECT_EQ(plan->turnsLeft, 150);
    EXPECT_NE(ethics->IsHiddenInTree(), 0);
}

} // namespace
