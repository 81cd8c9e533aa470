// The terror star's strike: the tree of processes and its steps.
#include "Battles/Scenes/TerrorStarAttack.h"

#include "Battles/BattleHooks.h"
#include "Battles/Scenes/EffectProcesses.h"
#include "Battles/Scenes/ExplosionEffects.h"
#include "Battles/Scenes/PresentationRandom.h"
#include "Battles/Scenes/ShipVolley.h"
#include "Battles/Scenes/ShipVolleyGraphics.h"
#include "Battles/Scenes/WeaponFireProcesses.h"
#include "Battles/Scenes/WeaponShotEffect.h"

#include "Graphics/OrbitingGraphic.h"
#include "Graphics/PlanetoidGraphic.h"
#include "Graphics/RingGraphic.h"
#include "Graphics/AsteroidFieldGraphic.h"
#include "Graphics/GraphicsFactory.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/ShockwaveGraphic.h"
#include "Graphics/StarGraphic.h"

#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/IniSettings.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Resource.h"
#include "Galaxy/Star.h"
#include "Ships/StarShip.h"

#include "Rendra/BillboardQuad.h"
#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"

#include "Platform/Gfx/GfxMath.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

namespace {

constexpr float kStrikePi = std::numbers::pi_v<float>;

// Takes a reference and hands the node back, so a constructor can hold it right in its initializer
// list. Null passes through, which lets a step be built for a node that may be absent, such as a
// star without a halo.
ISceneNode* HoldNode(ISceneNode* node) {
    if (node != nullptr) {
        node->AddRef();
    }
    return node;
}

// Gives back the reference taken by HoldNode and nulls the caller's pointer, so a second call on
// the same pointer does nothing.
void DropNode(ISceneNode*& node) {
    if (node != nullptr) {
        node->Release();
        node = nullptr;
    }
}

// Reads the position out of the matrix's fourth row: vectors are rows here, so translation sits in
// row 3. A null node or a null matrix gives the zero vector, which spares callers a check but
// cannot be told apart from a node at the origin.
gfx::Vec3 LocalTranslation(ISceneNode* node) {
    const gfx::Matrix* m = node != nullptr ? node->GetLocalTransform(nullptr) : nullptr;
    return m != nullptr ? gfx::Vec3((*m)(3, 0), (*m)(3, 1), (*m)(3, 2)) : gfx::Vec3();
}

// Rewrites the translation row of a copy of the node's transform, so rotation and scale survive.
// Unlike LocalTranslation it does not accept a null node; callers test first.
void SetLocalTranslation(ISceneNode* node, const gfx::Vec3& at) {
    gfx::Matrix m;
    node->GetLocalTransform(&m);
    m(3, 0) = at.x;
    m(3, 1) = at.y;
    m(3, 2) = at.z;
    node->SetLocalTransform(&m);
}

// The yaw of each of the eight directions from the star's tile to the terror star's.
float BearingOfDirection(int32_t direction) {
    // The entries step by an eighth of a turn, starting from half a turn: direction 0 gives pi,
    // direction 2 gives 3*pi/2, and direction 4 has come round to 0.
    static const float kBearings[8] = {kStrikePi, 5 * kStrikePi / 4, 3 * kStrikePi / 2, 7 * kStrikePi / 4,
                                       0.0f,      kStrikePi / 4,     kStrikePi / 2,     3 * kStrikePi / 4};
    // Values outside 0 to 7 fall back to a yaw of 0 instead of reading past the table.
    return direction >= 0 && direction < 8 ? kBearings[direction] : 0.0f;
}

// The horizontal direction from one point to another; none when they coincide (a ship on the
// star's own tile is not thrown along no direction at all).
bool OutwardDirection(const gfx::Vec3& from, const gfx::Vec3& to, gfx::Vec3& out) {
    // Height is dropped, so things are pushed sideways in the map plane even when star and object
    // stand at different heights.
    const gfx::Vec3 d(to.x - from.x, 0.0f, to.z - from.z);
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    // Tested before the division, since a zero length would give an unusable vector. On false, out
    // is left as it was, so callers must not use it.
    if (length < 0.0001f) {
        return false;
    }
    out = d / length;
    return true;
}

uint32_t DistanceBetween(const XRObject* a, const XRObject* b, int32_t metric) {
    // A negative answer is clamped to 0 before the cast; as an unsigned number it would become a
    // huge distance and, through NewDistanceDelay, a huge wait.
    const int32_t d = a->GetDistanceTo(b, metric);
    return d > 0 ? static_cast<uint32_t>(d) : 0u;
}

} // namespace

// Applies the game's effect of the strike, apart from any presentation. The move block is lifted
// even when star or ship is null, so a strike that cannot happen does not leave ships locked.
void StrikeWithTerrorStar(classStar* star, classStarShip* terrorStar) {
    if (terrorStar != nullptr && star != nullptr) {
        terrorStar->UseTerrorStar(star);
    }
    g_bPreventMoveShip = 0;
}

int32_t TerrorStarBattleType() {
    return GameFolders().Preferences().GetInt("GameOptions", "BattleType", 2);
}

// Turns a distance into a wait, so that the destruction spreads outward from the star. Battle type
// 1 runs at half the time of the others: distance 3 waits 500 ms there and 1000 ms otherwise.
// Distance 0 gives a null pointer, meaning no wait, and so does a failed allocation; Delayed
// treats both alike.
ProcessPtr NewDistanceDelay(uint32_t distance, int32_t battleType) {
    if (distance == 0) {
        return ProcessPtr();
    }
    const uint32_t ms = battleType == 1 ? distance * 100 + 200 : distance * 200 + 400;
    return ProcessPtr(new (std::nothrow) CDelayProcess(ms));
}

// Kills a process and its successors by following GetNext. Processes already dead are passed over,
// so a Kill with side effects of its own is not run on them a second time. The loop's ProcessPtr
// refers to the current process while its successor is read.
void KillProcessChain(const ProcessPtr& process) {
    for (ProcessPtr p = process; p; p = p->GetNext()) {
        if (!p->IsDead()) {
            p->Kill();
        }
    }
}

// --- the camera wait

CStartTerrorStarAttackProcess::CStartTerrorStarAttackProcess(float x, float y, classStar* star,
                                                             classStarShip* terrorStar,
                                                             std::function<void(classStar*, classStarShip*)> begin)
    : CProcess(kStartTerrorStarAttackProcessType), m_x(x), m_y(y), m_star(star), m_terrorStar(terrorStar),
      m_begin(std::move(begin)) {}

// Starts the scroll; OnUpdate then polls the camera until it arrives.
void CStartTerrorStarAttackProcess::OnInitialize() {
    BattleHooks().ScrollMapToPoint(m_x, m_y);
}

// Waits for the map camera to reach the strike's point. The wait ends in one of three ways, and
// each goes through Kill, which is what starts the strike.
void CStartTerrorStarAttackProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    // The base update runs first and may leave the process dead; going on from there would poll
    // the camera for a wait that is over.
    if (IsDead()) {
        return;
    }
    float x = 0.0f, y = 0.0f;
    // With ViewAttacks off, or no camera target to compare with, there is nothing to wait for and
    // the strike begins at this update.
    if (GameFolders().Preferences().GetInt("GameOptions", "ViewAttacks", 1) == 0 ||
        !BattleHooks().GetMapCameraTarget(x, y)) {
        Kill();
        return;
    }
    // Both axes must be strictly within 20 units of the target; a camera 5 off in x but 20 off in
    // y is still waited for.
    if (std::fabs(x - m_x) < 20.0f && std::fabs(y - m_y) < 20.0f) {
        Kill();
        return;
    }
    // Upper bound on the wait: once more than two seconds have been counted the strike begins
    // wherever the camera is, so a scroll that is interrupted cannot stall it.
    m_waited += elapsedMs;
    if (m_waited > 2000) {
        Kill();
    }
}

// The begin callback hangs on Kill, not on OnUpdate, so the strike also starts when something
// outside ends the wait early.
void CStartTerrorStarAttackProcess::Kill() {
    CProcess::Kill();
    if (!m_begun) {
        // Set before the callback is run, so a further Kill, even one made from inside the
        // callback, cannot begin the strike twice.
        m_begun = true;
        if (m_begin) {
            m_begin(m_star, m_terrorStar);
        }
    }
}

// --- the strike

CTerrorStarAttackProcess::CTerrorStarAttackProcess(TerrorStarAttackSetup setup)
    : CProcess(kTerrorStarAttackProcessType), m_setup(std::move(setup)) {}

// Creates a step and counts it. The creation whose number equals m_failAt yields null, just as a
// failed allocation does, so callers have to handle null either way. With m_failAt at 3 the third
// creation fails; adding or reordering Make calls therefore changes which step a given number
// hits.
template <class T, class... Args> ProcessPtr CTerrorStarAttackProcess::Make(Args&&... args) {
    ++m_made;
    if (m_made == m_failAt) {
        return ProcessPtr();
    }
    return ProcessPtr(new (std::nothrow) T(std::forward<Args>(args)...));
}

ProcessPtr CTerrorStarAttackProcess::MakeGroup(int32_t type) {
    return Make<CCompositeProcess>(type);
}

// Puts a step behind its distance delay and returns the head of the resulting chain, which is what
// must be attached. With no delay to be had, the step itself is the head and starts at once. A
// null step comes back as null, without a delay built for it.
ProcessPtr CTerrorStarAttackProcess::Delayed(uint32_t distance, const ProcessPtr& step) {
    if (!step) {
        return step;
    }
    ProcessPtr delay = NewDistanceDelay(distance, m_battleType);
    if (!delay) {
        return step;
    }
    delay->SetNext(step);
    return delay;
}

// The step takes a velocity, so the path covered is speed times seconds: a planet pushed at 30 for
// 0.5 s ends 15 units out. The direction is expected to have length 1, as OutwardDirection gives
// it.
ProcessPtr CTerrorStarAttackProcess::Move(ISceneNode* node, const gfx::Vec3& direction, float speed, float seconds) {
    return Make<CTerrorStarMoveNodeProcess>(node, direction * speed, seconds);
}

// Carries out the strike without waiting for the animation. Clearing the callback makes this a
// one-time action; after a successful Build it is already empty, because the end process has taken
// it over.
void CTerrorStarAttackProcess::ResolveNow() {
    if (m_setup.strike) {
        m_setup.strike(m_setup.star, m_setup.terrorStar);
        m_setup.strike = nullptr;
    }
}

// Gathers what stands around the star, with the scene node and distance of each, for
// BuildExplosions to turn into steps. Objects without a node are left out, since there is nothing
// to animate, but the strike itself does not depend on these lists.
void CTerrorStarAttackProcess::Collect() {
    classStar* star = m_setup.star;
    auto find = [this](XRObject* object) { return m_setup.findNode ? m_setup.findNode(object) : nullptr; };
    for (int32_t slot = 0; slot < star->CountActivePlanets(); ++slot) {
        classPlanet* planet = star->GetPlanet(slot);
        ISceneNode* node = planet != nullptr ? find(planet) : nullptr;
        if (node != nullptr) {
            // Two measures are used: metric 2 sets the planet's own delay, while metric 0 feeds
            // m_farthest, which later times the terror star's descent.
            m_planets.push_back({node, DistanceBetween(planet, star, 2), planet});
            m_farthest = std::max(m_farthest, DistanceBetween(star, planet, 0));
        }
    }
    const classGalaxy* galaxy = GetGalaxy();
    // Without a galaxy the planets gathered so far are kept and the animation goes on with them
    // alone.
    if (galaxy == nullptr) {
        return;
    }
    // Lists an object if it exists, is not destroyed and lies within distance 3 of the star; a
    // negative distance counts as out of reach. The terror star's own node is refused here as
    // well, so it cannot be blown up by its own strike.
    auto near = [&](XRObject* object, std::vector<Listed>& list) {
        if (object == nullptr || object->IsDestroyed()) {
            return;
        }
        const int32_t d = object->GetDistanceTo(star, 2);
        if (d < 0 || d > 3) {
            return;
        }
        ISceneNode* node = find(object);
        if (node == nullptr || node == m_setup.terrorStarNode) {
            return;
        }
        list.push_back({node, static_cast<uint32_t>(d), object});
        m_farthest = std::max(m_farthest, static_cast<uint32_t>(d));
    };
    for (QVLinkedList* link = galaxy->shipList; link != nullptr; link = link->GetNext()) {
        auto* ship = static_cast<classStarShip*>(link);
        if (ship != m_setup.terrorStar) {
            near(ship, m_ships);
        }
    }
    for (int32_t i = 0; i < galaxy->resourceCount; ++i) {
        near(galaxy->GetResource(i), m_others);
    }
    for (int32_t i = 0; i < galaxy->anomalyCount; ++i) {
        near(galaxy->GetAnomaly(i), m_others);
    }
    for (int32_t i = 0; i < galaxy->asteroidFieldCount; ++i) {
        near(galaxy->GetAsteroidField(i), m_fields);
        // The list's size before the call shows afterwards whether near accepted the base. A
        // companion node is looked up just for a base that was listed, so one belonging to a base
        // out of reach is not hidden.
        const size_t bases = m_miningBases.size();
        XRObject* base = galaxy->GetMiningBase(i);
        near(base, m_miningBases);
        if (m_miningBases.size() > bases && m_setup.findMiningBaseCompanion) {
            if (ISceneNode* companion = m_setup.findMiningBaseCompanion(base)) {
                m_companions.push_back(companion);
            }
        }
    }
}

// Builds the whole chain of steps in one go and then ends itself, which lets the chain behind it
// run. If the scene is incomplete or an essential step cannot be made, the strike is resolved on
// the spot without the show: the game's result must not depend on the graphics.
void CTerrorStarAttackProcess::OnInitialize() {
    // A negative setting means "not given" and falls back to the player's preference;
    // simpleExplosions below follows the same rule.
    m_battleType = m_setup.battleType >= 0 ? m_setup.battleType : TerrorStarBattleType();
    m_simple = m_setup.simpleExplosions >= 0
                   ? m_setup.simpleExplosions != 0
                   : GameFolders().Preferences().GetInt("GameOptions", "SimpleExplosions", 0) != 0;
    if (m_setup.terrorStarNode == nullptr || m_setup.starNode == nullptr || m_setup.star == nullptr ||
        m_setup.terrorStar == nullptr || m_setup.graphics == nullptr) {
        ResolveNow();
        Kill();
        return;
    }
    Collect();
    if (!Build()) {
        // The fallback strikes first and then takes apart the chain that Build may have left half
        // finished; otherwise its steps would still run after this process ends.
        ResolveNow();
        KillProcessChain(GetNext());
        SetNext(ProcessPtr());
        // A field listed here was added under its planet's parent and carries the factory's
        // reference. Both are undone: the node leaves the parent first, while the reference still
        // keeps it alive.
        for (ISceneNode* node : m_newFields) {
            if (ISceneNode* parent = node->GetParent()) {
                parent->RemoveChild(node);
            }
            node->Release();
        }
        m_newFields.clear();
    }
    Kill();
}

// Assembles the sequence: hide the highlight, rise over the star, turn the rings, fire the beam
// with the implosion and explosions hanging inside its group, strike, show the highlight. False is
// returned when a step the sequence needs is missing; decorative steps that cannot be made are
// just left out.
bool CTerrorStarAttackProcess::Build() {
    IVolleyGraphics& graphics = *m_setup.graphics;
    ISceneNode* tsNode = m_setup.terrorStarNode;
    ISceneNode* starNode = m_setup.starNode;
    const gfx::Vec3 starAt = LocalTranslation(starNode);
    const gfx::Vec3 tsAt = LocalTranslation(tsNode);
    const gfx::Vec3 between = starAt - tsAt;
    // The full distance from star to terror star, height included. It serves as the radius of the
    // rise, so it is also the height of the hover point and the start of the descent.
    m_distance = std::sqrt(between.x * between.x + between.y * between.y + between.z * between.z);
    // The star's tile is given first, so the direction points from the star to the terror star. A
    // result of 8 lies outside the bearing table and takes yaw 0.
    const int32_t direction = ShipDirectionBetween(m_setup.star->GetTileX(), m_setup.star->GetTileY(),
                                                   m_setup.terrorStar->GetTileX(), m_setup.terrorStar->GetTileY());
    const float bearing = direction == 8 ? 0.0f : BearingOfDirection(direction);

    // The terror star's zone highlight is hidden while it strikes and shown again at the end.
    m_highlight = m_setup.findZoneHighlight ? m_setup.findZoneHighlight(m_setup.terrorStar) : nullptr;
    if (m_highlight != nullptr) {
        if (ProcessPtr hide = Make<CTerrorStarHideNodeProcess>(m_highlight, true)) {
            AppendToChain(hide);
        } else {
            // If the highlight could not be hidden, it is forgotten, so that no step to show it
            // again is added at the end.
            m_highlight = nullptr;
        }
    }
    m_rise = Make<CTerrorStarRotateOverStarProcess>(tsNode, bearing, starNode, 2.0f);
    if (!m_rise) {
        return false;
    }
    AppendToChain(m_rise);
    // Battle type 1 skips the turning of the rings. In the other types it goes between the rise
    // and the beam.
    if (m_battleType != 1) {
        ProcessPtr rings = Make<CTerrorStarRotateRingsIntoPositionProcess>(tsNode);
        if (!rings) {
            return false;
        }
        m_rise->AppendToChain(rings);
        m_hasRings = true;
    }
    ProcessPtr beamGroup = MakeGroup(kTerrorStarBeamGroupType);
    if (!beamGroup) {
        return false;
    }
    WeaponFireLook look;
    look.model = "TS_Beam.X";
    look.sound = "TerrorStarBeam";
    look.width = 200.0f;
    look.option = -1;
    look.fireValue = 1.0f;
    look.startFrame = 30;
    look.holdFrame = 31;
    look.endFrame = 70;
    const gfx::Vec3 hover = starAt + gfx::Vec3(0, m_distance, 0);
    // The beam comes from a factory instead of Make, so it is counted by hand to keep its place in
    // the numbering that m_failAt refers to.
    ++m_made;
    ProcessPtr beam = m_made == m_failAt
                          ? ProcessPtr()
                          : CreateWeaponFireEffect(graphics, m_setup.scene, look, hover, starAt, nullptr);
    if (!beam) {
        return false;
    }
    auto* beams = static_cast<CCompositeProcess*>(beamGroup.Get());
    beams->Attach(beam);
    m_rise->AppendToChain(beamGroup);

    // The star's halo, its glow billboard, shrinks with the implosion and fades.
    ISceneNode* halo = nullptr;
    if (auto* starGraphic = dynamic_cast<CStarGraphic*>(starNode)) {
        // The halo may be missing, because the star is no star graphic or has no such descendant.
        // The implosion accepts a null halo; the fade is then not made.
        halo = starNode->FindDescendant(starGraphic->GetGlowTextureName());
    }
    ProcessPtr implosion = MakeGroup(kTerrorStarImplosionGroupType);
    // These are created together and checked together, since the star has to shrink and vanish for
    // the explosion to make sense. The scale runs from 1.35 down to 0.1 in a quarter of a second,
    // the same length as the halo's fade and the shaking.
    ProcessPtr implode = Make<CTerrorStarImplodeStarProcess>(starNode, halo, 1.35f, 0.1f, 0.25f);
    ProcessPtr hideStar = Make<CTerrorStarHideNodeProcess>(starNode, true);
    if (!implosion || !implode || !hideStar) {
        return false;
    }
    auto* implosions = static_cast<CCompositeProcess*>(implosion.Get());
    implosions->Attach(implode);
    if (halo != nullptr) {
        if (ProcessPtr fade = Make<CTerrorStarFadeOutHaloProcess>(halo, 0.25f)) {
            implosions->Attach(fade);
        }
    }
    if (!m_simple) {
        if (ProcessPtr shake = Make<CTerrorStarShakeNodeProcess>(starNode, 0.25f, 2.0f)) {
            implosions->Attach(shake);
        }
    }
    // The star is hidden behind the implosion and ahead of the explosion group, which is appended
    // to this same chain further down. Appending them the other way round would leave the shrunken
    // star visible during the blast.
    implosion->AppendToChain(hideStar);
    // The beam burns for 1.5 s before the star gives way; with the 0.25 s implosion the explosions
    // start about 1.75 s after the beam group. If the delay cannot be made, the implosion starts
    // together with the beam.
    if (ProcessPtr wait = Make<CDelayProcess>(1500u)) {
        wait->SetNext(implosion);
        beams->Attach(wait);
    } else {
        beams->Attach(implosion);
    }

    ProcessPtr explosion = MakeGroup(kTerrorStarExplosionGroupType);
    if (!explosion) {
        return false;
    }
    // Filled before it is linked in, so a failure leaves no half-built explosion hanging on the
    // implosion's chain.
    if (!BuildExplosions(*static_cast<CCompositeProcess*>(explosion.Get()))) {
        return false;
    }
    implosion->AppendToChain(explosion);

    // The callback is copied into the end process, not moved. Should the creation fail,
    // m_setup.strike is still there for ResolveNow.
    ProcessPtr end = Make<CEndTerrorStarAttackProcess>(m_setup.star, m_setup.terrorStar, m_newFields, m_setup.strike);
    // The end process has taken references of its own in its constructor, so the factory's
    // references can go. Releasing them any earlier would risk the fields before somebody else
    // holds them.
    for (ISceneNode* node : m_newFields) {
        node->Release();
    }
    m_newFields.clear();
    if (!end) {
        return false;
    }
    // The end strikes; this process no longer does.
    m_setup.strike = nullptr;
    // Appended to this process's own chain, so it comes after the rise, the rings and the beam
    // group.
    AppendToChain(end);
    // The ship's state is read now, while the chain is being built, not when the step runs. The
    // step follows the end process, so the highlight returns after the strike has been carried
    // out.
    if (m_highlight != nullptr && m_setup.terrorStar->IsActive()) {
        if (ProcessPtr show = Make<CTerrorStarHideNodeProcess>(m_highlight, false)) {
            AppendToChain(show);
        }
    }
    return true;
}

void CTerrorStarAttackProcess::AddShockWaves(CCompositeProcess& group) {
    // The first wave (left out with simple explosions) grows fast and fades over 2 s; the second,
    // 200 ms later, grows slowly and fades over 1.5 s. Each stands under the star's parent at twice
    // the star's size and is taken away at its end.
    ISceneNode* starNode = m_setup.starNode;
    // Simple explosions start the loop at 1 and so make the second wave alone.
    for (int32_t wave = m_simple ? 1 : 0; wave < 2; ++wave) {
        ISceneNode* parent = starNode->GetParent();
        ISceneNode* shock = parent != nullptr
                                ? m_setup.graphics->CreateNamedShockWave(
                                      m_setup.scene, "shockwave01.X",
                                      wave == 0 ? "StarShockwave.png" : "StarShockwave2.png", wave == 0 ? 20.0f : 1.5f)
                                : nullptr;
        if (shock == nullptr) {
            continue;
        }
        // The star's transform is copied here, during Build, before the implosion has had a chance
        // to shrink it. Scaling on the left works in the star's own space: its axes double while
        // its position stays put.
        gfx::Matrix m;
        starNode->GetLocalTransform(&m);
        gfx::Matrix twice;
        gfx::MatrixScaling(&twice, 2.0f, 2.0f, 2.0f);
        m = twice * m;
        shock->SetLocalTransform(&m);
        // Added to the scene frozen and invisible, since the wave's turn comes seconds later. The
        // show step undoes both flags together.
        shock->SetPaused(true);
        shock->SetHidden(true);
        parent->AddChild(shock);
        ProcessPtr show = Make<CTerrorStarHideNodeProcess>(shock, false);
        ProcessPtr fade = Make<CTerrorStarFadeOutShockwaveProcess>(shock, wave == 0 ? 2.0f : 1.5f);
        ProcessPtr remove = Make<CTerrorStarRemoveNodeProcess>(shock);
        // The steps above hold the wave themselves, so the creation reference is given up on the
        // normal and the failing path alike.
        shock->Release();
        if (!show || !fade || !remove) {
            if (remove) {
                // A wave without its full set of steps is taken out at once by running the removal
                // directly; the chain that would have done it will not be attached.
                remove->OnInitialize();
            }
            continue;
        }
        show->SetNext(fade);
        fade->SetNext(remove);
        // If the 200 ms delay cannot be made, control falls through and the second wave starts
        // with the group.
        if (wave == 1) {
            if (ProcessPtr wait = Make<CDelayProcess>(200u)) {
                wait->SetNext(show);
                group.Attach(wait);
                continue;
            }
        }
        group.Attach(show);
    }
}

// Adds the terror star's defence sphere with the beam's impact already marked on it. The sphere is
// a decoration: when it is missing, the method returns and Build goes on.
void CTerrorStarAttackProcess::AddDefenseSphere(CCompositeProcess& group) {
    // Counted by hand like the beam, because the sphere too comes from a factory instead of Make.
    ++m_made;
    ISceneNode* tsNode = m_setup.terrorStarNode;
    ISceneNode* sphere = m_made == m_failAt
                             ? nullptr
                             : m_setup.graphics->CreateWeaponDefense(kWeaponBeam, 3.0f, m_setup.terrorStar, tsNode);
    if (sphere == nullptr) {
        return;
    }
    // The beam's impact on the sphere: the shot from the hover point down to the star, taken while
    // the terror star stands for a moment at the hover point (where it will be when it fires).
    IWeaponDefense* defense = nullptr;
    if (sphere->QueryInterface(IID_IWeaponDefense, reinterpret_cast<void**>(&defense)) && defense != nullptr) {
        const gfx::Vec3 starAt = LocalTranslation(m_setup.starNode);
        const gfx::Vec3 hover = starAt + gfx::Vec3(0, m_distance, 0);
        // Both points are relative to the star's parent, while the hit test is given world
        // positions, so they go through the parent's world transform. A star without a parent uses
        // the identity.
        gfx::Matrix parentWorld = gfx::Matrix::Identity();
        if (ISceneNode* parent = m_setup.starNode->GetParent()) {
            parent->GetWorldTransform(&parentWorld);
        }
        gfx::Vec3 from, to;
        gfx::Vec3TransformCoord(&from, &hover, &parentWorld);
        gfx::Vec3TransformCoord(&to, &starAt, &parentWorld);
        // The terror star's real transform is saved, because it is moved only for the length of
        // the hit test. It must be put back before returning: the rise measures its radius from
        // the ship's position when it starts.
        gfx::Matrix saved;
        tsNode->GetLocalTransform(&saved);
        // The sum comes out at the hover point itself. As this is a local position, it relies on
        // ship and star sharing a parent space, as the distance computed in Build does.
        SetLocalTranslation(tsNode, LocalTranslation(tsNode) + (hover - LocalTranslation(tsNode)));
        gfx::Vec3 world, local;
        defense->HitTest(from, to, world, local);
        defense->AddHit(local);
        tsNode->SetLocalTransform(&saved);
        defense->Release();
    }
    // Attached here just when the factory has not already given the sphere a parent, so it is not
    // added twice.
    if (sphere->GetParent() == nullptr) {
        tsNode->AddChild(sphere);
    }
    group.Attach(ProcessPtr(new (std::nothrow) CShipDefensesProcess(3.0f, sphere)));
    sphere->Release();
}

// Gives each listed planet its blast, its break-up and the asteroid field that replaces it, all
// behind the planet's distance delay. A planet whose groups cannot be made is skipped; false is
// returned only when the group for all planets is missing.
bool CTerrorStarAttackProcess::AddPlanets(CCompositeProcess& group) {
    IScene* scene = m_setup.scene;
    const gfx::Vec3 starAt = LocalTranslation(m_setup.starNode);
    ProcessPtr planets = MakeGroup(kTerrorStarPlanetsGroupType);
    if (!planets) {
        return false;
    }
    for (const Listed& listed : m_planets) {
        ProcessPtr one = MakeGroup(kTerrorStarOnePlanetGroupType);
        ProcessPtr breakUp = MakeGroup(kTerrorStarBreakUpGroupType);
        if (!one || !breakUp) {
            continue;
        }
        auto* onePlanet = static_cast<CCompositeProcess*>(one.Get());
        auto* pieces = static_cast<CCompositeProcess*>(breakUp.Get());
        gfx::Vec3 outward;
        const bool moves = OutwardDirection(starAt, LocalTranslation(listed.node), outward);
        // The planet's halo fades at once.
        if (ISceneNode* halo = listed.node->FindDescendant("PlanetHalo")) {
            if (ProcessPtr fade = Make<CTerrorStarFadeOutHaloProcess>(halo, 0.25f)) {
                pieces->Attach(fade);
            }
        }
        // Simple explosions drop the planet's drift and its shaking, but keep the break-up and the
        // drift of the blast further down.
        if (!m_simple && moves) {
            if (ProcessPtr move = Move(listed.node, outward, 30.0f, 0.5f)) {
                pieces->Attach(move);
            }
        }
        // The planet is hidden once its half second of breaking up is over, so the hide step
        // belongs behind this one and not beside it.
        if (ProcessPtr destroy = Make<CTerrorStarDestroyPlanetProcess>(listed.node, 0.5f)) {
            destroy->SetNext(Make<CTerrorStarHideNodeProcess>(listed.node, true));
            pieces->Attach(destroy);
        }
        if (!m_simple) {
            if (ProcessPtr shake = Make<CTerrorStarShakeNodeProcess>(listed.node, 0.5f, 1.0f)) {
                pieces->Attach(shake);
            }
        }
        // The planet's moon blows up and fades, its ring fades.
        for (int32_t c = 0; c < listed.node->GetChildCount(); ++c) {
            ISceneNode* child = listed.node->GetChild(c);
            if (dynamic_cast<COrbitingGraphic*>(child) != nullptr) {
                ProcessPtr moon = MakeGroup(kTerrorStarOneObjectGroupType);
                if (!moon) {
                    continue;
                }
                auto* moonGroup = static_cast<CCompositeProcess*>(moon.Get());
                if (ProcessPtr blast = CreateMoonExplosionProcess(scene, child, 1.0f, 80.0f, 80.0f)) {
                    moonGroup->Attach(blast);
                }
                if (ProcessPtr fade = Make<CTerrorStarFadeOutMoonProcess>(child, 0.2f)) {
                    moonGroup->Attach(fade);
                }
                pieces->Attach(moon);
            } else if (dynamic_cast<CRingGraphic*>(child) != nullptr) {
                if (ProcessPtr fade = Make<CTerrorStarFadeOutRingProcess>(child, 0.2f)) {
                    pieces->Attach(fade);
                }
            }
        }
        // The planet's new asteroid field, drawn from a generator of its own seeded with the
        // planet's tile (the shared generator is left alone), fades in where the planet stood.
        const XRObject* planet = listed.object;
        RuntimeRandom fieldRandom(static_cast<uint32_t>(planet->GetTileX() + planet->GetTileY()));
        // Gives 5 to 14 asteroids for a non-negative draw; a draw of 27 gives 12. The count is
        // drawn before the value passed to the factory, and swapping the two would change the
        // fields. Planets whose tile coordinates have the same sum, such as (3,4) and (5,2), get
        // the same draws.
        const int32_t count = fieldRandom.Next() % 10 + 5;
        ISceneNode* parent = listed.node->GetParent();
        CAsteroidFieldGraphic* field =
            parent != nullptr && scene != nullptr
                ? CreateAsteroidFieldGraphic(scene, planet->GetSectorX(), planet->GetSectorY(), planet->GetTileX(),
                                             planet->GetTileY(), m_setup.star->GetTileX(), m_setup.star->GetTileY(),
                                             count, fieldRandom.Next())
                : nullptr;
        if (field != nullptr) {
            field->SetTransparent(true);
            // The planet's place is copied before its drift begins, so the field appears where the
            // planet stood and not where its pieces end up.
            gfx::Matrix m;
            listed.node->GetLocalTransform(&m);
            field->SetLocalTransform(&m);
            field->SetHidden(true);
            parent->AddChild(field);
            m_newFields.push_back(field); // the factory's reference, handed to the end
            // The field starts to appear 450 ms in, just before the 500 ms break-up is done, so
            // the two overlap for a moment. Without this step the field stays hidden until the end
            // process takes it away.
            if (ProcessPtr wait = Make<CDelayProcess>(450u)) {
                wait->SetNext(Make<CTerrorStarFadeInAsteroidFieldProcess>(field, 1.0f));
                pieces->Attach(wait);
            }
        }
        // The break-up starts behind a delay of no length, beside the planet's blast.
        if (ProcessPtr start = Make<CDelayProcess>(0u)) {
            start->SetNext(breakUp);
            onePlanet->Attach(start);
        } else {
            onePlanet->Attach(breakUp);
        }
        ISceneNode* billboard = nullptr;
        if (ProcessPtr blast = CreateExplosionBillboardProcess(scene, listed.node, 3.0f, 180.0f, 180.0f, &billboard)) {
            onePlanet->Attach(blast);
            // The blast follows the planet outward at half its speed, 15 for 0.5 s or 7.5 units.
            // This also happens with simple explosions.
            if (billboard != nullptr && moves) {
                if (ProcessPtr move = Move(billboard, outward, 15.0f, 0.5f)) {
                    onePlanet->Attach(move);
                }
            }
        }
        // The explosion factory handed out a reference with the pointer. The move step holds its
        // own, so this one is dropped after the step is made.
        if (billboard != nullptr) {
            billboard->Release();
        }
        static_cast<CCompositeProcess*>(planets.Get())->Attach(Delayed(listed.distance, one));
    }
    group.Attach(planets);
    return true;
}

// Unlike the planets, mining bases cannot make Build fail: whatever cannot be created is passed
// over.
void CTerrorStarAttackProcess::AddMiningBases(CCompositeProcess& group) {
    // The companions (a base's bonus line) are hidden at once; each base blows up behind its
    // distance delay and is hidden.
    if (!m_companions.empty()) {
        if (ProcessPtr companions = MakeGroup(kTerrorStarCompanionGroupType)) {
            for (ISceneNode* companion : m_companions) {
                if (ProcessPtr hide = Make<CTerrorStarHideNodeProcess>(companion, true)) {
                    static_cast<CCompositeProcess*>(companions.Get())->Attach(hide);
                }
            }
            group.Attach(companions);
        }
    }
    for (const Listed& listed : m_miningBases) {
        ProcessPtr blast = CreateMiningBaseExplosionEffect(m_setup.graphics, m_setup.scene,
                                                           dynamic_cast<CAsteroidFieldMiningBase*>(listed.object),
                                                           listed.node, 0.0f, 1.0f, false);
        ProcessPtr hide = Make<CTerrorStarHideNodeProcess>(listed.node, true);
        if (!hide) {
            continue;
        }
        if (blast) {
            // The base disappears after its blast, at the tail of whatever chain the factory
            // returned. Without a blast, the hide step alone waits out the distance delay.
            blast->AppendToChain(hide);
            group.Attach(Delayed(listed.distance, blast));
        } else {
            group.Attach(Delayed(listed.distance, hide));
        }
    }
}

// Fills the explosion group. What is attached here runs side by side, and the spread in time comes
// from each item's distance delay. Missing group processes and a missing descent are reported as
// false; a missing single effect is not.
bool CTerrorStarAttackProcess::BuildExplosions(CCompositeProcess& group) {
    IScene* scene = m_setup.scene;
    IVolleyGraphics& graphics = *m_setup.graphics;
    ISceneNode* starNode = m_setup.starNode;
    const gfx::Vec3 starAt = LocalTranslation(starNode);
    if (!m_simple) {
        if (ProcessPtr flash = Make<CTerrorStarWhiteFlashProcess>(scene, 0.05f)) {
            group.Attach(flash);
        }
    }
    AddShockWaves(group);
    if (!m_simple) {
        AddDefenseSphere(group);
    }
    if (ProcessPtr blast = CreateExplosionBillboardProcess(scene, starNode, 1.5f, 500.0f, 500.0f)) {
        group.Attach(blast);
    }
    if (!m_planets.empty() && !AddPlanets(group)) {
        return false;
    }

    if (!m_ships.empty()) {
        ProcessPtr ships = MakeGroup(kTerrorStarShipsGroupType);
        if (!ships) {
            return false;
        }
        auto* shipGroup = static_cast<CCompositeProcess*>(ships.Get());
        for (const Listed& listed : m_ships) {
            auto* ship = static_cast<classStarShip*>(listed.object);
            // A ship whose graphic does not own its frames gets its own copy before the death
            // effect is made, so that changes to them stay with this ship.
            if (CShipGraphic* graphic = CShipVolleyGraphics::AsShipGraphic(listed.node);
                graphic != nullptr && !graphic->OwnsFrames()) {
                graphic->CloneFrames();
            }
            shipGroup->Attach(Delayed(listed.distance, CreateShipDeathEffect(&graphics, false, scene, ship, listed.node,
                                                                             0.0f, false, 2.0f, false)));
            gfx::Vec3 outward;
            if (OutwardDirection(starAt, LocalTranslation(listed.node), outward)) {
                // A second delay of the same length, because the push has to start together with
                // the death effect while being a separate chain. At 35 for 2 s the wreck travels
                // 70 units; a ship on the star's tile has no direction and stays put.
                shipGroup->Attach(Delayed(listed.distance, Move(listed.node, outward, 35.0f, 2.0f)));
            }
        }
        group.Attach(ships);
    }

    if (!m_others.empty()) {
        ProcessPtr others = MakeGroup(kTerrorStarResourcesGroupType);
        if (!others) {
            return false;
        }
        auto* otherGroup = static_cast<CCompositeProcess*>(others.Get());
        for (const Listed& listed : m_others) {
            ProcessPtr one = MakeGroup(kTerrorStarOneObjectGroupType);
            if (!one) {
                continue;
            }
            ISceneNode* billboard = nullptr;
            if (ProcessPtr blast =
                    CreateExplosionBillboardProcess(scene, listed.node, 1.0f, 50.0f, 50.0f, &billboard)) {
                static_cast<CCompositeProcess*>(one.Get())->Attach(blast);
            }
            // The object vanishes 200 ms into its blast, while the billboard still covers it.
            if (ProcessPtr wait = Make<CDelayProcess>(200u)) {
                wait->SetNext(Make<CTerrorStarHideNodeProcess>(listed.node, true));
                static_cast<CCompositeProcess*>(one.Get())->Attach(wait);
            }
            otherGroup->Attach(Delayed(listed.distance, one));
            gfx::Vec3 outward;
            // It is the blast that drifts, 20 units in one second, not the object, which is
            // already hidden by then. The drift has a distance delay of its own to start with the
            // blast.
            if (billboard != nullptr && OutwardDirection(starAt, LocalTranslation(listed.node), outward)) {
                otherGroup->Attach(Delayed(listed.distance, Move(billboard, outward, 20.0f, 1.0f)));
            }
            if (billboard != nullptr) {
                billboard->Release();
            }
        }
        group.Attach(others);
    }

    if (!m_fields.empty()) {
        ProcessPtr fields = MakeGroup(kTerrorStarFieldsGroupType);
        if (!fields) {
            return false;
        }
        for (const Listed& listed : m_fields) {
            // The field spreads and fades by itself while it drifts outward, then is hidden.
            ProcessPtr one = MakeGroup(kTerrorStarOneFieldGroupType);
            if (!one) {
                continue;
            }
            auto* oneField = static_cast<CCompositeProcess*>(one.Get());
            if (ProcessPtr expand = Make<CTerrorStarExpandAsteroidFieldProcess>(listed.node)) {
                oneField->Attach(expand);
            }
            gfx::Vec3 outward;
            // The expand step ends on its first update, so this half second gives the group its
            // length. A field with no outward direction gets a plain delay of the same 500 ms;
            // without it, the hide step behind the group would come at once.
            ProcessPtr step = OutwardDirection(starAt, LocalTranslation(listed.node), outward)
                                  ? Move(listed.node, outward, 20.0f, 0.5f)
                                  : Make<CDelayProcess>(500u);
            if (step) {
                oneField->Attach(step);
            }
            one->SetNext(Make<CTerrorStarHideNodeProcess>(listed.node, true));
            static_cast<CCompositeProcess*>(fields.Get())->Attach(Delayed(listed.distance, one));
        }
        group.Attach(fields);
    }
    AddMiningBases(group);

    // Brings the terror star from the hover height down to where the star was, in 1 s for battle
    // type 1 and 2 s otherwise.
    m_descent = Make<CTerrorStarDescendProcess>(m_setup.terrorStarNode, starAt.y + m_distance, starAt.y,
                                                m_battleType == 1 ? 1.0f : 2.0f);
    if (!m_descent) {
        return false;
    }
    // Held back by the greatest distance found in Collect, so the ship sinks once the destruction
    // has spread outward. With a farthest distance of 3 and battle type 2 it waits 1000 ms; with 0
    // it starts with the explosions.
    group.Attach(Delayed(m_farthest, m_descent));
    return true;
}

// --- the end

CEndTerrorStarAttackProcess::CEndTerrorStarAttackProcess(classStar* star, classStarShip* terrorStar,
                                                         const std::vector<ISceneNode*>& nodes, TerrorStarStrike strike)
    : CProcess(kEndTerrorStarAttackProcessType), m_star(star), m_terrorStar(terrorStar), m_nodes(nodes),
      m_strike(std::move(strike)) {
    // Own references, since Build gives up the factory's right after this process is made.
    for (ISceneNode* node : m_nodes) {
        node->AddRef();
    }
}

// Covers a process destroyed without having run. After OnInitialize the list is empty and nothing
// is released twice.
CEndTerrorStarAttackProcess::~CEndTerrorStarAttackProcess() {
    for (ISceneNode* node : m_nodes) {
        node->Release();
    }
}

void CEndTerrorStarAttackProcess::OnInitialize() {
    if (m_terrorStar == nullptr || m_star == nullptr) {
        DebugMessage(m_terrorStar == nullptr ? "WARNING: Attack ship is NULL in CEndTerrorStarAttackProcess"
                                             : "WARNING: Star is NULL in CEndTerrorStarAttackProcess");
        // The move block is released all the same: nothing else would release it.
        g_bPreventMoveShip = 0;
        Kill();
        return;
    }
    // The reference held here keeps the node alive through RemoveChild; it is released last.
    for (ISceneNode* node : m_nodes) {
        node->SetHidden(true);
        if (ISceneNode* parent = node->GetParent()) {
            parent->RemoveChild(node);
        }
        node->Release();
    }
    m_nodes.clear();
    if (m_strike) {
        m_strike(m_star, m_terrorStar);
    }
    // Cleared here as well as in StrikeWithTerrorStar, because the strike callback is supplied
    // from outside and may be empty.
    g_bPreventMoveShip = 0;
    Kill();
}

// --- the steps

CTerrorStarRotateOverStarProcess::CTerrorStarRotateOverStarProcess(ISceneNode* terrorStar, float bearing,
                                                                   ISceneNode* star, float seconds)
    : CProcess(kTerrorStarRiseProcessType), m_terrorStar(HoldNode(terrorStar)), m_star(HoldNode(star)),
      m_duration(seconds), m_bearing(bearing) {}

CTerrorStarRotateOverStarProcess::~CTerrorStarRotateOverStarProcess() {
    DropNode(m_terrorStar);
    DropNode(m_star);
}

// The radius is measured when the step starts, not when it is built, so the rise begins from the
// ship's position at that moment.
void CTerrorStarRotateOverStarProcess::OnInitialize() {
    const gfx::Vec3 d = LocalTranslation(m_terrorStar) - LocalTranslation(m_star);
    m_offset = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

void CTerrorStarRotateOverStarProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    if (m_terrorStar == nullptr || m_star == nullptr) {
        Kill();
        return;
    }
    // Clamped to the duration, so a long frame cannot carry the ship past the top.
    m_elapsed = std::min(m_elapsed + static_cast<float>(elapsedMs) / 1000.0f, m_duration);
    const float f = m_duration > 0.0f ? std::min(m_elapsed / m_duration, 1.0f) : 1.0f;
    gfx::Matrix up, bearing, star;
    // The offset starts level along z and is tipped up by a quarter turn over the step: halfway,
    // at 45 degrees, height and level distance are both about 0.71 of the radius, and at the end
    // the ship is straight above.
    gfx::MatrixRotationX(&up, -f * kStrikePi / 2);
    gfx::MatrixRotationY(&bearing, m_bearing);
    m_star->GetLocalTransform(&star);
    // The order matters with row vectors: tip up first, then turn to the bearing, then move to the
    // star. Turning before tipping would swing the ship about the wrong axis for most bearings.
    const gfx::Matrix m = up * bearing * star;
    const gfx::Vec3 offset(0, 0, m_offset);
    gfx::Vec3 at;
    gfx::Vec3TransformCoord(&at, &offset, &m);
    SetLocalTranslation(m_terrorStar, at);
    if (f > 0.9999f) {
        Kill();
    }
}

CTerrorStarRotateRingsIntoPositionProcess::CTerrorStarRotateRingsIntoPositionProcess(ISceneNode* node)
    : CProcess(kTerrorStarRingsProcessType), m_node(HoldNode(node)) {}

CTerrorStarRotateRingsIntoPositionProcess::~CTerrorStarRotateRingsIntoPositionProcess() {
    DropNode(m_node);
}

// Asks the ship's graphic when its animation cycle ends. With no ship graphic the time is 0 and
// the step ends on its first update.
void CTerrorStarRotateRingsIntoPositionProcess::OnInitialize() {
    CShipGraphic* graphic = CShipVolleyGraphics::AsShipGraphic(m_node);
    m_endTime = graphic != nullptr ? graphic->GetAnimationCycleEnd(0.0f) : 0.0f;
}

void CTerrorStarRotateRingsIntoPositionProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    m_waited += static_cast<float>(elapsedMs) / 1000.0f;
    // A graphic whose cycle never completes (or no ship graphic) does not hold the strike for ever.
    if (m_node == nullptr || m_waited >= std::min(m_endTime, kTerrorStarRingsLimitSeconds)) {
        // Freezes the ship's animation at the end of its cycle, which keeps the rings in place
        // while the beam fires. The descent sets it going again.
        if (m_node != nullptr && CShipVolleyGraphics::AsShipGraphic(m_node) != nullptr) {
            m_node->SetPaused(true);
        }
        Kill();
    }
}

CTerrorStarDescendProcess::CTerrorStarDescendProcess(ISceneNode* node, float startHeight, float endHeight,
                                                     float seconds)
    : CProcess(kTerrorStarDescendProcessType), m_node(HoldNode(node)), m_start(startHeight), m_end(endHeight),
      m_duration(seconds) {}

CTerrorStarDescendProcess::~CTerrorStarDescendProcess() {
    DropNode(m_node);
}

// Ends the pause set by the ring step. It does no harm for battle type 1, where that step was not
// made.
void CTerrorStarDescendProcess::OnInitialize() {
    if (m_node != nullptr) {
        m_node->SetPaused(false);
    }
}

void CTerrorStarDescendProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    m_elapsed = std::min(m_elapsed + static_cast<float>(elapsedMs) / 1000.0f, m_duration);
    // Decided before the height is computed: the last update then sets the end height exactly, and
    // a duration of 0 does not reach the division.
    const bool done = m_duration - m_elapsed < 0.00001f;
    if (m_node != nullptr) {
        // The position is read back each time and only the height replaced. Going from 40 to 0 in
        // 2 s, the ship stands at 30 after half a second.
        gfx::Vec3 at = LocalTranslation(m_node);
        at.y = done ? m_end : m_start + (m_end - m_start) * (m_elapsed / m_duration);
        SetLocalTranslation(m_node, at);
    }
    if (done) {
        Kill();
    }
}

CTerrorStarHideNodeProcess::CTerrorStarHideNodeProcess(ISceneNode* node, bool hide)
    : CProcess(kTerrorStarHideNodeProcessType), m_node(HoldNode(node)), m_hide(hide) {}

CTerrorStarHideNodeProcess::~CTerrorStarHideNodeProcess() {
    DropNode(m_node);
}

// Hiding also pauses and showing also resumes, so an unseen node does not animate. The step
// finishes here without needing an update, and its successor can follow directly.
void CTerrorStarHideNodeProcess::OnInitialize() {
    if (m_node != nullptr) {
        m_node->SetHidden(m_hide);
        m_node->SetPaused(m_hide);
    }
    Kill();
}

CTerrorStarMoveNodeProcess::CTerrorStarMoveNodeProcess(ISceneNode* node, const gfx::Vec3& velocity, float seconds)
    : CProcess(kTerrorStarMoveNodeProcessType), m_node(HoldNode(node)), m_velocity(velocity), m_duration(seconds) {}

CTerrorStarMoveNodeProcess::~CTerrorStarMoveNodeProcess() {
    DropNode(m_node);
}

// The start is taken when the step begins, so anything that moved the node during the delay ahead
// of it is respected.
void CTerrorStarMoveNodeProcess::OnInitialize() {
    m_start = LocalTranslation(m_node);
}

void CTerrorStarMoveNodeProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    m_elapsed = std::min(m_elapsed + static_cast<float>(elapsedMs) / 1000.0f, m_duration);
    if (m_node != nullptr) {
        // Computed from the start each time instead of added up, so the path does not depend on
        // the frame rate. It also overwrites the offsets of a shake on the same node, which
        // therefore stay a jitter about the path.
        SetLocalTranslation(m_node, m_start + m_velocity * m_elapsed);
    }
    if (m_duration - m_elapsed < 1e-6f) {
        Kill();
    }
}

CTerrorStarImplodeStarProcess::CTerrorStarImplodeStarProcess(ISceneNode* star, ISceneNode* halo, float startScale,
                                                             float endScale, float seconds)
    : CProcess(kTerrorStarImplodeProcessType), m_node(HoldNode(star)), m_halo(HoldNode(halo)), m_startScale(startScale),
      m_endScale(endScale), m_duration(seconds) {}

CTerrorStarImplodeStarProcess::~CTerrorStarImplodeStarProcess() {
    DropNode(m_node);
    DropNode(m_halo);
}

// Records the original transform and halo size, because the updates scale from these and not from
// the previous frame's result.
void CTerrorStarImplodeStarProcess::OnInitialize() {
    if (m_node != nullptr) {
        m_node->GetLocalTransform(&m_base);
    }
    if (auto* halo = dynamic_cast<IBillboardQuad*>(m_halo)) {
        halo->GetSize(m_haloSize, &m_haloDepth);
        // Marks the stored size as valid; without it an update would scale a size that was never
        // read.
        m_haloSized = true;
    }
    // A star graphic implodes through its effect: its own scale, white tint and a colour shift.
    if (auto* star = dynamic_cast<CStarGraphic*>(m_node)) {
        star->SetScale(m_startScale);
        star->SetTint(gfx::Color{1.0f, 1.0f, 1.0f, 1.0f});
        star->SetColorShift(gfx::Color{0.0f, 0.0f, 0.0f, 0.0f});
    }
}

void CTerrorStarImplodeStarProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    m_elapsed = std::min(m_elapsed + static_cast<float>(elapsedMs) / 1000.0f, m_duration);
    const float f = m_duration > 0.0f ? m_elapsed / m_duration : 1.0f;
    // Linear from start to end scale: from 1.35 to 0.1, halfway gives 0.725. The halo below uses
    // the same factor, so it shrinks along with the star.
    const float scale = m_startScale + (m_endScale - m_startScale) * f;
    if (auto* halo = dynamic_cast<IBillboardQuad*>(m_halo); halo != nullptr && m_haloSized) {
        const float size[2] = {m_haloSize[0] * scale, m_haloSize[1] * scale};
        halo->SetSize(size, m_haloDepth);
    }
    if (auto* star = dynamic_cast<CStarGraphic*>(m_node)) {
        star->SetScale(scale);
        // The shift rises evenly from 0 to 1 in the first three channels, driving the star's
        // colour up as it shrinks.
        star->SetColorShift(gfx::Color{f, f, f, 0.0f});
    } else if (m_node != nullptr) {
        // Other nodes are scaled through their transform. The factor is computed again as s
        // because the matrix declared next hides the outer scale in this block.
        const float s = m_startScale + (m_endScale - m_startScale) * f;
        gfx::Matrix scale;
        gfx::MatrixScaling(&scale, s, s, s);
        const gfx::Matrix m = scale * m_base;
        m_node->SetLocalTransform(&m);
    }
    if (m_duration - m_elapsed < 0.0001f) {
        Kill();
    }
}

CTerrorStarDestroyPlanetProcess::CTerrorStarDestroyPlanetProcess(ISceneNode* planet, float seconds)
    : CProcess(kTerrorStarDestroyPlanetProcessType), m_node(HoldNode(planet)), m_duration(seconds) {}

CTerrorStarDestroyPlanetProcess::~CTerrorStarDestroyPlanetProcess() {
    DropNode(m_node);
}

// Starts from an undented, opaque planet and stops its own animation, so only the break-up changes
// it from here on.
void CTerrorStarDestroyPlanetProcess::OnInitialize() {
    if (auto* sphere = dynamic_cast<CPlanetoidGraphic*>(m_node)) {
        sphere->SetDentPercent(0.0f);
        sphere->SetTransparency(0.0f);
    }
    if (m_node != nullptr) {
        m_node->SetPaused(true);
    }
    // A duration of practically nothing ends the step here, and the planet goes straight to its
    // hide step without being dented.
    if (m_duration < 0.00001f) {
        Kill();
    }
}

void CTerrorStarDestroyPlanetProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    m_elapsed = std::min(m_elapsed + static_cast<float>(elapsedMs) / 1000.0f, m_duration);
    const float f = m_duration > 0.0f ? m_elapsed / m_duration : 1.0f;
    if (auto* sphere = dynamic_cast<CPlanetoidGraphic*>(m_node)) {
        // The dent grows through the whole step up to 2.15, but the planet stays opaque for the
        // first half: at three quarters of the time it is half transparent, at the end it is gone.
        sphere->SetDentPercent(f * 2.15f);
        sphere->SetTransparency(std::max(0.0f, (f - 0.5f) * 2.0f));
    }
    if (m_duration - m_elapsed < 1e-6f) {
        Kill();
    }
}

CTerrorStarFadeOutHaloProcess::CTerrorStarFadeOutHaloProcess(ISceneNode* halo, float seconds)
    : CProcess(kTerrorStarFadeOutHaloProcessType), m_node(HoldNode(halo)), m_duration(seconds) {}

CTerrorStarFadeOutHaloProcess::~CTerrorStarFadeOutHaloProcess() {
    DropNode(m_node);
}

void CTerrorStarFadeOutHaloProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    m_elapsed = std::min(m_elapsed + static_cast<float>(elapsedMs) / 1000.0f, m_duration);
    const float f = m_duration > 0.0f ? m_elapsed / m_duration : 1.0f;
    if (auto* halo = dynamic_cast<CBillboardQuad*>(m_node)) {
        halo->SetTransparency(f);
    }
    if (m_duration - m_elapsed < 1e-6f) {
        // Hidden even when the node is no billboard quad and the fade above had no effect, so the
        // halo is gone either way.
        if (m_node != nullptr) {
            m_node->SetHidden(true);
        }
        Kill();
    }
}

CTerrorStarFadeOutMoonProcess::CTerrorStarFadeOutMoonProcess(ISceneNode* moon, float seconds, int32_t type)
    : CProcess(type), m_node(HoldNode(moon)), m_duration(seconds) {}

CTerrorStarFadeOutMoonProcess::~CTerrorStarFadeOutMoonProcess() {
    DropNode(m_node);
}

// Serves moons and rings alike, whichever the node turns out to be. The node is not hidden at the
// end, only fully transparent; the step that hides the planet comes after its break-up.
void CTerrorStarFadeOutMoonProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    m_elapsed = std::min(m_elapsed + static_cast<float>(elapsedMs) / 1000.0f, m_duration);
    const float f = m_duration > 0.0f ? m_elapsed / m_duration : 1.0f;
    if (auto* moon = dynamic_cast<COrbitingGraphic*>(m_node)) {
        moon->SetTransparency(f);
    } else if (auto* ring = dynamic_cast<CRingGraphic*>(m_node)) {
        ring->SetTransparency(f);
    }
    if (m_duration - m_elapsed < 1e-6f) {
        Kill();
    }
}

CTerrorStarRemoveNodeProcess::CTerrorStarRemoveNodeProcess(ISceneNode* node)
    : CProcess(kTerrorStarRemoveNodeProcessType), m_node(HoldNode(node)) {}

CTerrorStarRemoveNodeProcess::~CTerrorStarRemoveNodeProcess() {
    DropNode(m_node);
}

// RemoveChild may give up the parent's hold on the node, but the reference of this step keeps it
// valid until the destructor.
void CTerrorStarRemoveNodeProcess::OnInitialize() {
    if (m_node != nullptr) {
        m_node->SetHidden(true);
        if (ISceneNode* parent = m_node->GetParent()) {
            parent->RemoveChild(m_node);
        }
    }
    Kill();
}

CTerrorStarShakeNodeProcess::CTerrorStarShakeNodeProcess(ISceneNode* node, float seconds, float amplitude)
    : CProcess(kTerrorStarShakeNodeProcessType), m_node(HoldNode(node)), m_duration(seconds), m_amplitude(amplitude) {}

CTerrorStarShakeNodeProcess::~CTerrorStarShakeNodeProcess() {
    DropNode(m_node);
}

void CTerrorStarShakeNodeProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    // Each axis swings to the other side of its last offset: after a negative one comes a value
    // from 0 to the amplitude, otherwise one from minus the amplitude to 0. Two successive offsets
    // largely cancel.
    auto draw = [this](float last) {
        return last < 0.0f ? PresentationRandomRange(0.0f, m_amplitude) : PresentationRandomRange(-m_amplitude, 0.0f);
    };
    m_last = gfx::Vec3(draw(m_last.x), draw(m_last.y), draw(m_last.z));
    if (m_node != nullptr) {
        // Offsets are added to the current position and not taken back at the end. The alternating
        // sign is what keeps the node from wandering off.
        SetLocalTranslation(m_node, LocalTranslation(m_node) + m_last);
    }
    m_elapsed += static_cast<float>(elapsedMs) / 1000.0f;
    if (m_elapsed >= m_duration) {
        Kill();
    }
}

CTerrorStarWhiteFlashProcess::CTerrorStarWhiteFlashProcess(IScene* scene, float seconds)
    : CProcess(kTerrorStarWhiteFlashProcessType), m_scene(scene), m_left(seconds) {}

void CTerrorStarWhiteFlashProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    // Set before the time is checked, so even a single long frame shows the flash once. With 16 ms
    // frames, a flash of 0.05 s lasts four updates.
    if (m_scene != nullptr) {
        m_scene->SetClearColor(0xFFFFFFFFu);
    }
    m_left -= static_cast<float>(elapsedMs) / 1000.0f;
    if (m_left < 0.0001f) {
        Kill();
    }
}

// The background is put back here and not in OnUpdate, so a flash cut short from outside does not
// leave the screen white. It goes to a fixed black, not to the colour found before.
void CTerrorStarWhiteFlashProcess::Kill() {
    CProcess::Kill();
    if (m_scene != nullptr) {
        m_scene->SetClearColor(0xFF000000u);
    }
}

CTerrorStarExpandAsteroidFieldProcess::CTerrorStarExpandAsteroidFieldProcess(ISceneNode* field)
    : CProcess(kTerrorStarExpandFieldProcessType), m_node(HoldNode(field)) {}

CTerrorStarExpandAsteroidFieldProcess::~CTerrorStarExpandAsteroidFieldProcess() {
    DropNode(m_node);
}

void CTerrorStarExpandAsteroidFieldProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    // Only sets the field spreading and ends on the first update; the movement goes on in the
    // graphic itself. A node that is no asteroid field is left alone, and the reference from
    // QueryInterface is released after use.
    void* answered = nullptr;
    if (m_node != nullptr && m_node->QueryInterface(IID_IAsteroidFieldGraphic, &answered) && answered != nullptr) {
        auto* field = static_cast<IAsteroidFieldGraphic*>(answered);
        field->SetExpanding(true);
        field->Release();
    }
    Kill();
}

CTerrorStarFadeInAsteroidFieldProcess::CTerrorStarFadeInAsteroidFieldProcess(ISceneNode* field, float seconds)
    : CProcess(kTerrorStarFadeInFieldProcessType), m_node(HoldNode(field)), m_duration(seconds) {}

CTerrorStarFadeInAsteroidFieldProcess::~CTerrorStarFadeInAsteroidFieldProcess() {
    DropNode(m_node);
}

// The node's own colour when it is an asteroid, else (a field) each of its asteroids'.
void CTerrorStarFadeInAsteroidFieldProcess::SetAlpha(float alpha) {
    auto fade = [alpha](ISceneNode* node) {
        void* answered = nullptr;
        if (!node->QueryInterface(IID_IAsteroidGraphic, &answered) || answered == nullptr) {
            return false;
        }
        auto* asteroid = static_cast<IAsteroidGraphic*>(answered);
        float r = 0, g = 0, b = 0, a = 0;
        // The colour is read first so that red, green and blue go back unchanged and only the
        // alpha is replaced.
        asteroid->GetColor(&r, &g, &b, &a);
        asteroid->SetColor(r, g, b, alpha);
        asteroid->Release();
        return true;
    };
    // The lambda answers whether the node was an asteroid, so a single asteroid is finished here
    // and the children are visited only for a field.
    if (m_node == nullptr || fade(m_node)) {
        return;
    }
    for (int32_t i = 0; i < m_node->GetChildCount(); ++i) {
        fade(m_node->GetChild(i));
    }
}

// Unhides the field and sets its alpha to 0 in the same call, so it does not flash up fully
// visible for a frame before the fade begins.
void CTerrorStarFadeInAsteroidFieldProcess::OnInitialize() {
    if (m_node != nullptr) {
        m_node->SetHidden(false);
    }
    SetAlpha(0.0f);
}

void CTerrorStarFadeInAsteroidFieldProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    m_elapsed = std::min(m_elapsed + static_cast<float>(elapsedMs) / 1000.0f, m_duration);
    // A duration of 0 goes directly to full alpha instead of dividing by zero.
    SetAlpha(m_duration > 0.0f ? m_elapsed / m_duration : 1.0f);
    if (m_elapsed >= m_duration) {
        Kill();
    }
}

CTerrorStarFadeOutShockwaveProcess::CTerrorStarFadeOutShockwaveProcess(ISceneNode* wave, float seconds)
    : CProcess(kTerrorStarFadeOutShockwaveProcessType), m_node(HoldNode(wave)), m_duration(seconds) {}

CTerrorStarFadeOutShockwaveProcess::~CTerrorStarFadeOutShockwaveProcess() {
    DropNode(m_node);
}

void CTerrorStarFadeOutShockwaveProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    m_elapsed = std::min(m_elapsed + static_cast<float>(elapsedMs) / 1000.0f, m_duration);
    const float f = m_duration > 0.0f ? m_elapsed / m_duration : 1.0f;
    if (auto* wave = dynamic_cast<CShockwaveGraphic*>(m_node)) {
        wave->SetTransparency(f);
        // The speed falls as the wave fades, so it bursts out and then slows: about 38.6 at 1
        // percent of the time, 0.85 at half and 0.42 at the end. The small addend keeps the
        // division valid while f is 0.
        wave->SetSpeed(0.425f / (f + 0.001f));
    }
    if (m_duration - m_elapsed < 1e-6f) {
        // The wave is hidden here, and the removal step that follows takes it out of the scene.
        if (m_node != nullptr) {
            m_node->SetHidden(true);
        }
        Kill();
    }
}
