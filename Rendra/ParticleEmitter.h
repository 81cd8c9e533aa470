// Particle emitters: a fixed pool of 100 particles spawned at the emitter's position with random
// velocities, lives and sizes, pushed by a wind, coloured by one of seven presets, and drawn as
// point sprites with additive (or, for preset 4, darkening) blending. An emitter is not a scene
// node: a host node updates it from its frame step and draws it with its own world transform set.
#pragma once

#include "Rendra/InterfaceIds.h"
#include "Rendra/RendraApi.h"

#include "Foundation/RuntimeRandom.h"
#include "Platform/Gfx/MathTypes.h"
#include "Platform/Gfx/Texture.h"

#include <array>
#include <string>
#include <vector>

class IScene;

class RENDRA_API CParticle {
public:
    virtual ~CParticle() = default;
    // Ages the particle; kFail once it is past its life (nothing moves then). Otherwise the wind
    // adds to the velocity (once per update, whatever its length) and the velocity moves it.
    virtual gfx::Result Update(float elapsedSeconds, const gfx::Vec3& wind);

    gfx::Vec3 position;
    gfx::Vec3 velocity;
    gfx::Color colour{1, 1, 1, 1};
    float size = 1;
    float life = 10;
    float age = 0;
};

class RENDRA_API IParticleEmitter : public ICoreUnknown {
public:
    // Always kOk.
    virtual gfx::Result Update(float elapsedSeconds) = 0;
    // kPointer without a scene; nothing drawn (kOk) while the camera is farther from its target
    // than the visible distance; otherwise the result of the last draw.
    virtual gfx::Result Render(IScene* scene) = 0;
    // kInvalidArg when the settings file does not exist (nothing changes).
    virtual gfx::Result LoadSettings(const char* path) = 0;
    virtual gfx::Result SetTexture(IScene* scene, const char* folder) = 0;
    virtual gfx::Result InvalidateDeviceObjects() = 0;
    // The texture by folder and name from the scene's resource manager; kInvalidArg without one.
    virtual gfx::Result RestoreDeviceObjects(IScene* scene) = 0;
    virtual void SetPreset(int preset) = 0;
    virtual int GetPreset() = 0;
    virtual void SetDefaults() = 0;
    // Index 0 is the lower bound, 1 the upper; other indices are ignored (read as zero).
    virtual void SetSpawnDirection(const int& index, const gfx::Vec3& direction) = 0;
    virtual gfx::Vec3* GetSpawnDirection(gfx::Vec3* out, const int& index) = 0;
    virtual void SetWind(const gfx::Vec3& wind) = 0;
    virtual gfx::Vec3* GetWind(gfx::Vec3* out) = 0;
    virtual void SetEmissionRate(const int& index, const float& perSecond) = 0;
    virtual float GetEmissionRate(const int& index) = 0;
    virtual void SetLife(const int& index, const float& seconds) = 0;
    virtual float GetLife(const int& index) = 0;
    virtual void SetParticleSize(const int& index, const float& size) = 0;
    virtual float GetParticleSize(const int& index) = 0;
    // Takes effect at the next RestoreDeviceObjects or SetTexture.
    virtual void SetTextureName(const std::string& file) = 0;
    virtual const std::string& GetTextureName() = 0;
    virtual void SetPosition(const gfx::Vec3& position) = 0;
    virtual gfx::Vec3* GetPosition(gfx::Vec3* out) = 0;
    virtual void SetColor(const gfx::Color& colour) = 0;
    virtual gfx::Color* GetColor(gfx::Color* out) = 0;
    virtual void SetVisibleDistance(float distance) = 0;

protected:
    ~IParticleEmitter() = default;
};

// The point-sprite vertex: position, size, colour; 20 bytes.
struct ParticleVertex {
    float x, y, z, size;
    uint32_t color;
    static constexpr uint32_t FVF = gfx::fvf::Xyz | gfx::fvf::PSize | gfx::fvf::Diffuse;
};
static_assert(sizeof(ParticleVertex) == 20 && ParticleVertex::FVF == 98);

class RENDRA_API CParticleEmitter : public CoreRefCounted<IParticleEmitter> {
public:
    static constexpr int kParticles = 100;
    static constexpr int kBatch = 50;

    CParticleEmitter();
    ~CParticleEmitter() override;

    bool QueryInterface(const CoreGuid& iid, void** out) override {
        return AnswerInterface(iid, IID_IParticleEmitter, out);
    }
    gfx::Result Update(float elapsedSeconds) override;
    gfx::Result Render(IScene* scene) override;
    gfx::Result LoadSettings(const char* path) override;
    gfx::Result SetTexture(IScene* scene, const char* folder) override;
    gfx::Result InvalidateDeviceObjects() override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override;
    void SetPreset(int preset) override;
    int GetPreset() override { return m_preset; }
    void SetDefaults() override;
    void SetSpawnDirection(const int& index, const gfx::Vec3& direction) override;
    gfx::Vec3* GetSpawnDirection(gfx::Vec3* out, const int& index) override;
    void SetWind(const gfx::Vec3& wind) override { m_wind = wind; }
    gfx::Vec3* GetWind(gfx::Vec3* out) override;
    void SetEmissionRate(const int& index, const float& perSecond) override;
    float GetEmissionRate(const int& index) override;
    void SetLife(const int& index, const float& seconds) override;
    float GetLife(const int& index) override;
    void SetParticleSize(const int& index, const float& size) override;
    float GetParticleSize(const int& index) override;
    void SetTextureName(const std::string& file) override { m_textureName = file; }
    const std::string& GetTextureName() override { return m_textureName; }
    void SetPosition(const gfx::Vec3& position) override { m_position = position; }
    gfx::Vec3* GetPosition(gfx::Vec3* out) override;
    void SetColor(const gfx::Color& colour) override { m_colour = colour; }
    gfx::Color* GetColor(gfx::Color* out) override;
    void SetVisibleDistance(float distance) override { m_visibleDistance = distance; }

    // The particles in flight, oldest spawn first, and those waiting.
    const std::vector<CParticle*>& Active() const { return m_active; }
    const std::vector<CParticle*>& Free() const { return m_free; }
    float EmissionCarry() const { return m_carry; }

private:
    // a + (rand mod 101) x (b - a) x 0.01: one of 101 steps from a to b.
    float Random(float a, float b);
    void ColourStep(CParticle& p, float elapsedSeconds);

    int m_preset = 0;
    gfx::Vec3 m_position;
    std::array<gfx::Vec3, 2> m_spawn;
    gfx::Vec3 m_wind;
    std::array<float, 2> m_rate{}, m_life{}, m_size{};
    std::string m_textureName, m_folder;
    float m_visibleDistance = 999999.0f;
    gfx::Ref<gfx::Texture> m_texture;
    float m_carry = 0;
    std::vector<CParticle*> m_active, m_free;
    std::array<ParticleVertex, kBatch> m_batch{};
    gfx::Color m_colour{1, 1, 1, 1};
    float m_phase = 0;
    std::vector<CParticle> m_pool;
};

// A new emitter with one reference for the caller.
RENDRA_API IParticleEmitter* CreateParticleEmitter();

// The generator the library's effects draw from (the same sequence as the program's runtime
// generator, but its own stream: graphics never move the game's). Hosts seed it to replay effects.
RENDRA_API RuntimeRandom& GraphicsRandom();
