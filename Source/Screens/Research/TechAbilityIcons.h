// What the research screens show for a technology's ability bonuses and starbase modules: the
// icon of each ability index with the unit its value is written in, and the small icon of each
// starbase module type.
#pragma once

#include <cstdint>

enum class AbilityUnit : uint8_t { None, Percent, Sensor, Logistics };

struct AbilityPresentation {
    const char* icon;
    AbilityUnit unit;
};

// Indexes 0-37; null outside.
const AbilityPresentation* GetAbilityPresentation(int32_t index);
// Abilities 31-35 are planet environments: shown by name, their icons among the overlays.
bool IsEnvironmentAbility(int32_t index);
// "./gfx/Overlays/<icon>" of a starbase module type as the details popup names it, or null.
const char* StarbaseModuleIconPath(int32_t moduleType);
// The 16-pixel icon file of a module type 0-6 as the chart names it, or null.
const char* StarbaseModuleIconFile(int32_t moduleType);
