// The model view: one 3D model in a scene of its own (a ship, a planet, an improvement) with an
// optional background, one light, the model's colours, an orbit camera driven by the camera buttons,
// the mouse and the wheel, and a slow automatic turn. The scene view adds a process manager, so that
// a screen can play animated scenes of several nodes in it.
#pragma once

#include "Window/EditFieldWin.h"

#include "Foundation/Process.h"

#include "Platform/Gfx/GfxTypes.h"
#include "Platform/Gfx/MathTypes.h"

#include <memory>
#include <vector>

class ICamera;
class IScene;
class ISceneNode;

namespace gfx {
class Device;
} // namespace gfx

// The camera buttons' events.
namespace modelviewevent {
enum : uint32_t {
    YawLeft = 0x0432,
    YawRight = 0x0433,
    PitchUp = 0x0434,
    Reset = 0x0435,
    ViewFromAbove = 0x0436,
    ViewFromSide = 0x0437,
    PitchDown = 0x0438,
    ThreeQuarterView = 0x0439,
    QuarterDistance = 0x043A,
    ZoomIn = 0x043B,
    ZoomOut = 0x043C,
    ToggleRotation = 0x043D,
};
} // namespace modelviewevent

class CShipGraphic;
class classShipTypes;

class CModelViewWindow : public classEditFieldWin {
public:
    static constexpr float kStartRotationSpeed = 0.000628f;
    static constexpr float kToggledRotationSpeed = 0.0002f;

    // On the device given, else the program's device.
    explicit CModelViewWindow(MWin* parent, gfx::Device* device = nullptr);
    ~CModelViewWindow() override;

    void UpdateRects() override;
    gfx::Result Render(gfx::Device* device, FontManager* fonts) override;
    gfx::Result RenderText(gfx::Device*, FontManager*) override { return gfx::kOk; }
    void OnLostDevice() override;
    void OnResetDevice() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    virtual void SetRotationSpeed(float speed) { m_rotationSpeed = speed; }
    virtual void SetMouseRotate(uint8_t on) { m_middleDragRotate = on; }
    virtual void PanByMouse(int16_t lastX, int16_t lastY, int16_t x, int16_t y);
    virtual void RotateByMouse(int32_t dx, int32_t dy);

    void SetupCamera();
    void SetLight(const gfx::Vec3& direction, const gfx::Color& colour);
    int32_t SetModelColor(int32_t index, const gfx::Color& colour);
    void SetBackgroundNode(ISceneNode* node);
    // A picture over the window's screen rectangle as the background, never culled; it follows the
    // window when its rectangle changes. Nothing without folder, file or scene.
    void SetBackgroundImage(const char* folder, const char* file);
    // The same picture tinted with the colour.
    void SetBackgroundImageTinted(const char* folder, const char* file, const gfx::Color& colour);
    ISceneNode* GetBackgroundNode() const { return m_background; }
    void SetZoomLimits(float least, float greatest);
    // The camera's near and far clip planes (10 and 2000 by default, for ships tens of units
    // across); a view of smaller models takes a nearer plane, else they are cut off before the
    // camera comes close enough to show them large.
    void SetClipPlanes(float nearPlane, float farPlane);
    void SetAnimationPaused(int32_t paused) { m_animationPaused = paused; }
    int32_t IsAnimationPaused() const { return m_animationPaused; }
    void SetMousePan(uint8_t on) { m_leftDragPan = on; }
    void SetCameraButtons(uint8_t on) { m_cameraButtons = on; }
    // The model with a reference added, null when none.
    ISceneNode* GetModelNode();
    void RemoveModel();
    // Keeps the node (one reference) as the model "Model", lights and colours it and fits the camera.
    int32_t SetModel(ISceneNode* node);
    // A ship model by name as the model: through the model-view ship factory (the model caches)
    // when asked, else a ship graphic of its own loaded from "./gfx/", its frames its own and
    // centred; named "Model", lit, coloured, the camera at 1.5 x its extent. kInvalidArg for no
    // name, kFail when no ship could be made.
    gfx::Result LoadShipModel(const char* modelName, bool fromFactory, int32_t value);
    // The design as the civilization of the slot styles it (its ship style, through the model
    // caches) at the origin, the camera at 1.5 x its extent; 1 and nothing changed when there is no
    // galaxy, civilization, design or graphic, else 0.
    int32_t ShowShipDesign(const classShipTypes* design, int32_t civilizationSlot);

    IScene* GetScene() const { return m_scene; }
    ICamera* GetCamera() const { return m_camera; }
    float GetRotationSpeed() const { return m_rotationSpeed; }
    const std::vector<gfx::Color>& GetColors() const { return m_colors; }

protected:
    void FollowEye();
    // Stops the camera, turns it back to its start, aims it at the origin within the limits at 1.5
    // model extents.
    void ResetCamera();
    float ModelExtent();
    void FitCameraTo(float distance);
    // Takes a new ship (its one reference) as the model: named, added, lit, coloured, the camera
    // at 1.5 x its drawn extent.
    void TakeShipModel(CShipGraphic* ship);

    IScene* m_scene = nullptr;
    ICamera* m_camera = nullptr;
    gfx::Device* m_device = nullptr;

private:
    ISceneNode* m_background = nullptr;
    // Set while the background is a picture of SetBackgroundImage, which covers the window.
    bool m_backgroundCoversWindow = false;
    ISceneNode* m_model = nullptr;
    float m_leastDistance = 10.0f, m_greatestDistance = 500.0f;
    float m_nearPlane = 10.0f, m_farPlane = 2000.0f;
    gfx::Viewport m_viewport{};
    float m_rotationSpeed = kStartRotationSpeed;
    uint8_t m_mirroredDrag = 1;
    std::vector<gfx::Color> m_colors;
    uint8_t m_cameraButtons = 1, m_leftDragPan = 0, m_middleDragRotate = 1;
    gfx::Vec3 m_lightDirection{1, -1, -1};
    gfx::Color m_lightColor{1, 1, 1, 1};
    int32_t m_animationPaused = 0;
};

class CSceneViewWnd : public CModelViewWindow {
public:
    explicit CSceneViewWnd(MWin* parent, gfx::Device* device = nullptr);
    ~CSceneViewWnd() override;

    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;
    // Adds the node under the background (added first when the root lacks it), else under the root;
    // the view holds a reference of its own.
    gfx::Result AddSceneNode(ISceneNode* node, ISceneNode* background);
    // Takes every node off the root but the background and ends every process.
    int32_t ClearScene();
    CProcessManager* GetProcessManager() { return m_processes.get(); }
    void SetProcessesPaused(int32_t paused) { m_processesPaused = paused; }

private:
    std::unique_ptr<CProcessManager> m_processes;
    int32_t m_processesPaused = 0;
    std::vector<ISceneNode*> m_held;
};

// Takes the node off its parent, drops the reference held on it and clears the pointer.
void ReleaseModelViewNode(ISceneNode*& node);

// The layout factories of the "ModelViewWindow" and "SceneViewWindow" controls.
MWin* CreateModelViewControl(MWin* parent, MemManager* memory, uint32_t id, EditFieldDesc* desc, uint32_t* flags,
                             gfx::Device* device);
MWin* CreateSceneViewControl(MWin* parent, MemManager* memory, uint32_t id, EditFieldDesc* desc, uint32_t* flags,
                             gfx::Device* device);
