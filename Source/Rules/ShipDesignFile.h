// Ship design files (one small XML file per design or template the player saves, read back by
// the rules loader) and the ship configuration registry: the ".shipcfg" files that tell whether a
// design can be shown in a ship style.
#pragma once

#include <cstdint>

class CPropertyBucket;
class FileRegistry;
class classShipTypes;

// The general failure code of the file writers.
constexpr int32_t kDesignFileWriteFailed = static_cast<int32_t>(0x80004005u);

// Writes the design file: root "XR2Ships", one "Ship" (or "ShipTemplate") element named after
// the design holding the bucket's non-empty properties. 0 when written, the failure code otherwise.
int32_t WriteShipDesignFile(const char* path, const char* designName, const CPropertyBucket& bucket, bool asTemplate);

// Rebuilds the registry from the base game, expansion, program, user and (when active) mod
// folders: tag 1 design configurations, tag 2 template configurations.
void RegisterShipConfigFolders(bool modsActive, const char* modFolder);
// Whether "<prefix>_<model>.shipcfg" is cached by the ship graphics or registered for the
// design's kind.
int32_t ShipConfigExists(const classShipTypes* design, const char* prefix);
// The registry, null before the first RegisterShipConfigFolders.
FileRegistry* GetShipConfigRegistry();
// Forgets the registry of ship configuration files (the model reset).
void ResetShipConfigRegistry();

constexpr uint32_t kShipConfigDesignTag = 1;
constexpr uint32_t kShipConfigTemplateTag = 2;
