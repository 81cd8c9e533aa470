// The battles' view of the real ship graphics.
#include "Battles/Scenes/ShipVolleyGraphics.h"
#include "Battles/Scenes/BattleWeaponDefense.h"
#include "Battles/Scenes/BattleWeaponFire.h"

#include "Graphics/MeshUtilities.h"
#include "Graphics/ShipDamageIndicator.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/ShockwaveGraphic.h"

#include "Rules/ComponentDef.h"
#include "Galaxy/Galaxy.h"
#include "Ships/StarShip.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Answers the battle effects' questions about a node by casting it to CShipGraphic; a node that is
// not one gives an empty list, null or no action. Callers know a frame by its index in the list of
// frames under the hull root, which is rebuilt for each query, so an index holds only while the
// frame tree keeps its shape. Damage effects go through a map from node to damage indicator that
// SetShipOfNode must fill first. Each entry holds a reference on its node and is dropped when its
// ship's id no longer leads to that ship.
bool IsInsideFrame(const D3DXFRAME_EX* frame, const D3DXFRAME_EX* ancestor) {
    for (const D3DXFRAME_EX* f = frame; f != nullptr; f = f->pFrameParent) {
        if (f == ancestor) {
            return true;
        }
    }
    return false;
}

// A frame outside the list gives -1. The hardpoint queries pass that on unchanged, and
// GetMountedWeapon turns it away.
int32_t IndexOf(const FrameList& frames, const D3DXFRAME_EX* frame) {
    auto it = std::find(frames.begin(), frames.end(), frame);
    return it != frames.end() ? static_cast<int32_t>(it - frames.begin()) : -1;
}

// The order of this list gives the frame indices their meaning: the queries that hand out an index
// and GetMountedWeapon, which takes one back, must all build it here.
FrameList AllFrames(CShipGraphic* ship) {
    FrameList frames;
    CollectAllFrames(ship->GetHullRoot(), frames);
    return frames;
}

// "Hull|G01" gives "G01" and a name without a bar is returned whole. Null gives an empty string,
// so the caller can read the first character without a check.
const char* LastPart(const char* name) {
    const char* bar = name != nullptr ? std::strrchr(name, '|') : nullptr;
    return bar != nullptr ? bar + 1 : (name != nullptr ? name : "");
}

} // namespace

CShipVolleyGraphics::CShipVolleyGraphics() = default;
CShipVolleyGraphics::~CShipVolleyGraphics() = default;

// The cast of a null node is null too, so callers need only the one test.
CShipGraphic* CShipVolleyGraphics::AsShipGraphic(ISceneNode* node) {
    return dynamic_cast<CShipGraphic*>(node);
}

// Looks through the ship's placements for attached weapons of the class and adds one entry per gun
// point: a weapon with two gun frames gives two, one without any gives one.
void CShipVolleyGraphics::GetWeaponHardpoints(ISceneNode* node, int32_t weaponClass,
                                              std::vector<ShipGraphicFrame>& out) {
    out.clear();
    CShipGraphic* ship = AsShipGraphic(node);
    if (ship == nullptr) {
        return;
    }
    const FrameList frames = AllFrames(ship);
    for (const auto& [key, placement] : ship->GetPlacements()) {
        const CComponentDef* def = FindComponentDef(placement.component.c_str());
        if (def == nullptr || def->GetClass() != kComponentWeapon || def->GetWeaponClass() != weaponClass ||
            placement.attached == nullptr) {
            continue;
        }
        // The gun points inside the weapon's model ("G.." frames), else the weapon itself.
        FrameList leaves, guns;
        CollectLeafFrames(placement.attached, leaves, false);
        for (D3DXFRAME_EX* leaf : leaves) {
            // A gun point is a leaf without a mesh whose last name part begins with a capital G:
            // "Laser|G1" counts, "Laser|g1" does not. The ancestor test keeps out leaves that do
            // not belong to this weapon.
            if (leaf->Container() == nullptr && LastPart(leaf->Name)[0] == 'G' &&
                IsInsideFrame(leaf, placement.attached)) {
                guns.push_back(leaf);
            }
        }
        if (guns.empty()) {
            guns.push_back(placement.attached);
        }
        for (D3DXFRAME_EX* gun : guns) {
            // The position is worked out from the frame itself, so it is given even when the index
            // is -1.
            out.push_back({IndexOf(frames, gun), ShipHardpointPosition(ship, gun)});
        }
    }
}

void CShipVolleyGraphics::GetHardpointFrames(ISceneNode* node, std::vector<ShipGraphicFrame>& out) {
    out.clear();
    CShipGraphic* ship = AsShipGraphic(node);
    if (ship == nullptr) {
        return;
    }
    const FrameList frames = AllFrames(ship);
    FrameList points;
    GetShipHardpointFrames(ship, points);
    for (D3DXFRAME_EX* point : points) {
        out.push_back({IndexOf(frames, point), ShipHardpointPosition(ship, point)});
    }
}

// The way back from a frame index to its weapon: the frame may lie anywhere below the placement's
// attached frame, so a gun point inside the model finds the weapon as well as its root does.
const CComponentDef* CShipVolleyGraphics::GetMountedWeapon(ISceneNode* node, int32_t frameIndex) {
    CShipGraphic* ship = AsShipGraphic(node);
    if (ship == nullptr || frameIndex < 0) {
        return nullptr;
    }
    const FrameList frames = AllFrames(ship);
    if (static_cast<size_t>(frameIndex) >= frames.size()) {
        return nullptr;
    }
    const D3DXFRAME_EX* frame = frames[static_cast<size_t>(frameIndex)];
    for (const auto& [key, placement] : ship->GetPlacements()) {
        if (placement.attached != nullptr && IsInsideFrame(frame, placement.attached)) {
            const CComponentDef* def = FindComponentDef(placement.component.c_str());
            // A placement that holds the frame but is no weapon does not end the search, since a
            // later one may hold it too.
            if (def != nullptr && def->GetClass() == kComponentWeapon) {
                return def;
            }
        }
    }
    return nullptr;
}

ISceneNode* CShipVolleyGraphics::CreateWeaponDefense(int32_t defenseClass, float size, classStarShip* target,
                                                     ISceneNode* targetNode) {
    CShipGraphic* ship = AsShipGraphic(targetNode);
    IScene* scene = ship != nullptr ? ship->GetScene() : nullptr;
    const char* texture = DefenseTextureOfClass(defenseClass);
    // An empty texture name means there is no sphere to show for this class.
    if (scene == nullptr || *texture == '\0') {
        return nullptr;
    }
    CBattleWeaponDefense* defense =
        CreateBattleWeaponDefense(scene, "Defense_Sphere.x", texture, 1.0f, size, target, targetNode);
    // Without its mesh the sphere would show nothing: the volley goes without it.
    if (defense != nullptr && defense->GetMesh() == nullptr) {
        defense->Release();
        return nullptr;
    }
    if (defense != nullptr) {
        // Only a sphere that passed the mesh check is hung under the target. The pointer returned
        // still carries the caller's reference.
        targetNode->AddChild(defense);
    }
    return defense;
}

bool CShipVolleyGraphics::IsShipGraphic(ISceneNode* node) {
    return AsShipGraphic(node) != nullptr;
}

void CShipVolleyGraphics::GetModelFrames(ISceneNode* node, std::vector<ShipGraphicFrame>& out) {
    out.clear();
    CShipGraphic* ship = AsShipGraphic(node);
    if (ship == nullptr) {
        return;
    }
    const FrameList frames = AllFrames(ship);
    // The loop counter is the same index IndexOf would find, without a search for each frame.
    for (size_t i = 0; i < frames.size(); ++i) {
        out.push_back({static_cast<int32_t>(i), ShipHardpointPosition(ship, frames[i])});
    }
}

void CShipVolleyGraphics::GetMeshPieces(ISceneNode* node, std::vector<ShipGraphicPiece>& out) {
    out.clear();
    CShipGraphic* ship = AsShipGraphic(node);
    if (ship == nullptr) {
        return;
    }
    // The break-up moves the pieces: a ship that borrows its model's frames takes its own first.
    if (!ship->OwnsFrames()) {
        ship->CloneFrames();
    }
    // The frames are read after the cloning, so the matrices handed out are the ship's own. They
    // are pointers into the frames and hold only as long as the graphic keeps those frames.
    for (D3DXFRAME_EX* frame : ship->GetMeshFrames()) {
        out.push_back({&frame->TransformationMatrix, ShipHardpointPosition(ship, frame)});
    }
}

void CShipVolleyGraphics::SetTransparency(ISceneNode* node, float transparency) {
    if (CShipGraphic* ship = AsShipGraphic(node)) {
        ship->SetFade(transparency);
    }
}

// The reference on the node moves with the entry: the source is left with null, so its destructor
// does not release it a second time. The ship pointer and id own nothing and are simply copied.
CShipVolleyGraphics::RememberedIndicator::RememberedIndicator(RememberedIndicator&& other) noexcept
    : indicator(std::move(other.indicator)), node(std::exchange(other.node, nullptr)), ship(other.ship),
      shipId(other.shipId) {}

CShipVolleyGraphics::RememberedIndicator&
CShipVolleyGraphics::RememberedIndicator::operator=(RememberedIndicator&& other) noexcept {
    // Assigning an entry to itself would otherwise destroy its indicator and give up its node.
    if (this != &other) {
        // The old indicator goes before the old node's reference, in the same order as in the
        // destructor.
        indicator.reset();
        if (node != nullptr) {
            node->Release();
        }
        indicator = std::move(other.indicator);
        node = std::exchange(other.node, nullptr);
        ship = other.ship;
        shipId = other.shipId;
    }
    return *this;
}

CShipVolleyGraphics::RememberedIndicator::~RememberedIndicator() {
    // The indicator's effect nodes hang under the graphic: it goes before the graphic's reference.
    indicator.reset();
    if (node != nullptr) {
        node->Release();
    }
}

// Compares the remembered pointer with what the id finds now and does not follow it, as the ship
// may already be deleted. A new ship at the old address under another id fails the test, and so
// does another ship that took over the id. An entry without a ship, or a time without a galaxy,
// counts as present.
bool CShipVolleyGraphics::ShipStillPresent(const RememberedIndicator& entry) {
    const classGalaxy* galaxy = GetGalaxy();
    return entry.ship == nullptr || galaxy == nullptr || galaxy->FindShip(entry.shipId) == entry.ship;
}

void CShipVolleyGraphics::SetShipOfNode(ISceneNode* node, classStarShip* ship, IScene* scene) {
    if (node == nullptr) {
        return;
    }
    // Clearing out here keeps entries of lost ships, and the nodes they hold, from piling up from
    // battle to battle.
    ForgetDepartedShips();
    RememberedIndicator entry;
    entry.indicator = std::make_unique<CShipDamageIndicator>(ship, scene);
    // The new reference is taken before the map entry is replaced. If the node was already
    // remembered, the assignment below releases the old reference, and the node stays alive
    // through this one.
    node->AddRef();
    entry.node = node;
    entry.ship = ship;
    entry.shipId = ship != nullptr ? ship->GetId() : 0;
    m_indicators[node] = std::move(entry);
}

// The map keeps ownership of the indicator: the pointer is good until the node's entry is replaced
// or forgotten.
CShipDamageIndicator* CShipVolleyGraphics::GetDamageIndicator(ISceneNode* node) {
    auto it = m_indicators.find(node);
    if (it == m_indicators.end()) {
        return nullptr;
    }
    if (!ShipStillPresent(it->second)) {
        m_indicators.erase(it);
        return nullptr;
    }
    return it->second.indicator.get();
}

// Adds no reference to the node and does not check that the ship is still in the galaxy. If
// several nodes show the ship, the first in the map's order is returned.
ISceneNode* CShipVolleyGraphics::FindNodeOfShip(const classStarShip* ship) const {
    if (ship == nullptr) {
        return nullptr;
    }
    for (const auto& [node, entry] : m_indicators) {
        if (entry.ship == ship) {
            return node;
        }
    }
    return nullptr;
}

void CShipVolleyGraphics::ForgetNode(ISceneNode* node) {
    m_indicators.erase(node);
}

// Compares addresses only, so the ship need not be intact any more. Null forgets the entries that
// were set without a ship.
void CShipVolleyGraphics::ForgetShip(const classStarShip* ship) {
    std::erase_if(m_indicators, [ship](const auto& item) { return item.second.ship == ship; });
}

void CShipVolleyGraphics::ForgetAll() {
    m_indicators.clear();
}

void CShipVolleyGraphics::ForgetDepartedShips() {
    std::erase_if(m_indicators, [](const auto& item) { return !ShipStillPresent(item.second); });
}

// The option is ignored. The node must be a ship graphic and also have been given its ship through
// SetShipOfNode, else nothing is added.
void CShipVolleyGraphics::AddDamageEffect(ISceneNode* node, int32_t hardpoint, int32_t) {
    CShipGraphic* ship = AsShipGraphic(node);
    CShipDamageIndicator* indicator = GetDamageIndicator(node);
    if (ship != nullptr && indicator != nullptr) {
        indicator->Update(ship, hardpoint, false);
    }
}

void CShipVolleyGraphics::ClearDamageEffects(ISceneNode* node) {
    if (CShipDamageIndicator* indicator = GetDamageIndicator(node)) {
        indicator->Clear(true);
    }
}

ISceneNode* CShipVolleyGraphics::CreateWeaponFireGraphic(IScene* scene, const std::string& model, bool fireFlag,
                                                         int32_t startFrame, int32_t holdFrame, int32_t endFrame) {
    if (scene == nullptr) {
        return nullptr;
    }
    CBattleWeaponFire* fire = CreateBattleWeaponFire(scene, model.c_str(), fireFlag, startFrame, holdFrame, endFrame);
    // A model that cannot be loaded would draw nothing and hold the shot until the fire's time
    // limit: without it the shot lands at once.
    if (fire != nullptr && fire->GetMeshFrames().empty()) {
        fire->Release();
        return nullptr;
    }
    return fire;
}

// The plain wave has a fixed growth of 1; CreateNamedShockWave lets the caller choose it.
ISceneNode* CShipVolleyGraphics::CreateShockWave(IScene* scene) {
    return scene != nullptr ? CreateShockwaveGraphic(scene, "shockwave01.X", "shockwave.png", 1.0f) : nullptr;
}

ISceneNode* CShipVolleyGraphics::CreateNamedShockWave(IScene* scene, const char* model, const char* texture,
                                                      float growth) {
    return scene != nullptr && model != nullptr && texture != nullptr
               ? CreateShockwaveGraphic(scene, model, texture, growth)
               : nullptr;
}
