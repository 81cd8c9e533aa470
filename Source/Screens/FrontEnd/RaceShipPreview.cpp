// The race designer's ship previews and design thumbnails.
#include "Screens/FrontEnd/RaceShipPreview.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Graphics/LogoPath.h"
#include "Graphics/OffscreenScene.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/ShipGraphicFactories.h"
#include "Graphics/Starbox.h"
#include "MapView/ModelViewWindow.h"
#include "Rendra/Camera.h"
#include "Rendra/SceneNode.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"
#include "Window/AppHooks.h"
#include "Window/TextureCache.h"

namespace {
// Radians per millisecond of the previews' automatic turn.
constexpr float kPreviewTurnRate = 0.0002f;
constexpr float kPreviewSmoothing = 0.3f;
// The previews' white light from above; the style designer's designs also get a brighter ambient
// than a ship's own (0.25), which leaves a design seen without a sky behind it nearly black.
const gfx::Vec3 kPreviewLight(0.0f, -1.0f, 0.0f);
const gfx::Color kDesignAmbient(0.6f, 0.6f, 0.6f, 1.0f);
// The picture behind the style designer's preview (the name as the game's pictures spell it).
const char* const kPreviewGridFolder = "./gfx/";
const char* const kPreviewGridPicture = "Grid_Backgorund.png";

// Shared by EnsureDesignThumbnail and LightDesignPreview, so a thumbnail and the live preview keep
// the same light; a change here shows in both.
void LightDesign(ILitNode* lit) {
    lit->SetLightDirection(&kPreviewLight);
    lit->SetAmbientColor(&kDesignAmbient);
}

// Unpacks alpha, red, green and blue from the top byte down and hands them on as red, green, blue,
// alpha, with 255 becoming 1.0. 0xFFD0D0D0 gives 208 / 255, about 0.816, for the three colours and
// an alpha of 1.0. The alpha is taken as it stands in the value, not forced to opaque.
gfx::Color ChannelsOf(uint32_t argb) {
    return gfx::Color(static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                      static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>((argb >> 24) & 0xFF) / 255.0f);
}
} // namespace

void SetUpRacePreview(CModelViewWindow* view, int32_t stars, int32_t nebulae) {
    if (view == nullptr) {
        return;
    }
    view->Show();
    view->SetupCamera();
    view->SetRotationSpeed(kPreviewTurnRate);
    view->SetLight(kPreviewLight, gfx::Color(1.0f, 1.0f, 1.0f, 1.0f));
    if (ICamera* camera = view->GetCamera()) {
        camera->SetSmoothing(true, kPreviewSmoothing);
    }
    if (stars > 0 && view->GetScene() != nullptr) {
        if (CStarbox* sky = CreateStarbox(view->GetScene(), stars, nebulae, false)) {
            view->SetBackgroundNode(sky);
            // Ends this function's own reference to the sky, after the view has been handed the
            // node and not before.
            sky->Release();
        }
    }
}

void SetPreviewGrid(CModelViewWindow* view, uint32_t argb) {
    if (view != nullptr) {
        view->SetBackgroundImageTinted(kPreviewGridFolder, kPreviewGridPicture, ChannelsOf(argb));
    }
}

void SetRacePreviewColours(CModelViewWindow* view, const classCivilization& race) {
    if (view == nullptr) {
        return;
    }
    view->SetModelColor(0, ChannelsOf(race.baseColor));
    view->SetModelColor(1, ChannelsOf(race.trimColor));
    view->SetModelColor(2, ChannelsOf(race.engineColor));
}

std::string RaceShipConfigName(const std::string& prefix, const std::string& model) {
    return FormatText("%s_%s.shipcfg", prefix.c_str(), model.c_str());
}

std::string RaceColonyShipConfig(const CShipStyle& style, bool playerRace) {
    const classGalaxy* galaxy = GameView::Galaxy();
    const classShipTypes* colony = nullptr;
    if (playerRace) {
        colony = galaxy != nullptr ? galaxy->FindShipType("ColonyShip", 0, 0) : nullptr;
    } else {
        colony = style.GetTemplate(ShipRole::ColonyShip, 0);
    }
    // The name ColonyShip stands in alike for a missing galaxy, a design that was not found and a
    // design with an empty model name, so the result is not left without its model part.
    return RaceShipConfigName(style.GetPrefix(),
                              colony != nullptr && !colony->model.empty() ? colony->model : "ColonyShip");
}

bool ShowRaceShip(CModelViewWindow* view, const std::string& shipConfig, const classCivilization& race,
                  bool isTemplate) {
    if (view == nullptr) {
        return false;
    }
    SetRacePreviewColours(view, race);
    // An empty name is caught before the loader is called. On either failure the model shown
    // before is removed, so the view does not go on showing another ship in the new race's
    // colours.
    if (shipConfig.empty() || view->LoadShipModel(shipConfig.c_str(), true, isTemplate ? 1 : 0) != gfx::kOk) {
        view->RemoveModel();
        return false;
    }
    SetRacePreviewColours(view, race);
    // GetModelNode hands out a counted reference, which is why the node is released below. The
    // cast adds none, so ship must not be used after that release. A model that is no
    // CShipGraphic, or a race without a logo, still counts as shown.
    ISceneNode* node = view->GetModelNode();
    if (auto* ship = dynamic_cast<CShipGraphic*>(node); ship != nullptr && !race.logo.empty()) {
        const LogoPathParts logo = SplitLogoPath(race.logo);
        ship->SetCivLogo(logo.folder.c_str(), logo.name.c_str(), logo.extension.c_str());
        ship->ResetLogoFrames();
        const gfx::Matrix identity = gfx::Matrix::Identity();
        ship->SetLocalTransform(&identity);
    }
    if (node != nullptr) {
        node->Release();
    }
    return true;
}

std::string EnsureDesignThumbnail(const classShipTypes* design, const std::string& prefix,
                                  const classCivilization* race) {
    if (design == nullptr || design->model.empty()) {
        return {};
    }
    const uint32_t colour0 = race != nullptr ? race->baseColor : 0xFFFFFFFFu;
    const uint32_t colour1 = race != nullptr ? race->trimColor : 0xFFD0D0D0u;
    // The name doubles as the cache key: another prefix, model, hull or trim colour gives another
    // picture. Prefix S0, model Scout and no race give RaceDesignThumb_S0_Scout_FFFFFFFF_FFD0D0D0,
    // from the white and light grey used above.
    const std::string name =
        FormatText("RaceDesignThumb_%s_%s_%08X_%08X", prefix.c_str(), design->model.c_str(), colour0, colour1);
    // A cached picture is found before the device is asked for, so its name is returned even when
    // there is no device.
    if (IsTextureCached(name.c_str())) {
        return name;
    }
    ITavarinAppHooks* hooks = GetAppHooks();
    gfx::Device* device = hooks != nullptr ? hooks->GetDevice() : nullptr;
    if (device == nullptr) {
        return {};
    }
    // Drawn here rather than through the plain configuration thumbnail so that the design is lit
    // as the style designer's preview lights it.
    COffscreenScene offscreen;
    if (gfx::Failed(offscreen.Init(device, 0))) {
        return {};
    }
    ShipGraphicFlags flags;
    flags.shipTemplate = design->isTemplate != 0;
    CShipGraphic* ship =
        CreateShipGraphicFromConfig(offscreen.GetScene(), 0, 0, design->model.c_str(), prefix.c_str(), flags);
    if (ship == nullptr) {
        return {};
    }
    const gfx::Color first = ChannelsOf(colour0), second = ChannelsOf(colour1);
    ship->SetColor(0, &first);
    ship->SetColor(1, &second);
    ship->SetCentered(true);
    if (race != nullptr && !race->logo.empty()) {
        const LogoPathParts logo = SplitLogoPath(race->logo);
        ship->SetCivLogo(logo.folder.c_str(), logo.name.c_str(), logo.extension.c_str());
    }
    LightDesign(ship);
    gfx::Vec3 low, high;
    if (ship->GetModelBounds(&low, &high)) {
        CBoundBox bounds;
        bounds.Set(low, high);
        ship->SetLocalBounds(&bounds);
    }
    gfx::Texture* texture = nullptr;
    const bool drawn = RenderNodeThumbnail(offscreen, ship, &texture);
    // The ship is not needed once the drawing call has returned; releasing it before the result is
    // looked at covers both ways out.
    ship->Release();
    if (!drawn || texture == nullptr) {
        // A texture may come back although the drawing call reported failure. It is released here
        // and nothing enters the cache, so a later call tries again.
        if (texture != nullptr) {
            texture->Release();
        }
        return {};
    }
    AddCachedTexture(name.c_str(), texture);
    texture->Release();
    return name;
}

void LightDesignPreview(CModelViewWindow* view) {
    // Lights the model the view holds at this moment, so the call belongs after the load. The node
    // reference taken here and the one the query gives below are separate, and each has its own
    // release.
    ISceneNode* node = view != nullptr ? view->GetModelNode() : nullptr;
    if (node == nullptr) {
        return;
    }
    ILitNode* lit = nullptr;
    if (node->QueryInterface(IID_ILitNode, reinterpret_cast<void**>(&lit)) && lit != nullptr) {
        LightDesign(lit);
        lit->Release();
    }
    node->Release();
}
