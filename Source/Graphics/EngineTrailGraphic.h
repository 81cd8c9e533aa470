// The glowing trail behind a ship that moves in a battle: a tube of four triangle strips around the
// ship's last positions, brightest at the ship and fading towards the tail; once the ship stops
// the whole trail fades out over two seconds.
#pragma once

#include "Rendra/SceneNode.h"
#include "Rendra/VertexRecords.h"

#include "Platform/Gfx/GfxTypes.h"

#include <vector>

inline constexpr CoreGuid IID_IEngineTrailGraphic = CoreGuid::FromString("AE581451-7443-479B-B6B7-8EE452151F21");

class IEngineTrailGraphic : public ICoreUnknown {
public:
    // The ship's position and two directions across its path.
    virtual void AddPoint(const gfx::Vec3& position, const gfx::Vec3& acrossA, const gfx::Vec3& acrossB) = 0;
    // Empties the trail; a fading trail is shown again at full strength.
    virtual void Reset() = 0;
    virtual void StartFade() = 0;
    virtual bool IsFading() = 0;

protected:
    ~IEngineTrailGraphic() = default;
};

class CEngineTrailGraphic : public CSceneNode, public IEngineTrailGraphic {
public:
    static constexpr int32_t kDefaultCapacity = 20;
    // Seconds of the fade-out, and the newest point's alpha while it runs.
    static constexpr float kFadeSeconds = 2.0f;
    static constexpr float kPeakAlpha = 0.25f;

    CEngineTrailGraphic();
    ~CEngineTrailGraphic() override = default;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }

    gfx::Result FrameMove(float elapsedSeconds) override;
    gfx::Result Render(IScene* scene) override;
    // The vertices live in system memory: nothing to release or make again.
    gfx::Result InvalidateDeviceObjects(IScene*) override { return gfx::kOk; }
    gfx::Result RestoreDeviceObjects(IScene*) override { return gfx::kOk; }
    int GetPolyCount() override { return m_count > 1 ? m_count * 8 - 8 : 0; }

    // Makes the arrays for the capacity (none for a capacity of 1 or less) and empties the trail.
    gfx::Result Init(IScene* scene);
    void Initialize(int32_t capacity, float width, const gfx::Color& colour);

    void AddPoint(const gfx::Vec3& position, const gfx::Vec3& acrossA, const gfx::Vec3& acrossB) override;
    void Reset() override;
    void StartFade() override;
    bool IsFading() override { return m_fading; }

    int32_t GetCount() const { return m_count; }
    int32_t GetCapacity() const { return m_capacity; }
    float GetPeakAlpha() const { return m_peakAlpha; }
    const std::vector<gfx::Vec3>& GetPositions() const { return m_positions; }
    const std::vector<gfx::Vec3>& GetAcrossA() const { return m_acrossA; }
    const std::vector<gfx::Vec3>& GetAcrossB() const { return m_acrossB; }
    // 4 strips x 2 vertices x capacity; strip k starts at k x 2 x (points built).
    const std::vector<LITCOLOREDVERTEX>& GetVertices() const { return m_vertices; }
    int32_t GetBuiltCount() const { return m_builtCount; }
    const gfx::Material& GetMaterial() const { return m_material; }

private:
    void Rebuild(float elapsedSeconds);

    int32_t m_capacity = kDefaultCapacity;
    int32_t m_count = 0;
    float m_width = 10.0f;
    bool m_fading = true;
    bool m_dirty = false;
    float m_peakAlpha = kPeakAlpha;
    float m_fadeTime = 0.0f;
    std::vector<gfx::Vec3> m_positions;
    std::vector<gfx::Vec3> m_acrossA;
    std::vector<gfx::Vec3> m_acrossB;
    std::vector<LITCOLOREDVERTEX> m_vertices;
    // The points the vertices were last built from (0: the cleared block).
    int32_t m_builtCount = 0;
    gfx::Color m_colour{1.0f, 1.0f, 1.0f, 1.0f};
    gfx::Material m_material;
};

// A trail with one reference for the caller, set up and initialised on the scene.
CEngineTrailGraphic* CreateEngineTrailGraphic(IScene* scene, int32_t capacity, float width, const gfx::Color& colour);
