// The library's windowed application shell: on the host's window (or one of its own) it makes the
// device with the vertex processing the library's settings file allows, sets a scene up on it with
// a default set of render states, and from then on runs frames and handles the window's messages.
// The map editor drives it: it passes the messages its frame does not handle and asks for frames.
#pragma once

#include "Rendra/D3DApplication.h"
#include "Rendra/RendraApi.h"
#include "Rendra/ResManager.h"
#include "Rendra/Scene.h"

#include <string>
#include <vector>

// An object a host hands to the application to end with its device objects.
class RENDRA_API IAdoptedObject {
public:
    virtual void Dispose() = 0;

protected:
    ~IAdoptedObject() = default;
};

// Not reference-counted: Release deletes it (the close message has already ended its device).
class RENDRA_API IApplication {
public:
    virtual void Release() = 0;
    // The message handler, then (for what it leaves) the platform's default: nothing here.
    virtual intptr_t MsgProc(AppWindow window, AppMessage message, MessageParam wParam, MessageParam lParam) = 0;
    virtual intptr_t HandleMessage(AppWindow window, AppMessage message, MessageParam wParam, MessageParam lParam) = 0;
    virtual AppWindow GetWindow() = 0;
    virtual int Run() = 0;
    // One frame: frame move when the scene's render flags have FrameMove, present when Present.
    virtual gfx::Result RenderFrame() = 0;
    // The new number of adopted objects.
    virtual int AdoptObject(IAdoptedObject* object) = 0;
    // No reference added.
    virtual gfx::Device* GetDevice() = 0;
    virtual void SetInvalidateCallback(void (*callback)()) = 0;
    virtual void SetRestoreCallback(void (*callback)(gfx::Device*)) = 0;
    // Kept for the host; the library never reads it.
    virtual void SetUserValue(uint32_t value) = 0;
    virtual void SetFrameCallback(void (*callback)(float)) = 0;
    virtual IScene* GetScene() = 0;
    // The same scene (a second operation with the same body).
    virtual IScene* GetCurrentScene() = 0;

protected:
    ~IApplication() = default;
};

class RENDRA_API CApplication : public CD3DApplication, public IApplication {
public:
    CApplication();
    ~CApplication() override;

    // The settings file (section "DEVICE", key "BEHAVIOR": a mask of 32 software, 64 hardware, 128
    // mixed vertex processing; -1 allows every kind) is the host program's path with "ini" for its
    // extension, unless set here.
    void SetSettingsFile(const std::string& path) { m_settingsFile = path; }
    const std::string& SettingsFile() const { return m_settingsFile; }

    // Refuses pure devices, back buffers other than A8R8G8B8 and A1R5G5B5, and vertex processing
    // the settings file does not allow (read at every call).
    gfx::Result ConfirmDevice(const gfx::DeviceCaps& caps, uint32_t behaviorFlags, gfx::Format adapterFormat,
                              gfx::Format backBufferFormat) override;
    gfx::Result OneTimeSceneInit() override { return gfx::kOk; }
    gfx::Result InitDeviceObjects() override;
    gfx::Result RestoreDeviceObjects() override;
    gfx::Result FrameMove() override;
    gfx::Result Render() override;
    gfx::Result InvalidateDeviceObjects() override;
    gfx::Result DeleteDeviceObjects() override;
    gfx::Result FinalCleanup() override { return gfx::kOk; }
    // Takes the host's window (null: the shell makes one), then creates.
    gfx::Result CreateWithWindow(const gfx::ModuleResources* module, AppWindow hostWindow);
    // Takes the host's current GL context (a toolkit's canvas) in place of a window, then creates.
    gfx::Result CreateWithContext(const gfx::ModuleResources* module, gfx::AdoptedGlContext context);
    IResManager* GetResourceManager();

    void Release() override { delete this; }
    intptr_t MsgProc(AppWindow window, AppMessage message, MessageParam wParam, MessageParam lParam) override;
    intptr_t HandleMessage(AppWindow window, AppMessage message, MessageParam wParam, MessageParam lParam) override;
    AppWindow GetWindow() override { return Window(); }
    int Run() override { return CD3DApplication::Run(); }
    gfx::Result RenderFrame() override;
    int AdoptObject(IAdoptedObject* object) override;
    gfx::Device* GetDevice() override { return Device(); }
    void SetInvalidateCallback(void (*callback)()) override { m_invalidate = callback; }
    void SetRestoreCallback(void (*callback)(gfx::Device*)) override { m_restore = callback; }
    void SetUserValue(uint32_t value) override { m_userValue = value; }
    void SetFrameCallback(void (*callback)(float)) override { m_frame = callback; }
    IScene* GetScene() override { return m_scene; }
    IScene* GetCurrentScene() override { return m_scene; }

private:
    void SetDefaultDeviceState();

    std::vector<IAdoptedObject*> m_adopted;
    IScene* m_scene = nullptr;
    std::string m_settingsFile;
    void (*m_invalidate)() = nullptr;
    void (*m_restore)(gfx::Device*) = nullptr;
    uint32_t m_userValue = 0;
    void (*m_frame)(float) = nullptr;
};

// The shell on the host's window (or its own), with the caption; null when it cannot be made (its
// error has been shown), the object then deleted again.
RENDRA_API IApplication* CreateApplication(const gfx::ModuleResources* module, AppWindow hostWindow,
                                           const char* caption);
// The shell drawing with the host's GL context (see CreateWithContext); null when it cannot be made.
RENDRA_API IApplication* CreateApplicationOnContext(const gfx::ModuleResources* module,
                                                    gfx::AdoptedGlContext context, const char* caption);
// The host program's path with its extension replaced by "ini".
RENDRA_API std::string HostSettingsFile();
