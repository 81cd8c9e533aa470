// A row of the foreign relations list.
#include "Screens/Diplomacy/ForeignRelationsEntry.h"

#include "Civs/Civilization.h"
#include "Civs/CivilizationLogo.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Window/LayoutPackage.h"

namespace {
// Presents one civilization as a list row that can be filled again and again. The constructor
// loads the layout, notes the relation text's normal colour and writes the fixed titles. Fill then
// sets the values and records whether the civilization is met and alive, which the owner of the
// row reads afterwards to decide if it is listed. Relations run both ways: the text shows the
// player's level toward the civilization, the bar the civilization's toward the player.
constexpr uint32_t kAtWarColour = 0xFFFF0000u;
constexpr int32_t kRelationBarMaximum = 10;

// Puts a number into a text key and looks it up, so "Relations_%lu" with 3 reads "Relations_3".
// Negative numbers count as 0, since the unsigned conversion would turn them into huge ones.
std::string CommonKeyText(const char* pattern, int32_t value) {
    std::string key;
    FormatString(key, pattern, static_cast<unsigned long>(value < 0 ? 0 : value));
    return GameString("Common", key.c_str());
}
} // namespace

CForeignRelationsEntry::CForeignRelationsEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("ForeignRelationsEntry");
    LoadPackage(*this, "screens\\ForeignRelationEntryWnd.dxpack", "Foreign_Relations_Entry_Back",
                {.cache = layoutCache});
    if (const MWin* value = GetField(GetObjId("Foreign_Relations_Entry_Relations_Value"))) {
        // Has to be read before any Fill, which may turn the text red. The field is 64 bits wide
        // so that -1, for no colour known, cannot be mistaken for a 32-bit colour.
        m_defaultRelationsColour = value->GetTextColor();
    }
    SetFieldText(GetObjId("Foreign_Relations_Entry_Military_Title"), GameString("ForeignRelationsWnd", "Military"));
    SetFieldText(GetObjId("Foreign_Relations_Entry_Economy_Title"), GameString("ForeignRelationsWnd", "Economy"));
    SetFieldText(GetObjId("Foreign_Relations_Entry_Relations_Title"), GameString("ForeignRelationsWnd", "Relations"));
    SetEntryData(-1);
}

// The state goes to the container field alone and is not passed on to the base class.
void CForeignRelationsEntry::SetVisualState(uint32_t state) {
    if (MWin* container = GetField(GetObjId("Foreign_Relations_Entry_Container"))) {
        container->SetVisualState(state);
    }
}

void CForeignRelationsEntry::Fill(const classCivilization* civ, int32_t economicLevel, int32_t militaryLevel) {
    const uint32_t relationsValue = GetObjId("Foreign_Relations_Entry_Relations_Value");
    // Clearing also resets the met and alive flags, so a cleared row does not qualify for the
    // list. The tint and the relation text's colour stay as they were.
    if (civ == nullptr) {
        m_met = false;
        m_alive = false;
        m_civilization = -1;
        SetEntryData(-1);
        SetPictureFrame(GetObjId("Foreign_Relations_Race_Logo"), nullptr);
        for (const char* name : {"Foreign_Relations_Entry_Title", "Foreign_Relations_Entry_Economy_Value",
                                 "Foreign_Relations_Entry_Military_Value", "Foreign_Relations_Entry_Relations_Value"}) {
            SetFieldText(GetObjId(name), "");
        }
        SetFieldValue(GetObjId("Foreign_Relations_Entry_Bar"), 0, 0);
        return;
    }
    const classCivilization* human = GameView::Player();
    const int32_t playerRelation = human != nullptr ? human->GetRelation(civ->slotIndex) : 0;
    // Relation 0 means not met; a missing player gives 0 too.
    m_met = playerRelation != 0;
    m_civilization = civ->slotIndex;
    m_alive = !civ->IsDead();
    const std::string logo = CivilizationLogoPicture(civ);
    SetPictureFrame(GetObjId("Foreign_Relations_Race_Logo"), logo.empty() ? nullptr : logo.c_str());
    SetFieldText(GetObjId("Foreign_Relations_Entry_Title"), civ->displayName.c_str());
    SetFieldText(GetObjId("Foreign_Relations_Entry_Economy_Value"),
                 CommonKeyText("RankDescription%lu", economicLevel).c_str());
    SetFieldText(GetObjId("Foreign_Relations_Entry_Military_Value"),
                 CommonKeyText("RankDescription%lu", militaryLevel).c_str());
    SetFieldText(relationsValue, CommonKeyText("Relations_%lu", playerRelation).c_str());
    // The opposite direction from playerRelation: how the civilization stands toward the player,
    // on a scale up to 10.
    SetFieldValue(GetObjId("Foreign_Relations_Entry_Bar"), human != nullptr ? civ->GetRelation(g_currentPlayer) : 0,
                  kRelationBarMaximum);
    SetTint(civ->interfaceColor | 0xFF000000u);
    if (playerRelation == kRelationWar) {
        SetFieldTextColor(relationsValue, kAtWarColour);
    } else if (m_defaultRelationsColour >= 0) {
        SetFieldTextColor(relationsValue, static_cast<uint32_t>(m_defaultRelationsColour));
    }
}
