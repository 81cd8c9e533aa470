// The ship design screen's details area, its special-abilities text, the structures' favourite
// filter, the scrolling of the slots row, and how the screen lets go of a design that is made
// obsolete or deleted.
#include "Civs/GameView.h"
#include "Screens/Research/ShipDesignScreen.h"

#include "Civs/Civilization.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Graphics/ShipGraphic.h"
#include "MapView/ModelViewWindow.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"
#include "Screens/Research/ComponentEntryWnd.h"
#include "Screens/Research/ShipComponentLists.h"
#include "Screens/Research/ShipDesignWindow.h"
#include "Screens/Research/TechTreeNode.h"

#include "Rendra/SceneNode.h"
#include "Window/CustomListBox.h"
#include "Window/SliderWin.h"

#include <string>

// Shows one component entry in the details area, as a floating copy in the design view and, for
// structures, in its filter group, and keeps the screen free of pointers to designs that go away.
// ShowComponentDetails and ShowFloatingSelection both read the entry's component and model file
// name. RegroupStructures relies on the group numbers that the last list fill left in
// m_categories. ForgetDesign and RemoveDesignComponent both empty the shared entry cache of the
// design's component and clear m_replaced when it points to that design.
void CShipDesignScreen::ShowComponentDetails(CComponentEntryWnd* entry) {
    if (m_partPicture == nullptr) {
        return;
    }
    const CComponentDef* component = entry != nullptr ? entry->GetComponent() : nullptr;
    // A non-null component implies a non-null entry, so the model name is read only behind the
    // first test. Without a component or a model, the picture, title and text are all emptied
    // together.
    if (component == nullptr || *entry->GetModelFileName() == '\0') {
        m_partPicture->RemoveModel();
        SetFieldText(GetObjId("SDesign_Part_Details_Title"), "");
        SetFieldFormattedText(GetObjId("SDesign_Part_Details_Text"), "");
        return;
    }
    // A ship or template is shown from its configuration, a part from its model.
    const int32_t componentClass = component->GetClass();
    const bool ship = componentClass == 7 || componentClass == 8;
    const classShipTypes* design = entry->GetDesign();
    // The last argument is 1 only for a ship or template entry whose linked design is a template;
    // a part passes 0 for both flags.
    m_partPicture->LoadShipModel(entry->GetModelFileName(), ship,
                                 ship && design != nullptr && design->isTemplate != 0 ? 1 : 0);
    // A part that carries the civilization's logo shows the player's.
    ISceneNode* node = component->GetApplyCivLogo() != 0 ? m_partPicture->GetModelNode() : nullptr;
    CShipDesignWindow::GivePlayerLogo(dynamic_cast<CShipGraphic*>(node));
    // The node from GetModelNode is held with a reference, which is given back here once the logo
    // has been handed over. Without the logo flag the node is null and there is nothing to give
    // back.
    if (node != nullptr) {
        node->Release();
    }
    SetFieldText(GetObjId("SDesign_Part_Details_Title"), component->GetString("DisplayName", component->GetName()));
    const std::string description = component->GetString("Description", "");
    const std::string details = entry->GetDetailsText();
    // A description "A" with details "B" shows "A", an empty line, then "B"; without a description
    // the details stand alone. The joined string is a temporary that lives until the call has
    // returned.
    SetFieldFormattedText(GetObjId("SDesign_Part_Details_Text"),
                          description.empty() ? details.c_str() : (description + "\n\n" + details).c_str());
}

void CShipDesignScreen::ShowFloatingSelection(CComponentEntryWnd* entry) {
    if (m_view == nullptr || entry == nullptr) {
        return;
    }
    const CComponentDef* component = entry->GetComponent();
    // The copy is shown first, then scaled and turned from the size slider and the dials, so the
    // player sees the part as PlaceSelected would attach it when no carried values are waiting.
    m_view->ShowSelection(entry->GetModelFileName(), component != nullptr && component->GetApplyCivLogo() != 0);
    m_view->SetSelectionScale(SliderScale());
    float yaw = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
    DialOrientation(yaw, pitch, roll);
    m_view->SetSelectionOrientation(yaw, pitch, roll);
}

void CShipDesignScreen::ShowSpecialAbilities() {
    std::string text;
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy != nullptr && m_design != nullptr) {
        // The text is filled through the first argument. Without a galaxy or a design it stays
        // empty, and setting the field then wipes the abilities of the design shown before.
        galaxy->DesignAbilityText(text, m_design.get());
    }
    SetFieldFormattedText(GetObjId("SDesign_Special_Text_Top"), text.c_str());
}

// Sorts the structures of the current list into new groups without filling the list again. With
// favorites set the mark decides, otherwise the style does; the caller sets the group filter
// afterwards, so that the filter works on the new groups.
void CShipDesignScreen::RegroupStructures(bool favorites) {
    if (m_list == nullptr) {
        return;
    }
    const int32_t own = StyleIndex();
    // By style, each structure goes back to the group its style's filter button shows (the fill
    // numbered the labels as they came: without common structures, the others' button is the
    // second).
    auto styleGroup = [this](const char* label, int32_t fallback) {
        auto found = m_categories.groups.find(label);
        return found != m_categories.groups.end() ? found->second : fallback;
    };
    const int32_t yours = styleGroup("StructureStyleYou", 1);
    const int32_t generic = styleGroup("StructureStyleGeneric", 2);
    const int32_t others = styleGroup("StructureStyleOther", 3);
    for (CComponentEntryWnd* entry : m_entrySet) {
        if (entry->GetComponentClass() != 9) {
            continue;
        }
        const int32_t index = entry->GetStyleIndex();
        // With own style 2, index 2 goes to yours, 99 and 100 to generic, and 4 to others. Under
        // the favourites filter marked structures get group 4, the group of the fourth button, and
        // the rest get 5, which has no filter button.
        const int32_t group = favorites ? (entry->IsFavorite() != 0 ? 4 : 5)
                                        : (index == own ? yours : (index == 99 || index == 100 ? generic : others));
        m_list->SetEntryGroup(group, entry);
    }
}

void CShipDesignScreen::ScrollSlots(int32_t step) {
    if (m_slots == nullptr) {
        return;
    }
    // Right stops at the end of the row.
    if (step > 0 && m_slots->GetScrollPosition() >= m_slots->GetScrollRange()) {
        return;
    }
    // The bar takes the position ScrollBy answers and not the step asked for, so it follows where
    // the row really stands.
    const int32_t position = m_slots->ScrollBy(step);
    if (auto* bar = dynamic_cast<SliderWin*>(GetField(GetObjId("SDesign_ListGrid_Scroll")))) {
        bar->SetValue(position);
    }
}

// Only user designs that have a component are handled. The entry is looked up before the cache
// drops the component's entries, because its thumbnail has to be dealt with through it.
void CShipDesignScreen::ForgetDesign(const classShipTypes* design) {
    if (design == nullptr || design->userDefined == 0 || design->designComponent == nullptr) {
        return;
    }
    CComponentEntryCache& cache = ShipDesignEntryCache();
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    const char* prefix = civ != nullptr ? civ->GetShipStylePrefix() : nullptr;
    if (CComponentEntryWnd* entry =
            cache.Find(design->designComponent, prefix != nullptr ? prefix : "S0", StyleIndex())) {
        // The picture stays while ships of the design still show it.
        const classGalaxy* galaxy = GameView::Galaxy();
        const bool unused = galaxy == nullptr || galaxy->CountLivingShipsOfDesign(design->designId) == 0;
        // The flag is 1 when no living ship has the design, and also when there is no galaxy to
        // ask.
        entry->DeleteThumbnail(unused ? 1 : 0);
    }
    // The component's entries leave the cache whatever style they were made for, not just the one
    // found above.
    cache.Remove(design->designComponent);
    if (m_replaced == design) {
        m_replaced = nullptr;
    }
}

void CShipDesignScreen::RemoveDesignComponent(classShipTypes* design) {
    if (design == nullptr) {
        return;
    }
    // The definition is found by the design's name. The cached entries and the design's own link
    // go first and the definition last, so that neither is left pointing to a removed component.
    if (const CComponentDef* component = FindComponentDef(design->name.c_str())) {
        ShipDesignEntryCache().Remove(component);
        design->ForgetDesignComponent(component);
        RemoveComponentDef(component);
    }
    if (m_replaced == design) {
        m_replaced = nullptr;
    }
}
