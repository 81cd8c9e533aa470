// Effect processes on scene nodes.
#include "Battles/Scenes/EffectProcesses.h"

#include "Core/ModelHooks.h"
#include "Core/ModelServices.h"
#include "Foundation/DebugLog.h"
#include "Foundation/SoundManager.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/XRObject.h"
#include "Platform/Gfx/GfxMath.h"
#include "Rendra/ColoredNode.h"
#include "Rendra/SceneNode.h"
#include "Battles/BattleProcesses.h"
#include "Ships/StarShip.h"

#include <algorithm>
#include <new>

namespace {
constexpr int32_t kShipDiedEvent = 1028;
constexpr int32_t kPlanetOpacityEvent = 1047;
constexpr int32_t kPlanetRedrawEvent = 1051;

// Answers null for a null node or one without the colour interface. A non-null answer carries a
// reference that the caller has to release, as both callers here do.
IColoredNode* ColoredOf(ISceneNode* node) {
    IColoredNode* colored = nullptr;
    if (node == nullptr || !node->QueryInterface(IID_IColoredNode, reinterpret_cast<void**>(&colored))) {
        return nullptr;
    }
    return colored;
}
} // namespace

CNodeProcess::CNodeProcess(int32_t type, ISceneNode* node) : CProcess(type), m_node(node) {
    if (m_node != nullptr) {
        m_node->AddRef();
    }
}

CNodeProcess::~CNodeProcess() {
    if (m_node != nullptr) {
        m_node->Release();
    }
}

CExplosionProcess::CExplosionProcess(ISceneNode* effect, float seconds, std::string sound, bool onScreenTest,
                                     XRObject* object)
    : CNodeProcess(kExplosionProcessType, effect), m_timeLeft(seconds), m_sound(std::move(sound)),
      m_onScreenTest(onScreenTest), m_object(object) {}

// Covers an explosion destroyed without having been killed. After Kill the node pointer is already
// null, so this call and the base destructor's release do nothing.
CExplosionProcess::~CExplosionProcess() {
    TakeOffScene();
}

gfx::Vec3 NodeWorldPoint(ISceneNode* node, const gfx::Vec3& local) {
    gfx::Matrix world;
    node->GetWorldTransform(&world);
    gfx::Vec3 out;
    gfx::Vec3TransformCoord(&out, &local, &world);
    return out;
}

void TakeNodeOffScene(ISceneNode*& node) {
    if (node == nullptr) {
        return;
    }
    node->SetHidden(true);
    // The node leaves its parent while the holder's reference still keeps it alive; releasing
    // first could destroy it before RemoveChild gets to use it.
    if (ISceneNode* parent = node->GetParent()) {
        parent->RemoveChild(node);
    }
    node->Release();
    node = nullptr;
}

void CExplosionProcess::TakeOffScene() {
    TakeNodeOffScene(m_node);
}

void CExplosionProcess::OnInitialize() {
    if (m_node != nullptr) {
        m_node->SetHidden(false);
        m_node->SetPaused(false);
    }
    if (m_sound.empty()) {
        return;
    }
    // With the on-screen test a missing object counts as off screen, so the effect is shown but
    // stays silent.
    if (m_onScreenTest && (m_object == nullptr || !m_object->CheckOnScreen(g_currentPlayer))) {
        return;
    }
    if (SoundManager* sound = Services().sound; sound != nullptr && !sound->PlaySound(m_sound.c_str(), 0)) {
        DebugMessage("Battle sound '%s' is missing", m_sound.c_str());
    }
}

void CExplosionProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    m_timeLeft -= static_cast<float>(elapsedMs) / 1000.0f;
    if (m_timeLeft <= 0.0f) {
        Kill();
    }
}

void CExplosionProcess::Kill() {
    // Marked dead first, then the node goes, so OnUpdate returns at its IsDead check from then on
    // and does not count down for a node that is gone.
    CProcess::Kill();
    TakeOffScene();
}

CFadeNodeProcess::CFadeNodeProcess(ISceneNode* node, float seconds, bool fadeIn)
    : CNodeProcess(kFadeNodeProcessType, node), m_duration(seconds), m_fadeIn(fadeIn) {}

void CFadeNodeProcess::OnInitialize() {
    if (m_node == nullptr) {
        return;
    }
    if (IColoredNode* colored = ColoredOf(m_node)) {
        for (int i = 0; i < colored->GetColorCount(); ++i) {
            gfx::Color colour;
            colored->GetColor(i, &colour);
            // The position in m_saved is the colour's index on the node, which SetColors relies on
            // when it writes them back. A node without colours leaves the list empty and the fade
            // only runs its time.
            m_saved.push_back(colour);
        }
        colored->Release();
    }
    m_node->SetHidden(false);
}

void CFadeNodeProcess::SetColors(float factor) {
    IColoredNode* colored = ColoredOf(m_node);
    if (colored == nullptr) {
        return;
    }
    for (size_t i = 0; i < m_saved.size(); ++i) {
        const gfx::Color& saved = m_saved[i];
        // Scaled from the saved colour and not from the current one, so repeated frames do not
        // compound. Fading out over 2 s, 500 ms in, f is 0.25 and the factor 0.75: a saved alpha
        // of 0.8 becomes 0.6.
        const gfx::Color colour(saved.r * factor, saved.g * factor, saved.b * factor, saved.a * factor);
        colored->SetColor(static_cast<int>(i), &colour);
    }
    colored->Release();
}

void CFadeNodeProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    m_elapsed += static_cast<float>(elapsedMs) / 1000.0f;
    // A fade of no duration is complete at once (never a division by 0).
    const float f = m_duration > 0.0f ? m_elapsed / m_duration : 1.0f;
    if (f >= 1.0f) {
        Kill();
        return;
    }
    SetColors(m_fadeIn ? f : 1.0f - f);
}

void CFadeNodeProcess::Kill() {
    // A second Kill must not hide the node again or rewrite its colours, since something else may
    // have shown or recoloured it after the fade ended.
    if (IsDead()) {
        return;
    }
    if (m_node != nullptr) {
        // Hidden before the full colours return, so a faded-out node does not reappear at full
        // strength.
        if (!m_fadeIn) {
            m_node->SetHidden(true);
        }
        SetColors(1.0f);
    }
    CProcess::Kill();
}

void CHideNodeProcess::OnInitialize() {
    if (m_node != nullptr) {
        m_node->SetHidden(true);
    }
    // The work is done on starting, so the process ends at once and holds up a chained successor
    // no longer than that.
    Kill();
}

void CFleetShipDieProcess::OnInitialize() {
    if (m_node != nullptr) {
        m_node->SetHidden(true);
    }
    if (m_notify) {
        MapViewHooks().SendMapViewEvent(kShipDiedEvent, m_objectId, 0);
    }
    Kill();
}

void CMakePlanetOpaqueProcess::OnInitialize() {
    if (m_node != nullptr) {
        // The node travels as an integer in the event's last argument, so a receiver has to cast
        // it back to ISceneNode*.
        MapViewHooks().SendMapViewEvent(kPlanetOpacityEvent, 0, reinterpret_cast<intptr_t>(m_node));
        MapViewHooks().SendMapViewEvent(kPlanetRedrawEvent, 0, reinterpret_cast<intptr_t>(m_node));
    }
    Kill();
}

SmartPtr<CProcess> NewMakePlanetOpaqueProcess(ISceneNode* planetNode) {
    if (planetNode == nullptr) {
        return SmartPtr<CProcess>();
    }
    // The process keeps the bare pointer without adding a reference, so the planet node has to
    // stay alive until the process has started. The answer is also null when the allocation fails.
    return SmartPtr<CProcess>(new (std::nothrow) CMakePlanetOpaqueProcess(planetNode));
}
