// The galaxy's information texts about ships, fleets and starbases.
#include "Galaxy/Galaxy.h"
#include "Galaxy/InfoTextLines.h"
#include "Foundation/FormatString.h"
#include <map>
#include <strings.h>
#include "Galaxy/GalaxyModule.h"
#include "Core/GameTexts.h"
#include "Rules/InfoCardSources.h"
#include "Rules/PoliticalParty.h"
#include "Galaxy/Resource.h"
#include "Rules/ResourceType.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"

// Information texts are put together line by line in a string the caller supplies. ObjectInfoText
// picks the form: fleets go to FleetInfoText, starbases are listed on the spot, and other ships
// are described through their design. FleetInfoText ends with the abilities from ShipAbilityText,
// which can also be called alone. BuildStarbaseAbilityText works separately and lists what a
// starbase's modules add up to.
void classGalaxy::ShipAbilityText(std::string& text, classStarShip* ship) {
    text.clear();
    if (ship == nullptr) {
        return;
    }
    const classShipTypes* design = ship->pShipType;
    AppendAbilities(text, ship->nAbilities, design ? design->currentStats.driverStrength : 0);
}

// The lines are appended to what the text already holds; only a null fleet clears it.
void classGalaxy::FleetInfoText(std::string& text, classStarShip* fleet) {
    if (fleet == nullptr) {
        text.clear();
        return;
    }
    AppendStat(text, "string_cost", fleet->GetCost());
    AppendStat(text, "Maintenance", fleet->GetMaintenance());
    AppendStat(text, "string_Attack", fleet->GetAttack(-1));
    AppendStat(text, "string_Defense", fleet->GetDefense(-1));
    AppendStat(text, "string_Hitpoints", fleet->CalcMaxHitPoints());
    AppendStat(text, "string_Speed", fleet->GetTotalMoves());
    AppendRange(text, fleet->GetRange());
    AppendStat(text, "Sensor", fleet->GetSensorRange());
    // A separate string is needed because ShipAbilityText clears its output, which would wipe the
    // lines above.
    std::string abilities;
    ShipAbilityText(abilities, fleet);
    text += abilities;
}

// The text stays as it was for a null object and for a ship without a design, so the caller should
// pass in a string with known contents.
void classGalaxy::ObjectInfoText(std::string& text, classStarShip* object) {
    if (object == nullptr) {
        return;
    }
    if (object->IsFleet()) {
        FleetInfoText(text, object);
        return;
    }
    if (object->IsStarbase()) {
        // The assignment replaces earlier contents, while the fleet branch adds to them.
        text = object->GetName() + "\n\n";
        AppendStat(text, "string_cost", object->GetCost());
        AppendStat(text, "Maintenance", object->GetMaintenance());
        AppendStat(text, "string_TotalAttack", object->GetAttack(-1));
        AppendStat(text, "string_TotalDefense", object->GetDefense(-1));
        AppendStat(text, "string_Hitpoints", object->CalcMaxHitPoints());
        AppendStat(text, "Sensor", object->GetSensorRange());
        return;
    }
    if (const classShipTypes* design = object->pShipType) {
        DesignInfoText(text, design);
    }
}

namespace {

// The text naming what a mining starbase's resource feeds, by the resource type's kind.
std::string ResourceKindText(int32_t kind) {
    // Kinds outside 1 to 5 read as plain mining, including the 0 passed for a resource without a
    // type.
    switch (kind) {
    case 1:
        return GameString("Abilities", "Ability9");
    case 2:
        return GameString("StarbaseAbilities", "Military");
    case 3:
        return GameString("Abilities", "Ability0");
    case 4:
        return GameString("Abilities", "Ability4");
    case 5:
        return GameString("Abilities", "Ability8");
    default:
        return GameString("StarbaseAbilities", "Mining");
    }
}

// The names of the starbase abilities as the starbase texts list them, by ability code.
constexpr const char* kStarbaseAbilityNames[kStarbaseAbilityCount] = {
    "RepairAssist", "AttackAssist", "DefenseAssist",   "SpeedAssist",     "SlowEnemies",     "ProductionAssist",
    "Trade",        "Culture",      "Mining",          "Range",           "TerrorStar",      "DockShips",
    "StarbaseAttack", "StarbaseDefense", "StarbaseSensors", "RepairSB"};

} // namespace

// Appends one line for each ability that counts and leaves the text alone when there is no
// starbase record.
void classGalaxy::BuildStarbaseAbilityText(std::string& text, const classStarShip* starbase) const {
    const classStarbase* record = starbase ? starbase->GetStarbase() : nullptr;
    if (record == nullptr) {
        return;
    }
    // This must stay the position of "Mining" in kStarbaseAbilityNames, counted from 0.
    constexpr int32_t kMiningAbility = 8;
    // The map sorts by internal name, so AttackAssist (code 1) is listed before RepairAssist (code
    // 0).
    std::map<std::string, int32_t> values;
    for (int32_t code = 0; code < kStarbaseAbilityCount; ++code) {
        const int32_t value = record->GetModuleAbilityValue(code);
        // Zero values are left out, except that a mining starbase lists its mining even at 0.
        if (value != 0 || (code == kMiningAbility && record->nType == kStarbaseMining)) {
            values[kStarbaseAbilityNames[code]] = value;
        }
    }
    const auto* resource = static_cast<const classResource*>(record->pResource);
    for (const auto& [name, value] : values) {
        std::string line;
        // With a resource the line shows 5 more than the modules give: 0 reads +5 and 3 reads +8.
        // Without one the plain value is shown.
        if (strcasecmp(name.c_str(), "Mining") == 0 && resource != nullptr) {
            const classResourceType* type = resource->GetResourceType();
            FormatString(line, "%s (%s): %+ld\n", GameString("StarbaseAbilities", "Mining"),
                         ResourceKindText(type ? type->type : 0), value + 5);
        } else {
            FormatString(line, "%s: %+ld\n", GameString("StarbaseAbilities", name.c_str()), value);
        }
        text += line;
    }
}
