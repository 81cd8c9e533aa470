// The summary rows: their groups, value slots, ship values and the totals row.
#include "Screens/Research/SummaryEntryWnd.h"

#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Shell/InterfaceHelpers.h"
#include "Window/LayoutPackage.h"

namespace {
// Fills the rows of a list box with the gains and figures of one item each, by writing into named
// controls of a layout loaded when the row is built. A summary row's layout holds three groups of
// controls; the Show methods, SetIcon6 and SetShipValues fill their controls and then call
// ShowGroup, which leaves one group visible. Value slots and the row tooltip are written without
// changing the group, so they can be set before or after it is chosen. The totals row has no
// groups and keeps the ids of its two controls.
constexpr uint32_t kHighlightedValueColour = 0xFFFF0000u;

// Guards the tint in both constructors: a row built while the player's slot holds no civilization
// keeps the colours of its layout.
bool PlayerCivilizationExists() {
    return GameView::Civ(GameView::PlayerSlot()) != nullptr;
}

// Control names count from 1 while callers count from 0: slot 0 with prefix "Summary_Icon_Slot_"
// gives "Summary_Icon_Slot_1", slot 4 gives "Summary_Icon_Slot_5".
std::string SlotName(const char* prefix, int32_t slot) {
    std::string name;
    FormatString(name, "%s%lu", prefix, static_cast<uint32_t>(slot + 1));
    return name;
}
} // namespace

CSummaryEntryWnd::CSummaryEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("SummaryEntryWnd");
    LoadPackage(*this, "screens\\SummaryEntryWnd.dxpack", "Summary_Entry_Back", {.cache = layoutCache});
    if (PlayerCivilizationExists()) {
        SetTint(GetInterfaceColor());
    }
}

void CSummaryEntryWnd::SetValueSlot(int32_t slot, const char* image, const char* text, const char* tooltip,
                                    bool highlighted) {
    // The sixth icon has no value field beside it, so slot 5 is turned away here and SetIcon6
    // serves it instead.
    if (slot < 0 || slot >= kValueSlots) {
        return;
    }
    const uint32_t value = GetObjId(SlotName("Summary_Value_Slot_", slot).c_str());
    const uint32_t icon = GetObjId(SlotName("Summary_Icon_Slot_", slot).c_str());
    std::string shown = text != nullptr ? text : "";
    // "12" becomes "(12)"; a null text is already "" at this point and becomes "()".
    if (highlighted) {
        shown = "(" + shown + ")";
        SetFieldTextColor(value, kHighlightedValueColour);
    }
    SetFieldText(value, shown.c_str());
    SetFieldToolTip(value, tooltip != nullptr ? tooltip : "");
    SetPictureFrame(icon, image);
    SetFieldToolTip(icon, tooltip != nullptr ? tooltip : "");
}

// Reads back the title that ShowImprovement writes; ShowShip, ShowItem and ShowDescription put
// their text in other controls and leave this one as it was.
std::string CSummaryEntryWnd::GetName() const {
    return GetFieldText(GetObjId("Summary_Name_Title"));
}

void CSummaryEntryWnd::SetEntryToolTip(const char* text) {
    SetFieldToolTip(GetObjId("Summary_Entry_Back"), text != nullptr ? text : "");
}

// The groups exclude each other: each is unhidden (0) on a match and hidden (1) otherwise, so a
// new group needs its own line here as well as an enum value. Until the first call m_shown is only
// the default, and the layout decides what is visible.
void CSummaryEntryWnd::ShowGroup(Group group) {
    m_shown = group;
    SetFieldHidden(GetObjId("Summary_Entry_Improvment_Back"), group == Group::Improvement ? 0 : 1, 0);
    SetFieldHidden(GetObjId("Summary_Ship_Info_Back"), group == Group::Ship ? 0 : 1, 0);
    SetFieldHidden(GetObjId("Summary_Entry_Item_Discripton"), group == Group::ItemAndDescription ? 0 : 1, 0);
}

void CSummaryEntryWnd::ShowImprovement(const char* name, const char* imageFile) {
    SetFieldText(GetObjId("Summary_Name_Title"), name != nullptr ? name : "");
    SetPictureFrame(GetObjId("Summary_Improvment_Image"), imageFile);
    ShowGroup(Group::Improvement);
}

void CSummaryEntryWnd::SetIcon6(const char* imageFile, const char* tooltip) {
    const uint32_t icon = GetObjId("Summary_Icon_Slot_6");
    SetPictureFrame(icon, imageFile);
    SetFieldToolTip(icon, tooltip != nullptr ? tooltip : "");
    ShowGroup(Group::Improvement);
}

// Shares the picture control with ShowImprovement and ShowDescription, so the last of them called
// decides the image. The combat figures come separately through SetShipValues.
void CSummaryEntryWnd::ShowShip(const char* title, const char* textureName) {
    SetFieldText(GetObjId("Summary_Ship_Entry_Title"), title != nullptr ? title : "");
    SetPictureFrameTexture(GetObjId("Summary_Improvment_Image"), textureName, nullptr, 0, 0);
    ShowGroup(Group::Ship);
}

void CSummaryEntryWnd::SetShipValues(int32_t beam, int32_t missile, int32_t mass, int32_t shield, int32_t point,
                                     int32_t armor, int32_t hitPoints) {
    // Names and values pair up by position, so both arrays must keep the same order and length;
    // the loop takes its count from values.
    const char* const names[] = {"Summary_ShipBeam_Value",    "Summary_Ship_Missile_Value", "Summary_Ship_Mass_Value",
                                 "Summary_Ship_Shield_Value", "Summary_Ship_Point_Value",   "Summary_Ship_Armor_Value"};
    const int32_t values[] = {beam, missile, mass, shield, point, armor};
    std::string text;
    for (size_t i = 0; i < std::size(values); ++i) {
        FormatString(text, "%ld", values[i]);
        SetFieldText(GetObjId(names[i]), text.c_str());
    }
    // Hit points share one control with their label, so they are formatted apart from the loop: 25
    // gives the label text, a space and "25".
    FormatString(text, "%s %ld", GameString("ShipDataWin", "HP"), hitPoints);
    SetFieldText(GetObjId("Summary_Ship_HP_Title"), text.c_str());
    ShowGroup(Group::Ship);
}

void CSummaryEntryWnd::ShowItem(const char* text) {
    SetFieldText(GetObjId("Summary_Entry_Item_Title"), text != nullptr ? text : "");
    ShowGroup(Group::ItemAndDescription);
}

// Uses the same group as ShowItem but another text control, and neither clears the other's text,
// so a reused row can show both.
void CSummaryEntryWnd::ShowDescription(const char* text, const char* textureName) {
    SetFieldText(GetObjId("Summary_Name_Discription_Title"), text != nullptr ? text : "");
    SetPictureFrameTexture(GetObjId("Summary_Improvment_Image"), textureName, nullptr, 0, 0);
    ShowGroup(Group::ItemAndDescription);
}

CSummaryTotalsEntryWnd::CSummaryTotalsEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("SummaryTotalsEntryWnd");
    LoadPackage(*this, "screens\\SummaryTotalsEntryWnd.dxpack", "Improvment_Totals_Entry_Back", {.cache = layoutCache});
    if (PlayerCivilizationExists()) {
        SetTint(GetInterfaceColor());
    }
    // Looked up once, after the package is loaded, for SetTotal and GetTitle to reuse.
    m_titleId = GetObjId("Planet_Improvment_Bonus_Title_1");
    m_imageId = GetObjId("Planet_Improvment_Bonus_Image_1");
}

void CSummaryTotalsEntryWnd::SetTotal(const char* text, const char* imageFile) {
    SetFieldText(m_titleId, text != nullptr ? text : "");
    SetPictureFrame(m_imageId, imageFile);
}

std::string CSummaryTotalsEntryWnd::GetTitle() const {
    return GetFieldText(m_titleId);
}
