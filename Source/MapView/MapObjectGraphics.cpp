// The object graphics of the map view: building every graphic of a galaxy, re-creating one by its
// kind, showing one, its information refresh, and the destination cursor.
#include "MapView/3DWindow.h"
#include "Graphics/GraphicsUtilities.h"
#include "MapView/OverlayWrapper.h"

#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Resource.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Galaxy/XRObject.h"
#include "Ships/StarShip.h"

#include "Core/GameTexts.h"
#include "Rules/ResourceType.h"
#include "Window/FontManager.h"

#include "Rendra/QuadNode.h"
#include "Rendra/Scene.h"

#include "Foundation/DebugLog.h"
#include "Platform/Gfx/GfxMath.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A graphic of a ship orbiting a planet carries this suffix after the ship's key.
constexpr const char* kOrbitingSuffix = "_o";
// The destination cursor: a 30-frame strip played at 30 frames a second.
constexpr float kCursorFramesPerSecond = 30.0f;

} // namespace

bool C3DWindow::IsOrbitingShipGraphic(ISceneNode* node) {
    const char* name = node != nullptr ? node->GetName() : nullptr;
    const size_t length = name != nullptr ? std::strlen(name) : 0;
    return length > 2 && std::strcmp(name + length - 2, kOrbitingSuffix) == 0;
}

void C3DWindow::BuildObjectGraphics(classGalaxy& galaxy) {
    for (classStar* star : galaxy.stars) {
        if (star != nullptr) {
            CreateGraphicIfShown(star);
        }
    }
    for (classPlanet* planet : galaxy.planets) {
        if (planet != nullptr) {
            CreateGraphicIfShown(planet);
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
    for (auto* ship = galaxy.GetFirstShip(); ship != nullptr; ship = static_cast<classStarShip*>(ship->GetNext())) {
        CreateGraphicIfShown(ship);
    }
    for (QVLinkedList* node = galaxy.rallyPointList; node != nullptr; node = node->GetNext()) {
        CreateGraphicIfShown(static_cast<XRObject*>(node));
    }
    BuildTradeRoutes();
}

void C3DWindow::CreateGraphicIfShown(XRObject* object) {
    if (object == nullptr || !object->IsActive() || object->IsHidden(g_currentPlayer) != 0) {
        return;
    }
    ISceneNode* made = CreateObjectGraphic(object);
    (void)made;
}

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
    default:
        // Mining bases: their graphics are not built yet.
        return nullptr;
    }
}

void C3DWindow::RebuildObjectGraphic(XRObject* object) {
    ISceneNode* old = nullptr;
    if (FindGraphic(object, &old, nullptr)) {
        RemoveGraphic(old, object);
    }
    ISceneNode* made = CreateObjectGraphic(object);
    if (made == nullptr) {
        return;
    }
    const int32_t kind = object->GetKind();
    if (kind == kKindShip || kind == kKindAnomaly) {
        made->SetHidden(object->IsHidden(g_currentPlayer) != 0);
    } else {
        made->SetHidden(!object->IsActive());
    }
}

void C3DWindow::ShowObjectGraphic(ISceneNode* graphic, XRObject*) {
    if (graphic != nullptr) {
        graphic->SetHidden(false);
    }
}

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
    // Other wrapped objects show their name as their label when they carry one.
    if (auto* wrapper = dynamic_cast<COverlayWrapper*>(graphic); wrapper != nullptr && !wrapper->GetLabel().empty()) {
        wrapper->SetLabel(object->GetName().c_str());
    }
}

void C3DWindow::RebuildOrbitingShips(ISceneNode* planetGraphic, XRObject*) {
    if (planetGraphic == nullptr) {
        return;
    }
    for (int i = planetGraphic->GetChildCount() - 1; i >= 0; --i) {
        ISceneNode* child = planetGraphic->GetChild(i);
        if (child != nullptr && IsOrbitingShipGraphic(child)) {
            planetGraphic->RemoveChild(child);
        }
    }
}

void C3DWindow::ClearObjectGraphicLists() {
    m_tradeRouteLines.clear();
}

std::string C3DWindow::HoverText() {
    classGalaxy* galaxy = GetGalaxy();
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (galaxy == nullptr || mapper == nullptr) {
        return {};
    }
    if (m_hoverObject.id < 0) {
        float mapX = 0.0f, mapY = 0.0f;
        if (!ScreenToMap(m_hoverX, m_hoverY, mapX, mapY)) {
            return {};
        }
        int32_t n = 0;
        if (XRObject* found = mapper->FindObjectAt({mapX, mapY, 0.0f}, n, 0)) {
            m_hoverObject = {found->GetId(), found->GetKind()};
        }
    }
    // The cache keeps the id and kind: an object gone since is not found again.
    XRObject* object = m_hoverObject.id >= 0 ? galaxy->FindObject(m_hoverObject.kind, m_hoverObject.id) : nullptr;
    if (object == nullptr || object->IsHiddenByFog() != 0 ||
        (object->GetKind() == kKindRallyPoint && object->GetOwner() != g_currentPlayer)) {
        m_hoverObject = {};
        return {};
    }
    char text[256];
    switch (object->GetKind()) {
    case kKindPlanet:
        std::snprintf(text, sizeof(text), "%s (%s %d)", object->GetName().c_str(), GameString("Common", "Class"),
                      static_cast<classPlanet*>(object)->GetQuality());
        return text;
    case kKindResource: {
        const classResourceType* type = static_cast<classResource*>(object)->GetResourceType();
        std::snprintf(text, sizeof(text), "ResourceType%d", type != nullptr ? type->type : 0);
        return GameString("Common", text);
    }
    case kKindCrystal:
        return GameString("Common", "AscensionCrystal");
    case kKindAnomaly:
        std::snprintf(text, sizeof(text), "AnomalyType%d", std::atoi(object->GetName().c_str()));
        return GameString("Common", text);
    default:
        return object->GetName();
    }
}

void C3DWindow::DrawHoverText(gfx::Device*, FontManager* fonts) {
    const std::string text = HoverText();
    if (fonts == nullptr || text.empty()) {
        return;
    }
    const WindowRect box{m_hoverX + 32, m_hoverY, m_hoverX + 500, m_hoverY + 200};
    fonts->DrawText(GetFontName().c_str(), text.c_str(), box, 0, 0xFF000000u, nullptr, 0, false, 0, 0);
}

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
    gfx::MatrixTranslation(&t, at.x, at.z, at.y);
    quad->SetLocalTransform(&t);
    m_scene->AddNode(quad);
    quad->Release();
    const std::string key = cursor->GetName() + "_DC";
    quad->SetName(key.c_str());
    cursor->SetUniqueKey(key);
    if (cursor->GetOwner() != g_currentPlayer) {
        return quad;
    }
    // The current player's cursor stands in an overlay: zoomed out, its icon in the owner's colour.
    const gfx::Color colour = CivilizationColour(cursor->GetOwner());
    return WrapInOverlay(quad, "Overlays/Destination_16.png", 16.0f, colour, std::string());
}
