// What a damaged ship shows: smoke and fire, sparks and electrical bolts at points of its hull,
// more the more damage it has taken. Each ship owns one indicator; it decides how many effects
// the ship shows, where and of which kind, and keeps them in step with the ship's damage. The
// effects are particle nodes and electrical bolts hung under the ship's graphic.
#pragma once

#include "Graphics/LitNode.h"
#include "Graphics/MeshUtilities.h"

#include "Rendra/SceneNode.h"

#include "Foundation/CoreRefCount.h"

#include <cstdint>
#include <string>
#include <vector>

class CShipGraphic;
class IScene;
class classStarShip;

// One effect: node 0 smoke, sparks or a bolt; node 1 the fire of the smoke kinds.
struct ShipDamageEffect {
    enum Kind : uint8_t { kSmoke = 0, kBolt = 1, kSparks = 2, kOrangeSmoke = 3, kNone = 4 };
    CoreRef<ISceneNode> node0;
    CoreRef<ISceneNode> node1;
    gfx::Vec3 position{0, 0, 0};
    uint8_t kind = kSmoke;
    int16_t hardpoint = 0;
};

// A ship graphic's hardpoints: its hardpoint frames, or its mesh frames when it has none; a
// position is the frame's place in the ship node's space.
void GetShipHardpointFrames(CShipGraphic* graphic, FrameList& out);
gfx::Vec3 ShipHardpointPosition(CShipGraphic* graphic, const D3DXFRAME_EX* frame);

class CShipDamageIndicator {
public:
    struct DamageState {
        int32_t damage = 0;
        int32_t maxHitPoints = 0;
    };

    // Effects are made on the scene; the shown damage starts at the ship's damage.
    CShipDamageIndicator(classStarShip* ship, IScene* scene);
    virtual ~CShipDamageIndicator();
    CShipDamageIndicator(const CShipDamageIndicator&) = delete;
    CShipDamageIndicator& operator=(const CShipDamageIndicator&) = delete;

    // Adds an effect at the hardpoint (-1: a random one) or strengthens the one there. Below a
    // tenth of the hit points nothing happens. With noNodes (or "ShowShipDamage" off) the effect is
    // recorded without nodes.
    void Update(CShipGraphic* graphic, int32_t hardpoint, bool noNodes);
    // Follows the ship's damage after repairs: all effects go below a tenth of the hit points, a
    // share of them (picked at random) when the damage fell.
    void Refresh();
    void UpdateEffectIntensity(ShipDamageEffect& effect);
    // Hides and drops the effect's nodes; the record stays.
    void ClearEffect(size_t index);
    void Clear(bool emptyList);
    // Every recorded effect gets its nodes anew under the graphic.
    void AttachTo(CShipGraphic* graphic);
    // The battles keep the effects while they show the ship and put them back afterwards.
    void SaveEffects();
    void RestoreEffects(bool dropSaved);
    void DiscardSaved();
    bool HasSaved() const { return m_saved; }
    void CollectNodes(std::vector<ISceneNode*>& out) const;
    int32_t GetShownDamage() const { return m_shownDamage; }
    const std::vector<ShipDamageEffect>& GetEffects() const { return m_effects; }
    // The owning civilization's colour as 0xRRGGBB (white until set).
    void SetOwnerColor(uint32_t rgb) { m_ownerColor = rgb; }

    // damage / maximum hit points, 0 without hit points.
    float DamageRatio() const;

    // The game option "ShowShipDamage" (on) and the preference "GfxForceNoPointSprites" (off).
    static bool& ShowShipDamage();
    static bool& ForceNoPointSprites();

protected:
    virtual DamageState ReadShip() const;

private:
    void MakeNodes(ShipDamageEffect& effect, CShipGraphic* graphic, const gfx::Vec3& position);

    std::vector<ShipDamageEffect> m_effects;
    std::vector<ShipDamageEffect> m_savedEffects;
    classStarShip* m_ship = nullptr;
    IScene* m_scene = nullptr;
    int32_t m_shownDamage = 0;
    bool m_saved = false;
    uint32_t m_ownerColor = 0xFFFFFF;
};

// An electrical bolt flashing between two hardpoints of its parent ship graphic for a second,
// then waiting 0.2 to 1.5 seconds and jumping on from where it ended.
class CShipDamageElectricalBolt : public CSceneNode, public CLitNode {
public:
    CShipDamageElectricalBolt() = default;
    ~CShipDamageElectricalBolt() override = default;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    gfx::Result FrameMove(float seconds) override;
    gfx::Result Render(IScene* scene) override;
    gfx::Result InvalidateDeviceObjects(IScene*) override {
        m_scene = nullptr;
        return gfx::kOk;
    }
    gfx::Result RestoreDeviceObjects(IScene* scene) override { return Init(scene); }
    int GetPolyCount() override { return m_polyCount; }

    // Loads "./gfx/weapons/" + the model name; kInvalidArg without it.
    gfx::Result Init(IScene* scene);
    void SetModelName(const char* name) { m_modelName = name != nullptr ? name : ""; }
    void SetShip(classStarShip* ship) { m_ship = ship; }
    // Points the bolt from its position at the target, which becomes its position.
    void PointAt(const gfx::Vec3& target);
    const gfx::Vec3& GetPosition() const { return m_position; }
    void SetPosition(const gfx::Vec3& position) { m_position = position; }
    float GetScale() const { return m_scale; }
    bool IsWaiting() const { return m_waiting; }

private:
    bool RandomHardpointOfParent(gfx::Vec3* out) const;

    D3DXFRAME_EX* m_frames = nullptr; // the resource manager's
    FrameList m_meshFrames;
    float m_animationTime = 0.0f;
    float m_scale = 0.0f;
    int m_polyCount = 0;
    IScene* m_scene = nullptr;
    float m_jumpTimer = 0.0f;
    std::string m_modelName;
    classStarShip* m_ship = nullptr;
    bool m_waiting = true;
    float m_countdown = 0.0f;
    bool m_jumped = false;
    bool m_done = false;
    gfx::Vec3 m_position{0, 0, 0};
};

CShipDamageElectricalBolt* CreateElectricalBolt(IScene* scene, const char* model, classStarShip* ship);
