// The ship upgrade screen over a seeded game: the candidates, the plans, a negative treasury, and
// a class refit accepted through the screen's buttons that charges only the ships refitted; the
// design screens torn down with their parent.
#include "ResearchTestSupport.h"

#include "Civs/Lease.h"
#include "Rules/ShipTypes.h"
#include "Screens/Research/ResearchScreens.h"
#include "Screens/Research/ShipYardWnd.h"
#include "Screens/Research/UpgradeShipWnd.h"
#include "Ships/StarShip.h"
#include "Galaxy/Planet.h"

#include "Shell/GameFlowCommands.h"
#include "Shell/InvalidateNotices.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ScreenRequests.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"
#include "Window/CustomListBox.h"
#include "Window/PictureFrameWin.h"
#include "Window/TestSupport/ScreenInput.h"
#include "Window/TextureCache.h"
#include "Window/TexturePainter.h"

namespace {

class UpgradeShipWndTest : public ResearchScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ResearchScreenTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(MakeOnDesktop(screen));
        galaxy = &game->Galaxy();
        // A user design of the player with one ship at the capital, and a user design on the same hull
        // (its components copied) as the target.
        source = MakeUserDesign("RefitSource");
        ASSERT_NE(source, nullptr);
        target = MakeUserDesign("RefitTarget", source);
        firstShip = AnotherOfSource();
        ASSERT_NE(target, nullptr) << "the seeded game has a refit candidate";
    }
    void TearDown() override {
        DropWindow(screen);
        ResearchScreenTest::TearDown();
    }
    // A player's click on the control, through the input path at its place on the screen.
    void Click(uint32_t control) { ClickControl(*screen, control); }
    bool AcceptDisabled() const {
        MWin* accept = screen->GetField(screen->Id("Upgrade_Accept_Button"));
        return accept != nullptr && accept->IsDisabled() != 0;
    }
    // A ship of the player of the source design, placed beside the first.
    classStarShip* AnotherOfSource() {
        classStarShip* ship = galaxy->CreateShip(source, 0, nullptr);
        if (civ->capitalPlanet != nullptr) {
            ship->SetPosition(civ->capitalPlanet->GetPosition());
        }
        ship->SetActive(1);
        return ship;
    }

    std::unique_ptr<CUpgradeShipWnd> screen;
    classGalaxy* galaxy = nullptr;
    classStarShip* firstShip = nullptr;
    classShipTypes* source = nullptr;
    classShipTypes* target = nullptr;
};

TEST_F(UpgradeShipWndTest, ANegativeTreasuryDisablesAcceptWhateverThePlan) {
    civ->treasury = -10;
    screen->SetShip(firstShip);
    screen->Show();
    ASSERT_NE(screen->GetTargetList(), nullptr);
    EXPECT_GT(screen->GetTargetList()->GetEntryCount(), 0);
    EXPECT_NE(screen->GetTarget(), nullptr) << "the first candidate is chosen";
    EXPECT_TRUE(AcceptDisabled());
    // The ship's role picture, in the large form of its map icon.
    auto* role = dynamic_cast<PictureFrameWin*>(FindControl(*screen, "Upgrade_Details_Type_Picture"));
    ASSERT_NE(role, nullptr);
    const std::string overlay = GetShipRoleOverlayImage(firstShip, 0, nullptr);
    ASSERT_GT(overlay.size(), 7u);
    const std::string stem = overlay.substr(overlay.rfind('\\') + 1, overlay.size() - 6 - overlay.rfind('\\') - 1);
    EXPECT_NE(role->GetImageName().find(stem + "48.png"), std::string::npos) << role->GetImageName() << " " << stem;
    for (int32_t plan = 0; plan < CUpgradeShipWnd::kPlans; ++plan) {
        Click(screen->PlanCheckBox(plan));
        EXPECT_EQ(screen->GetPlanIndex(), plan);
        EXPECT_TRUE(AcceptDisabled()) << "plan " << plan;
    }
    civ->treasury = 5000;
    screen->Refresh();
    EXPECT_FALSE(AcceptDisabled());
    ExpectCleanLog();
}

TEST_F(UpgradeShipWndTest, ARefitOfAClassChargesOnlyTheShipsRefitted) {
    classStarShip* second = AnotherOfSource();
    classStarShip* trading = AnotherOfSource();
    trading->bOnTradeRoute = 1;
    const int32_t living = civ->CountShipsOfDesign(source->designId, 0);
    ASSERT_GE(living, 3);
    int32_t refittable = 0;
    for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
        auto* ship = static_cast<classStarShip*>(node);
        refittable += ship->GetOwner() == 0 && !ship->IsFleet() && ship->nShipTypeID == source->designId &&
                              ship->IsDestroyed() == 0 && ship->nUpgradeTurns <= 0 && !ship->IsOnTradeRoute()
                          ? 1
                          : 0;
    }
    ASSERT_LT(refittable, living);

    civ->treasury = 100000;
    screen->SetDesign(source);
    screen->Show();
    screen->SelectTarget(target->designId);
    auto* role = dynamic_cast<PictureFrameWin*>(FindControl(*screen, "Upgrade_Details_Type_Picture"));
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->GetImageName(), "") << "a class has no one role picture";
    EXPECT_EQ(screen->GetShipCount(), living);
    Click(screen->PlanCheckBox(1));
    classLease one;
    civ->CalcPurchasePlan(source->GetUpgradeCost(*target), 1, &one);
    // The plan shown is for every ship of the class.
    EXPECT_EQ(screen->GetPlan(1).initialCost, living * one.initialCost);
    EXPECT_FALSE(AcceptDisabled());
    WriteShot(*screen, "UpgradeShipWnd.png");

    const int32_t before = civ->treasury;
    Click(screen->Id("Upgrade_Accept_Button"));
    EXPECT_EQ(second->nUpgradeTypeID, target->designId);
    EXPECT_GE(second->nUpgradeTurns, 1);
    EXPECT_EQ(trading->nUpgradeTurns, 0) << "a trading ship keeps its design";
    EXPECT_EQ(civ->treasury, before - refittable * one.initialCost) << "charged for the ships refitted";
    EXPECT_NE(screen->IsHiddenInTree(), 0) << "accepting closes the screen";
    EXPECT_EQ(screen->GetSource(), nullptr);
}

TEST_F(UpgradeShipWndTest, TheShipCountSaysShipForOneAndShipsForMore) {
    // The seeded game's one ship of the source design, then a second.
    for (const int32_t count : {1, 2}) {
        SCOPED_TRACE(count);
        if (count == 2) {
            AnotherOfSource();
        }
        ASSERT_EQ(civ->CountShipsOfDesign(source->designId, 0), count);
        const std::string expected =
            count == 1 ? std::to_string(count) + " ship of this class" : std::to_string(count) + " ships of this class";
        screen->SetDesign(source);
        screen->Show();
        EXPECT_EQ(screen->GetFieldText(screen->Id("Upgrade_Details_Type_Title")), expected);
        screen->SetShip(firstShip);
        screen->Show();
        EXPECT_EQ(screen->GetFieldText(screen->Id("Upgrade_All_Title")), expected);
    }
    ExpectCleanLog();
}

} // namespace

namespace {

// At program end the screens go with their parent, whose tree deletes their controls first: the
// design screens then must not touch the lists they kept (address sanitizer).
TEST_F(UpgradeShipWndTest, ScreensTornDownWithTheirParentLeaveTheirGoneListsAlone) {
    auto holder = std::make_unique<MWin>(GetDesktopWindow());
    ASSERT_EQ(holder->CreateSprite(device.Get()), gfx::kOk);
    auto* upgrade = new CUpgradeShipWnd(holder.get());
    upgrade->SetShip(firstShip);
    upgrade->Show();
    ASSERT_NE(upgrade->GetTargetList(), nullptr);
    EXPECT_GT(upgrade->GetTargetList()->GetEntryCount(), 0);
    auto* yard = new CShipYardWnd(holder.get());
    yard->Show();
    yard->Refresh();
    holder->DeleteChildren();
    GetDesktopWindow()->RemoveChild(holder.get());
}

} // namespace

namespace {

// The ship panel's Upgrade button reaches the upgrade screen through the shell's hook, which the
// research screens set when they register.
// A candidate shows its design's thumbnail in the player's style, drawn when first listed.
TEST_F(UpgradeShipWndTest, ACandidateShowsItsThumbnailDrawnWhenFirstListed) {
    std::string thumbnail;
    target->GetThumbnailPath(civ->GetShipStylePrefix(), civ->Race().raceID, thumbnail);
    ASSERT_FALSE(IsTextureCached(thumbnail.c_str()));
    screen->SetShip(firstShip);
    screen->Show();
    auto* list = dynamic_cast<CCustomListBox*>(screen->GetField(screen->Id("Upgrade_To_Ships_Listbox")));
    ASSERT_NE(list, nullptr);
    auto* entry = dynamic_cast<CUpgradeShipEntryWnd*>(list->FindEntryByData(target->designId));
    ASSERT_NE(entry, nullptr) << "the target is a candidate";
    auto* picture = dynamic_cast<PictureFrameWin*>(entry->GetField(entry->GetObjId("Upgrade_Entry_Ship_Picture")));
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->GetImageName().find(thumbnail), std::string::npos) << picture->GetImageName();
    EXPECT_TRUE(IsTextureCached(thumbnail.c_str()));
    ASSERT_NE(picture->GetPainter(), nullptr);
    EXPECT_GT(picture->GetPainter()->TextureCount(), 0u) << "the picture draws the cached thumbnail";
    WriteShot(*screen, "UpgradeShipWndThumbnails.png");
    ReleaseCachedTexture(thumbnail.c_str());
}

TEST_F(UpgradeShipWndTest, TheShipPanelsUpgradeOpensTheScreenForThatShip) {
    RegisterResearchScreens();
    ASSERT_TRUE(SetCreatedScreen("CUpgradeShipWnd", screen.get()));
    OpenShipUpgradeFor(firstShip);
    EXPECT_EQ(screen->GetShip(), firstShip);
    EXPECT_EQ(screen->GetFlags() & wflag::Hidden, 0u);
    OpenShipUpgradeFor(nullptr);
    EXPECT_EQ(screen->GetShip(), firstShip) << "no ship, nothing opened";
}

// The screen may stay open while its ship is lost and freed (the turn's purge): its buttons then
// read nothing of the freed ship, and Accept refits no other ship of the class in its place.
TEST_F(UpgradeShipWndTest, AShipFreedWhileItsScreenIsOpenIsNoLongerRead) {
    classStarShip* second = AnotherOfSource();
    screen->SetShip(firstShip);
    screen->Show();
    ASSERT_NE(screen->GetTarget(), nullptr);
    const int32_t id = firstShip->GetId();
    firstShip->Destroy(0);
    for (int32_t pass = 0; pass < 8; ++pass) {
        galaxy->RetireIdleShipTypes();
    }
    ASSERT_EQ(galaxy->FindShip(id), nullptr) << "the ship is freed";
    firstShip = nullptr;
    EXPECT_EQ(screen->GetShip(), nullptr);
    Click(screen->Id("Upgrade_Accept_Button"));
    EXPECT_EQ(second->nUpgradeTurns, 0) << "no ship of the class is refitted for the one gone";
}

// A design the turn's purge removes (an event's design nothing uses) while the screen refits to it:
// the screen closes rather than keep showing and pricing a freed design.
TEST_F(UpgradeShipWndTest, ATargetDesignRemovedWhileTheScreenIsOpenClosesIt) {
    RegisterResearchScreens();
    ASSERT_TRUE(SetCreatedScreen("CUpgradeShipWnd", screen.get()));
    target->eventFlag = 1;
    OpenShipUpgradeFor(firstShip);
    screen->SelectTarget(target->designId);
    ASSERT_EQ(screen->GetTarget(), target);
    const int32_t targetId = target->designId;
    for (int32_t pass = 0; pass < 3; ++pass) {
        galaxy->RetireIdleShipTypes();
    }
    ASSERT_EQ(galaxy->FindShipTypeById(targetId, true), nullptr) << "the design is removed";
    target = nullptr;
    EXPECT_NE(screen->GetFlags() & wflag::Hidden, 0u);
    EXPECT_EQ(screen->GetTarget(), nullptr);
    EXPECT_EQ(screen->GetTargetList()->GetEntryCount(), 0);
}

// A game loaded (or a new one begun) while the screen is open: the game's reset closes it, so that
// nothing of the game let go (its ship, its designs) is read by a later key or click.
TEST_F(UpgradeShipWndTest, TheGamesResetClosesTheScreen) {
    RegisterResearchScreens();
    ASSERT_TRUE(SetCreatedScreen("CUpgradeShipWnd", screen.get()));
    // As the program's registration subscribes it.
    SubscribeGameReset(&ResearchScreensForgetGame);
    OpenShipUpgradeFor(firstShip);
    ASSERT_EQ(screen->GetFlags() & wflag::Hidden, 0u);
    ASSERT_NE(screen->GetTarget(), nullptr);
    Shell().skipFirstGameReset = 0;
    UIResetForNewGame();
    UnsubscribeGameReset(&ResearchScreensForgetGame);
    EXPECT_NE(screen->GetFlags() & wflag::Hidden, 0u);
    EXPECT_EQ(screen->GetShip(), nullptr);
    EXPECT_EQ(screen->GetSource(), nullptr);
    EXPECT_EQ(screen->GetTarget(), nullptr);
    EXPECT_EQ(screen->GetTargetList()->GetEntryCount(), 0);
}

} // namespace
