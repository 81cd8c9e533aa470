/*
 * Builds the scene node the editor shows for a map object and chooses its icon, size and text.
 * CreateEditorObjectNode finds the object's kind by casts, has CreateMapObjectNode make the
 * graphic and passes it to Wrap, which puts it inside an overlay. Planets then get their look from
 * PlanetOverlay, which draws on the owner, quality and race name functions; ships get race colours
 * through RaceColour. The reference to a node moves along this path and ends with the caller.
 */
#include "MapObjectOverlays.h"

#include "PlacementTemplate.h"

#include "MapDocument.h"
#include "MapEditorOverlayWrapper.h"
#include "MapObjectGraphics.h"
#include "MapObjects.h"
#include "MapRaceList.h"

#include "Graphics/ShipGraphic.h"

#include "Rendra/ColoredNode.h"

#include <array>
#include <cstdio>

namespace {

// Indexed by owner slot, so the order is fixed. PlanetOwnerIcon also compares against the last
// name as text, and changing it here alone would change that slot's logo.
constexpr std::array<const char*, 14> kOverlayRaceNames = {"Veduza", "Dividez", "Vodadoda", "Zeriru",    "Zuzeza",
                                                           "Ruv",    "Vodo",    "Vorev",    "Redivo",    "Ravavuz",
                                                           "Zirude", "Zerar",   "Custom",   "KeshVarins"};

// Takes over the caller's reference to the graphic and returns the overlay with one reference,
// taken by AddRef. A null graphic passes through as null, so callers can hand over a factory's
// result unchecked.
ISceneNode* Wrap(IScene* scene, ISceneNode* graphic, const std::string& icon, float size, const gfx::Color& colour) {
    if (graphic == nullptr) {
        return nullptr;
    }
    auto* overlay = new CMapEditorOverlayWrapper();
    overlay->AddRef();
    overlay->SetIcon(icon.c_str(), size, colour.r, colour.g, colour.b, colour.a);
    overlay->Create(scene);
    overlay->Attach(graphic);
    // Has to follow Attach: this reference keeps the graphic alive until the overlay has been
    // given it.
    graphic->Release();
    return overlay;
}

} // namespace

const char* MapOverlayRaceName(int32_t slot) {
    return slot >= 0 && slot < static_cast<int32_t>(kOverlayRaceNames.size())
               ? kOverlayRaceNames[static_cast<size_t>(slot)]
               : nullptr;
}

// Slots without a file of their own get a two-digit number, so slot 5 gives
// "./Race/RaceLogo05.png". Slots 2, 10, 11 and 12 have named files.
std::string PlanetOwnerIcon(int32_t slot) {
    const char* race = MapOverlayRaceName(slot);
    if (race == nullptr) {
        return {};
    }
    char text[64];
    // Slot 13 is recognised by its race name and uses logo number 23, so it must be handled before
    // the default case would print 13.
    if (std::string(race) == "KeshVarins") {
        std::snprintf(text, sizeof text, "./Race/RaceLogo%02d.png", 23);
        return text;
    }
    switch (slot) {
    case 2:
        return "../VornOriel/Gfx/Race/RaceLogo_AltResistance.png";
    case 10:
        return "../VornOriel/Gfx/Race/RaceLogo_Zirude.png";
    case 11:
        return "../VornOriel/Gfx/Race/RaceLogo_Zerar.png";
    case 12:
        return "./Race/RaceLogo_Default.png";
    default:
        std::snprintf(text, sizeof text, "./Race/RaceLogo%02d.png", slot);
        return text;
    }
}

// Each limit belongs to the lower band: 8 still gives L3 and 9 gives L4. Anything of 2 or less,
// negatives included, gives L1, and 12 or more gives L5.
const char* PlanetQualityIcon(int32_t quality) {
    if (quality <= 2) {
        return "Overlays\\Planet_L1_16.png";
    }
    if (quality <= 5) {
        return "Overlays\\Planet_L2_16.png";
    }
    if (quality <= 8) {
        return "Overlays\\Planet_L3_16.png";
    }
    if (quality <= 11) {
        return "Overlays\\Planet_L4_16.png";
    }
    return "Overlays\\Planet_L5_16.png";
}

PlanetOverlayLook PlanetOverlay(const CXRPlanet& planet, const CXRMap& map) {
    PlanetOverlayLook look;
    const int32_t owner = planet.GetOwner();
    const char* race = MapOverlayRaceName(owner);
    if (race == nullptr) {
        // Unowned, or an owner read from a file outside the slots: drawn as unowned, no text.
        look.mainIcon = PlanetQualityIcon(planet.GetQuality());
        look.mainSize = 16.0f;
        look.positionIcon = look.mainIcon;
        return look;
    }
    look.mainIcon = PlanetOwnerIcon(owner);
    // The homeworld is recognised by address, so the planet must be the map's own object. A
    // working copy of a homeworld would get the small 16 icon.
    look.mainSize = map.GetHomeworld(owner) == &planet ? 32.0f : 16.0f;
    look.positionIcon = look.mainIcon;
    look.text = std::string(race) + " : " + planet.GetName();
    return look;
}

ISceneNode* CreateEditorObjectNode(IScene* scene, const CXRMapObject& object, const CXRMap& map,
                                   const CMapRaceList& races, const CXRMapObject* marked) {
    const gfx::Color white(1, 1, 1, 1);
    if (dynamic_cast<const CXRStar*>(&object) != nullptr) {
        return CreateMapObjectNode(scene, object);
    }
    if (const auto* planet = dynamic_cast<const CXRPlanet*>(&object)) {
        ISceneNode* graphic = CreateMapObjectNode(scene, object);
        if (graphic == nullptr) {
            return nullptr;
        }
        // The downcast holds because the graphic is known not to be null, and Wrap then returns a
        // CMapEditorOverlayWrapper. The icon given here is replaced a few lines on.
        auto* overlay =
            static_cast<CMapEditorOverlayWrapper*>(Wrap(scene, graphic, "ZoomIcon_Planet_Empty.png", 32.0f, white));
        const auto* markedPlanet = dynamic_cast<const CXRPlanet*>(marked);
        // A marked object that is not a planet is ignored. For a preview built from a copy,
        // passing the original as marked also keeps the large homeworld icon, since PlanetOverlay
        // compares addresses.
        const PlanetOverlayLook look = PlanetOverlay(markedPlanet != nullptr ? *markedPlanet : *planet, map);
        overlay->SetIcon(look.mainIcon.c_str(), look.mainSize, 1, 1, 1, 1);
        overlay->SetPositionIcons(4, look.positionIcon.c_str(), look.positionIcon.c_str());
        if (!look.text.empty()) {
            overlay->SetText(look.text.c_str());
        }
        return overlay;
    }
    if (dynamic_cast<const CXRResource*>(&object) != nullptr) {
        return Wrap(scene, CreateMapObjectNode(scene, object), "Overlays\\Resource_16.png", 16.0f, white);
    }
    if (const auto* ship = dynamic_cast<const CXRShip*>(&object)) {
        ISceneNode* graphic = CreateMapObjectNode(scene, object);
        if (graphic == nullptr) {
            return nullptr;
        }
        if (auto* shipGraphic = dynamic_cast<CShipGraphic*>(graphic)) {
            // 100 units is the side of one map tile.
            shipGraphic->FitToSize(100.0f, false);
        }
        // White is the fallback: RaceColour leaves its output alone when no race has the owner's
        // slot.
        gfx::Color colours[3] = {white, white, white};
        RaceColour(races, ship->GetOwner(), "BaseColor", &colours[0]);
        RaceColour(races, ship->GetOwner(), "TrimColor", &colours[1]);
        RaceColour(races, ship->GetOwner(), "EngineColor", &colours[2]);
        IColoredNode* coloured = nullptr;
        // A successful query hands out a reference of its own, released after use. Graphics
        // without this interface keep their own colours. Indexes 0, 1 and 2 are base, trim and
        // engine.
        if (graphic->QueryInterface(IID_IColoredNode, reinterpret_cast<void**>(&coloured)) && coloured != nullptr) {
            for (int32_t i = 0; i < 3; ++i) {
                coloured->SetColor(i, &colours[i]);
            }
            coloured->Release();
        }
        gfx::Color icon = white;
        RaceColour(races, ship->GetOwner(), "RaceColor", &icon);
        auto* overlay =
            static_cast<CMapEditorOverlayWrapper*>(Wrap(scene, graphic, "./Overlays/Scout_16.png", 16.0f, icon));
        // The icon is given last: attaching the ship takes its hull colour as the icon's, and a
        // dark hull (the Kesh Varins') left the icon unseen on the map.
        overlay->SetIcon("./Overlays/Scout_16.png", 16.0f, icon.r, icon.g, icon.b, icon.a);
        return overlay;
    }
    if (dynamic_cast<const CXRAsteroidField*>(&object) != nullptr) {
        return Wrap(scene, CreateMapObjectNode(scene, object), "../VornOriel/Gfx/Overlays/AsteroidField_16.png", 16.0f,
                    white);
    }
    if (dynamic_cast<const CXRAscensionCrystal*>(&object) != nullptr) {
        return Wrap(scene, CreateMapObjectNode(scene, object), "../Velmora/Gfx/Overlays\\Ascention_Base_16.png", 16.0f,
                    white);
    }
    // Kinds that none of the casts above recognise get no node, so callers must be ready for null.
    return nullptr;
}
