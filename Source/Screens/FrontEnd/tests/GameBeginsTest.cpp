// The front end hears that a game begins through the shell's notice: the ship style designer lets
// go of its lists and the thumbnails it made for them.
#include "FrontEndTestSupport.h"

#include "Rules/ShipDesignFile.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"
#include "Screens/FrontEnd/CustomRaceWnd.h"
#include "Screens/FrontEnd/CustomShipStyleEntryWnd.h"
#include "Screens/FrontEnd/CustomShipStyleWnd.h"
#include "Screens/FrontEnd/FrontEndScreens.h"
#include "Shell/GameFlowCommands.h"
#include "TestSupport/SmallGalaxy.h"
#include "Window/CustomListBox.h"
#include "Window/TextureCache.h"

namespace {

// Fixture with a small galaxy and two screens registered by class name. SetCreatedScreen gets raw
// pointers while the unique_ptrs below keep ownership, so TearDown detaches the screens from the
// desktop before it frees them.
class GameBeginsTest : public FrontEndTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrontEndTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(MakeSmallGalaxy(galaxy));
        LoadShippedRaces();
        // Loading a single style file fixes the count at 1, so index 0 is the one style that both
        // the window and the custom race use.
        LoadShippedShipStyles({"DividezEmpire.xml"});
        ASSERT_EQ(galaxy->GetShipStyleCount(), 1);
        designer = std::make_unique<CCustomRaceWnd>(GetDesktopWindow());
        SetCreatedScreen("CCustomRaceWnd", designer.get());
        styles = std::make_unique<CCustomShipStyleWnd>(GetDesktopWindow());
        SetCreatedScreen("CCustomShipStyleWnd", styles.get());
        // The element type is spelled out because the two pointers have different classes, and a
        // plain braced list of them would not deduce a common type.
        for (classEditFieldWin* w : std::initializer_list<classEditFieldWin*>{designer.get(), styles.get()}) {
            ASSERT_EQ(w->CreateSprite(device.Get()), gfx::kOk);
        }
        styles->EditStyle(galaxy->GetShipStyle(0));
        InstallFrontEndScreens(&link);
    }
    void TearDown() override {
        InstallFrontEndScreens(nullptr);
        for (classEditFieldWin* w : std::initializer_list<classEditFieldWin*>{designer.get(), styles.get()}) {
            GetDesktopWindow()->RemoveChild(w);
        }
        styles.reset();
        designer.reset();
        ResetShipConfigRegistry();
        // The galaxy goes after the screens, since the style window was handed a pointer to one of
        // its styles.
        DestroySmallGalaxy(galaxy);
        FrontEndTest::TearDown();
    }

    FrontEndScreensLink link;
    std::unique_ptr<classGalaxy> galaxy;
    std::unique_ptr<CCustomRaceWnd> designer;
    std::unique_ptr<CCustomShipStyleWnd> styles;
};

TEST_F(GameBeginsTest, StartingAGameReleasesTheShipStyleDesignersThumbnails) {
    RegisterShipConfigFolders(false, nullptr);
    auto* colony = new classShipTypes;
    colony->name = colony->displayName = "ColonyShipTemplate1_t";
    colony->model = "ColonyShip";
    colony->designId = 1;
    colony->isTemplate = 1;
    // The template joins the galaxy's list as a raw pointer, and the test never deletes it.
    colony->AddToList(galaxy->shipTemplates);
    ASSERT_EQ(designer->BeginEdit("Custom Race", true), 1);
    GetCustomRace()->shipStyle = galaxy->GetShipStyle(0);
    styles->ResetAllTemplates();
    styles->Show();
    ASSERT_NE(styles->StyleList(), nullptr);
    ASSERT_GT(styles->StyleList()->GetEntryCount(), 0);
    // The names are copied before the game begins, because the window's own list is empty
    // afterwards and the cache still has to be asked about the old names.
    const std::vector<std::string> thumbnails = styles->ThumbnailNames();
    ASSERT_FALSE(thumbnails.empty()) << "the colony ship's slot has a thumbnail";
    // Each name must be cached now, or the later check that it is gone would prove nothing.
    for (const std::string& name : thumbnails) {
        EXPECT_TRUE(IsTextureCached(name.c_str())) << name;
    }
    // The shell begins play of the new galaxy.
    UIBeginGameHelper();
    EXPECT_EQ(styles->StyleList()->GetEntryCount(), 0);
    EXPECT_EQ(styles->AvailableList()->GetEntryCount(), 0);
    EXPECT_TRUE(styles->ThumbnailNames().empty());
    for (const std::string& name : thumbnails) {
        EXPECT_FALSE(IsTextureCached(name.c_str())) << name;
    }
    // Without the designer made, a game still begins.
    SetCreatedScreen("CCustomShipStyleWnd", nullptr);
    // Only the registration was cleared: the fixture still owns the window, so TearDown can remove
    // it as usual.
    UIBeginGameHelper();
    EXPECT_TRUE(capture.Contains("UIBeginGameHelper: New Game Started"));
}

} // namespace
