// The ability and starbase module icon tables.
#include "Screens/Research/TechAbilityIcons.h"

#include <array>

namespace {
// Maps ability indexes and starbase module types to icon names through fixed tables, with a unit
// for each ability. The lookups keep no state and answer an index outside their range with null,
// which callers must check before use. The strings and table rows live as long as the program, so
// callers may keep the pointers and must not free them.
constexpr AbilityPresentation kGenericPercent{"ImpStat_Generic.png", AbilityUnit::Percent};
// The position of a row is its ability index, so rows may not be reordered or removed: row 0 is
// economics, row 14 sensors, row 28 logistics, and rows 31 to 35 the environments. The size is
// stated, so one row too many fails to compile, while a missing row would leave a null icon at the
// end.
constexpr std::array<AbilityPresentation, 38> kAbilityPresentations = {{
    {"ImpStat_Economics.png", AbilityUnit::Percent},
    kGenericPercent,
    {"ImpStat_Defense.png", AbilityUnit::Percent},
    {"ImpStat_ShipSpeedBonus.png", AbilityUnit::Percent},
    {"ImpStat_Morale.png", AbilityUnit::Percent},
    {"ImpStat_PopulationGrowth.png", AbilityUnit::Percent},
    {"ImpStat_SocialProd.png", AbilityUnit::Percent},
    {"ImpStat_MilitaryProd.png", AbilityUnit::Percent},
    {"ImpStat_Research.png", AbilityUnit::Percent},
    {"ImpStat_Influence.png", AbilityUnit::Percent},
    kGenericPercent,
    {"ImpStat_Diplomacy.png", AbilityUnit::Percent},
    {"ImpStat_HitPoints.png", AbilityUnit::Percent},
    {"ImpStat_Repair.png", AbilityUnit::Percent},
    {"ImpStat_Sensors.png", AbilityUnit::Sensor},
    {"ImpStat_Espionage.png", AbilityUnit::Percent},
    {"ImpStat_Soldiering.png", AbilityUnit::Percent},
    kGenericPercent,
    kGenericPercent,
    kGenericPercent,
    kGenericPercent,
    kGenericPercent,
    {"ImpStat_Range.png", AbilityUnit::Percent},
    kGenericPercent,
    kGenericPercent,
    kGenericPercent,
    kGenericPercent,
    {"ImpStat_Loyalty.png", AbilityUnit::Percent},
    {"ImpStat_Logistics.png", AbilityUnit::Logistics},
    {"ImpStat_Miniaturization.png", AbilityUnit::Percent},
    kGenericPercent,
    {"Gravity_Green.png", AbilityUnit::None},
    {"Aquatic_Green.png", AbilityUnit::None},
    {"Toxic_Green.png", AbilityUnit::None},
    {"Barren_Green.png", AbilityUnit::None},
    {"Radioactive_Green.png", AbilityUnit::None},
    kGenericPercent,
    {"ImpStat_Generic.png", AbilityUnit::None},
}};
} // namespace

const AbilityPresentation* GetAbilityPresentation(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(kAbilityPresentations.size())) {
        return nullptr;
    }
    return &kAbilityPresentations[static_cast<size_t>(index)];
}

// These bounds must follow the table: they cover the run from "Gravity_Green.png" to
// "Radioactive_Green.png". Row 37 also has no unit but is not an environment.
bool IsEnvironmentAbility(int32_t index) {
    return index >= 31 && index <= 35;
}

const char* StarbaseModuleIconPath(int32_t moduleType) {
    switch (moduleType) {
    case 0:
        return "./gfx/Overlays/Starbase_Mill_16.png";
    // Types 1 and 6 share one icon.
    case 1:
    case 6:
        return "./gfx/Overlays/Starbase_Res_16.png";
    case 2:
        return "./gfx/Overlays/Starbase_So_16.png";
    case 3:
        return "./gfx/Overlays/Starbase_Mine_16.png";
    case 4:
        return "./gfx/Overlays/Starbase_Terror_16.png";
    case 5:
        return "./gfx/Overlays/Ascention_Base_16.png";
    default:
        return nullptr;
    }
}

// Gives the bare file name where StarbaseModuleIconPath gives the path, so a change to one mapping
// belongs in both. Entry 6 repeats entry 1 to match the shared case there.
const char* StarbaseModuleIconFile(int32_t moduleType) {
    constexpr const char* kFiles[] = {"Starbase_Mill_16.png", "Starbase_Res_16.png",    "Starbase_So_16.png",
                                      "Starbase_Mine_16.png", "Starbase_Terror_16.png", "Ascention_Base_16.png",
                                      "Starbase_Res_16.png"};
    // The bound 7 is the number of entries in kFiles and must grow with it.
    return moduleType >= 0 && moduleType < 7 ? kFiles[moduleType] : nullptr;
}
