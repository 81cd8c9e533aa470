// The fleet battle's set-up: both fleets as formations of ship nodes facing each other, laid out in
// rows, the asteroid backdrop, the ships' planned paths, then the rounds and the camera.
#include "Battles/Scenes/FleetCombat.h"

#include "Battles/BattleGeometry.h"
#include "Battles/Scenes/CameraProcesses.h"
#include "Battles/Scenes/PresentationRandom.h"
#include "Battles/Scenes/ShipDamageProcesses.h"
#include "Battles/Scenes/ShipVolleyGraphics.h"

#include "Graphics/EngineTrailGraphic.h"
#include "Graphics/FleetFormation.h"
#include "Graphics/GraphicsFactory.h"
#include "Graphics/ParticleNode.h"
#include "Graphics/PlanetoidGraphic.h"
#include "Graphics/ShipDamageIndicator.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/Starbox.h"

#include "Civs/Civilization.h"
#include "Civs/CivilizationColor.h"
#include "Core/ModelHooks.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"

#include "Rendra/BSplineMotionPath.h"
#include "Rendra/BoundBox.h"
#include "Rendra/Camera.h"
#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"

#include "Platform/Gfx/GfxMath.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <numbers>

namespace {

// Builds the battle's scene in one fixed pass run by Initialize, after SetUp has stored the
// pointers. BuildFleet creates the ship nodes, sorts them into formations and records the largest
// extent and hull scale; LayOutFormations turns these into positions and a reach for each side,
// from which the planet and the asteroids are placed. The random choices here come from one seeded
// stream, so adding, dropping or moving a draw changes what follows it. Created nodes are held
// with one reference each in m_ownedNodes and given back by ForgetEverything, while the formation
// lists and the ship and node maps are merely cleared there.
constexpr float kCombatPi = std::numbers::pi_v<float>;
// A threshold rather than a limit: it is tested after a formation is placed, so a row may end
// beyond it.
constexpr float kRowWidth = 1000.0f;
constexpr float kFormationGap = 40.0f;
constexpr float kStarbaseSetBack = 750.0f;

// Returned as a reference to the pointer, so Initialize and the destructor can assign through it.
CFleetCombat*& CurrentCombat() {
    static CFleetCombat* current = nullptr;
    return current;
}

int32_t HullClassOfNode(ISceneNode* node) {
    CShipGraphic* graphic = CShipVolleyGraphics::AsShipGraphic(node);
    return graphic != nullptr ? graphic->GetHullSizeClass() : kHullNone;
}

// Class 7 (none) and a ship without a node sort as 0.
int32_t SortingHullClass(ISceneNode* node) {
    const int32_t hull = node != nullptr ? HullClassOfNode(node) : kHullNone;
    return hull == kHullNone ? 0 : hull;
}

gfx::Vec3 Translation(ISceneNode* node) {
    // The translation is the fourth row of the matrix, as vectors are rows here;
    // SetFormationTranslation writes the same three cells.
    const gfx::Matrix* m = node->GetLocalTransform(nullptr);
    return m != nullptr ? gfx::Vec3((*m)(3, 0), (*m)(3, 1), (*m)(3, 2)) : gfx::Vec3();
}

float LargestRange(ISceneNode* node) {
    CBoundBox box;
    node->GetBounds(&box);
    if (box.IsEmpty()) {
        return 0.0f;
    }
    // The 0 in the list keeps the result from ever being negative.
    return std::max({box.Range(0), box.Range(1), box.Range(2), 0.0f});
}

// The placed members' boxes, each taken through its node's own matrix.
CBoundBox FormationBox(const CFleetFormation& formation) {
    CBoundBox all;
    for (uint32_t i = 0; i < formation.PlacedCount(); ++i) {
        ISceneNode* node = formation.GetShipNode(i);
        if (node == nullptr) {
            continue;
        }
        CBoundBox box;
        node->GetBounds(&box);
        if (box.IsEmpty()) {
            // A member without geometry counts as a point at its node's origin, so its place still
            // widens the formation's box.
            box.Set(gfx::Vec3(), gfx::Vec3());
        }
        box.TransformBy(node->GetLocalTransform(nullptr));
        all.Union(box);
    }
    return all;
}

void SetFormationTranslation(CFleetFormation& formation, const gfx::Vec3& at) {
    // Starts from identity, so whatever turn or scale the formation's matrix had is dropped.
    gfx::Matrix m = gfx::Matrix::Identity();
    m(3, 0) = at.x;
    m(3, 1) = at.y;
    m(3, 2) = at.z;
    formation.SetLocalTransform(&m);
}

// BuildFleet only asks whether this sum is zero, to keep armed and unarmed ships in separate
// formations.
int32_t TotalAttack(classStarShip* ship) {
    return ship->GetAttack(kWeaponMassDriver) + ship->GetAttack(kWeaponBeam) + ship->GetAttack(kWeaponMissile);
}

} // namespace

// The pose a replay puts back: each mesh frame's own matrix (the break-up moves them) kept in its
// saved matrix, which D3DXFRAME_EX::Reset restores. A spinning component keeps its saved matrix: the
// ship poses it from that rest (with its turn and scale) every frame, so its pose needs no keeping
// and a posed matrix there would turn it twice.
void SaveGraphicPose(CShipGraphic& graphic) {
    std::vector<const D3DXFRAME_EX*> spinning;
    for (const auto& entry : graphic.GetPlacements()) {
        if (entry.second.animationType != 0 && entry.second.attached != nullptr) {
            spinning.push_back(entry.second.attached);
        }
    }
    for (D3DXFRAME_EX* frame : graphic.GetMeshFrames()) {
        if (std::find(spinning.begin(), spinning.end(), frame) == spinning.end()) {
            frame->matSaved = frame->TransformationMatrix;
        }
    }
}

void RestoreGraphicPose(CShipGraphic& graphic) {
    for (D3DXFRAME_EX* frame : graphic.GetMeshFrames()) {
        // Spinning frames are restored too: their saved matrix is still the rest pose, from which
        // the ship turns them again on its next frame.
        frame->TransformationMatrix = frame->matSaved;
    }
}

CFleetCombat* CFleetCombat::Current() {
    return CurrentCombat();
}

// The clock gives each battle its own default seed; Initialize feeds it to the presentation
// stream, so the same seed repeats the same draws.
CFleetCombat::CFleetCombat() : m_seed(static_cast<uint32_t>(std::time(nullptr))) {}

CFleetCombat::~CFleetCombat() {
    // Cleared only when it still points here, because a battle initialized later may have taken
    // the place.
    if (CurrentCombat() == this) {
        CurrentCombat() = nullptr;
    }
    // The rounds, volleys and camera point at this battle: none may run after it.
    if (m_manager != nullptr) {
        // The camera goes before the processes are deleted, and ForgetEverything calls
        // ReleaseCamera once more, so that method must bear being called twice.
        ReleaseCamera();
        m_manager->DeleteAllProcesses(true);
    }
    m_closing = true;
    ForgetEverything();
}

// Gives back what the battle holds, attachments before the ship nodes they belong to. Each node is
// taken from its parent before its reference is dropped, so the scene does not go on showing it.
// The scene, manager and ship pointers from SetUp are left alone.
void CFleetCombat::ForgetEverything() {
    ReleaseCamera();
    for (EngineTrailEntry& entry : m_trails) {
        if (entry.trailNode != nullptr) {
            if (ISceneNode* parent = entry.trailNode->GetParent()) {
                parent->RemoveChild(entry.trailNode);
            }
            entry.trailNode->Release();
        }
        // A trail entry holds a reference to its ship node as well, apart from the one in
        // m_ownedNodes.
        if (entry.shipNode != nullptr) {
            entry.shipNode->Release();
        }
    }
    m_trails.clear();
    for (auto& [node, particles] : m_engineParticles) {
        for (ISceneNode* particle : particles) {
            if (ISceneNode* parent = particle->GetParent()) {
                parent->RemoveChild(particle);
            }
            particle->Release();
        }
    }
    m_engineParticles.clear();
    for (CombatShipTrack& track : m_tracks) {
        if (track.path != nullptr) {
            track.path->Release();
        }
    }
    m_tracks.clear();
    m_trackIndex.clear();
    // The damage indicators of this battle's nodes go with it: they keep plain ship pointers.
    if (m_ownGraphics) {
        // The battle's own graphics object serves nobody else, so it can be emptied at once; one
        // handed in from outside forgets only this battle's nodes.
        m_ownGraphics->ForgetAll();
    } else if (auto* shown = dynamic_cast<CShipVolleyGraphics*>(m_graphics)) {
        // Needs m_nodeShips, so it must run before that map is cleared below.
        for (auto& [node, ship] : m_nodeShips) {
            shown->ForgetNode(node);
        }
    }
    for (ISceneNode* node : m_ownedNodes) {
        if (ISceneNode* parent = node->GetParent()) {
            parent->RemoveChild(node);
        }
        node->Release();
    }
    m_ownedNodes.clear();
    // The formations are also in m_ownedNodes and were released just above, so these lists are
    // cleared without a second Release. The same goes for the ship, asteroid and planet nodes.
    m_attackerFormations.clear();
    m_defenderFormations.clear();
    m_nodeFormations.clear();
    m_shipNodes.clear();
    m_nodeShips.clear();
    m_asteroids.clear();
    m_planetNode = nullptr;
    m_cameraSubject = m_cameraTarget = nullptr;
}

// Stores the pointers and builds nothing; Initialize must follow.
void CFleetCombat::SetUp(CProcessManager* manager, classStarShip* attacker, classStarShip* defender,
                         classPlanet* planet, IScene* scene, ICamera* camera, IFleetCombatScreen* screen) {
    m_manager = manager;
    m_attacker = attacker;
    m_defender = defender;
    m_planet = planet;
    m_scene = scene;
    // Without a camera of its own the battle takes the scene's, and without a scene it has none.
    m_camera = camera != nullptr ? camera : (scene != nullptr ? scene->GetCamera() : nullptr);
    m_screen = screen;
}

// Creates a graphics object on first use when none was set. m_ownGraphics is filled only in that
// case, and ForgetEverything tells the two cases apart by it.
IVolleyGraphics& CFleetCombat::Graphics() {
    if (m_graphics == nullptr) {
        m_ownGraphics = std::make_unique<CShipVolleyGraphics>();
        m_graphics = m_ownGraphics.get();
    }
    return *m_graphics;
}

// Gives a fleet and a single ship the same form: a lone ship becomes a list of one, null an empty
// list, and null members of a fleet are left out.
std::vector<classStarShip*> CFleetCombat::MembersOf(classStarShip* ship) const {
    std::vector<classStarShip*> out;
    if (ship == nullptr) {
        return out;
    }
    if (ship->IsFleet()) {
        for (classStarShip* member : static_cast<CFleet*>(ship)->GetMembers()) {
            if (member != nullptr) {
                out.push_back(member);
            }
        }
    } else {
        out.push_back(ship);
    }
    return out;
}

// Returns a node already under the scene's root and listed in m_ownedNodes, or null for a ship
// with neither a factory nor a design. Needs m_scene, which Initialize checks before building the
// fleets.
ISceneNode* CFleetCombat::CreateShipNode(classStarShip* ship) {
    ISceneNode* node = nullptr;
    if (m_nodeFactory) {
        node = m_nodeFactory(m_scene, ship);
    } else if (ship->GetDesign() != nullptr) {
        const classCivilization* civ = CivilizationOfSlot(ship->GetOwner());
        const char* style = civ != nullptr ? civ->GetShipStylePrefix() : nullptr;
        CShipGraphic* graphic = CreateShipGraphicFromDesign(m_scene, 0, 0, ship->GetDesign(),
                                                            style != nullptr ? style : "S0", ship->GetId(), false);
        if (graphic != nullptr) {
            // The ship gets frames of its own, since BuildFleet saves a replay pose only for a
            // graphic that owns its frames.
            graphic->CloneFrames();
            graphic->SetAnimationSpeed(0.15f);
            if (civ != nullptr) {
                const gfx::Color colour = gfx::Color::FromArgb(GetCivilizationColor(*civ));
                graphic->SetColor(0, &colour);
            }
        }
        node = graphic;
    }
    if (node == nullptr) {
        return nullptr;
    }
    // The id keeps the node names of two ships with the same name apart.
    const std::string name = "FleetCombat_" + std::to_string(ship->GetId()) + "_" + ship->GetName();
    node->SetName(name.c_str());
    if (ISceneNode* root = m_scene->GetRoot()) {
        root->AddChild(node);
    }
    node->InvalidateBounds();
    // The creation reference passes to this list, which is why a node factory must hand over one
    // that the battle may release.
    m_ownedNodes.push_back(node);
    return node;
}

// Returns an empty formation under the root, or null when it cannot be made. The first one of a
// fleet keeps the vee and skips the draw for its kind; the mirror draw is made for it as well.
CFleetFormation* CFleetCombat::CreateFormation(bool first) {
    auto* formation = new (std::nothrow) CFleetFormation();
    if (formation == nullptr) {
        return nullptr;
    }
    formation->AddRef();
    // A random kind from the presentations' stream (1 to 5; 6 itself is the vee).
    int32_t kind = kFormationVee;
    if (!first) {
        kind = static_cast<int32_t>(PresentationRandomRange(1.0f, 6.0f));
        kind = kind >= kFormationRandom ? kFormationVee : kind;
    }
    // A kind the formation refuses falls back to the vee; if that is refused too, the reference
    // taken above is given back.
    if (!formation->SetFormation(kind) && !formation->SetFormation(kFormationVee)) {
        formation->Release();
        return nullptr;
    }
    // Draws below 5 out of a range of 10 mirror the formation, so about half of them are.
    if (PresentationRandomRange(0.0f, 10.0f) < 5.0f) {
        formation->Mirror();
    }
    if (ISceneNode* root = m_scene->GetRoot()) {
        root->AddChild(formation);
    }
    // Held still while the battle is set up; the scene's first activation or pause releases it.
    formation->SetPaused(true);
    m_ownedNodes.push_back(formation);
    return formation;
}

void CFleetCombat::AppendFormation(int32_t side, CFleetFormation* formation) {
    (side == 1 ? m_attackerFormations : m_defenderFormations).push_back(formation);
}

// Brings a node's damage indicator to the damage the ship had before the battle, by applying only
// the difference to what it already shows.
void CFleetCombat::ApplyShownDamage(classStarShip* ship, ISceneNode* node, int32_t preBattleDamage) {
    auto* shown = dynamic_cast<CShipVolleyGraphics*>(&Graphics());
    CShipDamageIndicator* indicator = shown != nullptr ? shown->GetDamageIndicator(node) : nullptr;
    if (indicator == nullptr) {
        return;
    }
    indicator->SaveEffects();
    if (preBattleDamage <= 0) {
        // No earlier damage means a clean indicator, whatever it showed before.
        indicator->Clear(true);
        return;
    }
    const int32_t showing = indicator->GetShownDamage();
    if (showing == preBattleDamage) {
        return;
    }
    const int32_t saved = ship->nDamage;
    // The battle's outcome is already in nDamage, so the earlier value is put in just for this
    // step. With 80 after the battle, 30 before it and 10 showing, the process runs with nDamage
    // at 30 and a change of 20, and then 80 is put back.
    ship->nDamage = preBattleDamage;
    CApplyDamageProcess apply(&Graphics(), ship, preBattleDamage - showing, -1, 0, node);
    // Called by hand on a local object, so the damage is on the model at once and no process
    // manager is involved.
    apply.OnInitialize();
    ship->nDamage = saved;
}

// Splits one side into formations of like ships. Ships come sorted by hull class, and a new
// formation starts when the current one is full, when the class changes, or when armed ships meet
// unarmed ones. A null fleet gives no formations.
void CFleetCombat::BuildFleet(classStarShip* fleet, int32_t side) {
    std::vector<classStarShip*> ships = MembersOf(fleet);
    std::map<classStarShip*, ISceneNode*> nodes;
    for (classStarShip* ship : ships) {
        // The nodes must exist before the sort, because the hull class is read from a node's
        // graphic.
        nodes[ship] = CreateShipNode(ship);
    }
    // The stable sort keeps ships of one class in their fleet order, so the same fleet and seed
    // fill the formations alike.
    std::stable_sort(ships.begin(), ships.end(), [&](classStarShip* a, classStarShip* b) {
        return SortingHullClass(nodes[a]) < SortingHullClass(nodes[b]);
    });
    CFleetFormation* current = CreateFormation(true);
    int32_t hullClass = kHullNone;
    int32_t armed = -1;
    auto* shown = dynamic_cast<CShipVolleyGraphics*>(&Graphics());
    for (classStarShip* ship : ships) {
        if (current == nullptr) {
            break;
        }
        if (current->IsFull()) {
            AppendFormation(side, current);
            current = CreateFormation(false);
            // Back to the "nothing yet" values, so the next ship sets the class and scale of the
            // new formation instead of being compared with the last one.
            hullClass = kHullNone;
            armed = -1;
            if (current == nullptr) {
                break;
            }
        }
        ISceneNode* node = nodes[ship];
        if (node == nullptr) {
            continue;
        }
        gfx::Matrix facing = gfx::Matrix::Identity();
        if (side == 2) {
            // Half a turn makes the defenders face the attackers.
            gfx::MatrixRotationY(&facing, kCombatPi);
        }
        node->SetLocalTransform(&facing);
        current->AddShip(ship, node);
        const int32_t design = ship->nBattleStartMaxHitPoints > 0 ? ship->nBattleStartMaxHitPoints : ship->nHitPoints;
        // The battle is resolved before it is shown: the ship's damage is its damage after it, and
        // the damage it came in with is the one kept at the battle's start.
        const int32_t before = std::clamp(ship->nBattleStartDamage, 0, std::max(ship->nDamage, 0));
        // A design of 0 hit points shows no damage rather than a division by zero.
        const int32_t percent = design > 0 ? std::min(before * 100 / design, 99) : 0;
        // The percentage stops at 99: 50 damage on 200 hit points is listed as 25, and 200 on 200
        // as 99 rather than 100.
        Screen().AddShipToList(side, ship, percent);
        m_shipNodes[ship] = node;
        m_nodeShips[node] = ship;
        m_preBattleDamage[ship] = before;
        if (shown != nullptr && shown->GetDamageIndicator(node) == nullptr) {
            shown->SetShipOfNode(node, ship, m_scene);
        }
        const int32_t shipClass = HullClassOfNode(node);
        const int32_t attack = TotalAttack(ship);
        if (CShipGraphic* graphic = CShipVolleyGraphics::AsShipGraphic(node)) {
            // Fitted before the pose is saved and the extent measured, so both belong to the size
            // that is shown.
            graphic->FitToSize(100.0f, false);
            if (!GameFolders().Preferences().GetInt("GameOptions", "NoEngineTrails", 0)) {
                AddEngineEffects(ship, node);
            }
            // The pose a replay returns the ship to, components turned on their hardpoints included.
            if (graphic->OwnsFrames()) {
                SaveGraphicPose(*graphic);
            }
        }
        // The extent later sets the asteroid spacing, and the hull scale the gap between the
        // fleets, so both must cover both fleets before the layout.
        m_largestExtent = std::max(m_largestExtent, LargestRange(node));
        m_largestHullScale = std::max(m_largestHullScale, HullScaleFactor(shipClass));
        // A negative value means that no ship has been seen yet; the first ship is thus compared
        // with itself and cannot split the formation over its weapons.
        if (armed < 0) {
            armed = attack;
        }
        if (hullClass == kHullNone && shipClass != kHullNone) {
            // The first ship with a known class sets the formation's scale, and a class change
            // below starts another formation, so one scale fits its ships.
            ScaleFormationForHull(*current, shipClass);
            hullClass = shipClass;
        }
        // Only zero against non-zero attack matters: 12 followed by 30 stays together, 12 followed
        // by 0 starts a new formation.
        if ((hullClass != kHullNone && hullClass != shipClass) || ((attack != 0) != (armed != 0))) {
            if (!current->IsEmpty()) {
                AppendFormation(side, current);
            }
            current = CreateFormation(false);
            if (current == nullptr) {
                break;
            }
            hullClass = shipClass;
            if (shipClass != kHullNone) {
                ScaleFormationForHull(*current, shipClass);
            }
        }
        armed = attack;
        ApplyShownDamage(ship, node, before);
        m_nodeFormations[node] = current;
        if (ship->IsStarbase()) {
            gfx::Matrix scale;
            gfx::MatrixScaling(&scale, 10.0f, 10.0f, 10.0f);
            gfx::Matrix turn;
            gfx::MatrixRotationY(&turn, PresentationRandomRange(0.0f, 2.0f * kCombatPi));
            // Takes the place of the facing set earlier: a starbase is ten times as large and
            // stands at a random angle.
            gfx::Matrix both = scale * turn;
            node->SetLocalTransform(&both);
            current->AddShip(ship, node);
            // The lock is also what LayOutFormations goes by when it sets a starbase's formation
            // back.
            current->Lock();
        } else {
            current->AddShip(ship, node);
        }
    }
    // The loop appends a formation only when it moves on to another, so the last one is added
    // here.
    if (current != nullptr && !current->IsEmpty()) {
        AppendFormation(side, current);
    }
}

// Places formations along x in rows that climb in y and step away from the enemy in z, then
// centres each fleet. Both fleets must be built first, since the gap depends on the largest hull
// of either.
void CFleetCombat::LayOutFormations() {
    // A largest hull scale of 2 gives a gap of 450.
    m_fleetGap = (m_largestHullScale + 1.0f) * 150.0f;
    CBoundBox fleetBounds[2];
    for (int32_t side = 1; side <= 2; ++side) {
        const std::vector<CFleetFormation*>& list = side == 1 ? m_attackerFormations : m_defenderFormations;
        // Attackers stand back towards -z, defenders beyond the gap towards +z.
        const float direction = side == 1 ? -1.0f : 1.0f;
        float x = 0.0f, height = 0.0f, rowHeight = 0.0f, rowDepth = 0.0f, largestDepth = 0.0f;
        // The defenders start from the attackers' reach, so side 1 has to be laid out first.
        float z = side == 1 ? 0.0f : m_attackerReach + m_fleetGap;
        bool firstInRow = true;
        float reach = 0.0f;
        for (CFleetFormation* formation : list) {
            if (formation->IsLocked()) {
                // The step stays in z, so formations after a starbase in the list stand back as
                // well.
                z += direction * kStarbaseSetBack;
            }
            if (!firstInRow) {
                gfx::Matrix identity = gfx::Matrix::Identity();
                formation->SetLocalTransform(&identity);
                formation->ApplyPositions();
                formation->UpdateExtents();
                // Measured at the origin first, so its left edge can be put at x: with x at 140
                // and the edge at -50, x becomes 190 and the edge lands on 140.
                x -= FormationBox(*formation).Lo().x;
            }
            SetFormationTranslation(*formation, gfx::Vec3(x, height, z));
            // The box below is read from the members' node matrices, so the new translation has to
            // be applied to them first.
            formation->ApplyPositions();
            formation->UpdateExtents();
            const CBoundBox box = FormationBox(*formation);
            const float width = box.IsEmpty() ? 0.0f : box.Range(0);
            const float fHeight = box.IsEmpty() ? 0.0f : box.Range(1);
            const float depth = box.IsEmpty() ? 0.0f : box.Range(2);
            x += width + kFormationGap;
            rowHeight = std::max(rowHeight, fHeight);
            rowDepth = std::max(rowDepth, depth);
            largestDepth = std::max(largestDepth, depth);
            firstInRow = false;
            if (x > kRowWidth) {
                x = 0.0f;
                height += rowHeight + kFormationGap;
                firstInRow = true;
                // A row 60 high and 200 deep puts the next one 100 higher and 140 further back.
                z += direction * (rowDepth * 0.5f + kFormationGap);
                rowHeight = rowDepth = 0.0f;
            }
            // Measured from the world's origin for both sides, so the defenders' reach includes
            // the attackers' reach and the gap. An attacker at z -140 with a depth of 200 gives
            // 340.
            reach = std::max(reach, side == 1 ? largestDepth - z : largestDepth + z);
            fleetBounds[side - 1].Union(box);
        }
        (side == 1 ? m_attackerReach : m_defenderReach) = reach;
    }
    // Each fleet centred on x.
    for (int32_t side = 1; side <= 2; ++side) {
        if (fleetBounds[side - 1].IsEmpty()) {
            continue;
        }
        // A fleet reaching from -50 to 950 has its centre at 450, so each of its formations moves
        // by -450; the spacing between them is kept.
        const float centre = fleetBounds[side - 1].Mid().x;
        for (CFleetFormation* formation : side == 1 ? m_attackerFormations : m_defenderFormations) {
            gfx::Matrix m;
            formation->GetLocalTransform(&m);
            m(3, 0) -= centre;
            formation->SetLocalTransform(&m);
            formation->ApplyPositions();
        }
    }
}

// Needs both reaches and the fleet gap, so it runs after LayOutFormations. Without a planet or a
// planet factory there is no backdrop, and no random numbers are drawn.
void CFleetCombat::CreatePlanetBackdrop() {
    m_planetNode = nullptr;
    if (m_planet == nullptr || !m_planetFactory || m_scene == nullptr) {
        return;
    }
    ISceneNode* node = m_planetFactory(m_scene, m_planet);
    if (node == nullptr) {
        return;
    }
    if (auto* lit = dynamic_cast<CPlanetoidGraphic*>(node)) {
        gfx::Vec3 light(1.0f, -1.0f, 0.0f);
        gfx::Vec3Normalize(&light, &light);
        lit->SetLightDirection(&light);
    }
    node->SetName(("FleetCombat_Planet_" + m_planet->GetName()).c_str());
    // The graphic's own half extent is its display scale; the backdrop is 100 times the map's size.
    CBoundBox box;
    node->GetBounds(&box);
    // Half the longest side, or 1 for a graphic without bounds, so the distance below stays
    // usable.
    const float displayScale = box.IsEmpty() ? 1.0f : 0.5f * std::max({box.Range(0), box.Range(1), box.Range(2)});
    constexpr float kBackdropScale = 100.0f;
    constexpr float kBackdropDistance = 1200.0f;
    const float x = PresentationRandomRange(-1500.0f, 1500.0f);
    const float y = PresentationRandomRange(-400.0f, 400.0f);
    // Behind the attackers when the planet is theirs, else behind the defenders.
    const bool attackers = m_attacker != nullptr && m_planet->GetOwner() == m_attacker->GetOwner();
    // The planet's scaled radius is part of the distance, which keeps its near side 1200 behind
    // the fleet. A display scale of 2 and an attackers' reach of 300 give -200 - 300 - 1200 =
    // -1700.
    const float z = attackers ? -kBackdropScale * displayScale - m_attackerReach - kBackdropDistance
                              : kBackdropScale * displayScale + m_defenderReach + m_fleetGap + kBackdropDistance;
    gfx::Matrix scale, at;
    gfx::MatrixScaling(&scale, kBackdropScale, kBackdropScale, kBackdropScale);
    gfx::MatrixTranslation(&at, x, y, z);
    gfx::Matrix m = scale * at;
    node->SetLocalTransform(&m);
    if (ISceneNode* root = m_scene->GetRoot()) {
        root->AddChild(node);
    }
    m_ownedNodes.push_back(node);
    m_planetNode = node;
}

// Scatters asteroids when the defender's tile holds an asteroid field, or when there is no
// defender at all. A defender without a galaxy to look in gets none.
void CFleetCombat::PlaceAsteroids(float spacing) {
    m_asteroids.clear();
    bool field = m_defender == nullptr;
    if (const classGalaxy* galaxy = GetGalaxy(); galaxy != nullptr && m_defender != nullptr) {
        // The galaxy's list ends at the first null field.
        for (int32_t i = 0; CAsteroidField* f = galaxy->GetAsteroidField(i); ++i) {
            field = field || (f->GetTileX() == m_defender->GetTileX() && f->GetTileY() == m_defender->GetTileY());
        }
    }
    if (!field) {
        return;
    }
    // The draw is cut to a whole number before 3 is taken off: 6.0 gives 3 asteroids and 17.9
    // gives 14.
    int32_t count = static_cast<int32_t>(PresentationRandomRange(6.0f, 18.0f)) - 3;
    if (count < 0 || count > 15) {
        count = 0;
    }
    for (int32_t i = 0; i < count; ++i) {
        CombatAsteroid asteroid;
        // The remainder picks one of five models, Asteroid_0.x to Asteroid_4.x.
        const std::string file = "Asteroid_" + std::to_string(PresentationRand() % 5) + ".x";
        ISceneNode* node = m_asteroidFactory ? m_asteroidFactory(m_scene, file) : nullptr;
        gfx::Vec3 p(PresentationRandomRange(-250, 250), PresentationRandomRange(-250, 250),
                    PresentationRandomRange(-250, 250));
        for (const CombatAsteroid& earlier : m_asteroids) {
            gfx::Vec3 d = p - earlier.position;
            const float length = gfx::Vec3Length(&d);
            if (length < spacing) {
                if (length < 0.0001f) {
                    // Two centres at the same point have no direction between them, so z is used
                    // instead of dividing by zero.
                    d = gfx::Vec3(0, 0, 1);
                } else {
                    d = d / length;
                }
                // Pushed out along the line between the two: with a spacing of 80 it ends 100 from
                // the earlier one. Later comparisons start from the moved point.
                p = earlier.position + d * (1.25f * spacing);
            }
        }
        // Drawn even when there is no node, so a missing model does not shift the random numbers
        // for the rest of the set-up.
        const float rx = PresentationRandomRange(-kCombatPi, kCombatPi);
        const float ry = PresentationRandomRange(-kCombatPi, kCombatPi);
        const float s = PresentationRandomRange(1.0f, 2.0f);
        if (node != nullptr) {
            gfx::Matrix t, ax, ay, sc;
            gfx::MatrixTranslation(&t, p.x, p.y, p.z);
            gfx::MatrixRotationX(&ax, rx);
            gfx::MatrixRotationY(&ay, ry);
            gfx::MatrixScaling(&sc, s, s, s);
            gfx::Matrix m = t * ax * ay * sc;
            node->SetLocalTransform(&m);
            // Read back from the matrix because the turns and the scale come after the translation
            // and move the point too: x 100 with no turn and a scale of 2 ends at 200.
            asteroid.position = gfx::Vec3(m(3, 0), m(3, 1), m(3, 2));
            CBoundBox box;
            node->GetBounds(&box);
            // Half of the scaled half extent: a longer side of 60 at scale 2 gives 30.
            asteroid.radius = box.IsEmpty() ? 0.0f : std::max(box.Range(1), box.Range(2)) * s * 0.25f;
            asteroid.node = node;
            if (ISceneNode* root = m_scene->GetRoot()) {
                root->AddChild(node);
            }
            m_ownedNodes.push_back(node);
        }
        // An asteroid without a node is kept as well, with the values of a fresh record.
        m_asteroids.push_back(asteroid);
    }
}

void CFleetCombat::AddStarBackground() {
    IniSettings& preferences = GameFolders().Preferences();
    const int32_t stars = preferences.GetInt("Display", "BackgroundStars", 1000);
    // The last test rejects a count whose three quarters round down to nothing: 1 star gives 0 and
    // is refused, 2 give 1 and pass.
    if (preferences.GetInt("Video", "GfxForceNoPointSprites", 0) == 1 || stars <= 0 ||
        static_cast<int32_t>(0.75f * static_cast<float>(stars)) < 1) {
        return;
    }
    CStarbox* sky = CreateStarbox(m_scene, stars, 0, false);
    if (sky == nullptr) {
        return;
    }
    if (ISceneNode* root = m_scene->GetRoot()) {
        root->AddChild(sky);
    }
    m_ownedNodes.push_back(sky);
}

// Needs SetUp first. Without a scene it skips the fleets, rounds and camera, and only clears the
// lists and picks the battle log.
void CFleetCombat::Initialize() {
    CurrentCombat() = this;
    Screen().ClearShipLists();
    m_nodeFormations.clear();
    m_shipNodes.clear();
    m_nodeShips.clear();
    m_volleysLeft.clear();
    if (m_scene != nullptr) {
        // Seeded before anything draws, so a battle given the same seed and the same ships is laid
        // out the same way.
        SeedPresentationRandom(m_seed);
        if (m_starBackground) {
            AddStarBackground();
        }
        // The order from here matters: the fleets give extents and hull scale, the layout uses
        // them and gives the reaches, the planet needs the reaches and the asteroids the largest
        // extent.
        BuildFleet(m_attacker, 1);
        BuildFleet(m_defender, 2);
        LayOutFormations();
        CreatePlanetBackdrop();
        PlaceAsteroids(1.25f * m_largestExtent);
        SeparateShips();
        ChooseFleetDrift();
        PlanShipPaths(false, 100);
        Update(0.001f);
        StartRounds();
    }
    m_logShip = m_attacker;
    // The attacker's log is preferred; the defender's is used only when the attacker has no
    // entries and the defender has some.
    if ((m_attacker == nullptr || m_attacker->GetBattleLogCount() == 0) && m_defender != nullptr &&
        m_defender->GetBattleLogCount() > 0) {
        m_logShip = m_defender;
    }
    // The cursor starts one past the last entry of the chosen log.
    m_logCursor = m_logShip != nullptr ? m_logShip->GetBattleLog().size() : 0;
    if (m_scene != nullptr) {
        if (ISceneNode* root = m_scene->GetRoot()) {
            CBoundBox box;
            box.Set(gfx::Vec3(-150000, -150000, -150000), gfx::Vec3(150000, 150000, 150000));
            root->SetLocalBounds(&box);
            root->UpdateBounds();
        }
        CreateCamera(true);
    }
    CountShipVolleys();
}

void CFleetCombat::SetSceneActive(bool active) {
    m_sceneActive = active;
    Screen().SetScenePaused(!active);
    for (const auto* list : {&m_attackerFormations, &m_defenderFormations}) {
        for (CFleetFormation* formation : *list) {
            // Lets the formations go whichever value came in, ending the hold from
            // CreateFormation; a pause is passed on through the screen alone.
            formation->SetPaused(false);
        }
    }
}

void CFleetCombat::ResetFrameAverage() {
    m_averageFrameTime = 0.0f;
    m_frameCount = 0;
    m_frameTimeSum = 0.0f;
}

// Brings each indicator to the ship's damage after the battle by applying what is missing: 20
// shown and 50 final adds 30. Indicators already right are skipped, so a second call changes
// nothing once the first has taken effect.
void CFleetCombat::ApplyFinalDamage() {
    auto* shown = dynamic_cast<CShipVolleyGraphics*>(&Graphics());
    if (shown == nullptr) {
        return;
    }
    for (auto& [ship, node] : m_shipNodes) {
        CShipDamageIndicator* indicator = shown->GetDamageIndicator(node);
        if (indicator != nullptr && indicator->GetShownDamage() != ship->nDamage) {
            CApplyDamageProcess apply(&Graphics(), ship, ship->nDamage - indicator->GetShownDamage(), -1, 0, node);
            apply.OnInitialize();
        }
    }
}

// Looks only at the root's direct children, which is where CreateShipNode puts the ships. Graphics
// that do not own their frames are passed over, as in BuildFleet.
void CFleetCombat::SaveShipPoses(IScene* scene) {
    ISceneNode* root = scene != nullptr ? scene->GetRoot() : nullptr;
    for (int32_t i = 0; root != nullptr && i < root->GetChildCount(); ++i) {
        CShipGraphic* graphic = CShipVolleyGraphics::AsShipGraphic(root->GetChild(i));
        if (graphic != nullptr && graphic->OwnsFrames()) {
            SaveGraphicPose(*graphic);
        }
    }
}

classStarShip* CFleetCombat::GetShipOfNode(ISceneNode* node) const {
    auto it = m_nodeShips.find(node);
    return it != m_nodeShips.end() ? it->second : nullptr;
}

ISceneNode* CFleetCombat::GetNodeOfShip(classStarShip* ship) const {
    auto it = m_shipNodes.find(ship);
    return it != m_shipNodes.end() ? it->second : nullptr;
}

// A ship without an entry counts as having no volleys left.
int32_t CFleetCombat::GetVolleysLeft(classStarShip* ship) const {
    auto it = m_volleysLeft.find(ship);
    return it != m_volleysLeft.end() ? it->second : 0;
}

// Joins the boxes around the tracked ships that are not hidden. When nothing is counted the
// minimum stays at 9999 and the maximum at -9999, so a caller can tell by the minimum lying above
// the maximum.
void CFleetCombat::GetVisibleShipBounds(gfx::Vec3& minimum, gfx::Vec3& maximum) const {
    minimum = gfx::Vec3(9999, 9999, 9999);
    maximum = gfx::Vec3(-9999, -9999, -9999);
    for (const CombatShipTrack& track : m_tracks) {
        gfx::Vec3 p;
        float margin = 0.0f;
        if (track.node != nullptr) {
            if (track.node->IsHidden()) {
                continue;
            }
            p = Translation(track.node);
            // The ship's radius plus 10 on every side: at x 100 with a radius of 40 the box runs
            // from 50 to 150.
            margin = track.radius + 10.0f;
        }
        minimum = gfx::Vec3(std::min(minimum.x, p.x - margin), std::min(minimum.y, p.y - margin),
                            std::min(minimum.z, p.z - margin));
        maximum = gfx::Vec3(std::max(maximum.x, p.x + margin), std::max(maximum.y, p.y + margin),
                            std::max(maximum.z, p.z + margin));
    }
}

float CFleetCombat::HullScaleOfNode(ISceneNode* node) {
    CShipGraphic* graphic = CShipVolleyGraphics::AsShipGraphic(node);
    // A node that is not a ship graphic gets the neutral factor 1.
    return graphic != nullptr ? HullScaleFactor(graphic->GetHullSizeClass()) : 1.0f;
}
