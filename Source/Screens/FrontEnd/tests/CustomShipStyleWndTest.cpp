// The ship style designer and its save list over a small galaxy with two shipped styles: default
// template names, Play adding a style the galaxy does not know, styles written to and deleted
// from the folder of the kind of game, races that named a deleted style written again without
// it, and the save list's names, overwrite question and refusals.
#include "FrontEndTestSupport.h"

#include "Civs/Civilization.h"
#include "Foundation/PropertyBucket.h"
#include "Galaxy/GameModeInfo.h"
#include "MapView/ModelViewWindow.h"
#include "Platform/Os/Paths.h"
#include "Platform/Gfx/PixelFormat.h"
#include "Rendra/ColoredNode.h"
#include "Rendra/SceneNode.h"
#include "Rules/ShipDesignFile.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"
#include "Foundation/FormatString.h"
#include "Window/CustomListBox.h"
#include "Window/TextureCache.h"
#include "Screens/FrontEnd/CustomRaceWnd.h"
#include "Screens/FrontEnd/CustomShipStyleEntryWnd.h"
#include "Screens/FrontEnd/CustomShipStyleWnd.h"
#include "Screens/FrontEnd/SaveCustomShipStyleWnd.h"
#include "Screens/FrontEnd/SetupAppearanceWnd.h"
#include "Shell/InterfaceHelpers.h"
#include "TestSupport/SmallGalaxy.h"
#include "Window/TestSupport/ScreenInput.h"

#include <algorithm>
#include <fstream>

namespace {

class CustomShipStyleWndTest : public FrontEndTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrontEndTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(MakeSmallGalaxy(galaxy));
        LoadShippedRaces();
        LoadShippedShipStyles({"DividezEmpire.xml", "DominionOfVodo.xml"});
        ASSERT_EQ(galaxy->GetShipStyleCount(), 2);
        designer = std::make_unique<CCustomRaceWnd>(GetDesktopWindow());
        SetCreatedScreen("CCustomRaceWnd", designer.get());
        styles = std::make_unique<CCustomShipStyleWnd>(GetDesktopWindow());
        SetCreatedScreen("CCustomShipStyleWnd", styles.get());
        list = std::make_unique<CSaveCustomShipStyleWnd>(GetDesktopWindow());
        SetCreatedScreen("CSaveCustomShipStyleWnd", list.get());
        for (classEditFieldWin* w :
             std::initializer_list<classEditFieldWin*>{designer.get(), styles.get(), list.get()}) {
            ASSERT_EQ(w->CreateSprite(device.Get()), gfx::kOk);
        }
        styles->EditStyle(galaxy->GetShipStyle(0));
    }
    void TearDown() override {
        for (classEditFieldWin* w :
             std::initializer_list<classEditFieldWin*>{designer.get(), styles.get(), list.get()}) {
            GetDesktopWindow()->RemoveChild(w);
        }
        list.reset();
        styles.reset();
        designer.reset();
        SetGameModeInfo(nullptr);
        DestroySmallGalaxy(galaxy);
        FrontEndTest::TearDown();
    }
    std::string UserFile(const std::string& name) const { return m_user.Path() + "/" + name; }
    // Pixels of the last frame drawn inside the rectangle whose red stands well above their blue.
    int WarmPixelsIn(const WindowRect& r) {
        uint32_t width = 0;
        const std::vector<uint32_t> pixels = ReadBackBuffer(&width);
        const auto height = static_cast<int32_t>(width > 0 ? pixels.size() / width : 0);
        int warm = 0;
        for (int32_t y = std::max<int32_t>(r.top, 0); y < std::min<int32_t>(r.bottom, height); ++y) {
            for (int32_t x = std::max<int32_t>(r.left, 0); x < std::min<int32_t>(r.right, width); ++x) {
                const uint32_t pixel = pixels[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
                const int red = static_cast<int>((pixel >> 16) & 0xFF), blue = static_cast<int>(pixel & 0xFF);
                warm += red > 120 && red > blue + 40 ? 1 : 0;
            }
        }
        return warm;
    }

    std::unique_ptr<classGalaxy> galaxy;
    std::unique_ptr<CCustomRaceWnd> designer;
    std::unique_ptr<CCustomShipStyleWnd> styles;
    std::unique_ptr<CSaveCustomShipStyleWnd> list;
};

TEST_F(CustomShipStyleWndTest, ResetPutsEverySlotBackToItsDefaultName) {
    styles->Show();
    EXPECT_FALSE(capture.Contains("Cannot find OBJID"));
    EXPECT_FALSE(capture.Contains("String Not Found")) << capture.Text();
    WriteShot(*styles, "CustomShipStyleWnd.png");
    styles->ResetAllTemplates();
    EXPECT_EQ(styles->EditedStyle().GetTemplateName(ShipRole::HeavyFighter + 1), "HvyFighter2_t");
    EXPECT_EQ(styles->EditedStyle().GetTemplateName(ShipRole::Frigate + 2), "FrigateTemplate3_t");
    EXPECT_EQ(styles->EditedStyle().GetTemplateName(ShipRole::Spore), "SporeShipTemplate1_t");
    EXPECT_EQ(DefaultTemplateName(26), "");
}

TEST_F(CustomShipStyleWndTest, PlayAddsAStyleTheGalaxyDoesNotKnowAndTheRaceUsesIt) {
    ASSERT_EQ(designer->BeginEdit("Custom Race", true), 1);
    ASSERT_TRUE(styles->SaveStyle("Angular"));
    EXPECT_EQ(galaxy->GetShipStyleCount(), 3) << "saving stores the style in the galaxy";
    CShipStyle* added = FindShipStyleInGalaxy(*galaxy, "Angular");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetIndex(), 2);
    EXPECT_NE(GetCustomRace()->shipStyle, added) << "a save leaves the race's style";
    styles->UseStyle();
    EXPECT_EQ(GetCustomRace()->shipStyle, FindShipStyleInGalaxy(*galaxy, "Angular"));
    EXPECT_EQ(galaxy->GetShipStyleCount(), 3) << "the style of that name is overwritten, not added twice";
}

TEST_F(CustomShipStyleWndTest, StylesAreWrittenToTheFolderOfTheGameAndDeletedFromTheListedOne) {
    CGameModeInfo mode;
    SetGameModeInfo(&mode);
    mode.SetModeWithoutData(kGameModeTournament);
    ASSERT_TRUE(styles->SaveStyle("Sleek"));
    EXPECT_TRUE(os::FileExists(UserFile("Larkmoor/ShipStyles/Sleek.xml")));
    // A tournament lists the normal folder: the file listed there is the one deleted.
    mode.SetModeWithoutData(kGameModeNormal);
    ASSERT_TRUE(styles->SaveStyle("Sleek"));
    EXPECT_TRUE(os::FileExists(UserFile("ShipStyles/Sleek.xml")));
    mode.SetModeWithoutData(kGameModeTournament);
    list->Show();
    ASSERT_EQ(list->RowCount(), 1);
    EXPECT_EQ(list->GetRow(0)->GetName(), "Sleek");
    styles->DeleteStyle("Sleek");
    EXPECT_FALSE(os::FileExists(UserFile("ShipStyles/Sleek.xml")));
    EXPECT_TRUE(os::FileExists(UserFile("Larkmoor/ShipStyles/Sleek.xml")));
    EXPECT_EQ(FindShipStyleInGalaxy(*galaxy, "Sleek"), nullptr);
    // A name that is no plain file name is never written.
    EXPECT_FALSE(styles->SaveStyle("../Out"));
    EXPECT_EQ(ShipStyleFilePath("a/b", true), "");
}

TEST_F(CustomShipStyleWndTest, DeletingAStyleWritesItsRacesAgainWithoutIt) {
    ASSERT_TRUE(styles->SaveStyle("Doomed"));
    ASSERT_EQ(designer->BeginEdit("Custom Race", true), 1);
    designer->RenameRace("Follower");
    GetCustomRace()->raceLeader = "Ada";
    GetCustomRace()->shipStyle = FindShipStyleInGalaxy(*galaxy, "Doomed");
    ASSERT_TRUE(designer->SaveCustomRace());
    ASSERT_STREQ(FindRaceConfigByName("Follower")->GetString("ShipStyle", ""), "Doomed");
    styles->DeleteStyle("Doomed");
    std::vector<CPropertyBucket> races;
    ReadRaceListFile(UserFile("Follower.raceconfigxml").c_str(), races);
    ASSERT_EQ(races.size(), 1u);
    EXPECT_STREQ(races[0].GetString("ShipStyle", ""), "") << "the race no longer names the style";
    EXPECT_STREQ(races[0].GetString("RaceLeader", ""), "Ada");
}

TEST_F(CustomShipStyleWndTest, TheSaveListNamesRefusesAndAsksBeforeOverwriting) {
    list->Show();
    EXPECT_EQ(list->RowCount(), 0);
    // An empty name field and nothing chosen: the default new style name.
    list->SetFileName("");
    list->SaveNamedStyle();
    const std::string fresh = GameString("SaveCustomShipStyleWnd", "NewShipStyle");
    EXPECT_TRUE(os::FileExists(UserFile("ShipStyles/" + fresh + ".xml")));
    EXPECT_NE(list->IsHiddenInTree(), 0);
    // The same again asks first, and the dialog stays.
    list->Show();
    list->SetFileName("");
    list->SaveNamedStyle();
    EXPECT_TRUE(Queued("", "") || !QueuedTexts().empty());
    EXPECT_NE(QueuedTexts().back().find(fresh), std::string::npos);
    EXPECT_EQ(list->IsHiddenInTree(), 0);
    WriteShot(*list, "SaveCustomShipStyleWnd.png");
    // A name that differs only in letter case is another file.
    EXPECT_FALSE(list->IsNameInList("new style"));
    // A name with a folder is refused with a message.
    list->SetFileName("..\\up");
    list->SaveNamedStyle();
    EXPECT_TRUE(Queued("ErrorMsgs", "InvalidShipStyleName"));
    // Delete without a choice says so.
    list->DeleteSelected();
    EXPECT_TRUE(Queued("SaveCustomShipStyleWnd", "NothingSelected"));
}

TEST_F(CustomShipStyleWndTest, TheCustomStyleButtonSaysOnceARunThatNoTemplateOfTheUsersExists) {
    auto* own = new classShipTypes;
    own->name = "MyHauler_t";
    own->isTemplate = 1;
    own->userDefined = 1;
    own->AddToList(galaxy->shipTypes);
    ASSERT_EQ(designer->BeginEdit("Custom Race", true), 1);
    designer->Show();
    designer->SelectTab(kTabAppearance);
    CSetupAppearanceWnd& page = *designer->Appearance();
    const std::string note = GameString("CustomShipStyleWnd", "NoUserDefinedTemplates");
    auto notes = [&] {
        const std::vector<std::string> texts = QueuedTexts();
        return std::count(texts.begin(), texts.end(), note);
    };
    const uint32_t button = page.Id("CustomApperance_Style_New_Button");
    Click(page, button);
    EXPECT_EQ(notes(), 0) << "a template of the user's own exists";
    EXPECT_EQ(styles->IsHiddenInTree(), 0);
    EXPECT_NE(designer->IsHiddenInTree(), 0);
    own->userDefined = 0;
    for (int32_t click = 0; click < 2; ++click) {
        styles->Hide(1);
        designer->Show();
        Click(page, button);
    }
    EXPECT_EQ(notes(), 1) << "said once a run";
}

TEST_F(CustomShipStyleWndTest, ASlotTakesTheChosenDesignAndADoubleClickChangesItAtOnce) {
    RegisterShipConfigFolders(false, nullptr);
    auto make = [&](const char* name, const char* model, int32_t id, bool isTemplate) {
        auto* design = new classShipTypes;
        design->name = name;
        design->displayName = name;
        design->model = model;
        design->designId = id;
        design->isTemplate = isTemplate ? 1 : 0;
        design->AddToList(isTemplate ? galaxy->shipTemplates : galaxy->shipTypes);
        return design;
    };
    make("ColonyShipTemplate1_t", "ColonyShip", 1, true);
    make("FrigateTemplate2_t", "Frigate", 2, true);
    classShipTypes* mine = make("Swift", "Attacker", 3, false);
    classShipTypes* other = make("Bulwark", "Battleship", 4, false);
    ASSERT_EQ(designer->BeginEdit("Custom Race", true), 1);
    GetCustomRace()->shipStyle = galaxy->GetShipStyle(0);
    styles->ResetAllTemplates();
    styles->Show();
    CCustomListBox* slots = styles->StyleList();
    CCustomListBox* available = styles->AvailableList();
    ASSERT_NE(slots, nullptr);
    ASSERT_NE(available, nullptr);
    ASSERT_NE(styles->StyleEntry(ShipRole::ColonyShip), nullptr);
    CCustomShipStyleEntryWnd* frigate2 = styles->StyleEntry(ShipRole::Frigate + 1);
    ASSERT_NE(frigate2, nullptr);
    EXPECT_EQ(frigate2->GetTitle(), FormatText(GameString("CustomShipStyleWnd", "Frigate"), 2));
    EXPECT_EQ(frigate2->GetSecondLine(), "FrigateTemplate2_t");
    EXPECT_EQ(frigate2->GetTemplateGroup(), ShipRole::Frigate);
    EXPECT_EQ(frigate2->GetTemplateSlot(), 1);
    EXPECT_EQ(styles->StyleEntry(ShipRole::Battleship), nullptr) << "a slot without a design has no entry";
    ASSERT_NE(styles->AvailableEntry(mine->designId), nullptr);
    // Showing the screen chose the first slot, the colony ship, and previews it.
    ASSERT_NE(slots->GetSelectedEntry(), nullptr);
    EXPECT_EQ(slots->GetSelectedEntry()->GetEntryData(), ShipRole::ColonyShip);
    ISceneNode* model = styles->Preview() != nullptr ? styles->Preview()->GetModelNode() : nullptr;
    ASSERT_NE(model, nullptr) << "the preview shows the colony ship";
    model->Release();
    // It stands on the grid picture in the interface colour.
    ISceneNode* grid = styles->Preview()->GetBackgroundNode();
    ASSERT_NE(grid, nullptr);
    IColoredNode* tint = nullptr;
    ASSERT_TRUE(grid->QueryInterface(IID_IColoredNode, reinterpret_cast<void**>(&tint)) && tint != nullptr);
    gfx::Color gridColour;
    tint->GetColor(0, &gridColour);
    tint->Release();
    const uint32_t interface = GetInterfaceColor();
    EXPECT_NEAR(gridColour.r, static_cast<float>((interface >> 16) & 0xFF) / 255.0f, 1e-4f);
    EXPECT_NEAR(gridColour.g, static_cast<float>((interface >> 8) & 0xFF) / 255.0f, 1e-4f);
    EXPECT_NEAR(gridColour.b, static_cast<float>(interface & 0xFF) / 255.0f, 1e-4f);
    // A slot shows the designs of its design's hull size; its own design is no available design
    // here, so the first of them is chosen.
    styles->SelectSlot(ShipRole::Frigate + 1);
    EXPECT_EQ(available->GetGroupFilter(), frigate2->GetGroup());
    for (CCustomListBoxEntry* shown : available->ShownEntries()) {
        EXPECT_EQ(shown->GetGroup(), frigate2->GetGroup());
    }
    ASSERT_NE(available->GetSelectedEntry(), nullptr);
    available->SelectEntry(styles->AvailableEntry(mine->designId), 0);
    styles->ChangeTemplate();
    EXPECT_EQ(styles->EditedStyle().GetTemplate(ShipRole::Frigate + 1, 0), mine);
    EXPECT_EQ(styles->EditedStyle().GetTemplateName(ShipRole::Frigate + 1), "Swift");
    EXPECT_EQ(frigate2->GetShipDesign(), mine);
    EXPECT_EQ(frigate2->GetSecondLine(), "Swift");
    // A double click on a design changes the chosen slot at once.
    CCustomShipStyleEntryWnd* bulwark = styles->AvailableEntry(other->designId);
    ASSERT_NE(bulwark, nullptr);
    ASSERT_TRUE(DoubleClickWindow(*bulwark));
    EXPECT_EQ(styles->EditedStyle().GetTemplate(ShipRole::Frigate + 1, 0), other);
    EXPECT_EQ(slots->GetSelectedEntry(), frigate2) << "the slot stays chosen";
    WriteShot(*styles, "CustomShipStyleWnd_slots.png");
    // The preview's ship is lit in the race's gold, not a dark shape on the grid (whose lines are
    // bluish): count the warm pixels the shot has in the preview.
    EXPECT_GT(WarmPixelsIn(styles->Preview()->GetScreenRect()), 400);
    // Default puts the slot back to its template, and its entry shows it.
    ClickControl(*styles, "ShipList_Default_Button");
    EXPECT_EQ(styles->EditedStyle().GetTemplateName(ShipRole::Frigate + 1), "FrigateTemplate2_t");
    EXPECT_EQ(frigate2->GetSecondLine(), "FrigateTemplate2_t");
    // The rows' thumbnails are recorded and let go with the lists when a game begins.
    const std::vector<std::string> thumbnails = styles->ThumbnailNames();
    EXPECT_FALSE(thumbnails.empty());
    for (const std::string& name : thumbnails) {
        EXPECT_TRUE(IsTextureCached(name.c_str())) << name;
    }
    ASSERT_NE(styles->StyleEntry(ShipRole::ColonyShip), nullptr);
    EXPECT_FALSE(styles->StyleEntry(ShipRole::ColonyShip)->GetThumbnailName().empty()) << "the colony slot has one";
    styles->ReleasePreviews();
    EXPECT_EQ(slots->GetEntryCount(), 0);
    EXPECT_EQ(available->GetEntryCount(), 0);
    EXPECT_TRUE(styles->ThumbnailNames().empty());
    for (const std::string& name : thumbnails) {
        EXPECT_FALSE(IsTextureCached(name.c_str())) << name;
    }
    ResetShipConfigRegistry();
}

} // namespace
