// The object graphics of the map view: building every graphic of a galaxy, re-creating one by its
// kind, showing one, its information refresh, and the destination cursor.
#include "Civs/GameView.h"
#include "MapView/3DWindow.h"
#include "Graphics/AutoPilotGraphic.h"
#include "Graphics/GraphicsUtilities.h"
#include "Graphics/OrbitingShipGraphic.h"
#include "MapView/OverlayWrapper.h"

#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Resource.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Galaxy/XRObject.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"

#include "Core/GameTexts.h"
#include "Rules/ResourceType.h"
#include "Window/FontManager.h"

#include "Rendra/QuadNode.h"
#include "Rendra/Scene.h"

#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Platform/Gfx/GfxMath.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The destination cursor: a 30-frame strip played at 30 frames a second.
constexpr float kCursorFramesPerSecond = 30.0f;

} // namespace

// A null node answers false. A successful QueryInterface hands out a counted reference, so it is
// released at once: the caller gets only a yes or no and the node's reference count ends as it
// began.
bool C3DWindow::IsOrbitingShipGraphic(ISceneNode* node) {
    void* orbit = nullptr;
    if (node == nullptr || !node->QueryInterface(IID_IOrbitingShipGraphic, &orbit) || orbit == nullptr) {
        return false;
    }
    static_cast<IOrbitingShipGraphic*>(orbit)->Release();
    return true;
}

// Walks the galaxy's lists kind by kind. Fields come before mining bases and bases before their
// field's notice, because UpdateAsteroidFieldIcons puts the near warning on the base's own overlay
// and finds that overlay with FindGraphic. Trade routes are built last, once the object graphics
// are there.
void C3DWindow::BuildObjectGraphics(classGalaxy& galaxy) {
    for (classStar* star : galaxy.stars) {
        if (star != nullptr) {
            CreateGraphicIfShown(star);
        }
    }
    for (classPlanet* planet : galaxy.planets) {
        if (planet != nullptr) {
            CreateGraphicIfShown(planet);
            // The ships a loaded game has in the planet's orbit.
            OnObjectNotice(kNoticeOrbitChanged, planet);
        }
    }
    for (classAnomaly* anomaly : galaxy.anomalies) {
        CreateGraphicIfShown(anomaly);
    }
    for (classResource* resource : galaxy.resources) {
        CreateGraphicIfShown(resource);
    }
    for (CAscensionCrystal* crystal : galaxy.crystals) {
        CreateGraphicIfShown(crystal);
    }
    for (CAsteroidField* field : galaxy.asteroidFields) {
        CreateGraphicIfShown(field);
    }
    for (CAsteroidFieldMiningBase* base : galaxy.miningBases) {
        if (base == nullptr) {
            continue;
        }
        CreateGraphicIfShown(base);
        // The field shows its base's warning, and the base its line to the planet it supplies.
        if (CAsteroidField* field = galaxy.GetAsteroidField(base->GetAsteroidFieldId())) {
            OnObjectNotice(kNoticeInfoChanged, field);
        }
        UpdateBonusLine(base);
    }
    for (auto* ship = galaxy.GetFirstShip(); ship != nullptr; ship = static_cast<classStarShip*>(ship->GetNext())) {
        CreateGraphicIfShown(ship);
        // A loaded game's starbase shows the crystal it claimed (off the map's tables) as a new one does.
        if (ship->GetStarbase() != nullptr && ship->IsActive() && ship->IsHidden(g_currentPlayer) == 0) {
            // Passing true lets the fog still decide whether the claimed resource or crystal is
            // visible, unlike the call in ShowObjectGraphic.
            ShowStarbaseGround(*ship, true);
        }
    }
    for (QVLinkedList* node = galaxy.rallyPointList; node != nullptr; node = node->GetNext()) {
        CreateGraphicIfShown(static_cast<XRObject*>(node));
    }
    BuildTradeRoutes();
}

// Null is accepted, so list entries can be passed in unchecked. An object that is inactive or
// hidden from the current player gets no graphic at all, where RebuildObjectGraphic makes one and
// then hides it.
void C3DWindow::CreateGraphicIfShown(XRObject* object) {
    if (object == nullptr || !object->IsActive() || object->IsHidden(g_currentPlayer) != 0) {
        return;
    }
    ISceneNode* made = CreateObjectGraphic(object);
    (void)made;
}

// Picks the builder by GetKind, and the static casts rely on the kind matching the object's real
// class. A new kind needs its own case here, otherwise it falls to the default and gets null.
// Callers must expect null, since builders such as CreateDestinationCursor can also fail.
ISceneNode* C3DWindow::CreateObjectGraphic(XRObject* object) {
    if (object == nullptr) {
        return nullptr;
    }
    switch (object->GetKind()) {
    case kKindDestinationCursor:
        return CreateDestinationCursor(object);
    case kKindStar:
        return CreateStarGraphic(static_cast<classStar*>(object), false);
    case kKindPlanet:
        return CreatePlanetGraphic(static_cast<classPlanet*>(object), true, false, -1.0f);
    case kKindAnomaly:
    case kKindResource:
    case kKindCrystal:
    case kKindRallyPoint:
    case kKindAsteroidField:
        return CreateMapBodyGraphic(object);
    case kKindShip:
        return CreateShipGraphic(static_cast<classStarShip*>(object), false);
    case kKindMiningBase:
        return CreateMiningBaseGraphic(static_cast<CAsteroidFieldMiningBase*>(object), false, false);
    default:
        return nullptr;
    }
}

// Replaces an object's graphic whatever its visibility, then sets the hidden state on the new
// node. A null object or a kind without a builder ends at the null check, before the object is
// read.
void C3DWindow::RebuildObjectGraphic(XRObject* object) {
    ISceneNode* old = nullptr;
    if (FindGraphic(object, &old, nullptr)) {
        // The old node goes before the new one is made, so that the object does not end up with
        // two graphics.
        RemoveGraphic(old, object);
    }
    ISceneNode* made = CreateObjectGraphic(object);
    if (made == nullptr) {
        return;
    }
    const int32_t kind = object->GetKind();
    // Ships and anomalies follow what the current player may see; the other kinds follow only
    // their active flag.
    if (kind == kKindShip || kind == kKindAnomaly) {
        made->SetHidden(object->IsHidden(g_currentPlayer) != 0);
    } else {
        made->SetHidden(!object->IsActive());
    }
    if (kind == kKindShip) {
        // Harmless for an ordinary ship: without a starbase record ShowStarbaseGround finds no
        // ground and returns.
        ShowStarbaseGround(*static_cast<classStarShip*>(object), true);
    }
}

// Shows an object together with whatever it stands on. A null graphic is allowed, and the field or
// the starbase's ground is still shown in that case.
void C3DWindow::ShowObjectGraphic(ISceneNode* graphic, XRObject* object) {
    if (object != nullptr && object->GetKind() == kKindMiningBase) {
        // A mining base stands on its field: the field's graphic is shown with it.
        const classGalaxy* galaxy = GameView::Galaxy();
        auto* base = static_cast<CAsteroidFieldMiningBase*>(object);
        if (CAsteroidField* field =
                galaxy != nullptr ? galaxy->GetAsteroidField(base->GetAsteroidFieldId()) : nullptr) {
            ISceneNode* fieldGraphic = nullptr;
            if (!FindGraphic(field, &fieldGraphic, nullptr)) {
                // The field may have had no graphic so far, for instance because it was hidden
                // when the map was built, so one is made on demand.
                fieldGraphic = CreateObjectGraphic(field);
            }
            if (fieldGraphic != nullptr) {
                fieldGraphic->SetHidden(false);
            }
        }
    }
    if (object != nullptr && object->GetKind() == kKindShip) {
        // With false the ground is shown even where fog covers it, because the starbase on it is
        // being shown.
        ShowStarbaseGround(*static_cast<classStarShip*>(object), false);
    }
    if (graphic != nullptr) {
        graphic->SetHidden(false);
    }
}

// Shows the resource or crystal a starbase has claimed, making its graphic if there is none. With
// byFog true the ground stays hidden while fogged and a crystal's main icon is replaced; with
// byFog false it is always shown and a crystal's corner icon 5 is set instead.
void C3DWindow::ShowStarbaseGround(classStarShip& starbase, bool byFog) {
    const classStarbase* record = starbase.GetStarbase();
    XRObject* ground = nullptr;
    if (record != nullptr) {
        // The resource wins when the record has one; the crystal is looked at only without it, and
        // may itself be null.
        ground = record->pResource != nullptr ? static_cast<XRObject*>(record->pResource)
                                              : static_cast<XRObject*>(record->pCrystal);
    }
    if (ground == nullptr) {
        return;
    }
    ISceneNode* graphic = nullptr;
    if (!FindGraphic(ground, &graphic, nullptr)) {
        graphic = CreateMapBodyGraphic(ground);
    }
    if (graphic == nullptr) {
        return;
    }
    graphic->SetHidden(byFog && ground->IsHiddenByFog() != 0);
    // A claimed crystal's own icon gives way to its starbase's.
    if (auto* wrapper = dynamic_cast<COverlayWrapper*>(graphic);
        wrapper != nullptr && ground->GetKind() == kKindCrystal) {
        if (byFog) {
            wrapper->SetIcon("", 100.0f, 1.0f, 1.0f, 1.0f, 1.0f);
        } else {
            wrapper->SetCornerIcon(5, "", nullptr);
        }
    }
}

// Planets, ships, fields and mining bases each have their own refresh and return early; what
// remains can only have its label renewed.
void C3DWindow::RefreshObjectInfo(ISceneNode* graphic, XRObject* object) {
    if (object == nullptr) {
        return;
    }
    if (object->GetKind() == kKindPlanet) {
        UpdatePlanetIcons(graphic, static_cast<classPlanet*>(object));
        return;
    }
    if (object->GetKind() == kKindShip) {
        UpdateShipIcons(graphic, static_cast<classStarShip*>(object));
        return;
    }
    if (object->GetKind() == kKindAsteroidField) {
        UpdateAsteroidFieldIcons(graphic, static_cast<CAsteroidField*>(object));
        return;
    }
    if (object->GetKind() == kKindMiningBase) {
        // The base's warning is shown by its field's icons; its line follows its target planet.
        auto* base = static_cast<CAsteroidFieldMiningBase*>(object);
        const classGalaxy* galaxy = GameView::Galaxy();
        CAsteroidField* field = galaxy != nullptr ? galaxy->GetAsteroidField(base->GetAsteroidFieldId()) : nullptr;
        ISceneNode* fieldGraphic = nullptr;
        // The graphic passed in is not used for a base. The field's graphic is looked up instead,
        // and its refresh reaches back to the base's overlay.
        if (field != nullptr && FindGraphic(field, &fieldGraphic, nullptr)) {
            UpdateAsteroidFieldIcons(fieldGraphic, field);
        }
        UpdateBonusLine(base);
        return;
    }
    // Other wrapped objects show their name as their label when they carry one.
    if (auto* wrapper = dynamic_cast<COverlayWrapper*>(graphic); wrapper != nullptr && !wrapper->GetLabel().empty()) {
        // The label is replaced only where one already stands, so a refresh follows a rename
        // without switching on a label that was off.
        wrapper->SetLabel(object->GetName().c_str());
    }
}

// Empties only the trade route list. The ships' route lines in m_routeLines and their slots are
// left as they are; SetRouteLinesHidden releases those.
void C3DWindow::ClearObjectGraphicLists() {
    m_tradeRouteLines.clear();
}

// Works in two steps: find the object under the mouse and cache its id and kind, then look it up
// afresh on each call. While an id is cached the mouse position is not consulted, so a new
// position counts only after m_hoverObject is cleared. An empty string means there is nothing to
// show.
std::string C3DWindow::HoverText() {
    const classGalaxy* galaxy = GameView::Galaxy();
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (galaxy == nullptr || mapper == nullptr) {
        return {};
    }
    if (m_hoverObject.id < 0) {
        float mapX = 0.0f, mapY = 0.0f;
        if (!ScreenToMap(m_hoverX, m_hoverY, mapX, mapY)) {
            return {};
        }
        // The count starts at 1: the first ship on the tile, else the first of the other kinds.
        int32_t n = 1;
        if (XRObject* found = mapper->FindObjectAt({mapX, mapY, 0.0f}, n, 0)) {
            m_hoverObject = {found->GetId(), found->GetKind()};
        }
    }
    // The cache keeps the id and kind: an object gone since is not found again.
    XRObject* object = m_hoverObject.id >= 0 ? galaxy->FindObject(m_hoverObject.kind, m_hoverObject.id) : nullptr;
    // Fogged objects and other players' rally points give no text unless m_revealAll lifts the
    // rally point rule. Clearing the cache makes the next call search the map again.
    if (object == nullptr || object->IsHiddenByFog() != 0 ||
        (!m_revealAll && object->GetKind() == kKindRallyPoint && object->GetOwner() != g_currentPlayer)) {
        m_hoverObject = {};
        return {};
    }
    char text[256];
    switch (object->GetKind()) {
    case kKindPlanet:
        // Quality 12 gives the name followed by the word for class and 12 in brackets. snprintf
        // cuts an overlong name to the buffer, and the return copies the text into a string before
        // the buffer goes.
        std::snprintf(text, sizeof(text), "%s (%s %d)", object->GetName().c_str(), GameString("Common", "Class"),
                      static_cast<classPlanet*>(object)->GetQuality());
        return text;
    case kKindResource: {
        const classResourceType* type = static_cast<classResource*>(object)->GetResourceType();
        // Builds a text key, not the text itself: type 3 looks up "ResourceType3", and a resource
        // without a type looks up "ResourceType0".
        std::snprintf(text, sizeof(text), "ResourceType%d", type != nullptr ? type->type : 0);
        return GameString("Common", text);
    }
    case kKindCrystal:
        return GameString("Common", "AscensionCrystal");
    case kKindAnomaly:
        // atoi turns the kind text into a number and gives 0 when it does not start with one, so
        // the key is then "AnomalyType0".
        std::snprintf(text, sizeof(text), "AnomalyType%d", std::atoi(AnomalyKindText(object).c_str()));
        return GameString("Common", text);
    default:
        return object->GetName();
    }
}

// HoverText runs before the font check, so the hover cache is kept up to date even when nothing
// can be drawn.
void C3DWindow::DrawHoverText(gfx::Device*, FontManager* fonts) {
    const std::string text = HoverText();
    if (fonts == nullptr || text.empty()) {
        return;
    }
    // The box starts 32 to the right of the mouse, clear of the pointer: with the mouse at 100, 50
    // it runs from 132, 50 to 600, 250.
    const WindowRect box{m_hoverX + 32, m_hoverY, m_hoverX + 500, m_hoverY + 200};
    fonts->DrawText(GetFontName().c_str(), text.c_str(), box, 0, 0xFF000000u, nullptr, 0, false, 0, 0);
}

// Adds up the move steps and divides by the moves per turn: steps of 2, 3 and 5 at 4 moves a turn
// give 10 / 4 = 2.5. Negative costs count as 0, and the divisor is at least 1, so a ship without
// moves does not divide by zero. An empty path gives 0, which SetDestinationLabel takes as no time
// to show.
float C3DWindow::ShipTravelTurns(const classStarShip& ship) {
    // The move steps still ahead, at the ship's moves per turn.
    int32_t cost = 0;
    for (const ShipPathStep* step = ship.GetPathHead(); step != nullptr; step = step->next) {
        if (step->kind == ShipPathStep::kKindMove) {
            cost += std::max(step->cost, 0);
        }
    }
    const int32_t perTurn = std::max(ship.GetTotalMoves(), 1);
    return static_cast<float>(cost) / static_cast<float>(perTurn);
}

// Sets the travel time, colour and icon on a ship's destination cursor. It works only on an
// overlay, so a cursor graphic that was never wrapped is left alone.
void C3DWindow::SetDestinationLabel(ISceneNode* group, classStarShip* ship) {
    auto* wrapper = dynamic_cast<COverlayWrapper*>(group);
    if (wrapper == nullptr || ship == nullptr || ship->GetDestinationCursor() == nullptr) {
        return;
    }
    const classGalaxy* galaxy = GameView::Galaxy();
    const int32_t owner = ship->GetOwner();
    // The player's own ships are never unknown. Another owner is unknown when the relation is 0 or
    // there is no galaxy to ask, and then the travel time is withheld while colour and icon are
    // still set.
    const bool unknownOwner =
        owner != g_currentPlayer && (galaxy == nullptr || galaxy->GetRelationWithPlayer(owner) == 0);
    std::string label;
    if (MapViewDisplaySettings().showAutoPilotLines && !ship->IsOnTradeRoute() && !unknownOwner) {
        const float turns = ShipTravelTurns(*ship);
        if (turns > 0.0f) {
            label = FormatText("%3.1f %s", turns, GameString("Units", "TimeUnit"));
        }
    }
    // Set even when the label is empty, so that an earlier travel time does not stay on the
    // cursor.
    wrapper->SetLabel(label.c_str());
    // A negative owner means nobody, and white stands in for a civilization's colour.
    const gfx::Color colour = owner >= 0 ? CivilizationColour(owner) : gfx::Color{1.0f, 1.0f, 1.0f, 1.0f};
    if (auto* coloured = dynamic_cast<IColoredNode*>(wrapper->GetWrapped())) {
        coloured->SetColor(0, &colour);
    }
    wrapper->SetFolder("./gfx/");
    wrapper->SetIcon("Overlays/Destination_16.png", 16.0f, colour.r, colour.g, colour.b, colour.a);
}

void C3DWindow::UpdateAsteroidFieldIcons(ISceneNode* graphic, CAsteroidField* field) {
    auto* wrapper = dynamic_cast<COverlayWrapper*>(graphic);
    if (wrapper == nullptr || field == nullptr) {
        return;
    }
    wrapper->SetFolder("./gfx/");
    const int32_t owner = field->GetOwner();
    const gfx::Color colour = owner >= 0 ? CivilizationColour(owner) : gfx::Color{1.0f, 1.0f, 1.0f, 1.0f};
    if (field->GetMiningBaseId() != -1) {
        // The defection warning of the field's mining base: the near picture on the base's own
        // overlay, the far one on the field's. A base that is gone or has no graphic shows none.
        const classGalaxy* galaxy = GameView::Galaxy();
        // The lookup is by kind and id, and dynamic_cast passes a null result through, so a base
        // that no longer exists simply ends as null.
        auto* base =
            galaxy != nullptr
                ? dynamic_cast<CAsteroidFieldMiningBase*>(galaxy->FindObject(kKindMiningBase, field->GetMiningBaseId()))
                : nullptr;
        ISceneNode* baseGraphic = nullptr;
        if (base != nullptr && !base->GetUniqueKey().empty() && FindGraphic(base, &baseGraphic, nullptr)) {
            const bool warned = base->HasDefectionWarning();
            if (auto* baseWrapper = dynamic_cast<COverlayWrapper*>(baseGraphic)) {
                baseWrapper->SetFolder("./gfx/");
                baseWrapper->SetCornerIcon(2, warned ? "RevoltWarning.PNG" : nullptr, nullptr);
            }
            // The near picture and the far one are separate arguments. A warned base gets only the
            // near one on its own overlay, and the field only the far one; without a warning both
            // calls pass null.
            wrapper->SetCornerIcon(2, nullptr, warned ? "Overlays/Tiny_Revolt_Overlay.png" : nullptr);
        } else {
            wrapper->SetCornerIcon(2, nullptr, nullptr);
        }
    }
    wrapper->SetIcon("Overlays/AsteroidField_16.png", 16.0f, colour.r, colour.g, colour.b, colour.a);
}

// Answers only with a line that is on screen: an unknown ship, an index past the list, an empty
// entry and a hidden line all give null.
ISceneNode* C3DWindow::GetRouteLine(int32_t shipId) const {
    const auto it = m_routeLineSlots.find(shipId);
    if (it == m_routeLineSlots.end() || it->second >= m_routeLines.size()) {
        return nullptr;
    }
    ISceneNode* line = m_routeLines[it->second];
    return line != nullptr && !line->IsHidden() ? line : nullptr;
}

// Keeps at most one line per ship. m_routeLineSlots maps a ship's id to an index in m_routeLines,
// and lines no longer wanted are hidden and kept for reuse. While the display setting is off
// nothing is changed here.
void C3DWindow::UpdateRouteLine(classStarShip* ship) {
    if (ship == nullptr || m_scene == nullptr || !MapViewDisplaySettings().showAutoPilotLines) {
        return;
    }
    const auto slot = m_routeLineSlots.find(ship->GetId());
    const XRObject* destination = ship->GetDestinationCursor();
    CSectorMapper* mapper = ship->GetSectorMapper();
    Polyline points;
    // The order of the tests matters: destination and mapper are checked for null before
    // BuildRoutePoints uses them, and the route is worked out only when all cheaper tests pass. A
    // negative result or fewer than two points means there is no line to draw.
    const bool wanted = !ship->IsOnTradeRoute() && ship->IsSelected() && ship->HasOrders() &&
                        (ship->GetOwner() == g_currentPlayer || m_revealAll) && destination != nullptr &&
                        mapper != nullptr &&
                        BuildRoutePoints(*mapper, points, ship->GetTileX(), ship->GetTileY(), destination->GetTileX(),
                                         destination->GetTileY()) >= 0 &&
                        points.size() >= 2;
    if (!wanted) {
        if (slot != m_routeLineSlots.end()) {
            if (slot->second < m_routeLines.size() && m_routeLines[slot->second] != nullptr) {
                // The line is hidden and its slot erased together, since the search for a free
                // line below asks for both: hidden, and held by no ship.
                m_routeLines[slot->second]->SetHidden(true);
            }
            m_routeLineSlots.erase(slot);
        }
        return;
    }
    // An index equal to the list's size stands for "no line yet". If the search finds no free line
    // it keeps that value, which is also the place the new line gets: with 3 lines, index 3 is
    // filled by the push.
    size_t index = slot != m_routeLineSlots.end() ? slot->second : m_routeLines.size();
    if (slot == m_routeLineSlots.end()) {
        // A hidden line no ship holds is taken again before a new one is made.
        for (size_t i = 0; i < m_routeLines.size(); ++i) {
            const bool held = std::any_of(m_routeLineSlots.begin(), m_routeLineSlots.end(),
                                          [i](const auto& entry) { return entry.second == i; });
            if (!held && m_routeLines[i] != nullptr && m_routeLines[i]->IsHidden()) {
                index = i;
                break;
            }
        }
    }
    if (index == m_routeLines.size()) {
        auto* made = new CAutoPilotGraphic();
        // This reference belongs to m_routeLines and is separate from the scene's, so a line in
        // the list does not depend on having a parent.
        made->AddRef();
        made->Init(m_scene);
        m_routeLines.push_back(made);
    }
    auto* line = static_cast<CAutoPilotGraphic*>(m_routeLines[index]);
    // A reused line may still hang in the scene, so it is added only when it has no parent.
    if (line->GetParent() == nullptr) {
        m_scene->GetRoot()->AddChild(line);
    }
    const gfx::Color colour = CivilizationColour(ship->GetOwner());
    // Clamping keeps each channel within 0 to 255, so it cannot spill into its neighbour's bits.
    // The fraction is dropped: 0.5 becomes 127, and a colour of 1, 0.5, 0 becomes 0xFFFF7F00 with
    // full alpha.
    const auto channel = [](float value) { return static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f); };
    const uint32_t argb = 0xFF000000u | (channel(colour.r) << 16) | (channel(colour.g) << 8) | channel(colour.b);
    line->Build(points, argb, 10.0f, 4, 0);
    line->SetHidden(false);
    // For a new ship this claims the line; for one that already had a slot it writes the same
    // index again.
    m_routeLineSlots[ship->GetId()] = index;
}

// A cursor with an empty unique key is treated as having no graphic and is not looked up.
void C3DWindow::RefreshDestinationLabel(classStarShip* ship) {
    XRObject* cursor = ship != nullptr ? ship->GetDestinationCursor() : nullptr;
    ISceneNode* cursorGraphic = nullptr;
    if (cursor != nullptr && !cursor->GetUniqueKey().empty() && FindGraphic(cursor, &cursorGraphic, nullptr)) {
        SetDestinationLabel(cursorGraphic, ship);
    }
}

// Hiding releases every route line; showing builds them again for the selected ships. Both ways
// refresh the destination labels, which depend on the same display setting, so the setting has to
// be changed before this call: UpdateRouteLine does nothing while it is off.
void C3DWindow::SetRouteLinesHidden(bool hide) {
    if (hide) {
        // List and slots are emptied together, because the slots are indexes into the list and
        // would otherwise point at lines that are gone.
        ReleaseNodeList(m_routeLines);
        m_routeLineSlots.clear();
    }
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr) {
        return;
    }
    for (auto* ship = galaxy->GetFirstShip(); ship != nullptr; ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (!ship->IsSelected()) {
            continue;
        }
        if (!hide) {
            UpdateRouteLine(ship);
        }
        RefreshDestinationLabel(ship);
    }
}

// Makes the animated quad, places it, names it and, for the current player, wraps it in an
// overlay. Null comes back when there is no cursor, no scene or no quad.
ISceneNode* C3DWindow::CreateDestinationCursor(XRObject* cursor) {
    if (cursor == nullptr || m_scene == nullptr) {
        return nullptr;
    }
    ISceneNode* quad = CreateBitstripQuad(m_scene, {18.0f, 0.0f, 18.0f}, {82.0f, 0.0f, 82.0f}, {1.0f, 1.0f, 1.0f, 1.0f},
                                          ".\\gfx\\", "destinationCursor.png", kCursorFramesPerSecond, true);
    if (quad == nullptr) {
        return nullptr;
    }
    const Vec3& at = cursor->GetPosition();
    gfx::Matrix t;
    // Map and scene swap their second and third axes: a map position of 10, 20, 0 becomes a
    // translation of 10, 0, 20.
    gfx::MatrixTranslation(&t, at.x, at.z, at.y);
    quad->SetLocalTransform(&t);
    m_scene->AddNode(quad);
    // Gives up the creator's reference only after the scene has taken the node. The scene's hold
    // keeps the quad alive for the calls that follow.
    quad->Release();
    const std::string key = cursor->GetName() + "_DC";
    quad->SetName(key.c_str());
    // The node and the object carry the same key, so a cursor named "Scout" has "Scout_DC" on
    // both. RefreshDestinationLabel skips a cursor whose key is empty.
    cursor->SetUniqueKey(key);
    if (cursor->GetOwner() != g_currentPlayer) {
        return quad;
    }
    // The current player's cursor stands in an overlay: zoomed out, its icon in the owner's colour.
    const gfx::Color colour = CivilizationColour(cursor->GetOwner());
    // The overlay is returned in place of the quad, with an empty label that SetDestinationLabel
    // fills in later.
    return WrapInOverlay(quad, "Overlays/Destination_16.png", 16.0f, colour, std::string());
}
