// Ship design models in the screens' model views.
#include "Screens/Ships/ShipModelPreview.h"

#include "Civs/Civilization.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "MapView/ModelViewWindow.h"
#include "Rendra/BoundBox.h"
#include "Rendra/SceneNode.h"
#include "Rules/ShipTypes.h"

#include <string>

bool ShowDesignModel(CModelViewWindow* view, const classShipTypes* design, int32_t civilizationSlot) {
    if (view == nullptr) {
        return false;
    }
    if (design == nullptr) {
        view->RemoveModel();
        return false;
    }
    classGalaxy* galaxy = GetGalaxy();
    classCivilization* civ = galaxy != nullptr ? galaxy->GetCivilization(civilizationSlot) : nullptr;
    const char* prefix = civ != nullptr ? civ->GetShipStylePrefix() : nullptr;
    const std::string config = FormatText("%s_%s.shipcfg", prefix != nullptr ? prefix : "S0", design->model.c_str());
    if (view->LoadShipModel(config.c_str(), true, design->isTemplate) == gfx::kOk) {
        return true;
    }
    return view->ShowShipDesign(design, civilizationSlot) == 0;
}

bool GetShownModelExtents(CModelViewWindow* view, float& ex, float& ey, float& ez) {
    ISceneNode* node = view != nullptr ? view->GetModelNode() : nullptr;
    if (node == nullptr) {
        return false;
    }
    CBoundBox bounds;
    node->GetBounds(&bounds);
    node->Release();
    if (bounds.IsEmpty()) {
        return false;
    }
    ex = bounds.Range(0);
    ey = bounds.Range(1);
    ez = bounds.Range(2);
    return true;
}
