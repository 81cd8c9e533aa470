// The damage a ship shows: its effects, their strength and their bolts.
#include "Graphics/ShipDamageIndicator.h"

#include "Graphics/GraphicsUtilities.h"
#include "Graphics/ParticleNode.h"
#include "Graphics/ShipGraphic.h"

#include "Ships/StarShip.h"

#include "Rendra/RenderStateManager.h"
#include "Rendra/ResManager.h"
#include "Rendra/Scene.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/Mesh.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kParticleFolder = "./gfx/particles/";
constexpr const char* kWeaponFolder = "./gfx/weapons/";

// MakeNodes fills this with positional braces, so the field order here must match the order of the
// values there. A swap of two fields of the same type, such as spawn0 and spawn1, would still
// compile. The pairs ending in 0 and 1 go to the matching index of the particle node's setters.
struct ParticleLook {
    int preset;
    gfx::Color colour;
    gfx::Vec3 wind;
    gfx::Vec3 spawn0;
    gfx::Vec3 spawn1;
    float size0;
    float size1;
    const char* texture;
};

// Builds a particle node from a look. The place goes into emitterPosition while the node itself
// stays at the origin, so particles start at the hardpoint without the node being moved. The
// texture name has to be set before SetTexture, which is called only when there is a scene.
CParticleNode* MakeParticles(IScene* scene, const ParticleLook& look, const gfx::Vec3& position) {
    CParticleNode* node = CreateParticleNode(nullptr);
    node->SetPreset(look.preset);
    node->SetColor(look.colour);
    node->SetWind(look.wind);
    node->SetSpawnDirection(0, look.spawn0);
    node->SetSpawnDirection(1, look.spawn1);
    node->SetParticleSize(0, look.size0);
    node->SetParticleSize(1, look.size1);
    node->SetTextureName(look.texture);
    node->emitterPosition = position;
    node->SetPosition(gfx::Vec3(0, 0, 0));
    if (scene != nullptr) {
        node->SetTexture(scene, kParticleFolder);
    }
    return node;
}

// The cast is unchecked. Callers look at the effect's kind first, because node0 of a kBolt effect
// is an electrical bolt and not a particle node.
CParticleNode* AsParticles(const CoreRef<ISceneNode>& node) {
    return static_cast<CParticleNode*>(node.Get());
}

// Hides the node, takes it out of its parent and gives up this reference, in that order: the
// reference keeps the node alive while the parent removes it. The saved list may still hold the
// same node, which then lives on hidden and without a parent.
void Drop(CoreRef<ISceneNode>& node) {
    if (node) {
        node->SetHidden(true);
        if (ISceneNode* parent = node->GetParent()) {
            parent->RemoveChild(node.Get());
        }
        node.Reset();
    }
}

} // namespace

// An effect stores its hardpoint as an index into this list, so Update and AttachTo must both get
// their frames here. A graphic without hardpoint frames falls back to its mesh frames. A null
// graphic gives an empty list, which RandomHardpointOfParent relies on when its parent is no ship
// graphic.
void GetShipHardpointFrames(CShipGraphic* graphic, FrameList& out) {
    out.clear();
    if (graphic == nullptr) {
        return;
    }
    graphic->GetHardpointFrames(out);
    if (out.empty()) {
        out = graphic->GetMeshFrames();
    }
}

// Takes the translation row of the frame's combined matrix and passes it through the graphic's
// shape matrix. A null graphic or frame gives the origin.
gfx::Vec3 ShipHardpointPosition(CShipGraphic* graphic, const D3DXFRAME_EX* frame) {
    if (graphic == nullptr || frame == nullptr) {
        return {0, 0, 0};
    }
    // The frame's place under the model scale and centring, as the ship is drawn.
    const gfx::Vec3 local(frame->matCombined(3, 0), frame->matCombined(3, 1), frame->matCombined(3, 2));
    const gfx::Matrix shape = graphic->GetShapeMatrix();
    gfx::Vec3 placed;
    gfx::Vec3TransformCoord(&placed, &local, &shape);
    return placed;
}

// Returns a reference to the setting, so callers can change it as well as read it. While it is
// off, Update still records effects but gives them no nodes.
bool& CShipDamageIndicator::ShowShipDamage() {
    static bool show = true;
    return show;
}

// When set, Update picks a bolt for each new effect, since smoke and sparks are both made of
// particle nodes.
bool& CShipDamageIndicator::ForceNoPointSprites() {
    static bool force = false;
    return force;
}

CShipDamageIndicator::CShipDamageIndicator(classStarShip* ship, IScene* scene) : m_ship(ship), m_scene(scene) {
    m_shownDamage = ship != nullptr ? ship->nDamage : 0;
}

// The saved list goes first and merely releases its references. Clear then detaches the live nodes
// from the graphic, which would otherwise keep them as children.
CShipDamageIndicator::~CShipDamageIndicator() {
    DiscardSaved();
    Clear(true);
}

CShipDamageIndicator::DamageState CShipDamageIndicator::ReadShip() const {
    DamageState state;
    if (m_ship != nullptr) {
        state.damage = m_ship->nDamage;
        state.maxHitPoints = m_ship->CalcMaxHitPoints();
    }
    return state;
}

float CShipDamageIndicator::DamageRatio() const {
    const DamageState state = ReadShip();
    // A ship without hit points shows no damage rather than dividing by zero.
    return state.maxHitPoints > 0 ? static_cast<float>(state.damage) / static_cast<float>(state.maxHitPoints) : 0.0f;
}

// Adds an effect at a hardpoint or strengthens the one already there. A negative hardpoint asks
// for a random one. Without a graphic the number is kept as given and the position is the origin;
// AttachTo works out the real place later from the index.
void CShipDamageIndicator::Update(CShipGraphic* graphic, int32_t hardpoint, bool noNodes) {
    // Recorded before the early returns, so Refresh measures the next repair from this level even
    // when no effect is added.
    m_shownDamage = ReadShip().damage;
    if (DamageRatio() < 0.1f) {
        return;
    }
    gfx::Vec3 position(0, 0, 0);
    if (graphic != nullptr) {
        FrameList points;
        GetShipHardpointFrames(graphic, points);
        if (points.empty()) {
            return;
        }
        if (hardpoint < 0) {
            hardpoint = static_cast<int32_t>(RandomRange(0.0f, static_cast<float>(points.size() - 1)));
        }
        // An index past the end falls back to the last frame: hardpoint 7 on a graphic with 5
        // frames becomes 4.
        hardpoint = std::min<int32_t>(hardpoint, static_cast<int32_t>(points.size()) - 1);
        position = ShipHardpointPosition(graphic, points[static_cast<size_t>(hardpoint)]);
    }
    // A hardpoint carries one effect at most. A repeated hit there only adjusts its strength, so
    // the list does not grow with the number of hits.
    for (ShipDamageEffect& effect : m_effects) {
        if (effect.hardpoint == hardpoint) {
            UpdateEffectIntensity(effect);
            return;
        }
    }
    ShipDamageEffect effect;
    effect.position = position;
    effect.hardpoint = static_cast<int16_t>(hardpoint);
    // The draw is cut to a whole number: 2 gives a bolt, 3 gives sparks and anything else gives
    // smoke, so smoke has more than one number to its name.
    const int e = ForceNoPointSprites() ? 2 : static_cast<int>(RandomRange(0.0f, 4.0f));
    effect.kind = e == 2 ? ShipDamageEffect::kBolt : e == 3 ? ShipDamageEffect::kSparks : ShipDamageEffect::kSmoke;
    // An effect without nodes is still stored with its kind and hardpoint, which is all AttachTo
    // needs to build the nodes later.
    if (!noNodes && ShowShipDamage() && graphic != nullptr) {
        MakeNodes(effect, graphic, position);
    }
    m_effects.push_back(std::move(effect));
}

// Creates the nodes for the effect's kind, hangs them under the graphic and sets their strength.
// The effect must hold no nodes on entry: overwriting the references would leave the old nodes
// behind as children of their graphic. AttachTo calls ClearEffect first for this reason.
void CShipDamageIndicator::MakeNodes(ShipDamageEffect& effect, CShipGraphic* graphic, const gfx::Vec3& position) {
    // The owner colour is packed as red, green, blue from the high byte down: 0xFF8000 gives 1.0,
    // about 0.5 and 0.
    const gfx::Color owner(static_cast<float>((m_ownerColor >> 16) & 0xFF) / 255.0f,
                           static_cast<float>((m_ownerColor >> 8) & 0xFF) / 255.0f,
                           static_cast<float>(m_ownerColor & 0xFF) / 255.0f, 238.0f / 255.0f);
    switch (effect.kind) {
    case ShipDamageEffect::kSmoke:
    case ShipDamageEffect::kOrangeSmoke: {
        // From a damage ratio of 0.6 plain smoke turns white with orange fire; below that both
        // take the owner's colour. The choice is made when the nodes are built.
        // UpdateEffectIntensity changes only rates, lifetimes and visibility, so a later change of
        // damage does not recolour existing nodes.
        const bool white = effect.kind == ShipDamageEffect::kOrangeSmoke || DamageRatio() >= 0.6f;
        const gfx::Color halfOwner(owner.r * 0.5f, owner.g * 0.5f, owner.b * 0.5f, owner.a * 0.5f);
        const gfx::Color orange(240.0f / 255.0f, 120.0f / 255.0f, 0.0f, 238.0f / 255.0f);
        const ParticleLook smoke{white ? 4 : 1,
                                 white ? gfx::Color(1, 1, 1, 1) : halfOwner,
                                 gfx::Vec3(0, 0.3f, -0.5f),
                                 gfx::Vec3(-0.2f, 0.2f, -0.2f),
                                 gfx::Vec3(2, 5, 2),
                                 10.0f,
                                 20.0f,
                                 "smoke.png"};
        const ParticleLook fire{3,
                                white ? orange : owner,
                                gfx::Vec3(0, 0, 0),
                                gfx::Vec3(-2, 25, -1),
                                gfx::Vec3(2, 30, 0),
                                2.0f,
                                4.0f,
                                "Fire.png"};
        // Adopt takes over the reference that came with the new node, so no extra release is
        // needed here.
        effect.node0 = CoreRef<ISceneNode>::Adopt(MakeParticles(m_scene, smoke, position));
        effect.node1 = CoreRef<ISceneNode>::Adopt(MakeParticles(m_scene, fire, position));
        break;
    }
    case ShipDamageEffect::kBolt: {
        const std::string model = "elec_dmg_" + std::to_string(static_cast<int>(RandomRange(0.0f, 1.0f))) + ".x";
        CShipDamageElectricalBolt* bolt = CreateElectricalBolt(m_scene, model.c_str(), m_ship);
        // The bolt was initialised before it had a parent, so Init found no hardpoint to start
        // from and the place is given here.
        bolt->SetPosition(position);
        effect.node0 = CoreRef<ISceneNode>::Adopt(bolt);
        break;
    }
    case ShipDamageEffect::kSparks: {
        const ParticleLook sparks{0,    owner, gfx::Vec3(0, 0, 0), gfx::Vec3(-5, -5, -5), gfx::Vec3(5, 5, 5),
                                  1.0f, 3.0f,  "particle.png"};
        effect.node0 = CoreRef<ISceneNode>::Adopt(MakeParticles(m_scene, sparks, position));
        break;
    }
    // A kind without nodes is reset to kNone and returns before anything is attached.
    default:
        effect.kind = ShipDamageEffect::kNone;
        return;
    }
    // Bolts and sparks use node0 alone, so the empty node1 is skipped.
    for (CoreRef<ISceneNode>* node : {&effect.node0, &effect.node1}) {
        if (*node) {
            graphic->AddChild(node->Get());
        }
    }
    UpdateEffectIntensity(effect);
}

// Sets visibility and strength from the ship's current damage. At a ratio of 0.1 or less the nodes
// are hidden but stay attached, and a later call with more damage shows them again. Bolts have no
// strength to set, so for them only the visibility changes.
void CShipDamageIndicator::UpdateEffectIntensity(ShipDamageEffect& effect) {
    const DamageState state = ReadShip();
    const float ratio = DamageRatio();
    const bool hidden = state.damage < 0 || ratio <= 0.1f;
    for (CoreRef<ISceneNode>* node : {&effect.node0, &effect.node1}) {
        if (*node) {
            (*node)->SetHidden(hidden);
        }
    }
    if (hidden) {
        return;
    }
    // Strength grows with damage and is full from half the hit points on. Damage 25 of 100 gives a
    // ratio of 0.25 and s = 0.5, so sparks get emission rates of 50 and 150; at 50 of 100 and
    // above they get 100 and 300.
    const float s = std::min(1.0f, 2.0f * ratio);
    if (effect.kind == ShipDamageEffect::kSparks && effect.node0) {
        CParticleNode* sparks = AsParticles(effect.node0);
        sparks->SetEmissionRate(0, s * 100.0f);
        sparks->SetEmissionRate(1, s * 300.0f);
        sparks->SetLife(0, s * 0.25f);
        sparks->SetLife(1, s * 0.75f);
    } else if (effect.kind == ShipDamageEffect::kSmoke || effect.kind == ShipDamageEffect::kOrangeSmoke) {
        if (effect.node0) {
            CParticleNode* smoke = AsParticles(effect.node0);
            smoke->SetEmissionRate(0, s * 10.0f);
            smoke->SetEmissionRate(1, s * 20.0f);
            smoke->SetLife(0, s * 0.25f);
            smoke->SetLife(1, s * 1.5f);
        }
        if (effect.node1) {
            CParticleNode* fire = AsParticles(effect.node1);
            fire->SetEmissionRate(0, s * 40.0f);
            fire->SetEmissionRate(1, s * 50.0f);
            fire->SetLife(0, s * 0.25f);
            fire->SetLife(1, s * 1.5f);
        }
    }
}

// Brings the effects in line after the ship's damage has changed. It removes a share of them after
// a repair and adjusts the rest, but never adds any; new ones come from Update.
void CShipDamageIndicator::Refresh() {
    const DamageState state = ReadShip();
    const float tenth = 0.1f * static_cast<float>(state.maxHitPoints);
    // Damage up to a tenth of the maximum shows nothing: with 100 hit points, 10 clears the list
    // and 11 keeps it. Past this return the damage is above the tenth, which the division below
    // depends on.
    if (tenth >= static_cast<float>(state.damage)) {
        Clear(true);
        m_shownDamage = 0;
        return;
    }
    if (m_shownDamage > state.damage && !m_effects.empty()) {
        // The classic shuffle over the graphics stream, then the last ones go.
        for (size_t i = 1; i < m_effects.size(); ++i) {
            std::swap(m_effects[i], m_effects[static_cast<size_t>(GraphicsRandom().Next()) % (i + 1)]);
        }
        // The share is the part of the damage above the tenth that was repaired. With 100 hit
        // points, going from 50 to 30 gives 1 - 20 / 40 = 0.5, so 3 of 6 effects go. The divisor
        // is positive because the shown damage is greater than the current damage, which is
        // greater than the tenth.
        const float share =
            1.0f - (static_cast<float>(state.damage) - tenth) / (static_cast<float>(m_shownDamage) - tenth);
        // The count is rounded down, so half of 5 effects removes 2. It is fixed before the loop
        // because the list shrinks inside it.
        const size_t remove = std::min(
            m_effects.size(), static_cast<size_t>(std::max(0.0f, share * static_cast<float>(m_effects.size()))));
        for (size_t i = 0; i < remove; ++i) {
            // The nodes must leave the graphic before the entry is popped; popping alone would
            // release the references and leave the nodes attached.
            ClearEffect(m_effects.size() - 1);
            m_effects.pop_back();
        }
        // The next repair is measured from this new level, so the same repair is not counted
        // twice.
        m_shownDamage = state.damage;
    }
    for (ShipDamageEffect& effect : m_effects) {
        UpdateEffectIntensity(effect);
    }
}

// Removes the nodes but keeps the entry with its kind and hardpoint, so other indices stay valid
// and the nodes can be rebuilt. An index outside the list does nothing.
void CShipDamageIndicator::ClearEffect(size_t index) {
    if (index < m_effects.size()) {
        Drop(m_effects[index].node0);
        Drop(m_effects[index].node1);
    }
}

void CShipDamageIndicator::Clear(bool emptyList) {
    for (size_t i = 0; i < m_effects.size(); ++i) {
        ClearEffect(i);
    }
    if (emptyList) {
        m_effects.clear();
    }
}

// Moves the effects to another graphic by dropping each one's nodes and building new ones of the
// same kind there. A null graphic changes nothing, and the nodes stay where they are.
void CShipDamageIndicator::AttachTo(CShipGraphic* graphic) {
    if (graphic == nullptr) {
        return;
    }
    FrameList points;
    GetShipHardpointFrames(graphic, points);
    for (size_t i = 0; i < m_effects.size(); ++i) {
        ClearEffect(i);
        ShipDamageEffect& effect = m_effects[i];
        // The new graphic may have fewer frames than the one the index came from. An index outside
        // its list, such as 6 with 4 frames, puts the effect at the origin instead of clamping as
        // Update does.
        const gfx::Vec3 position = effect.hardpoint >= 0 && static_cast<size_t>(effect.hardpoint) < points.size()
                                       ? ShipHardpointPosition(graphic, points[static_cast<size_t>(effect.hardpoint)])
                                       : gfx::Vec3(0, 0, 0);
        MakeNodes(effect, graphic, position);
    }
}

void CShipDamageIndicator::SaveEffects() {
    // The saved list holds its own references: nothing it points to can be freed under it.
    m_saved = true;
    // The copy shares the nodes and does not clone them, so a change of strength or visibility
    // shows through both lists. A second save replaces the first.
    m_savedEffects = m_effects;
}

// Puts the saved list back; without a save it does nothing. With dropSaved false the saved list
// stays and can be restored again.
void CShipDamageIndicator::RestoreEffects(bool dropSaved) {
    if (!m_saved) {
        return;
    }
    // Effects made since the save leave the graphic.
    for (size_t i = 0; i < m_effects.size(); ++i) {
        // Entries are matched by their nodes and not by hardpoint or kind, so an effect whose
        // nodes were rebuilt since the save counts as new. This has to run before the list is
        // overwritten, while the nodes can still be reached and detached.
        const bool kept = std::any_of(m_savedEffects.begin(), m_savedEffects.end(), [&](const ShipDamageEffect& s) {
            return s.node0.Get() == m_effects[i].node0.Get() && s.node1.Get() == m_effects[i].node1.Get();
        });
        if (!kept) {
            ClearEffect(i);
        }
    }
    m_effects = m_savedEffects;
    if (dropSaved) {
        DiscardSaved();
    }
}

// Releases the saved references without detaching any node, because the live list may be showing
// the same ones.
void CShipDamageIndicator::DiscardSaved() {
    if (m_saved) {
        m_savedEffects.clear();
        m_saved = false;
    }
}

// The pointers carry no references of their own, so they are good only while the effects keep
// their nodes.
void CShipDamageIndicator::CollectNodes(std::vector<ISceneNode*>& out) const {
    out.clear();
    for (const ShipDamageEffect& effect : m_effects) {
        for (const CoreRef<ISceneNode>* node : {&effect.node0, &effect.node1}) {
            if (*node) {
                out.push_back(node->Get());
            }
        }
    }
}

// --- the electrical bolt

bool CShipDamageElectricalBolt::QueryInterface(const CoreGuid& iid, void** out) {
    if (iid == IID_ILitNode) {
        return AnswerGraphicsInterface(this, static_cast<ILitNode*>(this), out);
    }
    return CSceneNode::QueryInterface(iid, out);
}

// Loads the model, starts the first wait and picks a starting point if the bolt already has a
// parent. Returns kInvalidArg when no model was loaded; the wait is set up by then, and Render
// draws nothing without frames.
gfx::Result CShipDamageElectricalBolt::Init(IScene* scene) {
    const gfx::Matrix identity = gfx::Matrix::Identity();
    SetLocalTransform(&identity);
    m_scene = scene;
    m_animationTime = RandomRange(0.0f, 10.0f);
    m_meshFrames.clear();
    m_polyCount = 0;
    IResManager* manager = scene != nullptr ? scene->GetResourceManager() : nullptr;
    m_frames = manager != nullptr && !m_modelName.empty()
                   ? manager->GetFrameHierarchy(scene->GetDevice(), kWeaponFolder, m_modelName.c_str(), kWeaponFolder,
                                                ".dds", 1)
                   : nullptr;
    m_waiting = true;
    m_countdown = RandomRange(0.2f, 1.5f);
    gfx::Vec3 start;
    if (RandomHardpointOfParent(&start)) {
        m_position = start;
    }
    if (m_frames == nullptr) {
        return gfx::kInvalidArg;
    }
    gfx::Matrix none = gfx::Matrix::Identity();
    m_frames->UpdateHierarchy(&none);
    CollectMeshFrames(m_frames, m_meshFrames);
    m_polyCount = CountMeshFaces(m_frames);
    CBoundBox bounds;
    // The bounds are a fixed cube with sides of 100 around the bolt's origin and are not measured
    // from the mesh.
    bounds.Set(gfx::Vec3(-50, -50, -50), gfx::Vec3(50, 50, 50));
    SetLocalBounds(&bounds);
    return gfx::kOk;
}

// Gives the place of a random frame of the parent ship graphic. False, with out left untouched,
// when there is no parent, the parent is not a ship graphic or it has no frames.
bool CShipDamageElectricalBolt::RandomHardpointOfParent(gfx::Vec3* out) const {
    ISceneNode* parent = const_cast<CShipDamageElectricalBolt*>(this)->GetParent();
    if (parent == nullptr) {
        return false;
    }
    // Only a ship graphic has hardpoints.
    auto* graphic = dynamic_cast<CShipGraphic*>(parent);
    FrameList points;
    GetShipHardpointFrames(graphic, points);
    if (points.empty()) {
        return false;
    }
    const size_t pick = static_cast<size_t>(GraphicsRandom().Next()) % points.size();
    *out = ShipHardpointPosition(graphic, points[pick]);
    return true;
}

// Lays the bolt from its current position to the target: the x axis is tilted by the pitch, swung
// round by the yaw and then moved to the start.
void CShipDamageElectricalBolt::PointAt(const gfx::Vec3& target) {
    const gfx::Vec3 d = target - m_position;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A distance of 100 gives a scale of 1 and a distance of 50 gives 0.5. Render stretches the
    // mesh along x by this value.
    m_scale = length * 0.01f;
    constexpr float kPi = static_cast<float>(M_PI);
    float yaw;
    if (std::fabs(d.x) < 0.0001f) {
        yaw = d.z >= 0.0f ? kPi / 2 : 3 * kPi / 2;
    } else {
        yaw = std::atan2(d.z, d.x);
        if (yaw < 0.0f) {
            // Brings the angle into the range from 0 to a full turn: an offset of (1, 0, -1) gives
            // minus an eighth of a turn, which becomes seven eighths.
            yaw += 2 * kPi;
        }
    }
    // Rounding can push the quotient slightly past 1, where asin has no result, hence the clamp. A
    // length of zero skips the division.
    const float pitch = length > 0.0f ? std::asin(std::clamp(d.y / length, -1.0f, 1.0f)) : 0.0f;
    gfx::Matrix z, y, t, zy, local;
    gfx::MatrixRotationZ(&z, pitch);
    gfx::MatrixRotationY(&y, -yaw);
    gfx::MatrixTranslation(&t, m_position.x, m_position.y, m_position.z);
    gfx::MatrixMultiply(&zy, &z, &y);
    gfx::MatrixMultiply(&local, &zy, &t);
    SetLocalTransform(&local);
    // Must come after the matrix is built, which needs the old position as its start. The end of
    // this jump becomes the start of the next.
    m_position = target;
}

gfx::Result CShipDamageElectricalBolt::FrameMove(float seconds) {
    m_animationTime += seconds;
    m_jumpTimer += seconds;
    // The waiting flag is handed back and forth: Render sets it with a new countdown when a flash
    // ends, and the jump here clears it together with m_done, which lets Render draw again.
    if (m_waiting) {
        m_countdown -= seconds;
        gfx::Vec3 target;
        if (m_countdown <= 0.001f) {
            m_waiting = false;
            m_done = false;
            if (RandomHardpointOfParent(&target)) {
                PointAt(target);
            }
            m_jumped = true;
        }
    }
    return gfx::kOk;
}

gfx::Result CShipDamageElectricalBolt::Render(IScene* scene) {
    if (m_done || m_scale < 0.00001f) {
        return gfx::kOk;
    }
    m_jumped = false;
    if (m_jumpTimer >= 1.0f) {
        // A flash lasts a second; then the bolt waits and jumps on from where it ended.
        m_waiting = true;
        m_done = true;
        m_countdown = RandomRange(0.2f, 1.5f);
        m_jumpTimer = 0.0f;
        return gfx::kOk;
    }
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    // The last early return comes before the first push, so each pushed state and matrix below has
    // its pop.
    if (m_frames == nullptr || states == nullptr) {
        return gfx::kOk;
    }
    gfx::Device* device = scene->GetDevice();
    device->SetShaderProgram(nullptr);
    states->PushRenderState(gfx::RenderState::AlphaBlendEnable, 1);
    states->PushRenderState(gfx::RenderState::Ambient, 0xFF808080u);
    // The blended bolt is tested against depth but does not write it, so it cannot hide things
    // drawn behind it later.
    states->PushRenderState(gfx::RenderState::ZWriteEnable, 0);
    states->PushRenderState(gfx::RenderState::Lighting, 0);
    const gfx::Color grey(0.5f, 0.5f, 0.5f, 1.0f);
    for (D3DXFRAME_EX* frame : m_meshFrames) {
        gfx::Matrix stretch, placed;
        gfx::MatrixScaling(&stretch, m_scale, 1.0f, 1.0f - m_scale);
        // The stretch is applied after the frame's own matrix, so it works along the bolt's axes
        // whichever way a single frame is turned.
        gfx::MatrixMultiply(&placed, &frame->matCombined, &stretch);
        states->PushMatrix(&placed);
        D3DXMESHCONTAINER_EX* container = frame->Container();
        // A mesh without materials still draws its subset 0, with a default material and no
        // texture.
        for (uint32_t i = 0; i < std::max(container->NumMaterials, 1u); ++i) {
            gfx::Material material;
            if (i < container->NumMaterials) {
                material = container->pMaterials[i].MatD3D;
            }
            material.ambient = grey;
            device->SetMaterial(&material);
            device->SetTexture(
                0, container->pTextures != nullptr && i < container->NumMaterials ? container->pTextures[i] : nullptr);
            container->MeshData.pMesh->DrawSubset(i);
        }
        states->PopMatrix();
    }
    device->SetTexture(0, nullptr);
    states->PopRenderState(gfx::RenderState::Lighting);
    states->PopRenderState(gfx::RenderState::ZWriteEnable);
    states->PopRenderState(gfx::RenderState::Ambient);
    states->PopRenderState(gfx::RenderState::AlphaBlendEnable);
    return gfx::kOk;
}

// The caller owns the reference added here, and MakeNodes adopts it. The result of Init is not
// passed on: if the model fails to load, the caller still gets a valid bolt that draws nothing.
CShipDamageElectricalBolt* CreateElectricalBolt(IScene* scene, const char* model, classStarShip* ship) {
    auto* bolt = new CShipDamageElectricalBolt();
    bolt->AddRef();
    bolt->SetModelName(model);
    bolt->Init(scene);
    bolt->SetShip(ship);
    bolt->SetTransparent(true);
    return bolt;
}
