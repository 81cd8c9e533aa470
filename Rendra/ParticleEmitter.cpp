// Particle emitters.
#include "Rendra/ParticleEmitter.h"

#include "Rendra/IniFile.h"
#include "Rendra/Scene.h"
#include "Rendra/VertexRecords.h"

#include "Platform/Gfx/GfxMath.h"

#include <algorithm>
#include <cmath>
#include <new>

// The generator is built on the first call and shared by all callers, so emitters draw from one
// sequence and each draw shifts what the others get.
RuntimeRandom& GraphicsRandom() {
    static RuntimeRandom generator;
    return generator;
}

IParticleEmitter* CreateParticleEmitter() {
    auto* emitter = new (std::nothrow) CParticleEmitter();
    if (emitter != nullptr) {
        emitter->AddRef();
    }
    return emitter;
}

gfx::Result CParticle::Update(float elapsedSeconds, const gfx::Vec3& wind) {
    age += elapsedSeconds;
    // Written as a negated comparison so that an age or life that is not a number also counts as
    // expired. An expired particle is not moved.
    if (!(age <= life)) {
        return gfx::kFail;
    }
    // The wind goes in first, and the changed velocity moves the particle in the same call:
    // velocity 10, wind 1 and half a second give velocity 11 and a move of 5.5.
    velocity += wind;
    position += velocity * elapsedSeconds;
    return gfx::kOk;
}

// The active and free lists hold pointers into m_pool, so the pool must keep its size for as long
// as they are used. Each particle sits in exactly one of the two lists, and reserving the full
// count keeps later moves between them from allocating.
CParticleEmitter::CParticleEmitter() : m_pool(kParticles) {
    m_active.reserve(kParticles);
    m_free.reserve(kParticles);
    // Before any setter the emitter holds the defaults' values and a white colour.
    SetDefaults();
    for (CParticle& p : m_pool) {
        m_free.push_back(&p);
    }
}

CParticleEmitter::~CParticleEmitter() = default;

float CParticleEmitter::Random(float a, float b) {
    // A remainder of 0 gives a, 50 the middle and 100 gives b, so both ends can come up: 10 and 20
    // with remainder 50 give 15. The bounds need not be in order.
    return a + static_cast<float>(GraphicsRandom().Next() % 101) * (b - a) * 0.01f;
}

void CParticleEmitter::SetDefaults() {
    m_position = gfx::Vec3(0, 0, 0);
    m_spawn = {gfx::Vec3(-50, -50, -50), gfx::Vec3(50, 50, 50)};
    m_rate = {100, 500};
    m_textureName = "particle.png";
    m_life = {0.25f, 1.5f};
    m_size = {10, 20};
}

// Only preset 5 overwrites other settings, and choosing another preset later does not bring the
// old ones back. The texture name is just recorded here; a texture already loaded stays until
// SetTexture or RestoreDeviceObjects runs.
void CParticleEmitter::SetPreset(int preset) {
    m_preset = preset;
    if (preset == 5) {
        m_rate = {1, 1};
        m_spawn = {gfx::Vec3(), gfx::Vec3()};
        m_life = {1, 1};
        m_size = {6, 6};
        m_textureName = "light.png";
        m_wind = gfx::Vec3();
    }
}

// The two entries are opposite corners of a box from which Update draws each new particle's
// velocity, axis by axis. Any other index is ignored.
void CParticleEmitter::SetSpawnDirection(const int& index, const gfx::Vec3& direction) {
    if (index == 0 || index == 1) {
        m_spawn[static_cast<size_t>(index)] = direction;
    }
}

gfx::Vec3* CParticleEmitter::GetSpawnDirection(gfx::Vec3* out, const int& index) {
    if (out != nullptr) {
        *out = index == 0 || index == 1 ? m_spawn[static_cast<size_t>(index)] : gfx::Vec3();
    }
    return out;
}

gfx::Vec3* CParticleEmitter::GetWind(gfx::Vec3* out) {
    if (out != nullptr) {
        *out = m_wind;
    }
    return out;
}

namespace {

// Entries 0 and 1 are the two ends handed to Random. Another index changes nothing here and reads
// as 0 through GetBound.
void SetBound(std::array<float, 2>& bounds, int index, float value) {
    if (index == 0 || index == 1) {
        bounds[static_cast<size_t>(index)] = value;
    }
}

float GetBound(const std::array<float, 2>& bounds, int index) {
    return index == 0 || index == 1 ? bounds[static_cast<size_t>(index)] : 0.0f;
}

} // namespace

void CParticleEmitter::SetEmissionRate(const int& index, const float& perSecond) {
    SetBound(m_rate, index, perSecond);
}

float CParticleEmitter::GetEmissionRate(const int& index) {
    return GetBound(m_rate, index);
}

void CParticleEmitter::SetLife(const int& index, const float& seconds) {
    SetBound(m_life, index, seconds);
}

float CParticleEmitter::GetLife(const int& index) {
    return GetBound(m_life, index);
}

void CParticleEmitter::SetParticleSize(const int& index, const float& size) {
    SetBound(m_size, index, size);
}

float CParticleEmitter::GetParticleSize(const int& index) {
    return GetBound(m_size, index);
}

gfx::Vec3* CParticleEmitter::GetPosition(gfx::Vec3* out) {
    if (out != nullptr) {
        *out = m_position;
    }
    return out;
}

gfx::Color* CParticleEmitter::GetColor(gfx::Color* out) {
    if (out != nullptr) {
        *out = m_colour;
    }
    return out;
}

void CParticleEmitter::ColourStep(CParticle& p, float elapsedSeconds) {
    auto scaled = [](const gfx::Color& c, float f) { return gfx::Color(c.r * f, c.g * f, c.b * f, c.a * f); };
    switch (m_preset) {
    case 1:
    case 4:
        // A fifth of the emitter's colour, with alpha falling from 1 at birth to 0.5 when age
        // reaches life.
        p.colour = gfx::Color(m_colour.r * 0.2f, m_colour.g * 0.2f, m_colour.b * 0.2f, 1.0f - 0.5f * p.age / p.life);
        break;
    case 2: {
        // t runs from 0 to 0.5 over the particle's life; halfway it is 0.25, giving red 0.25,
        // green 0.1875 and alpha 0.875.
        float t = 0.5f * p.age / p.life;
        p.colour = gfx::Color(t, 0.75f * t, 0.0f, 1.0f - 0.5f * t);
        // The sine of a 0.02 second step is about 0.02, so nearly all sideways speed goes at each
        // step. The wind is added afterwards, in the particle's own Update.
        p.velocity.x *= std::sin(elapsedSeconds);
        p.velocity.y *= std::sin(elapsedSeconds);
        break;
    }
    case 3: {
        float t = 0.5f * p.age / p.life;
        p.colour = scaled(m_colour, t);
        p.velocity.x *= std::sin(elapsedSeconds);
        p.velocity.y *= std::sin(elapsedSeconds);
        break;
    }
    case 5:
        // The phase belongs to the emitter, so its particles pulse together: dark at phase 0, full
        // colour at 0.5, dark again at 1.
        p.colour = scaled(m_colour, std::fabs(std::sin(gfx::kPi * m_phase)));
        p.age = 0; // never ages out
        break;
    case 6: {
        // A flicker between 0.6 and 1.0 of the colour; the size shrinks as the particle ages.
        float flicker = 0.6f + (1.0f - 0.6f) * static_cast<float>(GraphicsRandom().Next() % 101) * 0.01f;
        p.colour = scaled(m_colour, flicker);
        // The full size holds for the first quarter of the life, then falls as age grows: size 10
        // with life 4 gives 5 at age 2 and 2.5 at age 4. The check on a tiny age avoids dividing
        // by zero. The random size drawn at spawning is replaced.
        p.size = p.age < 0.0001f ? m_size[0] : std::min(m_size[0], m_size[0] * 0.25f * p.life / p.age);
        break;
    }
    // Preset 0 keeps the colour it was given when it was spawned.
    default:
        break;
    }
}

gfx::Result CParticleEmitter::Update(float elapsedSeconds) {
    m_phase += elapsedSeconds;
    if (m_phase > 1.0f) {
        m_phase = 0.0f;
    }
    for (size_t i = 0; i < m_active.size();) {
        CParticle* p = m_active[i];
        ColourStep(*p, elapsedSeconds);
        // The particle's Update stands first in the condition so that it runs for every preset;
        // only then is preset 5 spared removal.
        if (gfx::Failed(p->Update(elapsedSeconds, m_wind)) && m_preset != 5) {
            m_active.erase(m_active.begin() + static_cast<ptrdiff_t>(i));
            m_free.push_back(p);
            // Erasing slides the next particle into position i, so the index must not advance
            // here.
            continue;
        }
        ++i;
    }
    // The rate may come from a settings file as any number: an amount that is negative or not a
    // number spawns none, and one step spawns at most the pool.
    float amount = elapsedSeconds * Random(m_rate[0], m_rate[1]) + m_carry;
    if (!(amount > 0.0f)) {
        amount = 0.0f;
    }
    // Limited while still a float, because converting one too large for an int is undefined.
    amount = std::min(amount, static_cast<float>(kParticles));
    // The fraction left over is carried to the next step: with 2.5 due each time, the first step
    // spawns 2 and keeps 0.5, and the next has 3 to spawn.
    int count = static_cast<int>(amount);
    if (m_preset == 5) {
        if (m_active.size() >= static_cast<size_t>(kParticles)) {
            return gfx::kOk;
        }
        // Preset 5 ignores the rate and tops the active list up to the whole pool.
        count = kParticles - static_cast<int>(m_active.size());
    }
    // Spawning fewer for want of free particles still uses up the whole count.
    m_carry = amount - static_cast<float>(count);
    for (int n = 0; n < count; ++n) {
        if (m_free.empty()) {
            continue;
        }
        // The slot may still hold an earlier particle's values, so age, life, size, position and
        // velocity are all set again below.
        CParticle* p = m_free.back();
        m_free.pop_back();
        m_active.push_back(p);
        p->age = 0;
        p->life = Random(m_life[0], m_life[1]);
        p->size = Random(m_size[0], m_size[1]);
        p->position = m_position;
        // Separate statements fix the order of the draws as z, y, x; as arguments of one call
        // their order would be left to the compiler, and the same random sequence could give other
        // velocities.
        float z = Random(m_spawn[0].z, m_spawn[1].z);
        float y = Random(m_spawn[0].y, m_spawn[1].y);
        float x = Random(m_spawn[0].x, m_spawn[1].x);
        p->velocity = gfx::Vec3(x, y, z);
        // Presets 1 to 6 get their colour from ColourStep at the next Update.
        if (m_preset == 0) {
            p->colour = m_colour;
        }
    }
    return gfx::kOk;
}

gfx::Result CParticleEmitter::Render(IScene* scene) {
    if (scene == nullptr) {
        return gfx::kPointer;
    }
    ICamera* camera = scene->GetCamera();
    // The negated test also skips drawing when the distance is not a number. With no camera the
    // particles are drawn without a distance check.
    if (camera != nullptr && !(camera->GetDistance() <= m_visibleDistance)) {
        return gfx::kOk;
    }
    IRenderStateManager* states = scene->GetRenderStateManager();
    gfx::Device* device = scene->GetDevice();
    if (states == nullptr || device == nullptr) {
        return gfx::kPointer;
    }
    using gfx::RenderState;
    bool darken = m_preset == 4;
    states->PushRenderState(RenderState::Lighting, 0);
    states->PushRenderState(RenderState::PointSpriteEnable, 1);
    states->PushRenderState(RenderState::PointScaleEnable, 1);
    // Render states take integers, so float values are passed as their bit patterns.
    states->PushRenderState(RenderState::PointSizeMin, gfx::FloatBits(0.0f));
    states->PushRenderState(RenderState::PointScaleA, gfx::FloatBits(0.0f));
    states->PushRenderState(RenderState::PointScaleB, gfx::FloatBits(0.0f));
    // With A and B at 0 and C at 1, a sprite's size on screen falls in proportion to its distance:
    // twice as far is half as wide.
    states->PushRenderState(RenderState::PointScaleC, gfx::FloatBits(1.0f));
    // Particles do not write depth, so one drawn early cannot hide another drawn behind it later.
    states->PushRenderState(RenderState::ZWriteEnable, 0);
    states->PushRenderState(RenderState::AlphaBlendEnable, 1);
    // Preset 4 multiplies what is already on screen by one minus the particle's colour, so a
    // channel of 0.2 leaves 80 percent of it. The other presets add their colour to the screen.
    states->PushRenderState(RenderState::SrcBlend, darken ? gfx::blend::Zero : gfx::blend::One);
    states->PushRenderState(RenderState::DestBlend, darken ? gfx::blend::InvSrcColor : gfx::blend::One);
    device->SetTexture(0, m_texture.Get());
    device->SetShaderProgram(nullptr);
    device->SetFVF(ParticleVertex::FVF);
    gfx::Result r = gfx::kOk;
    size_t filled = 0;
    // Once a draw fails, r keeps that failure and later calls draw nothing.
    auto flush = [&] {
        if (filled > 0 && gfx::Succeeded(r)) {
            r = device->DrawPrimitiveUP(gfx::PrimitiveType::PointList, static_cast<uint32_t>(filled), m_batch.data(),
                                        sizeof(ParticleVertex));
        }
        filled = 0;
    };
    for (const CParticle* p : m_active) {
        m_batch[filled++] = ParticleVertex{p->position.x, p->position.y, p->position.z, p->size, PackColor(p->colour)};
        // Sending the batch as soon as it is full keeps the next write inside m_batch.
        if (filled == m_batch.size()) {
            flush();
            if (gfx::Failed(r)) {
                break;
            }
        }
    }
    // Draws the last, partly filled batch; with nothing left it does nothing.
    flush();
    // These are the same eleven states pushed above, so a state added to one list must be added to
    // the other. A failed draw leaves the loop rather than the method, so the pops still run.
    for (RenderState s :
         {RenderState::Lighting, RenderState::PointSizeMin, RenderState::PointScaleA, RenderState::PointScaleB,
          RenderState::PointScaleC, RenderState::PointScaleEnable, RenderState::PointSpriteEnable,
          RenderState::ZWriteEnable, RenderState::AlphaBlendEnable, RenderState::SrcBlend, RenderState::DestBlend}) {
        states->PopRenderState(s);
    }
    return r;
}

gfx::Result CParticleEmitter::LoadSettings(const char* path) {
    CIniFile ini(path);
    // A missing file is refused before any setting changes. Once it exists, a missing key gets the
    // default given below, not the emitter's current value.
    if (!ini.FileExists()) {
        return gfx::kInvalidArg;
    }
    m_position =
        gfx::Vec3(ini.GetFloat("POSITION", "X", 0), ini.GetFloat("POSITION", "Y", 0), ini.GetFloat("POSITION", "Z", 0));
    for (int i = 0; i < 2; ++i) {
        const char* section = i == 0 ? "SPAWNDIR0" : "SPAWNDIR1";
        m_spawn[static_cast<size_t>(i)] =
            gfx::Vec3(ini.GetFloat(section, "X", 0), ini.GetFloat(section, "Y", 0), ini.GetFloat(section, "Z", 0));
    }
    m_rate[0] = ini.GetFloat("EMISSION", "MIN", 0);
    m_rate[1] = ini.GetFloat("EMISSION", "MAX", 0);
    // Only the name changes here; the texture itself is loaded by SetTexture or
    // RestoreDeviceObjects.
    m_textureName = ini.GetString("PARTICLE", "TEX", "");
    m_life[0] = ini.GetFloat("PARTICLE", "LIFE0", 0);
    m_life[1] = ini.GetFloat("PARTICLE", "LIFE1", 1);
    m_size[0] = ini.GetFloat("PARTICLE", "SIZE0", 1);
    m_size[1] = ini.GetFloat("PARTICLE", "SIZE1", 1);
    m_wind = gfx::Vec3(ini.GetFloat("WIND", "X", 0), ini.GetFloat("WIND", "Y", 0), ini.GetFloat("WIND", "Z", 0));
    return gfx::kOk;
}

gfx::Result CParticleEmitter::SetTexture(IScene* scene, const char* folder) {
    // The folder is kept so that RestoreDeviceObjects can load the texture again later without
    // being told it.
    m_folder = folder != nullptr ? folder : "";
    m_texture.Reset();
    return RestoreDeviceObjects(scene);
}

gfx::Result CParticleEmitter::InvalidateDeviceObjects() {
    m_texture.Reset();
    return gfx::kOk;
}

gfx::Result CParticleEmitter::RestoreDeviceObjects(IScene* scene) {
    // The old texture goes first, so a null scene, a missing manager or a failed load leaves the
    // emitter with none and returns kInvalidArg.
    m_texture.Reset();
    IResManager* resources = scene != nullptr ? scene->GetResourceManager() : nullptr;
    if (resources != nullptr) {
        m_texture = gfx::Ref<gfx::Texture>::Adopt(
            resources->GetTexture(scene->GetDevice(), m_folder.c_str(), m_textureName.c_str(), ".dds", 1));
    }
    return m_texture ? gfx::kOk : gfx::kInvalidArg;
}
