// Ship design models in the screens' model views.
#include "Screens/Ships/ShipModelPreview.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Foundation/FormatString.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Resource.h"
#include "Graphics/GraphicsUtilities.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/ShipGraphicFactories.h"
#include "MapView/3DWindow.h"
#include "MapView/ModelViewWindow.h"
#include "Rendra/BoundBox.h"
#include "Rendra/SceneNode.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"

#include <array>

#include <string>

// Tries the ready-made ship configuration first and falls back to assembling the design only when
// that load fails. A null design clears the view, so the previous ship's model does not linger
// under a new title, and counts as nothing shown.
bool ShowDesignModel(CModelViewWindow* view, const classShipTypes* design, int32_t civilizationSlot) {
    if (view == nullptr) {
        return false;
    }
    if (design == nullptr) {
        view->RemoveModel();
        return false;
    }
    const classCivilization* civ = GameView::Civ(civilizationSlot);
    const char* prefix = civ != nullptr ? civ->GetShipStylePrefix() : nullptr;
    // The file name joins style and model: prefix "S0" and model "Scout" give "S0_Scout.shipcfg".
    // "S0" also stands in when the slot has no civilization or the civilization has no prefix.
    const std::string config = FormatText("%s_%s.shipcfg", prefix != nullptr ? prefix : "S0", design->model.c_str());
    if (view->LoadShipModel(config.c_str(), true, design->isTemplate) == gfx::kOk) {
        return true;
    }
    // ShowShipDesign reports success as zero, so the comparison turns it into this function's
    // true.
    return view->ShowShipDesign(design, civilizationSlot) == 0;
}

// Writes the three extents only on success; on every false return the caller's variables keep what
// they held.
bool GetShownModelExtents(CModelViewWindow* view, float& ex, float& ey, float& ez) {
    ISceneNode* node = view != nullptr ? view->GetModelNode() : nullptr;
    if (node == nullptr) {
        return false;
    }
    CBoundBox bounds;
    node->GetBounds(&bounds);
    // GetModelNode hands over a reference that must be given back on both paths below. The bounds
    // are already copied into a local, so the node is no longer needed.
    node->Release();
    if (bounds.IsEmpty()) {
        return false;
    }
    ex = bounds.Range(0);
    ey = bounds.Range(1);
    ez = bounds.Range(2);
    return true;
}

CShipGraphic* CreateShipModelForScene(IScene* scene, const classStarShip& ship) {
    const classShipTypes* design = ship.GetDesign();
    if (scene == nullptr || design == nullptr) {
        return nullptr;
    }
    const classCivilization* civ = GameView::Civ(ship.GetOwner());
    const char* prefix = civ != nullptr && civ->GetShipStylePrefix() != nullptr ? civ->GetShipStylePrefix() : "S0";
    ShipGraphicFlags flags;
    flags.cache = true;
    CShipGraphic* model = nullptr;
    // A design without a model name has no configuration to look for and goes straight to assembly
    // from parts.
    if (!design->model.empty()) {
        const std::string config = FormatText("%s_%s.shipcfg", prefix, design->model.c_str());
        model = CreateModelViewShipGraphic(scene, config.c_str(), flags);
    }
    if (model == nullptr) {
        model = CreateStyledShipGraphic(scene, 0, 0, design->name.c_str(), prefix, design,
                                        static_cast<uint32_t>(design->designId), flags);
    }
    if (model == nullptr) {
        return nullptr;
    }
    const gfx::Matrix identity = gfx::Matrix::Identity();
    model->SetLocalTransform(&identity);
    // The owner's colours are applied after creation, so they reach the model whichever of the two
    // ways produced it.
    const std::array<gfx::Color, 3> colours = CivilizationShipColours(ship.GetOwner());
    for (int index = 0; index < 3; ++index) {
        model->SetColor(index, &colours[static_cast<size_t>(index)]);
    }
    return model;
}

// Everything that can fail comes before SetModel, which is why a false return leaves the view
// untouched.
bool ShowShipMapGraphic(CModelViewWindow* view, classStarShip& ship) {
    C3DWindow* map = GetGalaxyMapView();
    if (view == nullptr || map == nullptr) {
        return false;
    }
    ISceneNode* graphic = map->CreateShipGraphic(&ship, true);
    if (graphic == nullptr) {
        return false;
    }
    const gfx::Matrix identity = gfx::Matrix::Identity();
    graphic->SetLocalTransform(&identity);
    if (const classStarbase* record = ship.GetStarbase()) {
        // The resource wins over the crystal. Both may be null, in which case the starbase is
        // shown alone. The casts give the two pointers the common type the conditional needs.
        XRObject* ground = record->pResource != nullptr ? static_cast<XRObject*>(record->pResource)
                                                        : static_cast<XRObject*>(record->pCrystal);
        if (ISceneNode* under = ground != nullptr ? map->CreateContextGraphic(ground) : nullptr) {
            graphic->AddChild(under);
            // Drops only the local reference; the node stays in the scene as a child of the
            // graphic.
            under->Release();
        }
    }
    view->SetModel(graphic);
    view->SetRotationSpeed(0.0f);
    // Released only after the view has taken the model; releasing it earlier could destroy the
    // graphic before it is shown.
    graphic->Release();
    return true;
}
