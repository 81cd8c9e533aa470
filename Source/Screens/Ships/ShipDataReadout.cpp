// The ship data readout, built from the design's component definitions and the readout texts.
#include "Screens/Ships/ShipDataReadout.h"

#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"

#include <cstdint>
#include <strings.h>

namespace {
// Turns a design's component list into one readable text. BuildShipDataReadout walks the
// components once, has the small helpers format each one, and collects the results in four groups,
// so the order of the output does not depend on the order in which the design lists its parts. A
// hull gets no line of its own and only supplies the size under the first heading. The line
// patterns and labels come from this text table, while the two headings come from the table of the
// ship details screen.
const char* const kReadoutTexts = "ShipDataReadout";

// The component's own name is the default for DisplayName, and a null name becomes empty text, so
// the format calls below are not handed a null default.
const char* ComponentDisplayName(const CComponentDef& component) {
    const char* name = component.GetName();
    return component.GetString("DisplayName", name != nullptr ? name : "");
}

// The display name, label and value go in this order and must match the placeholders of the
// ComponentEntry text. A null labelKey gives an empty label, and a value missing from the
// component counts as 0. A beam weapon with Damage 5 passes its name, the Beam label and 5.
std::string ComponentEntryLine(const CComponentDef& component, const char* labelKey, const char* valueKey) {
    const char* display = ComponentDisplayName(component);
    const char* label = labelKey != nullptr ? GameString(kReadoutTexts, labelKey) : "";
    return FormatText(GameString(kReadoutTexts, "ComponentEntry"), display, label, component.GetInt(valueKey, 0));
}

// Unlike ComponentEntryLine, this one passes labelKey straight on, so it needs a real key.
std::string ComponentEntryNoDataLine(const CComponentDef& component, const char* labelKey) {
    const char* display = ComponentDisplayName(component);
    return FormatText(GameString(kReadoutTexts, "ComponentEntryNoData"), display, GameString(kReadoutTexts, labelKey));
}

// The atlas's lines: one per battle rating above 0, the first naming the component.
std::string AtlasEntryLines(const CComponentDef& component) {
    // Each pair holds the component's value key first and the label key second, the reverse of the
    // argument order of ComponentEntryLine. The order of the rows is the order of the lines.
    static const char* const kKeys[][2] = {
        {"AtlasAttackStrength", "AtlasAttack"},
        {"AtlasAttackInZOCStrength", "AtlasAttackInZOC"},
        {"AtlasFleetAttackFirstRoundStrength", "AtlasFleetAttackFirstRound"},
        {"AtlasDefenseStrength", "AtlasDefense"},
        {"AtlasDefenseInZOCStrength", "AtlasDefenseInZOC"},
        {"AtlasFleetAttackStrength", "AtlasFleetAttack"},
        {"AtlasFleetDefenseStrength", "AtlasFleetDefense"},
    };
    std::string lines;
    bool first = true;
    for (const auto& [key, label] : kKeys) {
        const int32_t value = component.GetInt(key, 0);
        if (value <= 0) {
            continue;
        }
        // With a defence strength of 2, a fleet attack strength of 3 and the rest 0, the defence
        // line carries the component's name and the fleet attack line follows as an extra bonus
        // without it.
        if (first) {
            lines += ComponentEntryLine(component, label, key);
            first = false;
        } else {
            lines += FormatText(GameString(kReadoutTexts, "ComponentEntryExtraBonus"), GameString(kReadoutTexts, label),
                                value);
        }
        lines += "\n";
    }
    return lines;
}

// Returns a key into the readout texts, not the text itself. Null is a valid answer that
// ComponentEntryLine turns into an empty label.
const char* WeaponLabel(int32_t weaponClass) {
    switch (weaponClass) {
    case 0:
        return "Mass";
    case 1:
        return "Beam";
    case 2:
        return "Missile";
    default:
        return nullptr;
    }
}

const char* DefenceLabel(int32_t defenceClass) {
    switch (defenceClass) {
    case 0:
        return "Armor";
    case 1:
        return "Shield";
    case 2:
        return "PtDefense";
    default:
        return nullptr;
    }
}

// The blank line depends on the group having entries, so an empty group leaves no gap. Two
// weapons, no defence and one drive give two lines, a blank, one line and a blank.
void AppendGroup(std::string& text, const std::vector<std::string>& group, bool blankAfter) {
    for (const std::string& entry : group) {
        text += entry;
        text += "\n";
    }
    if (blankAfter && !group.empty()) {
        text += "\n";
    }
}
} // namespace

void BuildShipDataReadout(const classShipTypes* design, std::string& text) {
    text.clear();
    if (design == nullptr) {
        return;
    }
    std::vector<std::string> weapons, defences, engines, others;
    // Stays empty without a hull, in which case the heading is still written. With several hulls
    // the last one wins.
    std::string hullSize;
    for (const CComponentDef* component : design->GetComponents()) {
        if (component == nullptr) {
            continue;
        }
        switch (component->GetClass()) {
        case kComponentWeapon:
            // A class outside 0-2 has no label: its line shows the name and the value alone.
            weapons.push_back(ComponentEntryLine(*component, WeaponLabel(component->GetWeaponClass()), "Damage"));
            break;
        case kComponentDefense:
            defences.push_back(
                ComponentEntryLine(*component, DefenceLabel(component->GetDefenseClass()), "Absorption"));
            break;
        case kComponentDrive:
            engines.push_back(ComponentEntryLine(*component, "Speed", "Speed"));
            break;
        case kComponentSensor:
            others.push_back(ComponentEntryLine(*component, "SensorRange", "SensorRange"));
            break;
        case kComponentLifeSupport:
            others.push_back(ComponentEntryLine(*component, "Range", "Range"));
            break;
        case kComponentHull:
            hullSize = ComponentDisplayName(*component);
            break;
        case kComponentAtlas: {
            std::string lines = AtlasEntryLines(*component);
            // The group adds the line end of the last line itself.
            if (!lines.empty()) {
                // The check for empty text has to come first, since pop_back on an empty string is
                // undefined. What is left may still span several lines but counts as one entry of
                // the group.
                lines.pop_back();
                others.push_back(lines);
            }
            break;
        }
        case kComponentDriver:
            others.push_back(ComponentEntryLine(*component, "Driver", "DriverStrength"));
            break;
        case kComponentFortitude:
            others.push_back(ComponentEntryLine(*component, "Fortitude", "FortitudeStrength"));
            break;
        case kComponentOther: {
            const char* ability = component->GetString("Ability", "");
            const char* noData = nullptr;
            // The comparison ignores case, and the matching word from this list then serves as the
            // label key, so an ability written "spacetruck" still finds the SpaceTruck text. A
            // component with none of these abilities shows its MaxCapacity instead.
            for (const char* word : {"Trade", "SpaceTruck", "Atlas", "Fortitude", "Driver"}) {
                if (strcasecmp(ability, word) == 0) {
                    noData = word;
                }
            }
            others.push_back(noData != nullptr ? ComponentEntryNoDataLine(*component, noData)
                                               : ComponentEntryLine(*component, "Capacity", "MaxCapacity"));
            break;
        }
        default:
            break;
        }
    }
    text = design->GetDescription();
    text += "\n\n";
    text += GameString("ShipDetailsWnd", "HullSize");
    text += "\n";
    text += hullSize;
    text += "\n\n";
    text += GameString("ShipDetailsWnd", "ShipComponenets");
    text += "\n";
    AppendGroup(text, weapons, true);
    AppendGroup(text, defences, true);
    AppendGroup(text, engines, true);
    // Nothing follows the last group, so it asks for no blank line.
    AppendGroup(text, others, false);
}
