// Ship design thumbnails drawn on demand into the texture cache.
#include "Shell/ObjectThumbnails.h"

#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Galaxy/Galaxy.h"
#include "Graphics/LogoPath.h"
#include "Graphics/OffscreenScene.h"
#include "Platform/Gfx/Texture.h"
#include "Rendra/ResourceManager.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"
#include "Shell/ShellState.h"
#include "Ships/StarShip.h"
#include "Window/AppHooks.h"
#include "Window/TextureCache.h"

#include <cstdio>
#include <map>

// Returns the texture cache name of a picture for a design, a component or a ship, drawing the
// picture during the call if needed. Ships go through the design function unless the path they
// carry is already cached. Component pictures are also kept in the shell state, with a note of
// what they were drawn from, for later reuse. The name comes back even when there is no device or
// the drawing fails, so a non-empty result does not prove that a texture exists.
std::string EnsureObjectThumbnail(const classShipTypes* design, const char* stylePrefix, int32_t styleNumber,
                                  int32_t owner) {
    if (design == nullptr) {
        return {};
    }
    std::string name;
    design->GetThumbnailPath(stylePrefix != nullptr ? stylePrefix : "", styleNumber, name);
    // An empty name leaves nothing to store a picture under, and a cached one needs no second
    // drawing.
    if (name.empty() || IsTextureCached(name.c_str())) {
        return name;
    }
    ITavarinAppHooks* hooks = GetAppHooks();
    gfx::Device* device = hooks != nullptr ? hooks->GetDevice() : nullptr;
    classGalaxy* galaxy = GetGalaxy();
    // A negative owner means no civilization: the picture then gets the default white and light
    // grey and no logo.
    classCivilization* civ = galaxy != nullptr && owner >= 0 ? galaxy->GetCivilization(owner) : nullptr;
    if (device == nullptr) {
        return name;
    }
    const uint32_t colour0 = civ != nullptr ? civ->Race().baseColor : 0xFFFFFFFFu;
    const uint32_t colour1 = civ != nullptr ? civ->Race().trimColor : 0xFFD0D0D0u;
    const LogoPathParts logo = civ != nullptr && !civ->logo.empty() ? SplitLogoPath(civ->logo) : LogoPathParts{};
    gfx::Texture* texture = nullptr;
    if (RenderShipDesignThumbnail(device, design, stylePrefix, styleNumber, colour0, colour1, false,
                                  logo.folder.c_str(), logo.name.c_str(), logo.extension.c_str(), &texture) &&
        texture != nullptr) {
        AddCachedTexture(name.c_str(), texture);
        // Drops the reference received from the render, once the cache has been given the texture.
        texture->Release();
    }
    return name;
}

// Tries the cheapest source first: the cache, a picture file, the picture kept in the shell state,
// and only then a new render.
std::string EnsureComponentThumbnail(const CComponentDef* component, const char* stylePrefix) {
    if (component == nullptr) {
        return {};
    }
    const std::string prefix = stylePrefix != nullptr ? stylePrefix : "";
    // Prefix "S2" and thumbnail name "Laser" give "./Gfx/Thumbnails/S2_Laser.png".
    const std::string name = "./Gfx/Thumbnails/" + prefix + "_" + component->GetThumbnailName() + ".png";
    if (IsTextureCached(name.c_str()) || ResourceManagerFileExists(name.c_str()) != 0) {
        return name;
    }
    ITavarinAppHooks* hooks = GetAppHooks();
    gfx::Device* device = hooks != nullptr ? hooks->GetDevice() : nullptr;
    const std::string model = component->GetModel();
    if (device == nullptr || model.empty()) {
        return name;
    }
    // Parts are modelled per style, with the base style's model for a style that has none of its
    // own (as the design screen and the ships show them); hulls and structures by their style alone.
    std::string modelPrefix = prefix;
    const int32_t componentClass = component->GetClass();
    if (componentClass != kComponentHull && componentClass != kComponentStructure &&
        ResourceManagerFileExists(("./gfx/models/" + prefix + "_" + model + ".x").c_str()) == 0) {
        // Only the model changes to the base style; the picture's name keeps the requested prefix,
        // so each style still has its own cache entry.
        modelPrefix = "S0";
    }
    classGalaxy* galaxy = GetGalaxy();
    // A component has no owner here, so the current player's colours are used.
    classCivilization* civ = galaxy != nullptr ? galaxy->GetCivilization(g_currentPlayer) : nullptr;
    const uint32_t colour0 = civ != nullptr ? civ->Race().baseColor : 0xFFFFFFFFu;
    const uint32_t colour1 = civ != nullptr ? civ->Race().trimColor : 0xFFD0D0D0u;
    // The picture depends on the model's file, its style, the two colours and the mods (which may
    // bring other pictures for the model) alone: one drawn from the same for an earlier game is the
    // picture this one would draw.
    const std::string modelFile = "./gfx/models/" + modelPrefix + "_" + model + ".x";
    // The path found by the resource manager goes into the key, so a model that resolves to
    // another file is drawn anew.
    const char* registered = ResourceManagerFindFile(modelFile.c_str());
    char colours[24];
    // Two colours of eight digits, a space and the terminator take 18 of the 24 bytes.
    std::snprintf(colours, sizeof colours, "%08X %08X", static_cast<unsigned>(colour0), static_cast<unsigned>(colour1));
    const std::string drawnFrom = (registered != nullptr ? std::string(registered) : modelFile) + " " + modelPrefix +
                                  " " + colours + (GameFolders().ModsEnabled() ? " mods" : "");
    std::map<std::string, DrawnThumbnail>& drawn = Shell().componentThumbnails;
    // The name alone does not identify the picture, because it holds neither colours nor model
    // file. When the key differs, for example after a change of player colours, the code falls
    // through to a render that replaces this entry.
    if (const auto found = drawn.find(name);
        found != drawn.end() && found->second.drawnFrom == drawnFrom && found->second.texture) {
        AddCachedTexture(name.c_str(), found->second.texture.Get());
        return name;
    }
    gfx::Texture* texture = nullptr;
    if (RenderShipModelThumbnail(device, model.c_str(), modelPrefix.c_str(), colour0, colour1, false, &texture, nullptr,
                                 nullptr, nullptr, false) &&
        texture != nullptr) {
        AddCachedTexture(name.c_str(), texture);
        // The map needs its own reference, as the one from the render is released below.
        drawn[name] = {drawnFrom, gfx::Ref<gfx::Texture>::Share(texture)};
    }
    // Stands outside the success branch so that a texture handed back by a failed render is
    // released too.
    if (texture != nullptr) {
        texture->Release();
    }
    return name;
}

// The style comes from the ship, then from its owner's civilization, then falls back to "S0"; the
// owner's raceID serves as the style number, or 0 without an owner.
std::string EnsureShipThumbnail(const classStarShip* ship) {
    if (ship == nullptr) {
        return {};
    }
    const std::string& drawn = ship->GetThumbnailPath();
    if (!drawn.empty() && IsTextureCached(drawn.c_str())) {
        return drawn;
    }
    classGalaxy* galaxy = GetGalaxy();
    const classCivilization* civ = galaxy != nullptr ? galaxy->GetCivilization(ship->GetOwner()) : nullptr;
    const char* style = ship->GetStylePrefix();
    if (style == nullptr && civ != nullptr) {
        style = civ->GetShipStylePrefix();
    }
    const std::string made = EnsureObjectThumbnail(ship->GetDesign(), style != nullptr ? style : "S0",
                                                   civ != nullptr ? civ->raceID : 0, ship->GetOwner());
    // The made name is empty when the ship has no design or the design yields no path; the ship's
    // own path is then returned although it is not cached.
    return made.empty() ? drawn : made;
}
