// One choice row of the starbase screen.
#include "Screens/Ships/StarbaseEntryWnd.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Rules/StarbaseModule.h"
#include "Shell/InterfaceHelpers.h"
#include "Window/LayoutPackage.h"

#include <cmath>
#include <string_view>

namespace {
// Builds one row of the starbase choice list and turns rules data into its text and icons. A row
// is loaded from a layout package, then filled by SetKindEntry or by SetModule, which write to the
// same name, picture and details fields. SetModule chooses its wording from the module's ability
// string, leaves combat values to DescribeThreeValues and adds the cost last. The stored module
// pointer is what tells the two uses apart later: it is null in a kind row.
const char* const kAbilityTexts = "StarbaseAbilities";

// Rounds to nearest with halves away from zero, so 0.5 becomes 1 while 0.4 becomes 0 and counts as
// no value in the texts.
int32_t RoundedValue(float value) {
    return static_cast<int32_t>(std::lround(value));
}
} // namespace

// Type 1 has no case of its own and gets the default picture, as does any type outside the listed
// ones.
const char* StarbaseModulePicture(int32_t type) {
    switch (type) {
    case 0:
        return "Gfx\\Overlays\\Starbase_Mill_48.png";
    case 2:
        return "Gfx\\Overlays\\Starbase_So_48.png";
    case 3:
        return "Gfx\\Overlays\\Starbase_Mine_48.png";
    case 4:
        return "Gfx\\Overlays\\Starbase_Terror_48.png";
    default:
        return "Gfx\\Overlays\\Starbase_Res_48.png";
    }
}

std::string DescribeThreeValues(const std::array<float, 3>& values, const char* overall,
                                const std::array<const char*, 3>& keys) {
    // Signs are tested after rounding. {2.6, 0.3, 4.0} becomes {3, 0, 4}, so the overall text is
    // not used and the loop ends with the third key and +4. {2, 3, 4} gives the overall key with
    // +2, because the first value stands for all three.
    const std::array<int32_t, 3> rounded = {RoundedValue(values[0]), RoundedValue(values[1]), RoundedValue(values[2])};
    if (rounded[0] > 0 && rounded[1] > 0 && rounded[2] > 0) {
        return FormatText("%s +%ld", GameString(kAbilityTexts, overall), rounded[0]);
    }
    std::string text;
    for (size_t k = 0; k < 3; ++k) {
        if (rounded[k] > 0) {
            text = FormatText("%s +%ld", GameString(kAbilityTexts, keys[k]), rounded[k]);
        }
    }
    return text;
}

CStarbaseEntryWnd::CStarbaseEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("StarbaseEntryWnd");
    // The cache belongs to the caller, which passes the same vector for each row it creates.
    LoadPackage(*this, "screens\\StarbaseEntryWnd.dxpack", "StarBase_Entry_Back", {.cache = layoutCache});
}

CStarbaseEntryWnd::~CStarbaseEntryWnd() = default;

// Reads the text back from the field, so for a module with a price the result includes the cost
// suffix.
std::string CStarbaseEntryWnd::GetDetails() const {
    return GetFieldText(GetObjId("Starbase_Entry_Details_Title"));
}

void CStarbaseEntryWnd::SetKindEntry(const char* picture, const char* name, const char* description) {
    m_module = nullptr;
    SetPictureFrame(GetObjId("Starbase_Entry_Image"), picture);
    SetFieldText(GetObjId("Starbase_Entry_Name_Title"), name);
    SetFieldText(GetObjId("Starbase_Entry_Details_Title"), description);
    // A kind has no combat values, so both icon strips and the assistance icon are hidden.
    for (const char* row : {"Starbase_Entry_Wep_Back", "Starbase_Entry_Def_Back", "Starbase_Entry_Ship_Assist_Icon"}) {
        SetFieldHidden(GetObjId(row), 1, 0);
    }
}

void CStarbaseEntryWnd::SetModule(const classStarbaseModule* module, const classCivilization* civ) {
    m_module = module;
    m_civ = civ;
    // With a null module the row forgets its old one, but the fields keep what they last showed.
    if (module == nullptr) {
        return;
    }
    // Hidden first because only the two assist branches below show it again.
    SetFieldHidden(GetObjId("Starbase_Entry_Ship_Assist_Icon"), 1, 0);
    // Attack (mass driver, beam, missile) and defence (armour, shields, point defence) as the
    // texts take them: beam, missile, mass driver and shields, point defence, armour.
    const std::array<float, 3> attack = {module->vecAttack[1], module->vecAttack[2], module->vecAttack[0]};
    const std::array<float, 3> defence = {module->vecDefense[1], module->vecDefense[2], module->vecDefense[0]};
    const std::string_view ability = module->szAbility;
    std::string text;
    bool weapons = false;
    bool defences = false;
    if (ability == "AttackAssist") {
        text = DescribeThreeValues(attack, "OverallAssist", {"BeamAssist", "MissileAssist", "MassDriverAssist"});
        SetFieldHidden(GetObjId("Starbase_Entry_Ship_Assist_Icon"), 0, 0);
        weapons = true;
    } else if (ability == "DefenseAssist") {
        text =
            DescribeThreeValues(defence, "OverallDefenseAssist", {"ShieldAssist", "PointDefenseAssist", "ArmorAssist"});
        SetFieldHidden(GetObjId("Starbase_Entry_Ship_Assist_Icon"), 0, 0);
        // Defence assistance uses the weapon strip too, which is why the beam, missile and mass
        // driver icons below also look at the defence values.
        weapons = true;
    } else if (ability == "StarbaseDefense") {
        text = DescribeThreeValues(defence, "OverallDefense", {"Shields", "PointDefense", "Armor"});
        defences = true;
    } else if (ability == "StarbaseAttack") {
        text = DescribeThreeValues(attack, "OverallAttack", {"Beam", "Missiles", "MassDrivers"});
        weapons = true;
    } else if (ability == "SpeedAssist" || ability == "SlowEnemies" || ability == "StarbaseSensors" ||
               ability == "RepairQV") {
        text = FormatText("%s: %+ld", GameString(kAbilityTexts, module->szAbility.c_str()), module->nAbilityValue);
    } else {
        // Abilities not named above are shown as a signed percentage: a value of 10 ends in
        // "+10%", whereas the flat ones above would end in "+10".
        text = FormatText("%s: %+ld%%", GameString(kAbilityTexts, module->szAbility.c_str()), module->nAbilityValue);
    }
    SetFieldHidden(GetObjId("Starbase_Entry_Wep_Back"), weapons ? 0 : 1, 0);
    SetFieldHidden(GetObjId("Starbase_Entry_Def_Back"), defences ? 0 : 1, 0);
    // The icons of the classes the module has no value in are dimmed.
    SetFieldDisabled(GetObjId("Starbase_Entry_Shield"), RoundedValue(defence[0]) <= 0 ? 1 : 0, 1);
    SetFieldDisabled(GetObjId("Starbase_Entry_Point"), RoundedValue(defence[1]) <= 0 ? 1 : 0, 1);
    SetFieldDisabled(GetObjId("Starbase_Entry_Armor"), RoundedValue(defence[2]) <= 0 ? 1 : 0, 1);
    // Shields light the beam icon, point defence the missile icon and armour the mass driver icon,
    // following the index order shared by both arrays.
    SetFieldDisabled(GetObjId("Starbase_Entry_Beam"), attack[0] > 0.0f || defence[0] > 0.0f ? 0 : 1, 1);
    SetFieldDisabled(GetObjId("Starbase_Entry_Missile"), attack[1] > 0.0f || defence[1] > 0.0f ? 0 : 1, 1);
    SetFieldDisabled(GetObjId("Starbase_Entry_Mass"), attack[2] > 0.0f || defence[2] > 0.0f ? 0 : 1, 1);
    SetFieldText(GetObjId("Starbase_Entry_Name_Title"), module->szName.c_str());
    SetPictureFrame(GetObjId("Starbase_Entry_Image"), StarbaseModulePicture(module->nModuleType));
    const int32_t cost = module->GetModuleCost(civ);
    if (cost > 0) {
        // The ability text is an argument here and is replaced only once the new string is
        // complete. A module without a cost keeps the plain ability text.
        text = FormatText("%s  |  %s %d %s", text.c_str(), GameString(kAbilityTexts, "ExtraCost"), cost,
                          GameString("Units", "Money"));
    }
    SetFieldText(GetObjId("Starbase_Entry_Details_Title"), text.c_str());
}
