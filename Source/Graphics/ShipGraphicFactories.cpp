// The ship factories over configuration files and model names, with the model caches consulted in
// a fixed order: frames, hardpoint assignments, logo frames, merged buffers.
#include "Graphics/ShipGraphicFactories.h"

#include "Graphics/ShipGraphic.h"
#include "Graphics/ShipModelCache.h"

#include "Rules/ShipDesignFile.h"
#include "Rules/ShipTypes.h"

#include "Foundation/FileRegistry.h"

#include "Platform/Gfx/GfxMath.h"
#include "Platform/Os/Clock.h"

#include <cstdio>
#include <functional>

namespace {

// Builds ship graphics from configuration or model names. A public function turns its arguments
// into a configuration name, a cache key and a file path; MakeShip then creates the ship and
// either fills it from the model caches under that key or runs the caller's load. A ship that
// comes back is placed and given its final node name. The key has to tell apart looks that differ
// in frames or parts, because a cache hit skips the load altogether.
uint32_t KindTag(bool shipTemplate) {
    return shipTemplate ? kShipConfigTemplateTag : kShipConfigDesignTag;
}

bool IsRegistered(const std::string& name, bool shipTemplate) {
    FileRegistry* registry = GetShipConfigRegistry();
    return registry != nullptr && registry->FindPath(name, KindTag(shipTemplate)) != nullptr;
}

// A tile is 100 units wide and the added half reaches its centre: tile 3 lands at 350, tile -1 at
// -50. The height is set to 0.
void PlaceAtTile(CShipGraphic* ship, int32_t tileX, int32_t tileY) {
    gfx::Matrix at;
    gfx::MatrixTranslation(&at, (static_cast<float>(tileX) + 0.5f) * 100.0f, 0.0f,
                           (static_cast<float>(tileY) + 0.5f) * 100.0f);
    ship->SetLocalTransform(&at);
}

// Loads through the caches or not; answers the ship with one reference, or null.
CShipGraphic* MakeShip(IScene* scene, const std::string& name, const std::string& key, ShipGraphicFlags flags,
                       const std::function<gfx::Result(CShipGraphic*)>& load) {
    auto* ship = new CShipGraphic();
    ship->SetName(name.c_str());
    ship->AddRef();
    ship->Init(scene);
    ship->SetDamagedFlicker(flags.flicker);
    gfx::Result result = gfx::kOk;
    if (!flags.cache) {
        result = load(ship);
    } else {
        std::string model;
        // Both the frames and the model name must be cached under the key. If either is missing,
        // the ship is loaded afresh and the entries are stored again.
        if (D3DXFRAME_EX* root = GetCachedShipFrame(key); root != nullptr && GetCachedShipModelName(key, &model)) {
            ship->SetCacheKeyAndModel(key, model);
            ship->SetSharedRootFrame(root);
            // These must follow SetSharedRootFrame, which clears the ship's placements and logo
            // frames when it takes a different hierarchy.
            ApplyCachedHardpointAssignments(key, ship);
            ApplyCachedFrameList(key, ship);
            ApplyCachedShipMaterials(key, ship);
        } else {
            result = load(ship);
            // Only a load that succeeded is cached: a failed one's partial hierarchy would come back,
            // without failing, for every later ship of the key.
            if (D3DXFRAME_EX* loaded = ship->GetRootFrame(); loaded != nullptr && gfx::Succeeded(result)) {
                ship->SetCacheKey(key);
                // Passing the hierarchy the ship already holds only turns it from owned into
                // shared: the placements and logo frames made by the load stay valid and can be
                // stored below.
                ship->SetSharedRootFrame(loaded);
                StoreShipFrame(key, ship->GetModelName(), loaded);
            }
            // The cache had no complete entry for this key, so whatever is left under it is
            // removed before this ship's own lists are stored.
            EraseHardpointAssignments(key);
            EraseFrameList(key);
            EraseShipMaterials(key);
            StoreHardpointAssignments(key, ship);
            StoreFrameList(key, ship);
            // The merged buffers are built before StoreShipMaterials takes them from the ship, so
            // that later ships of the key can share them instead of merging again.
            if (CShipGraphic::Switches().useEnhancedRendering) {
                ship->EnsureMerged();
            }
            StoreShipMaterials(key, ship);
        }
    }
    if (gfx::Failed(result)) {
        ship->Release();
        return nullptr;
    }
    return ship;
}

// Gives "Ship_Scout_S0_12345" for "Scout" and "S0" at tick 12345, and leaves the middle part out
// when second is null. Names made within the same tick can be equal, and anything beyond 511
// characters is cut off.
std::string NodeName(const char* first, const char* second) {
    char buffer[512];
    if (second != nullptr) {
        std::snprintf(buffer, sizeof(buffer), "Ship_%s_%s_%lu", first, second,
                      static_cast<unsigned long>(os::TickCount()));
    } else {
        std::snprintf(buffer, sizeof(buffer), "Ship_%s_%lu", first, static_cast<unsigned long>(os::TickCount()));
    }
    return buffer;
}

} // namespace

// Looks under the requested kind first and then under the other kind, so a template name is still
// found when a design was asked for. Without a registry or an entry the name itself serves as the
// path.
std::string ResolveShipConfigPath(const std::string& name, bool shipTemplate) {
    FileRegistry* registry = GetShipConfigRegistry();
    const char* path = registry != nullptr ? registry->FindPath(name, KindTag(shipTemplate)) : nullptr;
    if (path == nullptr && registry != nullptr) {
        path = registry->FindPath(name, KindTag(!shipTemplate));
    }
    return path != nullptr ? path : name;
}

CShipGraphic* CreateShipGraphicFromConfig(IScene* scene, int32_t tileX, int32_t tileY, const char* designName,
                                          const char* stylePrefix, ShipGraphicFlags flags) {
    if (scene == nullptr || designName == nullptr || stylePrefix == nullptr) {
        return nullptr;
    }
    std::string config = std::string(stylePrefix) + "_" + designName + ".shipcfg";
    // Only the requested kind counts here, while ResolveShipConfigPath also tries the other one.
    // If neither name is registered for the kind, the styled name is kept.
    if (!flags.exactConfig && !IsRegistered(config, flags.shipTemplate)) {
        const std::string plain = std::string("S0_") + designName + ".shipcfg";
        if (IsRegistered(plain, flags.shipTemplate)) {
            config = plain;
        }
    }
    // The key comes from the name chosen above: when "S3_Scout.shipcfg" falls back to
    // "S0_Scout.shipcfg", the ship shares the cached model of the other styles that fall back to
    // it.
    const std::string key = flags.damaged ? DamagedShipModelKey(config) : config;
    const std::string path = ResolveShipConfigPath(config, flags.shipTemplate);
    CShipGraphic* ship =
        MakeShip(scene, config, key, flags, [&path](CShipGraphic* s) { return s->LoadShipConfig(path); });
    if (ship != nullptr) {
        PlaceAtTile(ship, tileX, tileY);
        ship->SetName(NodeName(designName, stylePrefix).c_str());
    }
    return ship;
}

// The model name is used as it stands, with no prefix or extension added. The shipTemplate and
// exactConfig flags have no effect here: the lookup starts with the ship configurations.
CShipGraphic* CreateModelViewShipGraphic(IScene* scene, const char* modelName, ShipGraphicFlags flags) {
    if (scene == nullptr || modelName == nullptr) {
        return nullptr;
    }
    const std::string key = flags.damaged ? DamagedShipModelKey(modelName) : modelName;
    const std::string path = ResolveShipConfigPath(modelName, false);
    CShipGraphic* ship =
        MakeShip(scene, modelName, key, flags, [&path](CShipGraphic* s) { return s->LoadShipConfig(path); });
    if (ship != nullptr) {
        const gfx::Matrix identity = gfx::Matrix::Identity();
        ship->SetLocalTransform(&identity);
        ship->SetName(NodeName(modelName, nullptr).c_str());
    }
    return ship;
}

CShipGraphic* CreateShipGraphicFromModelName(IScene* scene, int32_t tileX, int32_t tileY, const char* modelName,
                                             ShipGraphicFlags flags) {
    if (scene == nullptr || modelName == nullptr) {
        return nullptr;
    }
    const std::string key = flags.damaged ? DamagedShipModelKey(modelName) : modelName;
    const std::string path = ResolveShipConfigPath(modelName, false);
    CShipGraphic* ship =
        MakeShip(scene, modelName, key, flags, [&path](CShipGraphic* s) { return s->LoadShipConfig(path); });
    if (ship != nullptr) {
        PlaceAtTile(ship, tileX, tileY);
        ship->SetName(NodeName(modelName, nullptr).c_str());
    }
    return ship;
}

// There is no fallback to the "S0_" configuration here. With "S3", "Scout" and 17 the key is
// "S3_Scout_17", so two designs on the same hull configuration do not share their cached parts.
CShipGraphic* CreateStyledShipGraphic(IScene* scene, int32_t tileX, int32_t tileY, const char* designName,
                                      const char* stylePrefix, const classShipTypes* design, uint32_t designNumber,
                                      ShipGraphicFlags flags) {
    if (scene == nullptr || designName == nullptr || stylePrefix == nullptr) {
        return nullptr;
    }
    const std::string config = std::string(stylePrefix) + "_" + designName + ".shipcfg";
    char buffer[600];
    std::snprintf(buffer, sizeof(buffer), "%s_%s_%lu", stylePrefix, designName,
                  static_cast<unsigned long>(designNumber));
    const std::string key = flags.damaged ? DamagedShipModelKey(buffer) : std::string(buffer);
    const std::string path = ResolveShipConfigPath(config, flags.shipTemplate);
    const std::string prefix = stylePrefix;
    // The ship restores after a device reset from the key its frames were stored under: the plain
    // configuration's key would hand it another ship's parts (or the undamaged look).
    CShipGraphic* ship = MakeShip(scene, config, key, flags, [&](CShipGraphic* s) {
        const gfx::Result r = s->LoadShipConfig(path);
        if (design != nullptr) {
            s->AssembleFromComponents(design->GetComponents(), prefix, true);
        }
        return r;
    });
    if (ship != nullptr) {
        PlaceAtTile(ship, tileX, tileY);
        ship->SetName(NodeName(designName, stylePrefix).c_str());
    }
    return ship;
}
