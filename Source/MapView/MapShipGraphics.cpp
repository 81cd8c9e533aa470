// Ships and fleets on the galaxy map: a model assembled from the design's components through the
// graphics factory, in the owner's colour and ship style, wrapped in an overlay whose zoomed-out
// icon is the ship's role picture, and placed at the ship's position and heading.
#include "Civs/GameView.h"
#include "MapView/3DWindow.h"
#include "MapView/OverlayWrapper.h"

#include "Battles/Scenes/ShipVolleyGraphics.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Ships/Fleet.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"
#include "Graphics/FleetGraphic.h"
#include "Graphics/GraphicsFactory.h"
#include "Graphics/GraphicsUtilities.h"
#include "Graphics/OffscreenScene.h"
#include "Graphics/PlanetSceneGraphic.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/ShipGraphicFactories.h"
#include "Window/TextureCache.h"

#include "Foundation/DebugLog.h"
#include "Rendra/BoundBox.h"
#include "Rendra/ColoredNode.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A fleet's single model is fitted to this size; a small one (on a trade route or building) smaller.
constexpr float kFleetModelSize = 100.0f;
constexpr float kSmallFleetModelSize = 25.0f;

// Answers null for an owner outside 0 to kMaxCivs - 1, so a ship without a valid owner does not
// index the civilizations. Callers must test the result: models then fall back to style "S0", and
// the thumbnail is skipped.
const classCivilization* ShipOwnerCiv(const classStarShip& ship) {
    const int32_t owner = ship.GetOwner();
    return owner >= 0 && owner < kMaxCivs ? GameView::Civ(owner) : nullptr;
}

} // namespace

// Tries the design's configured model first and the component assembly second, and answers null
// only when there is no design or both fail. The caller gets a reference to give up later:
// HangShipModel releases it once the sector holds the model, and CreateFleetGraphic releases its
// members' models after building the formation.
CShipGraphic* C3DWindow::CreateShipModelFromDesign(classStarShip& ship) {
    const classShipTypes* design = PlanetSceneShipDesign(ship);
    if (design == nullptr) {
        DebugMessage("Failed to find ship type for ship %s", ship.GetName().c_str());
        return nullptr;
    }
    const classCivilization* civ = ShipOwnerCiv(ship);
    // A missing civilization and one without a prefix both end at "S0", so the factories below
    // receive a style that is not null.
    const char* styleOrNull = civ != nullptr ? civ->GetShipStylePrefix() : nullptr;
    const char* style = styleOrNull != nullptr ? styleOrNull : "S0";
    if (!design->model.empty()) {
        // The style's configuration of the design's model, else put together from its components.
        if (CShipGraphic* configured =
                CreateShipGraphicFromConfig(m_scene, 0, 0, design->model.c_str(), style, ShipGraphicFlags{})) {
            return configured;
        }
        // Not final: the failure is only logged, and control falls through to the assembly from
        // components.
        DebugMessage("Failed to create ship gfx from model: %d, %d, %d, %d, %s, %s", ship.GetSectorX(),
                     ship.GetSectorY(), ship.GetLocalTileX(), ship.GetLocalTileY(), design->model.c_str(), style);
    }
    CShipGraphic* model = CreateShipGraphicFromDesign(m_scene, 0, 0, design, style, ship.GetId(), false);
    if (model == nullptr) {
        DebugMessage("Ship %s has no graphic", ship.GetName().c_str());
    }
    return model;
}

// With bare set, the result is a painted model that hangs in no sector, has no overlay and leaves
// the ship's key alone; the caller places and releases it. Without it, the result is the overlay
// group, already in its sector, keyed and positioned by HangShipModel.
ISceneNode* C3DWindow::CreateShipGraphic(classStarShip* ship, bool bare) {
    if (ship == nullptr || m_scene == nullptr) {
        return nullptr;
    }
    if (ship->IsStarbase()) {
        return CreateStarbaseGraphic(ship, bare);
    }
    const int32_t sx = ship->GetSectorX(), sy = ship->GetSectorY();
    const int32_t tx = ship->GetLocalTileX(), ty = ship->GetLocalTileY();
    // A bare model takes no place on the map, so its tile is not checked. Fleet members are built
    // that way, which leaves only the fleet's own position to pass this test.
    if (!bare && !CheckPlacement(sx, sy, tx, ty)) {
        return nullptr;
    }
    if (ship->IsFleet()) {
        return CreateFleetGraphic(static_cast<CFleet*>(ship), bare);
    }
    CShipGraphic* model = CreateShipModelFromDesign(*ship);
    if (model == nullptr) {
        return nullptr;
    }
    // Painting comes before the thumbnail because the picture is rendered from this very model.
    // Both come before the wrapping, so a bare model is painted and pictured as well.
    PaintInShipColours(*model, ship->GetOwner());
    MakeObjectThumbnail(ship, model);
    if (bare) {
        return model;
    }
    model->SetBobbing(true);
    ISceneNode* group = HangShipModel(model, ship);
    // A truck at work beams at its field; not in a battle, and not without point sprites (the beam
    // streams particles).
    if (ship->IsConstructing() && ship->GetBattle() == 0 && !MapViewDisplaySettings().forceNoPointSprites) {
        // Comes after HangShipModel, which has already lifted the group over the field through
        // RepositionGraphic. That call also gave up this method's reference, so the model lives on
        // here because the map's nodes hold it.
        AddConstructionBeamTowardsField(*model, *ship);
    }
    return group;
}

// Builds bare models of the display ships and joins them into one formation graphic. If none can
// be had, it falls back to a single model of the fleet's own design. Either result then goes
// through the same painting, thumbnail and overlay steps, so code after the fallback must not
// assume a CFleetGraphic.
ISceneNode* C3DWindow::CreateFleetGraphic(CFleet* fleet, bool bare) {
    if (fleet == nullptr || m_scene == nullptr) {
        return nullptr;
    }
    // Up to three of the members shown in formation, each its own bare model named after it.
    std::array<classStarShip*, 3> members{};
    std::array<ISceneNode*, 3> models{};
    bool missing = false;
    // An empty display slot is normal and stays null. Only a member that exists but gets no model
    // counts as missing.
    for (uint32_t i = 0; i < members.size(); ++i) {
        members[i] = fleet->GetDisplayShip(i);
        if (members[i] == nullptr) {
            continue;
        }
        models[i] = CreateShipGraphic(members[i], true);
        if (models[i] == nullptr) {
            missing = true;
            continue;
        }
        // The prefix keeps the name different from the member's own key, by which FindGraphic
        // searches. Slot 0 gives "FleetChild01" followed by that key.
        models[i]->SetName(FormatText("FleetChild%02u%s", i + 1, members[i]->GetUniqueKey().c_str()).c_str());
    }
    if (missing) {
        // Answers an empty name for an empty slot, so the message can be written with fewer than
        // three members. The error stops nothing: the models that were made still form the fleet.
        const auto nameOf = [](const classStarShip* ship) { return ship != nullptr ? ship->GetName() : std::string(); };
        DebugError("Ship graphics for fleet unit (%s) could not be created:  Ship 0:%s  Ship1:%s  Ship2:%s",
                   fleet->GetName().c_str(), nameOf(members[0]).c_str(), nameOf(members[1]).c_str(),
                   nameOf(members[2]).c_str());
    }
    const classCivilization* civ = ShipOwnerCiv(*fleet);
    const char* style = civ != nullptr && civ->GetShipStylePrefix() != nullptr ? civ->GetShipStylePrefix() : "S0";
    ISceneNode* graphic = nullptr;
    if (models[0] != nullptr || models[1] != nullptr || models[2] != nullptr) {
        // The leading :: picks the free factory function; without it the name would resolve to
        // this method. One model out of three is enough to get here.
        graphic = ::CreateFleetGraphic(m_scene, fleet->GetSectorX(), fleet->GetSectorY(), 0, 0, models[0], models[1],
                                       models[2], style);
    }
    // The fleet graphic holds its members now.
    for (ISceneNode* model : models) {
        // Runs whether or not the factory succeeded, so the members' models are not leaked when it
        // answers null.
        if (model != nullptr) {
            model->Release();
        }
    }
    if (graphic == nullptr) {
        // No member to show: one model of the fleet's design, fitted to a fleet's size.
        CShipGraphic* model = CreateShipModelFromDesign(*fleet);
        if (model == nullptr) {
            return nullptr;
        }
        const bool small = fleet->IsOnTradeRoute() || fleet->IsConstructing();
        model->FitToSize(small ? kSmallFleetModelSize : kFleetModelSize, false);
        model->SetCentered(true);
        graphic = model;
    }
    // The graphic is known only as a scene node here, so one that takes no colours is left as it
    // is. The members were already painted one by one when CreateShipGraphic made them.
    if (auto* coloured = dynamic_cast<IColoredNode*>(graphic)) {
        PaintInShipColours(*coloured, fleet->GetOwner());
    }
    // Passes the graphic before it is wrapped, because the thumbnail code casts it to
    // CFleetGraphic to find the lead ship. The thumbnail notice unwraps the graphic for the same
    // method.
    MakeObjectThumbnail(fleet, graphic);
    if (bare) {
        return graphic;
    }
    return HangShipModel(graphic, fleet);
}

// Fills colour slots 0 to 2 in the order CivilizationShipColours lists them. Single ships and
// fleet graphics both come through here.
void C3DWindow::PaintInShipColours(IColoredNode& model, int32_t owner) {
    const std::array<gfx::Color, 3> colours = CivilizationShipColours(owner);
    for (int index = 0; index < 3; ++index) {
        model.SetColor(index, &colours[static_cast<size_t>(index)]);
    }
}

// Turns a finished model into the ship's map graphic and takes over the caller's reference to it.
// The order matters: the icons need the overlay wrapper, since UpdateShipIcons ignores other
// nodes, and the placing must act on the group rather than on the model inside it.
ISceneNode* C3DWindow::HangShipModel(ISceneNode* model, classStarShip* ship) {
    // The model's name becomes the ship's key, by which its notices find it.
    ship->SetUniqueKey(model->GetName());
    // Added before the release below, so that the sector already holds the model when the
    // creator's reference goes.
    GetSectorNode(ship->GetSectorX(), ship->GetSectorY())->AddChild(model);
    model->Release();
    int32_t iconSize = 16;
    // The map icon is the role picture of 16 pixels ("Overlays\\Scout_16.png") in the owner's colour.
    const std::string icon = GetShipRoleOverlayImage(ship, 16, &iconSize);
    ISceneNode* group = WrapInOverlay(model, icon.empty() ? nullptr : icon.c_str(), static_cast<float>(iconSize),
                                      CivilizationColour(ship->GetOwner()), std::string());
    UpdateShipIcons(group, ship);
    // Gives the group its rotation and its place within the sector; up to here no position was set
    // from the ship. A ship building on a field is also raised above the field's main rock.
    RepositionGraphic(group, ship);
    return group;
}

// Gives the ship the path of its picture and renders that picture only if the cache lacks it, so
// ships whose paths are equal share one texture. A ship without a design or a valid owner keeps
// whatever path it had.
void C3DWindow::MakeObjectThumbnail(classStarShip* ship, ISceneNode* graphic) {
    if (ship == nullptr || graphic == nullptr || m_scene == nullptr) {
        return;
    }
    const classShipTypes* design = PlanetSceneShipDesign(*ship);
    const classCivilization* civ = ShipOwnerCiv(*ship);
    if (design == nullptr || civ == nullptr) {
        return;
    }
    const char* style = ship->GetStylePrefix();
    std::string name;
    design->GetThumbnailPath(style != nullptr ? style : "", civ->raceID, name);
    if (const classStarbase* starbase = ship->GetStarbase()) {
        // One picture per kind of starbase: their modules differ.
        static constexpr const char* kKindNames[] = {"Military", "Economy", "Culture", "Mining", "Terror", "Ascension"};
        // The cast turns a negative type into a huge number, so one comparison rejects both ends
        // of the range. Such a starbase keeps the path without a suffix.
        if (static_cast<uint32_t>(starbase->nType) < std::size(kKindNames)) {
            name += kKindNames[starbase->nType];
        }
    }
    ship->SetThumbnailPath(name);
    gfx::Device* device = m_scene->GetDevice();
    // The path is set before this test, so a ship whose picture is already cached still points to
    // it. The return also comes before the overlay alpha is changed, which leaves nothing to
    // restore.
    if (device == nullptr || IsTextureCached(name.c_str())) {
        return;
    }
    // Drawn in its 3D look whatever the map's zoom: the overlay alpha fades colour 0 of wrapped models.
    const float alpha = GetOverlayAlpha();
    // This is state shared by the wrapped models, put back on the last line. A return added in
    // between would leave the map drawn with the thumbnail's setting.
    SetOverlayAlpha(0.0f);
    // A fleet is pictured by its lead ship. A ship model keeps no bounds of its own in the scene:
    // the picture is framed on its meshes, and the model goes back to the map without them, as it was.
    if (const auto* fleetGraphic = dynamic_cast<CFleetGraphic*>(graphic)) {
        // A fleet graphic without a leader is pictured whole.
        if (fleetGraphic->GetLeader() != nullptr) {
            graphic = fleetGraphic->GetLeader();
        }
    }
    auto* model = dynamic_cast<CShipGraphic*>(graphic);
    CBoundBox bounds;
    graphic->GetBounds(&bounds);
    gfx::Vec3 low, high;
    // True only for a ship model with empty scene bounds whose meshes do have bounds. The tests
    // run left to right, so low and high are used only after GetModelBounds has filled them. Other
    // nodes are rendered with the bounds they have.
    const bool framed = model != nullptr && bounds.IsEmpty() && model->GetModelBounds(&low, &high);
    if (framed) {
        bounds.Set(low, high);
        model->SetLocalBounds(&bounds);
    }
    gfx::Texture* texture = nullptr;
    if (RenderThumbnail(device, graphic, &texture) && texture != nullptr) {
        ReleaseCachedTexture(name.c_str());
        AddCachedTexture(name.c_str(), texture);
    }
    // Stands outside the success branch, so a texture handed back together with a failure is
    // released too.
    if (texture != nullptr) {
        texture->Release();
    }
    if (framed) {
        model->SetLocalBounds(nullptr);
    }
    SetOverlayAlpha(alpha);
}

// Answers the "ShipStr" key of the first order that applies, or null for none, so the order of the
// tests is the priority. With both bAutoImprove and bAutoPilot set and nothing earlier, a single
// ship gets "AutoImproveAsteroidFields" but a fleet gets "AutoPilot".
const char* C3DWindow::ShipOrderLabelKey(const classStarShip& ship) {
    const bool fleet = ship.IsFleet();
    const bool onRoute = ship.IsOnTradeRoute();
    if (ship.bAutoAttack != 0) {
        return "AutoAttack";
    }
    if (ship.bAutoRetreat != 0) {
        return "AutoRetreat";
    }
    // The standby tests must precede the plain ones, whose flags are set as well and would
    // otherwise win. Fleets skip them and show the plain order.
    if (!fleet && ship.bAutoSurvey != 0 && ship.bSurveyExhausted != 0) {
        return "AutoSurveyStandby";
    }
    if (!fleet && ship.bAutoImprove != 0 && ship.bImproveExhausted != 0) {
        return "AutoImproveStandby";
    }
    if (ship.bAutoSurvey != 0 && !onRoute) {
        return "AutoSurvey";
    }
    if (ship.bSectorSweep != 0) {
        return "SectorSweep";
    }
    if (ship.bSentry != 0) {
        return "Sentry";
    }
    if (ship.bGuard != 0) {
        return "Guard";
    }
    // A fleet asks for the autopilot before the asteroid fields.
    if (fleet && ship.bAutoPilot != 0) {
        return "AutoPilot";
    }
    if (ship.bAutoImprove != 0) {
        return "AutoImproveAsteroidFields";
    }
    if (ship.bAutoPilot != 0) {
        return "AutoPilot";
    }
    return nullptr;
}

// An empty result is a valid answer and clears the old label, since UpdateShipIcons sets whatever
// comes back. Starbases of other players and those on a trade route get no text.
std::string C3DWindow::StarbaseLabel(classStarShip& ship) {
    classStarbase* starbase = ship.GetStarbase();
    if (starbase == nullptr || ship.GetOwner() != g_currentPlayer || ship.IsOnTradeRoute()) {
        return {};
    }
    if (starbase->nType == kStarbaseTerrorStar) {
        // The terror star's build progress until it is whole (a fresh one shows 10), replaced by
        // the weeks it is still held in place after a module was fitted.
        std::string label;
        auto percent = static_cast<uint32_t>(starbase->GetCompletionPercent());
        // At 45 the label starts with "45"; at 100 it stays empty unless the hold below fills it.
        if (percent < 100) {
            percent = percent == 0 ? 10 : percent;
            label = FormatText("%lu %s", percent, GameString("ShipStr", "TerrorStarPercentComplete"));
        }
        const int32_t weeks = ship.GetHoldTurns();
        // A hold of 3 weeks replaces the progress text, 1 week uses the singular text, and 0
        // leaves the progress as it is.
        if (weeks > 1) {
            label = FormatText(GameString("ShipStr", "MobilizingWeeks"), weeks);
        } else if (weeks == 1) {
            label = GameString("ShipStr", "MobilizingWeek");
        }
        return label;
    }
    if (starbase->nType == kStarbaseAscension) {
        return {};
    }
    // The count is raised to at least 0 before the cast, because -1 would turn into 4294967295
    // modules.
    const auto modules = static_cast<uint32_t>(std::max(starbase->CountBuildableModules(true), 0));
    if (modules == 0) {
        return {};
    }
    return FormatText("%lu %s", modules, GameString("ShipStr", modules == 1 ? "ModuleAvailable" : "ModulesAvailable"));
}

// Sets the label and corner icons anew on each run, so a finished order, job or stack leaves no
// trace. It runs when a graphic is hung and again from RefreshStackedTiles, when ships come to or
// leave a tile. The general label goes first, because the upgrade and improvement labels at the
// end replace it.
void C3DWindow::UpdateShipIcons(ISceneNode* graphic, classStarShip* ship) {
    auto* wrapper = dynamic_cast<COverlayWrapper*>(graphic);
    if (wrapper == nullptr || ship == nullptr) {
        return;
    }
    wrapper->SetFolder("./gfx/");
    const char* orderKey = ShipOrderLabelKey(*ship);
    const std::string order =
        ship->IsOnTradeRoute() || orderKey == nullptr ? std::string() : GameString("ShipStr", orderKey);
    // Fleets leave here, so the stack picture and the upgrade and improvement labels below apply
    // only to single ships and starbases.
    if (ship->IsFleet()) {
        UpdateFleetIcons(graphic, static_cast<CFleet*>(ship));
        return;
    }
    wrapper->SetLabel(ship->IsStarbase() ? StarbaseLabel(*ship).c_str() : order.c_str());
    // Cleared first; SetUpgradeLabel or SetImproveLabel puts a picture back into this corner if a
    // job is still running.
    wrapper->SetCornerIcon(5, nullptr, nullptr);
    // Ships sharing a tile show the stack picture in place of their role.
    std::vector<classStarShip*> onTile;
    const CSectorMapper* mapper = ship->GetSectorMapper();
    // A count of 2 shows the stack picture, a count of 1 the ship's own role.
    const bool stacked = mapper != nullptr && mapper->GetShipsAt(ship->GetPosition(), onTile, -1, 1) > 1;
    if (stacked) {
        // All four colour parts are 1, so the stack picture does not take the owner's colour as
        // the role picture does.
        wrapper->SetIcon("Overlays/StackedShips.png", 24.0f, 1.0f, 1.0f, 1.0f, 1.0f);
        wrapper->SetCornerIcon(8, "Overlays/StackedShips.png", nullptr);
    } else {
        int32_t iconSize = 16;
        const std::string icon = GetShipRoleOverlayImage(ship, 16, &iconSize);
        // Skips the call when the role picture is already showing. After a stack breaks up, the
        // current file is the stack picture, so the two differ and the role comes back.
        if (!icon.empty() && wrapper->GetIconFile() != icon) {
            const gfx::Color colour = CivilizationColour(ship->GetOwner());
            wrapper->SetIcon(icon.c_str(), static_cast<float>(iconSize), colour.r, colour.g, colour.b, colour.a);
        }
        wrapper->SetCornerIcon(8, nullptr, nullptr);
    }
    UpdateRouteLine(ship);
    RefreshDestinationLabel(ship);
    // An upgrade goes before construction: a ship with both shows only the upgrade weeks, since
    // the two share one label and one corner.
    if (ship->nUpgradeTurns > 0) {
        SetUpgradeLabel(graphic, ship);
    } else if (ship->IsConstructing()) {
        SetImproveLabel(graphic, ship);
    }
}

void C3DWindow::UpdateFleetIcons(ISceneNode* graphic, CFleet* fleet) {
    auto* wrapper = dynamic_cast<COverlayWrapper*>(graphic);
    if (wrapper == nullptr || fleet == nullptr) {
        return;
    }
    // The fleet's order (none on a trade route) over its ship count, and for the player's fleet
    // the weeks its members' upgrades take.
    const char* orderKey = ShipOrderLabelKey(*fleet);
    std::string label = fleet->IsOnTradeRoute() || orderKey == nullptr
                            ? std::string()
                            : std::string(GameString("ShipStr", orderKey)) + "\n";
    // A fleet of four with an order shows the order's text and "4" on the next line; on a trade
    // route it shows just "4".
    label += std::to_string(fleet->GetMembers().size());
    int32_t least = 0, greatest = 0;
    for (const classStarShip* member : fleet->GetMembers()) {
        if (member != nullptr && member->nUpgradeTurns > 0) {
            // Zero can stand for "none found yet" because only positive turns get this far.
            // Members with 3, 0 and 5 turns give a least of 3 and a greatest of 5.
            least = least == 0 ? member->nUpgradeTurns : std::min(least, member->nUpgradeTurns);
            greatest = std::max(greatest, member->nUpgradeTurns);
        }
    }
    if (fleet->GetOwner() == g_currentPlayer && greatest > 0) {
        label += "\n";
        // Turns of 3 and 5 give the range text, 1 for all upgrading members gives the "next week"
        // text, and 2 for all of them gives the plain text with 2.
        label += least != greatest ? FormatText(GameString("ShipStr", "UpgradeFleet"), least, greatest)
                 : least == 1      ? std::string(GameString("ShipStr", "UpgradeNextWeek"))
                                   : FormatText(GameString("ShipStr", "UpgradeRaw"), least);
        wrapper->SetCornerIcon(5, "ShipUpgradeIcon.PNG", nullptr);
    } else {
        wrapper->SetCornerIcon(5, nullptr, nullptr);
    }
    wrapper->SetLabel(label.c_str());
    wrapper->SetFolder("./gfx/");
    // The icon is the fleet's role picture in the owner's colour.
    int32_t iconSize = 16;
    const std::string icon = GetShipRoleOverlayImage(fleet, 16, &iconSize);
    if (!icon.empty() && wrapper->GetIconFile() != icon) {
        const gfx::Color colour = CivilizationColour(fleet->GetOwner());
        wrapper->SetIcon(icon.c_str(), static_cast<float>(iconSize), colour.r, colour.g, colour.b, colour.a);
    }
    // Repeated from UpdateShipIcons, which returns for a fleet before it reaches its own calls.
    UpdateRouteLine(fleet);
    RefreshDestinationLabel(fleet);
}

// Replaces the order text with the weeks left. The weeks are shown only for the current player's
// ships; another owner's ship gets an empty label but still the icon.
void C3DWindow::SetUpgradeLabel(ISceneNode* graphic, classStarShip* ship) {
    auto* wrapper = dynamic_cast<COverlayWrapper*>(graphic);
    if (wrapper == nullptr || ship == nullptr) {
        return;
    }
    wrapper->SetFolder("./gfx/");
    const int32_t weeks = ship->nUpgradeTurns;
    const std::string label = ship->GetOwner() != g_currentPlayer ? std::string()
                              : weeks == 1 ? std::string(GameString("ShipStr", "UpgradeNextWeek"))
                                           : FormatText(GameString("ShipStr", "UpgradeRaw"), weeks);
    wrapper->SetLabel(label.c_str());
    wrapper->SetCornerIcon(5, "ShipUpgradeIcon.PNG", nullptr);
}

// Works like SetUpgradeLabel and writes to the same label and corner, with the weeks taken from
// the truck's job.
void C3DWindow::SetImproveLabel(ISceneNode* graphic, classStarShip* ship) {
    auto* wrapper = dynamic_cast<COverlayWrapper*>(graphic);
    if (wrapper == nullptr || ship == nullptr) {
        return;
    }
    wrapper->SetFolder("./gfx/");
    const int32_t weeks = ship->GetTruckJobTurns();
    const std::string label = ship->GetOwner() != g_currentPlayer ? std::string()
                              : weeks == 1 ? std::string(GameString("ShipStr", "ImproveAsteroidFieldNextWeek"))
                                           : FormatText(GameString("ShipStr", "ImproveAsteroidFieldRaw"), weeks);
    wrapper->SetLabel(label.c_str());
    wrapper->SetCornerIcon(5, "ShipImproveAsteroidFieldIcon.PNG", nullptr);
}

// Answers the ship model itself, without its overlay, and creates the map graphic if there is
// none, so a call can add a node to the map. The result is null when no ship model lies
// underneath, and callers must allow for that.
ISceneNode* C3DWindow::FindShipModel(classStarShip* ship) {
    if (ship == nullptr || m_scene == nullptr) {
        return nullptr;
    }
    ISceneNode* group = nullptr;
    if (!ship->GetUniqueKey().empty()) {
        FindGraphic(ship, &group, nullptr);
    }
    // Reached both for a ship that never had a key and for one whose key no longer finds a node.
    if (group == nullptr) {
        group = CreateShipGraphic(ship, false);
    }
    ISceneNode* model = group != nullptr ? UnwrapGraphic(group) : nullptr;
    // A fleet shows its battles on its lead ship.
    if (const auto* fleetGraphic = dynamic_cast<CFleetGraphic*>(model)) {
        // May become null for a fleet graphic without a leader; the cast at the end then answers
        // null as well.
        model = fleetGraphic->GetLeader();
    }
    return dynamic_cast<CShipGraphic*>(model) != nullptr ? model : nullptr;
}

// Makes the object on the first call and hands out the same one for as long as m_volleyGraphics
// holds it. The view owns it, so callers only borrow the reference.
CShipVolleyGraphics& C3DWindow::VolleyGraphics() {
    if (!m_volleyGraphics) {
        m_volleyGraphics = std::make_unique<CShipVolleyGraphics>();
    }
    return *m_volleyGraphics;
}
