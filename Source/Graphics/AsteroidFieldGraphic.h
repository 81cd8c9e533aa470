// An asteroid field on the map: one large asteroid, smaller ones around it and translucent dust
// clouds, laid out from the field's seed so one field always looks the same; it can break up.
#pragma once

#include "Graphics/AsteroidGraphic.h"
#include "Graphics/LitNode.h"

#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr CoreGuid IID_IAsteroidFieldGraphic = CoreGuid::FromString("9566B616-56E0-4A88-8F3F-D694C7689B26");

class IAsteroidFieldGraphic : public ICoreUnknown {
public:
    // The main asteroid's attach point, scaled and placed with it; -1 and the identity without one.
    virtual int GetAttachPoint(gfx::Matrix* out, int index) = 0;
    // The main asteroid's place; (0, 0, 0) without one.
    virtual gfx::Vec3* GetCenter(gfx::Vec3* out) = 0;
    virtual float GetRadius() = 0;
    // The top of the main asteroid's box; 0 without one.
    virtual float GetHeight() = 0;
    virtual void SetBreakingUp(bool breakingUp) = 0;
    // While on, each frame spreads the field's asteroids and clouds outward from its centre
    // (factor 1 + 0.1 x the frame's seconds) and fades the asteroids by the time passed (to about
    // half in half a second, whatever the frame rate).
    virtual void SetExpanding(bool expanding) = 0;

protected:
    ~IAsteroidFieldGraphic() = default;
};

class CAsteroidFieldGraphic : public CSceneNode, public CLitNode, public IAsteroidFieldGraphic {
public:
    CAsteroidFieldGraphic() = default;
    ~CAsteroidFieldGraphic() override;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }

    // The break-up and the expanding animations.
    gfx::Result FrameMove(float seconds) override;
    int GetPolyCount() override { return 0; }

    gfx::Result Init(IScene* scene);
    // Stores count, seed and light; with a scene lays the field out again from the seed.
    gfx::Result Build(int count, int seed, const gfx::Vec3& lightDirection);

    int GetAttachPoint(gfx::Matrix* out, int index) override;
    gfx::Vec3* GetCenter(gfx::Vec3* out) override;
    float GetRadius() override { return m_mainRadius; }
    float GetHeight() override;
    void SetBreakingUp(bool breakingUp) override { m_breakingUp = breakingUp; }
    void SetExpanding(bool expanding) override { m_expanding = expanding; }
    bool IsExpanding() const { return m_expanding; }

    float GetMainScale() const { return m_mainScale; }
    const std::vector<CAsteroidGraphic*>& GetAsteroids() const { return m_asteroids; }

protected:
    // A new asteroid of the layout, not yet referenced.
    virtual CAsteroidGraphic* NewAsteroid() { return new CAsteroidGraphic(); }
    // The picture of a dust cloud from its one draw: "AsteroidDustCloud_<draw mod 4>.png".
    virtual std::string DustCloudPicture(uint32_t draw) const;

private:
    void ClearAsteroids();
    void ExpandOneFrame(float seconds);

    IScene* m_scene = nullptr;
    int m_count = 0;
    int m_seed = 0;
    float m_mainScale = 1.0f;
    float m_mainRadius = 0;
    std::vector<CAsteroidGraphic*> m_asteroids;
    // The dust clouds, kept so that building again replaces them rather than adding more.
    std::vector<ISceneNode*> m_clouds;
    bool m_breakingUp = false;
    bool m_expanding = false;
};
