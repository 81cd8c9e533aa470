// Selection markers, the planets' launch points and launch-direction preview, the fog colours and
// the range border of the selected ship. Markers and quads are hidden and reused, never destroyed
// while a map is shown.
#include "Civs/GameView.h"
#include "MapView/3DWindow.h"

#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/XRObject.h"
#include "Graphics/FOWGraphic.h"
#include "Graphics/GraphicsUtilities.h"
#include "Graphics/ZOCGraphic.h"
#include "Ships/Starbase.h"
#include "Ships/StarShip.h"

#include "Rendra/BoundBox.h"
#include "Rendra/QuadNode.h"
#include "Rendra/Scene.h"

#include "Foundation/DebugLog.h"
#include "Platform/Gfx/GfxMath.h"

#include <cstdio>

namespace {

constexpr float kMarkerPi = 3.14159265358979f;

// The civilization's main colour with the alpha given, or white with that alpha without one.
gfx::Color CivMainColour(int32_t slot, float scale, float alpha) {
    if (slot < 0 || slot >= kMaxCivs || GameView::Civ(slot) == nullptr) {
        // The fallback ignores scale: a caller asking for 0.8 still gets full white. With a
        // civilization the scale dims red, green and blue but not the alpha.
        return {1.0f, 1.0f, 1.0f, alpha};
    }
    const gfx::Color colour = CivilizationColour(slot);
    return {scale * colour.r, scale * colour.g, scale * colour.b, alpha};
}

// Replaces the node's whole local transform, so a rotation set earlier is lost and the position is
// absolute within the parent, not added to the old one.
void SetTranslation(ISceneNode* node, float x, float y, float z) {
    gfx::Matrix t;
    gfx::MatrixTranslation(&t, x, y, z);
    node->SetLocalTransform(&t);
}

// The (dx, dy) tile step of a direction code 0-7.
void DirectionStep(int32_t direction, float& dx, float& dy) {
    Vec3 step;
    GetDirectionVector(step, direction);
    dx = step.x;
    dy = step.y;
}

} // namespace

// Finds the object's entry or adds one holding -1, which stands for no marker yet. The key pairs
// kind with id, so a ship and a planet with the same id stay apart. Callers write the slot through
// the reference, so it must not be used once the entry is erased.
int32_t& C3DWindow::MarkerSlot(const XRObject* object) {
    auto [it, added] = m_markerSlots.try_emplace({object->GetKind(), object->GetId()}, -1);
    return it->second;
}

// Selecting hangs a marker quad under the object's sector node; deselecting hides it and forgets
// the slot, which frees the quad for another object. Both paths finish by refreshing the range
// border, which reads the galaxy's selected ship and not this object, so that selection must be up
// to date before the call.
void C3DWindow::UpdateSelectionMarker(XRObject* object, bool selected) {
    if (object == nullptr || object->InBounds() == 0 || m_scene == nullptr) {
        return;
    }
    const int32_t sx = object->GetSectorX();
    const int32_t sy = object->GetSectorY();
    const Vec3& at = object->GetPosition();
    // Markers are children of a sector node, so they need the position inside the sector: in
    // sector column 2, twice kSectorSize is taken off x.
    const float localX = at.x - static_cast<float>(sx * kSectorSize);
    const float localY = at.y - static_cast<float>(sy * kSectorSize);
    const int32_t kind = object->GetKind();
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (!selected) {
        // For an object that was never marked this adds an entry of -1; the range check then skips
        // the hiding and the erase below removes the entry again.
        int32_t& slot = MarkerSlot(object);
        if (slot >= 0 && static_cast<size_t>(slot) < m_markers.size() && m_markers[static_cast<size_t>(slot)]) {
            m_markers[static_cast<size_t>(slot)]->SetHidden(true);
        }
        m_markerSlots.erase({kind, object->GetId()});
        // The two preview quads are shared by all planets, so deselecting a planet hides both
        // without asking which one was in use.
        if (kind == kKindPlanet) {
            if (m_launchPreviewS != nullptr) {
                m_launchPreviewS->SetHidden(true);
            }
            if (m_launchPreviewSW != nullptr) {
                m_launchPreviewSW->SetHidden(true);
            }
        }
        if (kind == kKindShip) {
            ShowZoneHighlight(static_cast<classStarShip*>(object), false, 0.0f, 0.0f);
            if (mapper != nullptr) {
                mapper->QueueTileSort(object->GetTileX(), object->GetTileY());
            }
        }
        UpdateRangeBorder();
        return;
    }
    if (kind == kKindShip) {
        ShowZoneHighlight(static_cast<classStarShip*>(object), true, localX, localY);
        if (mapper != nullptr) {
            mapper->QueueTileSort(object->GetTileX(), object->GetTileY());
        }
    }
    if (kind == kKindPlanet && MapViewDisplaySettings().showPlanetLaunchDir && !m_modes->IsLaunchPointMode() &&
        object->GetOwner() == g_currentPlayer) {
        ShowLaunchPreview(static_cast<classPlanet*>(object));
    }
    int32_t& slot = MarkerSlot(object);
    ISceneNode* marker = nullptr;
    // An object selected again without being deselected keeps its marker and does not take a
    // second one.
    if (slot >= 0 && static_cast<size_t>(slot) < m_markers.size()) {
        marker = m_markers[static_cast<size_t>(slot)];
    }
    // A hidden marker counts as free. That holds because deselecting hides the quad and erases its
    // slot together; hiding a marker while its slot stays recorded would let two objects share it.
    if (marker == nullptr) {
        for (size_t i = 0; i < m_markers.size(); ++i) {
            if (m_markers[i] != nullptr && m_markers[i]->IsHidden()) {
                marker = m_markers[i];
                slot = static_cast<int32_t>(i);
                break;
            }
        }
    }
    if (marker == nullptr) {
        marker = CreateQuad(m_scene, {0.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 100.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, "./gfx/",
                            "selected.dds");
        if (marker == nullptr) {
            return;
        }
        // The size before the push_back is the index the new marker will get: with three markers
        // present it becomes slot 3, named "Selection 3".
        slot = static_cast<int32_t>(m_markers.size());
        char name[40];
        std::snprintf(name, sizeof(name), "Selection %d", slot);
        marker->SetName(name);
        m_markers.push_back(marker);
    }
    // The marker may still hang under the sector of its last object. The temporary reference keeps
    // it alive while RemoveChild takes it out of that parent.
    if (ISceneNode* parent = marker->GetParent()) {
        marker->AddRef();
        parent->RemoveChild(marker);
        marker->Release();
    }
    if (ISceneNode* sector = GetSectorNode(sx, sy)) {
        sector->AddChild(marker);
    }
    marker->SetHidden(false);
    // The map's y runs along the scene's z axis; the scene's y is height, left at 0.
    SetTranslation(marker, localX, 0.0f, localY);
    UpdateRangeBorder();
}

// Uses a pool like the markers' one, with slots kept by ship id. A highlight is shown for a ship
// that can construct a starbase and for a starbase of any type but mining and terror star.
void C3DWindow::ShowZoneHighlight(classStarShip* ship, bool show, float localX, float localY) {
    const classStarbase* starbase = ship->IsStarbase() ? ship->GetStarbase() : nullptr;
    const bool reachShown =
        (starbase != nullptr && starbase->nType != kStarbaseMining && starbase->nType != kStarbaseTerrorStar) ||
        ship->CanConstructStarbase();
    auto found = m_highlightSlots.find(ship->GetId());
    // Hiding comes before the reachShown test, so a ship that no longer qualifies still has its
    // old highlight taken down.
    if (!show) {
        if (found != m_highlightSlots.end()) {
            if (ISceneNode* highlight = GetZoneHighlight(static_cast<size_t>(found->second))) {
                highlight->SetHidden(true);
            }
            m_highlightSlots.erase(found);
        }
        return;
    }
    if (!reachShown || m_scene == nullptr) {
        return;
    }
    ISceneNode* sector = GetSectorNode(ship->GetSectorX(), ship->GetSectorY());
    if (sector == nullptr) {
        return;
    }
    CZOCHighlightGraphic* highlight = nullptr;
    int32_t slot = found != m_highlightSlots.end() ? found->second : -1;
    if (slot >= 0) {
        highlight = static_cast<CZOCHighlightGraphic*>(GetZoneHighlight(static_cast<size_t>(slot)));
    }
    // As with the markers, hidden means free, and the pool grows only when every highlight is in
    // use.
    if (highlight == nullptr) {
        for (size_t i = 0; i < m_zoneHighlights.size(); ++i) {
            if (m_zoneHighlights[i]->IsHidden()) {
                highlight = static_cast<CZOCHighlightGraphic*>(m_zoneHighlights[i]);
                slot = static_cast<int32_t>(i);
                break;
            }
        }
    }
    if (highlight == nullptr) {
        highlight = new CZOCHighlightGraphic();
        // The pool's own reference, which keeps the highlight alive when it is taken out of a
        // sector.
        highlight->AddRef();
        highlight->Init(m_scene);
        slot = static_cast<int32_t>(m_zoneHighlights.size());
        m_zoneHighlights.push_back(highlight);
    }
    if (ISceneNode* parent = highlight->GetParent()) {
        highlight->AddRef();
        parent->RemoveChild(highlight);
        highlight->Release();
    }
    sector->AddChild(highlight);
    highlight->SetHidden(false);
    m_highlightSlots[ship->GetId()] = slot;
    // Built anew on each showing, because a reused highlight still has the shape made for its
    // former ship.
    highlight->Build(ship, ship->CanConstructStarbase());
    SetTranslation(highlight, localX, 0.0f, localY);
}

// Gets the order by adding the node and then adding the other children again behind it: A, B
// becomes A, B, N and then N, A, B. This relies on AddChild moving a child that is already in the
// group to the end. The others are collected first, with a reference each, because the child list
// changes during the moves.
void C3DWindow::MakeFirstChild(ISceneNode* group, ISceneNode* node) {
    std::vector<ISceneNode*> held;
    for (int i = 0; i < group->GetChildCount(); ++i) {
        ISceneNode* child = group->GetChild(i);
        if (child != nullptr && child != node) {
            child->AddRef();
            held.push_back(child);
        }
    }
    group->AddChild(node);
    for (ISceneNode* child : held) {
        group->AddChild(child);
        child->Release();
    }
    group->InvalidateBounds();
    group->UpdateBounds();
}

// Two pictures serve all eight directions: even ones use the S quad, odd ones the SW quad, each
// turned in quarter circles. The quads are made on first use and kept, and nothing is shown unless
// both exist.
void C3DWindow::ShowLaunchPreview(classPlanet* planet) {
    const gfx::Color colour = CivMainColour(g_currentPlayer, 1.0f, 1.0f);
    if (m_launchPreviewS == nullptr) {
        m_launchPreviewS = CreateQuad(m_scene, {0.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 100.0f}, colour, "./gfx/",
                                      "LaunchPointPreviewS.png");
        if (m_launchPreviewS != nullptr) {
            m_launchPreviewS->SetTransparent(true);
        }
    }
    if (m_launchPreviewSW == nullptr) {
        m_launchPreviewSW = CreateQuad(m_scene, {0.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 100.0f}, colour, "./gfx/",
                                       "LaunchPointPreviewSW.png");
        if (m_launchPreviewSW != nullptr) {
            m_launchPreviewSW->SetTransparent(true);
        }
    }
    if (m_launchPreviewS == nullptr || m_launchPreviewSW == nullptr) {
        return;
    }
    const int32_t direction = planet->GetOrbitExitValue();
    float dx = 0.0f, dy = 0.0f;
    DirectionStep(direction, dx, dy);
    ISceneNode* shown = (direction % 2 == 0) ? m_launchPreviewS : m_launchPreviewSW;
    ISceneNode* other = shown == m_launchPreviewS ? m_launchPreviewSW : m_launchPreviewS;
    shown->SetHidden(false);
    gfx::Matrix rotation, translation, m;
    // The integer division drops the odd bit, so a pair of directions shares one turn. Direction 5
    // picks the SW quad and 5 / 2 = 2 quarter turns, half a circle.
    gfx::MatrixRotationY(&rotation, static_cast<float>(direction / 2) * kMarkerPi / 2.0f);
    gfx::MatrixTranslation(&translation, 100.0f * dx, 0.0f, 100.0f * dy);
    // Turns the quad about its own origin first and then moves it one tile of 100 units; in the
    // other order the offset would be turned too.
    gfx::MatrixMultiply(&m, &rotation, &translation);
    shown->SetLocalTransform(&m);
    ISceneNode* group = nullptr;
    // Under the planet's group the offset counts from the planet, so the quad needs no map
    // position.
    if (FindGraphic(planet, &group, nullptr) && group != nullptr) {
        MakeFirstChild(group, shown);
    }
    other->SetHidden(true);
}

// Showing goes through UpdateSelectionMarker, so the display setting, launch point mode and
// ownership are tested again there. With no planet selected, a request to show hides both quads
// instead.
void C3DWindow::SetLaunchPreviewHidden(bool hide) {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (!hide && galaxy != nullptr && galaxy->selectedPlanet != nullptr) {
        UpdateSelectionMarker(galaxy->selectedPlanet, true);
        return;
    }
    if (m_launchPreviewS != nullptr) {
        m_launchPreviewS->SetHidden(true);
    }
    if (m_launchPreviewSW != nullptr) {
        m_launchPreviewSW->SetHidden(true);
    }
}

// Records the planet for TrackLaunchPoint, then hangs the launch point picture under its graphic
// with a smaller quad on the current exit direction. Null clears the record and hides the picture,
// whose child the smaller quad is.
void C3DWindow::ShowLaunchPoints(classPlanet* planet) {
    m_launchObject = planet != nullptr ? MapObjectRef{planet->GetId(), planet->GetKind()} : MapObjectRef{};
    if (planet == nullptr) {
        if (m_launchHighlight != nullptr) {
            m_launchHighlight->SetHidden(true);
        }
        return;
    }
    if (m_scene == nullptr) {
        return;
    }
    const Vec3& at = planet->GetPosition();
    // Made once and moved between planets afterwards. It is 300 units wide, three tiles of 100:
    // the planet's tile and the ring of neighbours around it.
    if (m_launchHighlight == nullptr) {
        m_launchHighlight =
            CreateQuad(m_scene, {at.x - 150.0f, 0.0f, at.y - 150.0f}, {at.x + 150.0f, 0.0f, at.y + 150.0f},
                       CivMainColour(planet->GetOwner(), 0.8f, 0.4f), "./gfx/", "LaunchPoints.png");
        if (m_launchHighlight == nullptr) {
            DebugError("Failed to allocate memory for launch point highlight");
            return;
        }
        SetTranslation(m_launchHighlight, 0.0f, 0.0f, 0.0f);
        m_launchHighlight->SetName("LaunchPointHighlight");
        CBoundBox bounds;
        bounds.Set({-150.0f, 0.0f, -150.0f}, {150.0f, 0.0f, 150.0f});
        m_launchHighlight->SetLocalBounds(&bounds);
        m_launchHighlight->UpdateBounds();
        m_launchHighlight->SetTransparent(true);
    }
    if (m_launchSubHighlight == nullptr) {
        const gfx::Color colour =
            planet->GetOwner() >= 0 && planet->GetOwner() < kMaxCivs && GameView::Civ(planet->GetOwner()) != nullptr
                ? CivMainColour(planet->GetOwner(), 0.8f, 0.55f)
                : gfx::Color{1.0f, 1.0f, 1.0f, 0.4f};
        m_launchSubHighlight = CreateQuad(m_scene, {at.x - 50.0f, 0.0f, at.y - 50.0f},
                                          {at.x + 50.0f, 0.0f, at.y + 50.0f}, colour, nullptr, nullptr);
        if (m_launchSubHighlight == nullptr) {
            DebugError("Failed to allocate memory for launch point highlight");
            return;
        }
        SetTranslation(m_launchSubHighlight, 0.0f, 0.0f, 0.0f);
        m_launchSubHighlight->SetName("LaunchPointSubHighlight");
        CBoundBox bounds;
        bounds.Set({-50.0f, 0.0f, -50.0f}, {50.0f, 0.0f, 50.0f});
        m_launchSubHighlight->SetLocalBounds(&bounds);
        m_launchSubHighlight->SetTransparent(true);
        m_launchHighlight->AddChild(m_launchSubHighlight);
    }
    // Held until the end of the function, so the highlight survives between leaving its old parent
    // and joining the new group. If the planet has no graphic, it stays without a parent.
    m_launchHighlight->AddRef();
    ISceneNode* former = m_launchHighlight->GetParent();
    if (former != nullptr) {
        former->RemoveChild(m_launchHighlight);
    }
    ISceneNode* group = nullptr;
    if (FindGraphic(planet, &group, nullptr) && group != nullptr) {
        MakeFirstChild(group, m_launchHighlight);
        m_launchHighlight->SetHidden(false);
    }
    float dx = 0.0f, dy = 0.0f;
    DirectionStep(planet->GetOrbitExitValue(), dx, dy);
    SetTranslation(m_launchSubHighlight, 100.0f * dx, 0.0f, 100.0f * dy);
    m_launchHighlight->Release();
    // The old group has lost a child 300 units wide, so its bounds are worked out again.
    if (former != nullptr) {
        former->InvalidateBounds();
        former->UpdateBounds();
    }
}

// Moves the small quad to the neighbouring tile under the mouse while launch point mode is on.
// Only the picture moves: the planet's exit value is not changed here.
void C3DWindow::TrackLaunchPoint(int32_t x, int32_t y) {
    if (!m_modes->IsLaunchPointMode() || m_launchSubHighlight == nullptr) {
        return;
    }
    float mapX = 0.0f, mapY = 0.0f;
    if (!ScreenToMap(x, y, mapX, mapY)) {
        return;
    }
    const classGalaxy* galaxy = GameView::Galaxy();
    // Looked up by kind and id on each call instead of through a kept pointer, so a planet that no
    // longer exists simply ends the tracking.
    XRObject* planet = galaxy != nullptr ? galaxy->FindObject(m_launchObject.kind, m_launchObject.id) : nullptr;
    if (planet == nullptr) {
        return;
    }
    const Vec3 point{mapX, mapY, 0.0f};
    // A Chebyshev distance of 1 means the eight tiles around the planet, diagonals included. Over
    // the planet itself (0) or farther out (2 or more) the quad stays on the last tile picked.
    if (planet->GetTileDistanceToPoint(point, kMetricChebyshev) != 1) {
        return;
    }
    float dx = 0.0f, dy = 0.0f;
    DirectionStep(planet->GetDirectionTo(point), dx, dy);
    SetTranslation(m_launchSubHighlight, 100.0f * dx, 0.0f, 100.0f * dy);
}

void C3DWindow::UpdateFogColors(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (m_fogNodes.empty()) {
        return;
    }
    const classGalaxy* galaxy = GameView::Galaxy();
    classStarShip* ship = galaxy != nullptr ? galaxy->selectedShip : nullptr;
    const bool show = ship != nullptr;
    // Total moves plus 10, so a ship with 5 moves gives 15; without a selected ship the border is
    // off and the threshold is 0.
    const float threshold = show ? static_cast<float>(ship->nTotalMoves + 10) : 0.0f;
    for (auto& row : m_fogNodes) {
        for (CFOWGraphic* fog : row) {
            if (fog == nullptr) {
                continue;
            }
            fog->SetRangeBorder(show, g_currentPlayer, 0.8f, 0.8f, 0.8f, 0.0f, threshold);
            fog->UpdateColors(x0, y0, x1, y1);
        }
    }
    // Called once, after all the fog nodes have their new colours.
    MaskZonesOfControl();
}

// Every fog node is given the state, including when it is off, so this both draws and removes the
// border. It is off without a galaxy, without a selected ship, or when the galaxy has range
// disabled.
void C3DWindow::UpdateRangeBorder() {
    const classGalaxy* galaxy = GameView::Galaxy();
    classStarShip* ship = galaxy != nullptr ? galaxy->selectedShip : nullptr;
    const bool unlimited = galaxy != nullptr && galaxy->IsRangeDisabled() != 0;
    const bool show = !unlimited && ship != nullptr;
    const float threshold = show ? static_cast<float>(ship->nTotalMoves + 10) : 0.0f;
    for (auto& row : m_fogNodes) {
        for (CFOWGraphic* fog : row) {
            if (fog != nullptr) {
                fog->SetRangeBorder(show, g_currentPlayer, 19.0f, 19.0f, 19.0f, 0.0f, threshold);
            }
        }
    }
}
