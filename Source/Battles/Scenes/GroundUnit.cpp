// Ground units, their lists and the processes of the invasion screen's ground battle.
#include "Battles/Scenes/GroundUnit.h"

#include "Battles/Scenes/PresentationRandom.h"
#include "Core/ModelServices.h"
#include "Foundation/SoundManager.h"
#include "Platform/Gfx/GfxMath.h"
#include "Rendra/ColoredNode.h"
#include "Rendra/SceneNode.h"

#include <algorithm>

namespace {
// Ground units shoot at a row of enemies by index, and each hit plays out as processes on the
// unit's scene node. An EntryList tick can hand one entry a target and then asks each entry to
// shoot; a shot process calls TakeHit on the enemy, which lowers its hit points, reports the
// damage to its side and starts a flash, followed by a fade if the unit falls. A null process
// manager selects the instant path, without sound or animation. UnitList and the processes hold
// references to the units or nodes they use.
int32_t g_nextGroundUnitSerial = 0;
constexpr float kFlashGrowth = 1.25f;
constexpr float kFlashSeconds = 0.1f;
constexpr float kFallSeconds = 2.0f;

// Multiplies into the current local transform, so factors accumulate: 1.25 followed by 1 / 1.25 =
// 0.8 restores the size, even when two flashes overlap.
void ScaleNode(ISceneNode* node, float factor) {
    gfx::Matrix local;
    node->GetLocalTransform(&local);
    gfx::Matrix scale;
    gfx::MatrixScaling(&scale, factor, factor, factor);
    const gfx::Matrix scaled = scale * local;
    node->SetLocalTransform(&scaled);
}
} // namespace

void ResetGroundUnitSerials() {
    g_nextGroundUnitSerial = 0;
}

void UnitList::Add(CGroundUnit* unit) {
    if (unit == nullptr) {
        return;
    }
    unit->AddRef();
    m_units.push_back(unit);
}

void UnitList::Clear() {
    for (CGroundUnit* unit : m_units) {
        unit->Release();
    }
    // Swapping with an empty vector gives up the capacity too, which clear() would keep and
    // HasArray would still see.
    std::vector<CGroundUnit*>().swap(m_units);
}

CGroundUnit* UnitList::Get(int32_t index) const {
    return index >= 0 && index < GetCount() ? m_units[static_cast<size_t>(index)] : nullptr;
}

CGroundUnit::CGroundUnit() : m_serial(++g_nextGroundUnitSerial) {}

CGroundUnit::~CGroundUnit() {
    SetGraphic(nullptr);
}

void CGroundUnit::SetGraphic(ISceneNode* graphic) {
    // Taking the new reference first keeps the node alive when old and new are the same object.
    if (graphic != nullptr) {
        graphic->AddRef();
    }
    if (m_graphic != nullptr) {
        if (ISceneNode* parent = m_graphic->GetParent()) {
            parent->RemoveChild(m_graphic);
        }
        m_graphic->Release();
    }
    m_graphic = graphic;
}

void CGroundUnit::TakeHit(CProcessManager* manager, int32_t damage) {
    if (m_hitPoints < damage) {
        return;
    }
    m_hitPoints -= damage;
    if (m_side != nullptr) {
        m_side->AddDamageTaken(damage);
    }
    if (manager != nullptr && PresentationRand() % 100 < 40) {
        if (SoundManager* sound = Services().sound) {
            sound->PlaySound("invasion_laser_attack");
        }
    }
    if (m_graphic == nullptr) {
        return;
    }
    if (manager == nullptr) {
        if (m_hitPoints <= 0) {
            m_graphic->SetHidden(true);
        }
        return;
    }
    // The fade is chained behind the flash, so the node is back at its normal size before it
    // fades. With 20 hit points and damage 10, the first hit only flashes; the second leaves 0 and
    // adds the fade.
    SmartPtr<CProcess> flash(new CUnitNodeFlashProcess(m_graphic, kFlashSeconds));
    if (m_hitPoints <= 0) {
        flash->AppendToChain(SmartPtr<CProcess>(new CUnitNodeFadeOutProcess(m_graphic, kFallSeconds)));
    }
    manager->Attach(flash);
}

CGroundUnit* CGroundUnit::Shoot(CProcessManager* manager) {
    // Nobody left to shoot at.
    if (m_enemies == nullptr || m_enemies->GetCount() == 0) {
        return nullptr;
    }
    if (m_enemies->GetCount() <= 1) {
        return m_enemies->Get(0);
    }
    CGroundUnit* enemy = m_enemies->Get(m_target);
    if (enemy == nullptr) {
        return m_enemies->Get(PresentationRand() % m_enemies->GetCount());
    }
    // A target lasts for one shot; the unit then depends on the random chance in MaybeShoot until
    // SetTarget is called again.
    m_target = -1;
    if (manager != nullptr) {
        manager->Attach(SmartPtr<CProcess>(new CShootGroundUnitProcess(enemy, m_damage, manager)));
    } else {
        CShootGroundUnitProcess shot(enemy, m_damage, nullptr);
        shot.OnUpdate(0);
    }
    return enemy;
}

CGroundUnit* CGroundUnit::MaybeShoot(CProcessManager* manager) {
    if (m_target < 0 && PresentationRand() % 1000 != 0) {
        return nullptr;
    }
    return Shoot(manager);
}

CGroundUnit* EntryList::UpdateAll(CProcessManager* manager, int32_t index, int32_t target, int32_t value) {
    CGroundUnit* result = nullptr;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        CGroundUnit* entry = m_entries[i];
        // The target is set before MaybeShoot, so this entry can fire in the same tick; an index
        // outside the list matches no entry.
        if (static_cast<int32_t>(i) == index && target != -1) {
            entry->SetTarget(target, value);
        }
        result = entry->MaybeShoot(manager);
    }
    return result;
}

CShootGroundUnitProcess::CShootGroundUnitProcess(CGroundUnit* target, int32_t damage, CProcessManager* manager)
    : CProcess(kShootGroundUnitProcessType), m_target(target), m_damage(damage), m_manager(manager) {
    if (m_target != nullptr) {
        // Keeps the target alive until the shot is destroyed, even if its UnitList is cleared
        // meanwhile.
        m_target->AddRef();
    }
}

CShootGroundUnitProcess::~CShootGroundUnitProcess() {
    if (m_target != nullptr) {
        m_target->Release();
    }
}

void CShootGroundUnitProcess::OnInitialize() {
    if (m_target != nullptr) {
        m_target->TakeHit(m_manager, m_damage);
    }
    Kill();
}

CUnitNodeFlashProcess::CUnitNodeFlashProcess(ISceneNode* node, float seconds)
    : CProcess(kUnitNodeFlashProcessType), m_node(node), m_timeLeft(seconds) {
    if (m_node != nullptr) {
        m_node->AddRef();
    }
}

CUnitNodeFlashProcess::~CUnitNodeFlashProcess() {
    if (m_node != nullptr) {
        m_node->Release();
    }
}

void CUnitNodeFlashProcess::OnInitialize() {
    if (m_node != nullptr) {
        ScaleNode(m_node, kFlashGrowth);
        m_grown = true;
    }
}

void CUnitNodeFlashProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    m_timeLeft -= static_cast<float>(elapsedMs) / 1000.0f;
    if (m_timeLeft <= 0.0f) {
        Kill();
    }
}

// Restoring the size here covers an early kill as well as a timeout. m_grown is false before
// OnInitialize and after the first Kill, so the node is not shrunk twice or without having grown.
void CUnitNodeFlashProcess::Kill() {
    if (m_grown && m_node != nullptr) {
        ScaleNode(m_node, 1.0f / kFlashGrowth);
        m_grown = false;
    }
    CProcess::Kill();
}

// The rate is the alpha lost per second: 2 seconds give 0.5, so a 100 ms tick takes 0.05 from each
// colour. A time of zero or less uses 1, which avoids dividing by zero.
CUnitNodeFadeOutProcess::CUnitNodeFadeOutProcess(ISceneNode* node, float seconds)
    : CProcess(kUnitNodeFadeOutProcessType), m_node(node), m_timeLeft(seconds),
      m_fadeRate(seconds > 0.0f ? 1.0f / seconds : 1.0f) {
    if (m_node != nullptr) {
        m_node->AddRef();
    }
}

CUnitNodeFadeOutProcess::~CUnitNodeFadeOutProcess() {
    if (m_node != nullptr) {
        m_node->Release();
    }
}

void CUnitNodeFadeOutProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    const float seconds = static_cast<float>(elapsedMs) / 1000.0f;
    IColoredNode* colored = nullptr;
    // A node without the coloured interface keeps its look until the time runs out and Kill hides
    // it.
    if (m_node != nullptr && m_node->QueryInterface(IID_IColoredNode, reinterpret_cast<void**>(&colored))) {
        for (int i = 0; i < colored->GetColorCount(); ++i) {
            gfx::Color colour;
            colored->GetColor(i, &colour);
            colour.a = std::max(colour.a - seconds * m_fadeRate, 0.0f);
            colored->SetColor(i, &colour);
        }
        colored->Release();
    }
    m_timeLeft -= seconds;
    if (m_timeLeft <= 0.0f) {
        Kill();
    }
}

void CUnitNodeFadeOutProcess::Kill() {
    if (!IsDead() && m_node != nullptr) {
        m_node->SetHidden(true);
    }
    CProcess::Kill();
}
