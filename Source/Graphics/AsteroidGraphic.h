// One asteroid: a model drawn with the bump-mapping effect "asteroid.fx" or on the fixed-function
// pipeline, bobbing gently while the camera is close; battles attach things to its attach frames.
#pragma once

#include "Graphics/GraphicsUtilities.h"
#include "Graphics/LitNode.h"
#include "Graphics/MeshUtilities.h"

#include "Rendra/BoundBox.h"
#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"

#include "Platform/Gfx/Effect.h"

#include <string>

class RuntimeRandom;

inline constexpr CoreGuid IID_IAsteroidGraphic = CoreGuid::FromString("954BD087-8C4B-4765-8BD9-AE97BE7FEA59");

class IAsteroidGraphic : public ICoreUnknown {
public:
    // The combined matrix of attach frame index (a random one for -1 or an index outside) in the
    // asteroid's own animation pose, as it is drawn; -1 and the identity without attach frames.
    virtual int GetAttachPoint(gfx::Matrix* out, int index) = 0;
    virtual void SetColor(float red, float green, float blue, float alpha) = 0;
    virtual void GetColor(float* red, float* green, float* blue, float* alpha) = 0;

protected:
    ~IAsteroidGraphic() = default;
};

class CAsteroidGraphic : public CSceneNode, public CLitNode, public IAsteroidGraphic {
public:
    // The light comes from (1, -1, -1).
    CAsteroidGraphic();
    ~CAsteroidGraphic() override;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }

    gfx::Result FrameMove(float seconds) override;
    gfx::Result PreRender(IScene* scene) override;
    gfx::Result Render(IScene* scene) override;
    gfx::Result PostRender(IScene* scene) override;
    gfx::Result InvalidateDeviceObjects(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override { return Init(scene); }
    int GetPolyCount() override { return m_model.polyCount; }

    // The effect, the model and its bump maps; kInvalidArg (and no effect) without the model. The
    // random draws come from the generator given, else from the graphics stream.
    gfx::Result Init(IScene* scene, RuntimeRandom* random = nullptr);
    // Stores both; with a scene loads the model of "./gfx/models/"; kInvalidArg without it.
    gfx::Result LoadModel(bool bobs, const char* file, RuntimeRandom* random = nullptr);

    int GetAttachPoint(gfx::Matrix* out, int index) override;
    void SetColor(float red, float green, float blue, float alpha) override;
    void GetColor(float* red, float* green, float* blue, float* alpha) override;

    bool Bobs() const { return m_bobs; }
    float GetClock() const { return m_clock; }
    const std::string& GetModelFile() const { return m_modelFile; }
    bool HasTechnique() const { return m_technique != nullptr; }
    const AnimatedModel& GetModel() const { return m_model; }
    // The model's box (the union of its meshes under their frames in the rest pose, whatever the
    // shared model was last animated to); empty without a model.
    const CBoundBox& GetModelBox() const { return m_box; }
    const gfx::Material& GetPlainMaterial() const { return m_material; }

    // Sways whatever the camera's distance (the map editor's asteroids); off: only within the level
    // of detail distance.
    void SetBobsAtAnyDistance(bool on) { m_bobsAtAnyDistance = on; }
    bool BobsAtAnyDistance() const { return m_bobsAtAnyDistance; }

    static GraphicsSwitches& Switches();
    static bool& ForceNoBump();
    static float& SpecularIntensity();
    static void SetForceNoBump(bool on) { ForceNoBump() = on; }
    static void SetSpecularIntensity(float value) { SpecularIntensity() = value; }

private:
    void ReleaseEffect();
    void LoadBumpMaps();
    bool BobsNow() const;

    AnimatedModel m_model;
    D3DXFRAME_EX* m_attachFrame = nullptr;
    gfx::Effect* m_effect = nullptr;
    float m_clock = 0;
    bool m_bobs = false;
    bool m_bobsAtAnyDistance = false;
    std::string m_modelFile;
    std::string m_effectFolder = "./gfx/fx/";
    std::string m_modelFolder = "./gfx/models/";
    struct Handles {
        gfx::EffectHandle colMaterial = nullptr, texBase = nullptr, world = nullptr, view = nullptr;
        gfx::EffectHandle viewInverse = nullptr, worldInverse = nullptr, projection = nullptr, lightDir = nullptr;
        gfx::EffectHandle lightAmbient = nullptr, texBump = nullptr, ks = nullptr;
    } m_handles;
    gfx::EffectHandle m_technique = nullptr;
    gfx::Material m_material;
    gfx::Color m_colour{1, 1, 1, 1};
    FrameList m_attachFrames;
    CBoundBox m_box;
    IScene* m_scene = nullptr;
    int m_pushed = 0;
};
