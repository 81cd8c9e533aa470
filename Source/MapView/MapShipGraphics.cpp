// Ships and fleets on the galaxy map: a model assembled from the design's components through the
// graphics factory, in the owner's colour and ship style, wrapped in an overlay whose zoomed-out
// icon is the ship's role picture, and placed at the ship's position and heading.
#include "MapView/3DWindow.h"
#include "MapView/OverlayWrapper.h"

#include "Battles/Scenes/ShipVolleyGraphics.h"

#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Ships/Fleet.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"
#include "Graphics/GraphicsFactory.h"
#include "Graphics/GraphicsUtilities.h"
#include "Graphics/ShipGraphic.h"

#include "Foundation/DebugLog.h"

#include <string>

namespace {

// A fleet's single model is fitted to this size; a small one (on a trade route or building) smaller.
constexpr float kFleetModelSize = 100.0f;
constexpr float kSmallFleetModelSize = 25.0f;

classCivilization* ShipOwnerCiv(const classStarShip& ship) {
    classGalaxy* galaxy = GetGalaxy();
    const int32_t owner = ship.GetOwner();
    if (galaxy == nullptr || owner < 0 || owner >= kMaxCivs) {
        return nullptr;
    }
    return galaxy->civs[static_cast<size_t>(owner)];
}

// The design a ship is drawn from: its own, a fleet's first shown member's, else by design name.
const classShipTypes* MapShipDesign(classStarShip& ship) {
    if (const classShipTypes* design = ship.GetDesign()) {
        return design;
    }
    if (ship.IsFleet()) {
        for (uint32_t i = 0; i < 3; ++i) {
            classStarShip* member = static_cast<CFleet&>(ship).GetDisplayShip(i);
            if (member != nullptr && member->GetDesign() != nullptr) {
                return member->GetDesign();
            }
        }
    }
    classGalaxy* galaxy = GetGalaxy();
    const std::string name = ship.GetDesignName();
    return galaxy != nullptr && !name.empty() ? galaxy->FindShipType(name.c_str(), 1, -1) : nullptr;
}

} // namespace

ISceneNode* C3DWindow::CreateShipGraphic(classStarShip* ship, bool bare) {
    if (ship == nullptr || m_scene == nullptr) {
        return nullptr;
    }
    const int32_t sx = ship->GetSectorX(), sy = ship->GetSectorY();
    const int32_t tx = ship->GetLocalTileX(), ty = ship->GetLocalTileY();
    if (!bare && !CheckPlacement(sx, sy, tx, ty)) {
        return nullptr;
    }
    const classShipTypes* design = MapShipDesign(*ship);
    if (design == nullptr) {
        DebugMessage("Failed to find ship type for ship %s", ship->GetName().c_str());
        return nullptr;
    }
    const classCivilization* civ = ShipOwnerCiv(*ship);
    const char* style = civ != nullptr ? civ->GetShipStylePrefix() : nullptr;
    CShipGraphic* model =
        CreateShipGraphicFromDesign(m_scene, 0, 0, design, style != nullptr ? style : "S0", ship->GetId(), false);
    if (model == nullptr) {
        DebugMessage("Ship %s has no graphic", ship->GetName().c_str());
        return nullptr;
    }
    if (ship->IsFleet()) {
        const bool small = ship->IsOnTradeRoute() || ship->IsConstructing();
        model->FitToSize(small ? kSmallFleetModelSize : kFleetModelSize, false);
        model->SetCentered(true);
    }
    const gfx::Color colour = CivilizationColour(ship->GetOwner());
    model->SetColor(0, &colour);
    if (bare) {
        return model;
    }
    // The model's name becomes the ship's key, by which its notices find it.
    ship->SetUniqueKey(model->GetName());
    GetSectorNode(sx, sy)->AddChild(model);
    model->Release();
    model->SetBobbing(!ship->IsStarbase());
    int32_t iconSize = 16;
    // The map icon is the role picture of 16 pixels ("Overlays\\Scout_16.png").
    const std::string icon = GetShipRoleOverlayImage(ship, 16, &iconSize);
    ISceneNode* group = WrapInOverlay(model, icon.empty() ? nullptr : icon.c_str(), static_cast<float>(iconSize),
                                      colour, std::string());
    UpdateShipIcons(group, ship);
    RepositionGraphic(group, ship);
    return group;
}

void C3DWindow::UpdateShipIcons(ISceneNode* graphic, classStarShip* ship) {
    auto* wrapper = dynamic_cast<COverlayWrapper*>(graphic);
    if (wrapper == nullptr || ship == nullptr) {
        return;
    }
    wrapper->SetFolder("./gfx/");
    if (ship->IsFleet()) {
        // The fleet's ship count (no label on a trade route).
        const size_t count = static_cast<CFleet*>(ship)->GetMembers().size();
        wrapper->SetLabel(ship->IsOnTradeRoute() ? "" : std::to_string(count).c_str());
        return;
    }
    wrapper->SetCornerIcon(5, nullptr, nullptr);
}

ISceneNode* C3DWindow::FindShipModel(classStarShip* ship) {
    if (ship == nullptr || m_scene == nullptr) {
        return nullptr;
    }
    ISceneNode* group = nullptr;
    if (!ship->GetUniqueKey().empty()) {
        FindGraphic(ship, &group, nullptr);
    }
    if (group == nullptr) {
        group = CreateShipGraphic(ship, false);
    }
    ISceneNode* model = group != nullptr ? UnwrapGraphic(group) : nullptr;
    return dynamic_cast<CShipGraphic*>(model) != nullptr ? model : nullptr;
}

CShipVolleyGraphics& C3DWindow::VolleyGraphics() {
    if (!m_volleyGraphics) {
        m_volleyGraphics = std::make_unique<CShipVolleyGraphics>();
    }
    return *m_volleyGraphics;
}
