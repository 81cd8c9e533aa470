// Stars and planets on the galaxy map through the graphics factory: the sector placement checks,
// the star, and the planet sphere with its moon or ring, coloured by its owner.
#include "Civs/GameView.h"
#include "MapView/3DWindow.h"

#include "Civs/Civilization.h"
#include "Civs/CivilizationLogo.h"
#include "Planets/Colony.h"
#include "Planets/PlanetSurface.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Resource.h"
#include "Galaxy/Star.h"
#include "Galaxy/XRObject.h"
#include "Graphics/AnomalyGraphic.h"
#include "Graphics/AscensionCrystalGraphic.h"
#include "Graphics/AsteroidFieldGraphic.h"
#include "Graphics/GraphicsFactory.h"
#include "Graphics/GraphicsUtilities.h"
#include "Graphics/OffscreenScene.h"
#include "Graphics/OrbitingGraphic.h"
#include "Graphics/OrbitingShipGraphic.h"
#include "Graphics/PlanetSceneGraphic.h"
#include "Graphics/PlanetoidGraphic.h"
#include "Graphics/RallyPointGraphic.h"
#include "Graphics/ResourceGraphic.h"
#include "Graphics/RingGraphic.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/StarGraphic.h"
#include "MapView/OverlayWrapper.h"

#include "Foundation/DebugLog.h"
#include "Foundation/Helpers.h"
#include "Rules/AnomalyType.h"
#include "Rules/ResourceType.h"
#include "Ships/StarShip.h"
#include "Platform/Gfx/GfxMath.h"
#include "Rendra/Scene.h"
#include "Window/TextureCache.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The model keeps no size for a planet's sphere: every planet is drawn with this radius.
constexpr float kMapPlanetRadius = 30.0f;
// An orbiting ship circles 10 to 25 units outside the planet, half a radian a second; its model is
// named after the ship's key with this suffix.
constexpr const char* kOrbitingSuffix = "_o";
constexpr float kOrbitGapLeast = 10.0f, kOrbitGapMost = 25.0f, kOrbitingShipSpeed = 0.5f;
constexpr float kOrbitingShipModelSize = 100.0f;
// A star's size is its sphere's radius in map units (35 to 50 from the galaxy's generation; a planet's
// orbit is a multiple of it); a star without a size is drawn at this least radius.
constexpr float kMapStarLeastRadius = 1.0f;
// An unowned planet of this quality or more is tinted.
constexpr int32_t kRichPlanetQuality = 18;
// A planet of this morale or less shows the low-morale marker.
constexpr int32_t kLowMoraleMarker = 29;

// An owner number counts only if it lies in 0 to kMaxCivs - 1 and GameView::Civ finds a
// civilization for it; the range is tested first so that no other number reaches that lookup. A
// planet failing the test takes the unowned colours: quality 17 gives plain white, quality 18
// gives white with green and blue lowered to 0.75.
gfx::Color PlanetColour(const classPlanet& planet) {
    const int32_t owner = planet.GetOwner();
    if (owner >= 0 && owner < kMaxCivs && GameView::Civ(owner) != nullptr) {
        return CivilizationColour(owner);
    }
    return planet.GetQuality() >= kRichPlanetQuality ? gfx::Color{1.0f, 0.75f, 0.75f, 1.0f}
                                                     : gfx::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

} // namespace

// The callers lean on this as their one guard: after true they use GetSectorNode(sectorX, sectorY)
// without testing it again. Negative numbers and sectors outside the table are turned away before
// the node is looked up. A tile must lie in 0 to kTilesPerSector - 1, so kTilesPerSector itself is
// already refused.
bool C3DWindow::CheckPlacement(int32_t sectorX, int32_t sectorY, int32_t tileX, int32_t tileY) const {
    if (sectorX < 0 || sectorY < 0 || tileX < 0 || tileY < 0 || !SectorInTable(sectorX, sectorY)) {
        return false;
    }
    return tileX < kTilesPerSector && tileY < kTilesPerSector && GetSectorNode(sectorX, sectorY) != nullptr;
}

// With dontAttach the caller owns the returned reference and must release it. Otherwise the sector
// node holds the star and the returned pointer is only borrowed. Null comes back when the star,
// the scene, a texture name or a valid place is lacking, and nothing has been attached then.
ISceneNode* C3DWindow::CreateStarGraphic(classStar* star, bool dontAttach) {
    if (star == nullptr || m_scene == nullptr) {
        return nullptr;
    }
    const int32_t sx = star->GetSectorX(), sy = star->GetSectorY();
    const int32_t tx = star->GetLocalTileX(), ty = star->GetLocalTileY();
    const char* texture = star->GetTextureName();
    const char* halo = star->GetHaloName();
    const float size = star->GetSize();
    // A negative size refuses the star altogether, while a size of 0 passes and is raised to
    // kMapStarLeastRadius further down. So -1 draws nothing, 0 draws a radius of 1 and 40 draws a
    // radius of 40.
    if (!CheckPlacement(sx, sy, tx, ty) || size < 0.0f || texture == nullptr || halo == nullptr) {
        return nullptr;
    }
    const std::array<float, 4> c = star->GetStarColour();
    CStarGraphic* graphic = ::CreateStarGraphic(
        m_scene, sx, sy, tx, ty, star->GetRotationSpeed(), std::max(size, kMapStarLeastRadius), texture, halo,
        star->GetPattern(), star->GetDensity(), star->GetAppearance3(), 0.0f, {c[0], c[1], c[2], c[3]});
    if (graphic == nullptr) {
        return nullptr;
    }
    graphic->SetName(star->GetUniqueKey().c_str());
    if (!dontAttach) {
        // The node needs no test here because CheckPlacement has already found it. The child is
        // added before the local reference is released, so the graphic is held throughout.
        GetSectorNode(sx, sy)->AddChild(graphic);
        graphic->Release();
    }
    return graphic;
}

std::string C3DWindow::GetPlanetTextureName(const classPlanet& planet) {
    // The same picture the planet scenes of the screens show, under the same check of its path.
    return PlanetSceneTextureName(planet);
}

// The result has two forms. A standalone planet is the bare sphere, unnamed and hung nowhere, and
// the caller owns its reference. A map planet is named by its key, hung on its sector node and
// wrapped, and the returned overlay wrapper is only borrowed. Code that needs the sphere itself
// from a map planet goes through UnwrapGraphic.
ISceneNode* C3DWindow::CreatePlanetGraphic(classPlanet* planet, bool withMoonAndRing, bool standalone, float speed) {
    // A planet placed on no map (not yet in a galaxy) has no sector or tile to be drawn at.
    if (planet == nullptr || m_scene == nullptr || planet->GetSectorMapper() == nullptr) {
        return nullptr;
    }
    classStar* star = planet->GetStar();
    // A negative speed asks for the default: the star's rotation speed for a map planet, 0 for a
    // standalone one or one without a star. Zero and positive values are used as given.
    if (speed < 0.0f) {
        speed = standalone || star == nullptr ? 0.0f : star->GetRotationSpeed();
    }
    const int32_t sx = planet->GetSectorX(), sy = planet->GetSectorY();
    const int32_t tx = planet->GetLocalTileX(), ty = planet->GetLocalTileY();
    // A planet without a star passes its own tile as the star's tile. That keeps both numbers
    // inside the range test below, so the planet is still drawn.
    const int32_t starX = star != nullptr ? star->GetLocalTileX() : tx;
    const int32_t starY = star != nullptr ? star->GetLocalTileY() : ty;
    const std::string texture = GetPlanetTextureName(*planet);
    // A standalone planet skips CheckPlacement because it is never hung on a sector node. The
    // casts to unsigned let one comparison catch both ends of the range: a star tile of -1 becomes
    // 4294967295 and fails just as kTilesPerSector does.
    if (texture.empty() || (!standalone && !CheckPlacement(sx, sy, tx, ty)) ||
        static_cast<uint32_t>(starX) >= static_cast<uint32_t>(kTilesPerSector) ||
        static_cast<uint32_t>(starY) >= static_cast<uint32_t>(kTilesPerSector)) {
        return nullptr;
    }
    // The graphic takes the population as a share from 0 to 1, full at 10000: 2500 gives 0.25, and
    // 40000 is held at 1. The quality passed along is likewise held at 10.
    const float population = std::min(static_cast<float>(planet->GetPopulation()) * 0.0001f, 1.0f);
    CPlanetoidGraphic* sphere =
        CreatePlanetoidGraphicFromFile(m_scene, sx, sy, tx, ty, speed, kMapPlanetRadius, texture.c_str(), starX, starY,
                                       population, std::min(planet->GetQuality(), 10), 0, 0);
    if (sphere == nullptr) {
        return nullptr;
    }
    const gfx::Color colour = PlanetColour(*planet);
    // The order matters for the picture made next. The owner's colour is set first, so the
    // thumbnail shows it, while the moon or ring and the star's light colour come afterwards and
    // are not in the thumbnail.
    sphere->SetColor(0, &colour);
    MakePlanetThumbnail(*planet, sphere, texture);
    if (!standalone) {
        sphere->SetName(planet->GetUniqueKey().c_str());
    }
    if (withMoonAndRing) {
        AddMoonOrRing(*planet, sphere, star, speed);
    }
    if (star != nullptr) {
        const std::array<float, 4> light = star->GetLightColour();
        const gfx::Color lightColour{light[0], light[1], light[2], light[3]};
        sphere->SetLightColor(&lightColour);
    }
    if (standalone) {
        return sphere;
    }
    // The sphere has to hang on its sector node before WrapInOverlay runs, because that method
    // gives up its own reference to the wrapper and counts on the sector node to hold it.
    GetSectorNode(sx, sy)->AddChild(sphere);
    sphere->Release();
    // The zoom icon says whether the planet is colonised or empty; the colony's name is its label.
    const char* zoomIcon = planet->HasDefenses() != 0 ? "Overlays/ZoomIcon_Planet_Defended.png"
                           : planet->GetOwner() >= 0  ? "Overlays/ZoomIcon_Planet_Occupied.png"
                                                      : "Overlays/ZoomIcon_Planet_Empty.png";
    // This icon and label are the starting state. UpdatePlanetIcons, called next, puts the owner's
    // logo or the quality icon in place of the zoom icon, and the zoom icon stays on an owned
    // planet whose logo cannot be shown.
    ISceneNode* group = WrapInOverlay(sphere, zoomIcon, 32.0f, {1.0f, 1.0f, 1.0f, 1.0f},
                                      planet->GetOwner() >= 0 ? planet->GetName() : std::string());
    UpdatePlanetIcons(group, planet);
    return group;
}

// The path is stored on the planet before anything can fail, so the planet has a thumbnail name
// even when no picture is made now. The cache is keyed by the texture's name, so planets with the
// same texture share one picture, and while it is cached no further one is drawn.
void C3DWindow::MakePlanetThumbnail(classPlanet& planet, ISceneNode* sphere, const std::string& texture) {
    const std::string name = "Thumbnails\\" + texture;
    planet.SetThumbnailPath(name);
    gfx::Device* device = m_scene != nullptr ? m_scene->GetDevice() : nullptr;
    if (device == nullptr || IsTextureCached(name.c_str())) {
        return;
    }
    // Drawn in its 3D look whatever the map's zoom: the overlay alpha fades colour 0 of wrapped models.
    const float alpha = GetOverlayAlpha();
    // From here to the matching call at the end the map's alpha is changed for everyone. A return
    // added in between would leave the whole map with an alpha of 0.
    SetOverlayAlpha(0.0f);
    gfx::Texture* picture = nullptr;
    if (RenderMapObjectThumbnail(device, sphere, &picture) && picture != nullptr) {
        AddCachedTexture(name.c_str(), picture);
    }
    // The release depends on the pointer alone, so a texture handed back together with a failure
    // is given up too.
    if (picture != nullptr) {
        picture->Release();
    }
    SetOverlayAlpha(alpha);
}

// This starts afresh on each call: the old orbiting models are removed, then one is made for each
// occupied orbit slot. If the object is null or is no planet, the call only clears the old models.
// The ships become direct children of the node passed in, and the removal loop looks for them
// among that node's direct children, so both steps need the same node.
void C3DWindow::RebuildOrbitingShips(ISceneNode* planetGraphic, XRObject* object) {
    if (planetGraphic == nullptr) {
        return;
    }
    // The loop runs backwards because removing a child moves the later ones down. With children 0,
    // 1 and 2, removing 1 turns 2 into 1, which has been visited already; a forward loop would
    // step over it.
    for (int i = planetGraphic->GetChildCount() - 1; i >= 0; --i) {
        ISceneNode* child = planetGraphic->GetChild(i);
        if (child != nullptr && IsOrbitingShipGraphic(child)) {
            planetGraphic->RemoveChild(child);
        }
    }
    auto* planet = dynamic_cast<classPlanet*>(object);
    if (planet == nullptr) {
        return;
    }
    // A ship in orbit has left the map (its own graphic is hidden): it circles the planet instead.
    for (int32_t slot = 0; slot < kOrbitSlots; ++slot) {
        classStarShip* ship = planet->GetOrbitingShip(slot);
        ISceneNode* model = ship != nullptr ? CreateShipGraphic(ship, true) : nullptr;
        if (model == nullptr) {
            continue;
        }
        model->SetName((ship->GetUniqueKey() + kOrbitingSuffix).c_str());
        if (auto* shipModel = dynamic_cast<CShipGraphic*>(model)) {
            // A map ship's size about its middle; the pivot draws it at a tenth of that.
            shipModel->FitToSize(kOrbitingShipModelSize, false);
            shipModel->SetCentered(true);
        }
        // The gap is measured from the planet's surface, so with a radius of 30 the ship circles
        // 40 to 55 units from the centre. The gap is drawn at random on each rebuild, so the same
        // ship may come back on another circle.
        COrbitingShipGraphic* orbit = CreateOrbitingShipGraphic(
            model, kMapPlanetRadius + RandomRange(kOrbitGapLeast, kOrbitGapMost), kOrbitingShipSpeed);
        // The local reference to the model is given up whether or not the orbit was made, so a
        // failed orbit leaves no model behind.
        model->Release();
        if (orbit != nullptr) {
            planetGraphic->AddChild(orbit);
            orbit->Release();
        }
    }
}

// A null graphic comes straight back as null, which lets callers pass in a factory's result
// without testing it. Without a scene the graphic is returned unwrapped. Otherwise the returned
// wrapper is borrowed, so the graphic must already hang on a node that will hold the wrapper. A
// null icon gives a wrapper without one, and an empty label sets none.
ISceneNode* C3DWindow::WrapInOverlay(ISceneNode* graphic, const char* icon, float size, const gfx::Color& colour,
                                     const std::string& label) {
    if (graphic == nullptr || m_scene == nullptr) {
        return graphic;
    }
    auto* wrapper = new COverlayWrapper();
    // This reference keeps the wrapper alive through Init and Wrap, until the Release at the end
    // of the method.
    wrapper->AddRef();
    if (icon != nullptr) {
        wrapper->SetIcon(icon, size, colour.r, colour.g, colour.b, colour.a);
    }
    wrapper->Init(m_scene);
    wrapper->Wrap(graphic);
    if (!label.empty()) {
        wrapper->SetLabel(label.c_str());
    }
    if (icon != nullptr) {
        // The wrapped graphic's colour became the icon's; the icon keeps the colour asked for.
        wrapper->SetIcon(icon, size, colour.r, colour.g, colour.b, colour.a);
    }
    // The sector node holds the wrapper now.
    wrapper->Release();
    return wrapper;
}

// Callers may pass a wrapper or a bare graphic and need not know which they hold. A wrapper with
// nothing inside is returned itself, so the result is null only when the argument was null.
ISceneNode* C3DWindow::UnwrapGraphic(ISceneNode* graphic) {
    if (auto* wrapper = dynamic_cast<COverlayWrapper*>(graphic)) {
        return wrapper->GetWrapped() != nullptr ? wrapper->GetWrapped() : graphic;
    }
    return graphic;
}

// The method does nothing for a graphic that is not an overlay wrapper, which covers null and a
// bare standalone sphere. It can be called again whenever the planet changes: both branches set or
// clear their markers anew, and the environment marker is worked out for owned and unowned planets
// alike.
void C3DWindow::UpdatePlanetIcons(ISceneNode* graphic, classPlanet* planet) {
    auto* wrapper = dynamic_cast<COverlayWrapper*>(graphic);
    if (wrapper == nullptr || planet == nullptr) {
        return;
    }
    wrapper->SetFolder("./gfx/");
    if (planet->GetOwner() >= 0) {
        UpdateOwnedPlanetMarkers(*wrapper, *planet);
    } else {
        // An unowned planet: white (a rich one tinted), no markers, its quality as the icon.
        if (auto* sphere = dynamic_cast<CPlanetoidGraphic*>(wrapper->GetWrapped())) {
            const gfx::Color colour = PlanetColour(*planet);
            sphere->SetColor(0, &colour);
        }
        wrapper->RefreshColor();
        // Corners 0 to 7 are all emptied, so a planet that has lost its owner keeps no logo,
        // capital or starport marker from before. Corner 8 is left to UpdateEnvironmentMarker,
        // which runs after both branches.
        for (int32_t marker : {4, 5, 0, 2, 7, 1, 3, 6}) {
            wrapper->SetCornerIcon(marker, nullptr, nullptr);
        }
        wrapper->SetLabel("");
        wrapper->SetIcon(PlanetQualityIcon(planet->GetQuality()).c_str(), 16.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    UpdateEnvironmentMarker(*wrapper, *planet);
}

// The levels are 1 up to quality 2, 2 for 3 to 5, 3 for 6 to 8, 4 for 9 to 11 and 5 from 12 on.
// Quality 7 gives Overlays/Planet_L3_16.png. The level is a single digit, so the name always fits
// the buffer.
std::string C3DWindow::PlanetQualityIcon(int32_t quality) {
    const int32_t level = quality <= 2 ? 1 : quality <= 5 ? 2 : quality <= 8 ? 3 : quality <= 11 ? 4 : 5;
    char icon[48];
    std::snprintf(icon, sizeof(icon), "Overlays/Planet_L%d_16.png", level);
    return icon;
}

// The planet must have an owner, which UpdatePlanetIcons has checked. Each corner handled here is
// either set or cleared on every call, so nothing is left over from an earlier state. The method
// expects the wrapper's folder to be ./gfx/ on entry and leaves it so. Production and starport
// markers are shown for the current player's planets only; the other markers do not depend on who
// is looking.
void C3DWindow::UpdateOwnedPlanetMarkers(COverlayWrapper& wrapper, classPlanet& planet) {
    const bool players = planet.GetOwner() == g_currentPlayer;
    // Marker 5: what the surface builds (the current player's planets only).
    const CPlanetSurface* surface = planet.GetGeneratedSurface();
    const bool building = surface != nullptr && surface->GetQueueLength() > 0;
    // A running queue comes before free tiles: a planet that builds and still has room shows the
    // building marker. The idle marker needs free tiles, so a full planet with an empty queue
    // shows nothing in this corner.
    if (players && building) {
        wrapper.SetCornerIcon(5, "ProductionCapital.PNG", "Overlays/Tiny_Soc_Overlay.png");
    } else if (players && planet.GetFreeTileCount() > 0) {
        wrapper.SetCornerIcon(5, "Overlay_Social_Notbuilding.PNG", "Overlays/No_Production.png");
    } else {
        wrapper.SetCornerIcon(5, nullptr, nullptr);
    }
    // Marker 2: a planet warned that it may defect shows the revolt warning; otherwise low morale
    // (a planet without a colony has no morale to show).
    if (planet.GetDefectionWarning() != 0) {
        wrapper.SetCornerIcon(2, "RevoltWarning.PNG", "Overlays/Tiny_Revolt_Overlay.png");
    } else if (planet.GetColony() != nullptr && planet.GetMorale() <= kLowMoraleMarker) {
        wrapper.SetCornerIcon(2, "LowMorale.PNG", "Overlays/Low_Moral.png");
    } else {
        wrapper.SetCornerIcon(2, nullptr, nullptr);
    }
    const bool capital = planet.IsHomeworld() != 0;
    wrapper.SetCornerIcon(1, capital ? "HomeworldCapital.PNG" : nullptr,
                          capital ? "Overlays/Tiny_Capital_Overlay.png" : nullptr);
    // Marker 4 and the main icon: the owner's logo, taken only by its plain name in the race folder.
    wrapper.SetCornerIcon(4, nullptr, nullptr);
    const classCivilization* owner = GameView::Civ(planet.GetOwner());
    bool logoShown = false;
    if (owner != nullptr && owner->dead == 0) {
        if (auto* sphere = dynamic_cast<CPlanetoidGraphic*>(wrapper.GetWrapped())) {
            const gfx::Color colour = CivilizationColour(planet.GetOwner());
            sphere->SetColor(0, &colour);
        }
        const std::string logo = CivilizationLogoPicture(owner);
        // Only the part after the last slash is used: a path a/b/logo.png gives logo.png. A path
        // without a slash counts as no logo and leads to the zoom icon.
        const size_t slash = logo.find_last_of('/');
        if (slash != std::string::npos) {
            const std::string name = logo.substr(slash + 1);
            wrapper.SetFolder("./gfx/Race/");
            wrapper.SetCornerIcon(4, name.c_str(), nullptr);
            wrapper.SetIcon(name.c_str(), capital ? 32.0f : 24.0f, 1.0f, 1.0f, 1.0f, 1.0f);
            // The folder goes back at once because the pictures set after this, such as the agent
            // and starport markers, are named relative to ./gfx/.
            wrapper.SetFolder("./gfx/");
            // The logo counts as shown only if the icon really has a texture. A missing picture
            // therefore falls through to the zoom icon below.
            logoShown = wrapper.GetIconTexture() != nullptr;
        }
    }
    if (!logoShown) {
        // Without a logo picture the planet keeps a zoom icon, so the far map still hides its sphere.
        const bool defended = planet.HasDefenses() != 0;
        // Searching with rfind from position 0 can match only at the very start, so this asks
        // whether the icon's file name begins with Overlays/ZoomIcon. An icon left without a
        // texture, as after a failed logo, is replaced in any case.
        if (wrapper.GetIconTexture() == nullptr || wrapper.GetIconFile().rfind("Overlays/ZoomIcon", 0) != 0) {
            wrapper.SetIcon(defended ? "Overlays/ZoomIcon_Planet_Defended.png"
                                     : "Overlays/ZoomIcon_Planet_Occupied.png",
                            32.0f, 1.0f, 1.0f, 1.0f, 1.0f);
        }
    }
    wrapper.RefreshColor();
    const bool agents = planet.HasAgents() != 0;
    wrapper.SetCornerIcon(6, agents ? "AgentIcon.PNG" : nullptr, agents ? "Overlays/Tiny_Agent_Overlay.png" : nullptr);
    const bool defended = planet.HasDefenses() != 0;
    wrapper.SetCornerIcon(3, defended ? "PlanetDefended.PNG" : nullptr,
                          defended ? "Overlays/Tiny_Defended_Overlay.png" : nullptr);
    // Marker 0: the current player's starport, building a ship or idle.
    const classColony* colony = players ? planet.GetColony() : nullptr;
    if (colony != nullptr && colony->HasStarport()) {
        if (colony->shipDesignName[0] != '\0') {
            wrapper.SetCornerIcon(0, "PlanetStarport_Building.png", "Overlays/Tiny_Staport_Overlay.png");
        } else {
            wrapper.SetCornerIcon(0, "PlanetStarport_Idle.png", "Overlays/Tiny_Staport_Not_Building_Overlay.png");
        }
    } else {
        wrapper.SetCornerIcon(0, nullptr, nullptr);
    }
    wrapper.SetLabel(planet.GetName().c_str());
}

// The planet type picks the picture's base name and the colonization level its colour: 0 red, 1
// yellow, 2 green. Heavy gravity at level 2 gives Overlays/Gravity_Green.png with
// Overlays/SmallGreen.png as the second picture. Without a current player, or with a type or level
// out of range, the corner is cleared. The type is used as an index after subtracting
// kPlanetHeavyGravity, so kBases must follow the order of the type constants.
void C3DWindow::UpdateEnvironmentMarker(COverlayWrapper& wrapper, classPlanet& planet) {
    static constexpr const char* kBases[] = {"Overlays/Gravity", "Overlays/Aquatic", "Overlays/Toxic",
                                             "Overlays/Barren", "Overlays/RadioActive"};
    static constexpr const char* kSuffixes[] = {"_Red.png", "_Yellow.png", "_Green.png"};
    static constexpr const char* kDots[] = {"Overlays/SmallRed.png", "Overlays/SmallYellow.png",
                                            "Overlays/SmallGreen.png"};
    const int32_t kind = planet.GetType();
    const classCivilization* player = GameView::Civ(g_currentPlayer);
    if (player == nullptr || kind < kPlanetHeavyGravity || kind > kPlanetRadioactive) {
        wrapper.SetCornerIcon(8, nullptr, nullptr);
        return;
    }
    // The level is worked out anew from the player's abilities (the civilization keeps the total).
    const int32_t ability = GameActions::Civ(g_currentPlayer)->GetColonizationLevel(kind);
    if (ability < 0 || ability > 2) {
        wrapper.SetCornerIcon(8, nullptr, nullptr);
        return;
    }
    const std::string nearFile = std::string(kBases[kind - kPlanetHeavyGravity]) + kSuffixes[ability];
    wrapper.SetCornerIcon(8, nearFile.c_str(), kDots[ability]);
}

// Both a wrapped and a bare sphere are accepted. The kind is checked before the cast, and a
// graphic or object of another sort is ignored. The scale is that of CreatePlanetGraphic: a
// population of 5000 gives 0.5.
void C3DWindow::SetPlanetPopulation(ISceneNode* graphic, XRObject* object) {
    auto* sphere = dynamic_cast<CPlanetoidGraphic*>(UnwrapGraphic(graphic));
    if (sphere != nullptr && object != nullptr && object->GetKind() == kKindPlanet) {
        sphere->SetPopulation(static_cast<float>(static_cast<classPlanet*>(object)->GetPopulation()) * 0.0001f);
    }
}

// The satellite is built around kMapPlanetRadius and hung on the sphere, so it moves with the
// planet. A moon takes precedence: the ring is looked at only when the planet has no moon, even if
// the moon's texture name is then refused. A planet without a star passes its own tile as the
// light's source.
void C3DWindow::AddMoonOrRing(classPlanet& planet, ISceneNode* sphere, classStar* star, float speed) {
    const gfx::Vec3 light = LightDirectionFromStar(star != nullptr ? star->GetTileX() : planet.GetTileX(),
                                                   star != nullptr ? star->GetTileY() : planet.GetTileY(),
                                                   planet.GetTileX(), planet.GetTileY());
    const gfx::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const float r = kMapPlanetRadius;
    ISceneNode* made = nullptr;
    if (planet.HasMoon() != 0) {
        const std::string texture = planet.GetMoonTextureName();
        if (IsPlainFileName(texture)) {
            // With r at 30 the sizes passed are 7.5, 60 and 30. The moon's speed is four times the
            // planet's, and fabs keeps it from being negative when the star's rotation speed is:
            // -0.1 gives 0.4.
            made = CreateOrbiterGraphic(m_scene, std::fabs(speed * 4.0f), r * 0.25f, r * 2.0f, r, texture.c_str(),
                                        light, white, 0.0f, 0.0f);
        }
    } else if (planet.HasRing() != 0) {
        const std::string texture = planet.GetRingTextureName();
        if (IsPlainFileName(texture)) {
            made = CreateRingGraphic(m_scene, planet.GetRingValue(0), planet.GetRingValue(1), 0.0f,
                                     planet.GetRingValue(2), texture.c_str(), light, white, r, 0.0f, 0.0f);
        }
    }
    if (made == nullptr) {
        return;
    }
    char name[128];
    std::snprintf(name, sizeof(name), "Satellite_%d.%d.%d.%d_HS[%d.%d]", planet.GetSectorX(), planet.GetSectorY(),
                  planet.GetLocalTileX(), planet.GetLocalTileY(), star != nullptr ? star->GetLocalTileX() : -1,
                  star != nullptr ? star->GetLocalTileY() : -1);
    made->SetName(name);
    gfx::Matrix identity = gfx::Matrix::Identity();
    made->SetLocalTransform(&identity);
    // The sphere takes the satellite before the local reference is released, so from here on the
    // sphere alone keeps it.
    sphere->AddChild(made);
    made->Release();
}

// This takes over the creator's reference: after the call the sector node holds the graphic and
// the returned pointer is borrowed. The sector node is used untested, so the object's place must
// have passed CheckPlacement. Null is handed through, so a failed factory call ends as null from
// CreateMapBodyGraphic.
ISceneNode* C3DWindow::HangPlacedGraphic(ISceneNode* graphic, XRObject* object) {
    if (graphic == nullptr) {
        return nullptr;
    }
    graphic->SetName(object->GetUniqueKey().c_str());
    GetSectorNode(object->GetSectorX(), object->GetSectorY())->AddChild(graphic);
    graphic->Release();
    return graphic;
}

// The cast is unchecked, so the caller must already know that the object is an anomaly; both
// callers are inside their kKindAnomaly case.
std::string C3DWindow::AnomalyKindText(const XRObject* anomaly) {
    // The anomaly's name ("Anomaly20 5": its graphic's name and its id) names no model file; the
    // graphic is the model of the definition's kind, and without a definition the name stands.
    const AnomalyType* definition = static_cast<const classAnomaly*>(anomaly)->GetDefinition();
    return definition != nullptr ? std::string(definition->model) : anomaly->GetName();
}

// Each kind handled here takes the same path: the factory builds the graphic, HangPlacedGraphic
// names it and hangs it on its sector, and WrapInOverlay adds the icon for the far view. The one
// placement check at the top serves all of them. Stars, planets and ships are not made here and
// give null.
ISceneNode* C3DWindow::CreateMapBodyGraphic(XRObject* object) {
    if (object == nullptr || m_scene == nullptr) {
        return nullptr;
    }
    const int32_t sx = object->GetSectorX(), sy = object->GetSectorY();
    const int32_t tx = object->GetLocalTileX(), ty = object->GetLocalTileY();
    if (!CheckPlacement(sx, sy, tx, ty)) {
        return nullptr;
    }
    const gfx::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    switch (object->GetKind()) {
    case kKindAnomaly:
        return WrapInOverlay(
            HangPlacedGraphic(CreateAnomalyGraphic(m_scene, sx, sy, tx, ty, AnomalyKindText(object).c_str()), object),
            "Overlays/Anomaly_16.png", 16.0f, white, std::string());
    case kKindResource: {
        const classResourceType* type = static_cast<classResource*>(object)->GetResourceType();
        // A resource without a type is drawn as kind 0. The kind also picks the colour, which goes
        // to the overlay icon.
        const int32_t kind = type != nullptr ? type->type : 0;
        gfx::Color colour = white;
        GetResourceTypeColor(&colour, kind);
        return WrapInOverlay(HangPlacedGraphic(::CreateResourceGraphic(m_scene, sx, sy, tx, ty, kind), object),
                             "Overlays/Resource_16.png", 16.0f, colour, std::string());
    }
    case kKindCrystal:
        return WrapInOverlay(
            HangPlacedGraphic(CreateAscensionCrystalGraphic(m_scene, sx, sy, tx, ty, object->GetId()), object),
            "Overlays/Ascention_Overlay_16.png", 16.0f, white, std::string());
    case kKindRallyPoint:
        // A rally point is shown to its owner only, unless everything is revealed.
        if (!m_revealAll && object->GetOwner() != g_currentPlayer) {
            return nullptr;
        }
        return WrapInOverlay(
            HangPlacedGraphic(CreateRallyPointGraphic(m_scene, sx, sy, tx, ty, object->GetOwner()), object),
            "Overlays/RallyPoint_16.png", 16.0f, white, object->GetName());
    case kKindAsteroidField: {
        auto* field = static_cast<CAsteroidField*>(object);
        const classStar* star = field->GetStar();
        // A missing or destroyed star gives no light position, so the field's own tile is passed
        // in its place.
        const bool lit = star != nullptr && star->IsDestroyed() == 0;
        return WrapInOverlay(
            HangPlacedGraphic(::CreateAsteroidFieldGraphic(m_scene, sx, sy, tx, ty, lit ? star->GetLocalTileX() : tx,
                                                           lit ? star->GetLocalTileY() : ty, field->GetAsteroidCount(),
                                                           field->GetSeed()),
                              object),
            "Overlays/AsteroidField_16.png", 16.0f, white, std::string());
    }
    default:
        return nullptr;
    }
}

// This makes a graphic to be shown away from the map: it is hung on no sector, has no overlay, and
// the caller owns the returned reference. The object must still stand on a valid map tile. Kinds
// without a case here, such as ships and rally points, give null.
ISceneNode* C3DWindow::CreateContextGraphic(XRObject* object) {
    if (object == nullptr || m_scene == nullptr) {
        return nullptr;
    }
    const int32_t sx = object->GetSectorX(), sy = object->GetSectorY();
    const int32_t tx = object->GetLocalTileX(), ty = object->GetLocalTileY();
    if (!CheckPlacement(sx, sy, tx, ty)) {
        return nullptr;
    }
    ISceneNode* made = nullptr;
    switch (object->GetKind()) {
    case kKindStar:
        made = CreateStarGraphic(static_cast<classStar*>(object), true);
        break;
    case kKindPlanet:
        // The arguments ask for no moon or ring, for the standalone form, and for the default
        // speed, which is 0 for a standalone planet, so the sphere does not circle.
        made = CreatePlanetGraphic(static_cast<classPlanet*>(object), false, true, -1.0f);
        break;
    case kKindAnomaly:
        made = CreateAnomalyGraphic(m_scene, sx, sy, tx, ty, AnomalyKindText(object).c_str());
        break;
    case kKindResource: {
        const classResourceType* type = static_cast<classResource*>(object)->GetResourceType();
        made = ::CreateResourceGraphic(m_scene, sx, sy, tx, ty, type != nullptr ? type->type : 0);
        break;
    }
    case kKindAsteroidField: {
        auto* field = static_cast<CAsteroidField*>(object);
        made =
            ::CreateAsteroidFieldGraphic(m_scene, sx, sy, tx, ty, tx, ty, field->GetAsteroidCount(), field->GetSeed());
        break;
    }
    case kKindCrystal:
        made = CreateAscensionCrystalGraphic(m_scene, sx, sy, tx, ty, object->GetId());
        break;
    default:
        return nullptr;
    }
    if (made != nullptr) {
        // The factories were given the object's sector and tile; the identity transform removes
        // that placement, so the graphic sits at the origin whichever sector the object is in.
        const gfx::Matrix identity = gfx::Matrix::Identity();
        made->SetLocalTransform(&identity);
    }
    return made;
}
