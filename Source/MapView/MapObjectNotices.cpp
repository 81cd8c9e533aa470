// The receiving end of the model's map notices: finding an object's graphic by its key, hiding,
// showing, removing, re-creating and moving it, and the deferred queues worked off on the timer.
// The queues keep objects by id and kind, never by address, so an object freed in between is not
// found again instead of being used.
#include "Civs/GameView.h"
#include "MapView/3DWindow.h"

#include "Core/ModelHooks.h"
#include "Core/TurnTimings.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/XRObject.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"

#include "Graphics/AsteroidFieldGraphic.h"

#include "Foundation/DebugLog.h"
#include "Platform/Gfx/GfxMath.h"
#include "Rendra/Scene.h"

#include <algorithm>

namespace {

// The suffix a graphic being removed gets, so that no later search finds it.
constexpr const char* kRemovedSuffix = "*r";
// The notice asking for a ship's thumbnail.
constexpr int32_t kNoticeMakeThumbnail = 1038;

// Notices that only mean something with a graphic present.
bool IsNoticeCode(uint32_t kind) {
    return kind >= static_cast<uint32_t>(kNoticeDestroyed) && kind <= 1053u;
}

// How far above its asteroid field's top a ship at work there hovers (its beam reaches down).
constexpr float kConstructionHoverHeight = 45.0f;

// A ship building on an asteroid field hovers over the field's main rock: the rock's place in the
// field graphic is added to the ship's place in its sector and its height is above the rock's top.
void LiftOntoConstructionField(C3DWindow& view, const classStarShip& ship, gfx::Vec3& local) {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (!ship.IsConstructing() || galaxy == nullptr) {
        return;
    }
    CAsteroidField* field = galaxy->GetAsteroidField(ship.GetConstructionTargetID());
    ISceneNode* fieldGroup = nullptr;
    if (field == nullptr || !view.FindGraphic(field, &fieldGroup, nullptr)) {
        return;
    }
    auto* fieldGraphic = dynamic_cast<CAsteroidFieldGraphic*>(C3DWindow::UnwrapGraphic(fieldGroup));
    if (fieldGraphic == nullptr) {
        return;
    }
    gfx::Vec3 centre;
    fieldGraphic->GetCenter(&centre);
    local.x += centre.x;
    local.z += centre.z;
    local.y = fieldGraphic->GetHeight() + kConstructionHoverHeight;
}

} // namespace

int32_t C3DWindow::OnViewEvent(MWin*, uint32_t code, EventParam first, EventParam second) {
    if (m_sectorNodes.empty()) {
        return 1;
    }
    const uint32_t kind = EventKind(code);
    switch (kind) {
    case mapevent::RebuildTradeRoute:
        QueueTradeRouteRebuild(static_cast<int32_t>(first), static_cast<int32_t>(second));
        return 1;
    case mapevent::ZoneChanged: {
        // Two tiles packed (x low, y high): the bonus lines in the sectors between them may now
        // cross another zone.
        m_gridColorsDirty = true;
        const auto low = [](EventParam value) { return static_cast<int32_t>(value & 0xFFFF); };
        const auto high = [](EventParam value) { return static_cast<int32_t>((value >> 16) & 0xFFFF); };
        RefreshBonusLinesBetweenTiles(low(first), high(first), low(second), high(second));
        return 1;
    }
    // The options screen switches the lines; the view keeps the setting, so that lines made later
    // (a selection, a bonus target, a new route) follow it too.
    case mapevent::TradeRoutesOff:
    case mapevent::TradeRoutesOn:
        MapViewDisplaySettings().showTradeRouteLines = kind == mapevent::TradeRoutesOn;
        SetTradeRouteLinesHidden(kind == mapevent::TradeRoutesOff);
        return 1;
    case mapevent::RouteLinesOff:
    case mapevent::RouteLinesOn:
        MapViewDisplaySettings().showAutoPilotLines = kind == mapevent::RouteLinesOn;
        SetRouteLinesHidden(kind == mapevent::RouteLinesOff);
        return 1;
    case mapevent::BonusLinesOff:
    case mapevent::BonusLinesOn:
        MapViewDisplaySettings().showAsteroidFieldBonusLines = kind == mapevent::BonusLinesOn;
        SetBonusLinesHidden(kind == mapevent::BonusLinesOff);
        return 1;
    case mapevent::LaunchPreviewOff:
        SetLaunchPreviewHidden(true);
        return 1;
    case mapevent::LaunchPreviewOn:
        SetLaunchPreviewHidden(false);
        return 1;
    default:
        break;
    }
    if (!IsNoticeCode(kind)) {
        return 1;
    }
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr) {
        return 1;
    }
    // The object is looked up by kind and id, so a stale id finds nothing.
    XRObject* object = galaxy->FindObject(static_cast<int32_t>(second), static_cast<int32_t>(first));
    if (object != nullptr) {
        OnObjectNotice(static_cast<int32_t>(kind), object);
    }
    return 1;
}

void C3DWindow::OnObjectNotice(int32_t code, XRObject* object) {
    ScopedTurnTiming timing(code == kNoticeRebuild ? TurnTimingKind::MapRebuild : TurnTimingKind::Notices);
    if (object == nullptr || object->GetKind() == kKindPlain || m_sectorNodes.empty() || m_sectorNodes[0].empty()) {
        return;
    }
    if (code == kNoticeDeselected) {
        UpdateSelectionMarker(object, false);
        if (object->GetKind() == kKindShip) {
            UpdateRouteLine(static_cast<classStarShip*>(object));
        }
        return;
    }
    if (code == kNoticeSelected) {
        UpdateSelectionMarker(object, true);
        if (object->GetKind() == kKindShip) {
            UpdateRouteLine(static_cast<classStarShip*>(object));
        }
        return;
    }
    if ((code == kNoticeDestroyed || code == kNoticeHide) && object->HoldsMapGraphic()) {
        // Its battle still shows the ship dying; the battle's end sends the notice again.
        return;
    }
    if (code == kNoticeDestroyed) {
        // Nothing the view keeps for later may name the object any more.
        DropQueuedObject(object);
    } else if (object->GetKind() == kKindShip &&
               (code == kNoticeMoved || code == kNoticeRebuild || code == kNoticeShow)) {
        // Also for a ship without a graphic: its tile-mates' stack pictures follow it all the same.
        TrackShipTile(object, false);
    }
    ISceneNode* graphic = nullptr;
    ISceneNode* parent = nullptr;
    FindGraphic(object, &graphic, &parent);
    if (graphic == nullptr) {
        if (code == kNoticeShow) {
            code = kNoticeRebuild;
        } else if (code != kNoticeRebuild) {
            return;
        }
    }
    switch (code) {
    case kNoticeDestroyed:
        RemoveGraphic(graphic, object);
        break;
    case kNoticeHide:
        graphic->SetHidden(true);
        break;
    case kNoticeShow:
        if (object->IsDestroyed() == 0) {
            ShowObjectGraphic(graphic, object);
        }
        break;
    case kNoticeRebuild:
        RebuildObjectGraphic(object);
        break;
    case kNoticeMoved:
        RepositionGraphic(graphic, object);
        break;
    case kNoticeInfoChanged:
        RefreshObjectInfo(graphic, object);
        break;
    case 1046:
    case 1047:
        if (object->GetKind() == kKindPlanet) {
            UnwrapGraphic(graphic)->SetTransparent(code == 1046);
        }
        break;
    case kNoticePopulationChanged:
        if (object->GetKind() == kKindPlanet) {
            SetPlanetPopulation(graphic, object);
        }
        break;
    case kNoticeOrbitChanged:
        if (MapViewDisplaySettings().showShipsInOrbit && object->GetKind() == kKindPlanet) {
            RebuildOrbitingShips(graphic, object);
        }
        break;
    case 1050:
        ShowOrbitingShips(graphic, false);
        break;
    case kNoticeMakeThumbnail:
        if (object->GetKind() == kKindShip) {
            MakeObjectThumbnail(static_cast<classStarShip*>(object), UnwrapGraphic(graphic));
        }
        break;
    case 1051:
        if (MapViewDisplaySettings().showShipsInOrbit) {
            ShowOrbitingShips(graphic, true);
        }
        break;
    default:
        break;
    }
}

bool C3DWindow::FindGraphic(XRObject* object, ISceneNode** graphic, ISceneNode** parent) {
    if (graphic != nullptr) {
        *graphic = nullptr;
    }
    if (parent != nullptr) {
        *parent = nullptr;
    }
    if (object == nullptr || object->GetUniqueKey().empty() || m_scene == nullptr) {
        return false;
    }
    int32_t x = -1, y = -1;
    if (object->GetSectorKey() != -1) {
        CSectorMapper::SplitSectorKey(object->GetSectorKey(), x, y);
    } else {
        x = object->GetSectorX();
        y = object->GetSectorY();
    }
    const char* key = object->GetUniqueKey().c_str();
    ISceneNode* found = nullptr;
    ISceneNode* holder = nullptr;
    const classGalaxy* galaxy = GameView::Galaxy();
    CSectorMapper* mapper = GetGlobalSectorMapper();
    const uint32_t across = mapper != nullptr ? mapper->GetSectorsAcross()
                                              : (galaxy != nullptr ? static_cast<uint32_t>(galaxy->sectorsAcross) : 0);
    // Unsigned compares: a key half of 0xFFFF splits to -1 and is out of range.
    if (static_cast<uint32_t>(x) < across && static_cast<uint32_t>(y) < across && SectorInTable(x, y)) {
        holder = GetSectorNode(x, y);
        if (holder != nullptr) {
            found = holder->FindChild(key);
        }
    }
    if (found == nullptr) {
        holder = m_scene->GetRoot();
        // The root keeps its subtree's nodes by name: an object with no graphic (asked for on every
        // notice) costs no walk of the whole map.
        holder->EnableNameIndex();
        found = holder->FindDescendant(key);
    }
    if (graphic != nullptr) {
        *graphic = found;
    }
    if (parent != nullptr) {
        *parent = found != nullptr ? holder : nullptr;
    }
    return found != nullptr;
}

void C3DWindow::RemoveGraphic(ISceneNode* graphic, XRObject* object) {
    if (graphic == nullptr) {
        return;
    }
    graphic->SetHidden(true);
    graphic->AddRef();
    m_releaseGraphics[static_cast<size_t>(m_releaseParity)].push_back(graphic);
    std::string name = graphic->GetName();
    name += kRemovedSuffix;
    graphic->SetName(name.c_str());
    if (object == nullptr) {
        return;
    }
    if (object->GetKind() == kKindPlanet) {
        QueueTextureRelease("Thumbnails\\" + object->GetName());
    } else if (object->GetKind() == kKindShip) {
        // The destroyed notice also comes from the base destructor, when the ship part is gone
        // (and has released its cursor): the checked cast answers null then.
        auto* ship = dynamic_cast<classStarShip*>(object);
        XRObject* cursor = ship != nullptr ? ship->GetDestinationCursor() : nullptr;
        if (cursor != nullptr && !cursor->GetUniqueKey().empty() && m_scene != nullptr) {
            if (ISceneNode* node = m_scene->GetRoot()->FindDescendant(cursor->GetUniqueKey().c_str())) {
                RemoveGraphic(node, cursor);
            }
        }
    }
}

void C3DWindow::RepositionGraphic(ISceneNode* graphic, XRObject* object) {
    if (graphic == nullptr || object == nullptr) {
        return;
    }
    graphic->AddRef();
    const int32_t x = object->GetSectorX();
    const int32_t y = object->GetSectorY();
    if (!SectorInTable(x, y)) {
        DebugMessage("Object with bad sector coordinates: %s at %d, %d", object->GetName().c_str(), object->GetTileX(),
                     object->GetTileY());
        graphic->Release();
        return;
    }
    ISceneNode* sector = GetSectorNode(x, y);
    if (sector != nullptr && (graphic->GetParent() == nullptr || !graphic->GetParent()->HasSameName(sector))) {
        if (ISceneNode* old = graphic->GetParent()) {
            old->RemoveChild(graphic);
        }
        sector->AddChild(graphic);
    }
    const Vec3& at = object->GetPosition();
    gfx::Vec3 local{at.x - static_cast<float>(x * kSectorSize), 0.0f, at.y - static_cast<float>(y * kSectorSize)};
    const int32_t kind = object->GetKind();
    if (kind != kKindShip && kind != kKindDestinationCursor) {
        graphic->Release();
        return;
    }
    if (kind == kKindShip) {
        RefreshObjectInfo(graphic, object);
        if (const auto* ship = dynamic_cast<const classStarShip*>(object)) {
            LiftOntoConstructionField(*this, *ship, local);
        }
    }
    const Vec3 rotation = object->GetRotation();
    gfx::Matrix rx, ry, rz, t, m;
    gfx::MatrixRotationX(&rx, rotation.x);
    gfx::MatrixRotationY(&ry, rotation.y);
    gfx::MatrixRotationZ(&rz, rotation.z);
    gfx::MatrixTranslation(&t, local.x, local.y, local.z);
    gfx::MatrixMultiply(&m, &rx, &ry);
    gfx::MatrixMultiply(&m, &m, &rz);
    gfx::MatrixMultiply(&m, &m, &t);
    graphic->SetLocalTransform(&m);
    if (object->IsSelected()) {
        UpdateSelectionMarker(object, true);
    }
    graphic->Release();
}

bool C3DWindow::AttachObjectGraphic(ISceneNode* graphic, XRObject* object) {
    if (graphic == nullptr || object == nullptr) {
        return false;
    }
    const int32_t x = object->GetSectorX();
    const int32_t y = object->GetSectorY();
    ISceneNode* sector = GetSectorNode(x, y);
    if (sector == nullptr) {
        return false;
    }
    graphic->SetName(object->GetUniqueKey().c_str());
    const Vec3& at = object->GetPosition();
    gfx::Matrix t;
    gfx::MatrixTranslation(&t, at.x - static_cast<float>(x * kSectorSize), 0.0f,
                           at.y - static_cast<float>(y * kSectorSize));
    graphic->SetLocalTransform(&t);
    sector->AddChild(graphic);
    graphic->Release();
    return true;
}

void C3DWindow::QueueTextureRelease(const std::string& name) {
    m_releaseTextures[static_cast<size_t>(m_releaseParity)].push_back(name);
}

void C3DWindow::QueueGraphicRebuild(classStarShip* ship) {
    if (ship == nullptr) {
        return;
    }
    m_rebuild[static_cast<size_t>(m_rebuildWrite)].push_back({ship->GetId(), ship->GetKind()});
}

void C3DWindow::QueueFleetRecount(CFleet* fleet) {
    if (fleet != nullptr) {
        m_fleetsToRecount.push_back(fleet->GetId());
    }
}

void C3DWindow::QueueTradeRouteRebuild(int32_t civSlot, int32_t routeIndex) {
    m_tradeRoutesDirty = true;
    m_routesToRebuild.emplace_back(civSlot, routeIndex);
}

void C3DWindow::TrackShipTile(const XRObject* ship, bool gone) {
    auto queue = [this](const std::pair<int32_t, int32_t>& tile) {
        if (std::find(m_stackTilesToRefresh.begin(), m_stackTilesToRefresh.end(), tile) ==
            m_stackTilesToRefresh.end()) {
            m_stackTilesToRefresh.push_back(tile);
        }
    };
    const auto kept = m_shipTiles.find(ship->GetId());
    if (gone) {
        if (kept != m_shipTiles.end()) {
            queue(kept->second);
            m_shipTiles.erase(kept);
        }
        return;
    }
    const CSectorMapper* mapper = ship->GetSectorMapper();
    if (mapper == nullptr || !mapper->IsPositionInMap(ship->GetPosition())) {
        return;
    }
    const PathTile tile = mapper->TileOfPosition(ship->GetPosition());
    const std::pair<int32_t, int32_t> now{tile.column, tile.row};
    if (kept == m_shipTiles.end()) {
        // First seen here: whoever was on the tile before may now share it.
        m_shipTiles.emplace(ship->GetId(), now);
        queue(now);
        return;
    }
    if (kept->second != now) {
        queue(kept->second);
        queue(now);
        kept->second = now;
    }
}

void C3DWindow::RefreshStackedTiles() {
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (m_stackTilesToRefresh.empty() || mapper == nullptr) {
        m_stackTilesToRefresh.clear();
        return;
    }
    std::vector<std::pair<int32_t, int32_t>> tiles;
    tiles.swap(m_stackTilesToRefresh);
    std::vector<classStarShip*> ships;
    for (const auto& [column, row] : tiles) {
        if (mapper->GetShipsInTile(column, row, ships, -1, 0) == 0) {
            continue;
        }
        for (classStarShip* ship : ships) {
            ISceneNode* graphic = nullptr;
            if (FindGraphic(ship, &graphic, nullptr)) {
                UpdateShipIcons(graphic, ship);
            }
        }
    }
}

void C3DWindow::DropQueuedObject(const XRObject* object) {
    const MapObjectRef ref{object->GetId(), object->GetKind()};
    for (auto& list : m_rebuild) {
        list.erase(std::remove(list.begin(), list.end(), ref), list.end());
    }
    if (object->GetKind() == kKindShip) {
        if (const auto line = m_routeLineSlots.find(object->GetId()); line != m_routeLineSlots.end()) {
            if (line->second < m_routeLines.size() && m_routeLines[line->second] != nullptr) {
                m_routeLines[line->second]->SetHidden(true);
            }
            m_routeLineSlots.erase(line);
        }
        m_fleetsToRecount.erase(std::remove(m_fleetsToRecount.begin(), m_fleetsToRecount.end(), object->GetId()),
                                m_fleetsToRecount.end());
        // The ships left on its tile lose the stack picture it made.
        TrackShipTile(object, true);
    }
    if (m_launchObject == ref) {
        m_launchObject = {};
    }
    if (m_hoverObject == ref) {
        m_hoverObject = {};
    }
    m_markerSlots.erase({ref.kind, ref.id});
    if (ref.kind == kKindShip) {
        m_highlightSlots.erase(ref.id);
    }
    if (ref.kind == kKindMiningBase) {
        HideBonusLine(ref.id);
        m_miningBaseSlots.erase(ref.id);
    }
}

void C3DWindow::WorkOffDeferredQueues() {
    ScopedTurnTiming timing(TurnTimingKind::MapRebuild);
    if (m_tradeRoutesDirty) {
        m_tradeRoutesDirty = false;
        std::vector<std::pair<int32_t, int32_t>> routes;
        routes.swap(m_routesToRebuild);
        for (const auto& [slot, index] : routes) {
            RebuildTradeRoute(slot, index);
        }
    }
    if (!m_fleetsToRecount.empty()) {
        std::vector<int32_t> fleets;
        fleets.swap(m_fleetsToRecount);
        for (int32_t id : fleets) {
            classStarShip* ship = GameActions::Ship(id);
            if (ship != nullptr && ship->IsFleet()) {
                static_cast<CFleet*>(ship)->RecalcStats();
            }
        }
    }
    if (!m_rebuild[static_cast<size_t>(m_rebuildWrite)].empty()) {
        m_rebuildWrite = 1 - m_rebuildWrite;
        m_rebuildRead = 1 - m_rebuildRead;
        std::vector<MapObjectRef> due;
        due.swap(m_rebuild[static_cast<size_t>(m_rebuildRead)]);
        for (const MapObjectRef& ref : due) {
            OnViewEvent(this, EventCode(static_cast<uint32_t>(kNoticeRebuild)), static_cast<EventParam>(ref.id),
                        static_cast<EventParam>(ref.kind));
        }
    }
    // After the rebuilds, so that a rebuilt graphic shows its tile's stack too.
    RefreshStackedTiles();
}

void C3DWindow::ShowOrbitingShips(ISceneNode* planetGraphic, bool show) {
    if (planetGraphic == nullptr) {
        return;
    }
    for (int i = planetGraphic->GetChildCount() - 1; i >= 0; --i) {
        ISceneNode* child = planetGraphic->GetChild(i);
        if (child != nullptr && IsOrbitingShipGraphic(child)) {
            child->SetHidden(!show);
        }
    }
}
