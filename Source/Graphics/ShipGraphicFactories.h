// The ship graphics made from ship configuration files or model names, sharing what the first
// ship of a model loaded through the ship model caches (ShipModelCache.h). Each answers a new
// ship graphic with one reference, or null when its model cannot be loaded.
#pragma once

#include <cstdint>
#include <string>

class CShipGraphic;
class IScene;
class classShipTypes;

struct ShipGraphicFlags {
    // Look the configuration up among the ship templates instead of the ship configurations.
    bool shipTemplate = false;
    // The damaged variant: the model key ends in "_d".
    bool damaged = false;
    // Use and fill the model caches.
    bool cache = false;
    // The fade flickers.
    bool flicker = false;
    // Only the style's own configuration: no falling back to the styleless "S0_" one.
    bool exactConfig = false;
};

// "<prefix>_<design>.shipcfg" when the registry knows it, else "S0_<design>.shipcfg" when it
// knows that, else the first name (the load then fails); placed at the tile's centre.
CShipGraphic* CreateShipGraphicFromConfig(IScene* scene, int32_t tileX, int32_t tileY, const char* designName,
                                          const char* stylePrefix, ShipGraphicFlags flags);
// The model at the origin.
CShipGraphic* CreateModelViewShipGraphic(IScene* scene, const char* modelName, ShipGraphicFlags flags);
// The model at the tile's centre.
CShipGraphic* CreateShipGraphicFromModelName(IScene* scene, int32_t tileX, int32_t tileY, const char* modelName,
                                             ShipGraphicFlags flags);
// The style's configuration of the design, then the design's components placed on it; model key
// "<prefix>_<design>_<number>".
CShipGraphic* CreateStyledShipGraphic(IScene* scene, int32_t tileX, int32_t tileY, const char* designName,
                                      const char* stylePrefix, const classShipTypes* design, uint32_t designNumber,
                                      ShipGraphicFlags flags);

// The file a configuration name stands for: the registry's path for the kind, else the name.
std::string ResolveShipConfigPath(const std::string& name, bool shipTemplate);
