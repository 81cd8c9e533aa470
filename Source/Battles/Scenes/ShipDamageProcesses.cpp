// Damage effects and the break-up of a ship graphic.
#include "Battles/Scenes/ShipDamageProcesses.h"

#include "Battles/BattleHooks.h"
#include "Battles/Scenes/PresentationRandom.h"
#include "Platform/Gfx/GfxMath.h"
#include "Rendra/SceneNode.h"
#include "Ships/StarShip.h"

#include <numbers>

namespace {
// Shows damage on a ship graphic and then its break-up, as processes that each hold a scene node
// and let it go when they end. The damage process does all its work when it starts and ends at
// once. The break-up collects the mesh pieces on construction, fixes a drift direction for each
// when it starts, and moves them in steps while its time runs down. Random turns come from the
// presentation stream.
constexpr int32_t kPointsPerEffect = 2;
constexpr float kPi = std::numbers::pi_v<float>;
} // namespace

CApplyDamageProcess::CApplyDamageProcess(IVolleyGraphics* graphics, classStarShip* ship, int32_t damage,
                                         int16_t hardpoint, int32_t option, ISceneNode* node)
    : CNodeProcess(kApplyDamageProcessType, node), m_graphics(graphics), m_ship(ship), m_damage(damage),
      m_hardpoint(hardpoint), m_option(option) {}

// The effects round up: 5 points with a hardpoint given draw one there, leaving 3, then two at
// random for 3 and 1. A given hardpoint gets its effect even when the damage is 0.
void CApplyDamageProcess::OnInitialize() {
    BattleHooks().AddFleetBattleDamage(m_ship, m_damage);
    int32_t damage = m_damage;
    if (m_graphics != nullptr && m_node != nullptr) {
        if (m_hardpoint >= 0) {
            m_graphics->AddDamageEffect(m_node, m_hardpoint, m_option);
            damage -= kPointsPerEffect;
        }
        for (; damage > 0; damage -= kPointsPerEffect) {
            m_graphics->AddDamageEffect(m_node, -1, m_option);
        }
    }
    Kill();
    if (m_node != nullptr) {
        m_node->Release();
        m_node = nullptr;
    }
}

CShipBreakupProcess::CShipBreakupProcess(IVolleyGraphics* graphics, classStarShip* ship, ISceneNode* node,
                                         float seconds, int32_t option)
    : CNodeProcess(kShipBreakupProcessType, node), m_graphics(graphics), m_ship(ship), m_option(option),
      m_timeLeft(seconds), m_totalTime(seconds) {
    CollectPieces();
}

CShipBreakupProcess::CShipBreakupProcess(int32_t type, IVolleyGraphics* graphics, ISceneNode* node, float seconds)
    : CNodeProcess(type, node), m_shipGraphic(false), m_graphics(graphics), m_ship(nullptr), m_option(0),
      m_timeLeft(seconds), m_totalTime(seconds) {
    CollectPieces();
}

void CShipBreakupProcess::CollectPieces() {
    m_pieces.clear();
    if (m_graphics != nullptr && m_node != nullptr) {
        m_graphics->GetMeshPieces(m_node, m_pieces);
    }
}

void CShipBreakupProcess::OnInitialize() {
    if (m_shipGraphic) {
        if (m_graphics != nullptr && m_node != nullptr) {
            m_graphics->ClearDamageEffects(m_node);
        }
        // The fleet battle's engine effects of the ship go with the fleet battle object.
        BattleHooks().RemoveShipFromFleetBattleScreen(m_ship != nullptr ? m_ship->GetId() : -1, m_option);
    }
    PreparePieces();
}

// Directions are unit vectors from the root piece: a root at the origin and a piece at (3, 0, 4)
// give (0.6, 0, 0.8). Entry 0 is left unused, as Step turns the root by itself.
void CShipBreakupProcess::PreparePieces() {
    if (m_node == nullptr || m_pieces.empty()) {
        return;
    }
    m_directions.assign(m_pieces.size(), gfx::Vec3());
    m_accumulated.assign(m_pieces.size(), gfx::Matrix::Identity());
    const gfx::Vec3 root = m_pieces.front().position;
    for (size_t i = 1; i < m_pieces.size(); ++i) {
        const gfx::Vec3 away = m_pieces[i].position - root;
        // A piece at the root's own place has no direction to drift in: it stays (never a 0/0).
        if (gfx::Vec3LengthSq(&away) > 0.0f) {
            gfx::Vec3Normalize(&m_directions[i], &away);
        }
        if (m_pieces[i].matrix != nullptr) {
            m_accumulated[i] = *m_pieces[i].matrix;
        }
    }
}

// Needs a non-empty m_pieces, which OnUpdate checks. The root turns by about 0.9 to 1.8 degrees on
// X and 1.8 to 5.4 on Y and rises one unit; every other piece moves one unit along its direction.
void CShipBreakupProcess::Step() {
    gfx::Matrix turnX;
    gfx::Matrix turnY;
    gfx::Matrix lift;
    gfx::MatrixRotationX(&turnX, -kPi * PresentationRandomRange(0.005f, 0.01f));
    gfx::MatrixRotationY(&turnY, -kPi * PresentationRandomRange(0.01f, 0.03f));
    gfx::MatrixTranslation(&lift, 0.0f, 1.0f, 0.0f);
    if (gfx::Matrix* root = m_pieces.front().matrix) {
        *root = *root * turnX * turnY * lift;
    }
    for (size_t i = 1; i < m_pieces.size(); ++i) {
        gfx::Matrix drift;
        gfx::MatrixTranslation(&drift, m_directions[i].x, m_directions[i].y, m_directions[i].z);
        m_accumulated[i] = m_accumulated[i] * drift;
        if (m_pieces[i].matrix != nullptr) {
            *m_pieces[i].matrix = m_accumulated[i];
        }
    }
    m_stepClock = 0.0f;
}

void CShipBreakupProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    const float dt = static_cast<float>(elapsedMs) / 1000.0f;
    m_timeLeft -= dt;
    if (m_timeLeft <= 0.0f) {
        Kill();
        return;
    }
    m_stepClock += dt;
    // At most one step is taken per update and the clock restarts at 0, so a 100 ms frame moves
    // the pieces once, not three times. The size test holds steps back when CollectPieces has
    // found a different number of pieces since PreparePieces.
    if (m_stepClock > m_stepInterval && m_pieces.size() >= 2 && m_directions.size() == m_pieces.size()) {
        Step();
    }
    if (m_shipGraphic && m_graphics != nullptr && m_node != nullptr && m_graphics->IsShipGraphic(m_node)) {
        // A break-up of no time is fully transparent at once (never a 0/0).
        const float transparency = m_totalTime > 0.0f ? 1.0f - m_timeLeft / m_totalTime : 1.0f;
        m_graphics->SetTransparency(m_node, transparency);
    }
}

// The early return keeps the node from being released twice. The pieces carry matrix pointers got
// from that node, so they are dropped before its reference is.
void CShipBreakupProcess::Kill() {
    if (IsDead()) {
        return;
    }
    CProcess::Kill();
    m_directions.clear();
    m_accumulated.clear();
    m_pieces.clear();
    if (m_node != nullptr) {
        m_node->Release();
        m_node = nullptr;
    }
}

bool CApplyDamageProcess::RefersTo(const XRObject* object) const {
    return object != nullptr && object == m_ship;
}

// A mining base's break-up has a null m_ship and so matches no object.
bool CShipBreakupProcess::RefersTo(const XRObject* object) const {
    return object != nullptr && object == m_ship;
}
