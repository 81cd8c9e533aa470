// The frame's modes: the Select mode's selection, marker, edit and delete, and the placement modes'
// previews, placements and refusals; the status bar's tile text and the view's mouse and keys.
#include "MapEditorCanvas.h"
#include "MapEditorFrame.h"

#include "MapObjectGraphics.h"
#include "MapObjectOverlays.h"
#include "PlacementTemplate.h"

#include "Graphics/LitNode.h"
#include "Graphics/ShipGraphic.h"

#include "Platform/Gfx/GfxMath.h"

#include "Rendra/BillboardQuad.h"
#include "Rendra/ColoredNode.h"
#include "Rendra/Scene.h"

#include <wx/menu.h>

#include <cstdlib>
#include <ctime>

namespace {

// Modes without a case of their own, StarMode and SelectMode among them, come out as Star. The
// answer therefore means something only in a placement mode, which holds for Place because LeftUp
// calls it outside the Select mode.
PlacementKind KindOfMode(int32_t mode) {
    switch (mode) {
    case mapcmd::PlanetMode:
        return PlacementKind::Planet;
    case mapcmd::ResourceMode:
        return PlacementKind::Resource;
    case mapcmd::ShipMode:
        return PlacementKind::Ship;
    case mapcmd::AsteroidFieldMode:
        return PlacementKind::AsteroidField;
    case mapcmd::AscensionCrystalMode:
        return PlacementKind::AscensionCrystal;
    default:
        return PlacementKind::Star;
    }
}

// Null for the planet mode, which has no case here: CreatePreview then leaves the node the name it
// was made with.
const char* PreviewName(int32_t mode) {
    switch (mode) {
    case mapcmd::StarMode:
        return "Selection";
    case mapcmd::ResourceMode:
        return "ResourceSelection";
    case mapcmd::ShipMode:
        return "ShipSelection";
    case mapcmd::AsteroidFieldMode:
        return "AsteroidFieldSelection";
    case mapcmd::AscensionCrystalMode:
        return "AscensionCrystalSelection";
    default:
        return nullptr;
    }
}

// Whole sectors by integer division: with 15 tiles to a sector, tiles 0 to 14 give 0 and tile 15
// gives 1. A count of zero or less is replaced by 15, which also keeps the division from failing.
int32_t SectorOf(int32_t tile, int32_t tilesPerSector) {
    return tile / (tilesPerSector > 0 ? tilesPerSector : 15);
}

} // namespace

// ---- selection ----

void CMapEditorFrame::ClearSelection() {
    // The frame merely points at the selected object, so forgetting it releases nothing.
    m_selected = nullptr;
    // The marker is taken from its parent before the frame drops its own reference, and the
    // pointer is nulled so that a second call finds nothing left to remove.
    if (m_marker != nullptr) {
        if (ISceneNode* parent = m_marker->GetParent()) {
            parent->RemoveChild(m_marker);
        }
        m_marker->Release();
        m_marker = nullptr;
    }
    // The menu items are addressed by the command id less kToolkitIdOffset; SelectAt enables the
    // same two items in the same way. A frame without a menu bar skips this.
    if (wxMenuBar* bar = GetMenuBar()) {
        bar->Enable(mapcmd::EditSelected - mapcmd::kToolkitIdOffset, false);
        bar->Enable(mapcmd::DeleteSelected - mapcmd::kToolkitIdOffset, false);
    }
}

// The old selection goes before the tile is looked at, so a click on an empty tile deselects and
// answers false.
bool CMapEditorFrame::SelectAt(int32_t tileX, int32_t tileY, bool openDialog, bool showMarker) {
    ClearSelection();
    CXRMapObject* object = m_doc.FindObjectAt(tileX, tileY);
    if (object == nullptr) {
        return false;
    }
    GetMenuBar()->Enable(mapcmd::EditSelected - mapcmd::kToolkitIdOffset, true);
    GetMenuBar()->Enable(mapcmd::DeleteSelected - mapcmd::kToolkitIdOffset, true);
    m_selected = object;
    // The selected object's values go into the shared placement template, so the next placement of
    // that kind starts out as a copy of what was last selected. Asteroid fields and crystals have
    // no values taken.
    PlacementTemplate& values = GetPlacementTemplate();
    float markerSize = 150.0f;
    if (auto* star = dynamic_cast<CXRStar*>(object)) {
        TakeStarValues(*star, values);
        markerSize = 300.0f;
    } else if (auto* planet = dynamic_cast<CXRPlanet*>(object)) {
        TakePlanetValues(*planet, values);
    } else if (auto* resource = dynamic_cast<CXRResource*>(object)) {
        TakeResourceValues(*resource, values);
    } else if (auto* ship = dynamic_cast<CXRShip*>(object)) {
        TakeShipValues(*ship, m_races, values);
    }
    IScene* scene = Scene();
    if (showMarker && scene != nullptr) {
        // Half a tile is added to the tile's corner so that the marker sits in its middle: with
        // tiles of 100 units, tile 3 starts at 300 and its marker stands at 350.
        const gfx::Vec3 at(static_cast<float>(object->GetX()) * kMapTileSize + 50.0f, 0,
                           static_cast<float>(object->GetY()) * kMapTileSize + 50.0f);
        m_marker =
            CreateBillboardQuad(scene, at, gfx::Color(1, 1, 1, 1), markerSize, markerSize, "./gfx/", "selected.dds", 0);
        if (m_marker != nullptr) {
            scene->AddNode(m_marker);
        }
    }
    // The dialog comes last, when selection, marker and menu are in place. It is modal and may
    // clear the selection itself, as the planet dialog does on OK, so m_selected must not be
    // relied on after this call.
    if (openDialog) {
        ShowObjectDialog(object);
    }
    return true;
}

void CMapEditorFrame::EditSelected() {
    if (m_selected != nullptr) {
        ShowObjectDialog(m_selected);
    }
}

void CMapEditorFrame::DeleteSelected() {
    if (m_selected == nullptr) {
        return;
    }
    // Posted by id: a New or Open handled before it arrives leaves the id unknown.
    const uint64_t id = IdOf(m_selected);
    // The deletion runs on a later turn of the event loop, outside the handler that asked for it.
    // The id is captured by value, so the posted call holds no pointer to the object.
    CallAfter([this, id] { DeleteObjectById(id); });
    // Cleared at once and not when the deletion arrives: the marker disappears now, and a second
    // Delete in between finds nothing selected and posts nothing.
    ClearSelection();
}

// ---- modes ----

void CMapEditorFrame::EnterMode(int32_t mode) {
    if (mode == mapcmd::ShipMode) {
        KeepShipTemplateOnKnownDesign(GetPlacementTemplate());
    }
    if (mode != mapcmd::SelectMode) {
        CreatePreview(mode);
    }
}

// The counterpart of EnterMode: the Select mode gives up its selection and marker, a placement
// mode its preview.
void CMapEditorFrame::LeaveMode(int32_t mode) {
    if (mode == mapcmd::SelectMode) {
        ClearSelection();
    } else {
        RemovePreview();
    }
}

// Same order as for the marker: out of the parent first, then the frame's reference, then null so
// that MovePreview and a repeated call do nothing.
void CMapEditorFrame::RemovePreview() {
    if (m_preview != nullptr) {
        if (ISceneNode* parent = m_preview->GetParent()) {
            parent->RemoveChild(m_preview);
        }
        m_preview->Release();
        m_preview = nullptr;
    }
}

// Builds a temporary map object at tile 0,0 from the template, makes a node of it the way real
// objects get theirs, and lets the object go at the end of its case; it never enters the document.
// The old preview is removed first, so without a scene or a node m_preview stays null and the mode
// works on without a preview.
void CMapEditorFrame::CreatePreview(int32_t mode) {
    RemovePreview();
    IScene* scene = Scene();
    if (scene == nullptr) {
        return;
    }
    const PlacementTemplate& values = GetPlacementTemplate();
    ISceneNode* node = nullptr;
    switch (mode) {
    case mapcmd::StarMode: {
        CXRStar star;
        star.SetPosition(0, 0);
        ApplyStarTemplate(values, star);
        node = CreateMapObjectNode(scene, star);
        break;
    }
    case mapcmd::PlanetMode: {
        CXRPlanet planet;
        planet.SetPosition(0, 0);
        ApplyPlanetTemplate(values, planet);
        node = CreateMapObjectNode(scene, planet);
        break;
    }
    case mapcmd::ResourceMode: {
        CXRResource resource;
        resource.SetPosition(0, 0);
        ApplyResourceTemplate(values, resource);
        node = CreateMapObjectNode(scene, resource);
        break;
    }
    case mapcmd::ShipMode: {
        CXRShip ship;
        ship.SetPosition(0, 0);
        ApplyShipTemplate(values, ship);
        node = CreateMapObjectNode(scene, ship);
        // Fitted to 100 units, the width of one tile. The cast of a null node gives null, so a
        // ship whose node could not be made skips this and the colouring below.
        if (auto* graphic = dynamic_cast<CShipGraphic*>(node)) {
            graphic->FitToSize(100.0f, false);
        }
        IColoredNode* coloured = nullptr;
        // The preview shows the template's colours in slots 0 to 2, unlike the placed ship, which
        // takes its owner's race colours. QueryInterface hands out a reference of its own, which
        // is why it is released here while the node stays.
        if (node != nullptr && node->QueryInterface(IID_IColoredNode, reinterpret_cast<void**>(&coloured)) &&
            coloured != nullptr) {
            coloured->SetColor(0, &values.ship.baseColour);
            coloured->SetColor(1, &values.ship.trimColour);
            coloured->SetColor(2, &values.ship.engineColour);
            coloured->Release();
        }
        break;
    }
    case mapcmd::AsteroidFieldMode: {
        CXRAsteroidField field;
        field.SetPosition(0, 0);
        field.SetNumAsteroids(10);
        // Place draws a new seed from the clock at the click, so the placed field repeats the
        // previewed layout only when both fall within the same second.
        field.SetRandomSeed(static_cast<int32_t>(std::time(nullptr)));
        node = CreateMapObjectNode(scene, field);
        break;
    }
    case mapcmd::AscensionCrystalMode: {
        CXRAscensionCrystal crystal;
        crystal.SetPosition(0, 0);
        node = CreateMapObjectNode(scene, crystal);
        break;
    }
    default:
        break;
    }
    if (node == nullptr) {
        return;
    }
    if (const char* name = PreviewName(mode)) {
        node->SetName(name);
    }
    scene->AddNode(node);
    // The reference from the node's creation is kept here until RemovePreview releases it.
    m_preview = node;
}

// Points the node's light from the nearest star within the radius towards the ground position, in
// white. Without such a star the node keeps the light it has. A field is measured from the corner
// of the star's tile, other nodes from the opposite corner: with a star on tile 2,2 and the ground
// at 550,250 the direction is 350,0,50 for a field and 250,0,-50 otherwise.
void CMapEditorFrame::LightFromNearestStar(ISceneNode* node, const gfx::Vec2& ground, int32_t radius, bool field) {
    if (node == nullptr) {
        return;
    }
    // Ground units become tiles at 100 to one, the fraction cut off: 730 lies on tile 7.
    const auto tileX = static_cast<int32_t>(ground.x * 0.01f), tileY = static_cast<int32_t>(ground.y * 0.01f);
    CXRStar* star = m_doc.FindNearestStar(tileX, tileY, radius);
    if (star == nullptr) {
        return;
    }
    const float sx = static_cast<float>(star->GetX()), sy = static_cast<float>(star->GetY());
    const gfx::Vec3 direction = field ? gfx::Vec3(ground.x - sx * 100.0f, 0, ground.y - sy * 100.0f)
                                      : gfx::Vec3(ground.x - (sx + 1) * 100.0f, 0, ground.y - (sy + 1) * 100.0f);
    const gfx::Color white(1, 1, 1, 1);
    ILitNode* lit = nullptr;
    // A node that does not offer the lit interface is passed over; the reference received is given
    // back after use.
    if (node->QueryInterface(IID_ILitNode, reinterpret_cast<void**>(&lit)) && lit != nullptr) {
        lit->SetLightDirection(&direction);
        lit->SetLightColor(&white);
        lit->Release();
    }
}

void CMapEditorFrame::MovePreview(const gfx::Vec2& ground) {
    if (m_preview == nullptr) {
        return;
    }
    // The light is worked out again on each move, since another star may have become the nearest.
    // Star, resource and crystal previews are moved without this step.
    if (m_mode == mapcmd::PlanetMode || m_mode == mapcmd::ShipMode) {
        LightFromNearestStar(m_preview, ground, kPlanetStarRadius, false);
    } else if (m_mode == mapcmd::AsteroidFieldMode) {
        LightFromNearestStar(m_preview, ground, kFieldStarRadius, true);
    }
    gfx::Matrix at;
    // The exact ground point is used, not the tile, so the preview glides with the pointer while
    // the placement itself snaps to the tile beneath it.
    gfx::MatrixTranslation(&at, ground.x, 0, ground.y);
    m_preview->SetLocalTransform(&at);
}

void CMapEditorFrame::MouseMove(int32_t x, int32_t y, bool) {
    gfx::Vec2 ground;
    m_camera.GroundPoint(x, y, &ground);
    const auto tileX = static_cast<int32_t>(ground.x * 0.01f), tileY = static_cast<int32_t>(ground.y * 0.01f);
    const CXRMapObject* object = m_doc.FindObjectAt(tileX, tileY);
    // Copied into a local so that the address handed to TileStatusText stays valid for the call; a
    // null pointer tells it that the tile is empty.
    const std::string name = object != nullptr ? object->GetName() : std::string();
    SetStatusText(TileStatusText(tileX, tileY, object != nullptr ? &name : nullptr));
    if (m_mode != mapcmd::SelectMode) {
        MovePreview(ground);
    }
}

void CMapEditorFrame::Refuse(PlacementKind kind, const std::string& text) {
    m_prompt.Warn(text, PlacementCaption(kind));
}

// The document decides first; values, name and node follow only for an object it accepted. Each
// refusal shows its reason, answers false and leaves the mode as it is, so the user can try
// another tile at once.
bool CMapEditorFrame::Place(int32_t x, int32_t y, bool shift) {
    gfx::Vec2 ground;
    m_camera.GroundPoint(x, y, &ground);
    const auto tileX = static_cast<int32_t>(ground.x * 0.01f), tileY = static_cast<int32_t>(ground.y * 0.01f);
    const int32_t t = m_doc.GetTilesPerSector();
    const PlacementKind kind = KindOfMode(m_mode);
    const PlacementTemplate& values = GetPlacementTemplate();
    CXRMapObject* placed = nullptr;
    NodeKind nodeKind = NodeKind::Other;
    int32_t status = kMapOk;
    CXRStar* planetStar = nullptr;
    switch (kind) {
    case PlacementKind::Star: {
        CXRStar* star = nullptr;
        status = m_doc.PlaceStar(tileX, tileY, &star);
        if (status >= 0) {
            ApplyStarTemplate(values, *star);
            placed = star;
            nodeKind = NodeKind::Star;
        }
        break;
    }
    case PlacementKind::Planet: {
        // Both star checks come before AddPlanet, so a refusal leaves the document untouched.
        // Being near is not enough: with 15 tiles to a sector, a star at column 14 and a planet at
        // column 15 are neighbours but lie in sectors 0 and 1, and the planet is refused.
        planetStar = m_doc.FindNearestStar(tileX, tileY, kPlanetStarRadius);
        if (planetStar == nullptr) {
            Refuse(kind, kPlanetNeedsStarText);
            return false;
        }
        if (SectorOf(planetStar->GetX(), t) != SectorOf(tileX, t) ||
            SectorOf(planetStar->GetY(), t) != SectorOf(tileY, t)) {
            Refuse(kind, kPlanetOtherSectorText);
            return false;
        }
        CXRPlanet* planet = nullptr;
        status = m_doc.AddPlanet(tileX, tileY, &planet);
        if (status >= 0) {
            ApplyPlanetTemplate(values, *planet);
            // A star already set when the planet was added is kept; the one found above fills in
            // only where there is none.
            if (planet->GetStar() == nullptr) {
                planet->SetStar(planetStar);
            }
            placed = planet;
            nodeKind = NodeKind::Planet;
        }
        break;
    }
    case PlacementKind::Resource: {
        CXRResource* resource = nullptr;
        status = m_doc.AddResource(tileX, tileY, &resource);
        if (status >= 0) {
            ApplyResourceTemplate(values, *resource);
            placed = resource;
            nodeKind = NodeKind::Resource;
        }
        break;
    }
    case PlacementKind::Ship: {
        CXRShip* ship = nullptr;
        status = m_doc.AddShip(tileX, tileY, &ship);
        if (status >= 0) {
            ApplyShipTemplate(values, *ship);
            // Numbers are drawn until the name is not taken by another ship (names find nodes).
            std::string name;
            // The limit ends the search even when all 1000 numbers of the type are taken; the last
            // name drawn then stays. The new ship is already in the document's list, so the
            // comparison has to leave it out.
            for (int32_t attempt = 0; attempt < 1000; ++attempt) {
                name = ShipName(ship->GetType(), std::rand() % 1000);
                bool taken = false;
                for (const auto& other : m_doc.GetShips()) {
                    taken = taken || (other.get() != ship && other->GetName() == name);
                }
                if (!taken) {
                    break;
                }
            }
            ship->SetName(name);
            placed = ship;
            nodeKind = NodeKind::Ship;
        }
        break;
    }
    case PlacementKind::AsteroidField: {
        // Checked before the field is added, so that a refusal changes nothing in the document.
        if (m_doc.FindNearestStar(tileX, tileY, kFieldStarRadius) == nullptr) {
            Refuse(kind, kFieldNeedsStarText);
            return false;
        }
        CXRAsteroidField* field = nullptr;
        status = m_doc.AddAsteroidField(tileX, tileY, &field);
        if (status >= 0) {
            field->SetNumAsteroids(10);
            field->SetRandomSeed(static_cast<int32_t>(std::time(nullptr)));
            // A field added without a star is linked in both directions, field to star and star to
            // field.
            if (field->GetStar() == nullptr) {
                if (CXRStar* star = m_doc.FindNearestStar(tileX, tileY, kFieldStarRadius)) {
                    field->SetStar(star);
                    star->AddAsteroidField(field);
                }
            }
            placed = field;
            nodeKind = NodeKind::AsteroidField;
        }
        break;
    }
    case PlacementKind::AscensionCrystal: {
        CXRAscensionCrystal* crystal = nullptr;
        status = m_doc.AddAscensionCrystal(tileX, tileY, &crystal);
        if (status >= 0) {
            placed = crystal;
            nodeKind = NodeKind::AscensionCrystal;
        }
        break;
    }
    }
    // A negative status is the document's refusal, and PlacementRefusalText picks the wording from
    // it. No object has been added to the scene at this point.
    if (status < 0 || placed == nullptr) {
        Refuse(kind, PlacementRefusalText(kind, status));
        return false;
    }
    // Ships got their drawn name above. The other kinds are named from their tile and sector, and
    // before the node is made from the object.
    if (kind != PlacementKind::Ship) {
        placed->SetName(PlacedObjectName(kind, tileX, tileY, t));
    }
    // A placed ship's node takes its owner's race colours, as it does when the map is opened again:
    // the template's colours would show a ship placed before any ship was chosen in white.
    if (AttachObjectNode(placed, nodeKind)) {
        if (kind == PlacementKind::Ship) {
            LightFromNearestStar(m_nodes.FindByObject(placed), ground, kPlanetStarRadius, false);
        } else if (kind == PlacementKind::AsteroidField) {
            LightFromNearestStar(m_nodes.FindByObject(placed), ground, kFieldStarRadius, true);
        }
    }
    // Set in the planet case alone: the star's node is made again now that the planet belongs to
    // it.
    if (planetStar != nullptr) {
        RefreshObjectNode(planetStar);
    }
    // One placement ends the mode; with Shift held it goes on, so that a row of objects can be
    // placed click by click.
    if (!shift) {
        SetMode(mapcmd::SelectMode);
    }
    return true;
}

// In the Select mode a left click marks the object without opening its dialog; in the other modes
// the release, not the press, places.
bool CMapEditorFrame::LeftUp(int32_t x, int32_t y, bool shift) {
    if (m_mode == mapcmd::SelectMode) {
        int32_t tileX = 0, tileY = 0;
        m_camera.TileAt(x, y, &tileX, &tileY);
        return SelectAt(tileX, tileY, false, true);
    }
    return Place(x, y, shift);
}

// In the Select mode this selects and opens the dialog. In a placement mode it is the way out:
// back to Select, answering false because nothing was selected.
bool CMapEditorFrame::RightDown(int32_t x, int32_t y) {
    if (m_mode == mapcmd::SelectMode) {
        int32_t tileX = 0, tileY = 0;
        m_camera.TileAt(x, y, &tileX, &tileY);
        return SelectAt(tileX, tileY, true, true);
    }
    SetMode(mapcmd::SelectMode);
    return false;
}

// ---- the view's input ----

void CMapEditorFrame::OnMouse(wxMouseEvent& event) {
    const auto x = static_cast<int32_t>(event.GetX()), y = static_cast<int32_t>(event.GetY());
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_MOUSEWHEEL) {
        m_camera.OnWheel(event.GetWheelRotation(), event.ShiftDown());
        return;
    }
    // wx sends this in place of the second press, so that press neither starts a drag nor takes
    // the capture; its release still arrives below as a left up.
    if (type == wxEVT_LEFT_DCLICK) {
        m_camera.OnDoubleClick(x, y);
        return;
    }
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_MIDDLE_DOWN) {
        m_canvas->SetFocus();
        // Only the Select mode drags; a placement mode's press goes on to its release.
        if (m_mode == mapcmd::SelectMode) {
            m_camera.OnPress(x, y);
            // The second of two buttons pressed together finds the mouse captured already, and wx
            // does not allow a window to capture it twice.
            if (!m_canvas->HasCapture()) {
                m_canvas->CaptureMouse();
            }
        }
        return;
    }
    if (type == wxEVT_LEFT_UP || type == wxEVT_MIDDLE_UP) {
        // A press in a placement mode took no capture, and wx objects to releasing a mouse that is
        // not held. The capture goes before LeftUp, which may open a warning.
        if (m_canvas->HasCapture()) {
            m_canvas->ReleaseMouse();
        }
        if (type == wxEVT_LEFT_UP) {
            LeftUp(x, y, event.ShiftDown());
        }
        return;
    }
    if (type == wxEVT_RIGHT_DOWN) {
        RightDown(x, y);
        return;
    }
    if (type == wxEVT_MOTION) {
        // A drag moves the camera and ends there: the status bar's tile waits for the next move
        // without a button.
        if (m_canvas->HasCapture() && (event.LeftIsDown() || event.MiddleIsDown())) {
            m_camera.OnDrag(x, y, event.ControlDown(), event.MiddleIsDown(), m_canvas->GetClientSize().GetHeight());
            return;
        }
        MouseMove(x, y, event.ShiftDown());
    }
}

void CMapEditorFrame::OnKey(wxKeyEvent& event) {
    // The main keyboard's plus and minus as the editor's key codes.
    int32_t code = event.GetKeyCode();
    // The equals sign counts as plus because the two share a key on many keyboards, which makes it
    // work without Shift.
    if (code == '=' || code == '+') {
        code = CMapCameraController::kPlusKey;
    } else if (code == '-') {
        code = CMapCameraController::kMinusKey;
    }
    m_camera.OnKeyDown(code);
    // Skipped so that wx goes on handling the key after the camera has seen it.
    event.Skip();
}

void CMapEditorFrame::ShowObjectDialog(CXRMapObject* object) {
    // Edit and the right click both arrive here, so a set openObjectDialog replaces the modal
    // dialog for either.
    if (openObjectDialog) {
        openObjectDialog(object);
        return;
    }
    ShowMapObjectDialog(this, object);
}
