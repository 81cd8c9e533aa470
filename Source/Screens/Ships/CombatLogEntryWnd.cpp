// A volley of the combat log.
#include "Screens/Ships/CombatLogEntryWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Shell/InterfaceHelpers.h"
#include "Ships/StarShip.h"
#include "Window/LayoutPackage.h"

#include <string>

namespace {
// Turns one volley into a row of the combat log. The constructor loads the row's controls from the
// layout package; SetEntry then fills in the attacker with its weapon classes, the target with the
// defences that met them, and the damage. Either ship may be null, and its controls are then left
// untouched.
constexpr uint32_t kKilledDamageColour = 0xFFF00000u;

// The ship must not be null. An owner without a civilization leaves the text colour alone;
// otherwise the OR fills the top byte, so 0x00336699 becomes 0xFF336699.
void ShowShipNameInCivColour(classEditFieldWin& entry, const char* control, classStarShip* ship) {
    const uint32_t id = entry.GetObjId(control);
    entry.SetFieldText(id, ship->GetName().c_str());
    const classCivilization* civ = GameView::Civ(ship->GetOwner());
    if (civ != nullptr) {
        entry.SetFieldTextColor(id, civ->Race().baseColor | 0xFF000000u);
    }
}
} // namespace

CCombatLogEntryWnd::CCombatLogEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("CombatLogEntryWnd");
    LoadPackage(*this, "screens\\CombatLogEntryWnd.dxpack", "Combat_Log_Entry_Back", {.cache = layoutCache});
    SetTint(GetInterfaceColor());
}

CCombatLogEntryWnd::~CCombatLogEntryWnd() = default;

void CCombatLogEntryWnd::SetEntry(classStarShip* attacker, classStarShip* target, int32_t damage, bool killed,
                                  bool beam, bool mass, bool missile) {
    if (attacker != nullptr) {
        ShowShipNameInCivColour(*this, "Combat_Log_Entry_Name_Title_1", attacker);
        // The second argument disables, so the flags are inverted: a weapon class that fired
        // passes 0.
        SetFieldDisabled(GetObjId("Combat_Log_Beam"), beam ? 0 : 1, 1);
        SetFieldDisabled(GetObjId("Combat_Log_Missile"), missile ? 0 : 1, 1);
        SetFieldDisabled(GetObjId("Combat_Log_Mass"), mass ? 0 : 1, 1);
    }
    if (target != nullptr) {
        ShowShipNameInCivColour(*this, "Combat_Log_Entry_Name_Title_2", target);
        // A defence is enabled only when its matching weapon class fired and the target's own
        // value plus the starbase's help is not zero: with beam set, shield 0 and help 2.5 are
        // enough. Without an attacker all three are disabled.
        const std::array<float, 3> help = target->GetStarbaseDefenseAssist();
        // Assistance order: armor, shield, point defence.
        const bool shield = attacker != nullptr && beam && static_cast<float>(target->GetDefense(1)) + help[1] != 0.0f;
        const bool point = attacker != nullptr && missile && static_cast<float>(target->GetDefense(2)) + help[2] != 0.0f;
        const bool armor = attacker != nullptr && mass && static_cast<float>(target->GetDefense(0)) + help[0] != 0.0f;
        SetFieldDisabled(GetObjId("Combat_Log_Shield"), shield ? 0 : 1, 1);
        SetFieldDisabled(GetObjId("Combat_Log_Point"), point ? 0 : 1, 1);
        SetFieldDisabled(GetObjId("Combat_Log_Armor"), armor ? 0 : 1, 1);
    }
    const uint32_t damageId = GetObjId("Combat_Log_Damage_Value");
    SetFieldText(damageId, FormatText("%d", damage).c_str());
    if (killed) {
        SetFieldTextColor(damageId, kKilledDamageColour);
        std::string tip;
        // A null ship becomes an empty string, so both name arguments are present.
        FormatString(tip, GameString("CombatLogEntryWnd", "ShipKilled"),
                     attacker != nullptr ? attacker->GetName().c_str() : "", target != nullptr ? target->GetName().c_str() : "");
        SetFieldToolTip(damageId, tip.c_str());
    }
}
