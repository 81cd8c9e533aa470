// The application shell.
#include "Rendra/Application.h"

#include "Rendra/ResourceManager.h"

#include "Platform/Gfx/GfxMath.h"
#include "Platform/Os/IniProfile.h"

#include <unistd.h>

#include <new>

// The settings file sits beside the running program and shares its name: "/opt/game/play" gives
// "/opt/game/play.ini".
std::string HostSettingsFile() {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // readlink writes no terminator, so the string is built from the returned length. If the link
    // cannot be read, a plain name without a folder is used.
    std::string program = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string("Rendra");
    SplitPathParts p = SplitPath(program);
    return p.drive + p.directory + p.name + ".ini";
}

// Answers null when memory runs out or the device cannot be created; the half-built shell is
// deleted here, so the caller has nothing to release.
IApplication* CreateApplication(const gfx::ModuleResources* module, AppWindow hostWindow, const char* caption) {
    auto* app = new (std::nothrow) CApplication();
    if (app == nullptr) {
        return nullptr;
    }
    if (gfx::Failed(app->CreateWithWindow(module, hostWindow))) {
        delete app;
        return nullptr;
    }
    app->SetCaption(caption);
    return app;
}

IApplication* CreateApplicationOnContext(const gfx::ModuleResources* module, gfx::AdoptedGlContext context,
                                        const char* caption) {
    auto* app = new (std::nothrow) CApplication();
    if (app == nullptr) {
        return nullptr;
    }
    // The context is moved along into the shell, so the caller's handle is given up whatever the
    // result.
    if (gfx::Failed(app->CreateWithContext(module, std::move(context)))) {
        delete app;
        return nullptr;
    }
    app->SetCaption(caption);
    return app;
}

// The path is set before any Create call because ConfirmDevice reads the settings from it.
CApplication::CApplication() : m_settingsFile(HostSettingsFile()) {}

// The cleanup is called here and not left to the base destructor, where virtual calls would no
// longer reach this class's overrides.
CApplication::~CApplication() {
    // A shell deleted without its close message still ends its device objects first.
    Cleanup3DEnvironment();
}

gfx::Result CApplication::CreateWithWindow(const gfx::ModuleResources* module, AppWindow hostWindow) {
    m_window = hostWindow;
    return Create(module);
}

gfx::Result CApplication::CreateWithContext(const gfx::ModuleResources* module, gfx::AdoptedGlContext context) {
    m_window = nullptr;
    // The context has to be in place before Create runs.
    SetAdoptedContext(std::move(context));
    return Create(module);
}

// Accepts a device only if it is not a pure device, has one of two back buffer formats with alpha,
// and shares a behaviour bit with the settings.
gfx::Result CApplication::ConfirmDevice(const gfx::DeviceCaps&, uint32_t behaviorFlags, gfx::Format,
                                        gfx::Format backBufferFormat) {
    if ((behaviorFlags & gfx::behavior::PureDevice) != 0) {
        return gfx::kFail;
    }
    if (backBufferFormat != gfx::Format::A8R8G8B8 && backBufferFormat != gfx::Format::A1R5G5B5) {
        return gfx::kFail;
    }
    // Without an entry the default -1 becomes 0xFFFFFFFF, which allows every behaviour bit; an
    // entry of 0 refuses them all.
    auto allowed = static_cast<uint32_t>(os::ProfileGetInt(m_settingsFile, "DEVICE", "BEHAVIOR", -1));
    return (behaviorFlags & allowed) != 0 ? gfx::kOk : gfx::kFail;
}

gfx::Result CApplication::InitDeviceObjects() {
    // A null scene is not reported here; FrameMove and Render answer kPointer for it later.
    m_scene = CreateScene(Device());
    return gfx::kOk;
}

void CApplication::SetDefaultDeviceState() {
    gfx::Device* d = Device();
    gfx::Material material;
    material.diffuse = material.ambient = gfx::Color(1, 0, 0, 1);
    d->SetMaterial(&material);
    // Stage 0 multiplies texture and diffuse, for colour and alpha alike.
    d->SetTextureStageState(0, gfx::TextureStageState::ColorOp, gfx::texop::Modulate);
    d->SetTextureStageState(0, gfx::TextureStageState::ColorArg1, gfx::texarg::Texture);
    d->SetTextureStageState(0, gfx::TextureStageState::ColorArg2, gfx::texarg::Diffuse);
    d->SetTextureStageState(0, gfx::TextureStageState::AlphaOp, gfx::texop::Modulate);
    d->SetTextureStageState(0, gfx::TextureStageState::AlphaArg1, gfx::texarg::Texture);
    d->SetTextureStageState(0, gfx::TextureStageState::AlphaArg2, gfx::texarg::Diffuse);
    d->SetSamplerState(0, gfx::SamplerState::MinFilter, gfx::texfilter::Linear);
    d->SetSamplerState(0, gfx::SamplerState::MagFilter, gfx::texfilter::Linear);
    d->SetRenderState(gfx::RenderState::DitherEnable, 0);
    d->SetRenderState(gfx::RenderState::SpecularEnable, 0);
    d->SetRenderState(gfx::RenderState::ZEnable, 1);
    d->SetRenderState(gfx::RenderState::Ambient, 0x000F0F0Fu);
    // Usual transparency: the source counts by its alpha, the target by the remainder. Pixels with
    // alpha below 15 are dropped by the test that follows.
    d->SetRenderState(gfx::RenderState::AlphaBlendEnable, 1);
    d->SetRenderState(gfx::RenderState::SrcBlend, gfx::blend::SrcAlpha);
    d->SetRenderState(gfx::RenderState::DestBlend, gfx::blend::InvSrcAlpha);
    d->SetRenderState(gfx::RenderState::AlphaTestEnable, 1);
    d->SetRenderState(gfx::RenderState::AlphaRef, 15);
    d->SetRenderState(gfx::RenderState::AlphaFunc, gfx::cmp::GreaterEqual);
    gfx::Matrix identity = gfx::Matrix::Identity(), projection;
    d->SetTransform(gfx::TransformState::World, &identity);
    const gfx::PresentParams& p = d->GetPresentParams();
    // A view angle of 45 degrees (a quarter of pi). The sizes are converted before dividing, since
    // 800 / 600 in whole numbers would give 1 and not 1.33.
    gfx::MatrixPerspectiveFovLH(&projection, 0.7853982f,
                                static_cast<float>(p.backBufferWidth) / static_cast<float>(p.backBufferHeight), 1.0f,
                                100.0f);
    d->SetTransform(gfx::TransformState::Projection, &projection);
}

gfx::Result CApplication::RestoreDeviceObjects() {
    if (m_scene != nullptr) {
        m_scene->RestoreDeviceObjects();
    }
    // The defaults come after the scene's restore and before the callback, so states set by the
    // callback stay in force.
    SetDefaultDeviceState();
    if (m_restore != nullptr) {
        m_restore(Device());
    }
    return gfx::kOk;
}

gfx::Result CApplication::FrameMove() {
    if (m_scene == nullptr) {
        return gfx::kPointer;
    }
    gfx::Result r = m_scene->FrameMove(m_elapsed);
    // The callback runs only after the scene has moved successfully, with the same elapsed time.
    if (gfx::Succeeded(r) && m_frame != nullptr) {
        m_frame(m_elapsed);
    }
    return r;
}

gfx::Result CApplication::Render() {
    return m_scene != nullptr ? m_scene->Render() : gfx::kPointer;
}

gfx::Result CApplication::InvalidateDeviceObjects() {
    if (m_scene != nullptr) {
        m_scene->InvalidateDeviceObjects();
    }
    if (m_invalidate != nullptr) {
        m_invalidate();
    }
    return gfx::kOk;
}

gfx::Result CApplication::DeleteDeviceObjects() {
    // Adopted objects are disposed of while the scene still exists. Clearing the list and the
    // scene pointer makes a second call harmless.
    for (IAdoptedObject* object : m_adopted) {
        object->Dispose();
    }
    m_adopted.clear();
    if (m_scene != nullptr) {
        m_scene->ReleaseDeviceObjects();
        m_scene->Destroy();
        m_scene = nullptr;
    }
    return gfx::kOk;
}

// The manager is reached through the scene, so fetch it again after the device objects were
// deleted; without a scene it is null.
IResManager* CApplication::GetResourceManager() {
    return m_scene != nullptr ? m_scene->GetResourceManager() : nullptr;
}

intptr_t CApplication::MsgProc(AppWindow window, AppMessage message, MessageParam wParam, MessageParam lParam) {
    return CD3DApplication::MsgProc(window, message, wParam, lParam);
}

intptr_t CApplication::HandleMessage(AppWindow window, AppMessage message, MessageParam wParam, MessageParam lParam) {
    return CD3DApplication::MsgProc(window, message, wParam, lParam);
}

gfx::Result CApplication::RenderFrame() {
    // The scene's flags decide whether a frame moves and whether it is presented. Without a scene
    // both are off.
    uint32_t flags = m_scene != nullptr ? m_scene->GetRenderFlags() : 0;
    return Render3DEnvironment((flags & sceneflags::FrameMove) != 0, (flags & sceneflags::Present) != 0);
}

// Answers the number of adopted objects including this one, so the first gets 1. The object must
// not be null and must live until DeleteDeviceObjects calls its Dispose; adopted twice, it would
// be disposed of twice.
int CApplication::AdoptObject(IAdoptedObject* object) {
    m_adopted.push_back(object);
    return static_cast<int>(m_adopted.size());
}
