// One shot of a battle drawn: the weapon's animated model stretched from the firing ship to its
// target along the node's +x (the model's path runs from x = 0 to x = 100). A projectile keeps
// its size and has its pieces spread along the shot; a beam is stretched over the whole distance
// and sweeps slowly sideways. The fire plays the animation once and then reports itself finished.
#pragma once

#include "Graphics/GraphicsUtilities.h"
#include "Graphics/LitNode.h"
#include "Graphics/MeshUtilities.h"

#include "Rendra/SceneNode.h"

#include "Platform/Gfx/AnimationController.h"
#include "Platform/Gfx/RefCounted.h"

#include <string>
#include <vector>

inline constexpr CoreGuid IID_CWeaponFire = CoreGuid::FromString("F291699F-BCD4-4C89-BD7D-810CA926D276");

class CWeaponFire : public CSceneNode, public CLitNode {
public:
    CWeaponFire();
    ~CWeaponFire() override;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }

    gfx::Result FrameMove(float seconds) override;
    gfx::Result Render(IScene* scene) override;
    // The model's device objects belong to the resource manager.
    gfx::Result InvalidateDeviceObjects(IScene*) override { return gfx::kOk; }
    gfx::Result RestoreDeviceObjects(IScene* scene) override { return Init(scene); }
    int GetPolyCount() override { return m_faceCount; }

    // kInvalidArg when the model cannot be loaded (the fire then draws nothing and never ends);
    // the controller request's result when the model has no animation.
    gfx::Result Init(IScene* scene);

    // The shot's distance: the length scale is |distance| / 100; a beam's speed follows it.
    gfx::Result SetLength(float distance);
    float GetLength() const { return m_lengthScale * 100.0f; }
    gfx::Result SetWidthPercent(uint32_t percent);
    gfx::Result SetSpeed(float speed);
    gfx::Result SetEndTime(float seconds);
    bool IsFinished() const { return m_finished; }
    // Takes effect at the next Init: meshes without a vertex colour get one of this colour.
    void SetRecolor(bool recolor, uint32_t argb);
    void GetFireInfo(int32_t* launchFrame, int32_t* impactFrame, int32_t* frameCount) const;

    // What CreateWeaponFire does after the reference: the model, Init (its result ignored), the
    // beam flag, paused, hidden, the three frames, transparent.
    void Prepare(IScene* scene, const char* modelFile, bool beam, int32_t launchFrame, int32_t impactFrame,
                 int32_t frameCount);
    void SetModelFile(const std::string& file) { m_modelFile = file; }
    void SetBeam(bool beam);
    void SetFrames(int32_t launchFrame, int32_t impactFrame, int32_t frameCount);
    bool IsBeam() const { return m_beam; }
    float GetLengthScale() const { return m_lengthScale; }
    float GetWidthScale() const { return m_widthScale; }
    float GetSpeed() const { return m_speed; }
    float GetSweepAngle() const { return m_sweepAngle; }
    float GetSweepLimit() const { return m_sweepLimit; }
    float GetTrackTime() const { return m_trackTime; }
    gfx::AnimationController* GetController() const { return m_controller.Get(); }
    const FrameList& GetMeshFrames() const { return m_meshFrames; }
    // The mesh drawn for a mesh frame: the fire's own recoloured copy, else the model's shared one.
    gfx::Mesh* GetDrawnMesh(size_t index) const;
    // The matrix a mesh frame is drawn with, from its combined matrix.
    gfx::Matrix FireMatrix(const gfx::Matrix& combined) const;

    // ForceNoTex from "GfxForceNoTexWeaponsDefenses"; ForceTnL has no effect (no effect path).
    static GraphicsSwitches& Switches();
    // The grey every fire is drawn in: (0.5, 0.5, 0.5, 1).
    static constexpr uint32_t kFireGrey = 0xFF808080u;

private:
    void Recolor();

    D3DXFRAME_EX* m_root = nullptr; // the resource manager's, shared by every fire of the model
    float m_step = 0.0f;
    // A defined start before the first SetLength: a shot of 100 units, no sweep.
    float m_lengthScale = 1.0f;
    float m_widthScale = 1.0f;
    float m_speed = 1.0f;
    float m_sweepTimer = 0.0f;
    float m_trackTime = 0.0f;
    float m_endTime = 1.0f;
    std::string m_modelFile;
    int m_faceCount = 0;
    float m_sweepAngle = 0.0f;
    float m_sweepLimit = 0.0f;
    bool m_beam = false;
    bool m_finished = false;
    bool m_recolor = false;
    uint32_t m_recolorColour = 0;
    IScene* m_scene = nullptr;
    gfx::Ref<gfx::AnimationController> m_controller;
    FrameList m_meshFrames;
    // Per mesh frame, the fire's own recoloured copy of the model's mesh (null: the shared mesh).
    std::vector<gfx::Ref<gfx::Mesh>> m_ownMeshes;
    int32_t m_frameCount = 0;
    int32_t m_launchFrame = 0;
    int32_t m_impactFrame = 0;
};

// A fire with one reference for the caller, initialised on the scene, paused, hidden and
// transparent until its process places and starts it; null when it cannot be allocated.
CWeaponFire* CreateWeaponFire(IScene* scene, const char* modelFile, bool beam, int32_t launchFrame,
                              int32_t impactFrame, int32_t frameCount);
