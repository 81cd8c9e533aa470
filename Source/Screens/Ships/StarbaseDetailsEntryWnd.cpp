// The module and priority rows of the starbase details screen.
#include "Screens/Ships/StarbaseDetailsEntryWnd.h"

#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Rules/StarbaseModule.h"
#include "Screens/Ships/StarbaseEntryWnd.h"
#include "Shell/InterfaceHelpers.h"
#include "Window/LayoutPackage.h"

// Builds two kinds of list row from layout packages: one shows a module's name, picture and signed
// ability value, the other the localised title of an ability key. Each constructor loads its
// package through a layout cache supplied by the caller, and a setter fills in the texts
// afterwards. Both rows keep what they were given, so the screen can later ask a row for its
// module or for the description belonging to its key.
CStarbaseDetailsEntryWnd::CStarbaseDetailsEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    LoadPackage(*this, "screens\\StarbaseDetailsEntryWnd.dxpack", nullptr, {.cache = layoutCache});
    SetName("StarbaseDetailsEntryWnd");
    SizeToBack(*this, "Starbase_Modules_Entry_Back");
}

CStarbaseDetailsEntryWnd::~CStarbaseDetailsEntryWnd() = default;

// The pointer is stored, not the module's data, so the module must outlive its use here. Null
// clears the pointer but leaves the earlier texts and picture standing.
void CStarbaseDetailsEntryWnd::SetModule(const classStarbaseModule* module) {
    m_module = module;
    if (module == nullptr) {
        return;
    }
    SetFieldText(GetObjId("Starbase_Modules_Entry_Name_Title"), module->szName.c_str());
    // The sign is always printed: a value of 5 ends in "+5", a value of -3 in "-3".
    SetFieldText(
        GetObjId("Starbase_Modules_Entry_Details_Title"),
        FormatText("%s: %+ld", GameString("StarbaseAbilities", module->szAbility.c_str()), module->nAbilityValue)
            .c_str());
    SetPictureFrame(GetObjId("Starbase_Modules_Entry_Picture"), StarbaseModulePicture(module->nModuleType));
}

CStarbaseAutoEntry::CStarbaseAutoEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    LoadPackage(*this, "screens\\StarbaseAutoEntryWnd.dxpack", nullptr, {.cache = layoutCache});
    SetName("StarbaseAutoEntry");
    SizeToBack(*this, "Starbase_Que_Entry");
    SetTint(GetInterfaceColor());
}

CStarbaseAutoEntry::~CStarbaseAutoEntry() = default;

void CStarbaseAutoEntry::SetAbility(const std::string& key) {
    m_key = key;
    SetFieldText(GetObjId("Starbase_Que_Entry_Title"), GameString("StarbaseAbilities", key.c_str()));
}

// For the key "Mining" this looks up "Desc_Mining", in the same table that holds the titles.
std::string CStarbaseAutoEntry::GetDescription() const {
    return GameString("StarbaseAbilities", ("Desc_" + m_key).c_str());
}
