// The generated layout packages as the screens load them: through the layout registry, the parser
// and the control set, on the off-screen OpenGL device at 1024 x 768 and 1280 x 1024, with the
// shipped fonts and tooltips. Every control a screen looks up is there, on screen, logged about by
// nothing; its texts fit; a screenshot of each is written into the build folder.
#include "ContentTestSupport.h"

#include "Window/BinkMovieWin.h"
#include "Window/EditFieldWin.h"
#include "Window/MWinEditFields.h"
#include "Window/ToolTipWin.h"

#include "Foundation/StringTable.h"

#include "Platform/Gfx/TextureIO.h"

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// A stand-in window for the screens' own control kinds, made so the layout's objects become
// windows while their screens are not part of this test.
MWin* MakeOwnKindWindow(MWin* parent, MemManager*, uint32_t id, EditFieldDesc*, uint32_t*, gfx::Device*) {
    // The unnamed parameters are ignored: whatever kind the layout asks for, the result is a plain
    // MWin that has only its parent and its id. The raw pointer goes back to the control set that
    // called, and nothing here keeps a copy.
    auto* w = new MWin(parent);
    w->SetId(id);
    return w;
}

// One package under test. The test reads the lists in the order of the fields: the own kinds
// apart, which are registered before the layout loads, the controls are looked up first and the
// texts are measured last.
struct PackageCase {
    const char* path; // as the screen passes it
    // Each name has to lead to a real window, so a font or a list entry, which makes none, doesn't
    // belong here.
    std::vector<const char*> controls;
    // Type names the layout uses beyond the stock controls and the movie window; empty when the
    // package needs none.
    std::vector<const char*> ownKinds;
    // (control, the longest text the screen puts there)
    std::vector<std::pair<const char*, const char*>> texts;
};

// The table is built on the first call and then stays put, so the test body and the test-name
// lambda can both call this at any time, and references to its rows remain valid. A row's position
// is its test parameter, which ties the number of rows to the range given at the instantiation
// below.
const std::vector<PackageCase>& Packages() {
    static const std::vector<PackageCase> cases = {
        {"screens\\MessageBoxWnd.dxpack",
         {"MessageBox_Back", "MessageBox_Title", "MessageBox_FText_Container", "MessageBox_PictureFrame",
          "MessageBox_Entry_Value", "MessageBox_Button_OK", "MessageBox_Button_Cancel"},
         {},
         {{"MessageBox_Button_OK", "Done"},
          {"MessageBox_Button_Cancel", "Cancel"},
          {"MessageBox_Title", "The council has reached a decision"}}},
        {"screens\\TitleWnd.dxpack",
         {"TitleWnd_Bink_Window", "TitleWnd_Back", "TitleWnd_Logo", "Title_Version_Title", "Title_Loading_Title",
          "Title_Startup_Mask", "TitleWnd_Progress_Anim_Window", "NewGame_Btn", "ContinueGame_Btn", "SaveGame_Btn",
          "Campaign_Btn", "Larkmor_Btn", "Tournament_Btn", "Options_Btn", "Totorial_Btn", "Credits_Btn", "Scores_Btn",
          "Quit_Btn"},
         {"BitstripAnimWindow"},
         {{"NewGame_Btn", "New Game"},
          {"ContinueGame_Btn", "Continue Game"},
          {"SaveGame_Btn", "Save / Load Game"},
          {"Tournament_Btn", "Tournaments"},
          {"Scores_Btn", "High Scores"},
          {"Title_Loading_Title", "Loading"},
          {"Title_Version_Title", "Version 1.00.0000"}}},
        {"screens\\LoadingWnd.dxpack",
         {"MessageBox_Back", "Loading_Background_Picture", "Loading_Bottom_Title", "Loading_Picture_Container",
          "Loading_Campaing_Picture", "Loading_Hint_Container", "Loading_Hint_Title", "Loading_Hint_Text"},
         {},
         {{"Loading_Bottom_Title", "Loading Game: The Long Way Home"}, {"Loading_Hint_Title", "Hint"}}},
        {"screens\\CameraControlWnd.dxpack",
         {"Camera_Control_Back", "Camera_Rotate_Left", "Camera_Rotate_Right", "Camera_Rotate_Up", "Camera_Rotate_Down",
          "Camera_Rotate_Top", "Camera_Rotate_Side", "Camera_Rotate_Front", "Camera_Rotate_Default",
          "Camera_Zoom_Default2", "Camera_Zoom_In", "Camera_Zoom_Out", "Camera_Rotate_Play", "Camera_Points_Toggle"},
         {},
         {}},
    };
    return cases;
}

// "screens\\TitleWnd.dxpack" -> "TitleWnd".
std::string PackageName(const std::string& path) {
    // In "screens\\TitleWnd.dxpack" the separator is at index 7, so the name starts at 8. Without
    // a separator find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole string.
    std::string name = path.substr(path.find_last_of("\\/") + 1);
    // Cuts at the first dot; with no dot, find gives npos and the name is kept whole.
    return name.substr(0, name.find('.'));
}

// Wrapped in a struct so that a width and its height travel as one test parameter; as two separate
// ones, Combine would also pair 1024 with 1024 and 1280 with 768.
struct ScreenSizeCase {
    uint32_t width, height;
};

// The parameter is a row index into Packages() and a screen size, in that order; the body and the
// name lambda both unpack it by position.
class ContentPackages : public ContentScreenFixture,
                        public ::testing::WithParamInterface<std::tuple<size_t, ScreenSizeCase>> {};

TEST_P(ContentPackages, LoadCleanWithEveryControlOnScreenAndTextsThatFit) {
    const PackageCase& c = Packages()[std::get<0>(GetParam())];
    const ScreenSizeCase size = std::get<1>(GetParam());
    // A fatal assertion inside Open only returns from Open, so the macro is needed to stop this
    // test as well.
    ASSERT_NO_FATAL_FAILURE(Open(size.width, size.height));
    auto tips = std::make_unique<StringTable>();
    tips->LoadFiles((ContentDir() + "/Data/English/ToolTips.tips").c_str());
    // Has to come before the move below, which leaves tips empty. An empty table would mean the
    // tooltip file gave nothing.
    ASSERT_GT(tips->GetCount(), 0u);
    SetToolTipTable(std::move(tips));

    // Starts before the screen exists, so that whatever is logged while it is built, loaded,
    // measured and drawn is in the text searched at the end.
    LogCapture log;
    classEditFieldWin screen(GetDesktopWindow());
    screen.SetName("ContentScreen");
    ASSERT_EQ(screen.CreateSprite(device.Get()), gfx::kOk); // texts draw through the screen's sprite
    // The movie type and the package's own kinds must be known to the control set before
    // LoadLayout meets objects of those types.
    RegisterMovieWindowType(*screen.GetControlSet());
    // Counts up so that each kind gets a number of its own: 20000 for the first, 20001 for the
    // next.
    uint32_t number = 20000;
    for (const char* kind : c.ownKinds) {
        ASSERT_EQ(screen.GetControlSet()->RegisterCustomType(number++, &MakeOwnKindWindow, nullptr, nullptr, kind), 0);
    }
    ASSERT_EQ(screen.LoadLayout(c.path, 1), 0) << c.path;
    for (const char* name : c.controls) {
        // The lookup takes two steps, from name to layout id and from id to window. The name is
        // then compared as well, which catches an id that leads to a different window.
        MWin* control = screen.GetField(screen.GetObjId(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_STREQ(control->GetName(), name);
    }
    // Every window the layout made lies on the screen and has a size.
    const WindowRect screenRect{0, 0, static_cast<int32_t>(size.width), static_cast<int32_t>(size.height)};
    // Goes through all the names the layout defined, not just the listed controls, so decorations
    // and containers are checked too.
    for (const auto& [name, layoutId] : screen.GetObjIdMap()) {
        MWin* control = screen.GetField(layoutId);
        if (control == nullptr) {
            continue; // fonts and list entries make no window
        }
        const WindowRect& r = control->GetScreenRect();
        EXPECT_GT(r.right - r.left, 0) << name;
        EXPECT_GT(r.bottom - r.top, 0) << name;
        // Touching the edge is allowed: at 1024 x 768 a window with right = 1024 passes and one
        // with right = 1025 fails.
        EXPECT_TRUE(r.left >= screenRect.left && r.top >= screenRect.top && r.right <= screenRect.right &&
                    r.bottom <= screenRect.bottom)
            << name << " at " << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
    }
    for (const auto& [name, text] : c.texts) {
        MWin* control = screen.GetField(screen.GetObjId(name));
        ASSERT_NE(control, nullptr) << name;
        // The text is measured by font name, so a control without one can't be checked any
        // further.
        ASSERT_FALSE(control->GetFontName().empty()) << name << " has no font";
        control->SetText(text);
        // Far larger than any box on either screen, so the result is the text's natural width and
        // not one limited by the control. The call writes the width into this rectangle and
        // returns the height.
        WindowRect measured{0, 0, 10000, 10000};
        const int32_t height =
            fonts.CalcTextRect(control->GetFontName().c_str(), text, &measured, 0x20 /* single line */);
        // Only the width and height of this rectangle are used, so its origin doesn't matter.
        const WindowRect& box = control->GetRect();
        // Without this, a measurement that gave zero would pass the two upper limits below.
        EXPECT_GT(height, 0) << name;
        EXPECT_LE(measured.right - measured.left, box.right - box.left) << name << ": \"" << text << "\"";
        EXPECT_LE(height, box.bottom - box.top) << name << ": \"" << text << "\"";
    }
    screen.Show();
    // The picture is taken after the texts are set, so it shows the longest ones. The size is part
    // of the name, as in TitleWnd_1024x768.png, which keeps the two runs from overwriting each
    // other.
    WriteShot(screen,
              PackageName(c.path) + "_" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png");

    const std::string text = log.Text();
    // Plain substrings, matched with their exact case anywhere in the log. If the wording of one
    // of these messages changes, it has to change here too, or the check passes without testing
    // anything.
    for (const char* fault : {"Cannot find OBJID", "Error parsing", "Unknown edit field", "Texture Painter is NULL",
                              "Failed to create texture painter", "Could not parse", "wrong size", "out of bounds"}) {
        EXPECT_EQ(text.find(fault), std::string::npos) << fault << " in the log:\n" << text;
    }
}

// Range leaves out its end, so 0 to 4 gives rows 0, 1, 2 and 3, and with two sizes eight tests. A
// row added to Packages() runs only once this bound is raised.
INSTANTIATE_TEST_SUITE_P(AtBothScreenSizes, ContentPackages,
                         ::testing::Combine(::testing::Range<size_t>(0, 4),
                                            ::testing::Values(ScreenSizeCase{1024, 768}, ScreenSizeCase{1280, 1024})),
                         [](const auto& info) {
                             // GoogleTest wants unique names made of letters, digits and
                             // underscores, hence the bare package name. The width alone, as in
                             // TitleWnd_1024, is enough to tell the two sizes apart.
                             return PackageName(Packages()[std::get<0>(info.param)].path) + "_" +
                                    std::to_string(std::get<1>(info.param).width);
                         });

TEST_F(ContentScreenFixture, TooltipsOfAPackageReachItsControls) {
    ASSERT_NO_FATAL_FAILURE(Open(1024, 768));
    auto tips = std::make_unique<StringTable>();
    tips->LoadFiles((ContentDir() + "/Data/English/ToolTips.tips").c_str());
    SetToolTipTable(std::move(tips));
    classEditFieldWin screen(GetDesktopWindow());
    // No sprite is created for this screen, since the test neither draws nor measures anything.
    ASSERT_EQ(screen.LoadLayout("screens\\MessageBoxWnd.dxpack", 1), 0);
    MWin* ok = screen.GetField(screen.GetObjId("MessageBox_Button_OK"));
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(ok->GetToolTip(), nullptr);
    // Compared word for word, so rewording this button's shipped tooltip means changing this line.
    EXPECT_STREQ(ok->GetToolTip(), "Closes the message.");
}

// The windows that stand over another screen and wait for the player (message boxes, alerts and
// reports, the trade window and its popups, the buy, save and load, options and other dialogs) and
// the full screens over the main screen (colony, starport, shipyard, ship design, research, empire,
// foreign and the rest): their panel is opaque, so the screen behind, its text too, does not show
// through. Each back, without its controls, drawn over black and over white, is the same colour
// (one level of rounding aside): even the bright text of the screen behind leaves no trace on it.
TEST_F(ContentScreenFixture, DialogPanelsHideTheScreenBehindThem) {
    ASSERT_NO_FATAL_FAILURE(Open(1024, 768));
    // Each row holds the package path, the name of its back window and the own kinds to register
    // before loading.
    const std::vector<std::tuple<const char*, const char*, std::vector<const char*>>> dialogs = {
        {"screens\\TradeWnd.dxpack", "Trade_Back", {}},
        {"screens\\TradeNumbersPopupsWnd.dxpack", "Trade_Numbers_Back", {}},
        {"screens\\TradePopupListWnd.dxpack", "Trade_List_Popup_Back", {}},
        {"screens\\DomesticWnd.dxpack", "Domestic_Window_Back", {"PropertyPage"}},
        {"screens\\ResearchWnd.dxpack", "Research_Screen_Back", {"TechTreeViewWindow"}},
        {"screens\\PurchaseWnd.dxpack", "PurchaseWnd_Screen_Mask", {}},
        {"screens\\SCENARIOWND.dxpack", "Scenario_Back", {}},
        {"screens\\MessageBoxWnd.dxpack", "MessageBox_Back", {}},
        {"screens\\AlertWnd.dxpack", "Alert_Window_Back", {}},
        {"screens\\EventWnd.dxpack", "Event_Window_Back", {"ModelViewWindow"}},
        {"screens\\RallyPointWnd.dxpack", "Rally_Window_Back", {"MiniMap"}},
        {"screens\\DavudiVizuzidWnd.dxpack", "DV_Window_Back", {}},
        {"screens\\OptionsWnd.dxpack", "Options_Window", {}},
        {"screens\\QuarterlyWnd.dxpack", "Quarterly_Window_Back", {}},
        {"screens\\QuickProjectWnd.dxpack", "QuickProject_Window_Back", {}},
        {"screens\\SaveItemWnd.dxpack", "SaveItem_Back", {}},
        {"screens\\TroopLoadWnd.dxpack", "TroopLoad_Window_Back", {}},
        {"screens\\SaveGameWnd.dxpack", "SaveGames_Window", {}},
        {"screens\\ElectionWnd.dxpack", "ElectionWnd_BG", {"Senate"}},
        {"screens\\ShipDetailsWnd.dxpack", "Ship_Details_Screen_Back", {"ModelViewWindow"}},
        {"screens\\AlienMsgWnd.dxpack", "AlienMsg_Window_Back", {}},
        {"screens\\GNNWnd.dxpack", "GNN_Window_Back", {}},
        {"screens\\AchievementWnd.dxpack", "Achievement_Window_Back", {"SceneViewWindow"}},
        {"screens\\RaceLegendWnd.dxpack", "Ledgend_Diologue_Back", {}},
        {"screens\\EthicsWnd.dxpack", "Ethics_BG", {}},
        {"screens\\FleetManagerWnd.dxpack", "FleetMan_Back", {}},
        {"screens\\MiningBaseWnd.dxpack", "MiningBase_Back", {"SceneViewWindow"}},
        {"screens\\StarbaseWnd.dxpack", "StarBase_Back", {"ModelViewWindow"}},
        {"screens\\InvasionOptionsWnd.dxpack", "Invasion_Window_Back", {"ModelViewWindow"}},
        {"screens\\TechDetailsWnd.dxpack", "Tech_Details_Back", {}},
        {"screens\\UpgradeWnd.dxpack", "Upgrade_Diologue_Back", {"ModelViewWindow"}},
        {"screens\\ShipDesignFocusWnd.dxpack", "Ship_Focus_Screen_Back", {}},
        {"screens\\ImprovmentSummaryWnd.dxpack", "Improvments_Window_Back", {}},
        {"screens\\PlaceAgentWnd.dxpack", "PlaceAgnet_Window_Back", {"MapWindow"}},
        {"screens\\StarbaseDetailsWnd.dxpack", "Starbase_Details_Screen_Back", {"ModelViewWindow"}},
        {"screens\\GovernorWnd.dxpack", "Governor_BG", {}},
        {"screens\\ColorPickerWnd.dxpack", "ColorPicker_Back", {"ColorPalette"}},
        {"screens\\BrowseWnd.dxpack", "Browse_Window", {}},
        {"screens\\HighScoresWnd.dxpack", "High_Scores_Window", {}},
        {"screens\\CampaignSaveListWnd.dxpack", "SaveGames_Window", {}},
        {"screens\\CampaignVictoryWnd.dxpack", "Campaign_Victory_Back", {}},
        {"screens\\CombatWnd.dxpack", "Combat_Window_Back", {}},
        {"screens\\DomesticGovntWnd.dxpack", "DGovernment_BG", {"Senate"}},
        {"screens\\MiniMapWnd.dxpack", "MiniMap_Back", {"MiniMap"}},
        {"screens\\FleetReportWnd.dxpack", "FleetReport_Container", {}},
        {"screens\\PlanetWnd.dxpack", "Planet_Screen_Back", {"MapWindow", "ModelViewWind"}},
        {"screens\\PlanetDetailsWnd.dxpack", "Planet_Details_Screen_Background", {"SceneViewWindow"}},
        {"screens\\StarportWnd.dxpack", "StarPort_Screen_Back", {"ModelViewWindow", "CameraControl"}},
        {"screens\\ShipYardWnd.dxpack", "ShipYard_Screen_Back", {"ModelViewWindow", "CameraControl"}},
        {"screens\\ShipDesignWnd.dxpack",
         "SDesign_Screen_Back",
         {"ShipDesignWindow", "ModelViewWindow", "CameraControl"}},
        {"screens\\ShipReportWnd.dxpack", "ShipReport_Back", {"ModelViewWindow", "CameraControl"}},
        {"screens\\InvasionWnd.dxpack", "Invasion_Window_Back", {"MapWindow", "SceneViewWindow"}},
        {"screens\\CivManagerWnd.dxpack", "CivManager_Screen_Background", {"PropertyPage"}},
        {"screens\\ForeignWnd.dxpack", "Foreign_Window_Back", {"PropertyPage"}},
        {"screens\\GraphsWnd.dxpack", "Graphs_Screen_Back", {"GraphWnd"}},
        {"screens\\SummaryWnd.dxpack", "Summary_Screen_Back", {"PropertyPage"}},
    };
    for (const auto& [path, backName, ownKinds] : dialogs) {
        // Adds the package path to any failure in this pass, since the assertions below mostly
        // don't name it. A failed ASSERT ends the whole test and leaves the later packages
        // unchecked, while a failed EXPECT lets the loop go on.
        SCOPED_TRACE(path);
        classEditFieldWin screen(GetDesktopWindow());
        ASSERT_EQ(screen.CreateSprite(device.Get()), gfx::kOk);
        RegisterMovieWindowType(*screen.GetControlSet());
        // Starts again for each package, along with the new screen.
        uint32_t number = 20000;
        for (const char* kind : ownKinds) {
            ASSERT_EQ(screen.GetControlSet()->RegisterCustomType(number++, &MakeOwnKindWindow, nullptr, nullptr, kind),
                      0);
        }
        ASSERT_EQ(screen.LoadLayout(path, 0), 0);
        MWin* back = screen.GetField(screen.GetObjId(backName));
        ASSERT_NE(back, nullptr) << backName;
        screen.Show();
        // Ends at the first index that has no child. It relies on Hide leaving the child in the
        // list; if hiding removed it, the rising index would skip every second one.
        for (int32_t i = 0; MWin* child = back->GetChildLocked(i); ++i) {
            child->Hide(0);
        }
        // The centre of the back is the sample point: a back that fills 1024 x 768 is read at 512,
        // 384. The children had to be hidden first, or one lying there would be measured instead
        // of the panel.
        const WindowRect r = back->GetScreenRect();
        const int32_t x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        uint32_t seen[2] = {0, 0};
        for (int ground = 0; ground < 2; ++ground) {
            // Both grounds are fully opaque and differ only in colour. Clearing on each pass also
            // removes the previous drawing, so the second sample owes nothing to the first.
            device->Clear(0, nullptr, gfx::clear::Target, ground == 0 ? 0xFF000000u : 0xFFFFFFFFu, 1.0f, 0);
            ASSERT_EQ(device->BeginScene(), gfx::kOk);
            SetInterfaceDrawingStates(device.Get());
            screen.Render(device.Get(), &fonts);
            ASSERT_EQ(device->EndScene(), gfx::kOk);
            // Read only once the scene has ended, when the drawing for this ground is complete.
            seen[ground] = ReadShotPixels().At(x, y);
        }
        // Takes the three colour bytes one at a time and leaves out the top byte, alpha, which
        // says nothing about the colour seen.
        for (int shift : {0, 8, 16}) {
            const int32_t dark = static_cast<int32_t>((seen[0] >> shift) & 0xFF);
            const int32_t light = static_cast<int32_t>((seen[1] >> shift) & 0xFF);
            // A panel of opacity a lets (1 - a) * 255 of the white through. At 90 percent, a
            // channel of 100 comes out near 90 over black and 115 over white, a difference of
            // about 25, which fails; an opaque panel gives 0. The values are signed so that a
            // light sample below the dark one gives a small negative number and doesn't wrap.
            EXPECT_LE(light - dark, 1) << std::hex << seen[0] << " over black, " << seen[1]
                                       << " over white: the screen behind shows through";
        }
    }
}

} // namespace
