// The options screen built from its packages against a temporary Prefs.ini: where the entries go,
// what a change writes and puts into effect, the presets, the restart list and the values read
// back clamped to their ranges.
#include "FrontEndTestSupport.h"

#include "Foundation/IniSettings.h"
#include "Graphics/AsteroidGraphic.h"
#include "Graphics/GraphicsUtilities.h"
#include "Graphics/LitNode.h"
#include "Graphics/PlanetoidGraphic.h"
#include "Graphics/ShipDamageIndicator.h"
#include "Graphics/ShipGraphic.h"
#include "MapView/3DWindow.h"
#include "Rendra/SceneNode.h"
#include "Shell/ShellModelHooks.h"
#include "Screens/FrontEnd/FrontEndScreens.h"
#include "Screens/FrontEnd/OptionsEntryWnd.h"
#include "Screens/FrontEnd/OptionsWnd.h"
#include "Window/CustomListBox.h"
#include "Window/SliderWin.h"
#include "Window/SpinnerWin.h"
#include "Window/TestSupport/ScreenInput.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// A lit scene node, to read the ambient colour the lit graphics are drawn with.
class AmbientProbeNode : public CSceneNode, public CLitNode {
public:
    bool QueryInterface(const CoreGuid& iid, void** out) override { return CSceneNode::QueryInterface(iid, out); }
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
};

class OptionsWndTest : public FrontEndTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrontEndTest::SetUp());
        Shell().maxMultisampleType = 4;
    }
    void TearDown() override {
        if (screen) {
            GetDesktopWindow()->RemoveChild(screen.get());
            screen.reset();
        }
        // The graphics switches the screen set, back to their start.
        CLitNode::ResetGlobalAmbient();
        CShipGraphic::Switches().specularIntensity = 1.0f;
        CShipGraphic::Switches().animatedComponents = true;
        CAsteroidGraphic::SetSpecularIntensity(1.0f);
        CPlanetoidGraphic::Switches().forceNoCityLights = false;
        LevelOfDetailDistance() = 800.0f;
        FrontEndTest::TearDown();
    }
    void Make() {
        screen = std::make_unique<COptionsWnd>(GetDesktopWindow());
        SetCreatedScreen("COptionsWnd", screen.get());
        ASSERT_EQ(screen->CreateSprite(device.Get()), gfx::kOk);
        screen->UseDisplaySizes({{800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}, {0, 0}});
        screen->Show();
    }
    // What the file holds, read afresh.
    int32_t FileValue(const char* section, const char* key, int32_t fallback = -99) {
        IniSettings file(GameFolders().Preferences().GetPath());
        return file.GetInt(section, key, fallback);
    }
    void ClickBox(const char* section, const char* key) {
        auto* entry = dynamic_cast<CCheckboxOptionsEntryWnd*>(screen->FindOptionEntry(section, key));
        ASSERT_NE(entry, nullptr) << key;
        // The player first opens the tab that holds the option.
        MWin* box = entry->GetField(entry->GetObjId("Options_Checkbox"));
        ASSERT_NE(box, nullptr);
        for (int32_t tab = 0; tab < 4 && !WhyNotClickable(*box).empty(); ++tab) {
            Click(*screen, screen->TabId(tab));
        }
        ClickControl(*entry, "Options_Checkbox");
    }
    int32_t BoxValue(const char* section, const char* key) {
        auto* entry = dynamic_cast<CCheckboxOptionsEntryWnd*>(screen->FindOptionEntry(section, key));
        return entry != nullptr ? entry->GetValue() : -1;
    }
    void MoveSlider(const char* section, const char* key, int32_t value) {
        auto* entry = dynamic_cast<CSliderOptionsEntryWnd*>(screen->FindOptionEntry(section, key));
        ASSERT_NE(entry, nullptr) << key;
        entry->Slider()->SetValue(value);
        entry->OnEvent(nullptr, EventCode(wevent::ValueChanged, entry->GetObjId("Options_Entry_Slider")), 0, 0);
    }
    // The player drags the slider's thumb toward one end of its track, past its last step.
    void DragSliderToEnd(const char* section, const char* key, bool toMaximum) {
        auto* entry = dynamic_cast<CSliderOptionsEntryWnd*>(screen->FindOptionEntry(section, key));
        ASSERT_NE(entry, nullptr) << key;
        SliderWin* slider = entry->Slider();
        ASSERT_NE(slider, nullptr);
        ASSERT_TRUE(slider->IsHorizontal());
        for (int32_t tab = 0; tab < 4 && !WhyNotClickable(*slider).empty(); ++tab) {
            Click(*screen, screen->TabId(tab));
        }
        int32_t start = 0, end = 0;
        slider->GetThumbGrabSpan(&start, &end);
        const WindowRect& r = slider->GetHitRect();
        const int32_t y = (r.top + r.bottom) / 2;
        const int32_t thumb = r.left + (start + end) / 2;
        DragTo(thumb, y, toMaximum ? r.left + slider->GetTrackLength() + 8 : r.left - 8, y);
    }

    std::unique_ptr<COptionsWnd> screen;
};

TEST_F(OptionsWndTest, EntriesFillTheirTabsColumnByColumn) {
    Make();
    // The sound tab starts with a column break: its first entry stands in the second column.
    EXPECT_EQ(screen->EntryPlace("Header", GameString("OptionsWnd", "Sound")).first, 1);
    for (const char* key : {"MusicVolume", "EventMusicVolume", "SFXVolume", "Sfx", "Music", "EventMusic"}) {
        EXPECT_EQ(screen->EntryPlace("Sound", key).first, 1) << key;
    }
    // The video tab: presets and video in the first column, the performance options after the break.
    EXPECT_EQ(screen->EntryPlace("Video", "Preset").first, 0);
    EXPECT_EQ(screen->EntryPlace("Video", "SpecularIntensity").first, 0);
    EXPECT_EQ(screen->EntryPlace("Video", "GfxForceTnL").first, 1);
    // The game tab: prompts, then the game options from the second column on.
    EXPECT_EQ(screen->EntryPlace("Prompts", "ShowAnomalyPopup").first, 0);
    EXPECT_EQ(screen->EntryPlace("GameOptions", "EnableMods").first, 1);
    EXPECT_EQ(screen->EntryPlace("GameOptions", "ScreenShotFormat").first, 2) << "what overflows goes to the third";
    EXPECT_EQ(screen->EntryPlace("Nowhere", "Nothing"), (std::pair{-1, -1}));
    EXPECT_EQ(screen->FindOptionEntry("Nowhere", "Nothing"), nullptr);
    // Each tab shows only its own entries.
    const char* shots[] = {"OptionsWnd_Game.png", "OptionsWnd_Display.png", "OptionsWnd_Sound.png",
                           "OptionsWnd_Video.png"};
    for (int32_t tab = 0; tab < 4; ++tab) {
        Click(*screen, screen->TabId(tab));
        EXPECT_EQ(screen->GetCurrentTab(), tab);
        EXPECT_EQ(screen->Column(0)->GetGroupFilter(), tab + 1);
        WriteShot(*screen, shots[tab]);
    }
    EXPECT_EQ(screen->PackageParseCount(), 6) << "six entry packages, each parsed once";
    EXPECT_FALSE(capture.Contains("String Not Found")) << capture.Text();
    EXPECT_FALSE(capture.Contains("Cannot find OBJID")) << capture.Text();
}

// "Build a launched ship's design again" reaches only ships that leave their planet: a new ship that
// waits in orbit keeps its colony's order (the game's own rule), and the option's tooltip says so.
TEST_F(OptionsWndTest, TheRebuildOptionTellsThatAShipWaitingInOrbitKeepsItsOrder) {
    Make();
    auto* entry = dynamic_cast<CCheckboxOptionsEntryWnd*>(screen->FindOptionEntry("GameOptions", "AutoBuild"));
    ASSERT_NE(entry, nullptr);
    for (const char* control : {"Options_ListEntry_Title", "Options_Checkbox"}) {
        MWin* w = entry->GetField(entry->GetObjId(control));
        ASSERT_NE(w, nullptr) << control;
        ASSERT_NE(w->GetToolTip(), nullptr) << control;
        EXPECT_NE(std::string(w->GetToolTip()).find("waits in orbit"), std::string::npos) << w->GetToolTip();
    }
    // An option whose title says all it does has no tooltip of its own.
    auto* grid = dynamic_cast<CCheckboxOptionsEntryWnd*>(screen->FindOptionEntry("Display", "DrawGrid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetField(grid->GetObjId("Options_Checkbox"))->GetToolTip(), nullptr);
    EXPECT_FALSE(capture.Contains("String Not Found")) << capture.Text();
}

// Each tab's first column holds what comes before its column break, down to the last entry, whole:
// the display tab's last heading (ship movement) and its check box stand in the first column,
// inside the column's frame, and its battles begin the second.
TEST_F(OptionsWndTest, TheDisplayTabsLastHeadingAndItsControlStandWholeInTheFirstColumn) {
    Make();
    Click(*screen, screen->TabId(1));
    const std::string heading = GameString("OptionsWnd", "ShipMovement");
    EXPECT_EQ(screen->EntryPlace("Header", heading).first, 0);
    EXPECT_EQ(screen->EntryPlace("GameOptions", "WatchAutoPilot").first, 0);
    EXPECT_EQ(screen->EntryPlace("Header", GameString("OptionsWnd", "BattleOptions")).first, 1);
    COptionsEntryWnd* watch = screen->FindOptionEntry("GameOptions", "WatchAutoPilot");
    ASSERT_NE(watch, nullptr);
    const WindowRect& column = screen->Column(0)->GetScreenRect();
    const WindowRect& entry = watch->GetScreenRect();
    EXPECT_GE(entry.top, column.top);
    EXPECT_LE(entry.bottom, column.bottom) << "the ship movement check box is cut off at the column's foot";
    EXPECT_EQ(watch->IsHiddenInTree(), 0);
}

TEST_F(OptionsWndTest, AClickWritesTheFileAndTheLiveSetting) {
    Make();
    ASSERT_EQ(BoxValue("Display", "ShowTradeRouteLines"), 1);
    ClickBox("Display", "ShowTradeRouteLines");
    EXPECT_EQ(FileValue("Display", "ShowTradeRouteLines"), 0);
    EXPECT_EQ(Shell().switches.showTradeRouteLines, 0);
    ClickBox("Display", "ShowTradeRouteLines");
    EXPECT_EQ(FileValue("Display", "ShowTradeRouteLines"), 1);
    EXPECT_EQ(Shell().switches.showTradeRouteLines, 1);
    // A slider writes every move, the maximum exactly, and its label follows.
    MoveSlider("Display", "BackgroundStars", 5000);
    EXPECT_EQ(FileValue("Display", "BackgroundStars"), 5000);
    EXPECT_EQ(Shell().switches.backgroundStars, 5000);
    auto* stars = dynamic_cast<CSliderOptionsEntryWnd*>(screen->FindOptionEntry("Display", "BackgroundStars"));
    EXPECT_EQ(stars->GetValueText(), "5000");
    MoveSlider("Sound", "MusicVolume", 2500);
    EXPECT_FLOAT_EQ(Shell().switches.musicVolume, 0.25f);
    // Ship damage: the switch the damage effects read.
    ClickBox("GameOptions", "ShowShipDamage");
    EXPECT_EQ(FileValue("GameOptions", "ShowShipDamage"), 0);
    EXPECT_FALSE(CShipDamageIndicator::ShowShipDamage());
    ClickBox("GameOptions", "ShowShipDamage");
    EXPECT_TRUE(CShipDamageIndicator::ShowShipDamage());
}

// The volumes are kept in ten thousandths; their sliders read as percentages, as the screen opens
// and as the player drags them, while a slider of plain numbers keeps its number.
TEST_F(OptionsWndTest, VolumeSlidersReadAsPercentages) {
    Make();
    const auto percent = [](int32_t value) { return std::to_string((value * 100 + 5000) / 10000) + "%"; };
    for (const char* key : {"MusicVolume", "EventMusicVolume", "SFXVolume"}) {
        SCOPED_TRACE(key);
        auto* volume = dynamic_cast<CSliderOptionsEntryWnd*>(screen->FindOptionEntry("Sound", key));
        ASSERT_NE(volume, nullptr);
        EXPECT_EQ(volume->GetValueText(), percent(volume->GetValue())) << "as the screen opens";
        const int32_t before = volume->GetValue();
        ASSERT_NO_FATAL_FAILURE(DragSliderToEnd("Sound", key, false));
        ASSERT_LT(volume->GetValue(), before) << "the drag moved nothing";
        EXPECT_EQ(FileValue("Sound", key), volume->GetValue());
        EXPECT_EQ(volume->GetValueText(), percent(volume->GetValue()));
    }
    WriteShot(*screen, "OptionsVolumes.png");
    auto* stars = dynamic_cast<CSliderOptionsEntryWnd*>(screen->FindOptionEntry("Display", "BackgroundStars"));
    ASSERT_NO_FATAL_FAILURE(DragSliderToEnd("Display", "BackgroundStars", true));
    EXPECT_EQ(stars->GetValueText(), std::to_string(stars->GetValue())) << "a plain number stays a number";
}

TEST_F(OptionsWndTest, TheTacticalMapZoomMovesWhereTheMapHidesItsStarField) {
    Make();
    // At the screen's making the live threshold takes the value read back: 25 by default.
    EXPECT_FLOAT_EQ(MapViewDisplaySettings().starFieldZoomThreshold, 0.75f);
    MoveSlider("Display", "TacticalMapZoom", 40);
    EXPECT_EQ(FileValue("Display", "TacticalMapZoom"), 40);
    EXPECT_FLOAT_EQ(MapViewDisplaySettings().starFieldZoomThreshold, 0.60f);
    MoveSlider("Display", "TacticalMapZoom", 100);
    EXPECT_FLOAT_EQ(MapViewDisplaySettings().starFieldZoomThreshold, 0.0f) << "hidden at every zoom";
    EXPECT_FLOAT_EQ(StarFieldZoomThreshold(0), 1.0f);
    EXPECT_FLOAT_EQ(StarFieldZoomThreshold(-5), 1.0f);
    EXPECT_FLOAT_EQ(StarFieldZoomThreshold(250), 0.0f);
    // The shell reads the setting again at start.
    ApplyMapViewSettings();
    EXPECT_FLOAT_EQ(MapViewDisplaySettings().starFieldZoomThreshold, 0.0f);
    MoveSlider("Display", "TacticalMapZoom", 25);
}

// The graphics options reach the graphics when they change: the lit nodes' ambient colour, the ship
// and asteroid specular factor, the level-of-detail distance, the ships' animated components and
// the planets' city lights.
TEST_F(OptionsWndTest, GraphicsOptionsTakeEffectWhenChanged) {
    Make();
    gfx::Color ambient;
    AmbientProbeNode probe;
    EXPECT_TRUE(CLitNode::IsGlobalAmbientOn()) << "the value read at the screen's making is applied";
    EXPECT_FLOAT_EQ(probe.GetAmbientColor(&ambient)->r, 0.25f);
    // Each slider dragged away from its default; what the file then holds is what the graphics use.
    DragSliderToEnd("Video", "AmbientLight", true);
    const int32_t ambientValue = FileValue("Video", "AmbientLight");
    EXPECT_GT(ambientValue, 25);
    probe.GetAmbientColor(&ambient);
    EXPECT_FLOAT_EQ(ambient.r, static_cast<float>(ambientValue) * 0.01f);
    EXPECT_FLOAT_EQ(ambient.b, static_cast<float>(ambientValue) * 0.01f);
    EXPECT_FLOAT_EQ(ambient.a, 1.0f);

    DragSliderToEnd("Video", "SpecularIntensity", false);
    const int32_t specular = FileValue("Video", "SpecularIntensity");
    EXPECT_LT(specular, 100);
    EXPECT_FLOAT_EQ(CShipGraphic::Switches().specularIntensity, static_cast<float>(specular) * 0.01f);
    EXPECT_FLOAT_EQ(CAsteroidGraphic::SpecularIntensity(), static_cast<float>(specular) * 0.01f);

    DragSliderToEnd("Display", "LevelOfDetailZoomLevel", true);
    const int32_t detail = FileValue("Display", "LevelOfDetailZoomLevel");
    EXPECT_GT(detail, 4);
    EXPECT_FLOAT_EQ(LevelOfDetailDistance(), static_cast<float>(detail) * 248.0f + 200.0f);

    ASSERT_TRUE(CShipGraphic::Switches().animatedComponents);
    ClickBox("Video", "EnableAnimatedComponents");
    EXPECT_FALSE(CShipGraphic::Switches().animatedComponents);
    ASSERT_FALSE(CPlanetoidGraphic::Switches().forceNoCityLights);
    ClickBox("Video", "GfxForceNoCityLights");
    EXPECT_TRUE(CPlanetoidGraphic::Switches().forceNoCityLights);
}

TEST_F(OptionsWndTest, SwitchingAutoLaunchOffClearsRallyPointLaunches) {
    Make();
    ClickBox("GameOptions", "AutoLaunch");
    ClickBox("GameOptions", "RallyPointsUseAutoLaunch");
    ASSERT_EQ(FileValue("GameOptions", "RallyPointsUseAutoLaunch"), 1);
    ClickBox("GameOptions", "AutoLaunch");
    EXPECT_EQ(FileValue("GameOptions", "AutoLaunch"), 0);
    EXPECT_EQ(FileValue("GameOptions", "RallyPointsUseAutoLaunch"), 0);
    EXPECT_EQ(BoxValue("GameOptions", "RallyPointsUseAutoLaunch"), 0);
    // Switching it on changes nothing else.
    ClickBox("GameOptions", "AutoLaunch");
    EXPECT_EQ(FileValue("GameOptions", "RallyPointsUseAutoLaunch"), 0);
}

TEST_F(OptionsWndTest, EachPresetWritesItsSettings) {
    Make();
    struct Case {
        int32_t preset, samples, tnl, cityLights, bump, variety, cursor;
    };
    for (const Case& c : {Case{0, 0, 1, 1, 1, 10, 1}, Case{1, 0, 1, 1, 1, 30, 0}, Case{2, 2, 0, 1, 1, 50, 0},
                          Case{3, 3, 0, 1, 0, 80, 0}, Case{4, 4, 0, 0, 0, 100, 0}}) {
        SCOPED_TRACE(c.preset);
        MoveSlider("Video", "Preset", c.preset);
        EXPECT_EQ(FileValue("Video", "Preset"), c.preset);
        EXPECT_EQ(FileValue("Video", "Multisample"), c.samples);
        EXPECT_EQ(FileValue("Video", "GfxForceTnL"), c.tnl);
        EXPECT_EQ(FileValue("Video", "GfxForceNoCityLights"), c.cityLights);
        EXPECT_EQ(FileValue("Video", "GfxForceNoBump"), c.bump);
        EXPECT_EQ(FileValue("Video", "GfxThrottleFrameRate"), 1);
        EXPECT_EQ(FileValue("Video", "PlanetSurfaceVariety"), c.variety);
        EXPECT_EQ(FileValue("Video", "HardwareMouseCursor"), c.cursor);
        EXPECT_EQ(BoxValue("Video", "GfxForceTnL"), c.tnl);
        EXPECT_EQ(Shell().switches.gfxForceTnL, c.tnl);
        EXPECT_EQ(Shell().switches.multisample, c.samples);
    }
    auto* preset = dynamic_cast<CSliderOptionsEntryWnd*>(screen->FindOptionEntry("Video", "Preset"));
    EXPECT_EQ(preset->GetValueText(), GameString("OptionsWnd", "VidPreset4")) << "a notch shows its step's name";
    // A preset's multisample change is the program's: Multisample is not listed, the Gfx options are.
    const auto& list = screen->RestartList();
    EXPECT_EQ(std::count(list.begin(), list.end(), int16_t{1}), 0);
    EXPECT_EQ(std::count(list.begin(), list.end(), int16_t{64}), 1);
    EXPECT_EQ(std::count(list.begin(), list.end(), int16_t{90}), 1);
}

TEST_F(OptionsWndTest, TheRestartListNamesEachOptionOnceInOrderOfFirstChange) {
    Make();
    // A change that needs no restart leaves no message.
    ClickBox("GameOptions", "GNN");
    screen->Leave();
    EXPECT_TRUE(QueuedTexts().empty());
    screen->Show();
    ClickBox("Video", "GfxForceNoBump");
    MoveSlider("Display", "BackgroundNebulas", 80);
    ClickBox("Video", "GfxForceNoBump");
    ASSERT_EQ(screen->RestartList(), (std::vector<int16_t>{73, 55}));
    const std::string expected = std::string(GameString("OptionsWnd", "NeedsRestart")) + "\n\n" +
                                 GameString("OptionsWnd", "OptionsNeedingRestart") + "\n\n" +
                                 GameString("OptionsWnd", "GfxForceNoBump") + "\n" +
                                 GameString("OptionsWnd", "BackgroundNebulas");
    EXPECT_EQ(screen->RestartMessage(), expected);
    screen->Leave();
    EXPECT_EQ(QueuedTexts(), std::vector<std::string>{expected});
    EXPECT_TRUE(screen->RestartList().empty());
    EXPECT_FALSE(screen->NeedsRestart());
    // Full screen changed by the program is not listed; by the user (the screen opened again) it is.
    screen->Show();
    screen->SetOptionValue("Video", "Fullscreen", 1);
    EXPECT_TRUE(screen->RestartList().empty());
    ClickBox("Video", "Fullscreen");
    EXPECT_EQ(screen->RestartList(), (std::vector<int16_t>{2}));
}

// A game option another screen sets through the front end shows on the options screen's entry.
TEST_F(OptionsWndTest, AnOptionSetThroughTheFrontEndShowsOnItsEntry) {
    Make();
    ASSERT_EQ(GetOptionsScreen(), screen.get());
    GameFolders().Preferences().SetInt("GameOptions", "ShowQuarterlyReport", 1);
    FrontEndScreensLink link;
    EXPECT_TRUE(link.SetGameOption("GameOptions", "ShowQuarterlyReport", 0));
    EXPECT_EQ(BoxValue("GameOptions", "ShowQuarterlyReport"), 0);
    EXPECT_EQ(GameFolders().Preferences().GetInt("GameOptions", "ShowQuarterlyReport", 1), 0);
}

TEST_F(OptionsWndTest, ValuesReadBackAreClampedToTheirRange) {
    IniSettings& prefs = GameFolders().Preferences();
    prefs.SetInt("Video", "Multisample", 9);
    prefs.SetInt("Display", "BackgroundStars", 99999);
    prefs.SetInt("GameOptions", "TurnsBeforeAutoSaving", -3);
    prefs.SetInt("GameOptions", "BattleType", 12);
    prefs.SetInt("Display", "DrawGrid", 7);
    Make();
    EXPECT_EQ(FileValue("Video", "Multisample"), 4) << "above the device's maximum: lowered and written back";
    EXPECT_EQ(Shell().switches.multisample, 4);
    auto* samples = dynamic_cast<CSpinnerOptionsEntryWnd*>(screen->FindOptionEntry("Video", "Multisample"));
    ASSERT_NE(samples, nullptr);
    EXPECT_EQ(samples->Spinner()->GetNumber(), 4);
    EXPECT_EQ(samples->GetFieldText(samples->GetObjId("Options_Entry_Spinner_Title")),
              std::string(GameString("OptionsWnd", "Multisample")) + " 4" + GameString("OptionsWnd", "MultisampleX"));
    EXPECT_EQ(FileValue("Display", "BackgroundStars"), 5000);
    EXPECT_EQ(Shell().switches.backgroundStars, 5000);
    EXPECT_EQ(FileValue("GameOptions", "TurnsBeforeAutoSaving"), 0);
    EXPECT_EQ(FileValue("GameOptions", "BattleType"), 3);
    EXPECT_EQ(FileValue("Display", "DrawGrid"), 1);
    EXPECT_EQ(BoxValue("Display", "DrawGrid"), 1);
}

TEST_F(OptionsWndTest, DisplaySizesFromTenTwentyFourByFiveHundredSixtyEightUp) {
    IniSettings& prefs = GameFolders().Preferences();
    prefs.SetInt("Video", "DisplayWidth", 1280);
    prefs.SetInt("Video", "DisplayHeight", 1024);
    Make();
    auto* sizes = dynamic_cast<CTextSpinnerOptionsEntryWnd*>(screen->FindOptionEntry("Video", "Resolution"));
    ASSERT_NE(sizes, nullptr);
    SpinnerWin* spinner = sizes->Spinner();
    EXPECT_EQ(spinner->GetItemCount(), 4) << "800 X 600 is not offered";
    ASSERT_NE(spinner->GetText(), nullptr);
    EXPECT_STREQ(spinner->GetText(), "1280 X 1024");
    // The user steps to the next size: it is written as the display size.
    spinner->SetIndex(2);
    sizes->OnEvent(nullptr, EventCode(wevent::SpinnerStepped, 0), 2, 0);
    EXPECT_EQ(FileValue("Video", "DisplayWidth"), 1600);
    EXPECT_EQ(FileValue("Video", "DisplayHeight"), 1200);
    EXPECT_EQ(screen->RestartList(), (std::vector<int16_t>{3}));
    // Custom keeps the sizes in the file.
    spinner->SetIndex(3);
    sizes->OnEvent(nullptr, EventCode(wevent::SpinnerStepped, 0), 3, 0);
    EXPECT_EQ(FileValue("Video", "DisplayWidth"), 1600);
}

TEST_F(OptionsWndTest, ASizeNotListedSelectsCustomAndKeepsTheFile) {
    IniSettings& prefs = GameFolders().Preferences();
    prefs.SetInt("Video", "DisplayWidth", 1111);
    prefs.SetInt("Video", "DisplayHeight", 999);
    Make();
    auto* sizes = dynamic_cast<CTextSpinnerOptionsEntryWnd*>(screen->FindOptionEntry("Video", "Resolution"));
    ASSERT_NE(sizes, nullptr);
    EXPECT_STREQ(sizes->Spinner()->GetText(), GameString("OptionsWnd", "CustomResolution"));
    EXPECT_EQ(FileValue("Video", "DisplayWidth"), 1111);
    EXPECT_EQ(FileValue("Video", "DisplayHeight"), 999);
}

TEST_F(OptionsWndTest, WithoutAGameContinueSaveAndRetireAreDisabled) {
    Make();
    for (const char* name : {"Options_Done_Button", "Options_Button_Retire", "Options_Button_Save"}) {
        EXPECT_TRUE(Disabled(*screen, screen->GetObjId(name))) << name;
    }
    EXPECT_FALSE(Disabled(*screen, screen->GetObjId("Options_Button_Quit")));
    // The registered factory makes the screen the shell shows.
    EXPECT_EQ(GetOptionsScreen(), screen.get());
    // Quit without a game asks at once for the window's close, whose teardown stops the workers.
    ASSERT_TRUE(ClickControl(*screen, "Options_Button_Quit"));
    EXPECT_TRUE(capture.Contains("Posting WM_CLOSE message."));
    EXPECT_EQ(Shell().closing.load(), 1);
}

// Without its layout (a damaged or missing package) the screen has no columns: the entries it
// cannot place are let go, and none of them is reached after (the mods entry was refreshed after
// its deletion).
TEST_F(OptionsWndTest, WithoutItsLayoutTheScreenLetsGoOfTheEntriesItCannotPlace) {
    const std::filesystem::path content = std::filesystem::current_path();
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "options-without-layout";
    std::filesystem::create_directories(empty);
    std::filesystem::current_path(empty);
    Make();
    std::filesystem::current_path(content);
    std::filesystem::remove_all(empty);
    EXPECT_EQ(screen->FindOptionEntry("GameOptions", "ModsDir"), nullptr);
    EXPECT_EQ(screen->ModsEntry(), nullptr);
    ApplyModsOption();
}
} // namespace
