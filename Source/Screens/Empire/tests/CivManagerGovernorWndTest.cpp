// The governors page over a seeded game: the lists each mode fills, and Update in each of the
// five modes checked in the model.
#include "Foundation/StringTable.h"

#include "EmpireTestSupport.h"

#include "Galaxy/Planet.h"
#include "Galaxy/RallyPoint.h"
#include "Planets/Colony.h"
#include "Rules/ShipTypes.h"
#include "MapView/GameScreenShell.h"
#include "Screens/Empire/CivManagerGovernorWnd.h"
#include "Screens/Empire/GovernorMiniMap.h"
#include "Ships/StarShip.h"
#include "Shell/PopupManager.h"

#include "Shell/ObjectThumbnails.h"
#include "Window/CustomListBox.h"
#include "Window/PictureFrameWin.h"
#include "Window/TestSupport/ScreenInput.h"
#include "Window/TextureCache.h"
#include "Window/TexturePainter.h"

#include <cstring>

namespace {

class CivManagerGovernorWndTest : public EmpireScreenTest {
protected:
    bool GeneratedMajors() const override { return true; }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EmpireScreenTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(OpenManager());
        ForEachOwnColony(0, [&](classColony& c) {
            if (colony == nullptr) {
                colony = &c;
            }
        });
        ASSERT_NE(colony, nullptr);
        colony->hasStarport = 1;
        colony->shipDesignName[0] = 0;
        colony->SetRallyTarget(nullptr);
        // A design the player can build: one of the player's own when there is one, else the
        // player's copy of the first design buildable with the known technologies.
        for (QVLinkedList* node = game->Galaxy().shipTypes; node != nullptr && design == nullptr;
             node = node->GetNext()) {
            auto* candidate = static_cast<classShipTypes*>(node);
            if (candidate->hidden == 0 && candidate->deleted == 0 && civ->CanBuildType(candidate) &&
                civ->CanBuildShipType(candidate)) {
                design = candidate;
            }
        }
        for (QVLinkedList* node = game->Galaxy().shipTypes; node != nullptr && design == nullptr;
             node = node->GetNext()) {
            auto* candidate = static_cast<classShipTypes*>(node);
            if (candidate->hidden == 0 && candidate->deleted == 0 && civ->CanBuildType(candidate)) {
                candidate->ownerKey = static_cast<int32_t>(civ->GetNameHash());
                if (civ->CanBuildShipType(candidate)) {
                    design = candidate;
                }
            }
        }
        ASSERT_NE(design, nullptr);
        point = game->Galaxy().CreateRallyPoint(0);
        ASSERT_NE(point, nullptr);
        point->SetName("Alpha Gate");
        manager->SelectTab(CCivManagerWnd::kGovernors);
        manager->Refresh();
        page = dynamic_cast<CCivManagerGovernorWnd*>(manager->GetPage(CCivManagerWnd::kGovernors));
        ASSERT_NE(page, nullptr);
    }
    void Mode(int32_t mode) {
        const char* buttons[] = {"CivManager_Govenor_Starport_Button", "CivManager_Govenor_Ship_Button",
                                 "CivManager_Govenor_Planet_Button", "CivManager_Govenor_Shiptype_Button",
                                 "CivManager_Govenor_PlanetRally_Button"};
        EXPECT_EQ(Click(*page, buttons[mode]), 1);
        EXPECT_EQ(page->GetMode(), mode);
    }
    // Selects the row showing the item (null: the empty row) in a list; false when none does.
    bool Pick(CCustomListBox* list, const void* item) {
        for (int32_t i = 0; i < list->GetEntryCount(); ++i) {
            CCivManagerGovernorEntryWnd* row = page->GetRow(list, i);
            const void* shown = row->GetDesign() != nullptr ? static_cast<const void*>(row->GetDesign())
                                                            : static_cast<const void*>(row->GetRallyPoint());
            if (shown == item) {
                list->SelectEntry(row, 0);
                return true;
            }
        }
        return false;
    }
    void Update() { EXPECT_EQ(Click(*page, "CivManager_Govenor_Update_Button"), 1); }

    classColony* colony = nullptr;
    classShipTypes* design = nullptr;
    classRallyPoint* point = nullptr;
    CCivManagerGovernorWnd* page = nullptr;
};

TEST_F(CivManagerGovernorWndTest, StarportBuildsAnIdleColonyStartsTheChosenDesign) {
    Mode(0);
    // An idle colony puts "Nothing" at the top of the left list, selected.
    CCivManagerGovernorEntryWnd* first = page->GetRow(page->GetLeftList(), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsEmpty());
    EXPECT_EQ(first->GetTitle(), GameString("CivManagerGovernorWnd", "Nothing"));
    EXPECT_EQ(page->GetLeftList()->GetSelectedEntry(), first);
    ASSERT_TRUE(Pick(page->GetRightList(), design));
    Update();
    EXPECT_TRUE(colony->IsBuildingDesign(design));
    // The design now shows on the left; the same design on both sides changes nothing.
    ASSERT_TRUE(Pick(page->GetLeftList(), design));
    ASSERT_TRUE(Pick(page->GetRightList(), design));
    Update();
    EXPECT_TRUE(colony->IsBuildingDesign(design));
    ExpectCleanLog();
    WriteShot(*manager, "CivManagerGovernorWnd.png");
}

TEST_F(CivManagerGovernorWndTest, ADesignRowShowsTheDesignsThumbnail) {
    Mode(0);
    CCivManagerGovernorEntryWnd* row = nullptr;
    for (int32_t i = 0; i < page->GetRightList()->GetEntryCount() && row == nullptr; ++i) {
        CCivManagerGovernorEntryWnd* candidate = page->GetRow(page->GetRightList(), i);
        row = candidate->GetDesign() == design ? candidate : nullptr;
    }
    ASSERT_NE(row, nullptr);
    const std::string thumbnail =
        EnsureObjectThumbnail(design, civ->GetShipStylePrefix(), civ->Race().raceID, civ->slotIndex);
    auto* picture = dynamic_cast<PictureFrameWin*>(row->GetField(row->GetObjId("CivManager_Govenor_Entry_Picture")));
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->GetImageName().find(thumbnail), std::string::npos) << picture->GetImageName();
    EXPECT_TRUE(IsTextureCached(thumbnail.c_str()));
    // The picture draws the cached thumbnail (a picture set by file name finds no file and stays empty).
    ASSERT_NE(picture->GetPainter(), nullptr);
    EXPECT_GT(picture->GetPainter()->TextureCount(), 0u);
    WriteShot(*manager, "CivManagerGovernorWnd_Thumbnail.png");
    ReleaseCachedTexture(thumbnail.c_str());
}

TEST_F(CivManagerGovernorWndTest, ColonyRallyPointsAndBuildsByRallyPointChangeTheColonies) {
    Mode(2);
    ASSERT_TRUE(Pick(page->GetLeftList(), nullptr));
    ASSERT_TRUE(Pick(page->GetRightList(), point));
    Update();
    EXPECT_EQ(colony->rallyTarget, point);
    // Mode 4: the colonies of that rally point build the design chosen.
    Mode(4);
    ASSERT_TRUE(Pick(page->GetLeftList(), point));
    ASSERT_TRUE(Pick(page->GetRightList(), nullptr));
    Update();
    EXPECT_FALSE(colony->IsBuildingDesign(design));
    // Update made the lists again: the rows are chosen anew.
    ASSERT_TRUE(Pick(page->GetLeftList(), point));
    ASSERT_TRUE(Pick(page->GetRightList(), design));
    Update();
    EXPECT_TRUE(colony->IsBuildingDesign(design)) << colony->shipDesignName << " / " << design->name;
    // Mode 3: the colonies building the design send their ships elsewhere.
    colony->SetRallyTarget(nullptr);
    Mode(3);
    ASSERT_TRUE(Pick(page->GetLeftList(), design));
    ASSERT_TRUE(Pick(page->GetRightList(), point));
    Update();
    EXPECT_EQ(colony->rallyTarget, point);
    // Mode 1 lists the rally points the player's ships head for.
    Mode(1);
    EXPECT_GE(page->GetRightList()->GetEntryCount(), 2);
    ExpectCleanLog();
}

TEST_F(CivManagerGovernorWndTest, ADeletedRallyTargetCountsAsNone) {
    colony->rallyTarget = nullptr;
    colony->rallyTargetId = 123456;
    Mode(2);
    CCivManagerGovernorEntryWnd* first = page->GetRow(page->GetLeftList(), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsEmpty());
    EXPECT_EQ(first->GetTitle(), GameString("CivManagerGovernorWnd", "None"));
}

// A design row's details open the ship details popup for the design; a rally point row's details
// open the rally point window, only while the galaxy still lists the point.
TEST_F(CivManagerGovernorWndTest, RowDetailsOpenTheDesignPopupOrTheRallyPointWindow) {
    if (Shell().popups == nullptr) {
        Shell().popups = std::make_unique<PopupManager>();
    }
    struct RallyShell : IGameScreenShell {
        void ShowRallyPointWindow(XRObject* shown) override { windows.push_back(shown); }
        std::vector<XRObject*> windows;
    } shell;
    InstallGameScreenShell(&shell);
    Mode(0);
    CCivManagerGovernorEntryWnd* designRow = nullptr;
    for (int32_t i = 0; i < page->GetRightList()->GetEntryCount(); ++i) {
        if (page->GetRow(page->GetRightList(), i)->GetDesign() == design) {
            designRow = page->GetRow(page->GetRightList(), i);
        }
    }
    ASSERT_NE(designRow, nullptr);
    const size_t before = GetPopupManager()->Count();
    EXPECT_TRUE(ClickControl(*designRow, "CivManager_Govenor_Entry_Details_Button"));
    ASSERT_EQ(GetPopupManager()->Count(), before + 1);
    EXPECT_EQ(GetPopupManager()->KindAt(before), kPopupShipDetails);
    EXPECT_EQ(GetPopupManager()->RequestAt(before).Design, design);
    // The empty row does nothing.
    page->GetRow(page->GetLeftList(), 0)->ShowDetails();
    EXPECT_EQ(GetPopupManager()->Count(), before + 1);

    Mode(2);
    CCivManagerGovernorEntryWnd* pointRow = nullptr;
    for (CCustomListBox* list : {page->GetLeftList(), page->GetRightList()}) {
        for (int32_t i = 0; i < list->GetEntryCount(); ++i) {
            if (page->GetRow(list, i)->GetRallyPoint() == point) {
                pointRow = page->GetRow(list, i);
            }
        }
    }
    ASSERT_NE(pointRow, nullptr);
    EXPECT_EQ(pointRow->OnEvent(nullptr, EventCode(wevent::LeftDoubleClick, 0), 0, 0), 1);
    InstallGameScreenShell(nullptr);
    ASSERT_EQ(shell.windows.size(), 1u);
    EXPECT_EQ(shell.windows[0], point);
}

// Each mode shows its own layers on the mini map: ships and their destination lines in the ship
// modes, rally points wherever a rally point is chosen, the selection marker where the right list
// holds rally points or the left list picks colonies; no territory or stars behind them.
TEST_F(CivManagerGovernorWndTest, EachModeShowsItsLayersOnTheMiniMap) {
    CGovernorMiniMap* map = page->GetMiniMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetSwitches().ownership, 0);
    EXPECT_EQ(map->GetSwitches().stars, 0);
    const struct {
        int32_t mode;
        int32_t ships, rallyPoints, marker;
    } cases[] = {{1, 1, 0, 1}, {0, 0, 1, 0}, {2, 0, 1, 1}, {3, 1, 1, 1}, {4, 0, 1, 1}};
    for (const auto& c : cases) {
        Mode(c.mode);
        const MiniMapSwitches& layers = map->GetSwitches();
        EXPECT_EQ(layers.ships, c.ships) << "mode " << c.mode;
        EXPECT_EQ(layers.autoPilot, c.ships) << "mode " << c.mode;
        EXPECT_EQ(layers.rallyPoints, c.rallyPoints) << "mode " << c.mode;
        EXPECT_EQ(layers.trackedObject, c.marker) << "mode " << c.mode;
    }
}

// A row the player clicks picks its item out on the mini map, which is drawn again at once: the
// ships of a rally point in the ship mode, the right-hand point as the map's selection; the mixed
// modes pick out nothing.
TEST_F(CivManagerGovernorWndTest, AClickedRowPicksItsItemOutOnTheRepaintedMiniMap) {
    classStarShip* ship = nullptr;
    for (classStarShip* s = game->Galaxy().GetFirstShip(); s != nullptr && ship == nullptr;
         s = static_cast<classStarShip*>(s->GetNext())) {
        if (s->GetOwner() == 0 && s->IsDestroyed() == 0) {
            ship = s;
        }
    }
    ASSERT_NE(ship, nullptr);
    ship->pTargetRallyPoint = point;
    CGovernorMiniMap* map = page->GetMiniMap();
    ASSERT_NE(map, nullptr);
    WriteShot(*manager, "CivManagerGovernorWnd_Ships.png");
    ASSERT_TRUE(map->IsInitialised()) << "the map is drawn with the page";
    Mode(1);
    auto rowOf = [&](CCustomListBox* list, const void* item) -> CCivManagerGovernorEntryWnd* {
        for (int32_t i = 0; i < list->GetEntryCount(); ++i) {
            CCivManagerGovernorEntryWnd* row = page->GetRow(list, i);
            if (row->GetRallyPoint() == item || (item == nullptr && row->IsEmpty())) {
                return row;
            }
        }
        return nullptr;
    };
    CCivManagerGovernorEntryWnd* left = rowOf(page->GetLeftList(), point);
    ASSERT_NE(left, nullptr);
    ASSERT_TRUE(ClickWindow(*left));
    EXPECT_EQ(map->GetHighlightId(), point->GetId());
    EXPECT_EQ(map->GetHighlightMode(), 0) << "the ship mode picks out the point's ships";
    EXPECT_FALSE(map->IsRedrawPending()) << "drawn again at once";
    CCivManagerGovernorEntryWnd* right = rowOf(page->GetRightList(), point);
    ASSERT_NE(right, nullptr);
    ASSERT_TRUE(ClickWindow(*right));
    EXPECT_EQ(map->GetTrackedObject(), point);
    EXPECT_EQ(map->GetHighlightId(), point->GetId()) << "the right list leaves the highlight";
    WriteShot(*manager, "CivManagerGovernorWnd_Ships.png");
    // The mixed mode's "Nothing" row picks nothing out: the highlight stays.
    Mode(3);
    CCivManagerGovernorEntryWnd* nothing = rowOf(page->GetLeftList(), nullptr);
    ASSERT_NE(nothing, nullptr);
    ASSERT_TRUE(ClickWindow(*nothing));
    EXPECT_EQ(map->GetHighlightId(), point->GetId());
}

// Sending the ships of a rally point to "None" stops them; no ship is reported out of range.
TEST_F(CivManagerGovernorWndTest, ShipsSentToNoneAreNotReportedOutOfRange) {
    if (Shell().popups == nullptr) {
        Shell().popups = std::make_unique<PopupManager>();
    }
    classStarShip* ship = nullptr;
    for (classStarShip* s = game->Galaxy().GetFirstShip(); s != nullptr && ship == nullptr;
         s = static_cast<classStarShip*>(s->GetNext())) {
        if (s->GetOwner() == 0 && s->IsDestroyed() == 0 && s->IsActive() && !s->IsStarbase()) {
            ship = s;
        }
    }
    ASSERT_NE(ship, nullptr);
    ship->pTargetRallyPoint = point;
    Mode(1);
    ASSERT_TRUE(Pick(page->GetLeftList(), point));
    ASSERT_TRUE(Pick(page->GetRightList(), nullptr));
    auto messageBoxes = [] {
        size_t count = 0;
        for (size_t i = 0; i < GetPopupManager()->Count(); ++i) {
            count += GetPopupManager()->KindAt(i) == kPopupMessageBox ? 1 : 0;
        }
        return count;
    };
    const size_t before = messageBoxes();
    Update();
    EXPECT_EQ(ship->pTargetRallyPoint, nullptr);
    EXPECT_EQ(messageBoxes(), before) << "no ship was sent anywhere to be out of range";
}

} // namespace
