// One particle emitter of the scene library in the scene graph: the node owns the emitter, hands it
// the frame time, draws it at the node's place (offset by the emitter position) and forwards its
// settings. Particle nodes are transparent, so the scene draws them after the opaque nodes.
#pragma once

#include "Rendra/ParticleEmitter.h"
#include "Rendra/SceneNode.h"

#include "Platform/Gfx/RefCounted.h"

#include <string>

class CParticleNode : public CSceneNode {
public:
    // The emitter with the library's default settings.
    CParticleNode();
    ~CParticleNode() override;

    gfx::Result FrameMove(float seconds) override;
    gfx::Result PreRender(IScene* scene) override;
    gfx::Result Render(IScene* scene) override;
    gfx::Result PostRender(IScene* scene) override;
    gfx::Result InvalidateDeviceObjects(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override;

    IParticleEmitter* Emitter() const { return m_emitter; }
    // Where the cloud sits in the parent's space (apart from the emitter's own position, which
    // offsets new particles within it).
    gfx::Vec3 emitterPosition{0, 0, 0};

    gfx::Result SetTexture(IScene* scene, const char* folder) { return m_emitter->SetTexture(scene, folder); }
    gfx::Result LoadSettings(const char* file) { return m_emitter->LoadSettings(file); }
    void SetPreset(int preset) { m_emitter->SetPreset(preset); }
    int GetPreset() { return m_emitter->GetPreset(); }
    void SetSpawnDirection(int index, const gfx::Vec3& direction) { m_emitter->SetSpawnDirection(index, direction); }
    gfx::Vec3* GetSpawnDirection(gfx::Vec3* out, int index) { return m_emitter->GetSpawnDirection(out, index); }
    void SetWind(const gfx::Vec3& wind) { m_emitter->SetWind(wind); }
    gfx::Vec3* GetWind(gfx::Vec3* out) { return m_emitter->GetWind(out); }
    void SetEmissionRate(int index, float perSecond) { m_emitter->SetEmissionRate(index, perSecond); }
    float GetEmissionRate(int index) { return m_emitter->GetEmissionRate(index); }
    void SetLife(int index, float seconds) { m_emitter->SetLife(index, seconds); }
    float GetLife(int index) { return m_emitter->GetLife(index); }
    void SetParticleSize(int index, float size) { m_emitter->SetParticleSize(index, size); }
    float GetParticleSize(int index) { return m_emitter->GetParticleSize(index); }
    void SetTextureName(const std::string& file) { m_emitter->SetTextureName(file); }
    const std::string& GetTextureName() { return m_emitter->GetTextureName(); }
    void SetPosition(const gfx::Vec3& position) { m_emitter->SetPosition(position); }
    void SetColor(const gfx::Color& colour) { m_emitter->SetColor(colour); }
    gfx::Color* GetColor(gfx::Color* out) { return m_emitter->GetColor(out); }
    void SetVisibleDistance(float distance) { m_emitter->SetVisibleDistance(distance); }

private:
    IParticleEmitter* m_emitter = nullptr;
    bool m_pushedLocal = false;
};

// A new transparent particle node with one reference for the caller, the settings file loaded
// when one is given.
CParticleNode* CreateParticleNode(const char* settingsFile);
