// The preferences file: made with its defaults when missing, kept when it cannot be opened, and
// read for the start-up switches.
#include "ShellTestSupport.h"

#include "Foundation/IniSettings.h"
#include "Graphics/ShipGraphic.h"
#include "Shell/GameInitialize.h"
#include "Shell/Preferences.h"

#include <filesystem>

namespace {

TEST_F(ShellTest, AMissingPreferencesFileIsMadeWithTheDefaultsInOrder) {
    ASSERT_TRUE(LoadPreferences());
    const std::string text = TempFolder::ReadFile(UserFile("Prefs.ini"));
    // Sections in the file's order, keys in table order, the Display floats written with "%f".
    const char* const expectedInOrder[] = {
        "[Initialization]",
        "ForceTextureUpdate=0",
        "HyperthreadEnhancement=0",
        "ThreadedInitialLoading=0",
        "SkipIntro=0",
        "PreloadModels=1",
        "[Video]",
        "DisplayWidth=1024",
        "DisplayHeight=768",
        "ColorDepth=32",
        "Fullscreen=1",
        "HardwareMouseCursor=0",
        "Multisample=4",
        "Brightness=50",
        "Contrast=50",
        "AmbientLight=25",
        "SpecularIntensity=100",
        "GfxForceTnL=0",
        "GfxUseEnhancedRendering=1",
        "GfxForceNoTexShips=0",
        "GfxForceNoPointSprites=0",
        "GfxThrottleFrameRate=1",
        "PlanetSurfaceVariety=50",
        "TransformCoordArrayFix=0",
        "AllowMixedVPMode=1",
        "[Sound]",
        "MusicVolume=8000",
        "EventMusicVolume=8000",
        "SFXVolume=8000",
        "UserDefinedPlayList=0",
        "Sfx=1",
        "Music=1",
        "EventMusic=1",
        "CurrPlayListDir=PlayList",
        "CurrentPlayList=",
        "CurrPlayListPos=0",
        "[Prompts]",
        "PromptToBuildStarbase=1",
        "ShowAnomalyPopup=1",
        "[Display]",
        "DrawGrid=0",
        "ShipBattleSpeed=1.200000",
        "ShipTurnSpeed=7.853982",
        "ShipMoveSpeed=800.000000",
        "BackgroundStars=1500.000000",
        "SnapBack=1.000000",
        "ShowAutoPilotLines=1",
        "TacticalMapZoom=25",
        "[GameOptions]",
        "TutorialMode=0",
        "AutoSave=1",
        "TurnsBeforeAutoSaving=12",
        "EnableMods=0",
        "ScreenShotFormat=0",
    };
    size_t at = 0;
    for (const char* line : expectedInOrder) {
        size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " missing or out of order";
        at = found + 1;
    }
    // The interface keys and the keys only read later are not written.
    for (const char* absent :
         {"[Interface]", "RotateParts", "BackgroundNebulas", "EnableToolTips", "ThrottleFrameRate=", "[Setup]"}) {
        if (std::string(absent) == "ThrottleFrameRate=") {
            EXPECT_EQ(text.find("\nThrottleFrameRate="), std::string::npos);
        } else {
            EXPECT_EQ(text.find(absent), std::string::npos) << absent;
        }
    }
    // The new file's one-shot texture rebuild (created as 1) was honoured and written back as 0; the float
    // written for BackgroundStars reads as its integer part.
    EXPECT_EQ(Shell().switches.forceTextureUpdate, 1);
    EXPECT_EQ(ShellPreferences().GetInt("Initialization", "ForceTextureUpdate", 7), 0);
    EXPECT_EQ(Shell().switches.backgroundStars, 1500);
    // Fullscreen is written as 1 but the start-up read takes it from the file: full screen.
    EXPECT_EQ(Shell().switches.fullScreen, 1);
}

TEST_F(ShellTest, AnExistingPreferencesFileIsNotRewritten) {
    m_user.Write("Prefs.ini", "[Video]\nDisplayWidth=1280\nDisplayHeight=720\n");
    EXPECT_FALSE(LoadPreferences());
    EXPECT_EQ(Shell().switches.displayWidth, 1280);
    EXPECT_EQ(Shell().switches.displayHeight, 720);
    // Absent keys read their defaults: Fullscreen absent is windowed, although a new file says 1.
    EXPECT_EQ(Shell().switches.fullScreen, 0);
    EXPECT_EQ(TempFolder::ReadFile(UserFile("Prefs.ini")).find("[Initialization]"), std::string::npos);
}

TEST_F(ShellTest, APreferencesFileThatCannotBeOpenedIsKept) {
    // A preferences path that is not a file we can open (here a folder holding the user's own
    // file) is left alone: no defaults are written over it, and the reads use their defaults.
    std::filesystem::create_directory(UserFile("Prefs.ini"));
    std::ofstream(UserFile("Prefs.ini") + "/keep.txt") << "mine";
    EXPECT_FALSE(LoadPreferences());
    EXPECT_TRUE(std::filesystem::is_directory(UserFile("Prefs.ini")));
    EXPECT_EQ(TempFolder::ReadFile(UserFile("Prefs.ini") + "/keep.txt"), "mine");
    EXPECT_EQ(Shell().switches.displayWidth, 1024);
    EXPECT_TRUE(m_log.Contains("cannot be opened"));
}

TEST_F(ShellTest, TheFrameThrottleChoiceOfTheOptionsSurvivesAStart) {
    struct Case {
        const char* file;
        int32_t throttle;
    };
    const Case cases[] = {
        {"[Video]\nGfxThrottleFrameRate=0\n", 0},
        {"[Video]\nGfxThrottleFrameRate=1\n", 1},
        // A hand-written "ThrottleFrameRate" still counts when the options' key is absent.
        {"[Video]\nThrottleFrameRate=0\n", 0},
        {"[Video]\n", 1},
    };
    for (const Case& c : cases) {
        RemoveShellServices();
        ResetShellState();
        InstallShellServices();
        m_user.Write("Prefs.ini", c.file);
        LoadPreferences();
        ReadGameOptions();
        EXPECT_EQ(Shell().switches.throttleFrameRate, c.throttle) << c.file;
    }
}

// The ships' graphics take the video preferences read at start-up: merged rendering on unless the
// file switches it off, the fixed path, untextured ships (which also force the fixed path), no bump
// maps and the specular factor.
TEST_F(ShellTest, TheVideoPreferencesReachTheShipGraphics) {
    struct Case {
        const char* file;
        bool enhanced, tnl, noTex, noBump;
        float specular;
    };
    const Case cases[] = {
        {"[Video]\n", true, false, false, false, 1.0f},
        {"[Video]\nGfxUseEnhancedRendering=0\nGfxForceTnL=1\nSpecularIntensity=40\n", false, true, false, false, 0.4f},
        {"[Video]\nGfxForceNoTexShips=1\nGfxForceNoBump=1\n", true, true, true, true, 1.0f},
    };
    for (const Case& c : cases) {
        CShipGraphic::Switches() = ShipGraphicSwitches();
        RemoveShellServices();
        ResetShellState();
        InstallShellServices();
        m_user.Write("Prefs.ini", c.file);
        LoadPreferences();
        ReadGameOptions();
        const ShipGraphicSwitches& ships = CShipGraphic::Switches();
        EXPECT_EQ(ships.useEnhancedRendering, c.enhanced) << c.file;
        EXPECT_EQ(ships.forceTnL, c.tnl) << c.file;
        EXPECT_EQ(ships.forceNoTex, c.noTex) << c.file;
        EXPECT_EQ(ships.forceNoBump, c.noBump) << c.file;
        EXPECT_FLOAT_EQ(ships.specularIntensity, c.specular) << c.file;
    }
    CShipGraphic::Switches() = ShipGraphicSwitches();
}

} // namespace
