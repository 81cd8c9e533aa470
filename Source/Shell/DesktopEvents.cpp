// The desktop event handler and screenshots.
#include "Shell/DesktopEvents.h"

#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/Helpers.h"
#include "Foundation/SoundManager.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "Graphics/ImageGeneration.h"
#include "MapView/3DWindow.h"
#include "MapView/GameScreen.h"
#include "Platform/Gfx/Surface.h"
#include "Platform/Os/Paths.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellState.h"
#include "Shell/TavarinAppHooks.h"
#include "Window/BinkMovieWin.h"
#include "Window/EditFieldWin.h"
#include "Window/EventRouting.h"
#include "Window/KeyMapManager.h"
#include "Window/MWin.h"
#include "Window/ToolTipWin.h"

#include <cctype>
#include <ctime>

namespace {
// The key maps take keys by the bindings whose flags have this bit (every binding of the tables).
constexpr int32_t kKeyBindingFlagMask = 1;
constexpr uint32_t kSwallowedFirst = 0x0402, kSwallowedLast = 0x0403;
constexpr uint32_t kMainScreenFirst = 0x0404, kMainScreenLast = 0x041D;

int32_t GiveToFocus(uint32_t code, EventParam p1, EventParam p2) {
    MWin* focus = GetFocusWindow();
    return focus != nullptr ? focus->FireEvent(code, p1, p2) : 0;
}

int32_t HandleKeyDown(uint32_t code, EventParam p1, EventParam p2) {
    if (GiveToFocus(code, p1, p2) == 1) {
        return 1;
    }
    uint32_t key = static_cast<uint32_t>(p1) & 0xFFFFu & ~static_cast<uint32_t>(wkey::CtrlBit);
    uint32_t mods = static_cast<uint32_t>(p2);
    uint16_t mouseState = GetMouseKeyState();
    if (key != wkey::Ctrl && (mouseState & wkey::CtrlBit) != 0) {
        mods |= wkey::CtrlBit;
    }
    if (key != wkey::Shift && (mouseState & wkey::ShiftBit) != 0) {
        mods |= wkey::ShiftBit;
    }
    KeyMapManager* keys = GetKeyMapManager();
    const bool used = keys != nullptr && keys->HandleKey(static_cast<int32_t>(key), static_cast<int32_t>(mods),
                                                         kKeyBindingFlagMask, 1) == 0;
    return used ? 1 : 0;
}

int32_t HandleKeyUp(uint32_t code, EventParam p1, EventParam p2) {
    uint32_t key = static_cast<uint32_t>(p1) & 0xFFFFu & ~static_cast<uint32_t>(wkey::CtrlBit);
    uint32_t heldMods = static_cast<uint32_t>(p1) >> 16;
    if (key == kPrintScreenKey && (heldMods & wkey::CtrlBit) != 0) {
        TakeScreenshot();
        return 1;
    }
    if (GiveToFocus(code, p1, p2) == 1) {
        return 1;
    }
    // Letting go of Ctrl ends the camera turns of Ctrl and the arrows: the map's camera swings back
    // as after a drag, when the player keeps the snap-back option on.
    if (key == wkey::Ctrl && Shell().switches.snapBack != 0) {
        CGameScreen* screen = GetGameScreen();
        C3DWindow* view = GetGalaxyMapView();
        if (screen != nullptr && screen->IsHiddenInTree() == 0 && view != nullptr) {
            view->SnapBack();
        }
    }
    KeyMapManager* keys = GetKeyMapManager();
    const bool used = keys != nullptr &&
                      keys->HandleKey(static_cast<int32_t>(key), static_cast<int32_t>(p2), kKeyBindingFlagMask, 0) == 0;
    return used ? 1 : 0;
}

void AttachGameInitialize() {
    ShellState& shell = Shell();
    if (!shell.processStarted) {
        shell.processStarted = true;
        GameProcessManager().Attach(ProcessPtr(new CGameInitializeProcess));
    }
}

int32_t HandleMovieEnd(bool skipped) {
    ShellState& shell = Shell();
    if (shell.sound) {
        shell.sound->SetMusicMuted(false);
    }
    BinkMovieWin* movie = shell.fullscreenMovie;
    if (movie == nullptr) {
        return 1;
    }
    // An end without a movie open, or a skip of a movie already put away, only hides the window.
    bool idle = skipped ? movie->IsHiddenInTree() != 0 : movie->GetFrameCount() == 0;
    movie->Hide(1);
    if (!idle) {
        AttachGameInitialize();
    }
    return 1;
}

// The human player's civilization name for a screenshot, while a game is in play.
std::string PlayerCivilizationName() {
    CGameModeInfo* mode = GetGameModeInfo();
    classGalaxy* galaxy = GetGalaxy();
    if (mode == nullptr || !mode->IsInGame() || galaxy == nullptr) {
        return {};
    }
    classCivilization* civ = galaxy->GetCivilization(g_currentPlayer);
    return civ != nullptr ? civ->name : std::string();
}
} // namespace

int32_t DesktopEventHandler(MWin* /*window*/, uint32_t code, EventParam p1, EventParam p2) {
    uint32_t kind = EventKind(code);
    if (kind >= kSwallowedFirst && kind <= kSwallowedLast) {
        return 1;
    }
    switch (kind) {
    case wevent::Character:
        GiveToFocus(code, p1, p2);
        return 1;
    case wevent::KeyDown:
        return HandleKeyDown(code, p1, p2);
    case wevent::KeyUp:
        return HandleKeyUp(code, p1, p2);
    case wevent::Hover:
        if (Shell().switches.enableToolTips != 0) {
            if (ToolTipWin* tip = GetToolTipWindow(); tip != nullptr && !tip->IsHiddenInTree()) {
                tip->Hide(0);
            }
        }
        return 1;
    case wevent::MovieEnded:
        return HandleMovieEnd(false);
    case wevent::MovieSkipped:
        return HandleMovieEnd(true);
    default:
        break;
    }
    // Kinds 0x0404-0x041D that no window took belong to the main game screen; they stay unconsumed.
    if (kind >= kMainScreenFirst && kind <= kMainScreenLast) {
        if (classEditFieldWin* mainScreen = FindCreatedScreen("CGameScreen")) {
            mainScreen->FireEvent(code, p1, p2);
        }
    }
    return 0;
}

const char* ScreenshotExtension(int32_t format) {
    static const char* const kExtensions[] = {"jpg", "bmp", "tga", "png", "dib"};
    return format >= 0 && format <= 4 ? kExtensions[format] : "";
}

std::string ScreenshotFileName(const std::string& folder, const std::string& civilization, int64_t seconds,
                               const char* extension) {
    std::string stem = folder + "XR2VO_";
    // A civilization name is the player's own text: it joins the name only when it is a plain
    // file name (no separators, no dots).
    if (!civilization.empty() && IsValidFileName(civilization.c_str())) {
        stem += civilization + "_";
    }
    stem += std::to_string(seconds);
    std::string name = stem + "." + extension;
    // Two shots in one second would otherwise share a name, the second replacing the first.
    for (int32_t n = 2; os::FileExists(name); ++n) {
        name = stem + "_" + std::to_string(n) + "." + extension;
    }
    return name;
}

bool WriteScreenshotFile(const std::string& path) {
    ShellState& shell = Shell();
    if (!shell.device || !shell.backBuffer) {
        return false;
    }
    gfx::SurfaceDesc desc;
    shell.backBuffer->GetDesc(&desc);
    std::string lower = path;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    auto endsWith = [&](const char* ext) {
        std::string e = ext;
        return lower.size() >= e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0;
    };
    gfx::ImageFileFormat format = endsWith(".png")   ? gfx::ImageFileFormat::Png
                                  : endsWith(".jpg") ? gfx::ImageFileFormat::Jpg
                                  : endsWith(".tga") ? gfx::ImageFileFormat::Tga
                                                     : gfx::ImageFileFormat::Bmp;
    // The image generator reads the front buffer, or the back buffer when that cannot be read.
    return gfx::Succeeded(
        XR2ImageGen::CreateScreenShotImage(shell.device.Get(), path, desc.width, desc.height, format));
}

std::string TakeScreenshot() {
    std::string folder = GameFolders().GetUserGameFolder() + "\\ScreenShots\\";
    os::CreateFolders(folder);
    const char* extension = ScreenshotExtension(Shell().switches.screenShotFormat);
    if (*extension == '\0') {
        return {};
    }
    std::string path =
        ScreenshotFileName(folder, PlayerCivilizationName(), static_cast<int64_t>(std::time(nullptr)), extension);
    if (!WriteScreenshotFile(path)) {
        DebugMessage("The screenshot %s could not be written.", path.c_str());
        return {};
    }
    return path;
}
