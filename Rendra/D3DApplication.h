// The device framework under the application shell: it enumerates the devices the graphics layer
// can make, chooses windowed and full-screen settings, makes the window (when the host gives none)
// and the device, runs frames (frame move, render, present), survives a lost device, size changes
// and switches to and from full screen, and reports failures in message boxes. The shell overrides
// its operations (confirm device, make and restore device objects, frame move, render, ...).
#pragma once

#include "Rendra/RendraApi.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/DeviceEnumeration.h"
#include "Platform/Gfx/FrameTimer.h"
#include "Platform/Gfx/GlContext.h"
#include "Platform/Gfx/TextureIO.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SDL_Window;
using AppWindow = SDL_Window*;
using MessageParam = uintptr_t;

// The window messages the framework handles.
enum class AppMessage : uint32_t {
    Size,
    Paint,
    Close,
    SetCursor,
    GetMinMaxInfo, // lParam: MinMaxInfo*
    Command,       // wParam: the command
    SystemCommand, // wParam: a syscommand value
    HitTest,
    MouseMove, // lParam: x in the low 16 bits, y in the next 16
    EnterMenuLoop,
    ExitMenuLoop,
    EnterSizeMove,
    ExitSizeMove,
    PowerBroadcast // wParam: 0 asks whether to suspend, 7 resumes from it
};
namespace sizekind {
enum : uint32_t { Restored = 0, Minimized = 1, Maximized = 2 };
}
namespace syscommand {
enum : uint32_t { Size = 1, Move, Maximize, KeyMenu, MonitorPower };
}
// The shell's commands (its keys: F2, Alt+Enter, Enter, Space, Escape).
namespace appcommand {
enum : uint32_t {
    ChangeDevice = 40002,
    ToggleFullScreen = 40003,
    ToggleFrameMoving = 40004,
    SingleStep = 40005,
    Exit = 40006
};
}
struct MinMaxInfo {
    int32_t minTrackWidth = 0, minTrackHeight = 0;
};

// The framework's failures, with the messages they show.
namespace apperror {
constexpr gfx::Result NoDirect3D = gfx::MakeFailure(0x82000001u);
constexpr gfx::Result NoCompatibleDevices = gfx::MakeFailure(0x82000003u);
constexpr gfx::Result NoWindowableDevices = gfx::MakeFailure(0x82000004u);
constexpr gfx::Result NoHardwareDevice = gfx::MakeFailure(0x82000005u);
constexpr gfx::Result HalNotCompatible = gfx::MakeFailure(0x82000006u);
constexpr gfx::Result NoWindowedHal = gfx::MakeFailure(0x82000007u);
constexpr gfx::Result NoDesktopHal = gfx::MakeFailure(0x82000008u);
constexpr gfx::Result NoHalThisMode = gfx::MakeFailure(0x82000009u);
constexpr gfx::Result NonZeroRefCount = gfx::MakeFailure(0x8200000Au);
constexpr gfx::Result MediaNotFound = gfx::MakeFailure(0x8200000Bu);
constexpr gfx::Result ResetFailed = gfx::MakeFailure(0x8200000Cu);
constexpr gfx::Result NullRefDevice = gfx::MakeFailure(0x8200000Du);
} // namespace apperror

// How a failure is shown: a warning, a failure the application must exit on, or the warning that
// it switches to the reference device.
enum class ErrorKind : int { Warning = 0, MustExit = 1, SwitchingToReference = 2 };
// The text shown for a failure.
RENDRA_API std::string AppErrorText(gfx::Result code);

// One choice of device: adapter, device kind and combination, display mode and the rest.
struct DeviceChoice {
    bool valid = false;
    uint32_t adapter = 0;
    gfx::DeviceKind device = gfx::DeviceKind::Hardware;
    gfx::DeviceCombo combo;
    gfx::DisplayMode mode;
    gfx::Format depthStencil = gfx::Format::Unknown;
    uint32_t multisample = 0, quality = 0;
    gfx::VertexProcessing vertexProcessing = gfx::VertexProcessing::Hardware;
    uint32_t presentInterval = 0;
};
struct DeviceSettings {
    bool windowed = true;
    DeviceChoice windowedChoice, fullScreenChoice;
    const DeviceChoice& Current() const { return windowed ? windowedChoice : fullScreenChoice; }
};

// What the framework asks the device maker for.
struct DeviceRequest {
    AppWindow window = nullptr;
    gfx::PresentParams present;
    uint32_t behaviorFlags = 0;
    std::string caption;
    // The host's context when the application was given one instead of a window.
    gfx::AdoptedGlContext adopted;
};
using DeviceMaker = std::function<gfx::Result(const DeviceRequest& request, gfx::Device** out)>;

class RENDRA_API CD3DApplication {
public:
    CD3DApplication();
    virtual ~CD3DApplication();
    CD3DApplication(const CD3DApplication&) = delete;
    CD3DApplication& operator=(const CD3DApplication&) = delete;

    virtual gfx::Result AdjustWindowForChange();
    virtual gfx::Result UpdateStats();
    // The shell's test of a device combination; the framework accepts every one.
    virtual gfx::Result ConfirmDevice(const gfx::DeviceCaps& caps, uint32_t behaviorFlags, gfx::Format adapterFormat,
                                      gfx::Format backBufferFormat);
    virtual gfx::Result OneTimeSceneInit() { return gfx::kOk; }
    virtual gfx::Result InitDeviceObjects() { return gfx::kOk; }
    virtual gfx::Result RestoreDeviceObjects() { return gfx::kOk; }
    virtual gfx::Result FrameMove() { return gfx::kOk; }
    virtual gfx::Result Render() { return gfx::kOk; }
    virtual gfx::Result InvalidateDeviceObjects() { return gfx::kOk; }
    virtual gfx::Result DeleteDeviceObjects() { return gfx::kOk; }
    virtual gfx::Result FinalCleanup() { return gfx::kOk; }
    // Enumerates, makes the window when there is none, chooses the settings and makes the device.
    virtual gfx::Result Create(const gfx::ModuleResources* module);
    // Messages until the window closes; the exit code.
    virtual int Run();
    // 0 when the message was not handled.
    virtual intptr_t MsgProc(AppWindow window, AppMessage message, MessageParam wParam, MessageParam lParam);
    // Counts pauses process-wide: active while no application is paused.
    virtual void Pause(bool pause);

    // One frame: frame move and present when the switches say so.
    gfx::Result Render3DEnvironment(bool frameMove, bool present);
    // The device is made by this (the OpenGL device on the window unless a test gives another).
    void SetDeviceMaker(DeviceMaker maker) { m_deviceMaker = std::move(maker); }
    // Picks new settings when asked to change devices; without one the change is cancelled.
    void SetSettingsDialog(std::function<bool(DeviceSettings&)> dialog) { m_settingsDialog = std::move(dialog); }
    // Draw with a host's context instead of a window (set before Create): no window is made, the
    // back buffer follows the host's drawable size, and the host presents.
    void SetAdoptedContext(gfx::AdoptedGlContext adopted) { m_adopted = std::move(adopted); }
    bool HasAdoptedContext() const { return m_adopted.IsSet(); }

    gfx::Device* Device() const { return m_device.Get(); }
    AppWindow Window() const { return m_window; }
    bool Active() const;
    bool Minimized() const { return m_minimized; }
    bool Maximized() const { return m_maximized; }
    bool DeviceLost() const { return m_deviceLost; }
    bool Windowed() const { return m_windowed; }
    bool FrameMoving() const { return m_frameMoving; }
    bool TimerStopped() const { return m_timer.Stopped(); }
    uint32_t BehaviorFlags() const { return m_behaviorFlags; }
    const DeviceSettings& Settings() const { return m_settings; }
    const gfx::PresentParams& PresentParams() const { return m_present; }
    const char* GetCaption() const { return m_caption; }
    void SetCaption(const char* caption);
    // The pause count of the process, for tests.
    static int PauseCount();

protected:
    gfx::Result ChooseInitialSettings();
    // The client size: the host context's drawable, else the window's; false without either.
    bool ClientSize(int* width, int* height) const;
    void BuildPresentParams();
    gfx::Result Initialize3DEnvironment();
    gfx::Result Reset3DEnvironment();
    void Cleanup3DEnvironment();
    gfx::Result ToggleFullScreen();
    gfx::Result UserSelectNewDevice();
    void HandlePossibleSizeChange();
    gfx::Result DisplayErrorMsg(gfx::Result code, ErrorKind kind);
    void Close();
    bool ConfirmCombination(const gfx::DeviceCaps& caps, uint32_t behaviorFlags, gfx::Format adapterFormat,
                            gfx::Format backBufferFormat);

    std::vector<gfx::AdapterInfo> m_adapters;
    bool m_enumerated = false; // the stand-in for the device maker's own object
    bool m_usesDepthBuffer = true;
    DeviceSettings m_settings;
    bool m_windowed = true;
    bool m_deviceLost = false, m_minimized = false, m_maximized = false, m_ignoreSizeChange = false;
    bool m_objectsCreated = false, m_objectsRestored = false;
    bool m_frameMoving = true, m_singleStep = false;
    gfx::PresentParams m_present;
    AppWindow m_window = nullptr;
    AppWindow m_focus = nullptr;
    bool m_ownsWindow = false;
    gfx::Ref<gfx::Device> m_device;
    gfx::DeviceCaps m_caps;
    uint32_t m_behaviorFlags = 0;
    int32_t m_clientWidth = 0, m_clientHeight = 0;
    float m_time = 0, m_elapsed = 0;
    char m_caption[260] = "D3D9 Application";
    uint32_t m_defaultWidth = 400, m_defaultHeight = 300;
    bool m_showCursorFullScreen = false, m_clipCursorFullScreen = true, m_startFullScreen = false;
    bool m_exitShown = false, m_quit = false;
    int m_exitCode = 0;
    gfx::FrameTimer m_timer;
    DeviceMaker m_deviceMaker;
    std::function<bool(DeviceSettings&)> m_settingsDialog;
    const gfx::ModuleResources* m_module = nullptr;
    gfx::AdoptedGlContext m_adopted;
    uint64_t m_frames = 0;
    std::string m_stats;
    int m_pauses = 0; // this application's share of the process-wide pause count
};
