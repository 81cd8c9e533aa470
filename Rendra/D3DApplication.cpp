// The device framework: settings, device creation and reset, frames, messages, errors.
#include "Rendra/D3DApplication.h"

#include "Platform/Gfx/GlContext.h"
#include "Platform/Gfx/GlDevice.h"
#include "Platform/Gfx/ImageCodec.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/DebugOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace {

// Applications paused, over the whole process: an application is active while none is.
int g_pauseCount = 0;

// Shared by AppErrorText and by Create, which shows it directly when SDL's video subsystem will
// not start.
const char* const kNoDirect3D = "Could not initialize Direct3D. You may\nwant to check that the latest version of\n"
                                "DirectX is correctly installed on your\nsystem.  Also make sure that this program\n"
                                "was compiled with header files that match\nthe installed DirectX DLLs.";

// The default device maker. It copies presentation, caption, window and adopted context out of the
// request; the behaviour flags are not passed on. The out pointer is written on failure too, which
// is why device starts as null and why Initialize3DEnvironment tests both the result and the
// pointer.
gfx::Result MakeGlDevice(const DeviceRequest& request, gfx::Device** out) {
    gfx::GlDeviceParams params;
    params.present = request.present;
    params.caption = request.caption;
    params.window = request.window;
    params.adopted = request.adopted;
    gfx::GlDevice* device = nullptr;
    gfx::Result r = gfx::GlDevice::Create(params, &device);
    *out = device;
    return r;
}

} // namespace

// Turns a result code into the text of a message box. The cast to unsigned lets failure codes,
// whose top bit is set, be written as plain hex labels. A code without a case of its own gets the
// generic text, so a new code needs a case here to be told apart.
std::string AppErrorText(gfx::Result code) {
    switch (static_cast<uint32_t>(code)) {
    case 0x80070002u:
    case 0x8200000Bu:
        return "Could not load required media.";
    case 0x8007000Eu:
        return "Not enough memory.";
    case 0x82000001u:
        return kNoDirect3D;
    case 0x82000003u:
        return "Could not find any compatible Direct3D\ndevices.";
    case 0x82000004u:
        return "This application cannot run in a desktop\nwindow with the current display settings.\nPlease change "
               "your desktop settings to a\n16- or 32-bit display mode and re-run this\nsample.";
    case 0x82000005u:
        return "No hardware-accelerated Direct3D devices\nwere found.";
    case 0x82000006u:
        return "This application requires functionality that is\nnot available on your Direct3D hardware\n"
               "accelerator.";
    case 0x82000007u:
        return "Your Direct3D hardware accelerator cannot\nrender into a window.\nPress F2 while the app is running "
               "to see a\nlist of available devices and modes.";
    case 0x82000008u:
        return "Your Direct3D hardware accelerator cannot\nrender into a window with the current\ndesktop display "
               "settings.\nPress F2 while the app is running to see a\nlist of available devices and modes.";
    case 0x82000009u:
        return "This application requires functionality that is\nnot available on your Direct3D hardware\n"
               "accelerator with the current desktop display\nsettings.\nPress F2 while the app is running to see "
               "a\nlist of available devices and modes.";
    case 0x8200000Au:
        return "A D3D object has a non-zero reference\ncount (meaning things were not properly\ncleaned up).";
    case 0x8200000Cu:
        return "Could not reset the Direct3D device.";
    case 0x8200000Du:
        return "Warning: Nothing will be rendered.\nThe reference rendering device was selected, but your\ncomputer "
               "only has a reduced-functionality reference device\ninstalled.  Install the DirectX SDK to get the "
               "full\nreference device.\n";
    case 0x8876017Cu:
        return "Not enough video memory.";
    case 0x88760827u:
        return "A serious problem occured inside the display driver.";
    default:
        return "Generic application error. Enable\ndebug output for detailed information.";
    }
}

CD3DApplication::CD3DApplication() : m_deviceMaker(MakeGlDevice) {
    // An application starts paused; Create lets go of that pause once it succeeds.
    Pause(true);
}

CD3DApplication::~CD3DApplication() {
    // A creation that failed never let go of the first pause: the process-wide count would keep
    // every later application inactive.
    if (m_objectsCreated || m_device) {
        // The device has to go before the window it draws to, and the window before the video
        // subsystem that made it.
        Cleanup3DEnvironment();
    }
    // After a Close message m_window is already null, so the window is not destroyed a second
    // time. A window that was handed in is left to its owner.
    if (m_window != nullptr && m_ownsWindow) {
        SDL_DestroyWindow(m_window);
    }
    // m_enumerated is set right after SDL_InitSubSystem succeeds, so this pairs one quit with that
    // init. SDL counts inits per subsystem, so other users of video keep theirs.
    if (m_enumerated) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    while (m_pauses > 0) {
        Pause(false);
    }
}

int CD3DApplication::PauseCount() {
    return g_pauseCount;
}

bool CD3DApplication::Active() const {
    return g_pauseCount == 0;
}

void CD3DApplication::SetCaption(const char* caption) {
    // Null counts as an empty caption, and a caption longer than the buffer is cut off and still
    // terminated. The window title is set from this copy, so both show the same text.
    std::snprintf(m_caption, sizeof m_caption, "%s", caption != nullptr ? caption : "");
    if (m_window != nullptr) {
        SDL_SetWindowTitle(m_window, m_caption);
    }
}

// Pauses nest. The process-wide count decides whether frames run, while m_pauses remembers this
// object's share so that the destructor can give it back. The timer is stopped on the step from 0
// to 1 and started on the return to 0: with calls true, true, false, false the count goes 1, 2, 1,
// 0 and the timer gets one Stop and one Start. With m_frameMoving off the timer is left alone, so
// a pause does not set a halted scene moving.
void CD3DApplication::Pause(bool pause) {
    g_pauseCount += pause ? 1 : -1;
    m_pauses += pause ? 1 : -1;
    if (pause && g_pauseCount == 1 && m_frameMoving) {
        m_timer.Command(gfx::TimerCommand::Stop);
    }
    if (g_pauseCount == 0 && m_frameMoving) {
        m_timer.Command(gfx::TimerCommand::Start);
    }
}

// Accepts every combination, so without another ConfirmDevice the enumeration in Create filters
// nothing out.
gfx::Result CD3DApplication::ConfirmDevice(const gfx::DeviceCaps&, uint32_t, gfx::Format, gfx::Format) {
    return gfx::kOk;
}

// Adapts ConfirmDevice's result to the yes or no that the enumeration callback in Create returns:
// a failure code rejects the combination.
bool CD3DApplication::ConfirmCombination(const gfx::DeviceCaps& caps, uint32_t behaviorFlags, gfx::Format adapterFormat,
                                         gfx::Format backBufferFormat) {
    return gfx::Succeeded(ConfirmDevice(caps, behaviorFlags, adapterFormat, backBufferFormat));
}

// Runs once per rendered frame, between Render and Present. The count is a running total and not a
// rate; after 120 frames at 800 by 600 the text is "120 frames, 800x600".
gfx::Result CD3DApplication::UpdateStats() {
    ++m_frames;
    m_stats = std::to_string(m_frames) + " frames, " + std::to_string(m_present.backBufferWidth) + "x" +
              std::to_string(m_present.backBufferHeight);
    return gfx::kOk;
}

// Reads m_windowed, so callers set that first. Without a window, as when drawing into an adopted
// context, there is nothing to change and it succeeds. The full-screen kind used is SDL's desktop
// one: a window covering the desktop at its current resolution, with no change of display mode.
gfx::Result CD3DApplication::AdjustWindowForChange() {
    if (m_window == nullptr) {
        return gfx::kOk;
    }
    if (m_windowed) {
        SDL_SetWindowFullscreen(m_window, 0);
        SDL_SetWindowBordered(m_window, SDL_TRUE);
    } else {
        SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    return gfx::kOk;
}

// Brings the application up in a fixed order: video subsystem, adapter list, window, client size,
// settings, scene, device. Each step uses the results of earlier ones. Only the module pointer is
// kept, so the module must outlive its use here. A failure from the settings step onwards ends in
// DisplayErrorMsg, which closes the application, and the constructor's pause then stays in force.
gfx::Result CD3DApplication::Create(const gfx::ModuleResources* module) {
    m_module = module;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (!m_exitShown) {
            os::ShowMessageBox(std::string(kNoDirect3D) + "\n\nThis application will now exit.", m_caption,
                               os::MessageBoxIcon::Error);
            // Marks the fatal message as shown, so that a later DisplayErrorMsg stays silent. The
            // Close that follows runs FinalCleanup although OneTimeSceneInit has not run, so
            // FinalCleanup must cope with a scene that was never set up.
            m_exitShown = true;
        }
        Close();
        return apperror::NoDirect3D;
    }
    m_enumerated = true;
    // The callback lets the application veto each combination while the list is built, so
    // ChooseInitialSettings sees accepted ones. m_usesDepthBuffer is read here and must have its
    // final value before Create.
    m_adapters =
        gfx::EnumerateAdapters([this](const gfx::DeviceCaps& caps, uint32_t flags, gfx::Format adapter,
                                      gfx::Format back) { return ConfirmCombination(caps, flags, adapter, back); },
                               m_usesDepthBuffer);
    if (m_window == nullptr && !m_adopted.IsSet()) {
        // SDL uses these attributes when it creates an OpenGL window, so they must be set before
        // SDL_CreateWindow; the reset first drops values left by other code in the process.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        m_window = SDL_CreateWindow(m_caption, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                    static_cast<int>(m_defaultWidth), static_cast<int>(m_defaultHeight),
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
        if (m_window == nullptr) {
            return DisplayErrorMsg(apperror::NoDirect3D, ErrorKind::MustExit);
        }
        m_ownsWindow = true;
        gfx::KeepGlDriverLoaded();
        // The window's icon, when the program carries image 101.
        if (const gfx::ModuleResource* icon = module != nullptr ? module->Find("101") : nullptr) {
            gfx::DecodedImage image;
            if (gfx::Succeeded(gfx::DecodeImage(icon->data, icon->size, &image))) {
                gfx::ArgbImage& top = image.levels[0];
                // The surface borrows the pixels and does not copy them, so image must live until
                // SDL_FreeSurface. The masks describe 32-bit pixels with alpha in the top byte,
                // then red, green and blue, and a row is width * 4 bytes long. SDL_SetWindowIcon
                // takes its own copy, which allows the surface to be freed at once. A missing or
                // undecodable icon is not an error.
                SDL_Surface* s = SDL_CreateRGBSurfaceFrom(
                    top.pixels.data(), static_cast<int>(top.width), static_cast<int>(top.height), 32,
                    static_cast<int>(top.width * 4), 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
                if (s != nullptr) {
                    SDL_SetWindowIcon(m_window, s);
                    SDL_FreeSurface(s);
                }
            }
        }
        MinMaxInfo limits;
        // Asks for the minimum size through the same message handler as everything else, with the
        // address of the struct in lParam. The handler in this class fills in 100 by 100. This
        // happens for a window created here, not for one that was handed in.
        MsgProc(m_window, AppMessage::GetMinMaxInfo, 0, reinterpret_cast<MessageParam>(&limits));
        SDL_SetWindowMinimumSize(m_window, limits.minTrackWidth, limits.minTrackHeight);
    }
    // The focus window is what the device request carries. With an adopted context and no window
    // it stays null.
    if (m_focus == nullptr) {
        m_focus = m_window;
    }
    // The defaults stand if ClientSize finds nothing to measure. The size must be known before
    // ChooseInitialSettings, which copies it into the windowed mode.
    int w = static_cast<int>(m_defaultWidth), h = static_cast<int>(m_defaultHeight);
    ClientSize(&w, &h);
    m_clientWidth = w;
    m_clientHeight = h;
    gfx::Result r = ChooseInitialSettings();
    if (gfx::Succeeded(r)) {
        m_timer.Command(gfx::TimerCommand::Start);
        r = OneTimeSceneInit();
    }
    if (gfx::Succeeded(r)) {
        r = Initialize3DEnvironment();
    }
    if (gfx::Failed(r)) {
        return DisplayErrorMsg(r, ErrorKind::MustExit);
    }
    Pause(false);
    return gfx::kOk;
}

// An adopted context takes precedence over a window. Its size is raised to at least 1 by 1, also
// when it has no drawableSize callback; a window's size is passed on as SDL reports it. On false
// the outputs are untouched, which lets Create preload its defaults.
bool CD3DApplication::ClientSize(int* width, int* height) const {
    if (m_adopted.IsSet()) {
        int w = 0, h = 0;
        if (m_adopted.drawableSize) {
            m_adopted.drawableSize(&w, &h);
        }
        *width = std::max(1, w);
        *height = std::max(1, h);
        return true;
    }
    if (m_window != nullptr) {
        SDL_GetWindowSize(m_window, width, height);
        return true;
    }
    return false;
}

// Picks one windowed and one full-screen combination from m_adapters and stores them in
// m_settings. The candidates are pointers into m_adapters, so that list must not change until fill
// has copied them. Fails with NoCompatibleDevices when neither kind exists.
gfx::Result CD3DApplication::ChooseInitialSettings() {
    const gfx::DeviceCombo* windowed = nullptr;
    const gfx::DeviceCombo* full = nullptr;
    const gfx::AdapterInfo* windowedAdapter = nullptr;
    const gfx::AdapterInfo* fullAdapter = nullptr;
    gfx::DeviceKind windowedKind = gfx::DeviceKind::Hardware, fullKind = gfx::DeviceKind::Hardware;
    bool windowedDone = false, fullDone = false;
    for (const gfx::AdapterInfo& a : m_adapters) {
        for (const gfx::DeviceInfo& d : a.devices) {
            bool hardware = d.kind == gfx::DeviceKind::Hardware;
            for (const gfx::DeviceCombo& c : d.combos) {
                if (c.windowed && !windowedDone && c.adapterFormat == a.desktop.format) {
                    bool takenHardware = windowed != nullptr && windowedKind == gfx::DeviceKind::Hardware;
                    // The first candidate is taken whatever it is, hardware replaces non-hardware,
                    // and hardware whose back buffer has the desktop's format replaces anything.
                    // For example, a non-hardware combination, then a hardware one with a
                    // differing back buffer, then a hardware one with equal formats are taken in
                    // turn, and the third ends the search.
                    if (windowed == nullptr || (!takenHardware && hardware) ||
                        (hardware && c.backBufferFormat == c.adapterFormat)) {
                        windowed = &c, windowedAdapter = &a, windowedKind = d.kind;
                    }
                    windowedDone = hardware && c.backBufferFormat == c.adapterFormat;
                }
                if (!c.windowed && !fullDone) {
                    bool takenHardware = full != nullptr && fullKind == gfx::DeviceKind::Hardware;
                    bool desktopFormat = c.adapterFormat == a.desktop.format;
                    // As in the windowed case, with one more step between: hardware using the
                    // desktop's format also replaces a choice that uses another adapter format.
                    // The null test comes first because the later terms read full and fullAdapter.
                    if (full == nullptr || (!takenHardware && hardware) ||
                        (hardware && desktopFormat &&
                         (full->adapterFormat != fullAdapter->desktop.format ||
                          c.backBufferFormat == c.adapterFormat))) {
                        full = &c, fullAdapter = &a, fullKind = d.kind;
                    }
                    fullDone = hardware && desktopFormat && c.backBufferFormat == c.adapterFormat;
                }
            }
        }
    }
    // Copies one combination into a choice, taking the first entry of each list of options.
    // Unknown depth format and 0 stand for lists that are empty or not wanted. A combination must
    // list at least one kind of vertex processing.
    auto fill = [this](DeviceChoice& choice, const gfx::AdapterInfo& a, gfx::DeviceKind kind, const gfx::DeviceCombo& c,
                       const gfx::DisplayMode& mode) {
        choice.valid = true;
        choice.adapter = a.ordinal;
        choice.device = kind;
        choice.combo = c;
        choice.mode = mode;
        choice.depthStencil =
            m_usesDepthBuffer && !c.depthStencilFormats.empty() ? c.depthStencilFormats.front() : gfx::Format::Unknown;
        choice.multisample = c.multisampleTypes.empty() ? 0 : c.multisampleTypes.front();
        choice.quality = 0;
        choice.vertexProcessing = c.vertexProcessing.front();
        choice.presentInterval = c.presentIntervals.empty() ? 0 : c.presentIntervals.front();
    };
    m_settings = DeviceSettings();
    if (windowed != nullptr) {
        // Desktop format and refresh rate with the client area's size, since a windowed back
        // buffer follows the window.
        gfx::DisplayMode mode = windowedAdapter->desktop;
        mode.width = static_cast<uint32_t>(m_clientWidth);
        mode.height = static_cast<uint32_t>(m_clientHeight);
        fill(m_settings.windowedChoice, *windowedAdapter, windowedKind, *windowed, mode);
    }
    if (full != nullptr) {
        // The desktop's own mode when the adapter has it; else the last of the desktop's width.
        const gfx::DisplayMode& desktop = fullAdapter->desktop;
        const gfx::DisplayMode* chosen = nullptr;
        for (const gfx::DisplayMode& m : fullAdapter->modes) {
            if (m.width == desktop.width && m.height == desktop.height && m.refreshRate == desktop.refreshRate) {
                chosen = &m;
                break;
            }
            // The first mode is a stopgap, and each mode of the desktop's width replaces what was
            // chosen before. For a desktop of 1920x1080 at 60 and the modes 800x600, 1920x1080 at
            // 50 and 1920x1200 at 60, all three are chosen in turn and the last one stays. If no
            // width matches, the first mode remains.
            if (m.width == desktop.width || chosen == nullptr) {
                chosen = &m;
            }
        }
        fill(m_settings.fullScreenChoice, *fullAdapter, fullKind, *full, chosen != nullptr ? *chosen : desktop);
    }
    if (m_startFullScreen && full != nullptr) {
        m_settings.windowed = false;
    }
    // With no windowed combination the application has to run full screen, even if it was not
    // asked to.
    if (windowed == nullptr) {
        if (full == nullptr) {
            return apperror::NoCompatibleDevices;
        }
        m_settings.windowed = false;
    }
    return gfx::kOk;
}

// Rebuilds m_present from the current choice. A windowed back buffer takes the live client size
// and not the stored mode, so m_clientWidth and m_clientHeight must be up to date first. The floor
// of 1 keeps a window of zero width or height from asking for an empty buffer.
void CD3DApplication::BuildPresentParams() {
    const DeviceChoice& c = m_settings.Current();
    m_present = gfx::PresentParams();
    m_present.windowed = m_settings.windowed;
    m_present.autoDepthStencil = m_usesDepthBuffer && c.depthStencil != gfx::Format::Unknown;
    if (m_present.autoDepthStencil) {
        m_present.depthStencilFormat = c.depthStencil;
    }
    m_present.backBufferFormat = c.combo.backBufferFormat;
    m_present.presentInterval = c.presentInterval;
    if (m_settings.windowed) {
        m_present.backBufferWidth = static_cast<uint32_t>(std::max(1, m_clientWidth));
        m_present.backBufferHeight = static_cast<uint32_t>(std::max(1, m_clientHeight));
    } else {
        m_present.backBufferWidth = c.mode.width;
        m_present.backBufferHeight = c.mode.height;
    }
}

// Creates the device for the current settings and takes the application's objects through
// InitDeviceObjects and RestoreDeviceObjects. The window is switched before the device is made. It
// returns success only with both object stages done; on any failure after the device exists, the
// device is released again.
gfx::Result CD3DApplication::Initialize3DEnvironment() {
    const DeviceChoice& choice = m_settings.Current();
    m_windowed = m_settings.windowed;
    AdjustWindowForChange();
    BuildPresentParams();
    DeviceRequest request;
    request.window = m_focus;
    request.present = m_present;
    request.behaviorFlags = gfx::BehaviorFlagsOf(choice.vertexProcessing) | gfx::behavior::Multithreaded;
    request.caption = m_caption;
    request.adopted = m_adopted;
    gfx::Result r = m_deviceMaker(request, m_device.Out());
    if (gfx::Succeeded(r) && m_device) {
        m_device->GetDeviceCaps(&m_caps);
        m_behaviorFlags = request.behaviorFlags;
        if (m_window != nullptr) {
            // The cursor is hidden in full screen unless m_showCursorFullScreen is set, and the
            // mouse is confined to the window in full screen when m_clipCursorFullScreen is set.
            // Going back to windowed mode undoes both.
            SDL_ShowCursor(!m_windowed && !m_showCursorFullScreen ? SDL_DISABLE : SDL_ENABLE);
            SDL_SetWindowGrab(m_window, !m_windowed && m_clipCursorFullScreen ? SDL_TRUE : SDL_FALSE);
        }
        r = InitDeviceObjects();
        if (gfx::Failed(r)) {
            // m_objectsCreated is still false here, so Cleanup3DEnvironment below will not delete
            // a second time. DeleteDeviceObjects must therefore accept objects that were only
            // partly created.
            DeleteDeviceObjects();
        } else {
            m_objectsCreated = true;
            r = RestoreDeviceObjects();
            if (gfx::Succeeded(r)) {
                m_objectsRestored = true;
                return gfx::kOk;
            }
            // m_objectsRestored is still false, so the cleanup below skips invalidation, but
            // m_objectsCreated is true and it does delete the objects before releasing the device.
            InvalidateDeviceObjects();
        }
        Cleanup3DEnvironment();
    } else if (gfx::Succeeded(r)) {
        r = gfx::kFail;
    }
    // No other kind of device to fall back on: the graphics layer offers one.
    return r;
}

// Keeps the device and its created objects but takes the restorable ones through invalidate, Reset
// and restore, using m_present as the caller left it. The caller must have checked that m_device
// exists. After a failure m_objectsRestored is false, so a later cleanup does not invalidate
// again.
gfx::Result CD3DApplication::Reset3DEnvironment() {
    if (m_objectsRestored) {
        m_objectsRestored = false;
        InvalidateDeviceObjects();
    }
    gfx::Result r = m_device->Reset(m_present);
    if (gfx::Failed(r)) {
        return r;
    }
    m_device->GetDeviceCaps(&m_caps);
    r = RestoreDeviceObjects();
    if (gfx::Failed(r)) {
        InvalidateDeviceObjects();
        return r;
    }
    m_objectsRestored = true;
    if (!m_frameMoving) {
        // With motion halted, FrameMove would not run after the reset. One single step is
        // requested so that the next frame is computed for the new state; the timer ends up
        // stopped, as it was.
        m_singleStep = true;
        m_timer.Command(gfx::TimerCommand::Start);
        m_timer.Command(gfx::TimerCommand::Stop);
    }
    return gfx::kOk;
}

// Undoes Initialize3DEnvironment in reverse: invalidate, delete, release. Each flag is cleared
// before its call, so no stage is undone twice, and a second call finds no device and does
// nothing.
void CD3DApplication::Cleanup3DEnvironment() {
    if (m_device) {
        if (m_objectsRestored) {
            m_objectsRestored = false;
            InvalidateDeviceObjects();
        }
        if (m_objectsCreated) {
            m_objectsCreated = false;
            DeleteDeviceObjects();
        }
        m_device.Reset();
    }
}

// Runs one frame: recovers a lost device, moves the scene, renders and presents. kOk does not
// promise that something was drawn, since a device still lost or a timer that has not advanced
// also ends in kOk. Run closes the application on any failure.
gfx::Result CD3DApplication::Render3DEnvironment(bool frameMove, bool present) {
    if (!m_device) {
        return gfx::kFail;
    }
    if (m_deviceLost) {
        gfx::Result level = m_device->TestCooperativeLevel();
        // Still lost: nothing can be drawn yet, so the frame is skipped without an error and the
        // next call asks again.
        if (level == gfx::kDeviceLost) {
            return gfx::kOk;
        }
        if (gfx::Failed(level) && level != gfx::kDeviceNotReset) {
            return level;
        }
        if (level == gfx::kDeviceNotReset) {
            // The desktop's format may have changed while the device was lost, and a windowed back
            // buffer follows it.
            if (m_windowed) {
                gfx::DisplayMode desktop;
                m_device->GetDisplayMode(&desktop);
                m_present.backBufferFormat = desktop.format;
            }
            gfx::Result r = Reset3DEnvironment();
            if (gfx::Failed(r)) {
                return r;
            }
        }
        m_deviceLost = false;
    }
    double time = m_timer.Command(gfx::TimerCommand::ApplicationTime);
    double elapsed = m_timer.Command(gfx::TimerCommand::ElapsedTime);
    // No time has passed since the last frame, so moving and drawing again would show the same
    // picture. A halted scene is exempt, because its elapsed time may well be zero and it still
    // has to be drawn.
    if (elapsed == 0.0 && m_frameMoving) {
        return gfx::kOk;
    }
    if (frameMove && (m_frameMoving || m_singleStep)) {
        m_time = static_cast<float>(time);
        m_elapsed = static_cast<float>(elapsed);
        gfx::Result r = FrameMove();
        if (gfx::Failed(r)) {
            return r;
        }
        // Cleared after FrameMove has succeeded, so a step requested while motion is halted is
        // used up by one frame. A call with frameMove false leaves it pending.
        m_singleStep = false;
    }
    gfx::Result r = Render();
    if (gfx::Failed(r)) {
        return r;
    }
    UpdateStats();
    // A loss seen here is only noted; the next call starts with the recovery above.
    if (present && m_device->Present() == gfx::kDeviceLost) {
        m_deviceLost = true;
    }
    return gfx::kOk;
}

// Compares the current client size with the remembered one and resets the device if they differ.
// Calling it again for the same size costs nothing, so several messages may report one resize.
// Without a device just the sizes are stored, ready for its creation.
void CD3DApplication::HandlePossibleSizeChange() {
    int w = 0, h = 0;
    if (m_ignoreSizeChange || !ClientSize(&w, &h)) {
        return;
    }
    if (w == m_clientWidth && h == m_clientHeight) {
        return;
    }
    Pause(true);
    m_clientWidth = w;
    m_clientHeight = h;
    m_present.backBufferWidth = static_cast<uint32_t>(std::max(1, w));
    m_present.backBufferHeight = static_cast<uint32_t>(std::max(1, h));
    if (m_device) {
        gfx::Result r = Reset3DEnvironment();
        if (gfx::Failed(r)) {
            // Running out of video memory keeps its own message; every other cause is reported as
            // a failed reset.
            DisplayErrorMsg(r == gfx::kOutOfVideoMemory ? r : apperror::ResetFailed, ErrorKind::MustExit);
        }
    }
    Pause(false);
}

gfx::Result CD3DApplication::ToggleFullScreen() {
    Pause(true);
    // The switch changes the window's size itself. Until it is finished, HandlePossibleSizeChange
    // must not start a reset of its own.
    m_ignoreSizeChange = true;
    m_settings.windowed = !m_settings.windowed;
    m_windowed = m_settings.windowed;
    AdjustWindowForChange();
    const DeviceChoice& now = m_settings.Current();
    // The settings are already flipped, so the choice in use before the switch is the one of the
    // opposite mode.
    const DeviceChoice& before = m_settings.windowed ? m_settings.fullScreenChoice : m_settings.windowedChoice;
    gfx::Result r;
    // A reset is enough when adapter and device kind stay the same. Otherwise the device belongs
    // to the wrong adapter or kind and has to be torn down and built anew.
    if (now.valid && now.adapter == before.adapter && now.device == before.device && m_device) {
        if (m_settings.windowed && m_window != nullptr) {
            // Read after the window has left full screen and before BuildPresentParams, which
            // takes the back buffer size from these two members.
            SDL_GetWindowSize(m_window, &m_clientWidth, &m_clientHeight);
        }
        BuildPresentParams();
        r = Reset3DEnvironment();
    } else {
        Cleanup3DEnvironment();
        r = now.valid ? Initialize3DEnvironment() : apperror::NoCompatibleDevices;
    }
    if (gfx::Failed(r)) {
        m_ignoreSizeChange = false;
        if (!m_settings.windowed) {
            m_settings.windowed = true;
            m_windowed = true;
            AdjustWindowForChange();
        }
        return DisplayErrorMsg(r == gfx::kOutOfVideoMemory ? r : apperror::ResetFailed, ErrorKind::MustExit);
    }
    m_ignoreSizeChange = false;
    Pause(false);
    return gfx::kOk;
}

gfx::Result CD3DApplication::UserSelectNewDevice() {
    // The settings dialog is shown over a windowed application, so full screen is left first.
    // Cancelling afterwards leaves the application windowed.
    if (!m_windowed && gfx::Failed(ToggleFullScreen())) {
        DisplayErrorMsg(apperror::ResetFailed, ErrorKind::MustExit);
        return gfx::kFail;
    }
    // The dialog edits a copy, so cancelling leaves m_settings as it was. Having no dialog set
    // counts as a cancel.
    DeviceSettings chosen = m_settings;
    if (!m_settingsDialog || !m_settingsDialog(chosen)) {
        return gfx::kOk; // cancelled
    }
    m_settings = chosen;
    m_windowed = m_settings.windowed;
    Cleanup3DEnvironment();
    gfx::Result r = Initialize3DEnvironment();
    if (gfx::Failed(r)) {
        if (!m_windowed) {
            m_settings.windowed = m_windowed = true;
            AdjustWindowForChange();
        }
        return DisplayErrorMsg(r == gfx::kOutOfVideoMemory ? r : apperror::ResetFailed, ErrorKind::MustExit);
    }
    if (!m_frameMoving) {
        m_singleStep = true;
        m_timer.Command(gfx::TimerCommand::Start);
        m_timer.Command(gfx::TimerCommand::Stop);
    }
    return gfx::kOk;
}

// Shows the text for a code and hands the same code back, so that callers can return the call
// directly. Once a fatal message has been shown, further errors pass through silently and the user
// sees one final box.
gfx::Result CD3DApplication::DisplayErrorMsg(gfx::Result code, ErrorKind kind) {
    if (m_exitShown) {
        return code;
    }
    if (static_cast<uint32_t>(code) == 0x88760827u) {
        kind = ErrorKind::MustExit;
    }
    std::string text = AppErrorText(code);
    if (kind == ErrorKind::SwitchingToReference) {
        text += "\n\nSwitching to the reference rasterizer,\na software device that implements the entire\nDirect3D "
                "feature set, but runs very slowly.";
    }
    if (kind == ErrorKind::MustExit) {
        // Set before Close, since the teardown can raise errors of its own that would otherwise
        // open another box.
        m_exitShown = true;
        text += "\n\nThis application will now exit.";
        os::ShowMessageBox(text, m_caption, os::MessageBoxIcon::Error);
        Close();
    } else {
        os::ShowMessageBox(text, m_caption, os::MessageBoxIcon::Warning);
    }
    return code;
}

// Goes straight through the message handler and not the event queue: when it returns, the device
// and window are gone and m_quit is set.
void CD3DApplication::Close() {
    MsgProc(m_window, AppMessage::Close, 0, 0);
}

intptr_t CD3DApplication::MsgProc(AppWindow, AppMessage message, MessageParam wParam, MessageParam lParam) {
    switch (message) {
    case AppMessage::Size:
        if (wParam == sizekind::Minimized) {
            if (m_clipCursorFullScreen && !m_windowed && m_window != nullptr) {
                SDL_SetWindowGrab(m_window, SDL_FALSE);
            }
            // This pause lasts until the window is maximized or restored; m_minimized records that
            // it is owed. Resuming comes before the size check, which takes a pause of its own
            // around the reset.
            Pause(true);
            m_minimized = true;
            m_maximized = false;
        } else if (wParam == sizekind::Maximized) {
            if (m_minimized) {
                Pause(false);
            }
            m_minimized = false;
            m_maximized = true;
            HandlePossibleSizeChange();
        } else if (m_maximized) {
            m_maximized = false;
            HandlePossibleSizeChange();
        } else if (m_minimized) {
            Pause(false);
            m_minimized = false;
            HandlePossibleSizeChange();
        }
        return 0;
    case AppMessage::Paint:
        // While active, Run draws continuously and an exposed window needs no extra care. When
        // paused in windowed mode the last scene is drawn again here, without FrameMove, so that
        // nothing moves.
        if (m_device && !Active() && m_windowed && m_objectsCreated && m_objectsRestored) {
            Render();
            m_device->Present();
        }
        return 0;
    case AppMessage::Close:
        // FinalCleanup comes first, while the device still exists, then the device goes, then the
        // window. Clearing m_window keeps the destructor from destroying it again. A repeated
        // Close finds neither left but still calls FinalCleanup.
        FinalCleanup();
        Cleanup3DEnvironment();
        if (m_window != nullptr && m_ownsWindow) {
            SDL_DestroyWindow(m_window);
        }
        m_window = nullptr;
        m_focus = nullptr;
        m_quit = true;
        return 0;
    case AppMessage::SetCursor:
        if (Active() && !m_windowed) {
            SDL_ShowCursor(m_showCursorFullScreen ? SDL_ENABLE : SDL_DISABLE);
            return 1;
        }
        return 0;
    case AppMessage::GetMinMaxInfo:
        if (auto* info = reinterpret_cast<MinMaxInfo*>(lParam)) {
            info->minTrackWidth = 100;
            info->minTrackHeight = 100;
        }
        return 0;
    case AppMessage::Command:
        switch (wParam) {
        case appcommand::ChangeDevice:
            Pause(true);
            UserSelectNewDevice();
            Pause(false);
            return 0;
        case appcommand::ToggleFullScreen:
            Pause(true);
            if (gfx::Failed(ToggleFullScreen())) {
                // ToggleFullScreen has already reported its failure as fatal, so m_exitShown turns
                // this call into a plain return.
                DisplayErrorMsg(apperror::ResetFailed, ErrorKind::MustExit);
            }
            Pause(false);
            return 0;
        case appcommand::ToggleFrameMoving:
            m_frameMoving = !m_frameMoving;
            m_timer.Command(m_frameMoving ? gfx::TimerCommand::Start : gfx::TimerCommand::Stop);
            return 0;
        case appcommand::SingleStep:
            // When the scene is moving, the first step halts the timer; when it is already halted,
            // the timer is advanced instead. Either way motion ends up off, with one FrameMove
            // requested from the next frame.
            m_timer.Command(m_frameMoving ? gfx::TimerCommand::Stop : gfx::TimerCommand::Advance);
            m_frameMoving = false;
            m_singleStep = true;
            return 0;
        case appcommand::Exit:
            Close();
            return 0;
        default:
            return 0;
        }
    case AppMessage::SystemCommand:
        return !m_windowed &&
                       (wParam == syscommand::Size || wParam == syscommand::Move || wParam == syscommand::Maximize ||
                        wParam == syscommand::KeyMenu || wParam == syscommand::MonitorPower)
                   ? 1
                   : 0;
    case AppMessage::HitTest:
        return m_windowed ? 0 : 1;
    case AppMessage::MouseMove:
        // The device draws no cursor of its own: the window's follows the mouse.
        return 0;
    case AppMessage::EnterMenuLoop:
    case AppMessage::EnterSizeMove:
        Pause(true);
        return 0;
    case AppMessage::ExitMenuLoop:
        Pause(false);
        return 0;
    case AppMessage::ExitSizeMove:
        Pause(false);
        // The size is compared once the move has ended and after the pause taken on entry is
        // released.
        HandlePossibleSizeChange();
        return 0;
    case AppMessage::PowerBroadcast:
        return wParam == 0 || wParam == 7 ? 1 : 0;
    }
    return 0;
}

// The main loop. Events are handled one per pass, and the continue below drains the queue before a
// frame is drawn. It ends when a Close message has set m_quit.
int CD3DApplication::Run() {
    while (!m_quit) {
        SDL_Event e;
        // An active application polls so that it can draw at once; a paused one sleeps in SDL for
        // up to 100 ms and uses little processor time.
        bool got = Active() ? SDL_PollEvent(&e) != 0 : SDL_WaitEventTimeout(&e, 100) != 0;
        if (got) {
            switch (e.type) {
            case SDL_QUIT:
                MsgProc(m_window, AppMessage::Close, 0, 0);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    MsgProc(m_window, AppMessage::Close, 0, 0);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    MsgProc(m_window, AppMessage::Size, sizekind::Minimized, 0);
                    break;
                case SDL_WINDOWEVENT_MAXIMIZED:
                    MsgProc(m_window, AppMessage::Size, sizekind::Maximized, 0);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    MsgProc(m_window, AppMessage::Size, sizekind::Restored, 0);
                    // The Size case acts on a change out of the maximized or minimized state and
                    // ignores an ordinary resize, which is picked up here. If the handler has
                    // already dealt with the new size, this call finds it unchanged.
                    HandlePossibleSizeChange();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    MsgProc(m_window, AppMessage::Paint, 0, 0);
                    break;
                default:
                    break;
                }
                break;
            case SDL_MOUSEMOTION:
                // Packs the position into one value, y in the upper 16 bits and x in the lower.
                // For x = 300 and y = 200 that is 200 * 65536 + 300 = 13107500. The masks keep a
                // negative coordinate from spilling into the other half.
                MsgProc(m_window, AppMessage::MouseMove, 0,
                        (static_cast<MessageParam>(e.motion.y & 0xFFFF) << 16) | (e.motion.x & 0xFFFF));
                break;
            case SDL_KEYDOWN: {
                SDL_Keycode key = e.key.keysym.sym;
                bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                // The shell's keys.
                uint32_t command = 0;
                if (key == SDLK_F2) {
                    command = appcommand::ChangeDevice;
                } else if (key == SDLK_RETURN) {
                    command = alt ? appcommand::ToggleFullScreen : appcommand::ToggleFrameMoving;
                } else if (key == SDLK_SPACE) {
                    command = appcommand::SingleStep;
                } else if (key == SDLK_ESCAPE) {
                    command = appcommand::Exit;
                }
                // 0 means that the key has no command, so a command code must not be 0.
                if (command != 0) {
                    MsgProc(m_window, AppMessage::Command, command, 0);
                }
                break;
            }
            default:
                break;
            }
            continue;
        }
        // A lost device makes each frame return at once, so this wait keeps the loop from spinning
        // until the device comes back.
        if (m_deviceLost) {
            os::Sleep(100);
        }
        if (Active() && !m_quit && gfx::Failed(Render3DEnvironment(true, true))) {
            MsgProc(m_window, AppMessage::Close, 0, 0);
        }
    }
    return m_exitCode;
}
