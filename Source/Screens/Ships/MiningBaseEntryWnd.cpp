// One kind row of the mining base dialog.
#include "Screens/Ships/MiningBaseEntryWnd.h"

#include "Core/GameTexts.h"
#include "Shell/InterfaceHelpers.h"
#include "Window/LayoutPackage.h"

// Builds one list row from its layout package, writes the two fixed captions and tints it; SetInfo
// later fills in the texts and thumbnail that differ from row to row.
CMiningBaseEntryWnd::CMiningBaseEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("MiningBaseEntryWnd");
    // The cache vector belongs to the caller: the mining base dialog passes the same one for each
    // row it makes.
    LoadPackage(*this, "screens\\MiningBaseEntryWnd.dxpack", "MiningBase_Entry_Back", {.cache = layoutCache});
    SetFieldText(GetObjId("MiningBase_Entry_Bonus_Title"), GameString("MiningBaseEntryWnd", "Bonus"));
    SetFieldText(GetObjId("MiningBase_Entry_Cost_Title"), GameString("MiningBaseEntryWnd", "Cost"));
    SetTint(GetInterfaceColor());
}

CMiningBaseEntryWnd::~CMiningBaseEntryWnd() = default;

void CMiningBaseEntryWnd::SetInfo(const char* name, const char* description, const char* bonus, const char* cost,
                                  const char* thumbnail) {
    // Each argument may be null. It is then written as an empty string, which also overwrites
    // whatever an earlier call left in that field.
    SetFieldText(GetObjId("MiningBase_Entry_Name_Title"), name != nullptr ? name : "");
    SetFieldText(GetObjId("MiningBase_Entry_Discription_Title"), description != nullptr ? description : "");
    SetFieldText(GetObjId("MiningBase_Entry_Bonus_Vlaue"), bonus != nullptr ? bonus : "");
    SetFieldText(GetObjId("MiningBase_Entry_Cost_Value"), cost != nullptr ? cost : "");
    SetPictureFrame(GetObjId("MiningBase_Entry_Thumbnail"), thumbnail != nullptr ? thumbnail : "");
}
