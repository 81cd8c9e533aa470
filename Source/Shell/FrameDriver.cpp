// The message loop and the frame.
#include "Shell/FrameDriver.h"

#include "Battles/BattleProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Core/TurnTimings.h"
#include "Foundation/DebugLog.h"
#include "Foundation/SoundManager.h"
#include "Foundation/TickCounter.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "Graphics/GraphicsPreferences.h"
#include "Platform/Gfx/Sprite.h"
#include "Platform/Os/Clock.h"
#include "Rendra/ResourceManager.h"
#include "Shell/DisplayDevice.h"
#include "Shell/GameInitialize.h"
#include "Shell/GameScreenLink.h"
#include "Shell/ShellInput.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellState.h"
#include "Shell/ShellWorkers.h"
#include "Window/AnimatedCursor.h"
#include "Window/EditFieldWin.h"
#include "Window/EventRouting.h"
#include "Window/FontManager.h"
#include "Window/MWin.h"

#include <SDL.h>

#include <algorithm>
#include <clocale>
#include <cstdio>

namespace {
constexpr int32_t kMessageBudget = 40;
constexpr int32_t kThrottleBelowMs = 10;
constexpr uint32_t kThrottleSleepMs = 5;
constexpr int32_t kTicksPerFlush = 30;
constexpr float kMaxMapFrameTime = 0.1f;
constexpr uint32_t kWaitWhileInactiveMs = 100;
// The longest a frame runs on the turn's unseen steps before it draws (the screen stays live).
constexpr int64_t kUnseenTurnBudgetMs = 250;
// A bound on the unseen steps of one frame, whatever the clock says.
constexpr int32_t kMostUnseenTurnSteps = 100000;
// The colour behind the desktop's windows.
constexpr uint32_t kDesktopColor = 0xFF0A0A0Au;

FrameCounters g_frameCounters;

void SetFixedFrameState(gfx::Device* device, bool multisample) {
    using gfx::RenderState;
    device->SetRenderState(RenderState::DitherEnable, 1);
    device->SetRenderState(RenderState::ZEnable, gfx::zbuffer::True);
    device->SetRenderState(RenderState::Lighting, 1);
    device->SetRenderState(RenderState::NormalizeNormals, 1);
    device->SetRenderState(RenderState::CullMode, gfx::cull::None);
    device->SetSamplerState(0, gfx::SamplerState::MagFilter, gfx::texfilter::Linear);
    device->SetSamplerState(0, gfx::SamplerState::MinFilter, gfx::texfilter::Linear);
    device->SetSamplerState(0, gfx::SamplerState::MipFilter, gfx::texfilter::Linear);
    device->SetSamplerState(0, gfx::SamplerState::AddressU, gfx::texaddress::Clamp);
    device->SetSamplerState(0, gfx::SamplerState::AddressV, gfx::texaddress::Clamp);
    device->SetRenderState(RenderState::MultisampleAntialias, multisample ? 1 : 0);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, gfx::blend::SrcAlpha);
    device->SetRenderState(RenderState::DestBlend, gfx::blend::InvSrcAlpha);
    device->SetTextureStageState(0, gfx::TextureStageState::ColorOp, gfx::texop::Modulate);
    device->SetTextureStageState(0, gfx::TextureStageState::ColorArg1, gfx::texarg::Texture);
    device->SetTextureStageState(0, gfx::TextureStageState::ColorArg2, gfx::texarg::Diffuse);
    device->SetTextureStageState(0, gfx::TextureStageState::AlphaOp, gfx::texop::Modulate);
    device->SetTextureStageState(0, gfx::TextureStageState::AlphaArg1, gfx::texarg::Texture);
    device->SetTextureStageState(0, gfx::TextureStageState::AlphaArg2, gfx::texarg::Diffuse);
}

void SetFrameLight(gfx::Device* device) {
    gfx::Light light;
    light.type = gfx::LightType::Directional;
    light.direction = gfx::Vec3(0, 0, 1);
    light.diffuse = gfx::Color(1, 1, 1, 1);
    light.ambient = gfx::Color(1, 1, 1, 1);
    device->SetLight(0, &light);
    device->LightEnable(0, true);
}

void ReportPresentFailure(gfx::Result result) {
    ++g_frameCounters.presentFailures;
    DebugMessage("Error flipping back buffer to primary buffer.");
    DebugMessage("%s", gfx::ResultName(result));
    if (result == gfx::kDriverInternalError) {
        DebugMessage("Encountered internal driver error.");
    } else if (result == gfx::kDeviceLost) {
        DebugMessage("Attempting to reset device.");
        OnDeviceLost();
        OnDeviceReset();
    } else if (result == gfx::kInvalidCall) {
        DebugMessage("DirectX reporting an Invalid Call.");
    } else if (result == gfx::kOutOfMemory) {
        DebugMessage("Call to Present returned Out of Memory.");
    } else if (result == gfx::kOutOfVideoMemory) {
        DebugMessage("Call to Present returned Out of Video Memory.");
    } else {
        DebugMessage("Unknown error when flipping back buffer to primary buffer.");
    }
}

bool GameBranchActive() {
    return IsGameWindowsCreated() && IsGameInProgress();
}

// Whether the turn's next step may run without a frame before it: the turn is under way between the
// End Turn press and the player's next phase, nothing is shown or waits to be shown (a popup, a
// battle, a loading screen), and no process but the turn's own runs (a timed one sees the frames it
// always saw). Such steps would wait a frame each for nothing a player sees. The turn's own are its
// phases, the next-turn request and the field work the computer players' moves hand to the main
// thread (one-shots that do their work at their first update, whatever the time); a phase step
// that has finished only waits to leave at the next update and holds nothing up.
bool TurnStepRunsUnseen(const classGalaxy& galaxy) {
    if (g_bPreventMoveShip != 0 || !IsGameInProgress()) {
        return false;
    }
    std::vector<ProcessPtr> turnSteps;
    GameProcessManager().GetProcessesOfType(kTurnPhaseProcessType, turnSteps, false, 0);
    const bool stepPending =
        std::any_of(turnSteps.begin(), turnSteps.end(), [](const ProcessPtr& step) { return !step->IsDead(); });
    const bool underWay = galaxy.turnPhase != 0 || galaxy.endTurnRequested != 0 || stepPending;
    if (!underWay) {
        return false;
    }
    GameProcessManager().GetProcessesOfType(kRequestNextTurnProcessType, turnSteps, false, 0);
    GameProcessManager().GetProcessesOfType(kImproveAsteroidFieldProcessType, turnSteps, false, 0);
    if (GameProcessManager().GetProcessCount() != turnSteps.size()) {
        return false;
    }
    const PopupManager* popups = Shell().popups.get();
    return popups == nullptr || (!popups->IsShowing() && popups->Count() == 0);
}

// What tells one step of the turn from the next: unchanged, the turn waits on something a frame
// brings (a ship holding the turn for orders, a move under way on the map).
struct TurnStepMark {
    int32_t turn, phase, movingCivilization, endTurnRequested;
    size_t queued;
    const void* movingShip;
    uint32_t processes;
    int64_t animations;
    bool operator==(const TurnStepMark&) const = default;

    static TurnStepMark Of(const classGalaxy& galaxy) {
        return {galaxy.turn,
                galaxy.turnPhase,
                galaxy.movingCivilization,
                galaxy.endTurnRequested,
                galaxy.moveQueue.size(),
                galaxy.movingShip,
                GameProcessManager().GetProcessCount(),
                ReadTurnTimings().Calls(TurnTimingKind::Animation)};
    }
};

// The turn's steps that need no frame, run on within this frame (each as the frame would run it:
// the territory, the processes, the turn driver) until one is shown, the player's phase is back
// or the budget is spent. A step that shows a move on the map ends the run: the move plays over
// the frames that follow, as before.
void RunUnseenTurnSteps(classGalaxy& galaxy) {
    const int64_t start = os::PerformanceCounter();
    const int64_t budget = os::PerformanceFrequency() * kUnseenTurnBudgetMs / 1000;
    for (int32_t step = 0; step < kMostUnseenTurnSteps && TurnStepRunsUnseen(galaxy); ++step) {
        if (os::PerformanceCounter() - start > budget) {
            break;
        }
        const TurnStepMark before = TurnStepMark::Of(galaxy);
        galaxy.UpdateTerritoryIfDue();
        GameProcessManager().UpdateProcesses(0);
        galaxy.UpdateTurn(0.0f);
        const TurnStepMark after = TurnStepMark::Of(galaxy);
        if (after == before || after.animations != before.animations) {
            break;
        }
    }
}

void RunGameBranch(float frameSeconds, int32_t milliseconds) {
    // The galaxy map view sees at most a tenth of a second; the turn driver the whole time.
    g_frameCounters.lastMapFrameTime = frameSeconds > kMaxMapFrameTime ? kMaxMapFrameTime : frameSeconds;
    // The territory and the ranges counted from it are rebuilt once they changed (a load, a new
    // colony or starbase, a planet changing hands): every move order's range test reads them.
    if (classGalaxy* galaxy = GetGalaxy()) {
        galaxy->UpdateTerritoryIfDue();
    }
    GameProcessManager().UpdateProcesses(milliseconds);
    if (classGalaxy* galaxy = GetGalaxy()) {
        galaxy->UpdateTurn(frameSeconds);
        RunUnseenTurnSteps(*galaxy);
    }
    UpdateGameScreenFrame(g_frameCounters.lastMapFrameTime);
}

void MaybeFlushResources() {
    ShellState& shell = Shell();
    if (shell.shellTickCount != kTicksPerFlush) {
        return;
    }
    shell.shellTickCount = 0;
    // The fleet-combat screen draws from the cached resources while it shows: no flush under it,
    // nor before it exists.
    const classEditFieldWin* combat = FindCreatedScreen("CFleetCombatWnd");
    const bool combatHidden = combat != nullptr && combat->IsHiddenInTree() != 0;
    if (shell.flushResourceManager != 0 && IsGameInProgress() && combatHidden && g_bPreventMoveShip == 0) {
        FlushGlobalResourceManager();
        ++g_frameCounters.resourceFlushes;
    }
}
} // namespace

FrameCounters& GetFrameCounters() {
    return g_frameCounters;
}

const char* GetVersionString() {
    return "v1.91 Velmora of the Ossen";
}

void LogVersionBanner() {
    DebugMessage("Version %s last updated on: %s", GetVersionString(), "Thu May  1 12:15:51 2008");
}

const std::string& GetStartupLocaleName() {
    static const std::string name = [] {
        const char* current = std::setlocale(LC_ALL, nullptr);
        return std::string(current != nullptr ? current : "C");
    }();
    return name;
}

float GetFrameSeconds() {
    ShellState& shell = Shell();
    int64_t now = os::PerformanceCounter();
    double seconds = static_cast<double>(now - shell.lastCounter) / static_cast<double>(os::PerformanceFrequency());
    shell.lastCounter = now;
    shell.frameSeconds = static_cast<float>(seconds);
    return shell.frameSeconds;
}

void ToggleFrameRateDisplay() {
    int32_t& flag = Shell().switches.frameRateDisplay;
    flag = flag == 1 ? 0 : 1;
}

void DrawFrameRate() {
    ShellState& shell = Shell();
    if (shell.switches.frameRateDisplay != 1) {
        return;
    }
    ++shell.frameRateFrames;
    int64_t now = shell.lastCounter;
    if (now != 0 && now - shell.lastFrameRateCounter > shell.frameRateInterval) {
        float seconds =
            static_cast<float>(now - shell.lastFrameRateCounter) / static_cast<float>(os::PerformanceFrequency());
        shell.lastFrameRateCounter = now;
        float rate = static_cast<float>(shell.frameRateFrames) / seconds;
        char text[64];
        const char* path = IsShipTnLForced() ? "TnL" : "Shader";
        if (const CGameModeInfo* mode = GetGameModeInfo(); mode != nullptr && mode->IsPaused()) {
            std::snprintf(text, sizeof text, "Game Paused: %3.1f (%s)", rate, path);
        } else {
            std::snprintf(text, sizeof text, "%3.1f (%s)", rate, path);
        }
        shell.frameRateText = text;
        shell.frameRateFrames = 0;
    }
    if (shell.fonts && !shell.frameRateText.empty()) {
        WindowRect rect{0, 70, 200, 150};
        shell.fonts->DrawText("FrameRate", shell.frameRateText.c_str(), rect, 0, 0xFFFFFFFFu, shell.sprite.Get(), 0,
                              false, 0, 0);
    }
}

void RenderFrame() {
    ShellState& shell = Shell();
    gfx::Device* device = shell.device.Get();
    SetFixedFrameState(device, shell.multisampleEnabled != 0);
    SetAmbientColor(0xFFFFFFFFu);
    SetFrameLight(device);
    if (device->BeginScene() >= 0) {
        device->Clear(0, nullptr, gfx::clear::Target | gfx::clear::ZBuffer, kDesktopColor, 1.0f, 0);
        GetDesktopWindow()->Render(device, shell.fonts.get());
        DrawFrameRate();
        device->EndScene();
    }
    gfx::Result presented = device->Present();
    if (presented < 0) {
        ReportPresentFailure(presented);
    }
}

void GameLoop() {
    ShellState& shell = Shell();
    if (!shell.device) {
        return;
    }
    if (shell.gameLoopInitialised == 0) {
        GameLoopInitialize();
        shell.gameLoopInitialised = 1;
    }
    float seconds = GetFrameSeconds();
    auto milliseconds = static_cast<int32_t>(seconds * 1000.0f);
    if (shell.shellTick && shell.shellTick->HasTicked()) {
        shell.shellTick->ResetTick();
        if (shell.sound && shell.appActive == 1) {
            shell.sound->Update();
        }
        ++shell.shellTickCount;
    }
    if (shell.initialWindows != 0) {
        TickWindows(seconds);
    }
    if (shell.switches.softwareCursor != 0 && shell.animatedCursor) {
        shell.animatedCursor->Animate(seconds);
    }
    if (shell.popups) {
        shell.popups->Update();
        shell.popups->KeepNoticeInFront();
    }
    if (GameBranchActive()) {
        RunGameBranch(seconds, milliseconds);
    } else {
        GameProcessManager().UpdateProcesses(milliseconds);
    }
    if (milliseconds < kThrottleBelowMs && shell.switches.throttleFrameRate == 1) {
        ++g_frameCounters.throttleSleeps;
        os::Sleep(kThrottleSleepMs);
    }
    {
        std::lock_guard<std::recursive_mutex> guard(shell.renderLock);
        ScopedTurnTiming timing(TurnTimingKind::Frames);
        RenderFrame();
    }
    ++g_frameCounters.frames;
    MaybeFlushResources();
    RunMainThreadTasks();
}

void RequestQuit() {
    Shell().closing = 1;
    DebugMessage("Posting WM_CLOSE message.");
    PostShellMessage(ShellMessage{ShellMessageKind::Close, 0, 0, 0});
}

void PostQuit(int32_t exitCode) {
    PostShellMessage(ShellMessage{ShellMessageKind::Quit, 0, static_cast<uintptr_t>(exitCode), 0});
}

bool IsGameWindowsCreated() {
    ShellState& shell = Shell();
    if (shell.gameWindowsCreated != 0) {
        return true;
    }
    if (ShellEvents().IsSignalled(kGameWindowsCreatedEvent)) {
        shell.gameWindowsCreated = 1;
        return true;
    }
    return false;
}

bool RunLoopPass() {
    ShellState& shell = Shell();
    for (int32_t budget = kMessageBudget; --budget > 0;) {
        int32_t handled = HandleNextMessage();
        if (handled < 0) {
            DebugMessage("Main Shell terminating normally");
            return false;
        }
        if (handled == 0) {
            break;
        }
    }
    if (shell.appActive == 0) {
        SDL_WaitEventTimeout(nullptr, kWaitWhileInactiveMs);
        return true;
    }
    if (shell.closing != 0) {
        // Logged once: the passes until the quit message arrives would fill the log.
        if (!shell.closingLogged) {
            shell.closingLogged = true;
            DebugMessage("Game over.");
        }
        return true;
    }
    if (IsGameWindowsCreated() && shell.shellTick) {
        shell.shellTick->PollAll();
    }
    GameLoop();
    return true;
}

int32_t RunMessageLoop() {
    while (RunLoopPass()) {
    }
    return Shell().quitCode;
}
