// The purchase dialog on its package: the four plans and their texts (also for nothing left to
// pay), choosing a plan, a ship design set on opening that stays on Cancel, Accept into a negative
// treasury, and purchases the colony refuses, which take no money and start no lease.
#include "PlanetScreensTestSupport.h"

#include "Rules/ShipTypes.h"
#include "Window/PictureFrameWin.h"
#include "Window/PushButtonWin.h"
#include "Window/TexturePainter.h"

namespace {

class PurchaseDialogTest : public PlanetScreenTest {
protected:
    // The colony on planet 3, with a starport to build ships in.
    classColony* StarportColony() {
        classColony* colony = AddColony(3)->GetColony();
        colony->hasStarport = 1;
        return colony;
    }
    std::string CostText(CPurchaseWnd& dialog, int32_t slot) {
        return Text(dialog, ("PurchaseWnd_Title_Cost_Slot" + std::to_string(slot)).c_str());
    }
};

TEST_F(PurchaseDialogTest, AShipDesignSetOnOpeningStaysOnCancel) {
    classColony* colony = StarportColony();
    classShipTypes* scout = AddDesign("Scout", 200);
    CPurchaseWnd& dialog = Purchase();
    dialog.OpenForShip(scout, colony);
    EXPECT_FALSE(log.Contains("Cannot find OBJID"));
    EXPECT_EQ(std::string(colony->shipDesignName), "Scout");
    EXPECT_EQ(dialog.GetMode(), CPurchaseWnd::kModeShip);
    EXPECT_EQ(dialog.IsPopupWindow(), 1) << "opened for a ship the dialog raises itself";
    EXPECT_EQ(Text(dialog, "PurchaseWnd_Title"), GameString("PurchaseWnd", "PurchaseShip"));
    EXPECT_EQ(dialog.GetAmount(), 200);
    // Choosing a plan changes the two totals only.
    const std::vector<std::string> costs = {CostText(dialog, 1), CostText(dialog, 2), CostText(dialog, 3),
                                            CostText(dialog, 4)};
    const std::string treasuryAfter = Text(dialog, "PurchaseWnd_Value_TreasuryAfter");
    Click(dialog, dialog.Id("PurchaseWnd_Buisiness_CheckBox_Slot4"));
    EXPECT_EQ(dialog.GetSelectedPlan(), 3);
    EXPECT_EQ(dialog.IsFieldChecked(dialog.Id("PurchaseWnd_Buisiness_CheckBox_Slot4")), 1);
    EXPECT_EQ(dialog.IsFieldChecked(dialog.Id("PurchaseWnd_Buisiness_CheckBox_Slot1")), 0);
    EXPECT_EQ(
        (std::vector<std::string>{CostText(dialog, 1), CostText(dialog, 2), CostText(dialog, 3), CostText(dialog, 4)}),
        costs);
    EXPECT_NE(Text(dialog, "PurchaseWnd_Value_TreasuryAfter"), treasuryAfter);
    EXPECT_EQ(Text(dialog, "PurchaseWnd_Value_TreasuryAfter"),
              std::to_string(civ->treasury - dialog.GetPlan(3)->initialCost) + " bc");
    const int32_t before = civ->treasury;
    Click(dialog, dialog.Id("PurchaseWnd_Button_Cancel"));
    EXPECT_NE(dialog.IsHiddenInTree(), 0);
    EXPECT_EQ(dialog.GetPlan(0), nullptr) << "the plans are dropped";
    EXPECT_EQ(std::string(colony->shipDesignName), "Scout") << "the design stays the colony's build";
    EXPECT_EQ(civ->treasury, before);
    EXPECT_EQ(LeaseCount(), 0u);
}

// The chosen plan's box stays pressed without the hover light; the others light up under the mouse.
// A ship shows its thumbnail, and the lease the player takes is named by it.
TEST_F(PurchaseDialogTest, TheShipsThumbnailNamesItsLeaseAndOnlyUnchosenPlansHover) {
    classColony* colony = StarportColony();
    classShipTypes* scout = AddDrawableDesign("Scout", 200);
    CPurchaseWnd& dialog = Purchase();
    dialog.OpenForShip(scout, colony);
    std::string thumbnail;
    scout->GetThumbnailPath(civ->GetShipStylePrefix(), civ->raceID, thumbnail);
    auto* picture = dynamic_cast<PictureFrameWin*>(dialog.GetField(dialog.Id("PurchaseWnd_PictureFrame")));
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->GetImageName().find("Thumbnails"), std::string::npos) << picture->GetImageName();
    ASSERT_NE(picture->GetPainter(), nullptr);
    EXPECT_GT(picture->GetPainter()->TextureCount(), 0u) << "the drawn thumbnail shows";

    auto hovers = [&](int32_t slot) {
        auto* box = dynamic_cast<PushButtonWin*>(
            dialog.GetField(dialog.Id(("PurchaseWnd_Buisiness_CheckBox_Slot" + std::to_string(slot)).c_str())));
        return box != nullptr && (box->GetFlags() & buttonflag::PushMode) != 0;
    };
    EXPECT_EQ((std::vector<bool>{hovers(1), hovers(2), hovers(3), hovers(4)}),
              (std::vector<bool>{false, true, true, true}));
    Click(dialog, dialog.Id("PurchaseWnd_Buisiness_CheckBox_Slot3"));
    EXPECT_EQ((std::vector<bool>{hovers(1), hovers(2), hovers(3), hovers(4)}),
              (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(dialog.IsFieldChecked(dialog.Id("PurchaseWnd_Buisiness_CheckBox_Slot3")), 1);

    Click(dialog, dialog.Id("PurchaseWnd_Button_OK"));
    ASSERT_EQ(LeaseCount(), 1u);
    EXPECT_EQ(static_cast<const classLease*>(civ->GetLeases())->itemName, thumbnail);
}

TEST_F(PurchaseDialogTest, AcceptBuysTheShipEvenIntoANegativeTreasury) {
    classColony* colony = StarportColony();
    classShipTypes* scout = AddDesign("Scout", 200);
    civ->treasury = 10;
    CPurchaseWnd& dialog = Purchase();
    dialog.OpenForShip(scout, colony);
    const classLease plan = *dialog.GetPlan(0);
    ASSERT_GT(plan.initialCost, 10);
    EXPECT_EQ(Text(dialog, "PurchaseWnd_Value_TreasuryAfter"), std::to_string(10 - plan.initialCost) + " bc");
    Click(dialog, dialog.Id("PurchaseWnd_Button_OK"));
    EXPECT_EQ(civ->treasury, 10 - plan.initialCost);
    EXPECT_EQ(colony->shipPurchased, 1);
    EXPECT_EQ(colony->shipProgress, colony->shipCost);
    ASSERT_EQ(LeaseCount(), 1u);
    EXPECT_EQ(static_cast<const classLease*>(civ->GetLeases())->turnsLeft, 0) << "plan 0 has no weekly part";
}

TEST_F(PurchaseDialogTest, ARefusedPurchaseTakesNoMoneyAndStartsNoLease) {
    classColony* colony = StarportColony();
    classShipTypes* scout = AddDesign("Scout", 200);
    CPurchaseWnd& dialog = Purchase();
    const int32_t before = civ->treasury;
    // The colony has bought a ship this turn already.
    dialog.OpenForShip(scout, colony);
    colony->shipPurchased = 1;
    Click(dialog, dialog.Id("PurchaseWnd_Button_OK"));
    EXPECT_EQ(civ->treasury, before);
    EXPECT_EQ(LeaseCount(), 0u);
    EXPECT_NE(dialog.IsHiddenInTree(), 0);
    // Without a starport the colony takes no design, so there is nothing to complete.
    colony->shipPurchased = 0;
    colony->hasStarport = 0;
    dialog.OpenForShip(scout, colony);
    EXPECT_EQ(std::string(colony->shipDesignName), "");
    Click(dialog, dialog.Id("PurchaseWnd_Button_OK"));
    EXPECT_EQ(civ->treasury, before);
    EXPECT_EQ(LeaseCount(), 0u);
    // An improvement whose colony has lost its planet cannot be completed either.
    IPlanetImprovement* made = nullptr;
    ASSERT_TRUE(galaxy->improvementDb->FindRecord("Farm")->CreateImprovement(&made));
    CoreRef<IPlanetImprovement> farm = CoreRef<IPlanetImprovement>::Adopt(made);
    EXPECT_EQ(dialog.OpenForImprovement(farm.Get(), colony, {4, 4}), 1);
    colony->planet = nullptr;
    Click(dialog, dialog.Id("PurchaseWnd_Button_OK"));
    colony->SetPlanet(3);
    EXPECT_EQ(civ->treasury, before);
    EXPECT_EQ(LeaseCount(), 0u);
    EXPECT_EQ(dialog.GetImprovement(), nullptr) << "the dialog lets go of the improvement";
    EXPECT_EQ(dialog.OpenForImprovement(nullptr, colony, {4, 4}), 0);
}

TEST_F(PurchaseDialogTest, NothingLeftToPayStillOffersFourPlans) {
    classColony* colony = StarportColony();
    classShipTypes* scout = AddDesign("Scout", 0);
    CPurchaseWnd& dialog = Purchase();
    dialog.OpenForShip(scout, colony);
    ASSERT_EQ(dialog.GetAmount(), 0);
    const classLease* plan0 = dialog.GetPlan(0);
    const classLease* plan1 = dialog.GetPlan(1);
    ASSERT_NE(plan0, nullptr);
    ASSERT_NE(plan1, nullptr);
    EXPECT_EQ(plan0->initialCost, 0);
    EXPECT_EQ(plan0->paymentPerTurn, 0);
    EXPECT_EQ(plan1->initialCost, 0);
    EXPECT_EQ(plan1->paymentPerTurn, 1);
    EXPECT_EQ(plan1->turnsLeft, 0);
    // Plan 0 shows its initial part only; plan 1 its weekly part as well, even for 0 weeks.
    EXPECT_EQ(CostText(dialog, 1), FormatPlanetText("PurchaseWnd", "CostInital", 0));
    EXPECT_EQ(CostText(dialog, 2), FormatPlanetText("PurchaseWnd", "CostInital", 0) + " + " +
                                       FormatPlanetText("PurchaseWnd", "CostWeekly", 1, 0));
    for (int32_t k = 2; k < 4; ++k) {
        EXPECT_GT(dialog.GetPlan(k)->initialCost, 0) << "plan " << k << " has its fixed part";
    }
}

} // namespace
